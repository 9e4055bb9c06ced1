#include "framework/db/ConnectionCache.h"

#include <algorithm>
#include <string_view>

#include <strings.h>

namespace
{
void ApplyTimeout(SQLHSTMT hstmt, unsigned long nQueryTimeout)
{
    // A hint, as everywhere: a driver without one still runs the statement.
    if (nQueryTimeout)
        SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(nQueryTimeout)), 0);
}

// The text and what the driver is told of each marker's value.
std::string StatementKey(const CString& strSQL, const CDBParamList& params)
{
    std::string key = strSQL.Str();
    key += '\0';
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const CDBParamList::Value& v = params.GetAt(i);
        key += std::to_string(static_cast<int>(v.kind));
        key += ':';
        key += std::to_string(v.nSqlType);
        key += ';';
    }
    return key;
}

// Whether text, after leading blanks, begins with word (in any case) and a blank.
bool BeginsWithWord(const char* psz, std::string_view word)
{
    while (*psz == ' ' || *psz == '\t' || *psz == '\r' || *psz == '\n')
        ++psz;
    return strncasecmp(psz, word.data(), word.size()) == 0 &&
           (psz[word.size()] == ' ' || psz[word.size()] == '\t' || psz[word.size()] == '\r' ||
            psz[word.size()] == '\n');
}

// Whether a statement goes to the driver behind the unused WITH clause that makes the SQLite driver
// keep it compiled (see the header). Only with values: a query without markers that driver merely
// starts at SQLExecute, to run it at the first fetch. The clause's name is one that no table of
// the system has, since inside the statement it would stand for that table.
bool SendInQueryForm(SQLHDBC hdbc, const CString& strSQL, const CDBParamList& params)
{
    if (params.GetCount() == 0)
        return false;
    const char* psz = strSQL.GetString();
    if (!BeginsWithWord(psz, "INSERT") && !BeginsWithWord(psz, "UPDATE") &&
        !BeginsWithWord(psz, "DELETE"))
        return false;
    return OdbcGetDriver(hdbc) == OdbcDriver::SQLite;
}

constexpr const char* kQueryFormPrefix = "WITH \"kept compiled\" AS (VALUES (1)) ";
} // namespace

void CConnectionCache::CLease::Keep()
{
    SQLHSTMT hstmt = m_stmt.Get();
    // No cursor left open and no pointer left bound to values that are about to go.
    SQLFreeStmt(hstmt, SQL_CLOSE);
    SQLFreeStmt(hstmt, SQL_RESET_PARAMS);
    m_cache.Return(*this);
}

CConnectionCache::CLease CConnectionCache::Prepare(SQLHDBC hdbc, const CString& strSQL,
                                                   const CDBParamList& params,
                                                   unsigned long nQueryTimeout,
                                                   const char* pszCallSite)
{
    std::string key = StatementKey(strSQL, params);
    auto it = std::find_if(m_statements.begin(), m_statements.end(),
                           [&](const Statement& s) { return s.key == key; });
    if (it != m_statements.end())
    {
        Statement kept = std::move(*it);
        m_statements.erase(it);
        ApplyTimeout(kept.stmt.Get(), nQueryTimeout);
        OdbcRememberStatement(kept.stmt.Get(), kept.strSent, params);
        return CLease(*this, std::move(key), std::move(kept.stmt), std::move(kept.strSent),
                      kept.bQueryForm);
    }
    const bool bQueryForm = SendInQueryForm(hdbc, strSQL, params);
    CString strSent = bQueryForm ? CString(kQueryFormPrefix) + strSQL : strSQL;
    SQLHSTMT hstmt = OdbcAllocStatement(hdbc, pszCallSite);
    COdbcHandle stmt(SQL_HANDLE_STMT, hstmt);
    ApplyTimeout(hstmt, nQueryTimeout);
    OdbcRememberStatement(hstmt, strSent, params);
    OdbcCheck(SQLPrepare(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(strSent.GetString())),
                         SQL_NTS),
              SQL_HANDLE_STMT, hstmt, pszCallSite);
    return CLease(*this, std::move(key), std::move(stmt), std::move(strSent), bQueryForm);
}

SQLLEN CConnectionCache::RowsChanged(SQLHDBC hdbc, const CLease& lease, SQLRETURN rc,
                                     unsigned long nQueryTimeout, const char* pszCallSite)
{
    if (rc == SQL_NO_DATA)
        return 0;
    SQLLEN nRows = 0;
    if (!lease.m_bQueryForm)
    {
        OdbcCheck(SQLRowCount(lease.Get(), &nRows), SQL_HANDLE_STMT, lease.Get(), pszCallSite);
        return nRows;
    }
    // The engine's count of the rows the last INSERT, UPDATE or DELETE changed: what the driver
    // itself reports for a statement it does not keep.
    CLease count = Prepare(hdbc, "SELECT changes()", CDBParamList(), nQueryTimeout, pszCallSite);
    SQLHSTMT hstmt = count.Get();
    OdbcCheck(SQLExecute(hstmt), SQL_HANDLE_STMT, hstmt, pszCallSite);
    OdbcCheck(SQLFetch(hstmt), SQL_HANDLE_STMT, hstmt, pszCallSite);
    SQLBIGINT nChanged = 0;
    SQLLEN nIndicator = 0;
    OdbcCheck(SQLGetData(hstmt, 1, SQL_C_SBIGINT, &nChanged, 0, &nIndicator), SQL_HANDLE_STMT,
              hstmt, pszCallSite);
    count.Keep();
    return static_cast<SQLLEN>(nChanged);
}

void CConnectionCache::Return(CLease& lease)
{
    if (m_statements.size() >= kMaxStatements)
        m_statements.erase(m_statements.begin());
    m_statements.push_back(Statement{std::move(lease.m_key), std::move(lease.m_stmt),
                                     std::move(lease.m_strSent), lease.m_bQueryForm});
}

std::vector<CString> CConnectionCache::PrimaryKey(SQLHDBC hdbc, const CString& strOwner,
                                                  const CString& strTable,
                                                  unsigned long nQueryTimeout,
                                                  const char* pszCallSite)
{
    for (const TableKey& known : m_keys)
        if (known.strOwner == strOwner && known.strTable == strTable)
            return known.columns;

    SQLHSTMT hstmt = OdbcAllocStatement(hdbc, pszCallSite);
    COdbcHandle stmt(SQL_HANDLE_STMT, hstmt);
    ApplyTimeout(hstmt, nQueryTimeout);
    OdbcCheck(
        SQLPrimaryKeys(hstmt, nullptr, 0,
                       strOwner.IsEmpty()
                           ? nullptr
                           : reinterpret_cast<SQLCHAR*>(const_cast<char*>(strOwner.GetString())),
                       SQL_NTS, reinterpret_cast<SQLCHAR*>(const_cast<char*>(strTable.GetString())),
                       SQL_NTS),
        SQL_HANDLE_STMT, hstmt, pszCallSite);
    std::vector<CString> columns;
    while (true)
    {
        SQLRETURN rc = SQLFetch(hstmt);
        if (rc == SQL_NO_DATA)
            break;
        OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, pszCallSite);
        SQLCHAR szColumn[256] = {0};
        SQLLEN nIndicator = 0;
        OdbcCheck(SQLGetData(hstmt, 4, SQL_C_CHAR, szColumn, sizeof(szColumn), &nIndicator),
                  SQL_HANDLE_STMT, hstmt, pszCallSite);
        columns.emplace_back(reinterpret_cast<const char*>(szColumn));
    }
    m_keys.push_back(TableKey{strOwner, strTable, std::move(columns)});
    return m_keys.back().columns;
}

void CConnectionCache::Clear() noexcept
{
    m_statements.clear();
    m_keys.clear();
}
