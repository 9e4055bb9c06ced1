// The start-up check of the database's set-up row, and the sample database it passes on.

#include "TablesTestSupport.h"

#include "RecordingUiHooks.h"
#include "database/tables/AllTables.h"
#include "database/tables/CheckDatabaseSetup.h"
#include "framework/core/QuitMessage.h"
#include "tools/make-sample-db/SampleDatabase.h"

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

    void ExpectRefused(const char* pszText)
    {
        RecordingUiHooks hooks;
        EXPECT_FALSE(CheckDatabaseSetup(&db()));
        ASSERT_EQ(hooks.boxes.size(), 1u);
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

// Regression: a database without the set-up table let the exception of the open escape start-up.
TEST_P(SetupCheckTest, MissingTableIsRefusedAsMissingSetup)
{
    ExpectRefused("Missing Database Setup.");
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
