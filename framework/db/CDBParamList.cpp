/*
 * Each Add function fills one Value with its kind and the field that kind uses, leaves the other
 * fields at their defaults, and appends it. Values therefore stay in call order, one per marker.
 */
#include "framework/db/CDBParamList.h"

#include "framework/core/CLongBinary.h"

void CDBParamList::AddText(const CString& strValue)
{
    Value v;
    v.kind = Kind::Text;
    v.strText = strValue;
    m_values.push_back(std::move(v));
}

void CDBParamList::AddNumberText(const CString& strNumber)
{
    Value v;
    // An empty number text becomes a Null value, though the empty text is still stored.
    v.kind = strNumber.IsEmpty() ? Kind::Null : Kind::NumberText;
    v.strText = strNumber;
    m_values.push_back(std::move(v));
}

void CDBParamList::AddLong(long nValue)
{
    Value v;
    v.kind = Kind::Long;
    v.nLong = nValue;
    m_values.push_back(std::move(v));
}

void CDBParamList::AddDouble(double dValue)
{
    Value v;
    v.kind = Kind::Double;
    v.dValue = dValue;
    m_values.push_back(std::move(v));
}

void CDBParamList::AddTimestamp(const TIMESTAMP_STRUCT& ts)
{
    Value v;
    v.kind = Kind::Timestamp;
    v.ts = ts;
    m_values.push_back(std::move(v));
}

void CDBParamList::AddBinary(const CLongBinary& value)
{
    Value v;
    v.kind = Kind::Binary;
    // Only the address is stored, not the bytes.
    v.pBinary = &value;
    m_values.push_back(std::move(v));
}
