/*
 * Checks CreateRecordsetForTable, which maps a table name to a new, unconnected CExtRecordset
 * subclass or returns null. kKeys lists every accepted name with the table its object reads, and a
 * second test walks the KV_ALL_TABLES X-macro to demand the exact class for each listed table. The
 * last test shows names are matched whole and without regard to case, with no trimming and no
 * owner prefix.
 */
#include "database/TableFactory.h"
#include "database/tables/AllTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace
{

// Every name the factory knows, with the table its object reads.
struct FactoryKey
{
    const char* pszName;
    // Equal to the name except for KV_LITH_CARB_TEX, an alias whose object reads
    // KV_LITH_CARB_TEXTURE.
    const char* pszTable;
};

// 79 entries, the count the first test asserts, so a change to this list must also change that
// count.
constexpr FactoryKey kKeys[] = {
    {"KV_MDT_RUN", "KV_MDT_RUN"},
    {"KV_MDT", "KV_MDT"},
    {"KV_MULTICURVE_ARRAY_GROUP", "KV_MULTICURVE_ARRAY_GROUP"},
    {"KV_MULTICURVE_ARRAY", "KV_MULTICURVE_ARRAY"},
    {"KV_RCH_FONTS", "KV_RCH_FONTS"},
    {"KV_LAYER_DISPLAY", "KV_LAYER_DISPLAY"},
    {"KV_PROJECT", "KV_PROJECT"},
    {"KV_LOG_CONFIGURATION", "KV_LOG_CONFIGURATION"},
    {"KV_LOG_TRACK", "KV_LOG_TRACK"},
    {"KV_LOG_LAYER", "KV_LOG_LAYER"},
    {"KV_WELL", "KV_WELL"},
    {"KV_WELL_SECTION", "KV_WELL_SECTION"},
    {"KV_MORNING_REPORT", "KV_MORNING_REPORT"},
    {"KV_LITH_DESC_SUMMARY", "KV_LITH_DESC_SUMMARY"},
    {"KV_GAS_SUMMARY", "KV_GAS_SUMMARY"},
    {"KV_DRILLING_SCHEDULE", "KV_DRILLING_SCHEDULE"},
    {"KV_DIGITAL_CURVE", "KV_DIGITAL_CURVE"},
    {"KV_DIGITAL_CURVE_SCALE", "KV_DIGITAL_CURVE_SCALE"},
    {"KV_DIGITAL_CURVE_DATA", "KV_DIGITAL_CURVE_DATA"},
    {"KV_SAMPLE_DESCRIPTION", "KV_SAMPLE_DESCRIPTION"},
    {"KV_SAMPLE_CATEGORY_DATA", "KV_SAMPLE_CATEGORY_DATA"},
    {"KV_GEOLOGY_DESC_TEXT", "KV_GEOLOGY_DESC_TEXT"},
    {"KV_LITH_LOG", "KV_LITH_LOG"},
    {"KV_LITH_INTERVAL", "KV_LITH_INTERVAL"},
    {"KV_LITH_MAJOR_ROCK_TYPE", "KV_LITH_MAJOR_ROCK_TYPE"},
    {"KV_LITH_ROCK_COLOR", "KV_LITH_ROCK_COLOR"},
    {"KV_LITH_GRAIN_SIZE", "KV_LITH_GRAIN_SIZE"},
    {"KV_LITH_CLASSIFICATION", "KV_LITH_CLASSIFICATION"},
    {"KV_LITH_OIL_SHOW", "KV_LITH_OIL_SHOW"},
    {"KV_LITH_CATEGORY_SUBINTERVAL_1", "KV_LITH_CATEGORY_SUBINTERVAL_1"},
    {"KV_LITH_CATEGORY_SUBINTERVAL_2", "KV_LITH_CATEGORY_SUBINTERVAL_2"},
    {"KV_LITH_CATEGORY_TYPE", "KV_LITH_CATEGORY_TYPE"},
    {"KV_WELL_ABANDONMENT_PLUG", "KV_WELL_ABANDONMENT_PLUG"},
    {"KV_BIT_RECORD", "KV_BIT_RECORD"},
    {"KV_WELL_CASING_STRING", "KV_WELL_CASING_STRING"},
    {"KV_WELL_CORE", "KV_WELL_CORE"},
    {"KV_DIRECTIONAL_SURVEY", "KV_DIRECTIONAL_SURVEY"},
    {"KV_DIRECTIONAL_SURVEY_POINT", "KV_DIRECTIONAL_SURVEY_POINT"},
    {"KV_FORMATION", "KV_FORMATION"},
    {"KV_MUD_TYPE", "KV_MUD_TYPE"},
    {"KV_WELL_FORMATION_TEST", "KV_WELL_FORMATION_TEST"},
    {"KV_WELL_TEST_PERIOD", "KV_WELL_TEST_PERIOD"},
    {"KV_WELL_LOG_JOB", "KV_WELL_LOG_JOB"},
    {"KV_WELL_LOG_TRIP", "KV_WELL_LOG_TRIP"},
    {"KV_WORK_SCHEDULE", "KV_WORK_SCHEDULE"},
    {"KV_DET_LITHOLOGY_GROUP", "KV_DET_LITHOLOGY_GROUP"},
    {"KV_DET_LITHOLOGY", "KV_DET_LITHOLOGY"},
    {"KV_DET_ACCESSARY", "KV_DET_ACCESSARY"},
    {"KV_DET_LITHOLOGY_SCALE", "KV_DET_LITHOLOGY_SCALE"},
    {"KV_SLIDE_ROTATE", "KV_SLIDE_ROTATE"},
    {"KV_CURVE_ANALYSIS", "KV_CURVE_ANALYSIS"},
    {"KV_CURVE_ANALYSIS_SCALE", "KV_CURVE_ANALYSIS_SCALE"},
    {"KV_NBR_SYMBOL", "KV_NBR_SYMBOL"},
    {"KV_OIL_STAINS", "KV_OIL_STAINS"},
    {"KV_GRAPHICS", "KV_GRAPHICS"},
    {"KV_LITH_CARB_TEX", "KV_LITH_CARB_TEXTURE"},
    {"KV_LITH_CARB_TEXTURE", "KV_LITH_CARB_TEXTURE"},
    {"KV_GEO_PERMEABILITY", "KV_GEO_PERMEABILITY"},
    {"KV_CORE_PERMEABILITY", "KV_CORE_PERMEABILITY"},
    {"KV_SIDEWALL_CORE", "KV_SIDEWALL_CORE"},
    {"KV_SIDEWALL_CORE_RUN", "KV_SIDEWALL_CORE_RUN"},
    {"KV_GENERIC_CATEGORY", "KV_GENERIC_CATEGORY"},
    {"KV_GENERIC_CATEGORY_GROUP", "KV_GENERIC_CATEGORY_GROUP"},
    {"KV_FACIES_FILL_TYPES", "KV_FACIES_FILL_TYPES"},
    {"KV_PERCENT_LAYER", "KV_PERCENT_LAYER"},
    {"KV_PERCENT_FILL", "KV_PERCENT_FILL"},
    {"KV_CORE_HEADER", "KV_CORE_HEADER"},
    {"KV_CORE_BOX_DATA", "KV_CORE_BOX_DATA"},
    {"KV_CORE_ROW_DATA", "KV_CORE_ROW_DATA"},
    {"KV_LITH_INTERBEDS", "KV_LITH_INTERBEDS"},
    {"KV_CORE_PLUG_DATA", "KV_CORE_PLUG_DATA"},
    {"KV_CORE_PLUG_DATA_GROUP", "KV_CORE_PLUG_DATA_GROUP"},
    {"KV_RTF_ANNOTATION", "KV_RTF_ANNOTATION"},
    {"KV_DIP_METER", "KV_DIP_METER"},
    {"KV_DIP_METER_GROUP", "KV_DIP_METER_GROUP"},
    {"KV_VISUAL_RANGE", "KV_VISUAL_RANGE"},
    {"KV_VISUAL_RANGE_GROUP", "KV_VISUAL_RANGE_GROUP"},
    {"KV_FAVORITES", "KV_FAVORITES"},
    {"KV_LINKS", "KV_LINKS"},
};

TEST(FactoryTests, EveryKeyMakesTheClassOfItsTable)
{
    EXPECT_EQ(std::size(kKeys), 79u);
    for (const FactoryKey& key : kKeys)
    {
        SCOPED_TRACE(key.pszName);
        // The caller owns the returned object through the unique_ptr; GetDefaultSQL must give the
        // table, no database is attached yet, and the column descriptions are not empty.
        std::unique_ptr<CExtRecordset> pSet(CreateRecordsetForTable(key.pszName));
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(std::string(pSet->GetDefaultSQL()), key.pszTable);
        EXPECT_EQ(pSet->m_pDatabase, nullptr);
        EXPECT_FALSE(pSet->GetColumnDescs().empty());
    }
}

TEST(FactoryTests, EveryListedTableButTwoHasItsOwnClass)
{
    int nMade = 0;
// Each expansion receives a table name, its class and its columns from KV_ALL_TABLES; the columns
// argument is not used here.
#define KV_CHECK_FACTORY(name, cls, columns)                                                       \
    {                                                                                              \
        SCOPED_TRACE(name);                                                                        \
        std::unique_ptr<CExtRecordset> pSet(CreateRecordsetForTable(name));                        \
        if (std::string(name) == "KV_SYSTEM_SETUP" ||                                              \
            std::string(name) == "KV_DIGITAL_CURVE_DIGIT")                                         \
        {                                                                                          \
            EXPECT_EQ(pSet, nullptr);                                                              \
        }                                                                                          \
        else                                                                                       \
        {                                                                                          \
            ASSERT_NE(pSet, nullptr);                                                              \
            EXPECT_EQ(typeid(*pSet), typeid(cls));                                                 \
            ++nMade;                                                                               \
        }                                                                                          \
    }
    KV_ALL_TABLES(KV_CHECK_FACTORY)
#undef KV_CHECK_FACTORY
    EXPECT_EQ(nMade, 78);
}

TEST(FactoryTests, NamesMatchWholeAndWithoutCase)
{
    struct Case
    {
        const char* pszName;
        const char* pszTable; // nullptr: no object
    };
    // Case-folded names and the lower-case alias succeed; a leading or trailing space, an OWNER.
    // prefix, a truncated name, the two tables without a class and the empty string all give null.
    const Case cases[] = {
        {"kv_well", "KV_WELL"},
        {"Kv_Rch_Fonts", "KV_RCH_FONTS"},
        {"kv_lith_carb_tex", "KV_LITH_CARB_TEXTURE"},
        {"KV_WELL ", nullptr},
        {" KV_WELL", nullptr},
        {"OWNER.KV_WELL", nullptr},
        {"KV_WEL", nullptr},
        {"KV_SYSTEM_SETUP", nullptr},
        {"KV_DIGITAL_CURVE_DIGIT", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("<") + c.pszName + ">");
        std::unique_ptr<CExtRecordset> pSet(CreateRecordsetForTable(c.pszName));
        if (c.pszTable == nullptr)
        {
            EXPECT_EQ(pSet, nullptr);
        }
        else
        {
            ASSERT_NE(pSet, nullptr);
            // For accepted names GetDefaultSQL gives the table, not the spelling passed in.
            EXPECT_EQ(std::string(pSet->GetDefaultSQL()), c.pszTable);
        }
    }
}

} // namespace
