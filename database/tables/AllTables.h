#pragma once
// Every table record class, one line per table: X("TABLE_NAME", CClassName). The schema tool, the
// schema tests and the table factory walk this list. The two classes that read only MAX(ID) are not
// tables of their own and are not listed.

#include "database/tables/CoreTables.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "database/tables/WellTables.h"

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
    /* end of the list */
