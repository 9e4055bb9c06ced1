// CExtRecordset's column helpers: a result column of the current row rendered as text, or described
// as a LAS 3.0 definition line.

#include "database/CExtRecordset.h"
#include "database/DateHelpers.h"

namespace
{

bool IsTimestampType(short nSqlType)
{
    // ODBC 2 drivers report 11, ODBC 3 drivers 93 for the same column.
    return nSqlType == SQL_TIMESTAMP || nSqlType == SQL_TYPE_TIMESTAMP;
}

// The column's description and its value as text; the value stays empty for a binary column,
// whose bytes are neither shown nor described.
void ReadColumn(CRecordset& rs, short nIndex, CODBCFieldInfo& info, CString& strValue)
{
    rs.GetODBCFieldInfo(nIndex, info);
    if (!IsBinarySqlType(info.m_nSQLType))
        rs.GetFieldValue(nIndex, strValue);
}

} // namespace

CString CExtRecordset::GetFieldValueText(short nIndex)
{
    CODBCFieldInfo info;
    CString strValue;
    ReadColumn(*this, nIndex, info, strValue);
    if (strValue.IsEmpty())
        return strValue;
    if (IsTimestampType(info.m_nSQLType))
    {
        // Drivers write 2019-03-05 14:30:45; shown as the month-first form. A text that does not
        // read as a date keeps its slashes and is shown as the driver gave it.
        strValue.Replace('-', '/');
        TIMESTAMP_STRUCT date{};
        ParseDateTime(strValue, date, "YYYY/MM/DD");
        FormatDateTime(date, strValue, "MM/DD/YYYY");
    }
    return strValue;
}

CString CExtRecordset::DescribeField(short nIndex, CStringArray* pExclude)
{
    CODBCFieldInfo info;
    CString strValue;
    ReadColumn(*this, nIndex, info, strValue);
    if (strValue.IsEmpty())
        return CString();
    if (pExclude != nullptr)
    {
        for (int i = 0; i < pExclude->GetSize(); ++i)
        {
            if (info.m_strName.CompareNoCase(pExclude->GetAt(i)) == 0)
                return CString();
        }
    }
    CString strLine = info.m_strName + "." + " " + ":" + GetFieldLabel(info.m_strName);
    if (info.m_nSQLType == SQL_VARCHAR || info.m_nSQLType == SQL_LONGVARCHAR)
    {
        strLine += "   {S}";
    }
    else if (IsTimestampType(info.m_nSQLType))
    {
        strLine += "   {MM/DD/YYYY H:M:S}";
    }
    else if (info.m_nSQLType == SQL_NUMERIC)
    {
        CString strFormat;
        strFormat.Format("   {F%lu.%d}", info.m_nPrecision, static_cast<int>(info.m_nScale));
        strLine += strFormat;
    }
    strLine += "\n";
    return strLine;
}
