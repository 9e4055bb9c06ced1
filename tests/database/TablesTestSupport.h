#pragma once
// A private database for one test, on any back end the test environment offers (scripts/test-env
// names them in WELVETRIX_TEST_DSN_SQLITE, WELVETRIX_TEST_DSN_PG and WELVETRIX_TEST_DSN_MARIADB).
// SQLite gets a fresh file, PostgreSQL a fresh schema and MariaDB a fresh database, both dropped
// afterwards, so tests may run in parallel.

#include "database/CDynaDatabase.h"
#include "tools/kvschema/KvSchema.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

enum class Backend
{
    SQLite,
    PostgreSQL,
    MariaDB
};

std::string BackendName(Backend backend);

class TestDatabase
{
public:
    TestDatabase() = default;
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Connects to an empty database of the back end; FALSE with the reason when the back end is
    // not configured. Throws CDBException when it is configured but cannot be reached.
    bool Connect(Backend backend, std::string& strWhyNot);

    // Creates one table, or all of them, from the record classes.
    void CreateTable(const CString& strTable);
    void CreateAllTables();

    // The table's own column description from the driver's catalogue (SQLColumns), in column order.
    struct CatalogColumn
    {
        CString strName;
        short nSqlType = 0;
        long nColumnSize = 0;
    };
    std::vector<CatalogColumn> DescribeTable(const CString& strTable);
    // The table's primary key columns from the driver's catalogue (SQLPrimaryKeys), in key order.
    std::vector<CString> PrimaryKeyOf(const CString& strTable);

    // MariaDB: the test's own database (the catalogue's qualifier); empty elsewhere.
    const CString& GetDatabaseName() const { return m_strDatabase; }
    // PostgreSQL: the test's own schema; empty elsewhere.
    const CString& GetSchemaName() const { return m_strSchema; }

    CDynaDatabase db;
    SchemaDialect dialect = SchemaDialect::SQLite;

private:
    std::string m_strSqliteFile;
    CString m_strSchema;   // PostgreSQL only
    CString m_strDatabase; // MariaDB only
};

// A new record object of the table's class, without a connection; NULL for an unknown table.
std::unique_ptr<CExtRecordset> MakeTableSet(const CString& strTable);

// Tests of the record classes against every back end; skipped where a back end is not configured.
class DatabaseTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;

    TestDatabase m_test;
    CDynaDatabase& db() { return m_test.db; }
};

// Tests of one table on one back end: the parameter is the back end and the table name.
class TableDatabaseTest : public testing::TestWithParam<std::tuple<Backend, std::string>>
{
protected:
    void SetUp() override;

    TestDatabase m_test;
};

struct TableParamName
{
    std::string
    operator()(const testing::TestParamInfo<std::tuple<Backend, std::string>>& info) const
    {
        return BackendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
    }
};

inline const auto kAllBackends =
    testing::Values(Backend::SQLite, Backend::PostgreSQL, Backend::MariaDB);
// SQLite and PostgreSQL only: for tests that make a failure with those systems' own means.
inline const auto kBothBackends = testing::Values(Backend::SQLite, Backend::PostgreSQL);

struct BackendParamName
{
    std::string operator()(const testing::TestParamInfo<Backend>& info) const
    {
        return BackendName(info.param);
    }
};
