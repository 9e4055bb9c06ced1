#include "framework/db/OdbcApi.h"

#include "framework/db/CDatabase.h"
#include "framework/db/CRecordset.h"

struct CRecordset::Impl
{
};

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}
CRecordset::~CRecordset() = default;
BOOL CRecordset::Open(UINT, const char*, DWORD) { return FALSE; }
void CRecordset::Close() {}
BOOL CRecordset::IsOpen() const { return FALSE; }
BOOL CRecordset::Requery() { return FALSE; }
void CRecordset::Move(long, WORD) {}
void CRecordset::AddNew() {}
void CRecordset::Edit() {}
BOOL CRecordset::Update() { return FALSE; }
void CRecordset::Delete() {}
void CRecordset::CancelUpdate() {}
void CRecordset::SetFieldNull(void*, BOOL) {}
BOOL CRecordset::IsFieldNull(void*) const { return FALSE; }
void CRecordset::SetFieldDirty(void*, BOOL) {}
BOOL CRecordset::IsFieldDirty(void*) const { return FALSE; }
short CRecordset::GetODBCFieldCount() const { return 0; }
void CRecordset::GetODBCFieldInfo(short, CODBCFieldInfo&) const {}
void CRecordset::GetODBCFieldInfo(const char*, CODBCFieldInfo&) const {}
void CRecordset::GetFieldValue(short, CString&) {}
void CRecordset::GetFieldValue(const char*, CString&) {}
CString CRecordset::GetDefaultConnect() { return "ODBC;"; }
CString CRecordset::GetDefaultSQL() { return ""; }
void CRecordset::DoFieldExchange(CFieldExchange*) {}
CString CRecordset::QuoteIdentifier(const CString& s) { return s; }
BOOL CRecordset::OpenTableCatalogue(UINT, const char*, const char*, const char*, const char*)
{
    return FALSE;
}
