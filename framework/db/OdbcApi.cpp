#include "framework/db/OdbcApi.h"

#include "framework/db/OdbcHandle.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <vector>

static_assert(sizeof(TIMESTAMP_STRUCT) == 16);

namespace
{
// The open connection of each statement handle, and each open connection itself, so that a
// failure reported on either can ask whether the connection behind it is gone. Connections may be
// used on several threads, one connection on one thread at a time.
std::mutex g_connectionsLock;
std::unordered_map<void*, void*> g_connectionOf;

// What is known of an open connection.
struct ConnectionState
{
    OdbcDriver driver = OdbcDriver::Other;
    // The failure that told first that the connection's session ended. Such a connection stays
    // gone: every later failure on it is that failure again, in the same words, rather than the
    // driver's words for a handle whose connection has died ("... unable due to the connection
    // lost").
    std::optional<CDBException> lost;
};
std::unordered_map<void*, ConnectionState> g_connections;

void* ConnectionOf(void* h)
{
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    const auto it = g_connectionOf.find(h);
    return it == g_connectionOf.end() ? nullptr : it->second;
}

// The driver of a registered connection; nothing when the connection is not registered.
std::optional<OdbcDriver> RegisteredDriver(void* hdbc)
{
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    const auto it = g_connections.find(hdbc);
    if (it == g_connections.end())
        return std::nullopt;
    return it->second.driver;
}

OdbcDriver DriverOf(void* hdbc)
{
    return RegisteredDriver(hdbc).value_or(OdbcDriver::Other);
}

// Whether a call that returned SQL_SUCCESS_WITH_INFO was in truth refused by the server. The
// MariaDB driver takes the return code of a refused call from the class of the server's SQLSTATE,
// and the server's "Data truncated for column" (1265) has the warning state 01000: in strict mode a
// number column given a text that is only partly a number ('12abc', '1,5', '642 m') refuses the
// statement with it, and the driver reports success with that one record, nothing written and a
// row count of 0. The driver's own warnings (01004, 01S07, ...) carry no native error number; the
// server's refusals carry the server's. The driver keeps its record as it is, so reading it here
// and again for the exception reads the same.
bool IsRefusalReportedAsInfo(SQLSMALLINT nHandleType, SQLHANDLE h)
{
    if ((nHandleType != SQL_HANDLE_STMT && nHandleType != SQL_HANDLE_DBC) || !h ||
        DriverOf(ConnectionOf(h)) != OdbcDriver::MariaDb)
        return false;
    SQLCHAR szState[6] = {0};
    SQLINTEGER nNative = 0;
    SQLCHAR szMessage[8] = {0};
    SQLSMALLINT nLength = 0;
    if (!OdbcSucceeded(SQLGetDiagRec(nHandleType, h, 1, szState, &nNative, szMessage,
                                     sizeof(szMessage), &nLength)))
        return false;
    return szState[0] == '0' && szState[1] == '1' && nNative != 0;
}

// The failure that told that the connection hdbc is gone, for a later call that failed at
// pszCallSite; FALSE while the connection is not known to be gone.
bool FindLostConnection(void* hdbc, SQLRETURN rc, const char* pszCallSite, CDBException& e)
{
    if (!hdbc)
        return false;
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    const auto it = g_connections.find(hdbc);
    if (it == g_connections.end() || !it->second.lost)
        return false;
    e = *it->second.lost;
    e.m_nRetCode = rc;
    e.m_strCallSite = pszCallSite;
    return true;
}

// Whether the driver, after a failure with the given native code, says that the connection's
// session ended. Asked, the MariaDB driver tries the connection (and re-establishes it itself
// when its reconnect option is on: the connection is then not dead). psqlODBC answers from what
// it knows, and does not always know it: a statement sent under a new time-out to a session the
// server ended finds the connection down and reports it (the server's state 57P05 with the
// driver's "The connection is down"), yet the connection is not marked dead. Its own codes for a
// failed connection say it then: communication link failure (26), no response (34) and
// communication error (35); an error the server raised, of whatever state, is its 1.
bool SessionEnded(SQLHDBC hdbc, long nNative)
{
    SQLUINTEGER nDead = SQL_CD_FALSE;
    const bool bDead =
        OdbcSucceeded(SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &nDead, 0, nullptr)) &&
        nDead == SQL_CD_TRUE;
    return OdbcIsSessionEndedReport(bDead, DriverOf(hdbc), nNative);
}

// The statement each statement handle last ran, for its exceptions. The values are kept as they
// were bound and written out only when a failure needs them: the statements that write rows run
// once per row, and their handles are used again, so keeping the last values reuses the memory
// of the ones before.
struct RememberedStatement
{
    CString strSQL;
    std::vector<CDBParamList::Value> values;
};
std::unordered_map<void*, RememberedStatement> g_statementOf;

// The values written as text, as CDBStatementSent holds them.
CDBStatementSent SentOf(const RememberedStatement& remembered)
{
    CDBStatementSent sent;
    sent.strSQL = remembered.strSQL;
    sent.values.reserve(remembered.values.size());
    for (const CDBParamList::Value& v : remembered.values)
    {
        CDBStatementSent::Value& value = sent.values.emplace_back();
        switch (v.kind)
        {
        case CDBParamList::Kind::Null:
            value.bNull = true;
            break;
        case CDBParamList::Kind::Text:
        case CDBParamList::Kind::NumberText:
            value.strText = v.strText;
            break;
        case CDBParamList::Kind::Long:
            value.strText.Format("%ld", v.nLong);
            break;
        case CDBParamList::Kind::Double:
            value.strText.Format("%.15g", v.dValue);
            break;
        case CDBParamList::Kind::Timestamp:
            value.strText.Format("%04d-%02d-%02d %02d:%02d:%02d", v.ts.year, v.ts.month, v.ts.day,
                                 v.ts.hour, v.ts.minute, v.ts.second);
            break;
        case CDBParamList::Kind::Binary:
            // Not copied: a curve's bytes may run to megabytes, and a driver writes them as
            // hexadecimal digits, which are told as such.
            value.bBytes = true;
            break;
        }
    }
    return sent;
}

std::vector<CDBStatementSent> StatementsOf(SQLSMALLINT nHandleType, SQLHANDLE h)
{
    if (nHandleType != SQL_HANDLE_STMT)
        return {};
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    const auto it = g_statementOf.find(h);
    return it == g_statementOf.end() ? std::vector<CDBStatementSent>{}
                                     : std::vector<CDBStatementSent>{SentOf(it->second)};
}
} // namespace

bool OdbcIsSessionEndedReport(bool bConnectionDead, OdbcDriver driver, long nNativeError)
{
    return bConnectionDead || (driver == OdbcDriver::PsqlOdbc &&
                               (nNativeError == 26 || nNativeError == 34 || nNativeError == 35));
}

void OdbcRememberStatement(SQLHSTMT hstmt, const CString& strSQL, const CDBParamList& params)
{
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    RememberedStatement& remembered = g_statementOf[hstmt];
    if (remembered.strSQL != strSQL)
        remembered.strSQL = strSQL;
    remembered.values.resize(static_cast<size_t>(params.GetCount()));
    for (int i = 0; i < params.GetCount(); ++i)
        remembered.values[static_cast<size_t>(i)] = params.GetAt(i);
}

OdbcDriver OdbcGetDriver(SQLHDBC hdbc)
{
    if (const std::optional<OdbcDriver> registered = RegisteredDriver(hdbc))
        return *registered;
    char szDriver[256] = {0};
    SQLSMALLINT nLength = 0;
    if (!hdbc ||
        !OdbcSucceeded(SQLGetInfo(hdbc, SQL_DRIVER_NAME, szDriver, sizeof(szDriver), &nLength)))
        return OdbcDriver::Other;
    // The library's file name, of whatever folder and case.
    const char* pszSlash = std::strrchr(szDriver, '/');
    const std::string_view file = pszSlash ? pszSlash + 1 : szDriver;
    const auto startsWith = [file](std::string_view prefix)
    {
        return file.size() >= prefix.size() &&
               strncasecmp(file.data(), prefix.data(), prefix.size()) == 0;
    };
    if (startsWith("psqlodbc"))
        return OdbcDriver::PsqlOdbc;
    if (startsWith("libmaodbc") || startsWith("maodbc"))
        return OdbcDriver::MariaDb;
    if (startsWith("libsqlite3odbc") || startsWith("sqlite3odbc"))
        return OdbcDriver::SQLite;
    return OdbcDriver::Other;
}

void OdbcRegisterConnection(SQLHDBC hdbc, OdbcDriver driver)
{
    std::lock_guard<std::mutex> lock(g_connectionsLock);
    g_connectionOf[hdbc] = hdbc;
    g_connections[hdbc] = ConnectionState{driver, std::nullopt};
}

SQLHSTMT OdbcAllocStatement(SQLHDBC hdbc, const char* pszCallSite)
{
    // A statement on a connection known to be gone cannot run: the driver is not asked again.
    if (CDBException lost; FindLostConnection(hdbc, SQL_ERROR, pszCallSite, lost))
        throw lost;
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
        g_connections.erase(m_h);
        g_statementOf.erase(m_h);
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
    e.m_statementsSent = StatementsOf(nHandleType, h);
    if (rc == SQL_INVALID_HANDLE || !h)
    {
        e.m_strError = "Invalid ODBC handle.\n";
        e.m_strStateNativeOrigin = "State:HY000,Native:0,Origin:[Welvetrix]\n";
        return e;
    }
    SQLHDBC hdbc = ConnectionOf(h);
    if (FindLostConnection(hdbc, rc, pszCallSite, e))
        return e;
    // As large a buffer as a record can fill: psqlODBC serves a message longer than the buffer
    // as several records, cut anywhere (inside a word, or a statement it quotes).
    std::string message(32767, '\0');
    for (SQLSMALLINT nRec = 1;; ++nRec)
    {
        SQLCHAR szState[6] = {0};
        SQLINTEGER nNative = 0;
        SQLSMALLINT nLength = 0;
        const SQLRETURN rcDiag = SQLGetDiagRec(nHandleType, h, nRec, szState, &nNative,
                                               reinterpret_cast<SQLCHAR*>(message.data()),
                                               static_cast<SQLSMALLINT>(message.size()), &nLength);
        if (!OdbcSucceeded(rcDiag))
            break;
        CString strMessage(message.c_str());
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
        CString strText = strMessage.Mid(nOriginEnd);
        strText.TrimRight();
        e.m_strError += strText + "\n";
    }
    if (e.m_strError.IsEmpty())
    {
        e.m_strError.Format("%s failed (return code %d).\n", pszCallSite, static_cast<int>(rc));
        e.m_strStateNativeOrigin = "State:HY000,Native:0,Origin:\n";
    }
    // Whether the session ended is the driver's to say, whatever the state: a server raises
    // states of class 08 (and 57P01) from a function or a procedure while the session goes on,
    // and reports a session it ended under general states as well ("internal SAVEPOINT failed"
    // alone, HY000, HY018).
    if (hdbc && SessionEnded(hdbc, e.m_nNativeError))
    {
        e.m_bSessionEnded = TRUE;
        std::lock_guard<std::mutex> lock(g_connectionsLock);
        const auto it = g_connections.find(hdbc);
        if (it != g_connections.end() && !it->second.lost)
            it->second.lost = e;
    }
    return e;
}

void OdbcCheck(SQLRETURN rc, SQLSMALLINT nHandleType, SQLHANDLE h, const char* pszCallSite,
               bool bNoDataIsSuccess)
{
    if (rc == SQL_SUCCESS_WITH_INFO && IsRefusalReportedAsInfo(nHandleType, h))
        throw OdbcMakeException(SQL_ERROR, nHandleType, h, pszCallSite);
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
