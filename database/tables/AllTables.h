/*
 * Pulls in every table header, which declare both the record classes and their column-list macros,
 * and then defines KV_ALL_TABLES as an X-macro. A user defines X(name, class, columns) and writes
 * KV_ALL_TABLES(X), which gives one expansion of X per table in the order listed. Because the
 * macro refers to the classes and column lists by name, the includes above it must stay in this
 * header. Every name here is distinct. This list holds KV_SYSTEM_SETUP and KV_DIGITAL_CURVE_DIGIT,
 * which the factory's own array leaves out. The factory's array also holds the second name
 * KV_LITH_CARB_TEX, which this list does not.
 */
#pragma once
// Every table record class, one line per table: X("TABLE_NAME", CClassName, COLUMN_LIST). The
// schema tool, the schema and record tests and the table factory walk this list. The two classes
// that read only MAX(ID) are not tables of their own and are not listed.

#include "database/tables/CoreTables.h"
#include "database/tables/CurveAnalysisTables.h"
#include "database/tables/DescriptionTables.h"
#include "database/tables/DrillingTables.h"
#include "database/tables/LithologyTables.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "database/tables/WellTables.h"
#include "database/tables/WirelineTables.h"

// X is a parameter, so each user can pass its own macro of any name. The two subinterval entries
// run onto a second line through backslashes, like every other line. The closing comment line
// gives the last entry a line to join, so every entry ends with a backslash. A line can then be
// added, removed or moved without editing its neighbour. That comment becomes a single space, so
// it adds nothing to the expansion.
#define KV_ALL_TABLES(X)                                                                           \
    X("KV_WELL", CWellSet, KV_WELL_COLUMNS)                                                        \
    X("KV_WELL_SECTION", CWellSectionSet, KV_WELL_SECTION_COLUMNS)                                 \
    X("KV_WELL_ABANDONMENT_PLUG", CAbandonmentPlugSet, KV_WELL_ABANDONMENT_PLUG_COLUMNS)           \
    X("KV_WELL_CASING_STRING", CCasingStringSet, KV_WELL_CASING_STRING_COLUMNS)                    \
    X("KV_WELL_FORMATION_TEST", CWellTestSet, KV_WELL_FORMATION_TEST_COLUMNS)                      \
    X("KV_WELL_TEST_PERIOD", CWellTestPeriodSet, KV_WELL_TEST_PERIOD_COLUMNS)                      \
    X("KV_LINKS", CLinksSet, KV_LINKS_COLUMNS)                                                     \
    X("KV_FORMATION", CFormationSet, KV_FORMATION_COLUMNS)                                         \
    X("KV_DIRECTIONAL_SURVEY", CDirSurveySet, KV_DIRECTIONAL_SURVEY_COLUMNS)                       \
    X("KV_DIRECTIONAL_SURVEY_POINT", CDirSurveyPointSet, KV_DIRECTIONAL_SURVEY_POINT_COLUMNS)      \
    X("KV_SYSTEM_SETUP", CSystemSetupSet, KV_SYSTEM_SETUP_COLUMNS)                                 \
    X("KV_WELL_CORE", CWellCoreSet, KV_WELL_CORE_COLUMNS)                                          \
    X("KV_CORE_HEADER", CCoreHeaderSet, KV_CORE_HEADER_COLUMNS)                                    \
    X("KV_CORE_BOX_DATA", CCoreBoxSet, KV_CORE_BOX_DATA_COLUMNS)                                   \
    X("KV_CORE_ROW_DATA", CCoreRowSet, KV_CORE_ROW_DATA_COLUMNS)                                   \
    X("KV_CORE_PLUG_DATA_GROUP", CCorePlugGroupSet, KV_CORE_PLUG_DATA_GROUP_COLUMNS)               \
    X("KV_CORE_PLUG_DATA", CCorePlugDataSet, KV_CORE_PLUG_DATA_COLUMNS)                            \
    X("KV_CORE_PERMEABILITY", CCorePermeabilitySet, KV_CORE_PERMEABILITY_COLUMNS)                  \
    X("KV_GEO_PERMEABILITY", CGeoPermeabilitySet, KV_GEO_PERMEABILITY_COLUMNS)                     \
    X("KV_SIDEWALL_CORE_RUN", CSideWallCoreRunSet, KV_SIDEWALL_CORE_RUN_COLUMNS)                   \
    X("KV_SIDEWALL_CORE", CSideWallCoreSet, KV_SIDEWALL_CORE_COLUMNS)                              \
    X("KV_SAMPLE_CATEGORY_DATA", CSampleDataSet, KV_SAMPLE_CATEGORY_DATA_COLUMNS)                  \
    X("KV_SAMPLE_DESCRIPTION", CSampleDescSet, KV_SAMPLE_DESCRIPTION_COLUMNS)                      \
    X("KV_GEOLOGY_DESC_TEXT", CGeologyDescTextSet, KV_GEOLOGY_DESC_TEXT_COLUMNS)                   \
    X("KV_PROJECT", CProjectSet, KV_PROJECT_COLUMNS)                                               \
    X("KV_GRAPHICS", CGraphicsSet, KV_GRAPHICS_COLUMNS)                                            \
    X("KV_RTF_ANNOTATION", CRTFAnnotationSet, KV_RTF_ANNOTATION_COLUMNS)                           \
    X("KV_RCH_FONTS", CRichFontSet, KV_RCH_FONTS_COLUMNS)                                          \
    X("KV_DIGITAL_CURVE", CDigitalCurveSet, KV_DIGITAL_CURVE_COLUMNS)                              \
    X("KV_DIGITAL_CURVE_DIGIT", CDigitalCurveDigitSet, KV_DIGITAL_CURVE_DIGIT_COLUMNS)             \
    X("KV_DIGITAL_CURVE_DATA", CDigitalCurveDataSet, KV_DIGITAL_CURVE_DATA_COLUMNS)                \
    X("KV_DIGITAL_CURVE_SCALE", CDigitalCurveScaleSet, KV_DIGITAL_CURVE_SCALE_COLUMNS)             \
    X("KV_LOG_CONFIGURATION", CLogConfigSet, KV_LOG_CONFIGURATION_COLUMNS)                         \
    X("KV_LOG_TRACK", CLogTrackSet, KV_LOG_TRACK_COLUMNS)                                          \
    X("KV_LOG_LAYER", CLogLayerSet, KV_LOG_LAYER_COLUMNS)                                          \
    X("KV_LAYER_DISPLAY", CLayerDisplaySet, KV_LAYER_DISPLAY_COLUMNS)                              \
    X("KV_BIT_RECORD", CBitRecordSet, KV_BIT_RECORD_COLUMNS)                                       \
    X("KV_DRILLING_SCHEDULE", CDrillingScheduleSet, KV_DRILLING_SCHEDULE_COLUMNS)                  \
    X("KV_MUD_TYPE", CMudTypeSet, KV_MUD_TYPE_COLUMNS)                                             \
    X("KV_SLIDE_ROTATE", CSlideRotateSet, KV_SLIDE_ROTATE_COLUMNS)                                 \
    X("KV_GAS_SUMMARY", CGasSummarySet, KV_GAS_SUMMARY_COLUMNS)                                    \
    X("KV_WORK_SCHEDULE", CWorkScheduleSet, KV_WORK_SCHEDULE_COLUMNS)                              \
    X("KV_MORNING_REPORT", CMorningReportSet, KV_MORNING_REPORT_COLUMNS)                           \
    X("KV_DET_LITHOLOGY_GROUP", CDetLithologyGroupSet, KV_DET_LITHOLOGY_GROUP_COLUMNS)             \
    X("KV_DET_LITHOLOGY", CDetLithologySet, KV_DET_LITHOLOGY_COLUMNS)                              \
    X("KV_DET_ACCESSARY", CDetAccessorySet, KV_DET_ACCESSARY_COLUMNS)                              \
    X("KV_DET_LITHOLOGY_SCALE", CDetLithScaleSet, KV_DET_LITHOLOGY_SCALE_COLUMNS)                  \
    X("KV_GENERIC_CATEGORY_GROUP", CGenericGroupSet, KV_GENERIC_CATEGORY_GROUP_COLUMNS)            \
    X("KV_GENERIC_CATEGORY", CGenericSet, KV_GENERIC_CATEGORY_COLUMNS)                             \
    X("KV_FACIES_FILL_TYPES", CFillTypesSet, KV_FACIES_FILL_TYPES_COLUMNS)                         \
    X("KV_PERCENT_LAYER", CPercentSet, KV_PERCENT_LAYER_COLUMNS)                                   \
    X("KV_PERCENT_FILL", CPercentFillSet, KV_PERCENT_FILL_COLUMNS)                                 \
    X("KV_NBR_SYMBOL", CNBRSymbolSet, KV_NBR_SYMBOL_COLUMNS)                                       \
    X("KV_FAVORITES", CFavoritesSet, KV_FAVORITES_COLUMNS)                                         \
    X("KV_VISUAL_RANGE_GROUP", CVisualRangeGroupSet, KV_VISUAL_RANGE_GROUP_COLUMNS)                \
    X("KV_VISUAL_RANGE", CVisualRangeSet, KV_VISUAL_RANGE_COLUMNS)                                 \
    X("KV_LITH_LOG", CLithLogSet, KV_LITH_LOG_COLUMNS)                                             \
    X("KV_LITH_INTERVAL", CLithIntervalSet, KV_LITH_INTERVAL_COLUMNS)                              \
    X("KV_LITH_MAJOR_ROCK_TYPE", CLithRockTypeSet, KV_LITH_MAJOR_ROCK_TYPE_COLUMNS)                \
    X("KV_LITH_CATEGORY_TYPE", CLithCatTypeSet, KV_LITH_CATEGORY_TYPE_COLUMNS)                     \
    X("KV_LITH_CATEGORY_SUBINTERVAL_1", CLithCatSubInterval1Set,                                   \
      KV_LITH_CATEGORY_SUBINTERVAL_1_COLUMNS)                                                      \
    X("KV_LITH_CATEGORY_SUBINTERVAL_2", CLithCatSubInterval2Set,                                   \
      KV_LITH_CATEGORY_SUBINTERVAL_2_COLUMNS)                                                      \
    X("KV_LITH_CARB_TEXTURE", CLithCarbonateTextureSet, KV_LITH_CARB_TEXTURE_COLUMNS)              \
    X("KV_LITH_GRAIN_SIZE", CLithGrainSizeSet, KV_LITH_GRAIN_SIZE_COLUMNS)                         \
    X("KV_LITH_OIL_SHOW", CLithOilShowSet, KV_LITH_OIL_SHOW_COLUMNS)                               \
    X("KV_LITH_CLASSIFICATION", CLithRockClassSet, KV_LITH_CLASSIFICATION_COLUMNS)                 \
    X("KV_LITH_ROCK_COLOR", CLithRockColorSet, KV_LITH_ROCK_COLOR_COLUMNS)                         \
    X("KV_LITH_INTERBEDS", CLithInterbedSet, KV_LITH_INTERBEDS_COLUMNS)                            \
    X("KV_LITH_DESC_SUMMARY", CLithDescSummarySet, KV_LITH_DESC_SUMMARY_COLUMNS)                   \
    X("KV_OIL_STAINS", COilStainSet, KV_OIL_STAINS_COLUMNS)                                        \
    X("KV_WELL_LOG_JOB", CWirelineLoggingSet, KV_WELL_LOG_JOB_COLUMNS)                             \
    X("KV_WELL_LOG_TRIP", CWirelineTripSet, KV_WELL_LOG_TRIP_COLUMNS)                              \
    X("KV_MDT_RUN", CMdtRunSet, KV_MDT_RUN_COLUMNS)                                                \
    X("KV_MDT", CMDTSet, KV_MDT_COLUMNS)                                                           \
    X("KV_CURVE_ANALYSIS", CCurveAnalysisSet, KV_CURVE_ANALYSIS_COLUMNS)                           \
    X("KV_CURVE_ANALYSIS_SCALE", CCurveAnalysisScaleSet, KV_CURVE_ANALYSIS_SCALE_COLUMNS)          \
    X("KV_MULTICURVE_ARRAY_GROUP", CMultiArrayGroupSet, KV_MULTICURVE_ARRAY_GROUP_COLUMNS)         \
    X("KV_MULTICURVE_ARRAY", CMultiArraySet, KV_MULTICURVE_ARRAY_COLUMNS)                          \
    X("KV_DIP_METER_GROUP", CDipMeterGroupSet, KV_DIP_METER_GROUP_COLUMNS)                         \
    X("KV_DIP_METER", CDipMeterSet, KV_DIP_METER_COLUMNS)                                          \
    /* end of the list */
