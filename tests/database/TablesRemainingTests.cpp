// The remaining record classes on their own: column counts and kinds, the rows they empty, their
// query modes and group keys, and the key filters that name a row.

#include "database/Archive.h"
#include "database/tables/AllTables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Pairs a table name with the number of columns its record class must bind.
struct ClassCount
{
    const char* pszTable;
    unsigned nColumns;
};

// The column count of every class, as the data model gives it.
constexpr ClassCount kCounts[] = {
    {"KV_BIT_RECORD", 87},
    {"KV_DRILLING_SCHEDULE", 4},
    {"KV_MUD_TYPE", 4},
    {"KV_SLIDE_ROTATE", 4},
    {"KV_GAS_SUMMARY", 21},
    {"KV_WORK_SCHEDULE", 9},
    {"KV_MORNING_REPORT", 13},
    {"KV_DET_LITHOLOGY_GROUP", 2},
    {"KV_DET_LITHOLOGY", 14},
    {"KV_DET_ACCESSARY", 6},
    {"KV_DET_LITHOLOGY_SCALE", 7},
    {"KV_GENERIC_CATEGORY_GROUP", 3},
    {"KV_GENERIC_CATEGORY", 15},
    {"KV_FACIES_FILL_TYPES", 19},
    {"KV_PERCENT_LAYER", 5},
    {"KV_PERCENT_FILL", 10},
    {"KV_NBR_SYMBOL", 10},
    {"KV_FAVORITES", 3},
    {"KV_VISUAL_RANGE_GROUP", 2},
    {"KV_VISUAL_RANGE", 6},
    {"KV_LITH_LOG", 6},
    {"KV_LITH_INTERVAL", 10},
    {"KV_LITH_MAJOR_ROCK_TYPE", 20},
    {"KV_LITH_CATEGORY_TYPE", 15},
    {"KV_LITH_CATEGORY_SUBINTERVAL_1", 13},
    {"KV_LITH_CATEGORY_SUBINTERVAL_2", 18},
    {"KV_LITH_CARB_TEXTURE", 14},
    {"KV_LITH_GRAIN_SIZE", 15},
    {"KV_LITH_OIL_SHOW", 48},
    {"KV_LITH_CLASSIFICATION", 13},
    {"KV_LITH_ROCK_COLOR", 21},
    {"KV_LITH_INTERBEDS", 14},
    {"KV_LITH_DESC_SUMMARY", 5},
    {"KV_OIL_STAINS", 6},
    {"KV_WELL_LOG_JOB", 24},
    {"KV_WELL_LOG_TRIP", 26},
    {"KV_MDT_RUN", 9},
    {"KV_MDT", 15},
    {"KV_CURVE_ANALYSIS", 13},
    {"KV_CURVE_ANALYSIS_SCALE", 7},
    {"KV_MULTICURVE_ARRAY_GROUP", 10},
    {"KV_MULTICURVE_ARRAY", 4},
    {"KV_DIP_METER_GROUP", 2},
    {"KV_DIP_METER", 9},
};

// KV_ALL_TABLES expands to one name comparison per table, so the first class whose table name
// equals pszTable is built. An unknown name falls through and returns nullptr.
std::unique_ptr<CExtRecordset> MakeSet(const char* pszTable)
{
#define KV_MAKE_BY_NAME(name, cls, columns)                                                        \
    if (std::string(name) == pszTable)                                                             \
        return std::make_unique<cls>(nullptr);
    KV_ALL_TABLES(KV_MAKE_BY_NAME)
#undef KV_MAKE_BY_NAME
    return nullptr;
}

TEST(TablesRemainingTests, EveryClassCountsItsColumns)
{
    // Pins the size of the table above, so removing an entry also fails the test.
    EXPECT_EQ(std::size(kCounts), 44u);
    for (const ClassCount& c : kCounts)
    {
        SCOPED_TRACE(c.pszTable);
        std::unique_ptr<CExtRecordset> pSet = MakeSet(c.pszTable);
        ASSERT_NE(pSet, nullptr);
        // The bound field count, the column descriptions and the expected count must all agree.
        EXPECT_EQ(pSet->m_nFields, c.nColumns);
        EXPECT_EQ(pSet->GetColumnDescs().size(), c.nColumns);
        EXPECT_EQ(std::string(pSet->GetDefaultSQL()), c.pszTable);
        EXPECT_EQ(std::string(pSet->GetDefaultConnect()), "ODBC;DSN=KORVELIN;");
    }
}

// Number columns carry their decimals as nSize, as with BIT_SIZE at 3. NumberText and Timestamp
// columns have size 0, and Text columns carry their length.
TEST(TablesRemainingTests, NumbersHeldAsTextAreBoundAsText)
{
    struct Case
    {
        const char* pszTable;
        const char* pszColumn;
        ColumnKind kind;
        int nSize;
    };
    const Case cases[] = {
        {"KV_BIT_RECORD", "SEQ_NO", ColumnKind::NumberText, 0},
        {"KV_BIT_RECORD", "BIT_SIZE", ColumnKind::Number, 3},
        {"KV_FACIES_FILL_TYPES", "SEQ_NO", ColumnKind::NumberText, 0},
        {"KV_LITH_ROCK_COLOR", "COLOR_PCT", ColumnKind::NumberText, 0},
        {"KV_MORNING_REPORT", "OPERATIONAL_STATUS", ColumnKind::Text, 40000},
        {"KV_LITH_CATEGORY_TYPE", "IS_GENERIC", ColumnKind::Text, 1000},
        {"KV_MDT", "HP_BEFORE", ColumnKind::Number, 4},
        {"KV_WELL_LOG_TRIP", "TRIP_DATE", ColumnKind::Timestamp, 0},
        {"KV_CURVE_ANALYSIS", "FILL_TO_VALUE", ColumnKind::Number, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszTable) + "." + c.pszColumn);
        std::unique_ptr<CExtRecordset> pSet = MakeSet(c.pszTable);
        ASSERT_NE(pSet, nullptr);
        bool bFound = false;
        // A column is checked wherever its name occurs, and bFound fails the case if the name is
        // missing from the descriptions.
        for (const ColumnDesc& desc : pSet->GetColumnDescs())
        {
            if (std::string(desc.pszName) != c.pszColumn)
                continue;
            bFound = true;
            EXPECT_EQ(desc.kind, c.kind);
            EXPECT_EQ(desc.nSize, c.nSize);
        }
        EXPECT_TRUE(bFound);
    }
}

// Decimals are set by construction, and a number without a value starts as empty text, not "0".
TEST(TablesRemainingTests, NumberMembersTakeTheirDecimals)
{
    CBitRecordSet bit;
    EXPECT_EQ(bit.m_BIT_SIZE.m_nDecimals, 3);
    EXPECT_EQ(bit.m_SEQ_NO.m_nDecimals, 0);
    EXPECT_TRUE(bit.m_SEQ_NO.m_strText.IsEmpty());
    CWirelineTripSet trip;
    EXPECT_EQ(trip.m_RM.m_nDecimals, 4);
    EXPECT_EQ(trip.m_DENSITY.m_nDecimals, 1);
    CCurveAnalysisScaleSet scale;
    EXPECT_EQ(scale.m_LEFT_SCALE.m_nDecimals, 5);
    CFillTypesSet fills;
    EXPECT_FALSE(fills.m_bExportAll);
}

// ClearRecord empties text and number members but leaves timestamp members as they were, e.g. year
// 2019 survives.
TEST(TablesRemainingTests, ClearRecordEmptiesItsColumnsAndKeepsTheDates)
{
    TIMESTAMP_STRUCT date{};
    date.year = 2019;
    date.month = 3;
    date.day = 5;

    CDrillingScheduleSet schedule;
    schedule.m_UWI = "W1";
    schedule.m_TOP_DEPTH.SetNumberText("100");
    schedule.m_DISPLAY_FORMAT = "F";
    schedule.m_DRILLING_DATE = date;
    schedule.ClearRecord();
    EXPECT_TRUE(schedule.m_UWI.IsEmpty());
    EXPECT_TRUE(schedule.m_TOP_DEPTH.m_strText.IsEmpty());
    EXPECT_TRUE(schedule.m_DISPLAY_FORMAT.IsEmpty());
    EXPECT_EQ(schedule.m_DRILLING_DATE.year, 2019);

    CMudTypeSet mud;
    mud.m_UWI = "W1";
    mud.m_TOP_DEPTH.SetNumberText("1");
    mud.m_BASE_DEPTH.SetNumberText("2");
    mud.m_NAME = "Oil based";
    mud.ClearRecord();
    EXPECT_TRUE(mud.m_UWI.IsEmpty());
    EXPECT_TRUE(mud.m_TOP_DEPTH.m_strText.IsEmpty());
    EXPECT_TRUE(mud.m_BASE_DEPTH.m_strText.IsEmpty());
    EXPECT_TRUE(mud.m_NAME.IsEmpty());

    CWorkScheduleSet work;
    work.m_UWI = "W1";
    work.m_OBJ_TYPE = "Logging";
    work.m_TOP_DEPTH.SetNumberText("1");
    work.m_BASE_DEPTH.SetNumberText("2");
    work.m_START_DATE = date;
    work.m_END_DATE = date;
    work.m_CONTRACTOR = "C";
    work.m_WORKER = "W";
    work.m_REMARK = "R";
    work.ClearRecord();
    EXPECT_TRUE(work.m_UWI.IsEmpty());
    EXPECT_TRUE(work.m_OBJ_TYPE.IsEmpty());
    EXPECT_TRUE(work.m_TOP_DEPTH.m_strText.IsEmpty());
    EXPECT_TRUE(work.m_BASE_DEPTH.m_strText.IsEmpty());
    EXPECT_TRUE(work.m_CONTRACTOR.IsEmpty());
    EXPECT_TRUE(work.m_WORKER.IsEmpty());
    EXPECT_TRUE(work.m_REMARK.IsEmpty());
    EXPECT_EQ(work.m_START_DATE.day, 5);
    EXPECT_EQ(work.m_END_DATE.day, 5);
}

// Classes expecting mode 2 start with that mode and report whatever m_nQueryMode holds, so 5 comes
// back as 5. The other classes report 1 whatever m_nQueryMode is set to.
TEST(TablesRemainingTests, QueryModesAndGroupKeys)
{
    struct Case
    {
        const char* pszTable;
        int nMode;
    };
    const Case cases[] = {
        {"KV_SLIDE_ROTATE", 2},
        {"KV_GAS_SUMMARY", 2},
        {"KV_MORNING_REPORT", 2},
        {"KV_BIT_RECORD", 1},
        {"KV_DET_LITHOLOGY", 2},
        {"KV_DET_ACCESSARY", 2},
        {"KV_DET_LITHOLOGY_GROUP", 2},
        {"KV_DET_LITHOLOGY_SCALE", 2},
        {"KV_GENERIC_CATEGORY", 1},
        {"KV_LITH_INTERVAL", 2},
        {"KV_LITH_DESC_SUMMARY", 2},
        {"KV_LITH_ROCK_COLOR", 2},
        {"KV_LITH_LOG", 1},
        {"KV_LITH_INTERBEDS", 1},
        {"KV_OIL_STAINS", 1},
        {"KV_MDT", 1},
        {"KV_DIP_METER", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTable);
        std::unique_ptr<CExtRecordset> pSet = MakeSet(c.pszTable);
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(pSet->QueryMode(), c.nMode);
        pSet->m_nQueryMode = 5;
        EXPECT_EQ(pSet->QueryMode(), c.nMode == 2 ? 5 : 1);
    }

    // The group key is the run number's text for both MDT classes, the group ID for visual ranges,
    // and empty for dip meters.
    CMdtRunSet run;
    run.m_RUN_NO.SetNumberText("3");
    EXPECT_EQ(std::string(run.GetGroupKey()), "3");
    CMDTSet point;
    point.m_RUN_NO.SetNumberText("4");
    EXPECT_EQ(std::string(point.GetGroupKey()), "4");
    CVisualRangeGroupSet range;
    range.m_GROUP_ID = "G7";
    EXPECT_EQ(std::string(range.GetGroupKey()), "G7");
    EXPECT_EQ(std::string(CDipMeterSet().GetGroupKey()), "");
}

// The expected key filter: the quoted columns, each "= ?" (or "IS NULL" for a name written with a
// trailing "~"), joined by AND.
std::string KeyText(std::vector<const char*> columns)
{
    // An empty column list yields an empty string, which is what an incomplete key's filter is
    // compared with.
    std::string strText;
    for (const char* pszColumn : columns)
    {
        if (!strText.empty())
            strText += " AND ";
        std::string strColumn = pszColumn;
        // A "~"-marked column tests for NULL and binds no parameter, so the expected values list
        // has no entry for it.
        const bool bNull = strColumn.back() == '~';
        if (bNull)
            strColumn.pop_back();
        // QuoteIdentifier is used so the expected text carries the same quoting as the filter the
        // classes build.
        strText += std::string(CRecordset::QuoteIdentifier(strColumn.c_str())) +
                   (bNull ? " IS NULL" : " = ?");
    }
    return strText;
}

// Timestamps become "y-m-d h:m" without zero padding, so a date-only key shows as "2019-3-5 0:0".
// Every other kind is compared by its text.
std::vector<std::string> ParamTexts(const CDBParamList& params)
{
    std::vector<std::string> texts;
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const CDBParamList::Value& value = params.GetAt(i);
        if (value.kind == CDBParamList::Kind::Timestamp)
            texts.push_back(std::to_string(value.ts.year) + "-" + std::to_string(value.ts.month) +
                            "-" + std::to_string(value.ts.day) + " " +
                            std::to_string(value.ts.hour) + ":" + std::to_string(value.ts.minute));
        else
            texts.emplace_back(value.strText);
    }
    return texts;
}

void ExpectKey(CExtRecordset& rs, std::vector<const char*> columns, std::vector<std::string> values)
{
    // Seeding "stale" makes each check prove BuildKeyFilter rewrites the filter, down to empty
    // text when the key is incomplete.
    rs.m_strKeyFilter = "stale";
    rs.BuildKeyFilter();
    EXPECT_EQ(std::string(rs.m_strKeyFilter), KeyText(columns));
    EXPECT_EQ(ParamTexts(rs.m_keyParams), values);
}

TIMESTAMP_STRUCT At(int y, int mo, int d, int h = 0, int mi = 0)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<short>(y);
    ts.month = static_cast<unsigned short>(mo);
    ts.day = static_cast<unsigned short>(d);
    ts.hour = static_cast<unsigned short>(h);
    ts.minute = static_cast<unsigned short>(mi);
    return ts;
}

// Each class builds a filter only once all of its key members are present; otherwise the filter is
// empty and no parameters are bound.
TEST(TablesRemainingTests, DrillingKeyFilters)
{
    CBitRecordSet bit;
    bit.m_UWI = "W1";
    ExpectKey(bit, {}, {});
    bit.m_BIT_NO = "B2";
    ExpectKey(bit, {"UWI", "BIT_NO"}, {"W1", "B2"});

    CWorkScheduleSet work;
    work.m_UWI = "W1";
    work.m_OBJ_TYPE = "Logging";
    ExpectKey(work, {}, {});
    work.m_TOP_DEPTH.SetNumberText("1500.5");
    ExpectKey(work, {"UWI", "OBJ_TYPE", "TOP_DEPTH"}, {"W1", "Logging", "1500.5"});

    CMorningReportSet report;
    report.m_UWI = "W1";
    // The 14:30 time is dropped from the key, which binds the date at midnight.
    report.m_REPORT_DATE = At(2019, 3, 5, 14, 30);
    ExpectKey(report, {"UWI", "REPORT_DATE"}, {"W1", "2019-3-5 0:0"});
    report.m_REPORT_DEPTH.SetNumberText("812");
    ExpectKey(report, {"UWI", "REPORT_DATE", "REPORT_DEPTH"}, {"W1", "2019-3-5 0:0", "812"});
    // A year of 999 makes the report date unusable, so no filter is built.
    report.m_REPORT_DATE = At(999, 3, 5);
    ExpectKey(report, {}, {});

    CGasSummarySet gas;
    gas.m_UWI = "W1";
    // Month 13 blocks the filter in the same way; month 12 lets it through.
    gas.m_REPORT_DATE = At(2019, 13, 5);
    gas.m_TOP_DEPTH.SetNumberText("10");
    ExpectKey(gas, {}, {});
    gas.m_REPORT_DATE = At(2019, 12, 5);
    ExpectKey(gas, {"UWI", "REPORT_DATE", "TOP_DEPTH"}, {"W1", "2019-12-5 0:0", "10"});

    CSlideRotateSet slide;
    // The slide set has no key of its own here: its current filter and parameters become the key
    // filter unchanged.
    slide.m_strFilter = KeyText({"UWI"}).c_str();
    slide.m_params.AddText("W9");
    ExpectKey(slide, {"UWI"}, {"W9"});
}

TEST(TablesRemainingTests, LithologyKeyFilters)
{
    CFavoritesSet favourite;
    favourite.m_LONG_FORM = "long";
    // The favourites set does not take over its CATEGORY filter, so its key stays empty.
    favourite.m_strFilter = KeyText({"CATEGORY"}).c_str();
    favourite.m_params.AddText("C");
    ExpectKey(favourite, {}, {});

    CDetLithologySet lithology;
    lithology.m_strFilter = KeyText({"UWI"}).c_str();
    lithology.m_params.AddText("W1");
    ExpectKey(lithology, {"UWI"}, {"W1"});

    CNBRSymbolSet symbol;
    symbol.m_UWI = "W1";
    symbol.m_TOP_DEPTH.SetNumberText("10");
    ExpectKey(symbol, {}, {});
    symbol.m_BASE_DEPTH.SetNumberText("20");
    ExpectKey(symbol, {"UWI", "TOP_DEPTH", "BASE_DEPTH"}, {"W1", "10", "20"});

    // The well alone is enough for a generic set. GROUP_ID is placed before FILL_ID whatever order
    // they were set in.
    CGenericSet generic;
    generic.m_UWI = "W1";
    ExpectKey(generic, {"UWI"}, {"W1"});
    generic.m_FILL_ID = "F";
    ExpectKey(generic, {"UWI", "FILL_ID"}, {"W1", "F"});
    generic.m_GROUP_ID = "G";
    ExpectKey(generic, {"UWI", "GROUP_ID", "FILL_ID"}, {"W1", "G", "F"});

    CFillTypesSet fill;
    // A fill key always binds GROUP_ID, even when empty, and appends FILL_ID once it is set.
    ExpectKey(fill, {"GROUP_ID"}, {""});
    fill.m_GROUP_ID = "G";
    fill.m_FILL_ID = "F";
    ExpectKey(fill, {"GROUP_ID", "FILL_ID"}, {"G", "F"});

    CDetLithScaleSet scale;
    scale.m_UWI = "W1";
    scale.m_GROUP_ID = "G";
    scale.m_BASE_DEPTH.SetNumberText("2");
    ExpectKey(scale, {}, {});
    scale.m_TOP_DEPTH.SetNumberText("1");
    ExpectKey(scale, {"UWI", "GROUP_ID", "TOP_DEPTH", "BASE_DEPTH"}, {"W1", "G", "1", "2"});

    CVisualRangeSet range;
    range.m_GROUP_ID = "G";
    ExpectKey(range, {}, {});
    range.m_UWI = "W1";
    ExpectKey(range, {"UWI", "GROUP_ID"}, {"W1", "G"});

    CPercentSet percent;
    percent.m_UWI = "W1";
    ExpectKey(percent, {}, {});
    percent.m_ID = "P";
    ExpectKey(percent, {"UWI", "ID"}, {"W1", "P"});
}

TEST(TablesRemainingTests, DescriptionKeyFilters)
{
    CLithGrainSizeSet grain;
    grain.m_UWI = "W1";
    grain.m_LITH_LOG_ID = "L";
    grain.m_TOP_DEPTH.SetNumberText("100");
    grain.m_BASE_DEPTH.SetNumberText("110");
    grain.m_MAJOR_ROCK_TYPE = "ss";
    grain.m_BEDDING_TYPE = "B";
    grain.m_SUB_TOP_DEPTH.SetNumberText("101");
    ExpectKey(grain, {}, {});
    grain.m_SUB_BASE_DEPTH.SetNumberText("102");
    ExpectKey(grain,
              {"UWI", "LITH_LOG_ID", "TOP_DEPTH", "BASE_DEPTH", "MAJOR_ROCK_TYPE", "BEDDING_TYPE",
               "SUB_TOP_DEPTH", "SUB_BASE_DEPTH"},
              {"W1", "L", "100", "110", "ss", "B", "101", "102"});

    // With no interval depths, TOP_DEPTH and BASE_DEPTH become IS NULL tests while empty text
    // columns are still bound. That leaves 10 columns but 8 values: W1, three empty texts, C, 1, 2
    // and O.
    CLithCatSubInterval2Set sub;
    sub.m_UWI = "W1";
    sub.m_CATEGORY = "C";
    sub.m_OBJ_TYPE = "O";
    sub.m_SUB_TOP_DEPTH.SetNumberText("1");
    sub.m_SUB_BASE_DEPTH.SetNumberText("2");
    ExpectKey(sub,
              {"UWI", "LITH_LOG_ID", "TOP_DEPTH~", "BASE_DEPTH~", "MAJOR_ROCK_TYPE", "BEDDING_TYPE",
               "CATEGORY", "SUB_TOP_DEPTH", "SUB_BASE_DEPTH", "OBJ_TYPE"},
              {"W1", "", "", "", "C", "1", "2", "O"});

    // Even an empty well is bound, giving 7 values for 9 columns.
    CLithCarbonateTextureSet texture;
    texture.m_MATRIX = "M";
    texture.m_SUB_TOP_DEPTH.SetNumberText("1");
    texture.m_SUB_BASE_DEPTH.SetNumberText("2");
    ExpectKey(texture,
              {"UWI", "LITH_LOG_ID", "TOP_DEPTH~", "BASE_DEPTH~", "MAJOR_ROCK_TYPE", "BEDDING_TYPE",
               "SUB_TOP_DEPTH", "SUB_BASE_DEPTH", "MATRIX"},
              {"", "", "", "", "1", "2", "M"});

    // OBJ_TYPE decides whether any filter is built; the depths then switch between IS NULL and
    // bound values.
    CLithCatTypeSet category;
    category.m_UWI = "W1";
    ExpectKey(category, {}, {});
    category.m_OBJ_TYPE = "O";
    ExpectKey(category,
              {"UWI", "LITH_LOG_ID", "TOP_DEPTH~", "BASE_DEPTH~", "MAJOR_ROCK_TYPE", "BEDDING_TYPE",
               "CATEGORY", "OBJ_TYPE"},
              {"W1", "", "", "", "", "O"});
    category.m_TOP_DEPTH.SetNumberText("100");
    category.m_BASE_DEPTH.SetNumberText("110");
    ExpectKey(category,
              {"UWI", "LITH_LOG_ID", "TOP_DEPTH", "BASE_DEPTH", "MAJOR_ROCK_TYPE", "BEDDING_TYPE",
               "CATEGORY", "OBJ_TYPE"},
              {"W1", "", "100", "110", "", "", "", "O"});

    CLithInterbedSet interbed;
    ExpectKey(interbed, {}, {});
    interbed.m_UWI = "W1";
    ExpectKey(interbed, {"UWI"}, {"W1"});

    CLithDescSummarySet summary;
    summary.m_UWI = "W1";
    // As with the morning report, the time of day is dropped from the key.
    summary.m_REPORT_DATE = At(2019, 3, 5, 23, 59);
    ExpectKey(summary, {"UWI", "REPORT_DATE"}, {"W1", "2019-3-5 0:0"});
    summary.m_TOP_DEPTH.SetNumberText("5");
    ExpectKey(summary, {"UWI", "REPORT_DATE", "TOP_DEPTH"}, {"W1", "2019-3-5 0:0", "5"});

    COilStainSet stain;
    stain.m_UWI = "W1";
    ExpectKey(stain, {}, {});
}

TEST(TablesRemainingTests, WirelineAndCurveKeyFilters)
{
    CWirelineTripSet trip;
    trip.m_UWI = "W1";
    trip.m_JOB_ID = "J";
    ExpectKey(trip, {}, {});
    trip.m_RUN_NO.SetNumberText("2");
    ExpectKey(trip, {"UWI", "JOB_ID", "RUN_NO"}, {"W1", "J", "2"});

    // SEQ_NO never joins the test point key. Both UWI and RUN_NO are needed, and resetting RUN_NO
    // to empty text removes the filter again.
    CMDTSet point;
    point.m_RUN_NO.SetNumberText("1");
    point.m_SEQ_NO.SetNumberText("7");
    ExpectKey(point, {}, {});
    point.m_UWI = "W1";
    ExpectKey(point, {"UWI", "RUN_NO"}, {"W1", "1"});
    point.m_RUN_NO.SetNumberText("");
    ExpectKey(point, {}, {});

    CCurveAnalysisSet analysis;
    analysis.m_UWI = "W1";
    ExpectKey(analysis, {}, {});
    analysis.m_ID.SetNumberText("4");
    ExpectKey(analysis, {"UWI", "ID"}, {"W1", "4"});

    // A scale without an ID is named by its well alone: the condition list never starts or ends
    // with a bare AND.
    CCurveAnalysisScaleSet scale;
    ExpectKey(scale, {}, {});
    scale.m_UWI = "W1";
    ExpectKey(scale, {"UWI"}, {"W1"});
    scale.m_ID.SetNumberText("4");
    ExpectKey(scale, {"UWI", "ID"}, {"W1", "4"});

    // Multicurve arrays always bind UWI, even empty, and append GROUP_ID when it is set.
    CMultiArraySet array;
    ExpectKey(array, {"UWI"}, {""});
    array.m_GROUP_ID = "G";
    ExpectKey(array, {"UWI", "GROUP_ID"}, {"", "G"});

    CDipMeterGroupSet dips;
    dips.m_GROUP_ID = "G";
    // Dip meter groups key on the well alone, even with a group ID set.
    ExpectKey(dips, {"UWI"}, {""});
}

} // namespace

namespace
{
// Every text and number column of a record filled with a value, then checked empty after
// ClearRecord, except the columns the class presets again.
template <class TSet>
void ExpectClearRecordEmpties(TSet& set, std::initializer_list<ArchiveField> fields,
                              const std::map<std::string, std::string>& presets)
{
    // Only Text, Number and NumberText fields are filled; other kinds, such as timestamps, are
    // left alone and skipped in the check.
    for (const ArchiveField& field : fields)
        if (field.kind == ColumnKind::Text)
            *static_cast<CString*>(field.pv) = "value";
        else if (field.kind == ColumnKind::Number || field.kind == ColumnKind::NumberText)
            static_cast<CFormattedNumber*>(field.pv)->SetNumberText("42");
    set.ClearRecord();
    for (const ArchiveField& field : fields)
    {
        CString strText;
        if (field.kind == ColumnKind::Text)
            strText = *static_cast<CString*>(field.pv);
        else if (field.kind == ColumnKind::Number || field.kind == ColumnKind::NumberText)
            strText = static_cast<CFormattedNumber*>(field.pv)->m_strText;
        else
            continue;
        auto it = presets.find(field.pszName);
        // A column the class presets must show its preset text after clearing; every other filled
        // column must be empty.
        EXPECT_EQ(strText, it == presets.end() ? "" : it->second.c_str()) << field.pszName;
    }
}
// Turns each entry of a column X-macro into an ArchiveField that points at the member of a local
// named set, which is why each block below declares its record as set.
#define KV_TEST_FIELD_(kind, name, size, member)                                                   \
    ArchiveField{#name, KV_COLKIND_##kind, size, &set.member},
} // namespace

TEST(TablesRemainingTests, ClearRecordOfTheLogClassesEmptiesAllButTheirPresets)
{
    {
        CLogConfigSet set;
        ExpectClearRecordEmpties(set, {KV_LOG_CONFIGURATION_COLUMNS(KV_TEST_FIELD_)}, {});
    }
    {
        CLogTrackSet set;
        ExpectClearRecordEmpties(
            set, {KV_LOG_TRACK_COLUMNS(KV_TEST_FIELD_)},
            {{"LEFT_BORDER", "Y"}, {"RIGHT_BORDER", "Y"}, {"SHOW_HEADER_BORDER", "Y"}});
    }
    {
        CLogLayerSet set;
        set.m_MDT_RUN_NO.SetDecimals(3);
        // Clearing resets BITMASK to 5 as both text and value, and puts MDT_RUN_NO back to 0
        // decimals after it was raised to 3.
        ExpectClearRecordEmpties(set, {KV_LOG_LAYER_COLUMNS(KV_TEST_FIELD_)}, {{"BITMASK", "5"}});
        EXPECT_EQ(set.m_BITMASK.m_dValue, 5);
        EXPECT_EQ(set.m_MDT_RUN_NO.m_nDecimals, 0);
    }
}
#undef KV_TEST_FIELD_

// Mode 2 right-aligns numbers, adds two decimals where fewer are given, and keeps the rightmost
// characters when too long. An empty number becomes ".00", and "-99.999" keeps its three decimals.
// Mode 1 left-aligns text and cuts it on the right. Any other mode leaves the text as it was, even
// when longer than the width.
TEST(TablesRemainingTests, PadFieldAlignsTextsLeftAndNumbersRight)
{
    struct Case
    {
        const char* pszText;
        int nWidth;
        int nMode;
        const char* pszExpected;
    };
    CCorePlugDataSet plug;
    for (const Case& c : {
             Case{"1234.5", 11, 2, "    1234.50"}, Case{"1234.50", 11, 2, "    1234.50"},
             Case{"", 11, 2, "        .00"}, Case{"17", 11, 2, "      17.00"},
             Case{"123456789.12", 11, 2, "23456789.12"}, // keeps its rightmost 11
             Case{"-99.999", 11, 2, "    -99.999"}, Case{"0.25", 10, 2, "      0.25"},
             Case{"PLUG-0001-XY", 10, 1, "PLUG-0001-"}, // cut on the right
             Case{"P7", 10, 1, "P7        "}, Case{"", 4, 1, "    "},
             Case{"as it was", 4, 3, "as it was"}, // other modes leave the text
         })
    {
        CString strText = c.pszText;
        plug.PadField(strText, c.nWidth, c.nMode);
        EXPECT_EQ(strText, c.pszExpected) << c.pszText << " mode " << c.nMode;
    }
}

// Mode 1 multiplies by 100 (0.25 becomes 25.00) and mode 2 divides by 100 (25 becomes 0.25). Any
// other mode leaves the text as it was.
TEST(TablesRemainingTests, ConvertFractionScalesByTheFractionMode)
{
    struct Case
    {
        int nMode;
        const char* pszValue;
        const char* pszExpected;
    };
    for (const Case& c : {
             Case{0, "0.25", "0.25"}, Case{1, "0.25", "25.00"}, Case{2, "25", "0.25"},
             Case{7, "0.25", "0.25"}, Case{1, "", "0.00"}, // an empty value counts as 0
         })
    {
        CCorePlugDataSet plug;
        plug.m_nFractionMode = c.nMode;
        // The number's two decimals are what give results like "25.00" and "0.00".
        CFormattedNumber number(0.0, 2);
        number.SetNumberText(c.pszValue);
        plug.ConvertFraction(number);
        if (c.nMode == 1 || c.nMode == 2)
            EXPECT_EQ(number.m_strText, c.pszExpected) << c.nMode << " " << c.pszValue;
        else
            EXPECT_EQ(number.m_strText, c.pszValue) << c.nMode; // left as it was
    }
}

// A set that was never opened yields an empty line, even with a member such as TOP_DEPTH filled
// in.
TEST(TablesRemainingTests, TheTextLineOfAPlugThatIsNotOpenIsEmpty)
{
    CCorePlugDataSet plug;
    plug.m_TOP_DEPTH.SetNumberText("100");
    EXPECT_EQ(plug.GetTextLine(), "");
}
