/*
 * Lists the machine's ODBC data sources through the connection's environment handle, which the
 * constructor allocates or else throws a memory exception. First and next calls share one fetch
 * that formats each source as "<name> (<description>)" and returns FALSE at the end.
 */
#include "database/CDataSource.h"

CDataSource::CDataSource()
{
    m_henv = AfxAllocEnvironment();
    if (!m_henv)
        AfxThrowMemoryException();
}

CDataSource::~CDataSource() = default;

BOOL CDataSource::GetFirstDataSource(CString& strEntry)
{
    return FetchDataSource(strEntry, SQL_FETCH_FIRST);
}

BOOL CDataSource::GetNextDataSource(CString& strEntry)
{
    return FetchDataSource(strEntry, SQL_FETCH_NEXT);
}

BOOL CDataSource::FetchDataSource(CString& strEntry, UINT nDirection)
{
    if (!m_henv)
        return FALSE;
    CString strName;
    CString strDescription;
    // Buffers of 32 and 255 bytes: longer names and descriptions arrive cut.
    if (AfxGetDataSource(m_henv.Get(), static_cast<WORD>(nDirection), strName, 32, strDescription,
                         255) == SQL_NO_DATA)
        return FALSE;
    strEntry = strName + " (" + strDescription + ")";
    return TRUE;
}
