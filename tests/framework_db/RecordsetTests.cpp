#include "DbTestSupport.h"

#include "framework/db/CRecordset.h"
#include "tests/support/QueryRows.h"

#include <cstring>
#include <vector>

namespace
{
bool SameTimestamp(const TIMESTAMP_STRUCT& a, const TIMESTAMP_STRUCT& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// One column of each kind the framework exchanges.
class CKindsSet : public CRecordset
{
public:
    CKindsSet(CDatabase* pDatabase, const CString& strTable)
        : CRecordset(pDatabase), m_strTable(strTable)
    {
        m_nFields = 5;
    }
    CString m_ID;
    CString m_TXT;
    CString m_NUM;
    TIMESTAMP_STRUCT m_TS{};
    CLongBinary m_BIN;

    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "ID", m_ID, 40);
        RFX_Text(pFX, "TXT", m_TXT, 1000);
        RFX_Text(pFX, "NUM", m_NUM, 255);
        RFX_Date(pFX, "TS", m_TS);
        RFX_LongBinary(pFX, "BIN", m_BIN);
    }
    CString GetDefaultSQL() override { return m_strTable; }

private:
    CString m_strTable;
};

class RecordsetTest : public DbTest
{
protected:
    CString CreateKinds(bool bKey = true)
    {
        return CreateTable("KINDS",
                           {"\"ID\" " + Text(40) + (bKey ? " PRIMARY KEY" : " NOT NULL"),
                            "\"TXT\" " + Text(1000), CString("\"NUM\" ") + Types().pszNumber,
                            CString("\"TS\" ") + Types().pszTimestamp,
                            CString("\"BIN\" ") + Types().pszBinary});
    }

    void AddRow(const CString& strTable, const char* pszId, const char* pszText)
    {
        CKindsSet set(m_db.get(), strTable);
        set.Open();
        set.AddNew();
        set.m_ID = pszId;
        set.m_TXT = pszText;
        ASSERT_TRUE(set.Update());
    }
};

struct RoundTripCase
{
    const char* pszLabel;
    const char* pszText;
    const char* pszNumber;     // as written
    const char* pszNumberBack; // as the database gives it back (NUMERIC(20,6))
    TIMESTAMP_STRUCT ts;
    size_t nBytes;
};

TEST_P(RecordsetTest, EveryColumnKindRoundTrips)
{
    CString strTable = CreateKinds();
    const RoundTripCase cases[] = {
        {"plain", "Well 1", "12.5", "12.500000", MakeTimestamp(2019, 3, 5, 14, 30, 45), 100},
        {"injection", "O'Brien; DROP TABLE x; --", "-0.25", "-0.250000",
         MakeTimestamp(1999, 12, 31, 23, 59, 59), 1},
        {"quotes and brackets", "\"quoted\" [x] {y} ?", "100000", "100000.000000",
         MakeTimestamp(2000, 2, 29, 0, 0, 0), 70000},
        {"long text", nullptr, "0", "0.000000", MakeTimestamp(1901, 1, 1, 0, 0, 0), 0},
    };
    std::string longText(1000, 'x');
    for (size_t i = 0; i < longText.size(); ++i)
        longText[i] = static_cast<char>('a' + i % 26);

    int nRow = 0;
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.pszLabel);
        CString strId;
        strId.Format("ROW%d", nRow++);
        std::vector<unsigned char> bytes(c.nBytes);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>((i * 7 + 3) & 0xFF);
        {
            CKindsSet set(m_db.get(), strTable);
            set.Open();
            set.AddNew();
            set.m_ID = strId;
            set.m_TXT = c.pszText ? CString(c.pszText) : CString(longText);
            set.m_NUM = c.pszNumber;
            set.m_TS = c.ts;
            SetBytes(set.m_BIN, bytes);
            ASSERT_TRUE(set.Update());
        }
        CKindsSet set(m_db.get(), strTable);
        set.m_strFilter = "\"ID\" = ?";
        set.m_params.AddText(strId);
        set.Open();
        ASSERT_FALSE(set.IsEOF());
        EXPECT_EQ(set.m_TXT, c.pszText ? CString(c.pszText) : CString(longText));
        // PostgreSQL and MariaDB keep the column's scale; SQLite's numeric affinity keeps the
        // shortest form.
        EXPECT_EQ(set.m_NUM, IsPostgreSQL() || IsMariaDB() ? c.pszNumberBack : c.pszNumber);
        EXPECT_TRUE(SameTimestamp(set.m_TS, c.ts));
        if (bytes.empty())
        {
            // An empty long binary after AddNew is not written: the column stays NULL.
            EXPECT_TRUE(set.IsFieldNull(&set.m_BIN));
        }
        EXPECT_EQ(GetBytes(set.m_BIN), bytes);
        set.MoveNext();
        EXPECT_TRUE(set.IsEOF());
    }
    EXPECT_EQ(CountRows(strTable), 4);
}

TEST_P(RecordsetTest, EightMegabyteLongBinaryRoundTripsByteForByte)
{
    CString strTable = CreateKinds();
    std::vector<unsigned char> bytes(8 * 1024 * 1024);
    unsigned int seed = 12345;
    for (auto& b : bytes)
    {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    {
        CKindsSet set(m_db.get(), strTable);
        set.Open();
        set.AddNew();
        set.m_ID = "BIG";
        SetBytes(set.m_BIN, bytes);
        ASSERT_TRUE(set.Update());
    }
    CKindsSet set(m_db.get(), strTable);
    set.Open();
    ASSERT_FALSE(set.IsEOF());
    ASSERT_EQ(set.m_BIN.m_dwDataLength, bytes.size());
    EXPECT_TRUE(GetBytes(set.m_BIN) == bytes);

    // Written again through Edit: a long binary is written when marked dirty.
    std::reverse(bytes.begin(), bytes.end());
    set.Edit();
    SetBytes(set.m_BIN, bytes);
    set.SetFieldDirty(&set.m_BIN);
    ASSERT_TRUE(set.Update());
    set.Requery();
    EXPECT_TRUE(GetBytes(set.m_BIN) == bytes);
}

// Rows written one after another, each through a record set of its own (as an import writes its
// curves), share one prepared statement. On PostgreSQL this is what lets the server plan the
// INSERT once without its values, instead of planning every row with its long binary in the plan
// (which cost more than storing it); the server's own count of plans shows it. On SQLite it spares
// compiling the INSERT, with the table's checks, for every row: the engine's list of the
// connection's compiled statements shows one INSERT that ran for every row.
TEST_P(RecordsetTest, RowsWrittenOneAfterAnotherShareOnePreparedStatement)
{
    CString strTable = CreateKinds();
    constexpr int kRows = 8;
    auto bytesOf = [](int i)
    { return std::vector<unsigned char>(1000 + 37 * i, static_cast<unsigned char>(i + 1)); };
    for (int i = 0; i < kRows; ++i)
    {
        CKindsSet set(m_db.get(), strTable);
        set.m_strFilter = "1 = 0";
        set.Open();
        set.AddNew();
        set.m_ID.Format("%d", i);
        SetBytes(set.m_BIN, bytesOf(i));
        ASSERT_TRUE(set.Update());
    }
    CKindsSet set(m_db.get(), strTable);
    set.m_strSort = "\"ID\"";
    set.Open();
    for (int i = 0; i < kRows; ++i, set.MoveNext())
    {
        ASSERT_FALSE(set.IsEOF());
        EXPECT_TRUE(GetBytes(set.m_BIN) == bytesOf(i)) << "row " << i;
    }
    EXPECT_TRUE(set.IsEOF());
    if (!IsPostgreSQL() && !IsMariaDB())
    {
        const Table runs = QueryRows(*m_db, "SELECT run FROM sqlite_stmt WHERE sql LIKE "
                                            "'%INSERT INTO \"" +
                                                strTable + "\"%' AND sql NOT LIKE '%sqlite_stmt%'");
        ASSERT_EQ(runs.size(), 1u) << "one compiled INSERT kept";
        EXPECT_EQ(runs[0][0], std::to_string(kRows)) << "every row through it";
        return;
    }
    if (!IsPostgreSQL())
        return;
    const Table plans =
        QueryRows(*m_db, "SELECT custom_plans + generic_plans, generic_plans FROM "
                         "pg_prepared_statements WHERE statement LIKE 'INSERT INTO \"" +
                             strTable + "\"%'");
    ASSERT_EQ(plans.size(), 1u) << "one prepared INSERT";
    EXPECT_EQ(plans[0][0], std::to_string(kRows)) << "every row through it";
    EXPECT_NE(plans[0][1], "0") << "planned once without the values";
}

// A kept statement is not spoilt by a statement that failed, by a rollback, or by a change of the
// schema: what the connection knew of the table's key is asked again.
TEST_P(RecordsetTest, KeptStatementsAndKeysFollowFailuresRollbacksAndSchemaChanges)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    // The same INSERT fails on a key that is taken, then runs for a free one.
    {
        CKindsSet set(m_db.get(), strTable);
        set.Open();
        set.AddNew();
        set.m_ID = "1";
        set.m_TXT = "again";
        EXPECT_THROW(set.Update(), CDBException);
    }
    AddRow(strTable, "2", "two");
    // Rolled back, then run again.
    ASSERT_TRUE(m_db->BeginTrans());
    AddRow(strTable, "3", "three");
    ASSERT_TRUE(m_db->Rollback());
    AddRow(strTable, "3", "three");
    EXPECT_EQ(CountRows(strTable), 3);

    // An update learns the key; then the table is made again without one.
    auto editFirst = [&](const char* pszText)
    {
        CKindsSet set(m_db.get(), strTable);
        set.m_strSort = "\"ID\"";
        set.Open();
        set.Edit();
        set.m_TXT = pszText;
        set.Update();
    };
    editFirst("first");
    EXPECT_EQ(CountRows(strTable, "\"ID\" = '1' AND \"TXT\" = 'first'"), 1);
    Exec("DROP TABLE \"" + strTable + "\"");
    Exec("CREATE TABLE \"" + strTable + "\" (\"ID\" " + Text(40) + " NOT NULL, \"TXT\" " +
         Text(1000) + ", \"NUM\" " + Types().pszNumber + ", \"TS\" " + Types().pszTimestamp +
         ", \"BIN\" " + Types().pszBinary + ")");
    AddRow(strTable, "1", "one");
    try
    {
        editFirst("changed");
        FAIL() << "the table has no key any more";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_PRIMARY_KEY);
    }
    EXPECT_EQ(CountRows(strTable), 1);
}

TEST_P(RecordsetTest, NullsAreTrackedPerFieldBothWays)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "A", nullptr);
    CKindsSet set(m_db.get(), strTable);
    set.Open();
    ASSERT_FALSE(set.IsEOF());
    // Fields not given after AddNew were not written: NULL, and read as empty values.
    EXPECT_TRUE(set.IsFieldNull(&set.m_TXT));
    EXPECT_TRUE(set.IsFieldNull(&set.m_NUM));
    EXPECT_TRUE(set.IsFieldNull(&set.m_TS));
    EXPECT_TRUE(set.IsFieldNull(&set.m_BIN));
    EXPECT_FALSE(set.IsFieldNull(&set.m_ID));
    EXPECT_TRUE(set.m_TXT.IsEmpty());
    EXPECT_EQ(set.m_TS.year, 0);

    set.Edit();
    set.m_TXT = ""; // an empty text written as text is not NULL
    set.m_NUM = "7";
    set.m_TS = MakeTimestamp(2020, 1, 2, 3, 4, 5);
    ASSERT_TRUE(set.Update());
    set.Requery();
    EXPECT_FALSE(set.IsFieldNull(&set.m_NUM));
    EXPECT_FALSE(set.IsFieldNull(&set.m_TS));

    set.Edit();
    set.SetFieldNull(&set.m_NUM);
    set.SetFieldNull(&set.m_TS);
    ASSERT_TRUE(set.Update());
    set.Requery();
    EXPECT_TRUE(set.IsFieldNull(&set.m_NUM));
    EXPECT_TRUE(set.IsFieldNull(&set.m_TS));
    EXPECT_EQ(CountRows(strTable, "\"NUM\" IS NULL AND \"TS\" IS NULL"), 1);
}

TEST_P(RecordsetTest, FilterValuesTravelAsParametersAndMatchExactly)
{
    CString strTable = CreateKinds();
    const char* pszNasty = "O'Brien; DROP TABLE x; --";
    AddRow(strTable, "1", pszNasty);
    AddRow(strTable, "2", "O");
    AddRow(strTable, "3", "x' OR '1'='1");

    CKindsSet set(m_db.get(), strTable);
    set.m_strFilter = "\"TXT\" = ?";
    set.m_params.AddText(pszNasty);
    set.Open();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_ID, "1");
    EXPECT_EQ(set.m_TXT, pszNasty);
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());

    set.m_params.RemoveAll();
    set.m_params.AddText("x' OR '1'='1");
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_ID, "3");
    EXPECT_EQ(CountRows(strTable), 3);
}

TEST_P(RecordsetTest, MovesKeepBeginningAndEndFlags)
{
    CString strTable = CreateKinds();
    {
        CKindsSet empty(m_db.get(), strTable);
        empty.Open();
        EXPECT_TRUE(empty.IsBOF());
        EXPECT_TRUE(empty.IsEOF());
        EXPECT_THROW(empty.MoveNext(), CDBException);
    }
    for (const char* id : {"1", "2", "3"})
        AddRow(strTable, id, id);
    CKindsSet set(m_db.get(), strTable);
    set.m_strSort = "\"ID\"";
    set.Open();
    EXPECT_FALSE(set.IsBOF());
    EXPECT_EQ(set.m_ID, "1");
    set.MoveNext();
    set.MoveNext();
    EXPECT_EQ(set.m_ID, "3");
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    EXPECT_FALSE(set.IsBOF());
    EXPECT_EQ(set.GetRecordCount(), 3);
    try
    {
        set.MoveNext();
        FAIL() << "moving past the end must throw";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_DATA_FOUND);
    }
    set.MovePrev();
    EXPECT_EQ(set.m_ID, "3");
    set.MoveFirst();
    EXPECT_EQ(set.m_ID, "1");
    set.Move(2);
    EXPECT_EQ(set.m_ID, "3");
    set.Move(-1);
    EXPECT_EQ(set.m_ID, "2");
    set.MovePrev();
    set.MovePrev();
    EXPECT_TRUE(set.IsBOF());
    set.MoveLast();
    EXPECT_EQ(set.m_ID, "3");
}

TEST_P(RecordsetTest, EditUpdatesOnlyTheCurrentRowByItsKey)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    AddRow(strTable, "2", "two");
    CKindsSet set(m_db.get(), strTable);
    set.m_strSort = "\"ID\"";
    set.Open();
    set.MoveNext();
    set.Edit();
    set.m_TXT = "zwei";
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows(strTable, "\"TXT\" = 'zwei' AND \"ID\" = '2'"), 1);
    EXPECT_EQ(CountRows(strTable, "\"TXT\" = 'one' AND \"ID\" = '1'"), 1);

    // Changing the key itself: the row is found by the key as fetched.
    set.Edit();
    set.m_ID = "22";
    ASSERT_TRUE(set.Update());
    set.Edit();
    set.m_TXT = "again";
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows(strTable, "\"ID\" = '22' AND \"TXT\" = 'again'"), 1);

    // Nothing changed: nothing written.
    set.Edit();
    EXPECT_FALSE(set.Update());

    // A value written again as it stands: the row is found although the server changes nothing
    // in it (MariaDB and MySQL count such a row only with their driver's found-rows option).
    set.Edit();
    set.SetFieldDirty(&set.m_TXT);
    EXPECT_TRUE(set.Update());
    EXPECT_EQ(CountRows(strTable, "\"ID\" = '22' AND \"TXT\" = 'again'"), 1);

    set.MoveFirst();
    set.Delete();
    EXPECT_TRUE(set.IsDeleted());
    EXPECT_THROW(set.Edit(), CDBException);
    set.MoveNext();
    EXPECT_FALSE(set.IsDeleted());
    EXPECT_EQ(CountRows(strTable), 1);
}

TEST_P(RecordsetTest, UpdateAndDeleteFailLoudly)
{
    // Outside AddNew and Edit.
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    CKindsSet set(m_db.get(), strTable);
    set.Open();
    try
    {
        set.Update();
        FAIL() << "Update without AddNew or Edit must throw";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_ILLEGAL_MODE);
    }

    // The row was deleted by someone else: the update touches no row.
    {
        CDatabase other;
        OpenSecondConnection(other);
        other.ExecuteSQL("DELETE FROM \"" + strTable + "\"");
    }
    set.Edit();
    set.m_TXT = "lost";
    try
    {
        set.Update();
        FAIL() << "an update that touches no row must throw";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_ROWS_AFFECTED);
    }
    set.CancelUpdate();
    EXPECT_THROW(set.Delete(), CDBException);

    // A table without a primary key has no row identity.
    CString strNoKey = CreateKinds(false);
    AddRow(strNoKey, "1", "one");
    CKindsSet noKey(m_db.get(), strNoKey);
    noKey.Open();
    noKey.Edit();
    noKey.m_TXT = "changed";
    try
    {
        noKey.Update();
        FAIL() << "updating a table without a key must throw";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_PRIMARY_KEY);
    }
    noKey.CancelUpdate();
    EXPECT_THROW(noKey.Delete(), CDBException);
    EXPECT_EQ(CountRows(strNoKey, "\"TXT\" = 'one'"), 1);
}

TEST_P(RecordsetTest, WritesOfARecordSetRunUnderTheQueryTimeout)
{
    if (!IsPostgreSQL())
        GTEST_SKIP() << "the SQLite driver waits for a locked database by the data source's own "
                        "busy timeout, whatever the query timeout";
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    // A second user holds the row; the update waits for it until the query timeout ends it. A
    // lock timeout longer than that ends the wait should the query timeout not apply.
    CDatabase other;
    OpenSecondConnection(other);
    other.BeginTrans();
    other.ExecuteSQL("UPDATE \"" + strTable + "\" SET \"TXT\" = 'held' WHERE \"ID\" = '1'");
    m_db->ExecuteSQL("SET lock_timeout = '20s'");
    m_db->SetQueryTimeout(1);
    CKindsSet set(m_db.get(), strTable);
    set.Open();
    set.Edit();
    set.m_TXT = "two";
    try
    {
        set.Update();
        FAIL() << "an update of a held row must not succeed";
    }
    catch (const CDBException& e)
    {
        // The server cancels the statement on its statement timeout (57014), not on the lock
        // timeout (55P03).
        EXPECT_NE(e.m_strError.Find("statement timeout"), -1) << e.m_strError.GetString();
    }
    other.Rollback();
}

TEST_P(RecordsetTest, AfterAddNewTheFieldsShowTheRowThatWasCurrent)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    CKindsSet set(m_db.get(), strTable);
    set.Open();
    set.AddNew();
    EXPECT_TRUE(set.m_ID.IsEmpty());
    set.m_ID = "2";
    set.m_TXT = "two";
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(set.m_ID, "1");
    EXPECT_EQ(set.m_TXT, "one");
    set.AddNew();
    set.m_ID = "3";
    set.CancelUpdate();
    EXPECT_EQ(set.m_ID, "1");
    EXPECT_EQ(CountRows(strTable), 2);
}

TEST_P(RecordsetTest, ResultColumnsAreDescribedWithTheNarrowOdbc2Types)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    CKindsSet set(m_db.get(), strTable);
    set.Open();
    ASSERT_EQ(set.GetODBCFieldCount(), 5);
    CODBCFieldInfo info;
    set.GetODBCFieldInfo(static_cast<short>(0), info);
    EXPECT_EQ(info.m_strName, "ID");
    EXPECT_EQ(info.m_nSQLType, SQL_VARCHAR);
    set.GetODBCFieldInfo("TS", info);
    EXPECT_EQ(info.m_nSQLType, SQL_TIMESTAMP);
    set.GetODBCFieldInfo("BIN", info);
    EXPECT_EQ(info.m_nSQLType, SQL_LONGVARBINARY);
    set.GetODBCFieldInfo("NUM", info);
    if (IsPostgreSQL())
    {
        // psqlODBC reports NUMERIC with its precision and scale.
        EXPECT_EQ(info.m_nSQLType, SQL_NUMERIC);
        EXPECT_EQ(info.m_nPrecision, 20u);
        EXPECT_EQ(info.m_nScale, 6);
    }
    else if (IsMariaDB())
    {
        // MariaDB's NUMERIC is its DECIMAL.
        EXPECT_EQ(info.m_nSQLType, SQL_DECIMAL);
        EXPECT_EQ(info.m_nPrecision, 20u);
        EXPECT_EQ(info.m_nScale, 6);
    }
    else
    {
        // The SQLite driver maps a declared NUMERIC column to SQL_DOUBLE.
        EXPECT_EQ(info.m_nSQLType, SQL_DOUBLE);
    }
    EXPECT_THROW(set.GetODBCFieldInfo("NOPE", info), CDBException);

    CString strValue;
    set.GetFieldValue("TXT", strValue);
    EXPECT_EQ(strValue, "one");
    set.GetFieldValue(static_cast<short>(2), strValue);
    EXPECT_EQ(strValue, "");
}

TEST_P(RecordsetTest, GetFieldValueReadsColumnsThatAreNotBound)
{
    CString strTable = CreateKinds();
    Exec("INSERT INTO \"" + strTable +
         "\" (\"ID\", \"TXT\", \"NUM\", \"TS\") VALUES ('1', 'one', 2.5, '2019-03-05 14:30:45')");
    class CUnboundSet : public CRecordset
    {
    public:
        using CRecordset::CRecordset;
    };
    CUnboundSet set(m_db.get());
    set.Open(CRecordset::snapshot,
             "SELECT \"ID\", \"TXT\", \"NUM\", \"TS\" FROM \"" + strTable + "\"");
    ASSERT_EQ(set.GetODBCFieldCount(), 4);
    CString strValue;
    set.GetFieldValue("TXT", strValue);
    EXPECT_EQ(strValue, "one");
    set.GetFieldValue(static_cast<short>(3), strValue);
    EXPECT_EQ(strValue.Left(19), "2019-03-05 14:30:45");
    set.GetFieldValue("TXT", strValue); // read again from what was read
    EXPECT_EQ(strValue, "one");
}

TEST_P(RecordsetTest, ExpressionColumnsAreNotQuoted)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "7", "seven");
    AddRow(strTable, "9", "nine");
    class CMaxSet : public CRecordset
    {
    public:
        CMaxSet(CDatabase* pDatabase, const CString& strTable)
            : CRecordset(pDatabase), m_strTable(strTable)
        {
        }
        CString m_MAX;
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            pFX->SetFieldType(CFieldExchange::outputColumn);
            RFX_Text(pFX, "MAX(ID)", m_MAX);
        }
        CString GetDefaultSQL() override { return m_strTable; }
        CString m_strTable;
    };
    CMaxSet set(m_db.get(), strTable);
    set.Open();
    EXPECT_EQ(set.m_MAX, "9");
}

TEST_P(RecordsetTest, MovingAwayAbandonsAPendingEdit)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    AddRow(strTable, "2", "two");
    CKindsSet set(m_db.get(), strTable);
    set.m_strSort = "\"ID\"";
    set.Open();
    set.Edit();
    set.m_TXT = "never stored";
    set.MoveNext();
    EXPECT_EQ(set.GetEditMode(), static_cast<UINT>(CRecordset::noMode));
    EXPECT_EQ(set.m_TXT, "two");
    set.MoveFirst();
    EXPECT_EQ(set.m_TXT, "one");
    EXPECT_EQ(CountRows(strTable, "\"TXT\" = 'never stored'"), 0);
}

TEST_P(RecordsetTest, AForwardOnlySetReadsEveryRowOnce)
{
    CString strTable = CreateKinds();
    for (const char* id : {"1", "2", "3"})
        AddRow(strTable, id, id);
    CKindsSet set(m_db.get(), strTable);
    set.m_strSort = "\"ID\" DESC";
    set.Open(CRecordset::forwardOnly);
    CString strSeen;
    while (!set.IsEOF())
    {
        strSeen += set.m_ID;
        set.MoveNext();
    }
    EXPECT_EQ(strSeen, "321");
    EXPECT_THROW(set.MoveFirst(), CDBException);
}

TEST_P(RecordsetTest, AFailedOpenLeavesTheSetClosedAndFailsTheTransaction)
{
    CString strTable = CreateKinds();
    AddRow(strTable, "1", "one");
    ASSERT_TRUE(m_db->BeginTrans());
    CKindsSet set(m_db.get(), strTable);
    // Not an unknown quoted column: SQLite reads a quoted name that names no column as a text.
    set.m_strFilter = "\"ID\" = ? AND";
    set.m_params.AddText("x");
    EXPECT_THROW(set.Open(), CDBException);
    EXPECT_FALSE(set.IsOpen());
    EXPECT_THROW(m_db->CommitTrans(), CDBException);
    EXPECT_FALSE(m_db->InTransaction());
}

TEST_P(RecordsetTest, MoveLastLearnsTheRecordCount)
{
    CString strTable = CreateKinds();
    for (const char* id : {"1", "2", "3", "4"})
        AddRow(strTable, id, id);
    CKindsSet set(m_db.get(), strTable);
    set.m_strSort = "\"ID\"";
    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 1);
    set.MoveLast();
    EXPECT_EQ(set.m_ID, "4");
    EXPECT_EQ(set.GetRecordCount(), 4);
    // The current row is known: an AddNew comes back to it.
    set.AddNew();
    set.m_ID = "5";
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(set.m_ID, "4");
    set.MovePrev();
    EXPECT_EQ(set.m_ID, "3");
}

WELVETRIX_DB_BACKENDS(RecordsetTest);

TEST(RecordsetNames, PlainIdentifiersAreQuotedInUpperCaseAndExpressionsLeftAlone)
{
    struct Case
    {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {
        {"KV_WELL", "\"KV_WELL\""},
        {"uwi", "\"UWI\""},
        {"owner.KV_WELL_CORE", "\"OWNER\".\"KV_WELL_CORE\""},
        {"MAX(ID)", "MAX(\"ID\")"},
        {"MAX (id)", "MAX (\"ID\")"},
        {"\"Mixed\"", "\"Mixed\""},
        {"COUNT(*)", "COUNT(*)"},
        {"MAX(ID) + 1", "MAX(\"ID\") + 1"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszIn);
        EXPECT_EQ(CRecordset::QuoteIdentifier(c.pszIn), c.pszOut);
    }
}

TEST(RecordsetWithoutConnection, OpenThrowsAndDestructionIsQuiet)
{
    class CEmptySet : public CRecordset
    {
    public:
        using CRecordset::CRecordset;
    };
    CEmptySet set;
    EXPECT_THROW(set.Open(), CDBException);
    EXPECT_FALSE(set.IsOpen());
}
} // namespace
