#pragma once
// Private to framework/db: what a connection keeps between statements so that writing many rows
// of the same shape costs no more than the statements themselves.
//
// Prepared statements. A statement that writes rows (a record set's INSERT, UPDATE or DELETE, a
// parameterised ExecuteSQL), and a query asked for one value again and again (QueryFirstValue), is
// prepared once per connection and run again with new values. Beside
// the work saved, this matters on PostgreSQL: the server plans a statement it has run only a few
// times with its values in the plan, and planning with a long binary among them (a curve's
// samples, megabytes) copies and converts the value several times over, which took longer than
// storing it; a statement run often gets a plan of its own without the values. A statement is
// kept under its text and the kinds and SQL types of its values, since a driver may fix the
// types of the markers when it prepares.
//
// On SQLite the driver compiles at SQLPrepare only what it takes for a query, which it tells by
// the first word (SELECT, PRAGMA, WITH, EXPLAIN); any other statement it compiles anew at every
// SQLExecute and throws away after it, so every row written would pay for compiling its INSERT,
// with the table's CHECK constraints, again. A statement that writes rows with values therefore
// goes to that driver behind an unused WITH clause, which SQLite allows before INSERT, UPDATE and
// DELETE and which changes nothing of what runs: the driver keeps the compiled statement and only
// resets it between executions. It then answers SQLRowCount with 0, as for a query, so the rows a
// statement changed are read with RowsChanged, which asks the engine itself there.
//
// Primary keys. A table's key columns come from the driver's catalogue (SQLPrimaryKeys), a query
// of its own on a server; they are asked once per table while the connection lasts.
//
// Both are forgotten when the connection runs a statement as plain text (ExecuteSQL without
// values), which is how the system changes the schema, and when it closes.

#include "framework/db/OdbcApi.h"

#include "framework/core/CString.h"
#include "framework/db/CDBParamList.h"
#include "framework/db/OdbcHandle.h"

#include <string>
#include <vector>

class CConnectionCache
{
public:
    // A prepared statement taken from the cache (or prepared now) for one execution. Nobody else
    // uses it meanwhile. Given back with Keep after a successful execution; dropped (freed) else.
    class CLease
    {
    public:
        CLease(CConnectionCache& cache, std::string key, COdbcHandle stmt, CString strSent,
               bool bQueryForm)
            : m_cache(cache), m_key(std::move(key)), m_stmt(std::move(stmt)),
              m_strSent(std::move(strSent)), m_bQueryForm(bQueryForm)
        {
        }
        CLease(const CLease&) = delete;
        CLease& operator=(const CLease&) = delete;
        SQLHSTMT Get() const { return m_stmt.Get(); }
        // The statement ran as it should: it goes back for the next execution of its text.
        void Keep();

    private:
        friend class CConnectionCache;
        CConnectionCache& m_cache;
        std::string m_key;
        COdbcHandle m_stmt;
        CString m_strSent;         // the text the driver was given
        bool m_bQueryForm = false; // sent behind a WITH clause (see above)
    };

    // A statement of the connection hdbc prepared with strSQL for values of params' kinds, under
    // the connection's query timeout (nQueryTimeout seconds, 0 for none). Throws CDBException.
    CLease Prepare(SQLHDBC hdbc, const CString& strSQL, const CDBParamList& params,
                   unsigned long nQueryTimeout, const char* pszCallSite);

    // How many rows the statement of lease changed in the execution that returned rc (a success
    // or SQL_NO_DATA), as the driver counts them for SQLRowCount. Throws CDBException.
    SQLLEN RowsChanged(SQLHDBC hdbc, const CLease& lease, SQLRETURN rc, unsigned long nQueryTimeout,
                       const char* pszCallSite);

    // The key columns of a table (owner may be empty), from the catalogue at the first call.
    // Throws CDBException.
    std::vector<CString> PrimaryKey(SQLHDBC hdbc, const CString& strOwner, const CString& strTable,
                                    unsigned long nQueryTimeout, const char* pszCallSite);

    // Frees every statement and forgets every key. Must run before the connection closes.
    void Clear() noexcept;

    // How many statements are kept at most; the one used longest ago goes first.
    static constexpr size_t kMaxStatements = 16;

private:
    struct Statement
    {
        std::string key;
        COdbcHandle stmt;
        CString strSent;
        bool bQueryForm = false;
    };
    struct TableKey
    {
        CString strOwner;
        CString strTable;
        std::vector<CString> columns;
    };
    void Return(CLease& lease);

    std::vector<Statement> m_statements; // the one used last at the end
    std::vector<TableKey> m_keys;
};
