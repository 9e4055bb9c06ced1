#pragma once
// Values for the "?" markers of a statement, in marker order. Values always travel as parameters
// and are never pasted into SQL text, so a value such as O'Brien; DROP TABLE x; -- is stored as it
// stands.

#include "framework/core/CString.h"
#include "framework/db/DbTypes.h"

#include <vector>

class CLongBinary;

class CDBParamList
{
public:
    enum class Kind
    {
        Null,
        Text,       // sent as character data
        NumberText, // the text of a number; the driver converts it (an empty text is NULL)
        Long,
        Double,
        Timestamp,
        Binary // bytes of a CLongBinary the caller keeps alive until the statement has run
    };

    struct Value
    {
        Kind kind = Kind::Null;
        CString strText;
        long nLong = 0;
        double dValue = 0.0;
        TIMESTAMP_STRUCT ts{};
        const CLongBinary* pBinary = nullptr;
        // The SQL type to send a text as (0: from the kind). The framework sets it when it writes
        // a field so that the driver converts the text to the column's own type.
        int nSqlType = 0;
        unsigned long nColumnSize = 0;
        short nDecimalDigits = 0;
    };

    // Adds a value as it stands (the framework's own use).
    void Add(Value value) { m_values.push_back(std::move(value)); }

    void AddNull() { m_values.push_back(Value{}); }
    void AddText(const CString& strValue);
    void AddNumberText(const CString& strNumber);
    void AddLong(long nValue);
    void AddDouble(double dValue);
    void AddTimestamp(const TIMESTAMP_STRUCT& ts);
    void AddBinary(const CLongBinary& value);

    int GetCount() const { return static_cast<int>(m_values.size()); }
    const Value& GetAt(int nIndex) const { return m_values.at(static_cast<size_t>(nIndex)); }
    void RemoveAll() { m_values.clear(); }

private:
    std::vector<Value> m_values;
};
