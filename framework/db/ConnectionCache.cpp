#include "framework/db/ConnectionCache.h"

#include <algorithm>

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
} // namespace

void CConnectionCache::CLease::Keep()
{
    SQLHSTMT hstmt = m_stmt.Get();
    // No cursor left open and no pointer left bound to values that are about to go.
    SQLFreeStmt(hstmt, SQL_CLOSE);
    SQLFreeStmt(hstmt, SQL_RESET_PARAMS);
    m_cache.Return(std::move(m_key), std::move(m_stmt));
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
        COdbcHandle stmt = std::move(it->stmt);
        m_statements.erase(it);
        ApplyTimeout(stmt.Get(), nQueryTimeout);
        OdbcRememberStatement(stmt.Get(), strSQL, params);
        return CLease(*this, std::move(key), std::move(stmt));
    }
    SQLHSTMT hstmt = OdbcAllocStatement(hdbc, pszCallSite);
    COdbcHandle stmt(SQL_HANDLE_STMT, hstmt);
    ApplyTimeout(hstmt, nQueryTimeout);
    OdbcRememberStatement(hstmt, strSQL, params);
    OdbcCheck(SQLPrepare(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(strSQL.GetString())),
                         SQL_NTS),
              SQL_HANDLE_STMT, hstmt, pszCallSite);
    return CLease(*this, std::move(key), std::move(stmt));
}

void CConnectionCache::Return(std::string key, COdbcHandle stmt)
{
    if (m_statements.size() >= kMaxStatements)
        m_statements.erase(m_statements.begin());
    m_statements.push_back(Statement{std::move(key), std::move(stmt)});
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
