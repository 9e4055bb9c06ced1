// The key filters of the remaining record classes against stored rows, and the fill key check, on
// both back ends: a key filter must select exactly the rows that share the current row's key.

#include "TablesTestSupport.h"

#include "database/tables/AllTables.h"

#include "RecordingUiHooks.h"

#include <cstring>
#include <string>

namespace
{

// Value-initialising the struct zeroes the hour, minute, second and fraction, so each row's date
// is midnight of the given day.
TIMESTAMP_STRUCT Day(int y, int mo, int d)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<short>(y);
    ts.month = static_cast<unsigned short>(mo);
    ts.day = static_cast<unsigned short>(d);
    return ts;
}

class TablesRemainingDbTest : public DatabaseTest
{
protected:
    // Opens rs on the rows of well W1, positions it on the first (in the given order) and builds
    // its key filter; then counts the rows a second object of the class finds with that filter.
    template <class TSet>
    int CountRowsNamedByFirstKey(const char* pszSort, CString* pKeyFilter = nullptr)
    {
        TSet rs(nullptr);
        rs.m_pDatabase = &db();
        // The well is bound as a parameter, so only W1's rows are read and the sort below picks
        // which of them comes first.
        rs.m_strFilter = "\"UWI\" = ?";
        rs.m_params.AddText("W1");
        rs.m_strSort = pszSort;
        EXPECT_TRUE(rs.Open(CRecordset::snapshot));
        EXPECT_FALSE(rs.IsEOF());
        // The key filter is built while the set is still positioned on its first row, before
        // Close, so it is taken from that row's values.
        rs.BuildKeyFilter();
        rs.Close();
        // The filter text is copied out only when the caller passes somewhere to put it.
        if (pKeyFilter != nullptr)
            *pKeyFilter = rs.m_strKeyFilter;
        EXPECT_FALSE(rs.m_strKeyFilter.IsEmpty());

        TSet named(nullptr);
        named.m_pDatabase = &db();
        named.m_strFilter = rs.m_strKeyFilter;
        // The key parameters become the second set's parameters, so the filter's "?" markers bind
        // to the first row's values.
        named.m_params = rs.m_keyParams;
        EXPECT_TRUE(named.Open(CRecordset::snapshot));
        // Every row the key filter selects is counted; a correct filter matches exactly the rows
        // sharing the first row's key.
        int nRows = 0;
        while (!named.IsEOF())
        {
            ++nRows;
            named.MoveNext();
        }
        return nRows;
    }
};

// Sorted by date then depth, W1's first row is 5 March at 812.25. The other W1 rows differ in
// depth or date, and the W2 row differs in well, so the filter names exactly one row.
TEST_P(TablesRemainingDbTest, ReportKeyNamesTheDayAndDepth)
{
    m_test.CreateTable("KV_MORNING_REPORT");
    const char* pszInsert = "INSERT INTO \"KV_MORNING_REPORT\" (\"UWI\", \"REPORT_DATE\", "
                            "\"REPORT_DEPTH\") VALUES (?, ?, ?)";
    struct Row
    {
        const char* pszUwi;
        TIMESTAMP_STRUCT date;
        double dDepth;
    };
    const Row rows[] = {{"W1", Day(2019, 3, 5), 812.25},
                        {"W1", Day(2019, 3, 5), 900.5},
                        {"W1", Day(2019, 3, 6), 812.25},
                        {"W2", Day(2019, 3, 5), 812.25}};
    for (const Row& row : rows)
    {
        CDBParamList params;
        params.AddText(row.pszUwi);
        params.AddTimestamp(row.date);
        params.AddDouble(row.dDepth);
        db().ExecuteSQL(pszInsert, params);
    }
    EXPECT_EQ(CountRowsNamedByFirstKey<CMorningReportSet>("\"REPORT_DATE\", \"REPORT_DEPTH\""), 1);
}

// Sorted by LONG_FORM, the first row is "a" (W1, 10.25, 20.5). Row "b" shares both depths, "c" has
// base 21.0 and "d" is W2, so 2 rows match. The fractional depths travel as double parameters.
TEST_P(TablesRemainingDbTest, SymbolKeyComparesDepthsAsNumbers)
{
    m_test.CreateTable("KV_NBR_SYMBOL");
    const char* pszInsert = "INSERT INTO \"KV_NBR_SYMBOL\" (\"UWI\", \"TOP_DEPTH\", "
                            "\"BASE_DEPTH\", \"LONG_FORM\") VALUES (?, ?, ?, ?)";
    struct Row
    {
        const char* pszUwi;
        double dTop;
        double dBase;
        const char* pszForm;
    };
    const Row rows[] = {{"W1", 10.25, 20.5, "a"},
                        {"W1", 10.25, 20.5, "b"},
                        {"W1", 10.25, 21.0, "c"},
                        {"W2", 10.25, 20.5, "d"}};
    for (const Row& row : rows)
    {
        CDBParamList params;
        params.AddText(row.pszUwi);
        params.AddDouble(row.dTop);
        params.AddDouble(row.dBase);
        params.AddText(row.pszForm);
        db().ExecuteSQL(pszInsert, params);
    }
    EXPECT_EQ(CountRowsNamedByFirstKey<CNBRSymbolSet>("\"LONG_FORM\""), 2);
}

// The first W1 row by run and sequence is run 1, seq 1. The key is well and run without the
// sequence number, so seq 2 of run 1 also matches, while run 2 and W2 do not: 2 rows.
TEST_P(TablesRemainingDbTest, TestPointKeyCoversTheWholeRun)
{
    m_test.CreateTable("KV_MDT");
    const char* pszInsert =
        "INSERT INTO \"KV_MDT\" (\"UWI\", \"RUN_NO\", \"SEQ_NO\") VALUES (?, ?, ?)";
    const int rows[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {2, 1, 1}};
    for (const auto& row : rows)
    {
        CDBParamList params;
        params.AddText(row[0] == 1 ? "W1" : "W2");
        params.AddLong(row[1]);
        params.AddLong(row[2]);
        db().ExecuteSQL(pszInsert, params);
    }
    EXPECT_EQ(CountRowsNamedByFirstKey<CMDTSet>("\"RUN_NO\", \"SEQ_NO\""), 2);
}

// All four rows share well, log, interval and bedding. Row "a" (ss at 101.5) is first; "b" matches
// it, "c" differs in rock type and "d" in sub-top depth, so 2 rows match.
TEST_P(TablesRemainingDbTest, SubIntervalKeyNamesTheRockTypeAndSubInterval)
{
    m_test.CreateTable("KV_LITH_GRAIN_SIZE");
    const char* pszInsert =
        "INSERT INTO \"KV_LITH_GRAIN_SIZE\" (\"UWI\", \"LITH_LOG_ID\", \"TOP_DEPTH\", "
        "\"BASE_DEPTH\", \"MAJOR_ROCK_TYPE\", \"BEDDING_TYPE\", \"SUB_TOP_DEPTH\", "
        "\"SUB_BASE_DEPTH\", \"SIZE_FROM\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    struct Row
    {
        const char* pszRock;
        double dSubTop;
        const char* pszSize;
    };
    const Row rows[] = {
        {"ss", 101.5, "a"}, {"ss", 101.5, "b"}, {"sh", 101.5, "c"}, {"ss", 102.5, "d"}};
    for (const Row& row : rows)
    {
        CDBParamList params;
        params.AddText("W1");
        params.AddText("L1");
        params.AddDouble(100);
        params.AddDouble(110);
        params.AddText(row.pszRock);
        params.AddText("B");
        params.AddDouble(row.dSubTop);
        params.AddDouble(103);
        params.AddText(row.pszSize);
        db().ExecuteSQL(pszInsert, params);
    }
    EXPECT_EQ(CountRowsNamedByFirstKey<CLithGrainSizeSet>("\"SIZE_FROM\""), 2);
}

TEST_P(TablesRemainingDbTest, KeyWithAnEmptyDepthNamesTheRowsWithoutOne)
{
    m_test.CreateTable("KV_LITH_CATEGORY_TYPE");
    const char* pszInsert =
        "INSERT INTO \"KV_LITH_CATEGORY_TYPE\" (\"UWI\", \"LITH_LOG_ID\", \"TOP_DEPTH\", "
        "\"MAJOR_ROCK_TYPE\", \"BEDDING_TYPE\", \"CATEGORY\", \"OBJ_TYPE\", \"SEQ_NO\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // Rows 1 and 2 share a key whose base depth is missing; row 3 has a base depth of its own.
    const int rows[][2] = {{1, 0}, {2, 0}, {3, 1}};
    // BASE_DEPTH is never inserted, so it stays NULL. The UPDATE runs in the third iteration,
    // after row 3 exists, and gives only that row a base depth of 110.
    for (const auto& row : rows)
    {
        CDBParamList params;
        params.AddText("W1");
        params.AddText("L1");
        params.AddDouble(100);
        params.AddText("ss");
        params.AddText("B");
        params.AddText("C");
        params.AddText("O");
        params.AddLong(row[0]);
        db().ExecuteSQL(pszInsert, params);
        if (row[1] != 0)
            db().ExecuteSQL("UPDATE \"KV_LITH_CATEGORY_TYPE\" SET \"BASE_DEPTH\" = 110 "
                            "WHERE \"SEQ_NO\" = 3");
    }
    // Row 1 comes first and has a NULL base depth, so the key must test that column with IS NULL.
    // Rows 1 and 2 match; row 3's base depth of 110 excludes it.
    EXPECT_EQ(CountRowsNamedByFirstKey<CLithCatTypeSet>("\"SEQ_NO\""), 2);
}

TEST_P(TablesRemainingDbTest, ScaleWithoutIdIsNamedByItsWell)
{
    m_test.CreateTable("KV_CURVE_ANALYSIS_SCALE");
    const char* pszInsert =
        "INSERT INTO \"KV_CURVE_ANALYSIS_SCALE\" (\"UWI\", \"ID\", \"TOP_DEPTH\") VALUES (?, ?, ?)";
    // Each row is {well, ID}, with 0 meaning a NULL ID.
    const int rows[][2] = {{1, 0}, {1, 7}, {2, 0}};
    for (const auto& row : rows)
    {
        CDBParamList params;
        params.AddText(row[0] == 1 ? "W1" : "W2");
        if (row[1] == 0)
            params.AddNull();
        else
            params.AddLong(row[1]);
        // TOP_DEPTH takes the ID's number, so the ID-less W1 row has depth 0 and sorts before the
        // row with ID 7.
        params.AddDouble(row[1]);
        db().ExecuteSQL(pszInsert, params);
    }
    // The first row by depth has no ID: its key is the well alone, a plain condition list.
    EXPECT_EQ(CountRowsNamedByFirstKey<CCurveAnalysisScaleSet>("\"TOP_DEPTH\""), 2);
}

// Only G1/F1 is stored. The check reports the key as used only when both group and fill match: F2
// in G1, and F1 in G2, are both unused.
TEST_P(TablesRemainingDbTest, FillKeyIsUnusedOnlyWhenNoStoredFillHasIt)
{
    m_test.CreateTable("KV_FACIES_FILL_TYPES");
    CDBParamList params;
    params.AddText("G1");
    params.AddText("F1");
    db().ExecuteSQL(
        "INSERT INTO \"KV_FACIES_FILL_TYPES\" (\"GROUP_ID\", \"FILL_ID\") VALUES (?, ?)", params);

    CFillTypesSet fill(nullptr);
    fill.m_pDatabase = &db();
    fill.m_GROUP_ID = "G1";
    fill.m_FILL_ID = "F1";
    EXPECT_FALSE(fill.IsKeyUnused());
    fill.m_FILL_ID = "F2";
    EXPECT_TRUE(fill.IsKeyUnused());
    fill.m_GROUP_ID = "G2";
    fill.m_FILL_ID = "F1";
    EXPECT_TRUE(fill.IsKeyUnused());
    // A value that would end the statement if it were pasted into it is only a value.
    fill.m_GROUP_ID = "G1' OR '1'='1";
    // Expecting "unused" shows the quoted text was compared as one literal group value, which
    // matches no stored row.
    EXPECT_TRUE(fill.IsKeyUnused());
}

// KV_FACIES_FILL_TYPES is never created here, so the lookup fails inside IsKeyUnused.
TEST_P(TablesRemainingDbTest, FillKeyCheckReportsADatabaseError)
{
    // No fill table: the check cannot be made, says so and does not claim the key is free.
    RecordingUiHooks hooks;
    CFillTypesSet fill(nullptr);
    fill.m_pDatabase = &db();
    fill.m_GROUP_ID = "G1";
    fill.m_FILL_ID = "F1";
    EXPECT_FALSE(fill.IsKeyUnused());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_FALSE(hooks.boxes[0].text.IsEmpty());
    EXPECT_EQ(std::string(hooks.boxes[0].caption), "");
    // Only the button bits are masked and compared, so icon or modality flags may vary.
    EXPECT_EQ(hooks.boxes[0].type & MB_TYPEMASK, MB_OK);
}

// The sample number is 13 characters. The line cuts it to 10 and appends "SGS".
TEST_P(TablesRemainingDbTest, ThePlugTextLineHasItsFixedFieldsAndEndsInSgs)
{
    m_test.CreateTable("KV_CORE_PLUG_DATA");
    CDBParamList params;
    for (const char* psz : {"W1", "G1", "PLUG-0001-XYZ"})
        params.AddText(psz);
    params.AddDouble(1234.5); // TOP_DEPTH
    params.AddNull();         // BASE_DEPTH
    params.AddDouble(0.3);    // REP_LENGTH
    params.AddNull();         // oil: empty
    params.AddDouble(0.25);   // water
    params.AddDouble(0);      // solids: zero
    params.AddDouble(1.5);    // total
    params.AddDouble(0.4);    // fluids
    db().ExecuteSQL("INSERT INTO \"KV_CORE_PLUG_DATA\" (\"UWI\", \"GROUP_ID\", \"SAMPLE_NO\", "
                    "\"TOP_DEPTH\", \"BASE_DEPTH\", \"REP_LENGTH\", \"ST_BLK_MASS_FRC_OIL\", "
                    "\"ST_BLK_MASS_FRC_WTR\", \"ST_BLK_MASS_FRC_SOLIDS\", "
                    "\"ST_BLK_MASS_FRC_TOTAL\", \"ST_BLK_MASS_FRC_FLUIDS\") "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    params);

    struct Case
    {
        int nFractionMode;
        const char* pszLine;
    };
    // Eight numeric fields, seven 11 wide and the last 10 wide, make 87 characters; with the
    // 13-character sample text that gives 100. In both modes the empty oil value appears as
    // -99.999 and the zero solids value as -99.99. Mode 1 scales water, total and fluids by 100:
    // 0.25 becomes 25.00 and 1.5 becomes 150.00.
    for (const Case& c : {
             Case{0, "    1234.50        .00       0.30    -99.999       0.25     -99.99"
                     "       1.50      0.40PLUG-0001-SGS"},
             Case{1, "    1234.50        .00       0.30    -99.999      25.00     -99.99"
                     "     150.00     40.00PLUG-0001-SGS"},
         })
    {
        // Each case opens a fresh set so the fraction mode is in place before the row is read.
        CCorePlugDataSet plug(nullptr);
        plug.m_pDatabase = &db();
        plug.m_nFractionMode = c.nFractionMode;
        ASSERT_TRUE(plug.Open(CRecordset::snapshot));
        const CString strLine = plug.GetTextLine();
        EXPECT_EQ(strLine.GetLength(), 100);
        EXPECT_EQ(strLine, c.pszLine) << "fraction mode " << c.nFractionMode;
    }
}

TEST_P(TablesRemainingDbTest, AProjectRowIsCopiedWithItsNullTextsEmpty)
{
    m_test.CreateTable("KV_PROJECT");
    CDBParamList params;
    params.AddText("MAIN");
    params.AddNull(); // OBJ_TYPE
    params.AddText("first log");
    params.AddTimestamp(Day(2019, 3, 5));
    params.AddNull(); // CLIENT
    params.AddText("NAD83");
    db().ExecuteSQL("INSERT INTO \"KV_PROJECT\" (\"ID\", \"OBJ_TYPE\", \"REMARK\", "
                    "\"CREATION_DATE\", \"CLIENT\", \"SURVEY_SYS\") VALUES (?, ?, ?, ?, ?, ?)",
                    params);

    // OUTPUT_LITH_TP_ID and START_DATE are not inserted, so they are NULL in the stored row
    // alongside OBJ_TYPE and CLIENT.
    CProjectSet source(nullptr);
    source.m_pDatabase = &db();
    ASSERT_TRUE(source.Open(CRecordset::snapshot));
    ASSERT_FALSE(source.IsEOF());
    CProjectSet target(nullptr);
    // The target starts with non-empty values, so the checks below prove the copy overwrites them
    // with empty text instead of skipping NULL columns.
    target.m_OBJ_TYPE = "stale";
    target.m_CLIENT = "stale";
    target.m_OUTPUT_LITH_TP_ID = "stale";
    target.m_START_DATE = Day(2000, 1, 1);
    EXPECT_TRUE(source.CopyRowTo(target));
    EXPECT_EQ(target.m_ID, "MAIN");
    EXPECT_EQ(target.m_REMARK, "first log");
    EXPECT_EQ(target.m_OBJ_TYPE, "");
    EXPECT_EQ(target.m_CLIENT, "");
    EXPECT_EQ(target.m_OUTPUT_LITH_TP_ID, "");
    EXPECT_EQ(target.m_CREATION_DATE.year, 2019);
    EXPECT_EQ(target.m_CREATION_DATE.day, 5);
    // A NULL date is copied whole, as the source holds it.
    EXPECT_EQ(std::memcmp(&target.m_START_DATE, &source.m_START_DATE, sizeof(TIMESTAMP_STRUCT)), 0);
    EXPECT_EQ(target.m_SURVEY_SYS, "NAD83");
}

INSTANTIATE_TEST_SUITE_P(Backends, TablesRemainingDbTest, kAllBackends, BackendParamName());

} // namespace
