/*
 * Sets up one private database space per test for the table tests. Connect reads the backend's
 * ODBC data source from an environment variable, then gives the test its own space: a new SQLite
 * file, a PostgreSQL schema or a MariaDB database, each named from the process id and a counter.
 * The destructor drops or deletes that space. CreateTable and CreateAllTables build tables from
 * the schema list in the connection's dialect. DescribeTable and PrimaryKeyOf read the ODBC
 * catalogue, limited to the test's schema. The fixtures' SetUp connects and skips the test when a
 * backend is not configured or not reachable.
 */
#include "TablesTestSupport.h"

#include "database/tables/AllTables.h"

#include "TablesOdbcCatalog.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// The counter is atomic, so threads in one process never share a suffix; the pid separates
// processes. Suffixes run like "4121_0", then "4121_1".
std::atomic<int> g_nDatabaseCount{0};

CString UniqueSuffix()
{
    CString strSuffix;
    strSuffix.Format("%d_%d", static_cast<int>(getpid()), g_nDatabaseCount++);
    return strSuffix;
}
} // namespace

std::string BackendName(Backend backend)
{
    switch (backend)
    {
    case Backend::SQLite:
        return "SQLite";
    case Backend::PostgreSQL:
        return "PostgreSQL";
    case Backend::MariaDB:
        // MariaDB falls through to the final return, which also covers any value not listed.
        break;
    }
    return "MariaDB";
}

TestDatabase::~TestDatabase()
{
    try
    {
        // The drops run before Close because they need the connection. The IsOpen checks cover a
        // Connect that failed.
        if (!m_strSchema.IsEmpty() && db.IsOpen())
            db.ExecuteSQL("DROP SCHEMA " + m_strSchema + " CASCADE");
        if (!m_strDatabase.IsEmpty() && db.IsOpen())
            db.ExecuteSQL("DROP DATABASE " + m_strDatabase);
    }
    catch (const CException&)
    {
        // A schema left behind dies with the test server.
    }
    if (db.IsOpen())
        db.Close();
    // The SQLite file is removed after closing. The error_code overload keeps a missing file from
    // throwing in a destructor.
    if (!m_strSqliteFile.empty())
    {
        std::error_code error;
        std::filesystem::remove(m_strSqliteFile, error);
    }
}

bool TestDatabase::Connect(Backend backend, std::string& strWhyNot)
{
    const char* pszVariable = backend == Backend::SQLite       ? "WELVETRIX_TEST_DSN_SQLITE"
                              : backend == Backend::PostgreSQL ? "WELVETRIX_TEST_DSN_PG"
                                                               : "WELVETRIX_TEST_DSN_MARIADB";
    const char* pszDsn = std::getenv(pszVariable);
    // An empty variable counts as unset.
    if (pszDsn == nullptr || *pszDsn == '\0')
    {
        strWhyNot = std::string(pszVariable) + " is not set (scripts/test-env sets it)";
        return false;
    }
    CString strConnect = "ODBC;DSN=" + CDatabase::QuoteConnectValue(pszDsn) + ";";
    if (backend == Backend::SQLite)
    {
        const char* pszDir = std::getenv("WELVETRIX_TEST_DIR");
        // WELVETRIX_TEST_DIR defaults to /tmp.
        const std::string strDir = pszDir != nullptr && *pszDir != '\0' ? pszDir : "/tmp";
        m_strSqliteFile = strDir + "/tables-" + std::string(UniqueSuffix()) + ".sqlite";
        strConnect += "Database=" + CDatabase::QuoteConnectValue(m_strSqliteFile.c_str()) + ";";
        dialect = SchemaDialect::SQLite;
    }
    else
    {
        dialect =
            backend == Backend::PostgreSQL ? SchemaDialect::PostgreSQL : SchemaDialect::MariaDB;
    }
    if (!db.Open(nullptr, FALSE, FALSE, strConnect))
    {
        strWhyNot = "the connection to " + std::string(pszDsn) + " was not made";
        return false;
    }
    if (backend == Backend::PostgreSQL)
    {
        // After this, unqualified table names resolve to the test's own schema.
        m_strSchema = "tables_" + UniqueSuffix();
        db.ExecuteSQL("CREATE SCHEMA " + m_strSchema);
        db.ExecuteSQL("SET search_path TO " + m_strSchema);
    }
    if (backend == Backend::MariaDB)
    {
        m_strDatabase = "tables_" + UniqueSuffix();
        db.ExecuteSQL("CREATE DATABASE " + m_strDatabase);
        db.ExecuteSQL("USE " + m_strDatabase);
    }
    return true;
}

void TestDatabase::CreateTable(const CString& strTable)
{
    for (const TableSchema& table : ListSchemaTables())
    {
        // First schema entry whose name matches wins.
        if (table.strTable == strTable)
        {
            db.ExecuteSQL(BuildCreateTable(table, dialect));
            return;
        }
    }
    // A nonfatal failure: nothing is created, and the test goes on to fail at its later steps.
    ADD_FAILURE() << "no record class for table " << static_cast<const char*>(strTable);
}

void TestDatabase::CreateAllTables()
{
    CreateSchema(db, dialect, false);
}

std::vector<TestDatabase::CatalogColumn> TestDatabase::DescribeTable(const CString& strTable)
{
    // On PostgreSQL only this test's schema: other tests have tables of the same names. On MariaDB
    // the catalogue is that of the current database, which is this test's own.
    const char* pszSchema = m_strSchema.IsEmpty() ? nullptr : static_cast<const char*>(m_strSchema);
    std::vector<CatalogColumn> columns;
    for (const OdbcCatalogColumn& column :
         OdbcDescribeTable(db.GetConnectionHandle(), pszSchema, strTable))
        columns.push_back({column.strName.c_str(), column.nSqlType, column.nColumnSize});
    return columns;
}

std::vector<CString> TestDatabase::PrimaryKeyOf(const CString& strTable)
{
    const char* pszSchema = m_strSchema.IsEmpty() ? nullptr : static_cast<const char*>(m_strSchema);
    std::vector<CString> columns;
    for (const std::string& strColumn :
         OdbcPrimaryKey(db.GetConnectionHandle(), pszSchema, strTable))
        columns.push_back(strColumn.c_str());
    return columns;
}

std::unique_ptr<CExtRecordset> MakeTableSet(const CString& strTable)
{
#define KV_MAKE_TABLE_SET(name, cls, columns)                                                      \
    if (strTable == name)                                                                          \
        return std::make_unique<cls>(nullptr);
    KV_ALL_TABLES(KV_MAKE_TABLE_SET)
#undef KV_MAKE_TABLE_SET
    return nullptr;
}

void DatabaseTest::SetUp()
{
    std::string strWhyNot;
    // A missing or unreachable backend skips the test rather than failing it.
    if (!m_test.Connect(GetParam(), strWhyNot))
        GTEST_SKIP() << strWhyNot;
}

void TableDatabaseTest::SetUp()
{
    std::string strWhyNot;
    // The backend is the first element of the (backend, table name) parameter.
    if (!m_test.Connect(std::get<0>(GetParam()), strWhyNot))
        GTEST_SKIP() << strWhyNot;
}
