/*
 * Switches on the ODBC driver manager's trace for one connection, into a log file named after the
 * process, and reads that log back as the statements sent and the successful fetches from each.
 * The constructor removes any old log and starts tracing. Stop switches tracing off, and the
 * destructor stops it and removes the file. QueriesHolding reads the file line by line, keeping
 * the call name from the last header line and the last statement handle, so that each statement
 * text and fetch exit is credited to the query running on that handle.
 */
#include "OdbcCallTrace.h"

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

OdbcCallTrace::OdbcCallTrace(void* hdbc) : m_hdbc(hdbc)
{
    // The directory falls back to /tmp when the variable is unset or empty; the pid keeps
    // processes that run at the same time from sharing a file.
    const char* pszDir = std::getenv("WELVETRIX_TEST_DIR");
    m_strFile = std::string(pszDir && *pszDir ? pszDir : "/tmp") + "/odbc-trace-" +
                std::to_string(getpid()) + ".log";
    std::error_code error;
    // The error_code overload turns a missing file into a silent no-op rather than an exception,
    // so the log read back starts empty.
    std::filesystem::remove(m_strFile, error);
    // The file name is given before tracing is switched on below; SQL_NTS marks it as
    // null-terminated.
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_TRACEFILE,
                      reinterpret_cast<SQLPOINTER>(const_cast<char*>(m_strFile.c_str())), SQL_NTS);
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_ON), 0);
}

OdbcCallTrace::~OdbcCallTrace()
{
    Stop();
    std::error_code error;
    std::filesystem::remove(m_strFile, error);
}

void OdbcCallTrace::Stop()
{
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
}

std::vector<OdbcCallTrace::Query> OdbcCallTrace::QueriesHolding(const std::string& strText) const
{
    // Each call is a header line "[ODBC][pid][time][SQLFetch.c][line]" followed by its entry
    // (with "Statement = 0x..." and, for SQLExecDirect and SQLPrepare, "SQL = [...]") and, in a
    // second header, its exit ("Exit:[SQL_SUCCESS]").
    std::vector<Query> queries;
    // A handle whose latest statement did not hold strText has no entry, so its fetches count for
    // nothing.
    std::map<std::string, size_t> current; // statement handle -> the query it runs
    std::ifstream in(m_strFile);
    std::string strLine;
    std::string strCall;
    std::string strHandle;
    while (std::getline(in, strLine))
    {
        // Prefix test. The call name is the text between the '[' and ".c]", so "[SQLFetch.c]"
        // gives "SQLFetch"; a header without ".c]" clears it.
        if (strLine.rfind("[ODBC]", 0) == 0)
        {
            const size_t nEnd = strLine.rfind(".c]");
            const size_t nStart = nEnd == std::string::npos ? nEnd : strLine.rfind('[', nEnd);
            strCall =
                nStart == std::string::npos ? "" : strLine.substr(nStart + 1, nEnd - nStart - 1);
            continue;
        }
        // The handle is kept until the next "Statement = " line, so the exit line after a later
        // header is matched to its entry's handle.
        const size_t nHandle = strLine.find("Statement = ");
        if (nHandle != std::string::npos)
            strHandle = strLine.substr(nHandle + 12);
        const size_t nSQL = strLine.find("SQL = [");
        if (nSQL != std::string::npos)
        {
            // A new statement on a handle ends counting for the previous one, even when the new
            // text does not match.
            current.erase(strHandle);
            const std::string strSQL = strLine.substr(nSQL + 7);
            if (strSQL.find(strText) != std::string::npos)
            {
                current[strHandle] = queries.size();
                queries.push_back({strSQL, 0});
            }
        }
        // "Exit:[SQL_SUCCESS" also matches SQL_SUCCESS_WITH_INFO. Three rows, then SQL_NO_DATA,
        // give nRowsFetched 3.
        const bool bFetch =
            strCall == "SQLFetch" || strCall == "SQLFetchScroll" || strCall == "SQLExtendedFetch";
        const auto it = current.find(strHandle);
        if (bFetch && it != current.end() && strLine.find("Exit:[SQL_SUCCESS") != std::string::npos)
            ++queries[it->second].nRowsFetched;
    }
    return queries;
}
