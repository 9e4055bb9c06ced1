#pragma once
// Every table record class, one line per table: X("TABLE_NAME", CClassName). The schema tool, the
// schema tests and the table factory walk this list. The two classes that read only MAX(ID) are not
// tables of their own and are not listed.

#include "database/tables/CoreTables.h"
#include "database/tables/CurveAnalysisTables.h"
#include "database/tables/DescriptionTables.h"
#include "database/tables/DrillingTables.h"
#include "database/tables/LithologyTables.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "database/tables/WellTables.h"
#include "database/tables/WirelineTables.h"

#define KV_ALL_TABLES(X)                                                                           \
    X("KV_WELL", CWellSet)                                                                         \
    X("KV_WELL_SECTION", CWellSectionSet)                                                          \
    X("KV_WELL_ABANDONMENT_PLUG", CAbandonmentPlugSet)                                             \
    X("KV_WELL_CASING_STRING", CCasingStringSet)                                                   \
    X("KV_WELL_FORMATION_TEST", CWellTestSet)                                                      \
    X("KV_WELL_TEST_PERIOD", CWellTestPeriodSet)                                                   \
    X("KV_LINKS", CLinksSet)                                                                       \
    X("KV_FORMATION", CFormationSet)                                                               \
    X("KV_DIRECTIONAL_SURVEY", CDirSurveySet)                                                      \
    X("KV_DIRECTIONAL_SURVEY_POINT", CDirSurveyPointSet)                                           \
    X("KV_SYSTEM_SETUP", CSystemSetupSet)                                                          \
    X("KV_WELL_CORE", CWellCoreSet)                                                                \
    X("KV_CORE_HEADER", CCoreHeaderSet)                                                            \
    X("KV_CORE_BOX_DATA", CCoreBoxSet)                                                             \
    X("KV_CORE_ROW_DATA", CCoreRowSet)                                                             \
    X("KV_CORE_PLUG_DATA_GROUP", CCorePlugGroupSet)                                                \
    X("KV_CORE_PLUG_DATA", CCorePlugDataSet)                                                       \
    X("KV_CORE_PERMEABILITY", CCorePermeabilitySet)                                                \
    X("KV_GEO_PERMEABILITY", CGeoPermeabilitySet)                                                  \
    X("KV_SIDEWALL_CORE_RUN", CSideWallCoreRunSet)                                                 \
    X("KV_SIDEWALL_CORE", CSideWallCoreSet)                                                        \
    X("KV_SAMPLE_CATEGORY_DATA", CSampleDataSet)                                                   \
    X("KV_SAMPLE_DESCRIPTION", CSampleDescSet)                                                     \
    X("KV_GEOLOGY_DESC_TEXT", CGeologyDescTextSet)                                                 \
    X("KV_PROJECT", CProjectSet)                                                                   \
    X("KV_GRAPHICS", CGraphicsSet)                                                                 \
    X("KV_RTF_ANNOTATION", CRTFAnnotationSet)                                                      \
    X("KV_RCH_FONTS", CRichFontSet)                                                                \
    X("KV_DIGITAL_CURVE", CDigitalCurveSet)                                                        \
    X("KV_DIGITAL_CURVE_DIGIT", CDigitalCurveDigitSet)                                             \
    X("KV_DIGITAL_CURVE_DATA", CDigitalCurveDataSet)                                               \
    X("KV_DIGITAL_CURVE_SCALE", CDigitalCurveScaleSet)                                             \
    X("KV_LOG_CONFIGURATION", CLogConfigSet)                                                       \
    X("KV_LOG_TRACK", CLogTrackSet)                                                                \
    X("KV_LOG_LAYER", CLogLayerSet)                                                                \
    X("KV_LAYER_DISPLAY", CLayerDisplaySet)                                                        \
    X("KV_BIT_RECORD", CBitRecordSet)                                                              \
    X("KV_DRILLING_SCHEDULE", CDrillingScheduleSet)                                                \
    X("KV_MUD_TYPE", CMudTypeSet)                                                                  \
    X("KV_SLIDE_ROTATE", CSlideRotateSet)                                                          \
    X("KV_GAS_SUMMARY", CGasSummarySet)                                                            \
    X("KV_WORK_SCHEDULE", CWorkScheduleSet)                                                        \
    X("KV_MORNING_REPORT", CMorningReportSet)                                                      \
    X("KV_DET_LITHOLOGY_GROUP", CDetLithologyGroupSet)                                             \
    X("KV_DET_LITHOLOGY", CDetLithologySet)                                                        \
    X("KV_DET_ACCESSARY", CDetAccessorySet)                                                        \
    X("KV_DET_LITHOLOGY_SCALE", CDetLithScaleSet)                                                  \
    X("KV_GENERIC_CATEGORY_GROUP", CGenericGroupSet)                                               \
    X("KV_GENERIC_CATEGORY", CGenericSet)                                                          \
    X("KV_FACIES_FILL_TYPES", CFillTypesSet)                                                       \
    X("KV_PERCENT_LAYER", CPercentSet)                                                             \
    X("KV_PERCENT_FILL", CPercentFillSet)                                                          \
    X("KV_NBR_SYMBOL", CNBRSymbolSet)                                                              \
    X("KV_FAVORITES", CFavoritesSet)                                                               \
    X("KV_VISUAL_RANGE_GROUP", CVisualRangeGroupSet)                                               \
    X("KV_VISUAL_RANGE", CVisualRangeSet)                                                          \
    X("KV_LITH_LOG", CLithLogSet)                                                                  \
    X("KV_LITH_INTERVAL", CLithIntervalSet)                                                        \
    X("KV_LITH_MAJOR_ROCK_TYPE", CLithRockTypeSet)                                                 \
    X("KV_LITH_CATEGORY_TYPE", CLithCatTypeSet)                                                    \
    X("KV_LITH_CATEGORY_SUBINTERVAL_1", CLithCatSubInterval1Set)                                   \
    X("KV_LITH_CATEGORY_SUBINTERVAL_2", CLithCatSubInterval2Set)                                   \
    X("KV_LITH_CARB_TEXTURE", CLithCarbonateTextureSet)                                            \
    X("KV_LITH_GRAIN_SIZE", CLithGrainSizeSet)                                                     \
    X("KV_LITH_OIL_SHOW", CLithOilShowSet)                                                         \
    X("KV_LITH_CLASSIFICATION", CLithRockClassSet)                                                 \
    X("KV_LITH_ROCK_COLOR", CLithRockColorSet)                                                     \
    X("KV_LITH_INTERBEDS", CLithInterbedSet)                                                       \
    X("KV_LITH_DESC_SUMMARY", CLithDescSummarySet)                                                 \
    X("KV_OIL_STAINS", COilStainSet)                                                               \
    X("KV_WELL_LOG_JOB", CWirelineLoggingSet)                                                      \
    X("KV_WELL_LOG_TRIP", CWirelineTripSet)                                                        \
    X("KV_MDT_RUN", CMdtRunSet)                                                                    \
    X("KV_MDT", CMDTSet)                                                                           \
    X("KV_CURVE_ANALYSIS", CCurveAnalysisSet)                                                      \
    X("KV_CURVE_ANALYSIS_SCALE", CCurveAnalysisScaleSet)                                           \
    X("KV_MULTICURVE_ARRAY_GROUP", CMultiArrayGroupSet)                                            \
    X("KV_MULTICURVE_ARRAY", CMultiArraySet)                                                       \
    X("KV_DIP_METER_GROUP", CDipMeterGroupSet)                                                     \
    X("KV_DIP_METER", CDipMeterSet)                                                                \
    /* end of the list */
