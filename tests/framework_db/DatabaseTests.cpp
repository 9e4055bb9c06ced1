// The rule of a session ended is private to framework/db; its ODBC header comes first.
#include "framework/db/OdbcApi.h"

#include "DbTestSupport.h"

#include "framework/db/CRecordset.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
class DatabaseTest : public DbTest
{
protected:
    CString CreateNames()
    {
        return CreateTable("NAMES",
                           {"\"ID\" " + Text(20) + " PRIMARY KEY", "\"NAME\" " + Text(255)});
    }
    void Insert(const CString& strTable, const char* pszId, const char* pszName)
    {
        CDBParamList params;
        params.AddText(pszId);
        params.AddText(pszName);
        m_db->ExecuteSQL("INSERT INTO \"" + strTable + "\" (\"ID\", \"NAME\") VALUES (?, ?)",
                         params);
    }
    // One statement of each way the program runs them on db: a statement without values, a
    // query for one value, a record set, and a row written inside a transaction.
    static std::vector<std::function<void()>> EveryKindOfWork(CDatabase& db)
    {
        const auto row = [&db]
        {
            CDBParamList params;
            params.AddText("1");
            db.ExecuteSQL("SELECT CAST(? AS INTEGER)", params);
        };
        return {
            [&db] { db.ExecuteSQL("SELECT 2"); },
            [&db]
            {
                CDBParamList params;
                params.AddText("x");
                CString strValue;
                BOOL bNull = FALSE;
                db.QueryFirstValue("SELECT ?", params, strValue, bNull);
                EXPECT_EQ(strValue, "x");
            },
            [&db]
            {
                CRecordset set(&db);
                set.Open(CRecordset::forwardOnly, "SELECT 3", CRecordset::readOnly);
            },
            [&db, row]
            {
                db.BeginTrans();
                row();
                db.CommitTrans();
            },
        };
    }
};

TEST_P(DatabaseTest, ParameterisedStatementsStoreValuesExactly)
{
    CString strTable = CreateNames();
    const char* values[] = {"O'Brien; DROP TABLE x; --", "?", "'; --", "a\"b", ""};
    int n = 0;
    for (const char* pszValue : values)
    {
        CString strId;
        strId.Format("%d", n++);
        Insert(strTable, strId, pszValue);
    }
    EXPECT_EQ(CountRows(strTable), 5);
    CDBParamList params;
    params.AddText("O'Brien; DROP TABLE x; --");
    m_db->ExecuteSQL("UPDATE \"" + strTable + "\" SET \"NAME\" = 'found' WHERE \"NAME\" = ?",
                     params);
    EXPECT_EQ(CountRows(strTable, "\"NAME\" = 'found' AND \"ID\" = '0'"), 1);
}

// The connection keeps a parameterised statement for its next run: the same UPDATE given a NULL,
// then bytes, then a NULL again stores each value as given.
TEST_P(DatabaseTest, OneStatementTakesValuesOfEveryKindInTurn)
{
    CString strTable = CreateTable(
        "BLOBS", {"\"ID\" " + Text(20) + " PRIMARY KEY", CString("\"BIN\" ") + Types().pszBinary});
    Exec("INSERT INTO \"" + strTable + "\" (\"ID\") VALUES ('1')");
    const CString strUpdate = "UPDATE \"" + strTable + "\" SET \"BIN\" = ? WHERE \"ID\" = ?";
    CLongBinary bytes;
    SetBytes(bytes, {1, 2, 3, 0, 255});
    for (const bool bNull : {true, false, true, false})
    {
        CDBParamList params;
        if (bNull)
            params.AddNull();
        else
            params.AddBinary(bytes);
        params.AddText("1");
        m_db->ExecuteSQL(strUpdate, params);
        EXPECT_EQ(CountRows(strTable, "\"BIN\" IS NULL"), bNull ? 1 : 0);
    }
}

// A one-value query, run again and again as the curve import asks each curve's null value: the
// value as text, a null told apart from no row, a text longer than one read, and a row changed
// between two runs read as it now is.
TEST_P(DatabaseTest, FirstValueOfAQueryIsReadEachTimeItRuns)
{
    CString strTable =
        CreateTable("VALUES1", {"\"ID\" " + Text(20) + " PRIMARY KEY", "\"NAME\" " + Text(10000)});
    const std::string strLong(9000, 'x');
    Insert(strTable, "1", "-999.25");
    Insert(strTable, "long", strLong.c_str());
    Exec("INSERT INTO \"" + strTable + "\" (\"ID\") VALUES ('null')");
    const CString strQuery = "SELECT \"NAME\" FROM \"" + strTable + "\" WHERE \"ID\" = ?";
    struct Case
    {
        const char* pszId;
        BOOL bRow;
        BOOL bNull;
        std::string strText;
    } const kCases[] = {{"1", TRUE, FALSE, "-999.25"},
                        {"none", FALSE, FALSE, ""},
                        {"null", TRUE, TRUE, ""},
                        {"long", TRUE, FALSE, strLong},
                        {"1", TRUE, FALSE, "-999.25"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszId);
        CDBParamList params;
        params.AddText(c.pszId);
        CString strText = "left over";
        BOOL bNull = TRUE;
        EXPECT_EQ(m_db->QueryFirstValue(strQuery, params, strText, bNull), c.bRow);
        EXPECT_EQ(bNull, c.bNull);
        EXPECT_EQ(std::string(strText), c.strText);
    }
    Exec("UPDATE \"" + strTable + "\" SET \"NAME\" = '-1' WHERE \"ID\" = '1'");
    CDBParamList params;
    params.AddText("1");
    CString strText;
    BOOL bNull = FALSE;
    ASSERT_TRUE(m_db->QueryFirstValue(strQuery, params, strText, bNull));
    EXPECT_EQ(std::string(strText), "-1");
}

TEST_P(DatabaseTest, Windows1252TextRoundTripsByteForByte)
{
    // Degree sign, e acute, euro sign and y diaeresis as the system's 8-bit text holds them.
    const char* pszText = "DEGF \xB0"
                          "F caf\xE9 \x80 \xFF";
    CString strTable = CreateNames();
    Insert(strTable, "1", pszText);
    class CNameSet : public CRecordset
    {
    public:
        using CRecordset::CRecordset;
        CString m_NAME;
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            pFX->SetFieldType(CFieldExchange::outputColumn);
            RFX_Text(pFX, "NAME", m_NAME);
        }
    };
    CNameSet set(m_db.get());
    set.m_strFilter = "\"NAME\" = ?";
    set.m_params.AddText(pszText);
    set.Open(CRecordset::snapshot, "SELECT \"NAME\" FROM \"" + strTable + "\"");
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_NAME, pszText);
}

TEST_P(DatabaseTest, RollbackLeavesNothingAndCommitKeepsEverything)
{
    CString strTable = CreateNames();
    ASSERT_TRUE(m_db->BeginTrans());
    Insert(strTable, "1", "one");
    Insert(strTable, "2", "two");
    ASSERT_TRUE(m_db->Rollback());
    EXPECT_FALSE(m_db->InTransaction());
    EXPECT_EQ(CountRows(strTable), 0);

    ASSERT_TRUE(m_db->BeginTrans());
    Insert(strTable, "1", "one");
    ASSERT_TRUE(m_db->CommitTrans());
    EXPECT_EQ(CountRows(strTable), 1);

    // Autocommit is back on: a statement after the transaction is stored by itself.
    Insert(strTable, "3", "three");
    CDatabase other;
    OpenSecondConnection(other);
    m_db->Close();
    m_db->Open(m_strDsn, FALSE, FALSE, m_strConnect, FALSE);
    EXPECT_EQ(CountRows(strTable), 2);
}

TEST_P(DatabaseTest, AFailedStatementMakesTheWholeTransactionRollBack)
{
    CString strTable = CreateNames();
    ASSERT_TRUE(m_db->BeginTrans());
    Insert(strTable, "1", "one");
    EXPECT_THROW(Insert(strTable, "1", "duplicate key"), CDBException);
    try
    {
        m_db->CommitTrans();
        FAIL() << "committing a transaction with a failed statement must throw";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_TRANSACTION_FAILED);
    }
    EXPECT_FALSE(m_db->InTransaction());
    EXPECT_EQ(CountRows(strTable), 0);
    // The connection is usable again, in autocommit.
    Insert(strTable, "2", "two");
    EXPECT_EQ(CountRows(strTable), 1);
}

TEST_P(DatabaseTest, TransactionGuardRollsBackUnlessCommitted)
{
    CString strTable = CreateNames();
    {
        CTransactionGuard guard(*m_db);
        Insert(strTable, "1", "one");
    }
    EXPECT_EQ(CountRows(strTable), 0);
    {
        CTransactionGuard guard(*m_db);
        Insert(strTable, "1", "one");
        guard.Commit();
    }
    EXPECT_EQ(CountRows(strTable), 1);
}

TEST_P(DatabaseTest, DriverErrorsCarryStateTextAndCallSite)
{
    try
    {
        m_db->ExecuteSQL("SELECT * FROM \"NO_SUCH_TABLE_AT_ALL\"");
        FAIL() << "a statement on a missing table must throw";
    }
    catch (const CDBException& e)
    {
        EXPECT_EQ(e.m_nRetCode, SQL_ERROR);
        EXPECT_EQ(e.m_strSqlState.GetLength(), 5);
        EXPECT_NE(e.m_strStateNativeOrigin.Find("State:" + e.m_strSqlState), -1);
        EXPECT_NE(e.m_strError.Find("NO_SUCH_TABLE_AT_ALL"), -1) << e.m_strError.GetString();
        EXPECT_EQ(e.m_strError.Find("[unixODBC]"), -1) << "the origin belongs to the state text";
        EXPECT_EQ(e.m_strCallSite, "SQLExecDirect in CDatabase::ExecuteSQL");
        EXPECT_STREQ(e.what(), e.m_strError.GetString());
    }
    // The connection still works after an error (diagnostics were read once and cleanly).
    CString strTable = CreateNames();
    Insert(strTable, "1", "one");
    EXPECT_EQ(CountRows(strTable), 1);
}

// Every way a server ends a session under the program is a lost connection, however the driver
// words it: an administrator's connection ends it while it waits for its next statement (also
// inside a transaction, as between two rows of an import) or while a statement runs (PostgreSQL's
// pg_terminate_backend, MariaDB's KILL), and the server ends a session that stayed idle too long
// (PostgreSQL's idle session and idle transaction time-outs, MariaDB's wait_timeout). The statement
// after it throws an error that says so.
TEST_P(DatabaseTest, SessionsTheServerEndsAreLostConnections)
{
    if (!IsPostgreSQL() && !IsMariaDB())
        GTEST_SKIP() << "SQLite has no server to end a session";
    const bool bPg = IsPostgreSQL();
    enum class Way
    {
        EndedWhileIdle,
        EndedWhileIdleInATransaction,
        EndedBetweenTwoRowsOfATransaction, // psqlODBC: "internal SAVEPOINT failed" alone
        EndedInAStatement,
        IdleTooLong,
        IdleTooLongBeforeARecordSet, // psqlODBC: "The connection is down", yet not dead
        IdleInATransactionTooLong,
    };
    for (const Way way :
         {Way::EndedWhileIdle, Way::EndedWhileIdleInATransaction,
          Way::EndedBetweenTwoRowsOfATransaction, Way::EndedInAStatement, Way::IdleTooLong,
          Way::IdleTooLongBeforeARecordSet, Way::IdleInATransactionTooLong})
    {
        SCOPED_TRACE(static_cast<int>(way));
        if (way == Way::IdleInATransactionTooLong && !bPg)
            continue; // MariaDB's idle transaction time-out is wait_timeout again
        CDatabase victim;
        CDatabase admin;
        ASSERT_NO_FATAL_FAILURE(OpenSecondConnection(victim));
        ASSERT_NO_FATAL_FAILURE(OpenSecondConnection(admin));
        const auto value = [](CDatabase& db, const char* pszSQL)
        {
            CRecordset set(&db);
            set.Open(CRecordset::forwardOnly, pszSQL, CRecordset::readOnly);
            CString strValue;
            set.GetFieldValue(static_cast<short>(0), strValue);
            set.Close();
            return strValue;
        };
        const CString strSession =
            value(victim, bPg ? "SELECT pg_backend_pid()" : "SELECT CONNECTION_ID()");
        const CString strEnd =
            bPg ? "SELECT pg_terminate_backend(" + strSession + ", 10000)" : "KILL " + strSession;
        const char* pszNext = "SELECT 1";
        bool bRecordSet = false;
        const auto row = [&]
        {
            CDBParamList params;
            params.AddText("1");
            victim.ExecuteSQL("SELECT CAST(? AS INTEGER)", params);
        };
        std::thread running;
        switch (way)
        {
        case Way::EndedWhileIdle:
            admin.ExecuteSQL(strEnd);
            break;
        case Way::EndedWhileIdleInATransaction:
            victim.BeginTrans();
            victim.ExecuteSQL("SELECT 1");
            admin.ExecuteSQL(strEnd);
            break;
        case Way::EndedBetweenTwoRowsOfATransaction:
            victim.BeginTrans();
            row();
            admin.ExecuteSQL(strEnd);
            pszNext = nullptr;
            break;
        case Way::EndedInAStatement:
            pszNext = bPg ? "SELECT pg_sleep(30)" : "SELECT SLEEP(30)";
            running = std::thread(
                [&]
                {
                    const CString strRunning =
                        bPg ? "SELECT 1 FROM pg_stat_activity WHERE \"pid\" = " + strSession +
                                  " AND \"query\" LIKE '%pg_sleep%'"
                            : "SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = " +
                                  strSession + " AND INFO LIKE '%SLEEP(30)%'";
                    for (int i = 0; i < 500; ++i)
                    {
                        CRecordset set(&admin);
                        set.Open(CRecordset::forwardOnly, strRunning, CRecordset::readOnly);
                        const bool bRunning = !set.IsEOF();
                        set.Close();
                        if (bRunning)
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                    admin.ExecuteSQL(strEnd);
                });
            break;
        case Way::IdleTooLong:
        case Way::IdleTooLongBeforeARecordSet:
            victim.ExecuteSQL(bPg ? "SET idle_session_timeout = 200"
                                  : "SET SESSION wait_timeout = 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(bPg ? 800 : 2500));
            if (way == Way::IdleTooLongBeforeARecordSet)
            {
                // Under a time-out of its own: psqlODBC first sends the time-out.
                victim.SetQueryTimeout(victim.GetQueryTimeout() + 1);
                bRecordSet = true;
            }
            break;
        case Way::IdleInATransactionTooLong:
            victim.ExecuteSQL("SET idle_in_transaction_session_timeout = 200");
            victim.BeginTrans();
            victim.ExecuteSQL("SELECT 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            break;
        }
        CString strFirst;
        try
        {
            if (bRecordSet)
            {
                // A record set with a value, as the program's screens read their lists.
                CRecordset set(&victim);
                set.m_strFilter = "\"V\" = ?";
                set.m_params.AddText("1");
                set.Open(CRecordset::snapshot, "SELECT \"V\" FROM (SELECT 1 AS \"V\") \"T\"",
                         CRecordset::readOnly);
            }
            else if (pszNext)
                victim.ExecuteSQL(pszNext);
            else
                row();
            ADD_FAILURE() << "the statement ran on a session the server ended";
        }
        catch (const CDBException& e)
        {
            EXPECT_TRUE(e.IsConnectionLost()) << e.m_strStateNativeOrigin << e.m_strError;
            strFirst = e.m_strError;
            // The failed statement goes with the error, so that a box can leave out what the
            // driver repeats of it ("Failed to send '...'").
            if (bRecordSet)
            {
                ASSERT_EQ(e.m_statementsSent.size(), 1u);
                EXPECT_EQ(e.m_statementsSent[0].strSQL,
                          "SELECT \"V\" FROM (SELECT 1 AS \"V\") \"T\" WHERE \"V\" = ?");
                ASSERT_EQ(e.m_statementsSent[0].values.size(), 1u);
                EXPECT_EQ(e.m_statementsSent[0].values[0].strText, "1");
            }
        }
        if (running.joinable())
            running.join();
        // Once gone, the connection stays gone: whatever the user does next fails in the words
        // of the first failure, not in the driver's words for a dead handle.
        const auto rollBack = [&]
        {
            try
            {
                victim.Rollback();
            }
            catch (const CDBException&)
            {
                // the connection is gone: nothing is left to roll back
            }
        };
        rollBack();
        const std::vector<std::function<void()>> laterWork = EveryKindOfWork(victim);
        for (size_t i = 0; i < laterWork.size(); ++i)
        {
            SCOPED_TRACE(i);
            try
            {
                laterWork[i]();
                ADD_FAILURE() << "work ran on a session the server ended";
            }
            catch (const CDBException& e)
            {
                EXPECT_TRUE(e.IsConnectionLost()) << e.m_strStateNativeOrigin << e.m_strError;
                EXPECT_EQ(e.m_strError, strFirst);
            }
            rollBack();
        }
        // A new connection of the same object is not gone.
        victim.Close();
        ASSERT_NO_FATAL_FAILURE(OpenSecondConnection(victim));
        EXPECT_EQ(value(victim, "SELECT 5"), "5");
    }
}

// A server raises states of class 08 (connection exception) while the session lives on: a
// PostgreSQL function (as a foreign-data wrapper does when its remote server cannot be reached),
// a MariaDB block or procedure. Each fails its one statement, as any error does, and the statements
// after it run.
TEST_P(DatabaseTest, ConnectionErrorsOfALiveSessionFailOnlyTheirStatement)
{
    if (!IsPostgreSQL() && !IsMariaDB())
        GTEST_SKIP() << "SQLite has no server to raise a connection exception";
    const CString strRoutine = TableName("RAISES");
    if (IsPostgreSQL())
        Exec("CREATE FUNCTION \"" + strRoutine +
             "\"(code text) RETURNS integer LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
             "'the remote server cannot be reached' USING ERRCODE = code; END $$");
    else
        Exec("CREATE PROCEDURE \"" + strRoutine +
             "\"() BEGIN SIGNAL SQLSTATE '08001' SET MESSAGE_TEXT = 'the remote server cannot be "
             "reached'; END");
    const CString strCall =
        IsPostgreSQL() ? "SELECT \"" + strRoutine + "\"(?)" : "CALL \"" + strRoutine + "\"()";
    const auto call = [&strCall](CDatabase& db, const char* pszState)
    {
        CDBParamList params;
        params.AddText(pszState);
        db.ExecuteSQL(strCall, params);
    };
    const struct
    {
        const char* pszWhat;
        bool bPostgreSQL;
        const char* pszState;
        std::function<void(CDatabase&)> fail;
    } cases[] = {
        {"08001 from a function asked for a value", true, "08001",
         [&](CDatabase& db)
         {
             CDBParamList params;
             params.AddText("08001");
             CString strValue;
             BOOL bNull = FALSE;
             db.QueryFirstValue(strCall, params, strValue, bNull);
         }},
        {"08006 from a function", true, "08006",
         [&](CDatabase& db) { db.ExecuteSQL("SELECT \"" + strRoutine + "\"('08006')"); }},
        {"08P01 from a function inside a transaction", true, "08P01",
         [&](CDatabase& db)
         {
             db.BeginTrans();
             db.ExecuteSQL("SELECT 1");
             call(db, "08P01");
         }},
        {"08S01 signalled in a block", false, "08S01",
         [](CDatabase& db)
         {
             db.ExecuteSQL("BEGIN NOT ATOMIC SIGNAL SQLSTATE '08S01' SET MESSAGE_TEXT = 'the "
                           "remote server cannot be reached'; END");
         }},
        {"08001 signalled in a procedure", false, "08001",
         [&](CDatabase& db) { call(db, "08001"); }},
    };
    for (const auto& c : cases)
    {
        if (c.bPostgreSQL != IsPostgreSQL())
            continue;
        SCOPED_TRACE(c.pszWhat);
        CDatabase db;
        ASSERT_TRUE(db.Open(m_strDsn, FALSE, FALSE, m_strConnect, FALSE));
        try
        {
            c.fail(db);
            ADD_FAILURE() << "the statement ran";
        }
        catch (const CDBException& e)
        {
            EXPECT_FALSE(e.IsConnectionLost()) << e.m_strStateNativeOrigin << e.m_strError;
            EXPECT_EQ(e.m_strSqlState, c.pszState) << e.m_strError;
            EXPECT_NE(e.m_strError.Find("the remote server cannot be reached"), -1) << e.m_strError;
        }
        if (db.InTransaction())
            db.Rollback();
        const std::vector<std::function<void()>> laterWork = EveryKindOfWork(db);
        for (size_t i = 0; i < laterWork.size(); ++i)
        {
            SCOPED_TRACE(i);
            try
            {
                laterWork[i]();
            }
            catch (const CDBException& e)
            {
                ADD_FAILURE() << e.m_strStateNativeOrigin << e.m_strError;
            }
        }
        EXPECT_FALSE(db.InTransaction());
    }
    Exec((IsPostgreSQL() ? "DROP FUNCTION \"" : "DROP PROCEDURE \"") + strRoutine + "\"");
}

// A MariaDB data source may ask the driver to connect again by itself when the server ends the
// session: AUTO_RECONNECT=1 or the bit of OPTION for it, in the data source or in the connect
// string. The session the driver opened anew had neither the program's text encoding nor its
// transaction, and the first SELECT on it crashed inside the driver. The program uses only the
// session it set up: while it lives the data source works as any other; once the server ended it
// (KILL from another connection), every statement fails as a lost connection and stores nothing;
// the connection opened again writes and reads Jürgen-1 (Windows-1252) as written.
TEST_P(DatabaseTest, ASessionTheDriverOpensAgainByItselfIsNeverUsed)
{
    if (!IsMariaDB())
        GTEST_SKIP() << "the MariaDB driver's own reconnecting";
    const char* pszReconnectDsn = std::getenv("WELVETRIX_TEST_DSN_MARIADB_RECONNECT");
    if (!pszReconnectDsn || !*pszReconnectDsn)
        GTEST_SKIP() << "WELVETRIX_TEST_DSN_MARIADB_RECONNECT is not set (scripts/test-env)";
    const CString strTable = CreateNames();
    const char* pszName = "J\xFCrgen-1";
    const auto insert = [&strTable, pszName](CDatabase& db, const CString& strId)
    {
        CDBParamList params;
        params.AddText(strId);
        params.AddText(pszName);
        db.ExecuteSQL("INSERT INTO \"" + strTable + "\" (\"ID\", \"NAME\") VALUES (?, ?)", params);
    };
    // The name as the connection reads it, and how many characters the server holds of it.
    const auto stored = [&strTable](CDatabase& db, const CString& strId)
    {
        CDBParamList params;
        params.AddText(strId);
        CString strName;
        CString strLength;
        BOOL bNull = FALSE;
        db.QueryFirstValue("SELECT \"NAME\" FROM \"" + strTable + "\" WHERE \"ID\" = ?", params,
                           strName, bNull);
        db.QueryFirstValue("SELECT CHAR_LENGTH(\"NAME\") FROM \"" + strTable +
                               "\" WHERE \"ID\" = ?",
                           params, strLength, bNull);
        return std::string(strName) + " (" + std::string(strLength) + ")";
    };
    const std::string strWritten = std::string(pszName) + " (8)";
    const struct
    {
        const char* pszWhat;
        CString strDsn;
        const char* pszConnect;
    } cases[] = {
        {"AUTO_RECONNECT=1 in the data source", pszReconnectDsn, "ODBC;"},
        {"AUTO_RECONNECT=1 in the connect string", m_strDsn, "ODBC;AUTO_RECONNECT=1;"},
        {"the reconnect bit of OPTION in the connect string", m_strDsn, "ODBC;OPTION=4194306;"},
    };
    int nCase = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        CString strId;
        strId.Format("%d", ++nCase);
        CDatabase db;
        ASSERT_TRUE(db.Open(c.strDsn, FALSE, FALSE, c.pszConnect, FALSE));
        ASSERT_TRUE(db.BeginTrans());
        insert(db, strId + "a");
        ASSERT_TRUE(db.CommitTrans());
        EXPECT_EQ(stored(db, strId + "a"), strWritten);
        EXPECT_EQ(stored(*m_db, strId + "a"), strWritten);

        CString strSession;
        BOOL bNull = FALSE;
        db.QueryFirstValue("SELECT CONNECTION_ID()", CDBParamList(), strSession, bNull);
        m_db->ExecuteSQL("KILL " + strSession);
        std::vector<std::function<void()>> laterWork = {
            [&db]
            {
                CRecordset set(&db);
                set.Open(CRecordset::forwardOnly, "SELECT CONNECTION_ID()", CRecordset::readOnly);
            },
            [&] { insert(db, strId + "b"); },
            [&]
            {
                db.BeginTrans();
                insert(db, strId + "c");
                db.CommitTrans();
            },
        };
        for (const std::function<void()>& work : EveryKindOfWork(db))
            laterWork.push_back(work);
        for (size_t i = 0; i < laterWork.size(); ++i)
        {
            SCOPED_TRACE(i);
            try
            {
                laterWork[i]();
                ADD_FAILURE() << "work ran on a session the program did not set up";
            }
            catch (const CDBException& e)
            {
                EXPECT_TRUE(e.IsConnectionLost()) << e.m_strStateNativeOrigin << e.m_strError;
            }
            try
            {
                db.Rollback();
            }
            catch (const CDBException&)
            {
                // the session is gone: nothing is left to roll back
            }
        }
        EXPECT_EQ(CountRows(strTable, "\"ID\" IN ('" + strId + "b', '" + strId + "c')"), 0);

        db.Close();
        ASSERT_TRUE(db.Open(c.strDsn, FALSE, FALSE, c.pszConnect, FALSE));
        EXPECT_EQ(stored(db, strId + "a"), strWritten);
        insert(db, strId + "d");
        EXPECT_EQ(stored(db, strId + "d"), strWritten);
    }
}

// The rule that tells a session ended from a failure: the driver says the connection is dead, or
// psqlODBC reports its own failed connection (communication link failure, no response,
// communication error); an error a server raised (psqlODBC's 1) or another driver's code is not.
// SessionsTheServerEndsAreLostConnections and ConnectionErrorsOfALiveSessionFailOnlyTheirStatement
// drive it on the servers.
TEST(SessionEndedReport, IsTheDeadConnectionOrPsqlOdbcsOwnCodes)
{
    const OdbcDriver psql = OdbcDriver::PsqlOdbc;
    const OdbcDriver maria = OdbcDriver::MariaDb;
    const OdbcDriver other = OdbcDriver::Other;
    const struct
    {
        bool bDead;
        OdbcDriver driver;
        long nNative;
        bool bEnded;
    } cases[] = {
        {true, other, 0, true},
        {true, psql, 1, true},
        {false, psql, 26, true},
        {false, psql, 34, true},
        {false, psql, 35, true},
        {false, psql, 1, false},
        {false, psql, 0, false},
        {false, maria, 35, false},
        {false, maria, 2006, false},
        {false, psql, 2006, false},
        {false, OdbcDriver::SQLite, 26, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bDead << static_cast<int>(c.driver) << c.nNative);
        EXPECT_EQ(OdbcIsSessionEndedReport(c.bDead, c.driver, c.nNative), c.bEnded);
    }
}

TEST_P(DatabaseTest, UnknownDataSourceThrows)
{
    CDatabase db;
    EXPECT_THROW(db.Open("KORVELIN_NO_SUCH_SOURCE", FALSE, FALSE, "ODBC;", FALSE), CDBException);
    EXPECT_FALSE(db.IsOpen());
}

TEST(ConnectString, ValuesThatCouldAddAttributesAreBraced)
{
    struct Case
    {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {
        {"korvelin", "korvelin"}, {"p;w}d=x", "{p;w}}d=x}"},
        {"a{b", "{a{b}"},         {" blank", "{ blank}"},
        {"x=y", "x=y"},           {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszIn);
        EXPECT_EQ(CDatabase::QuoteConnectValue(c.pszIn), c.pszOut);
    }
    EXPECT_EQ(CDatabase::BuildLoginConnect("korvelin", "a;UID=admin"),
              "ODBC;UID=korvelin;PWD={a;UID=admin}");
}

TEST(ConnectString, PasswordsAreTakenOutWithTheirBraces)
{
    struct Case
    {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {
        {"DSN=K;UID=u;PWD=secret;PORT=5432", "DSN=K;UID=u;PORT=5432"},
        {"DSN=K;PWD={se;c}}r=et};UID=u", "DSN=K;UID=u"},
        {"dsn=K; password =x;Pwd={a};", "dsn=K"},
        {"PWD={never closed;UID=u", ""},
        {"DSN=K;PWDX=1;XPWD=2;UID={a;PWD=b}", "DSN=K;PWDX=1;XPWD=2;UID={a;PWD=b}"},
        {"DSN=K;;PWD=", "DSN=K"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszIn);
        EXPECT_EQ(CDatabase::WithoutPassword(c.pszIn), c.pszOut);
    }
}

// The completed connect string lives as long as the connection: it must not carry the password.
TEST_P(DatabaseTest, ConnectStringKeptAfterLoginHoldsNoPassword)
{
    // SQLite and PostgreSQL let this user in without a password, and ignore one given; MariaDB
    // refuses a password to a login that has none.
    if (IsMariaDB())
        GTEST_SKIP() << "MariaDB refuses a password to a login without one";
    CDatabase db;
    ASSERT_TRUE(db.Open(m_strDsn, FALSE, FALSE, m_strConnect + "PWD={t0p;se}}cret};", FALSE));
    CString strKept = db.GetConnect();
    EXPECT_EQ(strKept.Left(5), "ODBC;");
    strKept.MakeUpper();
    EXPECT_GE(strKept.Find("DSN="), 0) << "the rest of the string stays";
    EXPECT_LT(strKept.Find("T0P"), 0);
    EXPECT_LT(strKept.Find("CRET"), 0);
    EXPECT_LT(strKept.Find("PWD="), 0);
    db.Close();
    EXPECT_TRUE(db.GetConnect().IsEmpty());
}

// scripts/test-env makes a PostgreSQL login that needs a password holding ";" and "}", while every
// other role logs in without one.
class LoginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* pszDsn = std::getenv("WELVETRIX_TEST_DSN_PG");
        const char* pszUser = std::getenv("WELVETRIX_TEST_PG_LOGIN_USER");
        const char* pszPassword = std::getenv("WELVETRIX_TEST_PG_LOGIN_PASSWORD");
        if (!pszDsn || !pszUser || !pszPassword)
            GTEST_SKIP() << "the PostgreSQL login of scripts/test-env is not set up";
        m_strDsn = pszDsn;
        m_strUser = pszUser;
        m_strPassword = pszPassword;
    }
    CString m_strDsn;
    CString m_strUser;
    CString m_strPassword;
};

TEST_F(LoginTest, APasswordWithSemicolonsAndBracesLogsIn)
{
    ASSERT_NE(m_strPassword.FindOneOf(";}"), -1);
    CDatabase db;
    EXPECT_TRUE(db.Open(m_strDsn, FALSE, FALSE,
                        CDatabase::BuildLoginConnect(m_strUser, m_strPassword), FALSE));
    // The driver hands the password back in braces, with its "}" doubled.
    CString strKept = db.GetConnect();
    EXPECT_GE(strKept.Find(m_strUser), 0);
    strKept.MakeUpper();
    EXPECT_LT(strKept.Find("PWD="), 0) << "no password kept after the login";
}

TEST_F(LoginTest, APasswordCannotAddAttributesToTheConnectString)
{
    // Unquoted, this password would end the PWD attribute and log in as another role that
    // needs no password.
    CDatabase db;
    EXPECT_THROW(db.Open(m_strDsn, FALSE, FALSE,
                         CDatabase::BuildLoginConnect(m_strUser, "wrong;UID=welvetrix"), FALSE),
                 CDBException);
    EXPECT_FALSE(db.IsOpen());
}

WELVETRIX_DB_BACKENDS(DatabaseTest);
} // namespace
