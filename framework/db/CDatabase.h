#pragma once
// A connection to an ODBC data source. Failures of the driver arrive as CDBException (thrown by
// value). A connection cannot be copied; it owns its handles.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/db/CDBException.h"
#include "framework/db/CDBParamList.h"
#include "framework/db/OdbcHandle.h"

#include <memory>

class CConnectionCache;

class CDatabase : public CObject
{
public:
    CDatabase();
    ~CDatabase() override;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects without prompting. lpszDSN names the data source (may be empty when the connect
    // string names one); lpszConnect is "ODBC;" followed by attributes such as UID=...;PWD=...
    // The cursor-library switch is accepted and ignored: the drivers used here scroll themselves.
    // Returns FALSE when the driver ends the login without connecting (SQL_NO_DATA); throws
    // CDBException for every failure (data source unknown, login refused, server down).
    virtual BOOL Open(const char* lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
                      const char* lpszConnect = "ODBC;", BOOL bUseCursorLib = TRUE);
    virtual void Close();
    BOOL IsOpen() const;

    void SetLoginTimeout(DWORD dwSeconds) { m_dwLoginTimeout = dwSeconds; }
    void SetQueryTimeout(DWORD dwSeconds) { m_dwQueryTimeout = dwSeconds; }
    // The connect string the driver completed ("ODBC;DSN=...;..."), without the password.
    const CString& GetConnect() const { return m_strConnect; }

    // Runs a statement that returns no rows. Throws CDBException.
    void ExecuteSQL(const char* lpszSQL);
    // Runs a statement whose "?" markers take the given values. Throws CDBException.
    void ExecuteSQL(const char* lpszSQL, const CDBParamList& params);
    // Runs a query whose "?" markers take the given values and reads the first column of its
    // first row as text. FALSE when it returns no row; rbNull says whether the value is null
    // (rText is then empty). The statement is kept for the next run of the same query, as the
    // statements that write are. Throws CDBException.
    BOOL QueryFirstValue(const char* lpszSQL, const CDBParamList& params, CString& rText,
                         BOOL& rbNull);

    // Transactions: autocommit off, then SQLEndTran and autocommit on again. A statement that
    // fails inside a transaction marks it failed; CommitTrans then rolls back and throws, so a
    // failed transaction is never reported as committed.
    BOOL CanTransact() const { return TRUE; }
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();
    BOOL InTransaction() const { return m_bInTransaction; }

    // Makes a value safe inside a connect string: a value holding ";", "{" or "}" (or blanks at
    // either end) is wrapped in braces with "}" doubled, as ODBC requires, so it can neither add
    // attributes nor break the string; any other value is left as it is, because some drivers
    // (psqlODBC for UID) do not take braces off.
    static CString QuoteConnectValue(const CString& strValue);
    // "ODBC;UID=<user id>;PWD=<password>" with both values made safe as above.
    static CString BuildLoginConnect(const CString& strUserId, const CString& strPassword);
    // A connect string with its password attributes (PWD, PASSWORD) taken out; the other
    // attributes stay as they were, braced values included.
    static CString WithoutPassword(const char* pszConnect);

    // Handles for the framework's own record sets; opaque outside framework/db.
    void* GetConnectionHandle() const { return m_hdbc.Get(); }
    void* GetEnvironmentHandle() const { return m_henv.Get(); }
    // Marks the current transaction failed (called by record sets on a failed statement).
    void OnStatementFailed();
    // Database-kind hint used to pick SQL spellings: TRUE on PostgreSQL.
    BOOL IsPostgreSQL() const { return m_bPostgreSQL; }
    // TRUE on MariaDB and on MySQL, whose drivers name the server so.
    BOOL IsMariaDB() const { return m_bMariaDB; }
    // The server's kind as the driver names it (SQL_DBMS_NAME), e.g. "PostgreSQL".
    const CString& GetDbmsName() const { return m_strDbmsName; }
    DWORD GetQueryTimeout() const { return m_dwQueryTimeout; }
    // The prepared statements and table keys the connection keeps for the framework's record
    // sets (framework/db/ConnectionCache.h); opaque outside framework/db.
    CConnectionCache& GetCache() const { return *m_pCache; }

protected:
    COdbcHandle m_henv;
    COdbcHandle m_hdbc;
    CString m_strConnect;
    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwQueryTimeout = 15;
    BOOL m_bInTransaction = FALSE;
    BOOL m_bTransactionFailed = FALSE;
    BOOL m_bPostgreSQL = FALSE;
    BOOL m_bMariaDB = FALSE;
    CString m_strDbmsName;

private:
    std::unique_ptr<CConnectionCache> m_pCache;

    void ExecuteImpl(const char* lpszSQL, const CDBParamList* pParams);
    void EndTransaction(bool bCommit, const char* pszCallSite);
    void GiveSqliteDriverItsTransaction() noexcept;
};

// An ODBC 3 environment handle for listing data sources; empty when none can be had.
COdbcHandle AfxAllocEnvironment();
// One step of the data-source list (SQLDataSources) with buffers of the given sizes, so that longer
// names and descriptions arrive cut. Returns SQL_NO_DATA at the end; throws CDBException on errors.
RETCODE AfxGetDataSource(void* henv, WORD wDirection, CString& strName, int nNameBuffer,
                         CString& strDescription, int nDescriptionBuffer);

// Rolls back and restores autocommit when it goes out of scope without Commit(); for the
// framework's and the system's own multi-statement work.
class CTransactionGuard
{
public:
    explicit CTransactionGuard(CDatabase& db);
    ~CTransactionGuard();
    CTransactionGuard(const CTransactionGuard&) = delete;
    CTransactionGuard& operator=(const CTransactionGuard&) = delete;
    // Throws CDBException when the commit fails (the transaction is rolled back then).
    void Commit();

private:
    CDatabase& m_db;
    bool m_bDone = false;
};
