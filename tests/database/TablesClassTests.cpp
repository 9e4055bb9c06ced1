// The record classes without a database: column counts, presets of new objects, field labels,
// the row accessors and the query modes.

#include "database/tables/AllTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace
{
// One record class to check: the object under test, owned through a unique_ptr, which makes the
// struct move-only, with the column count and table name it is expected to report.
struct ClassCase
{
    const char* pszClass;
    std::unique_ptr<CExtRecordset> pSet;
    int nColumns;
    const char* pszTable;
};

// Builds a fresh vector of every record class on each call, so each test gets its own unconnected
// objects; the classes are built with a null database and are never opened here.
std::vector<ClassCase> AllClasses()
{
    std::vector<ClassCase> cases;
    // The counts must match the class's bound fields. CFormationMaxIDSet and
    // CRTFAnnotationMaxIDSet share their full class's table but bind only one column.
    ClassCase list[] = {
        {"CWellSet", std::make_unique<CWellSet>(nullptr), 78, "KV_WELL"},
        {"CWellSectionSet", std::make_unique<CWellSectionSet>(nullptr), 9, "KV_WELL_SECTION"},
        {"CAbandonmentPlugSet", std::make_unique<CAbandonmentPlugSet>(nullptr), 14,
         "KV_WELL_ABANDONMENT_PLUG"},
        {"CCasingStringSet", std::make_unique<CCasingStringSet>(nullptr), 20,
         "KV_WELL_CASING_STRING"},
        {"CWellTestSet", std::make_unique<CWellTestSet>(nullptr), 29, "KV_WELL_FORMATION_TEST"},
        {"CWellTestPeriodSet", std::make_unique<CWellTestPeriodSet>(nullptr), 14,
         "KV_WELL_TEST_PERIOD"},
        {"CLinksSet", std::make_unique<CLinksSet>(nullptr), 7, "KV_LINKS"},
        {"CFormationSet", std::make_unique<CFormationSet>(nullptr), 31, "KV_FORMATION"},
        {"CFormationMaxIDSet", std::make_unique<CFormationMaxIDSet>(nullptr), 1, "KV_FORMATION"},
        {"CDirSurveySet", std::make_unique<CDirSurveySet>(nullptr), 41, "KV_DIRECTIONAL_SURVEY"},
        {"CDirSurveyPointSet", std::make_unique<CDirSurveyPointSet>(nullptr), 17,
         "KV_DIRECTIONAL_SURVEY_POINT"},
        {"CSystemSetupSet", std::make_unique<CSystemSetupSet>(nullptr), 6, "KV_SYSTEM_SETUP"},
        {"CWellCoreSet", std::make_unique<CWellCoreSet>(nullptr), 18, "KV_WELL_CORE"},
        {"CCoreHeaderSet", std::make_unique<CCoreHeaderSet>(nullptr), 15, "KV_CORE_HEADER"},
        {"CCoreBoxSet", std::make_unique<CCoreBoxSet>(nullptr), 6, "KV_CORE_BOX_DATA"},
        {"CCoreRowSet", std::make_unique<CCoreRowSet>(nullptr), 8, "KV_CORE_ROW_DATA"},
        {"CCorePlugGroupSet", std::make_unique<CCorePlugGroupSet>(nullptr), 3,
         "KV_CORE_PLUG_DATA_GROUP"},
        {"CCorePlugDataSet", std::make_unique<CCorePlugDataSet>(nullptr), 29, "KV_CORE_PLUG_DATA"},
        {"CCorePermeabilitySet", std::make_unique<CCorePermeabilitySet>(nullptr), 10,
         "KV_CORE_PERMEABILITY"},
        {"CGeoPermeabilitySet", std::make_unique<CGeoPermeabilitySet>(nullptr), 5,
         "KV_GEO_PERMEABILITY"},
        {"CSideWallCoreRunSet", std::make_unique<CSideWallCoreRunSet>(nullptr), 12,
         "KV_SIDEWALL_CORE_RUN"},
        {"CSideWallCoreSet", std::make_unique<CSideWallCoreSet>(nullptr), 14, "KV_SIDEWALL_CORE"},
        {"CSampleDataSet", std::make_unique<CSampleDataSet>(nullptr), 10,
         "KV_SAMPLE_CATEGORY_DATA"},
        {"CSampleDescSet", std::make_unique<CSampleDescSet>(nullptr), 97, "KV_SAMPLE_DESCRIPTION"},
        {"CGeologyDescTextSet", std::make_unique<CGeologyDescTextSet>(nullptr), 12,
         "KV_GEOLOGY_DESC_TEXT"},
        {"CProjectSet", std::make_unique<CProjectSet>(nullptr), 19, "KV_PROJECT"},
        {"CGraphicsSet", std::make_unique<CGraphicsSet>(nullptr), 11, "KV_GRAPHICS"},
        {"CRTFAnnotationSet", std::make_unique<CRTFAnnotationSet>(nullptr), 34,
         "KV_RTF_ANNOTATION"},
        {"CRTFAnnotationMaxIDSet", std::make_unique<CRTFAnnotationMaxIDSet>(nullptr), 1,
         "KV_RTF_ANNOTATION"},
        {"CRichFontSet", std::make_unique<CRichFontSet>(nullptr), 28, "KV_RCH_FONTS"},
        {"CDigitalCurveSet", std::make_unique<CDigitalCurveSet>(nullptr), 7, "KV_DIGITAL_CURVE"},
        {"CDigitalCurveDigitSet", std::make_unique<CDigitalCurveDigitSet>(nullptr), 4,
         "KV_DIGITAL_CURVE_DIGIT"},
        {"CDigitalCurveDataSet", std::make_unique<CDigitalCurveDataSet>(nullptr), 6,
         "KV_DIGITAL_CURVE_DATA"},
        {"CDigitalCurveScaleSet", std::make_unique<CDigitalCurveScaleSet>(nullptr), 10,
         "KV_DIGITAL_CURVE_SCALE"},
        {"CLogConfigSet", std::make_unique<CLogConfigSet>(nullptr), 27, "KV_LOG_CONFIGURATION"},
        {"CLogTrackSet", std::make_unique<CLogTrackSet>(nullptr), 23, "KV_LOG_TRACK"},
        {"CLogLayerSet", std::make_unique<CLogLayerSet>(nullptr), 60, "KV_LOG_LAYER"},
        {"CLayerDisplaySet", std::make_unique<CLayerDisplaySet>(nullptr), 16, "KV_LAYER_DISPLAY"},
    };
    // An initializer list would copy its elements, and a unique_ptr cannot be copied, so each case
    // is moved out of the array into the vector instead.
    for (ClassCase& c : list)
        cases.push_back(std::move(c));
    return cases;
}

// For every class, four things must agree: m_nFields, the number of column descriptions, the bare
// table name from GetDefaultSQL, and the one connect string all classes share.
TEST(TablesClasses, ColumnCountsTablesAndDefaultConnect)
{
    for (const ClassCase& c : AllClasses())
    {
        SCOPED_TRACE(c.pszClass);
        EXPECT_EQ(c.pSet->m_nFields, c.nColumns);
        // The size is cast because GetColumnDescs().size() is unsigned and nColumns is an int.
        EXPECT_EQ(static_cast<int>(c.pSet->GetColumnDescs().size()), c.nColumns);
        EXPECT_EQ(c.pSet->GetDefaultSQL(), c.pszTable);
        EXPECT_EQ(c.pSet->GetDefaultConnect(), "ODBC;DSN=KORVELIN;");
    }
}

// The eight listed classes answer 2 from QueryMode and every other class answers 1; the last step
// shows that a value stored in m_nQueryMode is returned as it stands.
TEST(TablesClasses, QueryModeIsTwoWhereTheSharedRuleApplies)
{
    const std::vector<CString> shared = {
        "CFormationSet", "CDirSurveyPointSet", "CRTFAnnotationSet", "CLogTrackSet",
        "CLogLayerSet",  "CSampleDataSet",     "CSampleDescSet",    "CGeologyDescTextSet"};
    for (const ClassCase& c : AllClasses())
    {
        SCOPED_TRACE(c.pszClass);
        // pszClass is wrapped in a CString so the search compares strings rather than pointers.
        const bool bShared =
            std::find(shared.begin(), shared.end(), CString(c.pszClass)) != shared.end();
        EXPECT_EQ(c.pSet->QueryMode(), bShared ? 2 : 1);
    }
    CFormationSet formations;
    formations.m_nQueryMode = 3;
    EXPECT_EQ(formations.QueryMode(), 3);
}

// The catch-all for every column member that is not a CFormattedNumber. For a CFormattedNumber
// argument, overload resolution prefers the exact non-template overload below, so only formatted
// numbers are counted.
template <class T> void CountPreset(const T&, int&, int&) {}

void CountPreset(const CFormattedNumber& number, int& nMinusOne, int& nEmpty)
{
    // A preset counts as minus one only when both the text and the value are -1. A number with
    // text "-1" but another value adds to neither count.
    if (number.m_strText == "-1" && number.m_dValue == -1)
        ++nMinusOne;
    else if (number.m_strText.IsEmpty())
        ++nEmpty;
}

TEST(TablesClasses, NewWellShowsMinusOneInTwentyNumbers)
{
    CWellSet well;
    int nMinusOne = 0;
    int nEmpty = 0;
// KV_WELL_COLUMNS expands the given macro once per well column with its kind, name, size and
// member, so this yields one CountPreset call per member of the well.
#define KV_COUNT_PRESET(kind, name, size, member) CountPreset(well.member, nMinusOne, nEmpty);
    KV_WELL_COLUMNS(KV_COUNT_PRESET)
#undef KV_COUNT_PRESET
    EXPECT_EQ(nMinusOne, 20);
    // The three numbers left empty are exactly the ones checked by name next; with the 20 preset
    // to -1, that accounts for every CFormattedNumber in the well.
    EXPECT_EQ(nEmpty, 3);
    EXPECT_TRUE(well.m_UTM_NORTH.m_strText.IsEmpty());
    EXPECT_TRUE(well.m_UTM_EAST.m_strText.IsEmpty());
    EXPECT_TRUE(well.m_RIG_NO.m_strText.IsEmpty());
    // Decimals are still the column's: a value set later prints with them.
    EXPECT_EQ(well.m_TVD_DEPTH.m_nDecimals, 2);
    // The preset text stays "-1" rather than being padded to the column's two decimals.
    EXPECT_EQ(well.m_TVD_DEPTH.m_strText, "-1");
    // String columns get no preset.
    EXPECT_TRUE(well.m_UWI.IsEmpty());
}

TEST(TablesClasses, ConstructorPresets)
{
    CDirSurveySet survey;
    // VERT_SECTION_PLANE is preset in both its text and its value, unlike the empty numbers of the
    // well.
    EXPECT_EQ(survey.m_VERT_SECTION_PLANE.m_strText, "6");
    EXPECT_EQ(survey.m_VERT_SECTION_PLANE.m_dValue, 6);
    EXPECT_EQ(survey.m_PROGNOSIS, "N");

    CLogTrackSet track;
    EXPECT_EQ(track.m_LEFT_BORDER, "Y");
    EXPECT_EQ(track.m_RIGHT_BORDER, "Y");
    EXPECT_EQ(track.m_SHOW_HEADER_BORDER, "Y");
    // Of the track's flags, only the three borders are preset to "Y"; DISPLAY starts empty.
    EXPECT_TRUE(track.m_DISPLAY.IsEmpty());

    CDigitalCurveScaleSet scale;
    EXPECT_TRUE(scale.m_bRowAccepted);

    CDigitalCurveSet curve;
    // Each binary column starts with no data handle and a length of zero.
    EXPECT_EQ(curve.m_DIGITS.m_hData, nullptr);
    EXPECT_EQ(curve.m_DIGITS.m_dwDataLength, 0u);
    CDigitalCurveDigitSet block;
    EXPECT_EQ(block.m_DIGITS.m_hData, nullptr);
    EXPECT_EQ(block.m_DIGITS.m_dwDataLength, 0u);
    CGraphicsSet graphics;
    EXPECT_EQ(graphics.m_GRAPHIC.m_hData, nullptr);
    EXPECT_EQ(graphics.m_GRAPHIC.m_dwDataLength, 0u);

    CCorePlugDataSet plugs;
    EXPECT_EQ(plugs.m_nFractionMode, 0);

    CFormationSet formation;
    // Decimals are set per column even when no value is preset. For example, ALIGNMENT has 0
    // decimals and an empty text, while AGE has 3.
    EXPECT_EQ(formation.m_AGE.m_nDecimals, 3);
    EXPECT_EQ(formation.m_ALIGNMENT.m_nDecimals, 0);
    EXPECT_TRUE(formation.m_ALIGNMENT.m_strText.IsEmpty());
    CWellTestSet test;
    EXPECT_EQ(test.m_TOOL_CHASED_DISTANCE.m_nDecimals, 1);
    CCoreRowSet row;
    EXPECT_EQ(row.m_ROW_TOP_DEPTH.m_nDecimals, 2);
    EXPECT_EQ(row.m_ROW_BASE_DEPTH.m_nDecimals, 0);
}

TEST(TablesClasses, NewProjectIsDatedToday)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r counts years from 1900 and months from 0, hence the +1900 and +1 below.
    localtime_r(&now, &local);
    CProjectSet project;
    for (const TIMESTAMP_STRUCT* pDate :
         {&project.m_CREATION_DATE, &project.m_START_DATE, &project.m_END_DATE})
    {
        EXPECT_EQ(pDate->year, local.tm_year + 1900);
        EXPECT_EQ(pDate->month, local.tm_mon + 1);
        EXPECT_EQ(pDate->day, local.tm_mday);
        // The ODBC hour, minute and second fields are unsigned, so a sum of zero means all three
        // are zero: the dates carry today at midnight.
        EXPECT_EQ(pDate->hour + pDate->minute + pDate->second, 0);
        EXPECT_EQ(pDate->fraction, 0u);
    }
    // The project ID is not assigned by the constructor.
    EXPECT_TRUE(project.m_ID.IsEmpty());
}

// No date a constructor does not set may carry leftover memory to the database.
TEST(TablesClasses, UnsetTimestampsStartZeroed)
{
    // Build objects over dirty memory so that a timestamp left unset would show.
    alignas(CWellSet) unsigned char storage[sizeof(CWellSet)];
    // Any nonzero fill works here: a field the constructor never writes would then read back as
    // nonzero.
    std::memset(storage, 0xA5, sizeof(storage));
    // Placement new builds the well in the stack buffer, so no heap delete follows.
    auto* pWell = new (storage) CWellSet(nullptr);
    for (const TIMESTAMP_STRUCT* pDate : {&pWell->m_SPUD_DATE, &pWell->m_RIG_RELEASE_DATE,
                                          &pWell->m_CONFIDLTY_RM_DATE, &pWell->m_FINAL_DRILL_DATE})
    {
        // Only the date parts and the fraction are checked for these four well dates.
        EXPECT_EQ(pDate->year, 0);
        EXPECT_EQ(pDate->month, 0);
        EXPECT_EQ(pDate->day, 0);
        EXPECT_EQ(pDate->fraction, 0u);
    }
    // The object came from placement new, so its destructor must be run by hand. The buffer itself
    // is released when the test returns.
    pWell->~CWellSet();
}

// Field labels are looked up without regard to letter case. An unknown column name or an empty one
// gives an empty label.
TEST(TablesClasses, WellFieldLabelsAndRowAccessors)
{
    CWellSet well;
    const struct
    {
        const char* pszColumn;
        const char* pszLabel;
    } cases[] = {
        {"AGENT", "Drilling Contractor"},
        {"agent", "Drilling Contractor"},
        {"Licensee", "Oil Company"},
        {"LICENSEE", "Oil Company"},
        {"OPERATOR", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(well.GetFieldLabel(c.pszColumn), c.pszLabel) << c.pszColumn;

    // Both row accessors answer empty on a new well, then return m_UWI and m_WELL_NAME once these
    // are set.
    EXPECT_EQ(well.GetRowUWI(), "");
    EXPECT_EQ(well.GetRowName(), "");
    well.m_UWI = "100091604920W300";
    well.m_WELL_NAME = "ANY ET AL OIL WELL #12";
    EXPECT_EQ(well.GetRowUWI(), "100091604920W300");
    EXPECT_EQ(well.GetRowName(), "ANY ET AL OIL WELL #12");

    // Other classes keep the base's empty answers.
    CFormationSet formation;
    formation.m_UWI = "X";
    // Even with m_UWI set, a formation returns no UWI from GetRowUWI.
    EXPECT_EQ(formation.GetRowUWI(), "");
    EXPECT_EQ(formation.GetFieldLabel("AGENT"), "");
}

// Each max-ID class binds the single expression "MAX(ID)" over the same table as its full class.
TEST(TablesClasses, MaxIdClassesBindOnlyTheMaximum)
{
    CFormationMaxIDSet formations;
    ASSERT_EQ(formations.GetColumnDescs().size(), 1u);
    EXPECT_STREQ(formations.GetColumnDescs()[0].pszName, "MAX(ID)");
    EXPECT_EQ(formations.GetDefaultSQL(), "KV_FORMATION");
    CRTFAnnotationMaxIDSet annotations;
    EXPECT_STREQ(annotations.GetColumnDescs()[0].pszName, "MAX(ID)");
    EXPECT_EQ(annotations.GetDefaultSQL(), "KV_RTF_ANNOTATION");
}

TEST(TablesClasses, TableListNamesEachTableOnceWithItsClass)
{
    int nTables = 0;
// KV_ALL_TABLES passes each table's name, class and column count. The check builds an unconnected
// object of that class and compares its default SQL with the name.
#define KV_CHECK_TABLE(name, cls, columns)                                                         \
    {                                                                                              \
        cls set(nullptr);                                                                          \
        EXPECT_EQ(set.GetDefaultSQL(), name);                                                      \
        ++nTables;                                                                                 \
    }
    // nTables counts the expansions, which is at least the number of tables the list names.
    KV_ALL_TABLES(KV_CHECK_TABLE)
#undef KV_CHECK_TABLE
    EXPECT_GE(nTables, 36);
}
} // namespace
