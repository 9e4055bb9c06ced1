// Record imports of cores, formation tops and descriptions on both back ends, from the small LAS
// 3.0 fixture and from the corpus.

#include "RecordImportTestSupport.h"

#include <cstring>
#include <memory>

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
