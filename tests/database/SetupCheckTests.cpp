// The start-up check of the database's set-up row, and the sample database it passes on.

#include "TablesTestSupport.h"

#include "RecordingUiHooks.h"
#include "database/tables/AllTables.h"
#include "database/tables/CheckDatabaseSetup.h"
#include "framework/core/QuitMessage.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <cstdlib>
#include <functional>

namespace
{
class SetupCheckTest : public DatabaseTest
{
protected:
    void TearDown() override { AfxTakeQuitMessage(); }

    void AddSetupRow(const char* pszVersion)
    {
        CSystemSetupSet setup;
        setup.m_pDatabase = &db();
        ASSERT_TRUE(setup.Open(CRecordset::snapshot, nullptr, CRecordset::none));
        setup.AddNew();
        setup.m_KVDM_VERSION_NO = pszVersion;
        setup.m_INSTALL_SITE = "TEST";
        ASSERT_TRUE(setup.Update());
    }

    // The check on the connection (the test's own by default) refuses it with one box; the
    // box's text goes to pText when asked for, else it must be pszText.
    void ExpectRefused(const char* pszText, CDynaDatabase* pDatabase = nullptr,
                       CString* pText = nullptr)
    {
        RecordingUiHooks hooks;
        EXPECT_FALSE(CheckDatabaseSetup(pDatabase != nullptr ? pDatabase : &db()));
        ASSERT_EQ(hooks.boxes.size(), 1u);
        if (pText != nullptr)
            *pText = hooks.boxes[0].text;
        else
            EXPECT_EQ(hooks.boxes[0].text, pszText);
        EXPECT_EQ(hooks.boxes[0].caption, "Security Error");
        EXPECT_EQ(hooks.boxes[0].type, MB_ICONERROR | MB_TASKMODAL);
        int nExitCode = -1;
        EXPECT_TRUE(AfxTakeQuitMessage(&nExitCode));
        EXPECT_EQ(nExitCode, 0);
    }
};

TEST_P(SetupCheckTest, SampleDatabasePasses)
{
    m_test.CreateAllTables();
    FillSampleRows(db());
    RecordingUiHooks hooks;
    EXPECT_TRUE(CheckDatabaseSetup(&db()));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(AfxTakeQuitMessage());
}

TEST_P(SetupCheckTest, MissingRowIsRefused)
{
    m_test.CreateTable("KV_SYSTEM_SETUP");
    ExpectRefused("Missing Database Setup.");
}

// A set-up table that cannot be read is refused with the driver's reason on a line after the
// check's own text, so that a missing table, a login without rights on it and a server that reads
// the statement otherwise can be told apart. (Regression: a database without the set-up table let
// the exception of the open escape start-up.)
TEST_P(SetupCheckTest, UnreadableSetupTableIsRefusedWithTheDriversReason)
{
    const Backend backend = GetParam();
    CDynaDatabase login;
    CString strGranted; // MariaDB: the grant to take back at the end
    // The set-up table with a row that passes, so that only the cause of a case keeps it from
    // being read.
    bool bTableMade = false;
    auto makeReadableTable = [&]
    {
        if (bTableMade)
            return;
        bTableMade = true;
        m_test.CreateTable("KV_SYSTEM_SETUP");
        m_test.CreateTable("KV_WELL");
        AddSetupRow("2018");
        RecordingUiHooks hooks;
        EXPECT_TRUE(CheckDatabaseSetup(&db()));
        EXPECT_TRUE(hooks.boxes.empty());
    };
    const struct
    {
        const char* pszName;
        bool bRuns;
        std::function<CDynaDatabase*()> prepare; // the connection to check; NULL stops the test
        const char* pszReason;                   // in the driver's reason, in any letter case
    } cases[] = {
        {"no set-up table", true, [&] { return &db(); }, "KV_SYSTEM_SETUP"},
        {"a login without rights on the table", backend != Backend::SQLite,
         [&]() -> CDynaDatabase*
         {
             const bool bPg = backend == Backend::PostgreSQL;
             const char* pszDsn =
                 std::getenv(bPg ? "WELVETRIX_TEST_DSN_PG" : "WELVETRIX_TEST_DSN_MARIADB");
             const char* pszUser = std::getenv(bPg ? "WELVETRIX_TEST_PG_LOGIN_USER"
                                                   : "WELVETRIX_TEST_MARIADB_LOGIN_USER");
             const char* pszPassword = std::getenv(bPg ? "WELVETRIX_TEST_PG_LOGIN_PASSWORD"
                                                       : "WELVETRIX_TEST_MARIADB_LOGIN_PASSWORD");
             if (pszUser == nullptr || pszPassword == nullptr)
             {
                 ADD_FAILURE() << "scripts/test-env names no login without rights";
                 return nullptr;
             }
             makeReadableTable();
             // The login may reach the test's tables, but has no right on the set-up table.
             if (bPg)
             {
                 db().ExecuteSQL("GRANT USAGE ON SCHEMA " + m_test.GetSchemaName() + " TO " +
                                 pszUser);
             }
             else
             {
                 strGranted = "SELECT ON `" + m_test.GetDatabaseName() + "`.`KV_WELL`";
                 db().ExecuteSQL("GRANT " + strGranted + " TO '" + pszUser + "'@'localhost'");
                 strGranted += CString(" FROM '") + pszUser + "'@'localhost'";
             }
             const CString strConnect =
                 "ODBC;DSN=" + CDatabase::QuoteConnectValue(pszDsn) +
                 ";UID=" + CDatabase::QuoteConnectValue(pszUser) +
                 ";PWD=" + CDatabase::QuoteConnectValue(pszPassword) + ";" +
                 (bPg ? CString() : "Database=" + m_test.GetDatabaseName() + ";");
             if (!login.Open(nullptr, FALSE, FALSE, strConnect))
             {
                 ADD_FAILURE() << "the login without rights did not connect";
                 return nullptr;
             }
             if (bPg)
                 login.ExecuteSQL("SET search_path TO " + m_test.GetSchemaName());
             return &login;
         },
         "denied"},
        {"a MariaDB session without ANSI_QUOTES", backend == Backend::MariaDB,
         [&]
         {
             makeReadableTable();
             db().ExecuteSQL("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,"
                             "ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,"
                             "NO_ENGINE_SUBSTITUTION'");
             return &db();
         },
         "syntax"},
    };
    for (const auto& c : cases)
    {
        if (!c.bRuns)
            continue;
        SCOPED_TRACE(c.pszName);
        CDynaDatabase* pDatabase = c.prepare();
        ASSERT_NE(pDatabase, nullptr);
        CString strText;
        ASSERT_NO_FATAL_FAILURE(ExpectRefused(nullptr, pDatabase, &strText));
        // The check's own text on its first line, then the driver's reason, every line of it
        // saying something.
        EXPECT_EQ(strText.SpanExcluding("\n"), "Missing Database Setup.") << strText;
        CString strReason = strText.Mid(24);
        EXPECT_FALSE(strReason.IsEmpty()) << strText;
        strReason.MakeLower();
        CString strWanted = c.pszReason;
        strWanted.MakeLower();
        EXPECT_NE(strReason.Find(strWanted), -1) << strText;
        EXPECT_EQ(strText.Find("\n;"), -1) << strText;
    }
    // Grants on MariaDB outlive the database they name.
    if (!strGranted.IsEmpty())
        db().ExecuteSQL("REVOKE " + strGranted);
}

TEST_P(SetupCheckTest, OtherVersionsAreRefused)
{
    const struct
    {
        const char* pszVersion;
        const char* pszText;
    } cases[] = {
        {"2017",
         "Failed to access 2017 Database from 2018 Application.\nPlease update your Database"},
        {"2018 ",
         "Failed to access 2018  Database from 2018 Application.\nPlease update your Database"},
        {"", "Failed to access  Database from 2018 Application.\nPlease update your Database"},
    };
    m_test.CreateTable("KV_SYSTEM_SETUP");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszVersion);
        db().ExecuteSQL("DELETE FROM \"KV_SYSTEM_SETUP\"");
        ASSERT_NO_FATAL_FAILURE(AddSetupRow(c.pszVersion));
        ExpectRefused(c.pszText);
    }
}

TEST_P(SetupCheckTest, SampleDatabaseHasATargetForEveryImport)
{
    m_test.CreateAllTables();
    FillSampleRows(db());

    CProjectSet projects;
    projects.m_pDatabase = &db();
    projects.m_strFilter = "\"PRIMARY_UWI\" = ?";
    projects.m_params.AddText(kSampleUwi);
    ASSERT_TRUE(projects.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    ASSERT_FALSE(projects.IsEOF());
    EXPECT_EQ(projects.m_ID, kSampleLog);
    EXPECT_EQ(projects.m_MEASURE_UNITS, "M");

    CLogLayerSet layers;
    layers.m_pDatabase = &db();
    layers.m_strFilter = "\"PRJ_ID\" = ? AND \"OBJ_TYPE\" = 1";
    layers.m_params.AddText(kSampleLog);
    ASSERT_TRUE(layers.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    int nLayers = 0;
    int nStored = 0;
    for (; !layers.IsEOF(); layers.MoveNext())
    {
        ++nLayers;
        CDigitalCurveSet curve;
        curve.m_pDatabase = &db();
        curve.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
        curve.m_params.AddText(kSampleUwi);
        curve.m_params.AddText(layers.m_KV_DIGITAL_CURVE_ID);
        ASSERT_TRUE(curve.Open(CRecordset::snapshot, nullptr, CRecordset::none));
        if (!curve.IsEOF())
        {
            ++nStored;
            EXPECT_GT(curve.m_DIGITS.GetPointCount(), 0);
        }
    }
    EXPECT_GE(nLayers, 3);
    EXPECT_GT(nStored, 0);
    EXPECT_LT(nStored, nLayers);

    const struct
    {
        const char* pszWhat;
        std::unique_ptr<CExtRecordset> pSet;
    } targets[] = {
        {"survey group", std::make_unique<CDirSurveySet>()},
        {"survey stations", std::make_unique<CDirSurveyPointSet>()},
        {"formation test", std::make_unique<CWellTestSet>()},
        {"test period", std::make_unique<CWellTestPeriodSet>()},
        {"formation tops", std::make_unique<CFormationSet>()},
        {"core", std::make_unique<CWellCoreSet>()},
        {"well", std::make_unique<CWellSet>()},
    };
    for (const auto& target : targets)
    {
        SCOPED_TRACE(target.pszWhat);
        target.pSet->m_pDatabase = &db();
        target.pSet->m_strFilter = "\"UWI\" = ?";
        target.pSet->m_params.AddText(kSampleUwi);
        ASSERT_TRUE(target.pSet->Open(CRecordset::snapshot, nullptr, CRecordset::none));
        EXPECT_FALSE(target.pSet->IsEOF());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SetupCheckTest, kAllBackends, BackendParamName());

TEST(SetupCheck, NoConnectionIsNotChecked)
{
    RecordingUiHooks hooks;
    EXPECT_TRUE(CheckDatabaseSetup(nullptr));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(AfxTakeQuitMessage());
}
} // namespace
