/*
 * Sets up and tears down the fixture that each back end's database tests share. SetUp takes the
 * data-source name from the environment variable named by the test's back-end parameter, opens the
 * connection through the virtual MakeDatabase, and on SQLite points it at a database file of its
 * own. CreateTable records each table it makes, and TearDown rolls back any open transaction,
 * drops those tables and closes the connection. One process-wide counter numbers both the SQLite
 * files and the table names. SetBytes and GetBytes copy bytes into and out of a long binary's
 * memory block.
 */
#include "DbTestSupport.h"

#include "framework/db/CRecordset.h"

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <unistd.h>

namespace
{
// Each fetch_add hands out a fresh number, even across threads, so names built from it and the
// process id do not repeat.
std::atomic<int> g_nTable{0};

// Types picks one of these three sets from the back-end flags, and this one is used when neither
// flag is set.
const DbTypes kSQLiteTypes{"VARCHAR", "NUMERIC(20,6)", "TIMESTAMP", "BLOB"};
const DbTypes kPostgreSQLTypes{"VARCHAR", "NUMERIC(20,6)", "TIMESTAMP", "BYTEA"};
const DbTypes kMariaDBTypes{"VARCHAR", "NUMERIC(20,6)", "DATETIME", "LONGBLOB"};
} // namespace

std::unique_ptr<CDatabase> DbTest::MakeDatabase() const
{
    return std::make_unique<CDatabase>();
}

void DbTest::SetUp()
{
    const char* pszDsn = std::getenv(GetParam().pszDsnVar);
    // An unset or empty variable skips the test before any connection is made, so TearDown finds
    // m_db null and returns at once.
    if (!pszDsn || !*pszDsn)
        GTEST_SKIP() << GetParam().pszDsnVar
                     << " is not set: database tests need the ODBC set-up of scripts/test "
                        "(scripts/test-env)";
    m_strDsn = pszDsn;
    m_strConnect = "ODBC;";
    if (!GetParam().bPostgreSQL && !GetParam().bMariaDB)
    {
        // A database file per test, so parallel tests never wait for each other's locks.
        const char* pszDir = std::getenv("WELVETRIX_TEST_DIR");
        CString strFile;
        // For example, pid 4242 with counter 7 gives /tmp/t4242_7.sqlite, and the connect string
        // becomes "ODBC;Database=/tmp/t4242_7.sqlite;".
        strFile.Format("%s/t%d_%d.sqlite", pszDir ? pszDir : "/tmp", static_cast<int>(getpid()),
                       g_nTable.fetch_add(1));
        m_strConnect += "Database=" + strFile + ";";
    }
    // Goes through the virtual, so a derived fixture can supply another connection class before
    // Open runs.
    m_db = MakeDatabase();
    ASSERT_TRUE(m_db->Open(m_strDsn, FALSE, FALSE, m_strConnect, FALSE));
}

void DbTest::TearDown()
{
    if (!m_db || !m_db->IsOpen())
        return;
    // The open transaction is rolled back before the drops, so they do not run inside work the
    // test left unfinished.
    if (m_db->InTransaction())
        m_db->Rollback();
    for (const CString& strTable : m_tables)
    {
        try
        {
            m_db->ExecuteSQL("DROP TABLE \"" + strTable + "\"");
        }
        catch (const CDBException&)
        {
            // A test may drop its table itself.
        }
    }
    m_db->Close();
}

void DbTest::OpenSecondConnection(CDatabase& db) const
{
    // Uses the same DSN and connect string, so on SQLite the second connection opens this test's
    // own file.
    ASSERT_TRUE(db.Open(m_strDsn, FALSE, FALSE, m_strConnect, FALSE));
}

CString DbTest::TableName(const char* pszBase)
{
    CString strName;
    // For example, pid 4242 with counter 8 and base "blobs" gives WT4242_8_BLOBS. Callers quote
    // the name in SQL, so the upper case stays as written.
    strName.Format("WT%d_%d_%s", static_cast<int>(getpid()), g_nTable.fetch_add(1), pszBase);
    strName.MakeUpper();
    return strName;
}

CString DbTest::CreateTable(const char* pszBase, const std::vector<CString>& columns)
{
    CString strName = TableName(pszBase);
    CString strSQL = "CREATE TABLE \"" + strName + "\" (";
    for (size_t i = 0; i < columns.size(); ++i)
        strSQL += (i ? ", " : "") + columns[i];
    strSQL += ")";
    m_db->ExecuteSQL(strSQL);
    // The name is recorded only after the create succeeds, so a table that failed to be created is
    // not dropped later.
    m_tables.push_back(strName);
    return strName;
}

long DbTest::CountRows(const CString& strTable, const char* pszWhere)
{
    class CCountSet : public CRecordset
    {
    public:
        using CRecordset::CRecordset;
        CString m_strCount;
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            pFX->SetFieldType(CFieldExchange::outputColumn);
            RFX_Text(pFX, "COUNT(*)", m_strCount);
        }
    };
    CCountSet set(m_db.get());
    CString strSQL = "SELECT COUNT(*) FROM \"" + strTable + "\"";
    // The condition is pasted into the statement as it stands, so it can hold no bound values.
    if (pszWhere)
        strSQL += CString(" WHERE ") + pszWhere;
    set.Open(CRecordset::snapshot, strSQL);
    // The count arrives as text and is turned into a number by atol.
    return std::atol(set.m_strCount);
}

const DbTypes& DbTest::Types() const
{
    return IsPostgreSQL() ? kPostgreSQLTypes : IsMariaDB() ? kMariaDBTypes : kSQLiteTypes;
}

CString DbTest::Text(int n) const
{
    CString s;
    s.Format("VARCHAR(%d)", n);
    return s;
}

void SetBytes(CLongBinary& value, const std::vector<unsigned char>& bytes)
{
    // The old block is freed first, so giving a value new bytes does not leak the old block.
    if (value.m_hData)
        GlobalFree(value.m_hData);
    value.m_hData = GlobalAlloc(GHND, bytes.size());
    if (!bytes.empty())
    {
        std::memcpy(GlobalLock(value.m_hData), bytes.data(), bytes.size());
        GlobalUnlock(value.m_hData);
    }
    // For no bytes, a block is still requested and the length is set to 0.
    value.m_dwDataLength = static_cast<DWORD>(bytes.size());
}

std::vector<unsigned char> GetBytes(const CLongBinary& value)
{
    // Having no block and having a zero length both give an empty vector.
    if (!value.m_hData || value.m_dwDataLength == 0)
        return {};
    const auto* p = static_cast<const unsigned char*>(GlobalLock(value.m_hData));
    std::vector<unsigned char> bytes(p, p + value.m_dwDataLength);
    GlobalUnlock(value.m_hData);
    return bytes;
}
