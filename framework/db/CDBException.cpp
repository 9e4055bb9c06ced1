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

BOOL CDBException::IsConnectionLostState(const CString& strSqlState)
{
    // PostgreSQL ends a session with these: an administrator's or a shutdown's (57P01), after
    // another process crashed (57P02), its database dropped (57P04), idle too long (57P05) or idle
    // too long inside a transaction (25P03).
    return strSqlState.Left(2) == "08" || strSqlState == "57P01" || strSqlState == "57P02" ||
           strSqlState == "57P04" || strSqlState == "57P05" || strSqlState == "25P03";
}

BOOL CDBException::IsConnectionLost() const
{
    if (IsConnectionLostState(m_strSqlState) || m_bLaterRecordLostConnection || m_bConnectionDead)
        return TRUE;
    // The MariaDB and MySQL drivers report a session that the server ended while it was idle
    // (KILL, wait_timeout) as a general error of the client library, found when the next
    // statement cannot be written or its answer read.
    if (m_strStateNativeOrigin.Find("MariaDB") >= 0 || m_strStateNativeOrigin.Find("[ma-") >= 0 ||
        m_strStateNativeOrigin.Find("MySQL") >= 0)
    {
        switch (m_nNativeError)
        {
        case 1927: // ER_CONNECTION_KILLED
        case 2006: // CR_SERVER_GONE_ERROR
        case 2013: // CR_SERVER_LOST
        case 2055: // CR_SERVER_LOST_EXTENDED
        case 4031: // ER_CLIENT_INTERACTION_TIMEOUT: disconnected for inactivity
        case 5013: // CR_ERR_NET_READ
        case 5014: // CR_ERR_NET_WRITE
            return TRUE;
        default:
            return FALSE;
        }
    }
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

BOOL CDBException::IsSessionEnded() const
{
    return IsConnectionLost() && m_strStateNativeOrigin.Find("[SQLite]") < 0;
}
