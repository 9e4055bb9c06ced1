#include "framework/db/OdbcApi.h"
#include "framework/db/OdbcParams.h"

#include "framework/db/CDatabase.h"
#include "framework/db/ConnectionCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
COdbcHandle AllocStatement(void* hdbc, const char* pszCallSite)
{
    return COdbcHandle(SQL_HANDLE_STMT, OdbcAllocStatement(hdbc, pszCallSite));
}

// Strips the "ODBC;" prefix the platform's connect strings carry.
CString StripOdbcPrefix(const CString& strConnect)
{
    if (strConnect.Left(5).CompareNoCase("ODBC;") == 0)
        return strConnect.Mid(5);
    if (strConnect.CompareNoCase("ODBC") == 0)
        return "";
    return strConnect;
}

// The attribute names under which drivers take a password.
bool IsPasswordKey(std::string_view key)
{
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front())))
        key.remove_prefix(1);
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
        key.remove_suffix(1);
    auto equals = [key](std::string_view name)
    {
        return key.size() == name.size() &&
               std::equal(key.begin(), key.end(), name.begin(),
                          [](char a, char b)
                          { return std::toupper(static_cast<unsigned char>(a)) == b; });
    };
    return equals("PWD") || equals("PASSWORD");
}
} // namespace

CString CDatabase::WithoutPassword(const char* pszConnect)
{
    // Attributes are "key=value" separated by ';'; a value in braces may hold ';' and '}' (as
    // "}}"), so it is skipped whole rather than cut at the first ';' inside it.
    const std::string_view text = pszConnect ? pszConnect : "";
    std::string kept;
    size_t pos = 0;
    while (pos < text.size())
    {
        const size_t start = pos;
        const size_t equals = text.find_first_of("=;", pos);
        if (equals != std::string_view::npos && text[equals] == '=')
        {
            pos = equals + 1;
            if (pos < text.size() && text[pos] == '{')
            {
                for (++pos; pos < text.size(); ++pos)
                    if (text[pos] == '}')
                    {
                        if (pos + 1 < text.size() && text[pos + 1] == '}')
                            ++pos;
                        else
                            break;
                    }
                if (pos < text.size())
                    ++pos;
            }
        }
        pos = std::min(text.find(';', pos), text.size());
        const std::string_view attribute = text.substr(start, pos - start);
        const bool bPassword = equals != std::string_view::npos && text[equals] == '=' &&
                               equals < pos && IsPasswordKey(text.substr(start, equals - start));
        if (!bPassword && !attribute.empty())
        {
            if (!kept.empty())
                kept += ';';
            kept.append(attribute);
        }
        if (pos < text.size())
            ++pos; // the ';'
    }
    return CString(kept.c_str());
}

COdbcHandle AfxAllocEnvironment()
{
    SQLHENV henv = SQL_NULL_HENV;
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)))
        return {};
    COdbcHandle env(SQL_HANDLE_ENV, henv);
    if (!OdbcSucceeded(SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        return {};
    return env;
}

RETCODE AfxGetDataSource(void* henv, WORD wDirection, CString& strName, int nNameBuffer,
                         CString& strDescription, int nDescriptionBuffer)
{
    std::string name(static_cast<size_t>(nNameBuffer), '\0');
    std::string description(static_cast<size_t>(nDescriptionBuffer), '\0');
    SQLSMALLINT nNameLength = 0;
    SQLSMALLINT nDescriptionLength = 0;
    SQLRETURN rc =
        SQLDataSources(henv, wDirection, reinterpret_cast<SQLCHAR*>(name.data()),
                       static_cast<SQLSMALLINT>(nNameBuffer), &nNameLength,
                       reinterpret_cast<SQLCHAR*>(description.data()),
                       static_cast<SQLSMALLINT>(nDescriptionBuffer), &nDescriptionLength);
    if (rc == SQL_NO_DATA)
        return rc;
    OdbcCheck(rc, SQL_HANDLE_ENV, henv, "SQLDataSources in CDataSource");
    strName = name.c_str();
    strDescription = description.c_str();
    return rc;
}

CDatabase::CDatabase() : m_pCache(std::make_unique<CConnectionCache>()) {}

CDatabase::~CDatabase()
{
    try
    {
        Close();
    }
    catch (...)
    {
        // A destructor never throws; the handles are freed below in any case.
    }
}

BOOL CDatabase::Open(const char* lpszDSN, BOOL bExclusive, BOOL bReadOnly, const char* lpszConnect,
                     BOOL bUseCursorLib)
{
    Close();
    if (!m_henv)
    {
        m_henv = AfxAllocEnvironment();
        if (!m_henv)
            AfxThrowMemoryException();
    }
    SQLHDBC hdbc = SQL_NULL_HDBC;
    OdbcCheck(SQLAllocHandle(SQL_HANDLE_DBC, m_henv.Get(), &hdbc), SQL_HANDLE_ENV, m_henv.Get(),
              "SQLAllocHandle in CDatabase::Open");
    COdbcHandle dbc(SQL_HANDLE_DBC, hdbc);
    // Time-out and access mode are hints: a driver that cannot honour them still connects, so
    // their return codes are not checked.
    SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_dwLoginTimeout)), 0);
    if (bReadOnly)
        SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE,
                          reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

    CString strConnect = StripOdbcPrefix(lpszConnect ? lpszConnect : "");
    CString strDSN = lpszDSN ? lpszDSN : "";
    CString strUpper = strConnect;
    strUpper.MakeUpper();
    if (!strDSN.IsEmpty() && strUpper.Find("DSN=") != 0 && strUpper.Find(";DSN=") < 0)
        strConnect = "DSN=" + strDSN + ";" + strConnect;

    std::string out(1024, '\0');
    const auto connect = [&]
    {
        SQLSMALLINT nOutLength = 0;
        ::explicit_bzero(out.data(), out.size());
        return SQLDriverConnect(
            hdbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(strConnect.GetString())),
            SQL_NTS, reinterpret_cast<SQLCHAR*>(out.data()), static_cast<SQLSMALLINT>(out.size()),
            &nOutLength, SQL_DRIVER_NOPROMPT);
    };
    SQLRETURN rc = connect();
    if (rc == SQL_NO_DATA)
        return FALSE;
    OdbcCheck(rc, SQL_HANDLE_DBC, hdbc, "SQLDriverConnect in CDatabase::Open");
    const OdbcDriver driver = OdbcGetDriver(hdbc);
    if (driver == OdbcDriver::MariaDb)
    {
        // The MariaDB driver connects again by itself when the server ended the session, if its
        // data source asks it to (AUTO_RECONNECT, or its bit of OPTION). The new session has
        // neither the text encoding nor the transaction set up here, and the driver's first
        // statement on it can crash inside the client library. So the program's own session is
        // made without that: the driver takes the last value of a key in the connect string over
        // its data source's, and which driver it is is known only once connected, so the login is
        // made once more with the key. Other drivers never see the key.
        SQLDisconnect(hdbc);
        if (!strConnect.IsEmpty() && strConnect[strConnect.GetLength() - 1] != ';')
            strConnect += ";";
        strConnect += "AUTO_RECONNECT=0";
        rc = connect();
        if (rc == SQL_NO_DATA)
            return FALSE;
        OdbcCheck(rc, SQL_HANDLE_DBC, hdbc, "SQLDriverConnect in CDatabase::Open");
    }
    OdbcRegisterConnection(hdbc, driver);
    m_hdbc = std::move(dbc);
    // The completed string is kept for what it tells about the connection; the password, needed
    // only to log in, is not kept with it, and the driver's copy of it is wiped.
    m_strConnect = CString("ODBC;") + WithoutPassword(out.c_str());
    ::explicit_bzero(out.data(), out.size());

    char szDbms[64] = {0};
    SQLSMALLINT nDbmsLength = 0;
    OdbcCheck(SQLGetInfo(m_hdbc.Get(), SQL_DBMS_NAME, szDbms, sizeof(szDbms), &nDbmsLength),
              SQL_HANDLE_DBC, m_hdbc.Get(), "SQLGetInfo in CDatabase::Open");
    m_strDbmsName = szDbms;
    m_bPostgreSQL = m_strDbmsName.Find("PostgreSQL") >= 0;
    m_bMariaDB = m_strDbmsName.Find("MariaDB") >= 0 || m_strDbmsName.Find("MySQL") >= 0;
    // The system's text is Windows-1252 bytes; the server converts them to and from its own
    // encoding instead of refusing them as bad UTF-8. MariaDB's and MySQL's latin1 is
    // Windows-1252; their drivers pass the bytes of the narrow calls as they are and refuse
    // SET NAMES, which would change their own idea of the connection's encoding.
    const char* pszEncoding =
        m_bPostgreSQL ? "SET client_encoding TO 'WIN1252'"
        : m_bMariaDB  ? "SET character_set_client = latin1, character_set_connection = latin1, "
                        "character_set_results = latin1"
                      : nullptr;
    if (pszEncoding != nullptr)
    {
        try
        {
            ExecuteSQL(pszEncoding);
        }
        catch (const CDBException&)
        {
            Close();
            throw;
        }
    }
    return TRUE;
}

void CDatabase::Close()
{
    if (!m_hdbc)
        return;
    if (m_bInTransaction)
    {
        // Never leave work half done behind a closed connection. Closing goes on whatever the
        // rollback says: the disconnect ends the transaction on the server in any case.
        SQLEndTran(SQL_HANDLE_DBC, m_hdbc.Get(), SQL_ROLLBACK);
        m_bInTransaction = FALSE;
        m_bTransactionFailed = FALSE;
    }
    // Statements belong to the connection: freed before it.
    m_pCache->Clear();
    m_hdbc.Reset();
    m_strConnect.Empty();
}

BOOL CDatabase::IsOpen() const
{
    return m_hdbc ? TRUE : FALSE;
}

void CDatabase::ExecuteSQL(const char* lpszSQL)
{
    ExecuteImpl(lpszSQL, nullptr);
}

void CDatabase::ExecuteSQL(const char* lpszSQL, const CDBParamList& params)
{
    ExecuteImpl(lpszSQL, &params);
}

void CDatabase::ExecuteImpl(const char* lpszSQL, const CDBParamList* pParams)
{
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR_DATABASE_NOT_OPEN, "The database is not open.",
                            "CDatabase::ExecuteSQL");
    try
    {
        if (!pParams || pParams->GetCount() == 0)
        {
            // Plain text is how the schema is changed: what was prepared or read of the tables
            // before may no longer hold.
            m_pCache->Clear();
            COdbcHandle stmt =
                AllocStatement(m_hdbc.Get(), "SQLAllocHandle in CDatabase::ExecuteSQL");
            SQLHSTMT hstmt = stmt.Get();
            if (m_dwQueryTimeout) // a hint, as in Open: not checked
                SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_dwQueryTimeout)),
                               0);
            OdbcRememberStatement(hstmt, lpszSQL, CDBParamList());
            SQLRETURN rc = SQLExecDirect(
                hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(lpszSQL)), SQL_NTS);
            OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, "SQLExecDirect in CDatabase::ExecuteSQL", true);
            return;
        }
        CConnectionCache::CLease stmt =
            m_pCache->Prepare(m_hdbc.Get(), lpszSQL, *pParams, m_dwQueryTimeout,
                              "SQLPrepare in CDatabase::ExecuteSQL");
        COdbcParamBinding binding;
        binding.Bind(m_hdbc.Get(), stmt.Get(), *pParams,
                     "SQLBindParameter in CDatabase::ExecuteSQL");
        binding.Execute(stmt.Get(), "SQLExecute in CDatabase::ExecuteSQL");
        stmt.Keep();
    }
    catch (const CDBException&)
    {
        OnStatementFailed();
        throw;
    }
}

BOOL CDatabase::QueryFirstValue(const char* lpszSQL, const CDBParamList& params, CString& rText,
                                BOOL& rbNull)
{
    constexpr const char* kCallSite = "CDatabase::QueryFirstValue";
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR_DATABASE_NOT_OPEN, "The database is not open.",
                            kCallSite);
    rText.Empty();
    rbNull = FALSE;
    try
    {
        CConnectionCache::CLease stmt =
            m_pCache->Prepare(m_hdbc.Get(), lpszSQL, params, m_dwQueryTimeout, kCallSite);
        SQLHSTMT hstmt = stmt.Get();
        COdbcParamBinding binding;
        binding.Bind(m_hdbc.Get(), hstmt, params, kCallSite);
        binding.Execute(hstmt, kCallSite);
        SQLRETURN rc = SQLFetch(hstmt);
        const BOOL bRow = rc != SQL_NO_DATA;
        if (bRow)
        {
            OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, kCallSite);
            bool bNull = false;
            OdbcReadText(hstmt, 1, rText, bNull, kCallSite);
            rbNull = bNull ? TRUE : FALSE;
        }
        OdbcCheck(SQLFreeStmt(hstmt, SQL_CLOSE), SQL_HANDLE_STMT, hstmt, kCallSite);
        stmt.Keep();
        return bRow;
    }
    catch (const CDBException&)
    {
        OnStatementFailed();
        throw;
    }
}

void CDatabase::OnStatementFailed()
{
    if (m_bInTransaction)
        m_bTransactionFailed = TRUE;
}

BOOL CDatabase::BeginTrans()
{
    if (!IsOpen() || m_bInTransaction)
        return FALSE;
    OdbcCheck(SQLSetConnectAttr(m_hdbc.Get(), SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, m_hdbc.Get(), "SQLSetConnectAttr in CDatabase::BeginTrans");
    m_bInTransaction = TRUE;
    m_bTransactionFailed = FALSE;
    return TRUE;
}

void CDatabase::EndTransaction(bool bCommit, const char* pszCallSite)
{
    SQLHDBC hdbc = m_hdbc.Get();
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, hdbc, bCommit ? SQL_COMMIT : SQL_ROLLBACK);
    CDBException failure;
    bool bFailed = !OdbcSucceeded(rc);
    if (bFailed)
    {
        failure = OdbcMakeException(rc, SQL_HANDLE_DBC, hdbc, pszCallSite);
        if (OdbcGetDriver(hdbc) == OdbcDriver::SQLite)
            GiveSqliteDriverItsTransaction();
        // A failed commit leaves nothing half stored: roll back whatever is left. The first
        // failure is the one reported, so this call's own result is not checked.
        SQLEndTran(SQL_HANDLE_DBC, hdbc, SQL_ROLLBACK);
    }
    m_bInTransaction = FALSE;
    m_bTransactionFailed = FALSE;
    SQLRETURN rcAuto = SQLSetConnectAttr(hdbc, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (bFailed)
        throw failure;
    OdbcCheck(rcAuto, SQL_HANDLE_DBC, hdbc, "SQLSetConnectAttr in CDatabase::EndTransaction");
}

void CDatabase::GiveSqliteDriverItsTransaction() noexcept
{
    // SQLite ends a transaction by itself when a write fails (a disk I/O error, a full disk) or a
    // commit finds the file busy. The SQLite driver forgets its transaction only when the engine
    // ends it on the driver's own COMMIT or ROLLBACK, which both fail then, so it goes on believing
    // in it: it begins no transaction for the next statements, which the engine then stores one
    // by one, and every commit after them fails. A BEGIN gives that belief a transaction of the
    // engine again where the engine has none (where the engine still has its own, BEGIN fails and
    // changes nothing), so the rollback that follows ends both. The statement's own result is not
    // needed: the engine's state after it is the same either way.
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc.Get(), &hstmt)))
        return;
    SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("BEGIN")), SQL_NTS);
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
}

BOOL CDatabase::CommitTrans()
{
    if (!IsOpen() || !m_bInTransaction)
        return FALSE;
    if (m_bTransactionFailed)
    {
        EndTransaction(false, "SQLEndTran in CDatabase::CommitTrans");
        AfxThrowDBException(AFX_SQL_ERROR_TRANSACTION_FAILED,
                            "The transaction was rolled back because a statement in it failed.",
                            "CDatabase::CommitTrans");
    }
    EndTransaction(true, "SQLEndTran in CDatabase::CommitTrans");
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    if (!IsOpen() || !m_bInTransaction)
        return FALSE;
    EndTransaction(false, "SQLEndTran in CDatabase::Rollback");
    return TRUE;
}

CString CDatabase::BuildLoginConnect(const CString& strUserId, const CString& strPassword)
{
    return "ODBC;UID=" + QuoteConnectValue(strUserId) + ";PWD=" + QuoteConnectValue(strPassword);
}

CString CDatabase::QuoteConnectValue(const CString& strValue)
{
    const bool bEdgeBlank =
        !strValue.IsEmpty() &&
        (std::isspace(static_cast<unsigned char>(strValue[0])) ||
         std::isspace(static_cast<unsigned char>(strValue[strValue.GetLength() - 1])));
    if (strValue.FindOneOf(";{}") < 0 && !bEdgeBlank)
        return strValue;
    CString strQuoted = strValue;
    strQuoted.Replace("}", "}}");
    return "{" + strQuoted + "}";
}

CTransactionGuard::CTransactionGuard(CDatabase& db) : m_db(db)
{
    if (!m_db.BeginTrans())
        AfxThrowDBException(AFX_SQL_ERROR_TRANSACTION_FAILED, "A transaction could not be started.",
                            "CTransactionGuard");
}

CTransactionGuard::~CTransactionGuard()
{
    if (m_bDone)
        return;
    try
    {
        m_db.Rollback();
    }
    catch (...)
    {
        // Never throw from a destructor; the connection rolls back when it closes at the latest.
    }
}

void CTransactionGuard::Commit()
{
    m_bDone = true;
    m_db.CommitTrans();
}
