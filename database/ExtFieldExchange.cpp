#include "database/CExtRecordset.h"

void RFX_TextField(CFieldExchange*, const char*, CString&, int, int) {}
void RFX_NumberText(CFieldExchange*, const char*, CFormattedNumber&, int, int, short) {}
void RFX_TextOrNull(CFieldExchange*, const char*, CString&, int, int, short) {}
void RFX_TimestampField(CFieldExchange*, const char*, TIMESTAMP_STRUCT&) {}
void RFX_LongBinaryField(CFieldExchange*, const char*, CLongBinary&, int) {}
int TaskModalMessageBox(CWnd*, const char*, const char*, UINT) { return 0; }
