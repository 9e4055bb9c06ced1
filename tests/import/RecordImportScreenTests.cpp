// The record and statement imports through the program's own window on the headless backend, on
// both back ends: a LAS file is opened, a section clicked in the tree, the data type and the combos
// chosen, LAS columns dragged onto the fields, and Import pressed; the rows stored and the boxes
// shown are then checked.

#include "TablesTestSupport.h"
#include "ViewTestsFrame.h"

#include "app/CMainFrame.h"
#include "app/PaneViews.h"
#include "framework/db/CRecordset.h"
#include "import/CImportView.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Table = std::vector<std::vector<std::string>>;

constexpr const char kWell[] = "100010200304W500";
constexpr const char kInjection[] = "O'Brien; DROP TABLE KV_WELL; --";

std::string Fixture(const char* pszName)
{
    return std::string(WELVETRIX_IMPORT_FIXTURES) + "/" + pszName;
}

std::string Corpus(const char* pszName)
{
    return std::string(WELVETRIX_CORPUS_DIR) + "/" + pszName;
}

// One import as the user does it, and what the database holds afterwards.
struct Scenario
{
    const char* pszName;
    std::string strFile;
    const char* pszSection;
    int nDataType;
    std::vector<std::pair<const char*, const char*>> mapping; // field <- LAS column
    std::vector<const char*> setup;                           // statements run first
    int nGroupItem = -1;                                      // item chosen in the group combo
    int nTestItem = -1;                                       // item chosen in the test combo
    int nRuns = 1;                                            // Import pressed this many times
    const char* pszQuery = "";
    Table expected;
    std::vector<std::string> boxes; // texts of the boxes of the last run, in order
};

std::vector<Scenario> Scenarios();

// The parameter is the back end and the scenario's index.
class ImportScreenTest : public testing::TestWithParam<std::tuple<Backend, int>>
{
protected:
    void SetUp() override
    {
        std::string strWhyNot;
        if (!m_test.Connect(std::get<0>(GetParam()), strWhyNot))
            GTEST_SKIP() << strWhyNot;
        m_test.CreateAllTables();
        db().ExecuteSQL("INSERT INTO \"KV_WELL\" (\"UWI\") VALUES ('100010200304W500')");
        viewtests::RegisterViewTestResources();
        app.m_pDatabase = &db();
        app.m_strUwi = kWell;
        app.m_strLog = "1";
    }

    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        // The connection belongs to the test database, not to the program.
        app.m_pDatabase = nullptr;
    }

    void Start(const std::string& strFile)
    {
        ASSERT_TRUE(std::filesystem::exists(strFile)) << "missing test fixture: " << strFile;
        hooks.filePaths.push_back(strFile.c_str());
        app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CWelvetrixDoc),
                                                  RUNTIME_CLASS(CMainFrame), LeftPaneViewClass()));
        CCommandLineInfo cmdInfo;
        ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
        pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(pFrame, nullptr);
        ASSERT_NE(app.m_pImportView, nullptr);
    }

    CImportView& View() { return *app.m_pImportView; }
    CTreeCtrl& Tree()
    {
        return dynamic_cast<CTreeView*>(pFrame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    }

    void ClickSection(const char* pszName)
    {
        CTreeCtrl& tree = Tree();
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        {
            if (tree.GetItemText(h) == pszName)
            {
                backend.Click(HeadlessBackend::TreeItemPoint(tree.m_hWnd, h));
                return;
            }
        }
        ADD_FAILURE() << "no section " << pszName;
    }

    static int Row(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        ADD_FAILURE() << "no row " << pszText;
        return -1;
    }

    // Drags a LAS column onto a field with the mouse, as the user maps it.
    void Map(const char* pszField, const char* pszColumn)
    {
        CListCtrl& columns = View().m_listLasColumns;
        CListCtrl& fields = View().m_listFields;
        const int nColumn = Row(columns, pszColumn);
        const int nField = Row(fields, pszField);
        ASSERT_GE(nColumn, 0);
        ASSERT_GE(nField, 0);
        fields.EnsureVisible(nField, FALSE);
        backend.Drag(HeadlessBackend::ListItemPoint(columns.m_hWnd, nColumn),
                     HeadlessBackend::ListItemPoint(fields.m_hWnd, nField), 50);
        ASSERT_EQ(fields.GetItemText(nField, 1), pszColumn) << pszField;
    }

    Table Rows(const char* pszSQL)
    {
        Table rows;
        CRecordset set(&db());
        set.Open(CRecordset::snapshot, pszSQL, CRecordset::readOnly);
        while (!set.IsEOF())
        {
            std::vector<std::string> row;
            for (short i = 0; i < set.GetODBCFieldCount(); ++i)
            {
                CString strValue;
                set.GetFieldValue(i, strValue);
                std::string s = strValue.GetString();
                // SQLite writes a whole double as "999.0", PostgreSQL as "999".
                if (s.find('.') != std::string::npos &&
                    s.find_first_not_of("0123456789.-") == std::string::npos)
                {
                    while (s.back() == '0')
                        s.pop_back();
                    if (s.back() == '.')
                        s.pop_back();
                }
                // SQLite writes the milliseconds of a timestamp, PostgreSQL none.
                if (s.size() == 23 && s.ends_with(".000"))
                    s.resize(19);
                row.push_back(s);
            }
            rows.push_back(std::move(row));
            set.MoveNext();
        }
        set.Close();
        return rows;
    }

    void Run(const Scenario& s)
    {
        for (const char* pszSQL : s.setup)
            db().ExecuteSQL(pszSQL);
        ASSERT_NO_FATAL_FAILURE(Start(s.strFile));
        ClickSection(s.pszSection);
        ASSERT_EQ(app.m_strSectionKey, s.pszSection);
        backend.SelectComboItem(View().m_comboDataType.m_hWnd, s.nDataType);
        ASSERT_EQ(View().GetDataType(), s.nDataType);
        if (s.nGroupItem >= 0)
            backend.SelectComboItem(View().m_comboGroup.m_hWnd, s.nGroupItem);
        if (s.nTestItem >= 0)
            backend.SelectComboItem(View().m_comboTestNo.m_hWnd, s.nTestItem);
        for (const auto& [pszField, pszColumn] : s.mapping)
            ASSERT_NO_FATAL_FAILURE(Map(pszField, pszColumn));
        for (int i = 0; i < s.nRuns; ++i)
        {
            hooks.boxes.clear();
            backend.ClickControl(View().GetDlgItem(IDC_IMPORT)->m_hWnd);
        }
        std::vector<std::string> texts;
        for (const RecordedBox& box : hooks.boxes)
            texts.emplace_back(box.text.GetString());
        EXPECT_EQ(texts, s.boxes);
        EXPECT_EQ(Rows(s.pszQuery), s.expected);
        EXPECT_EQ(Rows("SELECT \"UWI\" FROM \"KV_WELL\"").size(), 1u);
    }

    CDynaDatabase& db() { return m_test.db; }

    TestDatabase m_test;
    HeadlessBackend backend;
    RecordingUiHooks hooks;
    CWelvetrixApp app;
    CMainFrame* pFrame = nullptr;
};

const std::vector<std::pair<const char*, const char*>> kCoreMapping = {{"ID", "CID"},
                                                                       {"TOP_DEPTH", "CORET"},
                                                                       {"BASE_DEPTH", "COREB"},
                                                                       {"RECOVERED_AMOUNT", "CREC"},
                                                                       {"REMARK", "CREM"}};

std::vector<Scenario> Scenarios()
{
    return {
        {"CoresImportedTwiceKeepOneRowPerIdAndOtherWellsCore",
         Fixture("record_import.las"),
         "core_data[1]",
         IMPORT_CORES,
         kCoreMapping,
         {"INSERT INTO \"KV_WELL_CORE\" (\"UWI\", \"ID\", \"REMARK\") VALUES ('OTHER', 'C1', "
          "'other well')"},
         -1,
         -1,
         2,
         "SELECT \"UWI\", \"ID\", \"TOP_DEPTH\", \"RECOVERED_AMOUNT\", \"REMARK\" FROM "
         "\"KV_WELL_CORE\" ORDER BY \"UWI\", \"ID\"",
         {{kWell, "C1", "1000.5", "9.5", "Good recovery"},
          {kWell, "C2", "1010", "8", kInjection},
          {kWell, "C3", "1020", "10", "Broken"},
          {"OTHER", "C1", "", "", "other well"}},
         {"Imported Successfully."}},
        {"CoreMissingRecoveryOnTheSecondRowKeepsTheFirst",
         Fixture("record_import.las"),
         "core_data[2]",
         IMPORT_CORES,
         kCoreMapping,
         {},
         -1,
         -1,
         1,
         "SELECT \"ID\" FROM \"KV_WELL_CORE\"",
         {{"C7"}},
         {"The Core Recovered Amount field cannot be null.", "Import Failed."}},
        {"TopsImportedTwiceAreNumberedOnAfterTheHighest",
         Fixture("record_import.las"),
         "tops_data",
         IMPORT_FORMATIONS,
         {{"FORMATION", "TOPN"}, {"LOG_TOP_MD", "TOPT"}},
         {"INSERT INTO \"KV_FORMATION\" (\"UWI\", \"ID\", \"FORMATION\") VALUES "
          "('100010200304W500', 4, 'Manual')"},
         -1,
         -1,
         2,
         "SELECT \"ID\", \"FORMATION\" FROM \"KV_FORMATION\" ORDER BY \"ID\"",
         {{"4", "Manual"},
          {"5", "Viking"},
          {"6", "Colony"},
          {"7", "Basal Quartz"},
          {"8", "Viking"},
          {"9", "Colony"},
          {"10", "Basal Quartz"}},
         {"Imported Successfully."}},
        {"SampleDescriptionsLeaveCoreDescriptions",
         Corpus("3.0/las-30a-revised-2010.las"),
         "core_data[2]",
         IMPORT_SAMPLE_DESCRIPTIONS,
         {{"TOP_DEPTH", "CORET"}, {"BASE_DEPTH", "COREB"}, {"HEADING", "CDES"}},
         {"INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'core', 'C')",
          "INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\") VALUES ('100010200304W500', 1, 2, 'stale sample')"},
         -1,
         -1,
         1,
         "SELECT \"TOP_DEPTH\", \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\" ORDER BY \"TOP_DEPTH\"",
         {{"1", "core"},
          {"655.5", "Long cylindrical hunk of rock"},
          {"661.2", "Long broken hunk of rock"},
          {"675", "Debris only"}},
         {"Imported Successfully."}},
        {"CoreDescriptionsLeaveSampleDescriptions",
         Corpus("3.0/las-30a-revised-2010.las"),
         "core_data[1]",
         IMPORT_CORE_DESCRIPTIONS,
         {{"TOP_DEPTH", "CORET"}, {"BASE_DEPTH", "COREB"}, {"HEADING", "CDES"}},
         {"INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'stale core', 'C')",
          "INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\") VALUES ('100010200304W500', 1, 2, 'sample')"},
         -1,
         -1,
         1,
         "SELECT \"DESC_TYPE\", \"TOP_DEPTH\", \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\" "
         "ORDER BY \"TOP_DEPTH\"",
         {{"", "1", "sample"},
          {"C", "545.5", "Long cylindrical hunk of rock"},
          {"C", "551.2", "Long broken hunk of rock"},
          {"C", "575", "Debris only"}},
         {"Imported Successfully."}},
        {"SurveyPointsGoIntoTheChosenGroup",
         Corpus("3.0/las-30a-revised-2010.las"),
         "inclinometry_data",
         IMPORT_SURVEYS,
         {{"MEASURED_DEPTH", "MD"}, {"TV_DEPTH", "TVD"}},
         {"INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\") VALUES "
          "('100010200304W500', 'G1')",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\") VALUES "
          "('100010200304W500', 'G2')",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
          "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G1', 999)",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
          "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G2', 999)"},
         1,
         -1,
         1,
         "SELECT \"DIR_SURVEY_ID\", \"MEASURED_DEPTH\", \"TV_DEPTH\" FROM "
         "\"KV_DIRECTIONAL_SURVEY_POINT\" ORDER BY \"DIR_SURVEY_ID\", \"MEASURED_DEPTH\"",
         {{"G1", "999", ""},
          {"G2", "0", "0"},
          {"G2", "100", "100"},
          {"G2", "200", "198.34"},
          {"G2", "300", "295.44"},
          {"G2", "400", "390.71"},
          {"G2", "500", "482.85"},
          {"G2", "600", "571.9"}},
         {"DELETE FROM KV_DIRECTIONAL_SURVEY_POINT WHERE UWI = '100010200304W500' AND "
          "DIR_SURVEY_ID = 'G2'",
          "Imported Successfully"}},
        {"SurveyGroupsReadDatesDayFirst",
         Fixture("statement_import.las"),
         "inclinometry_data",
         IMPORT_SURVEY_GROUP,
         {{"ID", "SID"}, {"SURVEY_DATE", "SDAT"}, {"REMARK", "SREM"}},
         {},
         -1,
         -1,
         1,
         "SELECT \"ID\", \"SURVEY_DATE\", \"REMARK\" FROM \"KV_DIRECTIONAL_SURVEY\" "
         "ORDER BY \"ID\", \"REMARK\"",
         {{"A", "2020-04-03 00:00:00", "first A"},
          {"A", "2020-04-03 00:00:00", "second A"},
          {"B", "2019-12-25 00:00:00", "only B"}},
         {"DELETE FROM KV_DIRECTIONAL_SURVEY WHERE UWI = '100010200304W500' AND ID = 'A'",
          "DELETE FROM KV_DIRECTIONAL_SURVEY WHERE UWI = '100010200304W500' AND ID = 'B'",
          "Imported Successfully"}},
        {"DstJobsWithMappedKeysReadDatesMonthFirst",
         Fixture("statement_import.las"),
         "test_data",
         IMPORT_DST_JOB,
         {{"RUN_NO", "RUN"},
          {"TEST_NO", "TNO"},
          {"TEST_TYPE", "TTYP"},
          {"TEST_DATE", "TDAT"},
          {"GENERAL_REMARK", "TREM"}},
         {"INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
          "\"TEST_TYPE\") VALUES ('100010200304W500', 1, '2', 'OLD')"},
         -1,
         -1,
         1,
         "SELECT \"RUN_NO\", \"TEST_NO\", \"TEST_DATE\", \"GENERAL_REMARK\" FROM "
         "\"KV_WELL_FORMATION_TEST\" ORDER BY \"RUN_NO\", \"TEST_NO\"",
         {{"1", "1", "2020-03-04 00:00:00", kInjection},
          {"1", "2", "2020-03-05 00:00:00", "second test"},
          {"2", "1", "", ""}},
         {"DELETE FROM KV_WELL_FORMATION_TEST WHERE UWI = '100010200304W500' AND RUN_NO = '1' "
          "AND TEST_NO = '1'",
          "DELETE FROM KV_WELL_FORMATION_TEST WHERE UWI = '100010200304W500' AND RUN_NO = '1' "
          "AND TEST_NO = '2'",
          "DELETE FROM KV_WELL_FORMATION_TEST WHERE UWI = '100010200304W500' AND RUN_NO = '2' "
          "AND TEST_NO = '1'",
          "Imported Successfully"}},
        {"DstPeriodsWithUnmappedKeysGoToTheChosenRunAndTest",
         Fixture("dst_periods.las"),
         "test_data",
         IMPORT_DST,
         {{"PERIOD_OBS_NO", "PNO"}, {"PERIOD_TYPE", "PTYP"}, {"TEST_TYPE", "TTYP"}},
         {"INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"UWI\", \"RUN_NO\", \"TEST_NO\") VALUES "
          "('100010200304W500', 1, 'T1')",
          "INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"UWI\", \"RUN_NO\", \"TEST_NO\") VALUES "
          "('100010200304W500', 1, 'T2')",
          "INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
          "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, 'T2', 9, 'stale')",
          "INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
          "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, 'T1', 9, 'kept')"},
         0,
         1,
         1,
         "SELECT \"RUN_NO\", \"TEST_NO\", \"PERIOD_OBS_NO\", \"PERIOD_TYPE\" FROM "
         "\"KV_WELL_TEST_PERIOD\" ORDER BY \"TEST_NO\", \"PERIOD_OBS_NO\"",
         {{"1", "T1", "9", "kept"},
          {"1", "T2", "1", "Initial flow"},
          {"1", "T2", "2", "Initial shut-in"},
          {"1", "T2", "3", "Final flow"}},
         {"DELETE FROM KV_WELL_TEST_PERIOD WHERE UWI = '100010200304W500' AND RUN_NO = '1' AND "
          "TEST_NO = 'T2'",
          "Imported Successfully"}},
    };
}

TEST_P(ImportScreenTest, ImportThroughTheForm)
{
    const Scenario s = Scenarios().at(static_cast<size_t>(std::get<1>(GetParam())));
    SCOPED_TRACE(s.pszName);
    Run(s);
}

struct ScenarioName
{
    std::string operator()(const testing::TestParamInfo<std::tuple<Backend, int>>& info) const
    {
        return BackendName(std::get<0>(info.param)) + "_" +
               Scenarios().at(static_cast<size_t>(std::get<1>(info.param))).pszName;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, ImportScreenTest,
                         testing::Combine(kBothBackends,
                                          testing::Range(0, static_cast<int>(Scenarios().size()))),
                         ScenarioName());
} // namespace
