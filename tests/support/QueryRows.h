#pragma once
// Every value of a query as text, as both back ends agree on it: a whole number written by one
// driver as "999.0" and by the other as "999" reads the same, and a timestamp loses SQLite's
// milliseconds.

#include "framework/db/CDatabase.h"
#include "framework/db/CRecordset.h"

#include <string>
#include <vector>

using Table = std::vector<std::vector<std::string>>;

inline std::string TidyValue(std::string s)
{
    if (!s.empty() && s.find('.') != std::string::npos &&
        s.find_first_not_of("0123456789.-") == std::string::npos)
    {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s.size() == 23 && s.ends_with(".000"))
        s.resize(19);
    return s;
}

// Each value passes through tidy, TidyValue unless another is given.
inline Table QueryRows(CDatabase& db, const char* pszSQL,
                       std::string (*tidy)(std::string) = TidyValue)
{
    Table rows;
    CRecordset set(&db);
    set.Open(CRecordset::snapshot, pszSQL, CRecordset::readOnly);
    while (!set.IsEOF())
    {
        std::vector<std::string> row;
        for (short i = 0; i < set.GetODBCFieldCount(); ++i)
        {
            CString strValue;
            set.GetFieldValue(i, strValue);
            row.push_back(tidy(strValue.GetString()));
        }
        rows.push_back(std::move(row));
        set.MoveNext();
    }
    set.Close();
    return rows;
}
