// Record imports of cores, formation tops and descriptions on both back ends, from the small LAS
// 3.0 fixture and from the corpus.

#include "RecordImportTestSupport.h"

#include "database/DatabaseErrors.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace
{
class RecordImportTest : public ImportDbTest
{
protected:
    RecordImportResult Import(RecordImportKind kind, const char* pszSection, ImportFieldList fields)
    {
        RecordImportRequest request;
        request.kind = kind;
        request.pDatabase = &db();
        request.pLas = &m_las;
        request.strSection = pszSection;
        request.strUwi = kWell;
        request.lasColumns = LasColumns(pszSection);
        request.fields = std::move(fields);
        return RunRecordImport(request);
    }

    static ImportFieldList CoreFields()
    {
        return {{"ID", "CID"},          {"CORING_DATE", ""},     {"FORMATION", ""},
                {"TOP_DEPTH", "CORET"}, {"BASE_DEPTH", "COREB"}, {"RECOVERED_AMOUNT", "CREC"},
                {"REMARK", "CREM"}};
    }

    static ImportFieldList DescriptionFields()
    {
        return {{"TOP_DEPTH", "CORET"}, {"BASE_DEPTH", "COREB"}, {"HEADING", "CDES"}};
    }

    const RecordedBox& LastBox() { return m_hooks.boxes.back(); }
};

TEST_P(RecordImportTest, CoresImportedTwiceLeaveOneRowPerIdAndOtherWellsAlone)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("record_import.las")));
    Exec("INSERT INTO \"KV_WELL_CORE\" (\"UWI\", \"ID\", \"TOP_DEPTH\", \"REMARK\") "
         "VALUES ('OTHER WELL', 'C1', 5, 'other well core')");
    Exec("INSERT INTO \"KV_WELL_CORE\" (\"UWI\", \"ID\", \"TOP_DEPTH\", \"REMARK\") "
         "VALUES ('100010200304W500', 'C2', 1, 'stale')");

    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        RecordImportResult result = Import(RecordImportKind::Cores, "core_data[1]", CoreFields());
        EXPECT_EQ(result.nStored, 3);
        EXPECT_FALSE(result.bFailed);
        EXPECT_EQ(LastBox().text, "Imported Successfully.");
        EXPECT_EQ(LastBox().caption, "Database Message");
        EXPECT_EQ(LastBox().type, MB_ICONINFORMATION);
    }
    const auto rows = Rows("SELECT \"UWI\", \"ID\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
                           "\"RECOVERED_AMOUNT\", \"REMARK\" FROM \"KV_WELL_CORE\" "
                           "ORDER BY \"UWI\", \"ID\"");
    const std::vector<std::vector<std::string>> expected = {
        {kWell, "C1", "1000.5", "1010", "9.5", "Good recovery"},
        {kWell, "C2", "1010", "1020", "8", kInjection},
        {kWell, "C3", "1020", "1030", "10", "Broken"},
        {kOtherWell, "C1", "5", "", "", "other well core"}};
    EXPECT_EQ(rows, expected);
    // The text that looked like a statement was only ever a value.
    EXPECT_EQ(Rows("SELECT \"UWI\" FROM \"KV_WELL\"").size(), 1u);
}

// Each required field left unmapped in turn stops the import at the first row with the field's
// own message. An import that only adds rows keeps the rows before the failing one; one that
// replaces stored rows (descriptions, cores with the ID of a stored core) keeps nothing, and its
// closing box says why and that nothing was changed.
TEST_P(RecordImportTest, MissingRequiredFieldStopsAtItsRow)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("record_import.las")));
    struct Case
    {
        RecordImportKind kind;
        const char* pszSection;
        const char* pszUnmapped; // field left unmapped, or nullptr
        const char* pszMessage;
        int nStored;
        const char* pszTable;
        const char* pszStoredCore; // ID of the well's one stored core
        bool bNothingKept;
    };
    const Case cases[] = {
        {RecordImportKind::Cores, "core_data[1]", "ID", "The Core ID field cannot be null.", 0,
         "KV_WELL_CORE", "C8", false},
        {RecordImportKind::Cores, "core_data[1]", "TOP_DEPTH",
         "The Core Top depth field cannot be null.", 0, "KV_WELL_CORE", "C8", false},
        {RecordImportKind::Cores, "core_data[1]", "BASE_DEPTH",
         "The Core Base depth field cannot be null.", 0, "KV_WELL_CORE", "C8", false},
        {RecordImportKind::Cores, "core_data[1]", "RECOVERED_AMOUNT",
         "The Core Recovered Amount field cannot be null.", 0, "KV_WELL_CORE", "C8", false},
        {RecordImportKind::FormationTops, "tops_data", "FORMATION",
         "The Formation field cannot be null.", 0, "KV_FORMATION", "C8", false},
        {RecordImportKind::SampleDescriptions, "core_data[1]", "TOP_DEPTH",
         "The field TOP_DEPTH cannot be null.", 0, "KV_GEOLOGY_DESC_TEXT", "C8", true},
        {RecordImportKind::CoreDescriptions, "core_data[1]", "BASE_DEPTH",
         "The field BASE_DEPTH cannot be null.", 0, "KV_GEOLOGY_DESC_TEXT", "C8", true},
        {RecordImportKind::CoreDescriptions, "core_data[1]", "HEADING",
         "The field HEADING cannot be null.", 0, "KV_GEOLOGY_DESC_TEXT", "C8", true},
        // C7 is stored, C8 misses its recovery. With a stored C8 the import replaces a stored
        // core and keeps nothing, C7 included; without one C7 stays.
        {RecordImportKind::Cores, "core_data[2]", nullptr,
         "The Core Recovered Amount field cannot be null.", 0, "KV_WELL_CORE", "C8", true},
        {RecordImportKind::Cores, "core_data[2]", nullptr,
         "The Core Recovered Amount field cannot be null.", 1, "KV_WELL_CORE", "X1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszMessage) + " / stored " + c.pszStoredCore);
        Exec("DELETE FROM \"KV_WELL_CORE\"");
        Exec("DELETE FROM \"KV_FORMATION\"");
        Exec("DELETE FROM \"KV_GEOLOGY_DESC_TEXT\"");
        CDBParamList params;
        params.AddText(c.pszStoredCore);
        db().ExecuteSQL("INSERT INTO \"KV_WELL_CORE\" (\"UWI\", \"ID\", \"REMARK\") "
                        "VALUES ('100010200304W500', ?, 'kept')",
                        params);
        ImportFieldList fields =
            c.kind == RecordImportKind::Cores ? CoreFields()
            : c.kind == RecordImportKind::FormationTops
                ? ImportFieldList{{"FORMATION", "TOPN"}, {"LOG_TOP_MD", "TOPT"}}
                : DescriptionFields();
        for (ImportFieldMapping& mapping : fields)
            if (c.pszUnmapped && mapping.strField == c.pszUnmapped)
                mapping.strLasColumn.Empty();
        m_hooks.boxes.clear();
        RecordImportResult result = Import(c.kind, c.pszSection, fields);
        EXPECT_EQ(result.nStored, c.nStored);
        EXPECT_TRUE(result.bFailed);
        EXPECT_EQ(result.bAllOrNothing, c.bNothingKept);
        // An import that keeps nothing tells the missing field once, in its closing box; one
        // that keeps the rows before it shows the field's box first.
        ASSERT_EQ(m_hooks.boxes.size(), c.bNothingKept ? 1u : 2u);
        if (c.bNothingKept)
        {
            EXPECT_EQ(m_hooks.boxes[0].text,
                      "Import Failed.\n" + CString(c.pszMessage) +
                          "\nNothing was changed: the stored rows are as they were before the "
                          "import.");
        }
        else
        {
            EXPECT_EQ(m_hooks.boxes[0].text, c.pszMessage);
            EXPECT_EQ(m_hooks.boxes[0].caption, "System Message");
            EXPECT_EQ(m_hooks.boxes[0].type, MB_ICONERROR);
            EXPECT_EQ(m_hooks.boxes[1].text, "Import Failed.");
        }
        EXPECT_EQ(m_hooks.boxes.back().caption, "Database Message");
        CString strCount = "SELECT \"UWI\" FROM \"" + CString(c.pszTable) + "\"";
        const size_t nPreset = strcmp(c.pszTable, "KV_WELL_CORE") == 0 ? 1 : 0;
        EXPECT_EQ(Rows(strCount).size(), static_cast<size_t>(c.nStored) + nPreset);
        // The stored core is never lost, whether the import replaced it or not.
        EXPECT_EQ(Rows("SELECT \"ID\", \"REMARK\" FROM \"KV_WELL_CORE\" WHERE \"REMARK\" = "
                       "'kept'"),
                  (std::vector<std::vector<std::string>>{{c.pszStoredCore, "kept"}}));
        EXPECT_FALSE(db().InTransaction());
    }
    EXPECT_EQ(Rows("SELECT \"ID\" FROM \"KV_WELL_CORE\" WHERE \"ID\" = 'C7'").size(), 1u);
}

TEST_P(RecordImportTest, TopsAreNumberedFromOneAndAfterTheHighestStored)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("record_import.las")));
    Exec("INSERT INTO \"KV_FORMATION\" (\"UWI\", \"ID\", \"FORMATION\") "
         "VALUES ('OTHER WELL', 40, 'Other')");
    const ImportFieldList fields = {{"FORMATION_GROUP", ""},
                                    {"FORMATION", "TOPN"},
                                    {"LOG_TOP_MD", "TOPT"},
                                    {"THICKNESS", "TOPB"}};
    RecordImportResult first = Import(RecordImportKind::FormationTops, "tops_data", fields);
    EXPECT_EQ(first.nStored, 3);
    EXPECT_EQ(LastBox().text, "Imported Successfully.");
    Exec("INSERT INTO \"KV_FORMATION\" (\"UWI\", \"ID\", \"FORMATION\") "
         "VALUES ('100010200304W500', 7, 'Manual')");
    RecordImportResult second = Import(RecordImportKind::FormationTops, "tops_data", fields);
    EXPECT_EQ(second.nStored, 3);

    const auto rows = Rows("SELECT \"ID\", \"FORMATION\", \"LOG_TOP_MD\" FROM \"KV_FORMATION\" "
                           "WHERE \"UWI\" = '100010200304W500' ORDER BY \"ID\"");
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Viking", "1000.5"},     {"2", "Colony", "1010"},   {"3", "Basal Quartz", "1020"},
        {"7", "Manual", ""},           {"8", "Viking", "1000.5"}, {"9", "Colony", "1010"},
        {"10", "Basal Quartz", "1020"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Rows("SELECT \"ID\" FROM \"KV_FORMATION\" WHERE \"UWI\" = 'OTHER WELL'"),
              (std::vector<std::vector<std::string>>{{"40"}}));
}

// Sample and core descriptions of the corpus file's first core section: each kind's import
// replaces that kind only, and another well keeps its descriptions.
TEST_P(RecordImportTest, DescriptionsReplaceOnlyTheirOwnKind)
{
    ASSERT_NO_FATAL_FAILURE(Load(CorpusPath(kCorpusLas30)));
    Exec("INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
         "\"HEADING\", \"DESC_TYPE\") VALUES ('OTHER WELL', 1, 2, 'other', 'C')");
    Exec("INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
         "\"HEADING\") VALUES ('OTHER WELL', 1, 2, 'other sample')");
    Exec("INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
         "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'stale sample', '')");

    const char* kSelect = "SELECT \"DESC_TYPE\", \"TOP_DEPTH\", \"HEADING\" FROM "
                          "\"KV_GEOLOGY_DESC_TEXT\" WHERE \"UWI\" = '100010200304W500' "
                          "ORDER BY \"DESC_TYPE\", \"TOP_DEPTH\"";
    const std::vector<std::vector<std::string>> core = {
        {"C", "545.5", "Long cylindrical hunk of rock"},
        {"C", "551.2", "Long broken hunk of rock"},
        {"C", "575", "Debris only"}};
    const std::vector<std::vector<std::string>> sample = {
        {"", "545.5", "Long cylindrical hunk of rock"},
        {"", "551.2", "Long broken hunk of rock"},
        {"", "575", "Debris only"}};

    const RecordImportKind sequence[] = {
        RecordImportKind::SampleDescriptions, RecordImportKind::CoreDescriptions,
        RecordImportKind::SampleDescriptions, RecordImportKind::CoreDescriptions};
    for (RecordImportKind kind : sequence)
    {
        RecordImportResult result = Import(kind, "core_data[1]", DescriptionFields());
        EXPECT_EQ(result.nStored, 3);
        EXPECT_EQ(LastBox().text, "Imported Successfully.");
    }
    auto rows = Rows(kSelect);
    // The NULL kind of a sample description sorts first on SQLite and last on PostgreSQL.
    std::sort(rows.begin(), rows.end());
    std::vector<std::vector<std::string>> expected = sample;
    expected.insert(expected.end(), core.begin(), core.end());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Rows("SELECT \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\" WHERE \"UWI\" = 'OTHER WELL'")
                  .size(),
              2u);
}

// The delete of a description kind and the new rows are one transaction: when no row can be
// stored, the well's stored descriptions of that kind are still there.
TEST_P(RecordImportTest, DescriptionsThatStoreNothingKeepTheStoredOnes)
{
    ASSERT_NO_FATAL_FAILURE(Load(CorpusPath(kCorpusLas30)));
    Exec("INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
         "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'core', 'C')");
    RecordImportResult result =
        Import(RecordImportKind::CoreDescriptions, "core_data[1]", {{"HEADING", "CDES"}});
    EXPECT_EQ(result.nStored, 0);
    EXPECT_EQ(Rows("SELECT \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\""),
              (std::vector<std::vector<std::string>>{{"core"}}));
    EXPECT_EQ(LastBox().text.Left(15), "Import Failed.\n");
    EXPECT_FALSE(db().InTransaction());
}

// A section without rows stores nothing, so the stored descriptions it would replace stay.
TEST_P(RecordImportTest, DescriptionsFromAnEmptySectionKeepTheStoredOnes)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("empty_core_data.las")));
    Exec("INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
         "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'core', 'C')");
    RecordImportResult result =
        Import(RecordImportKind::CoreDescriptions, "core_data", {{"HEADING", "CREM"}});
    EXPECT_EQ(result.nStored, 0);
    EXPECT_TRUE(result.bFailed);
    EXPECT_EQ(Rows("SELECT \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\""),
              (std::vector<std::vector<std::string>>{{"core"}}));
    EXPECT_EQ(LastBox().text.Left(15), "Import Failed.\n");
    EXPECT_FALSE(db().InTransaction());
}

// A database error (here the target table is missing) shows the driver's text with the ODBC state
// as caption, and the import ends as failed.
TEST_P(RecordImportTest, DatabaseErrorShowsStateAndFails)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("record_import.las")));
    Exec("DROP TABLE \"KV_WELL_CORE\"");
    RecordImportResult result = Import(RecordImportKind::Cores, "core_data[1]", CoreFields());
    EXPECT_TRUE(result.bFailed);
    ASSERT_EQ(m_hooks.boxes.size(), 2u);
    EXPECT_EQ(m_hooks.boxes[0].caption.Left(6), "State:");
    EXPECT_FALSE(m_hooks.boxes[0].text.IsEmpty());
    EXPECT_EQ(m_hooks.boxes[1].text, "Import Failed.");
    EXPECT_FALSE(db().InTransaction());
}

// A depth only partly a number is refused as a word is, on every back end: the tops import stops at
// its row with the database's reason and keeps the rows before it. (MariaDB's driver reports its
// server's refusal of such a text as a success, which stored nothing and went on.) The value the
// server quotes is its reason, whatever word it begins with; the statement never shows.
TEST_P(RecordImportTest, DepthOnlyPartlyANumberStopsAtItsRow)
{
    for (const char* pszDepth :
         {"1010 m", "12abc", "Set 1", "With gas", "Show Low", "Call 3", "SELECT 1", "INSERT"})
    {
        SCOPED_TRACE(pszDepth);
        Exec("DELETE FROM \"KV_FORMATION\"");
        m_hooks.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(LoadFixtureWith("record_import.las", "Colony,1010.00",
                                                std::string("Colony,") + pszDepth));
        RecordImportResult result = Import(RecordImportKind::FormationTops, "tops_data",
                                           {{"FORMATION", "TOPN"}, {"LOG_TOP_MD", "TOPT"}});
        EXPECT_TRUE(result.bFailed);
        EXPECT_EQ(result.nStored, 1);
        ASSERT_EQ(m_hooks.boxes.size(), 2u);
        const CString& strReason = m_hooks.boxes[0].text;
        const bool bWord = pszDepth[0] < '0' || pszDepth[0] > '9';
        if (GetParam() == Backend::SQLite)
            EXPECT_EQ(strReason, "CHECK constraint failed: LOG_TOP_MD must be a number (19)");
        else if (GetParam() == Backend::PostgreSQL)
            EXPECT_EQ(strReason, "ERROR: invalid input syntax for type double precision: \"" +
                                     CString(pszDepth) + "\"\nError while executing the query");
        else if (!bWord)
            EXPECT_EQ(strReason, "Data truncated for column 'LOG_TOP_MD' at row 1");
        else
        {
            // MariaDB names the column with the database's own (private) name.
            const CString strStart =
                "Incorrect double value: '" + CString(pszDepth) + "' for column `";
            const CString strEnd = "`.`KV_FORMATION`.`LOG_TOP_MD` at row 1";
            EXPECT_EQ(strReason.Left(strStart.GetLength()), strStart) << strReason;
            EXPECT_EQ(strReason.Right(strEnd.GetLength()), strEnd) << strReason;
            EXPECT_EQ(strReason.Find('\n'), -1) << strReason;
        }
        EXPECT_EQ(strReason.Find("INTO"), -1) << strReason;
        EXPECT_EQ(m_hooks.boxes[0].caption.Left(6), "State:");
        EXPECT_EQ(m_hooks.boxes[1].text, "Import Failed.");
        EXPECT_EQ(Rows("SELECT \"ID\", \"FORMATION\", \"LOG_TOP_MD\" FROM \"KV_FORMATION\""),
                  (std::vector<std::vector<std::string>>{{"1", "Viking", "1000.5"}}));
        EXPECT_FALSE(db().InTransaction());
    }
}

// While it lives, every write of this process to a file fails as on a full disk (EFBIG, from a file
// size limit of 0; SIGXFSZ ignored so the write returns the error). Unlike taking away the file's
// write permission, this holds for root as well.
class CFileWritesRefused
{
public:
    CFileWritesRefused()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        const rlimit none = {0, m_oldLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~CFileWritesRefused()
    {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    CFileWritesRefused(const CFileWritesRefused&) = delete;
    CFileWritesRefused& operator=(const CFileWritesRefused&) = delete;

private:
    rlimit m_oldLimit = {};
    struct sigaction m_oldAction = {};
};

// SQLite ends a transaction by itself when a write fails (disk I/O error, full disk); the SQLite
// driver then kept believing in it, so every later import on the connection stored its rows
// outside any transaction and then failed to commit ("cannot commit - no transaction is active"):
// rows stored while the import said it failed. The retry after the file can be written again works
// as a first import does, twice in a row.
TEST_P(RecordImportTest, ImportsAfterAFailedWriteStoreTheirRowsAndSaySo)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "only SQLite's file is written by the test's own process";
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath("record_import.las")));
    const ImportFieldList fields = {{"FORMATION", "TOPN"}, {"LOG_TOP_MD", "TOPT"}};
    {
        CFileWritesRefused refused;
        RecordImportResult failed = Import(RecordImportKind::FormationTops, "tops_data", fields);
        EXPECT_TRUE(failed.bFailed);
        EXPECT_EQ(failed.nStored, 0);
    }
    ASSERT_FALSE(m_hooks.boxes.empty());
    EXPECT_EQ(LastBox().text.Left(15), "Import Failed.\n") << LastBox().text;
    EXPECT_FALSE(db().InTransaction());
    EXPECT_TRUE(Rows("SELECT \"ID\" FROM \"KV_FORMATION\"").empty());
    for (int nRetry = 1; nRetry <= 2; ++nRetry)
    {
        SCOPED_TRACE(nRetry);
        m_hooks.boxes.clear();
        RecordImportResult retry = Import(RecordImportKind::FormationTops, "tops_data", fields);
        EXPECT_FALSE(retry.bFailed) << retry.strReason;
        EXPECT_EQ(retry.nStored, 3);
        EXPECT_EQ(Texts(m_hooks.boxes), std::vector<std::string>{"Imported Successfully."});
        EXPECT_EQ(Rows("SELECT \"ID\" FROM \"KV_FORMATION\"").size(), 3u * nRetry);
        EXPECT_FALSE(db().InTransaction());
    }
    // What was stored is in the file, not only in a transaction the connection still holds.
    CDatabase other;
    ASSERT_TRUE(other.Open(nullptr, FALSE, FALSE, db().GetConnect(), FALSE));
    EXPECT_EQ(QueryRows(other, "SELECT \"ID\" FROM \"KV_FORMATION\"").size(), 6u);
}

// The server ended the session while the program waited: psqlODBC says it could not send the
// statement and quotes it, with the marker's value written in (here a record set's filter, under
// a time-out of its own, as the program's screens read their lists). The box gives the driver's
// reason, never the statement, whatever kind of value it carried, the value's own words among
// them.
TEST_P(RecordImportTest, StatementTheDriverCouldNotSendIsNotShown)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "psqlODBC quotes the statement it could not send; PostgreSQL only";
    TIMESTAMP_STRUCT ts{};
    ts.year = 2024;
    ts.month = 5;
    ts.day = 17;
    ts.hour = 8;
    const struct
    {
        const char* pszColumn;
        std::function<void(CDBParamList&)> add;
    } cases[] = {
        {"REMARK", [](CDBParamList& p) { p.AddText("O'Brien; Set 1"); }},
        {"REMARK", [](CDBParamList& p) { p.AddText("Show Low\nWith gas\nCall 3"); }},
        {"REMARK", [](CDBParamList& p) { p.AddText("C:\\Wells\\a 'b'"); }},
        {"REMARK", [](CDBParamList& p) { p.AddNull(); }},
        {"TOP_DEPTH", [](CDBParamList& p) { p.AddNumberText("1010.5"); }},
        {"TOP_DEPTH", [](CDBParamList& p) { p.AddDouble(2.5); }},
        {"TOP_DEPTH", [](CDBParamList& p) { p.AddLong(7); }},
        {"CORING_DATE", [&ts](CDBParamList& p) { p.AddTimestamp(ts); }},
    };
    const CString strConnect = db().GetConnect();
    const CString strSchema = m_test.GetSchemaName();
    const auto reopen = [&]
    {
        ASSERT_TRUE(db().Open(nullptr, FALSE, FALSE, strConnect));
        Exec(("SET search_path TO " + strSchema).GetString());
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszColumn);
        Exec("SET idle_session_timeout = 200");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // Under a time-out of its own, psqlODBC first tries to send the time-out.
        db().SetQueryTimeout(db().GetQueryTimeout() + 1);
        CRecordset set(&db());
        set.m_strFilter = "\"UWI\" = ? AND \"" + CString(c.pszColumn) + "\" = ?";
        set.m_params.AddText(kWell);
        c.add(set.m_params);
        try
        {
            set.Open(CRecordset::snapshot, "SELECT \"ID\" FROM \"KV_WELL_CORE\"",
                     CRecordset::readOnly);
            ADD_FAILURE() << "the statement ran on a session the server ended";
        }
        catch (const CDBException& e)
        {
            EXPECT_NE(e.m_strError.Find("Failed to send 'SELECT \"ID\" FROM"), -1) << e.m_strError;
            EXPECT_EQ(DatabaseErrorText(e), "The connection to the database was lost.\nThe "
                                            "connection is down\nRestart the program to connect "
                                            "again.")
                << e.m_strError;
        }
        db().Close();
        ASSERT_NO_FATAL_FAILURE(reopen());
    }
}

// The server ends the program's session in one statement of the second row of each record import
// (PostgreSQL: a trigger, or a view over the tops whose condition meets the stored first row, has
// the session end itself): the next ID of a top, the insert of a top or of a core, the delete of
// the core a row replaces, the insert of a description, or the delete of the stored descriptions
// before the first row. Whichever statement it was, the import ends with one box: that it failed,
// that the connection was lost and why, and to restart; an import that keeps the rows before it
// keeps exactly those, one that replaces stored rows keeps nothing and says so.
TEST_P(RecordImportTest, LostConnectionInAnyStatementOfARowEndsWithOneBox)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the session ends itself on the server; PostgreSQL only";
    const ImportFieldList tops = {{"FORMATION", "TOPN"}, {"LOG_TOP_MD", "TOPT"}};
    const char* const pszTops = "SELECT \"ID\", \"FORMATION\" FROM \"KV_FORMATION_ROWS\" "
                                "ORDER BY \"ID\"";
    const char* const pszCores = "SELECT \"ID\" FROM \"KV_WELL_CORE\" ORDER BY \"ID\"";
    const char* const pszDescriptions =
        "SELECT \"HEADING\" FROM \"KV_GEOLOGY_DESC_TEXT\" ORDER BY \"HEADING\"";
    const struct
    {
        const char* pszStatement;
        RecordImportKind kind;
        const char* pszFile;
        const char* pszSection;
        ImportFieldList fields;
        std::vector<const char*> ending; // makes the session end in that statement
        const char* pszQuery;
        std::vector<std::vector<std::string>> after;
        bool bKeepsNothing;
    } cases[] = {
        {"the next ID of the second top",
         RecordImportKind::FormationTops,
         "record_import.las",
         "tops_data",
         tops,
         {"CREATE VIEW \"KV_FORMATION\" AS SELECT * FROM \"KV_FORMATION_ROWS\" WHERE "
          "end_own_session_at(\"UWI\", \"FORMATION\", 'Viking')"},
         pszTops,
         {{"1", "Viking"}},
         false},
        {"the insert of the second top",
         RecordImportKind::FormationTops,
         "record_import.las",
         "tops_data",
         tops,
         {"CREATE VIEW \"KV_FORMATION\" AS SELECT * FROM \"KV_FORMATION_ROWS\"",
          "CREATE TRIGGER end_at_row BEFORE INSERT ON \"KV_FORMATION_ROWS\" FOR EACH ROW WHEN "
          "(NEW.\"FORMATION\" = 'Colony') EXECUTE FUNCTION end_own_session()"},
         pszTops,
         {{"1", "Viking"}},
         false},
        {"the delete of the core the second row replaces",
         RecordImportKind::Cores,
         "record_import.las",
         "core_data[1]",
         CoreFields(),
         {"CREATE TRIGGER end_at_delete BEFORE DELETE ON \"KV_WELL_CORE\" FOR EACH STATEMENT "
          "EXECUTE FUNCTION end_own_session_once_stored()"},
         pszCores,
         {{"C1"}},
         false},
        {"the insert of the second core",
         RecordImportKind::Cores,
         "record_import.las",
         "core_data[1]",
         CoreFields(),
         {"CREATE TRIGGER end_at_row BEFORE INSERT ON \"KV_WELL_CORE\" FOR EACH ROW WHEN "
          "(NEW.\"ID\" = 'C2') EXECUTE FUNCTION end_own_session()"},
         pszCores,
         {{"C1"}},
         false},
        {"the insert of the second sample description",
         RecordImportKind::SampleDescriptions,
         kCorpusLas30,
         "core_data[1]",
         DescriptionFields(),
         {"CREATE TRIGGER end_at_row BEFORE INSERT ON \"KV_GEOLOGY_DESC_TEXT\" FOR EACH ROW WHEN "
          "(NEW.\"HEADING\" = 'Long broken hunk of rock') EXECUTE FUNCTION end_own_session()"},
         pszDescriptions,
         {{"stored"}},
         true},
        {"the delete of the stored core descriptions",
         RecordImportKind::CoreDescriptions,
         kCorpusLas30,
         "core_data[1]",
         DescriptionFields(),
         {"CREATE TRIGGER end_at_delete BEFORE DELETE ON \"KV_GEOLOGY_DESC_TEXT\" FOR EACH "
          "STATEMENT EXECUTE FUNCTION end_own_session()"},
         pszDescriptions,
         {{"stored"}},
         true},
    };
    const CString strConnect = db().GetConnect();
    const CString strSchema = m_test.GetSchemaName();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszStatement);
        // Each case on a fresh session and fresh tables of the test's schema.
        if (!db().IsOpen())
        {
            ASSERT_TRUE(db().Open(nullptr, FALSE, FALSE, strConnect));
            Exec(("SET search_path TO " + strSchema).GetString());
        }
        try
        {
            Exec("DROP VIEW IF EXISTS \"KV_FORMATION\""); // the fixture's first is a table
        }
        catch (const CDBException&)
        {
        }
        for (const char* pszSQL :
             {"DROP TABLE IF EXISTS \"KV_FORMATION\"", "DROP TABLE IF EXISTS \"KV_FORMATION_ROWS\"",
              "DROP TABLE \"KV_WELL_CORE\"", "DROP TABLE \"KV_GEOLOGY_DESC_TEXT\""})
            Exec(pszSQL);
        for (const char* pszTable : {"KV_FORMATION", "KV_WELL_CORE", "KV_GEOLOGY_DESC_TEXT"})
            m_test.CreateTable(pszTable);
        Exec("ALTER TABLE \"KV_FORMATION\" RENAME TO \"KV_FORMATION_ROWS\"");
        Exec("CREATE OR REPLACE FUNCTION end_own_session() RETURNS trigger LANGUAGE plpgsql AS $$ "
             "BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");
        Exec("CREATE OR REPLACE FUNCTION end_own_session_once_stored() RETURNS trigger LANGUAGE "
             "plpgsql AS $$ BEGIN IF EXISTS (SELECT 1 FROM \"KV_WELL_CORE\") THEN PERFORM "
             "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NULL; END $$");
        Exec("CREATE OR REPLACE FUNCTION end_own_session_at(uwi text, formation text, stored "
             "text) RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN IF formation = stored THEN "
             "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN true; END $$");
        Exec("INSERT INTO \"KV_GEOLOGY_DESC_TEXT\" (\"UWI\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
             "\"HEADING\", \"DESC_TYPE\") VALUES ('100010200304W500', 1, 2, 'stored', 'C')");
        for (const char* pszSQL : c.ending)
            Exec(pszSQL);
        ASSERT_NO_FATAL_FAILURE(Load(std::strcmp(c.pszFile, kCorpusLas30) == 0
                                         ? CorpusPath(c.pszFile)
                                         : FixturePath(c.pszFile)));
        m_hooks.boxes.clear();

        const RecordImportResult result = Import(c.kind, c.pszSection, c.fields);

        EXPECT_TRUE(result.bFailed);
        EXPECT_TRUE(result.bConnectionLost);
        std::string strBoxes;
        for (const RecordedBox& box : m_hooks.boxes)
            strBoxes += std::string(box.caption.GetString()) + ": " + box.text.GetString() + "\n";
        ASSERT_EQ(m_hooks.boxes.size(), 1u) << strBoxes;
        const RecordedBox& box = m_hooks.boxes[0];
        EXPECT_EQ(box.caption, "Database Message");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(box.text.Left(56), "Import Failed.\nThe connection to the database was lost.\n")
            << box.text;
        EXPECT_NE(box.text.Find("terminating connection"), -1) << box.text;
        const CString strRestart = "\nRestart the program to connect again.";
        const CString strNothing =
            "\nNothing was changed: the stored rows are as they were before the import.";
        EXPECT_EQ(
            box.text.Right((c.bKeepsNothing ? strRestart + strNothing : strRestart).GetLength()),
            c.bKeepsNothing ? strRestart + strNothing : strRestart)
            << box.text;
        db().Close();
        ASSERT_TRUE(db().Open(nullptr, FALSE, FALSE, strConnect));
        Exec(("SET search_path TO " + strSchema).GetString());
        EXPECT_EQ(Rows(c.pszQuery), c.after);
    }
}

// A value holding the delimiter stays whole and the values after it keep their fields. The reader
// never keeps such a value today, so the model is built by hand: one row of a core section whose
// second cell is "Broken, mostly".
TEST_P(RecordImportTest, ValueHoldingTheDelimiterDoesNotShiftLaterFields)
{
    m_las.InitSections();
    m_las.m_pHeader->m_chDelimiter = ',';
    const char* const mnems[] = {"CID", "CREM", "CORET", "COREB", "CREC"};
    auto definitions = std::make_unique<Clas3DefinitionSet>();
    for (const char* pszMnem : mnems)
    {
        auto pDefinition = std::make_unique<Clas3Definition>();
        pDefinition->m_strSection = "core_definition";
        pDefinition->m_strMnem = pszMnem;
        definitions->Add(std::move(pDefinition));
    }
    m_las.m_pCores->m_definitionSets.Add(std::move(definitions));
    auto block = std::make_shared<Clas3CellBlock>(5);
    const std::string strRow = "C1,Broken, mostly,1000,1010,9";
    std::memcpy(block->ReserveRow(strRow.size()), strRow.data(), strRow.size());
    const uint32_t ends[] = {2, 17, 22, 27, 29};
    block->CommitRow(ends);
    auto data = std::make_unique<Clas3ColumnSet>();
    for (int k = 0; k < 5; ++k)
    {
        auto pColumn = std::make_unique<Clas3Column>();
        pColumn->m_strDataSection = "core_data";
        pColumn->m_strDefinitionSection = "core_definition";
        pColumn->m_strMnem = mnems[k];
        pColumn->m_values = Clas3ColumnValues(block, k);
        data->Add(std::move(pColumn));
    }
    m_las.m_pCores->m_dataSets.Add(std::move(data));

    RecordImportResult result = Import(RecordImportKind::Cores, "core_data", CoreFields());
    EXPECT_EQ(result.nStored, 1);
    EXPECT_EQ(
        Rows("SELECT \"ID\", \"REMARK\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
             "\"RECOVERED_AMOUNT\" FROM \"KV_WELL_CORE\""),
        (std::vector<std::vector<std::string>>{{"C1", "Broken, mostly", "1000", "1010", "9"}}));
}

TEST(RecordImportMapping, FirstRowNamingTheColumnWinsAndEmptyNamesMapNothing)
{
    const ImportFieldList fields = {{"ID", ""}, {"TOP_DEPTH", "DEPT"}, {"BASE_DEPTH", "DEPT"}};
    EXPECT_EQ(FindMappedField(fields, "DEPT"), "TOP_DEPTH");
    EXPECT_EQ(FindMappedField(fields, "dept"), "");
    EXPECT_EQ(FindMappedField(fields, ""), "");
    EXPECT_EQ(GetDescriptionType(RecordImportKind::CoreDescriptions), "C");
    EXPECT_EQ(GetDescriptionType(RecordImportKind::SampleDescriptions), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordImportTest, kAllBackends, BackendParamName());
} // namespace
