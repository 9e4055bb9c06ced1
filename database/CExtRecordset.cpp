#include "database/CExtRecordset.h"

CExtRecordset::CExtRecordset(CDatabase* pDatabase) : CDynaRecordset(pDatabase) {}
CExtRecordset::~CExtRecordset() = default;
BOOL CExtRecordset::Open(UINT, const char*, DWORD) { return FALSE; }
void CExtRecordset::AddNew() {}
BOOL CExtRecordset::Update() { return FALSE; }
void CExtRecordset::DoFieldExchange(CFieldExchange*) {}
void CExtRecordset::Serialize(CArchive&) {}
void CExtRecordset::MoveRelative(long) {}
BOOL CExtRecordset::SafeUpdate() { return FALSE; }
CString CExtRecordset::GetDeleteStatement() { return ""; }
BOOL CExtRecordset::ExportTable(CArchive&, BOOL, CWnd*) { return FALSE; }
void CExtRecordset::SetFieldNull(void*, BOOL) {}
void CExtRecordset::InitTableCatalog() {}
BOOL CExtRecordset::OpenTableCatalog(UINT, const char*, DWORD) { return FALSE; }
