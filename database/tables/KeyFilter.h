#pragma once
// The condition that names one row of a table: one "column = ?" per key column, joined with AND,
// with the row's values kept beside the text for the "?" markers. Values never enter the text, and
// a condition without a column is never written, so the text is always a plain list of conditions.

#include "database/CExtRecordset.h"

class CKeyFilter
{
public:
    // The column equals this text.
    CKeyFilter& Text(const char* pszColumn, const CString& strValue);
    // The column equals this number, given by its text (the driver converts it); for an empty
    // number the column is NULL.
    CKeyFilter& Number(const char* pszColumn, const CFormattedNumber& value);
    // The column equals the date's day at midnight (its time of day dropped).
    CKeyFilter& Day(const char* pszColumn, const TIMESTAMP_STRUCT& date);

    BOOL IsEmpty() const { return m_strText.IsEmpty(); }
    const CString& GetText() const { return m_strText; }
    const CDBParamList& GetParams() const { return m_params; }

    // The record set's key filter (m_strKeyFilter and its values) becomes this condition.
    void SetKeyFilterOf(CExtRecordset& rs) const;
    // The record set's filter (m_strFilter and m_params) becomes this condition.
    void SetFilterOf(CRecordset& rs) const;

private:
    void AddCondition(const char* pszColumn, const char* pszTest = " = ?");

    CString m_strText;
    CDBParamList m_params;
};
