// The record and statement imports through the program's own window on the headless backend, on
// both back ends: a LAS file is opened, a section clicked in the tree, the data type and the combos
// chosen, LAS columns dragged onto the fields, and Import pressed; the rows stored and the boxes
// shown are then checked.

#include "RecordImportScreenFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace screentests;

// Holds a quote, a semicolon and a DROP statement; the expected tables keep it unchanged as a
// remark, and Run checks afterwards that KV_WELL still has its one row.
constexpr const char kInjection[] = "O'Brien; DROP TABLE KV_WELL; --";

// One import as the user does it, and what the database holds afterwards.
struct Scenario
{
    // Used as the SCOPED_TRACE label and as part of the generated test name.
    const char* pszName;
    std::string strFile;
    const char* pszSection;
    int nDataType;
    std::vector<std::pair<const char*, const char*>> mapping; // field <- LAS column
    // Run on the test's own connection before the window starts, leaving rows that the import must
    // keep or replace.
    std::vector<const char*> setup;                           // statements run first
    // -1 leaves the combo as the screen set it. In the survey scenario, item 1 sends the points to
    // group G2: G2's old point at 999 is deleted, and the box shows that DELETE, while G1's point
    // at 999 stays.
    int nGroupItem = -1;                                      // item chosen in the group combo
    // In the DST periods scenario, group item 0 and test item 1 send the periods to run 1, test
    // T2, since neither key is mapped from the file. T2's stale period 9 is replaced, and T1's
    // period 9 is kept.
    int nTestItem = -1;                                       // item chosen in the test combo
    // The tops scenario presses twice after a manual row with ID 4. The first press numbers
    // Viking, Colony and Basal Quartz 5 to 7, and the second 8 to 10, each continuing after the
    // highest ID.
    int nRuns = 1;                                            // Import pressed this many times
    // Run on the program's connection after the last press; its rows, as text, must equal
    // expected.
    const char* pszQuery = "";
    Table expected;
    // PressImport clears the recorded boxes, so only the last press's boxes are compared.
    std::vector<std::string> boxes; // texts of the boxes of the last run, in order
};

// Rebuilt on each call; the instantiation, the test body and the name generator each take a fresh
// copy and index it by the same position.
std::vector<Scenario> Scenarios();

// The parameter is the back end and the scenario's index.
class ImportScreenTest : public ImportScreenFixture,
                         public testing::WithParamInterface<std::tuple<Backend, int>>
{
protected:
    // The first half of the parameter picks the back end; SetUpFor skips the test when that back
    // end cannot be connected.
    void SetUp() override { SetUpFor(std::get<0>(GetParam())); }

    void Run(const Scenario& s)
    {
        // Setup rows go in before Start, so the window opens over them.
        for (const char* pszSQL : s.setup)
            db().ExecuteSQL(pszSQL);
        // An ASSERT inside a helper only returns from the helper, so each call is wrapped to end
        // Run at the first fatal failure.
        ASSERT_NO_FATAL_FAILURE(Start(s.strFile));
        ASSERT_NO_FATAL_FAILURE(
            PrepareAndImport(s.pszSection, s.nDataType, s.mapping, s.nGroupItem, s.nTestItem));
        for (int i = 0; i < s.nRuns; ++i)
            PressImport();
        // For statement imports, the expected boxes hold one DELETE text per key found in the
        // file, then "Imported Successfully".
        EXPECT_EQ(BoxTexts(), s.boxes);
        EXPECT_EQ(Rows(s.pszQuery), s.expected);
        // SetUpFor inserted exactly one well, so any import that added or dropped wells fails
        // here.
        EXPECT_EQ(Rows("SELECT \"UWI\" FROM \"KV_WELL\"").size(), 1u);
    }
};

// Field on the left, LAS column on the right; shared by the two core scenarios.
const std::vector<std::pair<const char*, const char*>> kCoreMapping = {{"ID", "CID"},
                                                                       {"TOP_DEPTH", "CORET"},
                                                                       {"BASE_DEPTH", "COREB"},
                                                                       {"RECOVERED_AMOUNT", "CREC"},
                                                                       {"REMARK", "CREM"}};

// Cores are pressed twice over a row of well OTHER with ID C1. The result is one row each for C1
// to C3 of this well, with OTHER's row untouched. In core_data[2] the second row has no recovery,
// so the null-field box comes before "Import Failed." and only C7 is stored.
std::vector<Scenario> Scenarios()
{
    // Sample and core descriptions share KV_GEOLOGY_DESC_TEXT and differ in DESC_TYPE 'C'. Each
    // import removes the stale rows of its own kind and leaves the other kind's row at depth 1.
    // The scenario names say survey dates are read day first and DST dates month first; the
    // expected timestamps are what each must give. A scenario's position here is its index in the
    // test names.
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

// at() throws rather than reading past the end if the range and the list disagree.
TEST_P(ImportScreenTest, ImportThroughTheForm)
{
    const Scenario s = Scenarios().at(static_cast<size_t>(std::get<1>(GetParam())));
    // Adds the scenario name to every failure raised inside Run.
    SCOPED_TRACE(s.pszName);
    Run(s);
}

// Joins BackendName's text, an underscore and the scenario's name. Generated test names must be
// unique and made only of letters, digits and underscores, which the scenario names keep.
struct ScenarioName
{
    std::string operator()(const testing::TestParamInfo<std::tuple<Backend, int>>& info) const
    {
        return BackendName(std::get<0>(info.param)) + "_" +
               Scenarios().at(static_cast<size_t>(std::get<1>(info.param))).pszName;
    }
};

// Every back end is paired with every index from 0 up to, but not including, the list's size, so
// adding a scenario adds one test per back end.
INSTANTIATE_TEST_SUITE_P(Backends, ImportScreenTest,
                         testing::Combine(kAllBackends,
                                          testing::Range(0, static_cast<int>(Scenarios().size()))),
                         ScenarioName());

// TOPN dragged onto LOG_TOP_MD and TOPT onto FORMATION, an easy slip (the two fields sit side by
// side): every back end refuses the first top's name as a depth, so nothing is stored and the box
// says why; dragged the right way, the same screen stores the three tops.
class SwappedTopsScreenTest : public ImportScreenFixture,
                              public testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override { SetUpFor(GetParam()); }
};

TEST_P(SwappedTopsScreenTest, NameAsDepthStoresNothingAndTheRightMappingStoresTheTops)
{
    // No setup rows: KV_FORMATION starts empty.
    ASSERT_NO_FATAL_FAILURE(Start(Fixture("record_import.las")));
    ASSERT_NO_FATAL_FAILURE(PrepareAndImport(
        "tops_data", IMPORT_FORMATIONS, {{"LOG_TOP_MD", "TOPN"}, {"FORMATION", "TOPT"}}, -1, -1));
    PressImport();
    // Expected: the database's error box, then "Import Failed."; PrintToString shows every text
    // when the count differs.
    ASSERT_EQ(hooks.boxes.size(), 2u) << testing::PrintToString(BoxTexts());
    const RecordedBox& error = hooks.boxes[0];
    // SQLite names the column; PostgreSQL the type, MariaDB both.
    if (GetParam() == Backend::SQLite)
    {
        // Matched whole. The other back ends are matched by substring, since their messages carry
        // more text.
        EXPECT_EQ(error.text, "CHECK constraint failed: LOG_TOP_MD must be a number (19)");
    }
    else if (GetParam() == Backend::PostgreSQL)
    {
        EXPECT_NE(error.text.Find("invalid input syntax for type double precision: \"Viking\""), -1)
            << error.text;
    }
    else
    {
        EXPECT_NE(error.text.Find("Incorrect double value: 'Viking' for column"), -1) << error.text;
    }
    // Left(6) takes exactly the length of "State:".
    EXPECT_EQ(error.caption.Left(6), "State:") << error.caption;
    EXPECT_EQ(hooks.boxes[1].text, "Import Failed.");
    const char* const pszTops =
        "SELECT \"ID\", \"FORMATION\", \"LOG_TOP_MD\" FROM \"KV_FORMATION\" ORDER BY \"ID\"";
    // An empty Table: the failed press left no row in KV_FORMATION.
    EXPECT_EQ(Rows(pszTops), Table{});

    // A mapped field takes no other column until its mapping is removed (its menu).
    for (const char* pszField : {"LOG_TOP_MD", "FORMATION"})
    {
        // Each right-click takes one queued menu choice, so one ID is pushed before each click.
        // Without the removal, the check at the end of Map would fail, since a mapped field takes
        // no other column.
        hooks.menuChoices.push_back(ID_REMOVE_CURVE_MAPPING);
        backend.RightClick(HeadlessBackend::ListItemPoint(View().m_listFields.m_hWnd,
                                                          Row(View().m_listFields, pszField)));
    }
    // TOPT onto LOG_TOP_MD and TOPN onto FORMATION, the right way round.
    ASSERT_NO_FATAL_FAILURE(Map("LOG_TOP_MD", "TOPT"));
    ASSERT_NO_FATAL_FAILURE(Map("FORMATION", "TOPN"));
    // Clears the boxes of the failed press, so only this press's success box is left.
    PressImport();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Imported Successfully."});
    // IDs start at 1 in the empty table, with the depths 1000.5, 1010 and 1020.
    EXPECT_EQ(
        Rows(pszTops),
        (Table{{"1", "Viking", "1000.5"}, {"2", "Colony", "1010"}, {"3", "Basal Quartz", "1020"}}));
}

// Only the back end varies; BackendParamName names each instance.
INSTANTIATE_TEST_SUITE_P(Backends, SwappedTopsScreenTest, kAllBackends, BackendParamName());
} // namespace
