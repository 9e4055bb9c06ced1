/*
 * Appends one quoted-column test per call, joined with AND, and for each "?" the matching value to
 * the parameter list, so markers and values stay in the same order; the finished pair is then
 * copied into a record set's key filter or filter.
 */
#include "database/tables/KeyFilter.h"

void CKeyFilter::AddCondition(const char* pszColumn, const char* pszTest)
{
    if (!m_strText.IsEmpty())
        m_strText += " AND ";
    m_strText += CRecordset::QuoteIdentifier(pszColumn) + pszTest;
}

CKeyFilter& CKeyFilter::Text(const char* pszColumn, const CString& strValue)
{
    AddCondition(pszColumn);
    m_params.AddText(strValue);
    return *this;
}

CKeyFilter& CKeyFilter::Number(const char* pszColumn, const CFormattedNumber& value)
{
    // An empty number is stored as NULL, which no "= ?" ever matches.
    if (value.m_strText.IsEmpty())
    {
        AddCondition(pszColumn, " IS NULL");
        return *this;
    }
    AddCondition(pszColumn);
    m_params.AddNumberText(value.m_strText);
    return *this;
}

// The zero-initialized struct keeps hour, minute, second and fraction at zero.
CKeyFilter& CKeyFilter::Day(const char* pszColumn, const TIMESTAMP_STRUCT& date)
{
    TIMESTAMP_STRUCT day{};
    day.year = date.year;
    day.month = date.month;
    day.day = date.day;
    AddCondition(pszColumn);
    m_params.AddTimestamp(day);
    return *this;
}

void CKeyFilter::SetKeyFilterOf(CExtRecordset& rs) const
{
    rs.m_strKeyFilter = m_strText;
    rs.m_keyParams = m_params;
}

void CKeyFilter::SetFilterOf(CRecordset& rs) const
{
    rs.m_strFilter = m_strText;
    rs.m_params = m_params;
}
