#include "framework/db/OdbcApi.h"

#include "framework/db/CRecordset.h"

void RFX_Text(CFieldExchange*, const char*, CString&, int, int, short) {}
void RFX_Date(CFieldExchange*, const char*, TIMESTAMP_STRUCT&) {}
void RFX_LongBinary(CFieldExchange*, const char*, CLongBinary&) {}
