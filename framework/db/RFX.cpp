/*
 * Each RFX_ function hands its field to CRecordsetAccess::Exchange, tagged with its kind. Text
 * passes its maximum length; dates and long binaries pass 0.
 */
#include "framework/db/RecordsetImpl.h"

void RFX_Text(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength, int, short)
{
    CRecordsetAccess::Exchange(pFX, szName, FieldKind::Text, &value, nMaxLength);
}

void RFX_Date(CFieldExchange* pFX, const char* szName, TIMESTAMP_STRUCT& value)
{
    CRecordsetAccess::Exchange(pFX, szName, FieldKind::Date, &value, 0);
}

void RFX_LongBinary(CFieldExchange* pFX, const char* szName, CLongBinary& value)
{
    CRecordsetAccess::Exchange(pFX, szName, FieldKind::LongBinary, &value, 0);
}
