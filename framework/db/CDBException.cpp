#include "framework/db/CDBException.h"

CDBException::CDBException(RETCODE nRetCode, const CString& strError, const CString& strCallSite)
    : m_nRetCode(nRetCode), m_strError(strError), m_strCallSite(strCallSite)
{
    if (!m_strError.IsEmpty() && m_strError[m_strError.GetLength() - 1] != '\n')
        m_strError += "\n";
    m_strStateNativeOrigin = "State:HY000,Native:0,Origin:[Welvetrix]\n";
    m_strSqlState = "";
}

void AfxThrowDBException(RETCODE nRetCode, const CString& strError, const CString& strCallSite)
{
    throw CDBException(nRetCode, strError, strCallSite);
}

BOOL CDBException::IsConnectionLost() const
{
    return IsSessionEnded() || IsDatabaseFileUnusable();
}

BOOL CDBException::IsSessionEnded() const
{
    return m_bSessionEnded;
}

BOOL CDBException::IsDatabaseFileUnusable() const
{
    // The SQLite driver reports every engine failure as a general error with the engine's result
    // code as native code; these codes mean the file the connection works on is gone or unusable.
    if (m_strStateNativeOrigin.Find("[SQLite]") < 0)
        return FALSE;
    switch (m_nNativeError)
    {
    case 8:  // SQLITE_READONLY: the file moved, was deleted, or can no longer be written
    case 10: // SQLITE_IOERR
    case 14: // SQLITE_CANTOPEN
    case 26: // SQLITE_NOTADB: the file was replaced by something else
        return TRUE;
    default:
        return FALSE;
    }
}
