#include "database/CDataSource.h"

CDataSource::CDataSource() {}
CDataSource::~CDataSource() = default;
BOOL CDataSource::GetFirstDataSource(CString&) { return FALSE; }
BOOL CDataSource::GetNextDataSource(CString&) { return FALSE; }
BOOL CDataSource::FetchDataSource(CString&, UINT) { return FALSE; }
