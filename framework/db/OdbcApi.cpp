#include "framework/db/OdbcApi.h"

#include "framework/db/OdbcHandle.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

static_assert(sizeof(TIMESTAMP_STRUCT) == 16);

namespace
{
// The open connection of each statement handle, and each open connection itself, so that a
// failure reported on either can ask whether the connection behind it is gone. Connections may be
// used on several threads, one connection on one thread at a time.
std::mutex g_connectionsLock;
std::unordered_map<void*, void*> g_connectionOf;

void* ConnectionOf(void* h)
{
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    const auto it = g_connectionOf.find(h);
    return it == g_connectionOf.end() ? nullptr : it->second;
}
} // namespace

void OdbcRegisterConnection(SQLHDBC hdbc)
{
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    g_connectionOf[hdbc] = hdbc;
}

SQLHSTMT OdbcAllocStatement(SQLHDBC hdbc, const char* pszCallSite)
{
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    OdbcCheck(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &hstmt), SQL_HANDLE_DBC, hdbc, pszCallSite);
    try
    {
        std::lock_guard<std::mutex> lock(g_connectionsLock);
        g_connectionOf[hstmt] = hdbc;
    }
    catch (...)
    {
        SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
        throw;
    }
    return hstmt;
}

void COdbcHandle::Reset() noexcept
{
    if (!m_h)
        return;
    if (m_nType == SQL_HANDLE_STMT || m_nType == SQL_HANDLE_DBC)
    {
        std::lock_guard<std::mutex> lock(g_connectionsLock);
        g_connectionOf.erase(m_h);
    }
    if (m_nType == SQL_HANDLE_STMT)
        SQLFreeStmt(m_h, SQL_CLOSE);
    else if (m_nType == SQL_HANDLE_DBC)
        SQLDisconnect(m_h); // harmless when not connected
    SQLFreeHandle(m_nType, m_h);
    m_h = nullptr;
}

CDBException OdbcMakeException(SQLRETURN rc, SQLSMALLINT nHandleType, SQLHANDLE h,
                               const char* pszCallSite)
{
    CDBException e;
    e.m_nRetCode = rc;
    e.m_strCallSite = pszCallSite;
    if (rc == SQL_INVALID_HANDLE || !h)
    {
        e.m_strError = "Invalid ODBC handle.\n";
        e.m_strStateNativeOrigin = "State:HY000,Native:0,Origin:[Welvetrix]\n";
        return e;
    }
    for (SQLSMALLINT nRec = 1;; ++nRec)
    {
        SQLCHAR szState[6] = {0};
        SQLINTEGER nNative = 0;
        SQLCHAR szMessage[SQL_MAX_MESSAGE_LENGTH + 1] = {0};
        SQLSMALLINT nLength = 0;
        SQLRETURN rcDiag = SQLGetDiagRec(nHandleType, h, nRec, szState, &nNative, szMessage,
                                         sizeof(szMessage), &nLength);
        if (!OdbcSucceeded(rcDiag))
            break;
        CString strMessage(reinterpret_cast<const char*>(szMessage));
        // The driver's text starts with its origin in brackets: "[unixODBC][Driver Manager]...".
        int nOriginEnd = 0;
        while (nOriginEnd < strMessage.GetLength() && strMessage[nOriginEnd] == '[')
        {
            int nClose = strMessage.Find(']', nOriginEnd);
            if (nClose < 0)
                break;
            nOriginEnd = nClose + 1;
        }
        if (nRec == 1)
        {
            e.m_strSqlState = reinterpret_cast<const char*>(szState);
            e.m_nNativeError = nNative;
            e.m_strStateNativeOrigin.Format("State:%s,Native:%ld,Origin:%s\n",
                                            e.m_strSqlState.GetString(), static_cast<long>(nNative),
                                            strMessage.Left(nOriginEnd).GetString());
        }
        else if (CDBException::IsConnectionLostState(reinterpret_cast<const char*>(szState)))
        {
            e.m_bLaterRecordLostConnection = TRUE;
        }
        CString strText = strMessage.Mid(nOriginEnd);
        strText.TrimRight();
        e.m_strError += strText + "\n";
    }
    if (e.m_strError.IsEmpty())
    {
        e.m_strError.Format("%s failed (return code %d).\n", pszCallSite, static_cast<int>(rc));
        e.m_strStateNativeOrigin = "State:HY000,Native:0,Origin:\n";
    }
    // A driver may report a statement it could not run on a connection that is gone in words of
    // its own (psqlODBC's "internal SAVEPOINT failed" alone): the connection is asked itself.
    if (!e.IsConnectionLost())
    {
        if (SQLHDBC hdbc = ConnectionOf(h))
        {
            SQLUINTEGER nDead = SQL_CD_FALSE;
            if (OdbcSucceeded(
                    SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &nDead, 0, nullptr)) &&
                nDead == SQL_CD_TRUE)
                e.m_bConnectionDead = TRUE;
        }
    }
    return e;
}

void OdbcCheck(SQLRETURN rc, SQLSMALLINT nHandleType, SQLHANDLE h, const char* pszCallSite,
               bool bNoDataIsSuccess)
{
    if (OdbcSucceeded(rc) || (bNoDataIsSuccess && rc == SQL_NO_DATA))
        return;
    throw OdbcMakeException(rc, nHandleType, h, pszCallSite);
}

void OdbcReadText(SQLHSTMT hstmt, SQLUSMALLINT nColumn, CString& strValue, bool& bNull,
                  const char* pszCallSite)
{
    std::string value;
    char buffer[4096];
    bNull = false;
    while (true)
    {
        SQLLEN nIndicator = 0;
        SQLRETURN rc = SQLGetData(hstmt, nColumn, SQL_C_CHAR, buffer, sizeof(buffer), &nIndicator);
        if (rc == SQL_NO_DATA)
            break;
        OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, pszCallSite);
        if (nIndicator == SQL_NULL_DATA)
        {
            bNull = true;
            break;
        }
        // A full buffer with more to come holds sizeof(buffer) - 1 characters and a terminator.
        size_t nPiece =
            (nIndicator == SQL_NO_TOTAL || nIndicator >= static_cast<SQLLEN>(sizeof(buffer)))
                ? sizeof(buffer) - 1
                : static_cast<size_t>(nIndicator);
        value.append(buffer, nPiece);
        if (rc == SQL_SUCCESS)
            break;
    }
    strValue = CString(std::move(value));
}
