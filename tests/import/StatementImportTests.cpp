// Statement imports of survey groups, survey points, DST jobs and DST periods on both back ends,
// from the small LAS 3.0 fixtures and from the corpus.

#include "RecordImportTestSupport.h"

#include "OdbcCallTrace.h"
#include "import/StatementImportCore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Table = std::vector<std::vector<std::string>>;

class StatementImportTest : public ImportDbTest
{
protected:
    StatementImportResult Import(int nDataType, const char* pszTable, const char* pszSection,
                                 ImportFieldList fields)
    {
        StatementImportRequest request;
        request.pDatabase = &db();
        request.pLas = &m_las;
        request.strSection = pszSection;
        request.strUwi = kWell;
        request.strTargetTable = pszTable;
        EXPECT_TRUE(GetStatementKeyColumns(nDataType, request.keyColumns));
        request.fields = std::move(fields);
        return RunStatementImport(request, m_strGroup, m_strTestNo);
    }

    // The boxes that showed a delete statement (empty caption).
    std::vector<std::string> DeleteBoxes()
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : m_hooks.boxes)
            if (box.caption.IsEmpty())
                texts.emplace_back(box.text.GetString());
        return texts;
    }

    CString m_strGroup;
    CString m_strTestNo;
};

// Points of the corpus inclinometry section go into the group chosen in the combo; that group's
// stored points are deleted once, other groups keep theirs.
TEST_P(StatementImportTest, SurveyPointsGoIntoTheChosenGroup)
{
    ASSERT_NO_FATAL_FAILURE(Load(CorpusPath(kCorpusLas30)));
    Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
         "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G1', 999)");
    Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
         "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G2', 999)");
    m_strGroup = "G1";
    const ImportFieldList fields = {{"DIR_SURVEY_ID", ""},
                                    {"MEASURED_DEPTH", "MD"},
                                    {"TV_DEPTH", "tvd"},
                                    {"DEVIATION_ANGLE", "DEVI"},
                                    {"DEVIATION_AZIMUTH", "AZIM"}};
    StatementImportResult result =
        Import(2, "KV_DIRECTIONAL_SURVEY_POINT", "inclinometry_data", fields);
    EXPECT_EQ(result.outcome, StatementImportOutcome::Succeeded);
    EXPECT_EQ(result.nInserted, 7);
    EXPECT_EQ(DeleteBoxes(),
              (std::vector<std::string>{"DELETE FROM KV_DIRECTIONAL_SURVEY_POINT WHERE UWI = "
                                        "'100010200304W500' AND DIR_SURVEY_ID = 'G1'"}));
    EXPECT_EQ(m_hooks.boxes.back().text, "Imported Successfully");
    EXPECT_EQ(m_hooks.boxes.back().caption, "Import Message");

    const Table g1 = Rows("SELECT \"MEASURED_DEPTH\", \"TV_DEPTH\", \"DEVIATION_AZIMUTH\" FROM "
                          "\"KV_DIRECTIONAL_SURVEY_POINT\" WHERE \"DIR_SURVEY_ID\" = 'G1' "
                          "ORDER BY \"MEASURED_DEPTH\"");
    ASSERT_EQ(g1.size(), 7u);
    EXPECT_EQ(g1[2], (std::vector<std::string>{"200", "198.34", "284.86"}));
    EXPECT_EQ(Rows("SELECT \"MEASURED_DEPTH\" FROM \"KV_DIRECTIONAL_SURVEY_POINT\" "
                   "WHERE \"DIR_SURVEY_ID\" = 'G2'"),
              (Table{{"999"}}));
}

// Survey groups keyed by a mapped ID that goes A, B, A: each ID's stored group is deleted once, so
// the second A keeps the first; dates read day first under DD/MM/YYYY.
TEST_P(StatementImportTest, SurveyGroupKeyThatComesBackKeepsRowsJustImported)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("statement_import.las")));
    Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\", \"REMARK\") "
         "VALUES ('100010200304W500', 'A', 'stale')");
    Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\", \"REMARK\") "
         "VALUES ('100010200304W500', 'C', 'kept')");
    Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\", \"REMARK\") "
         "VALUES ('OTHER WELL', 'B', 'other well')");
    const ImportFieldList fields = {
        {"ID", "SID"}, {"SURVEY_COMPANY", "SCO"}, {"survey_date", "SDAT"}, {"REMARK", "SREM"}};
    StatementImportResult result = Import(1, "KV_DIRECTIONAL_SURVEY", "inclinometry_data", fields);
    EXPECT_EQ(result.outcome, StatementImportOutcome::Succeeded);
    EXPECT_EQ(result.nInserted, 3);
    EXPECT_EQ(result.nDeletes, 2);
    EXPECT_EQ(m_strGroup, "A");

    const Table rows = Rows("SELECT \"UWI\", \"ID\", \"SURVEY_COMPANY\", \"SURVEY_DATE\", "
                            "\"REMARK\", \"VERT_SECTION_PLANE\" FROM \"KV_DIRECTIONAL_SURVEY\" "
                            "ORDER BY \"UWI\", \"ID\", \"REMARK\"");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][1], "A");
    EXPECT_EQ(rows[0][4], "first A");
    EXPECT_EQ(rows[0][3].substr(0, 10), "2020-04-03");
    EXPECT_EQ(rows[0][5], ""); // not mapped: NULL
    EXPECT_EQ(rows[1][4], "second A");
    EXPECT_EQ(rows[2][1], "B");
    EXPECT_EQ(rows[2][3].substr(0, 10), "2019-12-25");
    EXPECT_EQ(rows[3][4], "kept");
    EXPECT_EQ(rows[4][4], "other well");
}

// DST jobs with run and test number mapped: every distinct (run, test) is replaced once, a date
// reads month first under MM/DD/YYYY, NULL becomes NULL and a hostile text is stored as written.
TEST_P(StatementImportTest, DstJobsWithMappedKeys)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("statement_import.las")));
    for (const char* pszRow : {"1, '1', 'OLD'", "1, '2', 'OLD'", "3, '1', 'KEPT'"})
        Exec(CString("INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"RUN_NO\", \"TEST_NO\", "
                     "\"TEST_TYPE\", \"UWI\") VALUES (") +
             pszRow + ", '100010200304W500')");
    const ImportFieldList fields = {{"RUN_NO", "RUN"},      {"TEST_NO", "TNO"},
                                    {"TEST_TYPE", "TTYP"},  {"TEST_DATE", "TDAT"},
                                    {"TOP_DEPTH", "TTOP"},  {"GENERAL_REMARK", "TREM"},
                                    {"TESTING_COMPANY", ""}};
    m_strGroup = "9";
    m_strTestNo = "9";
    StatementImportResult result = Import(5, "KV_WELL_FORMATION_TEST", "test_data", fields);
    EXPECT_EQ(result.outcome, StatementImportOutcome::Succeeded);
    EXPECT_EQ(result.nInserted, 3);
    EXPECT_EQ(DeleteBoxes().size(), 3u);
    EXPECT_EQ(DeleteBoxes()[0], "DELETE FROM KV_WELL_FORMATION_TEST WHERE UWI = "
                                "'100010200304W500' AND RUN_NO = '1' AND TEST_NO = '1'");

    const Table rows = Rows("SELECT \"RUN_NO\", \"TEST_NO\", \"TEST_TYPE\", \"TEST_DATE\", "
                            "\"TOP_DEPTH\", \"GENERAL_REMARK\" FROM \"KV_WELL_FORMATION_TEST\" "
                            "ORDER BY \"RUN_NO\", \"TEST_NO\"");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][3].substr(0, 10), "2020-03-04");
    EXPECT_EQ(rows[0][5], kInjection);
    EXPECT_EQ(rows[1][3].substr(0, 10), "2020-03-05");
    EXPECT_EQ(rows[2][0], "2");
    EXPECT_EQ(rows[2][3], ""); // NULL date
    EXPECT_EQ(rows[2][5], ""); // the text NULL
    EXPECT_EQ(rows[3][2], "KEPT");
    EXPECT_EQ(Rows("SELECT \"UWI\" FROM \"KV_WELL\"").size(), 1u);
}

// DST periods with run and test number not mapped: every period goes to the run and test of the
// combos, whose stored periods are deleted once, before the first row.
TEST_P(StatementImportTest, DstPeriodsWithUnmappedKeys)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("dst_periods.las")));
    Exec("INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
         "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, '2', 1, 'stale')");
    Exec("INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
         "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, '1', 1, 'kept')");
    const ImportFieldList fields = {{"RUN_NO", ""},          {"TEST_NO", ""},
                                    {"TEST_TYPE", "TTYP"},   {"PERIOD_OBS_NO", "PNO"},
                                    {"PERIOD_TYPE", "PTYP"}, {"DURATION", "DUR"}};
    m_strGroup = "1";
    m_strTestNo = "2";
    StatementImportResult result = Import(6, "KV_WELL_TEST_PERIOD", "test_data", fields);
    EXPECT_EQ(result.outcome, StatementImportOutcome::Succeeded);
    EXPECT_EQ(result.nInserted, 3);
    EXPECT_EQ(result.nDeletes, 1);
    const Table rows = Rows("SELECT \"RUN_NO\", \"TEST_NO\", \"PERIOD_OBS_NO\", \"PERIOD_TYPE\", "
                            "\"DURATION\" FROM \"KV_WELL_TEST_PERIOD\" "
                            "ORDER BY \"TEST_NO\", \"PERIOD_OBS_NO\"");
    const Table expected = {{"1", "1", "1", "kept", ""},
                            {"1", "2", "1", "Initial flow", "5"},
                            {"1", "2", "2", "Initial shut-in", "30"},
                            {"1", "2", "3", "Final flow", "60"}};
    EXPECT_EQ(rows, expected);
}

// A one-column section whose first values are empty ("") stores every row's own value, the empty
// ones as NULL: each value is read from the model by its row, and a block of empty rows before the
// others once threw that lookup off.
TEST_P(StatementImportTest, OneColumnWhoseFirstValuesAreEmptyStoresEveryRowsValue)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("dst_periods_first_types_empty.las")));
    m_strGroup = "1";
    m_strTestNo = "2";
    StatementImportResult result =
        Import(6, "KV_WELL_TEST_PERIOD", "test_data",
               {{"RUN_NO", ""}, {"TEST_NO", ""}, {"PERIOD_TYPE", "PTYP"}});
    EXPECT_EQ(result.outcome, StatementImportOutcome::Succeeded);
    EXPECT_EQ(result.nInserted, 9);
    // Sorted here: the databases put NULL at different ends of an ORDER BY.
    Table rows = Rows("SELECT \"PERIOD_TYPE\" FROM \"KV_WELL_TEST_PERIOD\"");
    std::sort(rows.begin(), rows.end());
    const Table expected = {{""},
                            {""},
                            {""},
                            {"Final flow"},
                            {"Final shut-in"},
                            {"Initial flow"},
                            {"Initial shut-in"},
                            {"Second flow"},
                            {"Second shut-in"}};
    EXPECT_EQ(rows, expected);
}

// A value the database cannot convert: every back end refuses it (PostgreSQL and MariaDB, in strict
// mode, by the column's type, SQLite by the tables' constraint, which names the column), so the
// import stops at that row and keeps nothing of itself, the stored test its first row replaced
// included. A text only partly a number is refused as a word is (MariaDB's driver reports its
// server's refusal of one as a success).
TEST_P(StatementImportTest, RefusedValueStopsAtItsRow)
{
    for (const char* pszValue : {"deep", "1510 m", "12abc"})
    {
        SCOPED_TRACE(pszValue);
        Exec("DELETE FROM \"KV_WELL_FORMATION_TEST\"");
        m_hooks.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(
            LoadFixtureWith("dst_bad_number.las", "1,2,deep", std::string("1,2,") + pszValue));
        Exec("INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
             "\"TEST_TYPE\") VALUES ('100010200304W500', 1, '2', 'OLD')");
        StatementImportResult result =
            Import(5, "KV_WELL_FORMATION_TEST", "test_data",
                   {{"RUN_NO", "RUN"}, {"TEST_NO", "TNO"}, {"TOP_DEPTH", "TTOP"}});
        const Table rows = Rows("SELECT \"TEST_NO\", \"TEST_TYPE\", \"TOP_DEPTH\" FROM "
                                "\"KV_WELL_FORMATION_TEST\" ORDER BY \"TEST_NO\"");
        EXPECT_EQ(result.outcome, StatementImportOutcome::Failed);
        EXPECT_EQ(result.nInserted, 0);
        ASSERT_FALSE(m_hooks.boxes.empty());
        const CString& strText = m_hooks.boxes.back().text;
        EXPECT_EQ(strText.Left(14), "Import Failed\n");
        EXPECT_NE(strText.Find("Nothing was changed"), -1);
        if (GetParam() == Backend::SQLite)
        {
            EXPECT_NE(strText.Find("\nCHECK constraint failed: TOP_DEPTH must be a number"), -1)
                << strText;
        }
        EXPECT_EQ(rows, (Table{{"2", "OLD", ""}}));
        EXPECT_FALSE(db().InTransaction());
    }
}

TEST_P(StatementImportTest, DatabaseErrorRollsBackAndSaysFailed)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("dst_periods.las")));
    Exec("DROP TABLE \"KV_WELL_TEST_PERIOD\"");
    m_strGroup = "1";
    m_strTestNo = "2";
    StatementImportResult result =
        Import(6, "KV_WELL_TEST_PERIOD", "test_data", {{"PERIOD_OBS_NO", "PNO"}});
    EXPECT_EQ(result.outcome, StatementImportOutcome::Failed);
    // One box: the closing box says why, and that the import changed nothing.
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
    const CString& strText = m_hooks.boxes[0].text;
    EXPECT_EQ(strText.Left(14), "Import Failed\n") << strText;
    EXPECT_NE(strText.Find("KV_WELL_TEST_PERIOD"), -1) << "the driver's reason: " << strText;
    EXPECT_EQ(strText.Right(73),
              "\nNothing was changed: the stored rows are as they were before the import.");
    EXPECT_EQ(m_hooks.boxes[0].caption, "Import Message");
    EXPECT_FALSE(db().InTransaction());
}

TEST_P(StatementImportTest, SectionWithoutDataSetDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("dst_periods.las")));
    StatementImportResult result = Import(6, "KV_WELL_TEST_PERIOD", "no_such_data", {});
    EXPECT_EQ(result.outcome, StatementImportOutcome::NotRun);
    EXPECT_TRUE(m_hooks.boxes.empty());
}

// The target table holds 200,000 points of another well. Learning its columns reads none of them:
// the import's only query (the column lookup; everything else it sends is a delete or an insert)
// fetches no row, and the import stores its points.
TEST_P(StatementImportTest, ColumnsOfALargeTableAreLearntWithoutReadingItsRows)
{
    ASSERT_NO_FATAL_FAILURE(Load(CorpusPath(kCorpusLas30)));
    if (GetParam() == Backend::PostgreSQL)
        Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
             "\"MEASURED_DEPTH\") SELECT 'BIG WELL', 'B', i FROM generate_series(1, 200000) AS i");
    else if (GetParam() == Backend::MariaDB)
        Exec("INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
             "\"MEASURED_DEPTH\") SELECT 'BIG WELL', 'B', seq FROM seq_1_to_200000");
    else
        Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
             "INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
             "\"MEASURED_DEPTH\") SELECT 'BIG WELL', 'B', i FROM n");
    m_strGroup = "G1";
    StatementImportResult result;
    std::vector<OdbcCallTrace::Query> queries;
    {
        OdbcCallTrace trace(db().GetConnectionHandle());
        result = Import(2, "KV_DIRECTIONAL_SURVEY_POINT", "inclinometry_data",
                        {{"DIR_SURVEY_ID", ""}, {"MEASURED_DEPTH", "MD"}});
        trace.Stop();
        queries = trace.QueriesHolding("SELECT");
    }
    EXPECT_EQ(result.outcome, StatementImportOutcome::Succeeded);
    EXPECT_EQ(result.nInserted, 7);
    ASSERT_EQ(queries.size(), 1u);
    // The target's own columns, in bind order.
    EXPECT_EQ(queries[0].strSQL.rfind("SELECT \"UWI\",\"DIR_SURVEY_ID\",\"MEASURED_DEPTH\"", 0), 0u)
        << queries[0].strSQL;
    EXPECT_EQ(queries[0].nRowsFetched, 0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"KV_DIRECTIONAL_SURVEY_POINT\""), (Table{{"200007"}}));
}

TEST(StatementImportTypes, OdbcTwoAndThreeCodesAreRecognised)
{
    for (int nType : {1, 12, -1, -9, -10})
        EXPECT_TRUE(IsTextSqlType(nType)) << nType;
    for (int nType : {11, 93})
        EXPECT_TRUE(IsTimestampSqlType(nType)) << nType;
    for (int nType : {2, 3, 4, 6, 8, 9, 91, -4})
    {
        EXPECT_FALSE(IsTextSqlType(nType)) << nType;
        EXPECT_FALSE(IsTimestampSqlType(nType)) << nType;
    }
    CStringArray keys;
    EXPECT_TRUE(GetStatementKeyColumns(5, keys));
    ASSERT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(keys[0], "RUN_NO");
    EXPECT_EQ(keys[1], "TEST_NO");
    EXPECT_FALSE(GetStatementKeyColumns(3, keys));
    EXPECT_EQ(keys.GetSize(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementImportTest, kAllBackends, BackendParamName());
} // namespace
