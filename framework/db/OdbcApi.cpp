#include "framework/db/OdbcApi.h"

#include "framework/db/OdbcHandle.h"

#include <cstring>

static_assert(sizeof(TIMESTAMP_STRUCT) == 16);

void COdbcHandle::Reset() noexcept
{
    if (!m_h)
        return;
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
    return e;
}

void OdbcCheck(SQLRETURN rc, SQLSMALLINT nHandleType, SQLHANDLE h, const char* pszCallSite,
               bool bNoDataIsSuccess)
{
    if (OdbcSucceeded(rc) || (bNoDataIsSuccess && rc == SQL_NO_DATA))
        return;
    throw OdbcMakeException(rc, nHandleType, h, pszCallSite);
}
