#pragma once
// Database tests are written once and run on every back end: a value-parameterised fixture over
// {SQLite, PostgreSQL, MariaDB}. The data sources come from the environment that scripts/test sets
// up (scripts/test-env); a test run without it skips, so unit tests can run alone.
//
// Each test makes its own tables with names unique to the process, so tests run in parallel.
// On SQLite each test also gets its own database file.

#include "framework/core/CLongBinary.h"
#include "framework/db/CDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct DbBackend
{
    const char* pszName;   // test-name suffix
    const char* pszDsnVar; // environment variable holding the data-source name
    bool bPostgreSQL;
    bool bMariaDB = false;
};

inline const DbBackend kSQLite{"SQLite", "WELVETRIX_TEST_DSN_SQLITE", false};
inline const DbBackend kPostgreSQL{"PostgreSQL", "WELVETRIX_TEST_DSN_PG", true};
inline const DbBackend kMariaDB{"MariaDB", "WELVETRIX_TEST_DSN_MARIADB", false, true};

inline void PrintTo(const DbBackend& backend, std::ostream* os)
{
    *os << backend.pszName;
}

inline std::string BackendName(const testing::TestParamInfo<DbBackend>& info)
{
    return info.param.pszName;
}

inline TIMESTAMP_STRUCT MakeTimestamp(int y, int mo, int d, int h, int mi, int s)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<std::int16_t>(y);
    ts.month = static_cast<std::uint16_t>(mo);
    ts.day = static_cast<std::uint16_t>(d);
    ts.hour = static_cast<std::uint16_t>(h);
    ts.minute = static_cast<std::uint16_t>(mi);
    ts.second = static_cast<std::uint16_t>(s);
    return ts;
}

// Column types by back end.
struct DbTypes
{
    const char* pszText;   // prefix of VARCHAR(n)
    const char* pszNumber; // a decimal number column
    const char* pszTimestamp;
    const char* pszBinary;
};

class DbTest : public testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens another connection to the same database (a second user).
    void OpenSecondConnection(CDatabase& db) const;
    // A table name unique to this test, upper case (quoted in SQL).
    CString TableName(const char* pszBase);
    // Creates a table from column definitions such as "\"ID\" VARCHAR(20) PRIMARY KEY"; dropped
    // at the end of the test.
    CString CreateTable(const char* pszBase, const std::vector<CString>& columns);
    // Runs a statement on the test connection.
    void Exec(const CString& strSQL) { m_db->ExecuteSQL(strSQL); }
    // Counts rows of a table (optionally under a condition without values).
    long CountRows(const CString& strTable, const char* pszWhere = nullptr);
    bool IsPostgreSQL() const { return GetParam().bPostgreSQL; }
    bool IsMariaDB() const { return GetParam().bMariaDB; }
    const DbTypes& Types() const;
    CString Text(int n) const;

    std::unique_ptr<CDatabase> m_db;
    CString m_strDsn;
    CString m_strConnect;

    // Makes the connection object (a test of the database layer may want a CDynaDatabase).
    virtual std::unique_ptr<CDatabase> MakeDatabase() const;

private:
    std::vector<CString> m_tables;
};

#define WELVETRIX_DB_BACKENDS(Suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, testing::Values(kSQLite, kPostgreSQL, kMariaDB),     \
                             BackendName)

// A long binary made to hold exactly these bytes (its former block freed), and the bytes it holds.
void SetBytes(CLongBinary& value, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> GetBytes(const CLongBinary& value);
