// Imports that replace stored rows (descriptions, survey points of a group, DST periods of a test)
// through the program's window, when the database fails part way: a row the database refuses, or
// the session lost (PostgreSQL ends it from a trigger; SQLite, which has no server to lose, has its
// file held by another connection so that the import cannot commit). Either way the stored rows
// are exactly those that were there before and the closing box says that nothing was changed; once
// the cause is gone the same screen stores every row.

#include "RecordImportScreenFixture.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace screentests;

enum class Cause
{
    RefusedRow,  // a CHECK constraint (PostgreSQL) or a trigger (SQLite) refuses one row
    SessionLost, // PostgreSQL: the session ends inside one row; SQLite: the file is locked
};

struct ReplaceCase
{
    const char* pszName;
    std::string strFile;
    const char* pszSection;
    int nDataType;
    std::vector<std::pair<const char*, const char*>> mapping; // field <- LAS column
    int nGroupItem;
    int nTestItem;
    std::vector<const char*> stored; // the rows there before the import
    const char* pszTable;
    const char* pszFailingRow; // a condition on NEW that only one row of the import meets
    const char* pszCheck;      // a constraint that this row breaks
    const char* pszQuery;
    Table before;
    Table after;
    bool bStatement; // a statement import: a delete box first, texts without the full stop
};

std::vector<ReplaceCase> Cases()
{
    return {
        {"CoreDescriptions",
         Corpus("3.0/las-30a-revised-2010.las"),
         "core_data[1]",
         IMPORT_CORE_DESCRIPTIONS,
         {{"TOP_DEPTH", "CORET"}, {"BASE_DEPTH", "COREB"}, {"HEADING", "CDES"}},
         -1,
         -1,
         {"INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'old one', 'C')",
          "INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 2, 3, 'old two', 'C')",
          "INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 3, 4, 'old three', 'C')",
          "INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
          "\"HEADING\") VALUES ('100010200304W500', 4, 5, 'sample')"},
         "KV_GEOLOGY_DESC_TEXT",
         "NEW.\"HEADING\" = 'Debris only'",
         "\"HEADING\" <> 'Debris only'",
         "SELECT \"DESC_TYPE\", \"TOP_DEPTH\", \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\" "
         "ORDER BY \"TOP_DEPTH\"",
         {{"C", "1", "old one"},
          {"C", "2", "old two"},
          {"C", "3", "old three"},
          {"", "4", "sample"}},
         {{"", "4", "sample"},
          {"C", "545.5", "Long cylindrical hunk of rock"},
          {"C", "551.2", "Long broken hunk of rock"},
          {"C", "575", "Debris only"}},
         false},
        {"SurveyPointsOfAGroup",
         Corpus("3.0/las-30a-revised-2010.las"),
         "inclinometry_data",
         IMPORT_SURVEYS,
         {{"MEASURED_DEPTH", "MD"}, {"TV_DEPTH", "TVD"}},
         1,
         -1,
         {"INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\") VALUES "
          "('100010200304W500', 'G1')",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\") VALUES "
          "('100010200304W500', 'G2')",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
          "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G1', 999)",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
          "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G2', 999)",
          "INSERT INTO \"KV_DIRECTIONAL_SURVEY_POINT\" (\"UWI\", \"DIR_SURVEY_ID\", "
          "\"MEASURED_DEPTH\") VALUES ('100010200304W500', 'G2', 1000)"},
         "KV_DIRECTIONAL_SURVEY_POINT",
         "NEW.\"MEASURED_DEPTH\" = 300",
         "\"MEASURED_DEPTH\" <> 300",
         "SELECT \"DIR_SURVEY_ID\", \"MEASURED_DEPTH\" FROM \"KV_DIRECTIONAL_SURVEY_POINT\" "
         "ORDER BY \"DIR_SURVEY_ID\", \"MEASURED_DEPTH\"",
         {{"G1", "999"}, {"G2", "999"}, {"G2", "1000"}},
         {{"G1", "999"},
          {"G2", "0"},
          {"G2", "100"},
          {"G2", "200"},
          {"G2", "300"},
          {"G2", "400"},
          {"G2", "500"},
          {"G2", "600"}},
         true},
        {"DstPeriodsOfATest",
         Fixture("dst_periods.las"),
         "test_data",
         IMPORT_DST,
         {{"PERIOD_OBS_NO", "PNO"}, {"PERIOD_TYPE", "PTYP"}},
         0,
         1,
         {"INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"UWI\", \"RUN_NO\", \"TEST_NO\") VALUES "
          "('100010200304W500', 1, 'T1')",
          "INSERT INTO \"KV_WELL_FORMATION_TEST\" (\"UWI\", \"RUN_NO\", \"TEST_NO\") VALUES "
          "('100010200304W500', 1, 'T2')",
          "INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
          "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, 'T2', 8, 'old')",
          "INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
          "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, 'T2', 9, 'older')",
          "INSERT INTO \"KV_WELL_TEST_PERIOD\" (\"UWI\", \"RUN_NO\", \"TEST_NO\", "
          "\"PERIOD_OBS_NO\", \"PERIOD_TYPE\") VALUES ('100010200304W500', 1, 'T1', 9, 'kept')"},
         "KV_WELL_TEST_PERIOD",
         "NEW.\"PERIOD_OBS_NO\" = 2",
         "\"PERIOD_OBS_NO\" <> 2",
         "SELECT \"TEST_NO\", \"PERIOD_OBS_NO\", \"PERIOD_TYPE\" FROM \"KV_WELL_TEST_PERIOD\" "
         "ORDER BY \"TEST_NO\", \"PERIOD_OBS_NO\"",
         {{"T1", "9", "kept"}, {"T2", "8", "old"}, {"T2", "9", "older"}},
         {{"T1", "9", "kept"},
          {"T2", "1", "Initial flow"},
          {"T2", "2", "Initial shut-in"},
          {"T2", "3", "Final flow"}},
         true},
    };
}

class ReplacingImportScreenTest
    : public ImportScreenFixture,
      public testing::WithParamInterface<std::tuple<Backend, int, Cause>>
{
protected:
    void SetUp() override { SetUpFor(std::get<0>(GetParam())); }

    void TearDown() override
    {
        UnlockSqliteFile();
        ImportScreenFixture::TearDown();
    }

    bool IsPostgreSQL() const { return m_backend == Backend::PostgreSQL; }

    // The failing row meets a trigger on SQLite and a constraint on PostgreSQL.
    void RefuseTheRow(const ReplaceCase& c)
    {
        if (IsPostgreSQL())
            db().ExecuteSQL("ALTER TABLE \"" + CString(c.pszTable) +
                            "\" ADD CONSTRAINT refuse_row CHECK (" + c.pszCheck + ")");
        else
            db().ExecuteSQL("CREATE TRIGGER refuse_row BEFORE INSERT ON \"" + CString(c.pszTable) +
                            "\" WHEN " + c.pszFailingRow +
                            " BEGIN SELECT RAISE(ABORT, 'row refused'); END");
    }

    void AcceptTheRow(const ReplaceCase& c)
    {
        if (IsPostgreSQL())
            db().ExecuteSQL("ALTER TABLE \"" + CString(c.pszTable) +
                            "\" DROP CONSTRAINT refuse_row");
        else
            db().ExecuteSQL("DROP TRIGGER refuse_row");
    }

    // PostgreSQL: the program's session ends itself when it inserts the failing row. A second
    // connection to the same schema survives it, to look at the rows and drop the trigger.
    void EndTheSessionAtTheRow(const ReplaceCase& c)
    {
        m_strConnect = db().GetConnect();
        m_strSchema = Rows("SELECT current_schema()").at(0).at(0).c_str();
        db().ExecuteSQL("CREATE FUNCTION end_own_session() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; "
                        "END $$");
        db().ExecuteSQL("CREATE TRIGGER end_at_row BEFORE INSERT ON \"" + CString(c.pszTable) +
                        "\" FOR EACH ROW WHEN (" + c.pszFailingRow +
                        ") EXECUTE FUNCTION end_own_session()");
        ASSERT_TRUE(m_admin.Open(nullptr, FALSE, FALSE, m_strConnect));
        m_admin.ExecuteSQL("SET search_path TO " + m_strSchema);
    }

    // The program's connection comes back, as after restarting the program.
    void Reconnect(const ReplaceCase& c)
    {
        m_admin.ExecuteSQL("DROP TRIGGER end_at_row ON \"" + CString(c.pszTable) + "\"");
        db().Close();
        ASSERT_TRUE(db().Open(nullptr, FALSE, FALSE, m_strConnect));
        db().ExecuteSQL("SET search_path TO " + m_strSchema);
    }

    // SQLite: the program's connection waits only half a second for a lock, and another
    // connection reads the file inside a transaction, so the import may write but cannot commit.
    void PrepareSqliteLock()
    {
        const std::string strFile =
            Rows("SELECT \"file\" FROM pragma_database_list WHERE \"name\" = 'main'").at(0).at(0);
        const CString strConnect =
            "ODBC;DSN=" + CDatabase::QuoteConnectValue(std::getenv("WELVETRIX_TEST_DSN_SQLITE")) +
            ";Database=" + CDatabase::QuoteConnectValue(strFile.c_str()) + ";Timeout=500;";
        db().Close();
        ASSERT_TRUE(db().Open(nullptr, FALSE, FALSE, strConnect));
        ASSERT_TRUE(m_locker.Open(nullptr, FALSE, FALSE, strConnect));
    }

    void LockSqliteFile()
    {
        m_locker.ExecuteSQL("BEGIN");
        ASSERT_EQ(Rows("SELECT \"UWI\" FROM \"KV_WELL\"", &m_locker).size(), 1u);
    }

    void UnlockSqliteFile()
    {
        if (m_locker.IsOpen())
        {
            m_locker.ExecuteSQL("COMMIT");
            m_locker.Close();
        }
    }

    CString m_strConnect;
    CString m_strSchema;
    CDatabase m_admin;
    CDatabase m_locker;
};

TEST_P(ReplacingImportScreenTest, FailurePartWayKeepsTheStoredRowsAndNothingNew)
{
    const ReplaceCase c = Cases().at(static_cast<size_t>(std::get<1>(GetParam())));
    const Cause cause = std::get<2>(GetParam());
    const bool bLocked = cause == Cause::SessionLost && !IsPostgreSQL();
    const bool bSessionEnds = cause == Cause::SessionLost && IsPostgreSQL();
    if (bLocked)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareSqliteLock());
    }
    for (const char* pszSQL : c.stored)
        db().ExecuteSQL(pszSQL);
    ASSERT_EQ(Rows(c.pszQuery), c.before);
    if (cause == Cause::RefusedRow)
    {
        RefuseTheRow(c);
    }
    else if (bSessionEnds)
    {
        ASSERT_NO_FATAL_FAILURE(EndTheSessionAtTheRow(c));
    }

    ASSERT_NO_FATAL_FAILURE(Start(c.strFile));
    ASSERT_NO_FATAL_FAILURE(
        PrepareAndImport(c.pszSection, c.nDataType, c.mapping, c.nGroupItem, c.nTestItem));
    if (bLocked)
    {
        ASSERT_NO_FATAL_FAILURE(LockSqliteFile());
    }
    // Every box comes while no transaction is open: none waits holding the deleted rows' locks.
    std::vector<BOOL> openAtBox;
    hooks.onBox = [&](const RecordedBox&) { openAtBox.push_back(db().InTransaction()); };
    PressImport();
    hooks.onBox = nullptr;
    EXPECT_EQ(openAtBox, std::vector<BOOL>(hooks.boxes.size(), FALSE));

    // The statement import shows its delete first; then the closing box, which alone tells the
    // error: why, and that nothing was changed.
    const size_t nFirst = c.bStatement ? 1 : 0;
    ASSERT_EQ(hooks.boxes.size(), nFirst + 1) << testing::PrintToString(BoxTexts());
    const RecordedBox& closing = hooks.boxes.back();
    const CString strFailed = c.bStatement ? "Import Failed\n" : "Import Failed.\n";
    EXPECT_EQ(closing.text.Left(strFailed.GetLength()), strFailed) << closing.text;
    const char* pszWhy = cause == Cause::RefusedRow
                             ? (IsPostgreSQL() ? "refuse_row" : "row refused")
                         : bLocked ? "locked"
                                   : "The connection to the database was lost.\n";
    EXPECT_NE(closing.text.Find(pszWhy), -1) << closing.text;
    if (bSessionEnds)
    {
        EXPECT_NE(closing.text.Find("\nRestart the program to connect again.\n"), -1)
            << closing.text;
    }
    EXPECT_EQ(closing.text.Right(73),
              "\nNothing was changed: the stored rows are as they were before the import.");
    EXPECT_EQ(closing.caption, c.bStatement ? "Import Message" : "Database Message");

    if (bSessionEnds)
    {
        EXPECT_EQ(Rows(c.pszQuery, &m_admin), c.before);
        ASSERT_NO_FATAL_FAILURE(Reconnect(c));
    }
    else
    {
        EXPECT_FALSE(db().InTransaction());
        UnlockSqliteFile();
        EXPECT_EQ(Rows(c.pszQuery), c.before);
        if (cause == Cause::RefusedRow)
            AcceptTheRow(c);
    }

    // The cause is gone: the same screen stores every row.
    PressImport();
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text,
              c.bStatement ? "Imported Successfully" : "Imported Successfully.")
        << testing::PrintToString(BoxTexts());
    EXPECT_EQ(Rows(c.pszQuery), c.after);
}

struct CaseName
{
    std::string
    operator()(const testing::TestParamInfo<std::tuple<Backend, int, Cause>>& info) const
    {
        const Cause cause = std::get<2>(info.param);
        const char* pszCause = cause == Cause::RefusedRow                       ? "RefusedRow"
                               : std::get<0>(info.param) == Backend::PostgreSQL ? "SessionEnded"
                                                                                : "FileLocked";
        return BackendName(std::get<0>(info.param)) + "_" +
               Cases().at(static_cast<size_t>(std::get<1>(info.param))).pszName + "_" + pszCause;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, ReplacingImportScreenTest,
                         testing::Combine(kBothBackends,
                                          testing::Range(0, static_cast<int>(Cases().size())),
                                          testing::Values(Cause::RefusedRow, Cause::SessionLost)),
                         CaseName());
} // namespace
