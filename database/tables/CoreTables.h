/*
 * Declares one recordset class per table of well cores, core headers, core boxes and rows, plug
 * groups and plug data, core and geological permeability, sidewall core runs and cores, sample
 * category data, sample descriptions and geology description text. Each class derives from
 * CExtRecordset and names its table and column list through KV_RECORD_CLASS. Each class's
 * Serialize hands that same list, through KV_ARCHIVE_FIELDS, to a CArchiveRecord together with a
 * per-table ArchiveLayout. Most classes also override BuildKeyFilter, which builds a CKeyFilter
 * from the current record's key columns and passes it to SetKeyFilterOf. The two permeability
 * classes keep the inherited BuildKeyFilter, the plug data class alone adds a fixed-width text
 * line, and the three sample and geology description classes report SharedQueryMode.
 */
#pragma once
// The record classes of cores, core plugs and permeabilities, sidewall cores, sample data and
// geological descriptions. Each class's column list is the one description of its table, in bind
// order: the members, the field exchange, the column count and the schema made by tools/kvschema
// all come from it.

#include "database/tables/TableSupport.h"

#define KV_WELL_CORE_COLUMNS(X)                                                                    \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TIMESTAMP, CORING_DATE, 0, m_CORING_DATE)                                                    \
    X(TEXT, FORMATION, 255, m_FORMATION)                                                           \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, RECOVERED_AMOUNT, 2, m_RECOVERED_AMOUNT)                                             \
    X(NUMBER, DIAMETER, 3, m_DIAMETER)                                                             \
    X(TEXT, CORING_COMPANY, 255, m_CORING_COMPANY)                                                 \
    X(TEXT, CORING_REPS, 255, m_CORING_REPS)                                                       \
    X(TEXT, BIT_MAKE, 255, m_BIT_MAKE)                                                             \
    X(TEXT, BIT_TYPE, 255, m_BIT_TYPE)                                                             \
    X(TEXT, BIT_SERIAL_NO, 255, m_BIT_SERIAL_NO)                                                   \
    X(NUMBER, BIT_OUTSIDE_DIAM, 3, m_BIT_OUTSIDE_DIAM)                                             \
    X(NUMBER, HOLE_SIZE, 3, m_HOLE_SIZE)                                                           \
    X(TEXT, REMARK, 40000, m_REMARK)                                                               \
    X(TEXT, KV_DIGITAL_CURVE_ID, 255, m_KV_DIGITAL_CURVE_ID)                                       \
    X(NUMBER, FILL_RGB, 0, m_FILL_RGB)

#define KV_CORE_HEADER_COLUMNS(X)                                                                  \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TIMESTAMP, CORE_DATE, 0, m_CORE_DATE)                                                        \
    X(TEXT, LOGGED_BY, 255, m_LOGGED_BY)                                                           \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, ON_DEPTH_REMARK, 255, m_ON_DEPTH_REMARK)                                               \
    X(TEXT, SLABBED, 255, m_SLABBED)                                                               \
    X(TEXT, QA, 255, m_QA)                                                                         \
    X(TEXT, REMARKS, 40000, m_REMARKS)                                                             \
    X(NUMBER, TOTAL_CORE_RECOV, 2, m_TOTAL_CORE_RECOV)                                             \
    X(NUMBER, CALC_CORE_RECOV, 2, m_CALC_CORE_RECOV)                                               \
    X(NUMBER, CASING_DEPTH, 2, m_CASING_DEPTH)                                                     \
    X(TEXT, WELL_LEASE, 255, m_WELL_LEASE)                                                         \
    X(TEXT, LABORATORY, 255, m_LABORATORY)                                                         \
    X(TEXT, PROJECT, 255, m_PROJECT)

// BOX_NUMBER, CORE_NUMBER and ROW_NUMBER also appear in the row list below, in a different order.
// Both layouts carry only record version 7.0. The key filter adds CORE_TOP_DEPTH unless that depth
// is negative.
#define KV_CORE_BOX_DATA_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, BOX_NUMBER, 0, m_BOX_NUMBER)                                                         \
    X(NUMBER, CORE_NUMBER, 0, m_CORE_NUMBER)                                                       \
    X(NUMBER, CORE_TOP_DEPTH, 2, m_CORE_TOP_DEPTH)                                                 \
    X(NUMBER, CORE_BASE_DEPTH, 2, m_CORE_BASE_DEPTH)                                               \
    X(NUMBER, ROW_NUMBER, 0, m_ROW_NUMBER)

// The row table repeats the box's core depths and adds its own ROW_TOP_DEPTH and ROW_BASE_DEPTH.
// Its key filter is narrower than the box's: UWI only, and only when UWI is set, so every row of a
// well shares one key.
#define KV_CORE_ROW_DATA_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, ROW_NUMBER, 0, m_ROW_NUMBER)                                                         \
    X(NUMBER, BOX_NUMBER, 0, m_BOX_NUMBER)                                                         \
    X(NUMBER, CORE_NUMBER, 0, m_CORE_NUMBER)                                                       \
    X(NUMBER, CORE_TOP_DEPTH, 2, m_CORE_TOP_DEPTH)                                                 \
    X(NUMBER, CORE_BASE_DEPTH, 2, m_CORE_BASE_DEPTH)                                               \
    X(NUMBER, ROW_TOP_DEPTH, 2, m_ROW_TOP_DEPTH)                                                   \
    X(NUMBER, ROW_BASE_DEPTH, 0, m_ROW_BASE_DEPTH)

// UWI and GROUP_ID are shared with the plug data list below, and both classes build their key
// filters from these two columns. Here UWI always enters the filter, and GROUP_ID enters only when
// it is set.
#define KV_CORE_PLUG_DATA_GROUP_COLUMNS(X)                                                         \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(TEXT, REMARKS, 255, m_REMARKS)

// The archive layout names ST_BLK_MASS_FRC_TOTAL and ST_BLK_MASS_FRC_FLUIDS in its order string,
// so moving or renaming either column touches that string. GetTextLine reads TOP_DEPTH,
// BASE_DEPTH, REP_LENGTH, the five ST_BLK_MASS_FRC columns and SAMPLE_NO. The filter pairs UWI
// with GROUP_ID, even an empty GROUP_ID, once UWI is set.
#define KV_CORE_PLUG_DATA_COLUMNS(X)                                                               \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, SAMPLE_NO, 255, m_SAMPLE_NO)                                                           \
    X(NUMBER, REP_LENGTH, 2, m_REP_LENGTH)                                                         \
    X(NUMBER, ACTUAL_LENGTH, 2, m_ACTUAL_LENGTH)                                                   \
    X(NUMBER, ST_BLK_MASS_FRC_OIL, 4, m_ST_BLK_MASS_FRC_OIL)                                       \
    X(NUMBER, ST_BLK_MASS_FRC_WTR, 4, m_ST_BLK_MASS_FRC_WTR)                                       \
    X(NUMBER, ST_BLK_MASS_FRC_SOLIDS, 4, m_ST_BLK_MASS_FRC_SOLIDS)                                 \
    X(NUMBER, ST_BLK_MASS_FRC_FLUIDS, 4, m_ST_BLK_MASS_FRC_FLUIDS)                                 \
    X(NUMBER, ST_BLK_MASS_FRC_TOTAL, 4, m_ST_BLK_MASS_FRC_TOTAL)                                   \
    X(NUMBER, ST_GRAIN_MASS_FRC_OIL, 4, m_ST_GRAIN_MASS_FRC_OIL)                                   \
    X(NUMBER, ST_GRAIN_MASS_FRC_WTR, 4, m_ST_GRAIN_MASS_FRC_WTR)                                   \
    X(TEXT, SAMPLE_CODE, 255, m_SAMPLE_CODE)                                                       \
    X(NUMBER, ST_PORE_VOL_OIL, 4, m_ST_PORE_VOL_OIL)                                               \
    X(NUMBER, ST_PORE_VOL_WTR, 4, m_ST_PORE_VOL_WTR)                                               \
    X(NUMBER, ST_FRC_PORE_VOL_OIL, 4, m_ST_FRC_PORE_VOL_OIL)                                       \
    X(NUMBER, ST_FRC_PORE_VOL_WTR, 4, m_ST_FRC_PORE_VOL_WTR)                                       \
    X(NUMBER, GAS_PERM_KAIR, 2, m_GAS_PERM_KAIR)                                                   \
    X(NUMBER, GAS_PERM_KMAX, 2, m_GAS_PERM_KMAX)                                                   \
    X(NUMBER, GAS_PERM_K90, 2, m_GAS_PERM_K90)                                                     \
    X(NUMBER, GAS_PERM_KV, 2, m_GAS_PERM_KV)                                                       \
    X(NUMBER, DEN_GRAIN, 2, m_DEN_GRAIN)                                                           \
    X(NUMBER, DEN_BULK, 2, m_DEN_BULK)                                                             \
    X(NUMBER, POR_MEAS, 4, m_POR_MEAS)                                                             \
    X(NUMBER, POR_CALC, 4, m_POR_CALC)                                                             \
    X(NUMBER, POR_HE, 4, m_POR_HE)                                                                 \
    X(TEXT, REMARKS, 255, m_REMARKS)

// Six percentage columns follow the depth interval and GROUP_ID. The archive layout sets only
// record version 5.1.1, and the class has no BuildKeyFilter override.
#define KV_CORE_PERMEABILITY_COLUMNS(X)                                                            \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, A_TYPE_PCT, 0, m_A_TYPE_PCT)                                                         \
    X(NUMBER, B_TYPE_PCT, 0, m_B_TYPE_PCT)                                                         \
    X(NUMBER, C_TYPE_PCT, 0, m_C_TYPE_PCT)                                                         \
    X(NUMBER, D_TYPE_PCT, 0, m_D_TYPE_PCT)                                                         \
    X(NUMBER, ONE_TYPE_PCT, 0, m_ONE_TYPE_PCT)                                                     \
    X(NUMBER, TWO_TYPE_PCT, 0, m_TWO_TYPE_PCT)

// The archive order string swaps the last two columns, sending PERMEABILITY_TYPE before GROUP_ID.
// Like the core permeability table, this one carries record version 5.1.1 and no key filter
// override.
#define KV_GEO_PERMEABILITY_COLUMNS(X)                                                             \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(TEXT, PERMEABILITY_TYPE, 255, m_PERMEABILITY_TYPE)

// TEST_DATE is bound but is absent from the archive's order string, so it is not written to or
// read from a transfer archive. The key is UWI plus RUN_NO, and it is applied only when RUN_NO's
// text is non-empty.
#define KV_SIDEWALL_CORE_RUN_COLUMNS(X)                                                            \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TIMESTAMP, TEST_DATE, 0, m_TEST_DATE)                                                        \
    X(TEXT, GEOLOGIST, 255, m_GEOLOGIST)                                                           \
    X(TEXT, SERVICE_COMPANY, 255, m_SERVICE_COMPANY)                                               \
    X(TEXT, TOOL_TYPE, 255, m_TOOL_TYPE)                                                           \
    X(NUMBER, CORES_REQUESTED, 0, m_CORES_REQUESTED)                                               \
    X(NUMBER, CORES_OBTAINED, 0, m_CORES_OBTAINED)                                                 \
    X(NUMBER, CORES_LOST, 0, m_CORES_LOST)                                                         \
    X(TEXT, DISPLAY, 255, m_DISPLAY)

// UWI and RUN_NO tie each core to a run in the list above, and CORE_NO numbers the cores within a
// run. The filter always holds UWI, then adds RUN_NO and CORE_NO, each on its own, when its text
// is non-empty. REMARK and REMARK_LONG appear together in the archive order string.
#define KV_SIDEWALL_CORE_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(NUMBER, CORE_NO, 0, m_CORE_NO)                                                               \
    X(NUMBER, TV_DEPTH, 2, m_TV_DEPTH)                                                             \
    X(NUMBER, MEASURED_DEPTH, 2, m_MEASURED_DEPTH)                                                 \
    X(NUMBER, RECOVERED, 2, m_RECOVERED)                                                           \
    X(TEXT, ROCK_TYPE, 255, m_ROCK_TYPE)                                                           \
    X(TEXT, ROCK_TYPE_LONG, 255, m_ROCK_TYPE_LONG)                                                 \
    X(TEXT, REMARK_LONG, 40000, m_REMARK_LONG)                                                     \
    X(TEXT, REMARK, 40000, m_REMARK)                                                               \
    X(TEXT, FLUOR, 255, m_FLUOR)                                                                   \
    X(TEXT, STAIN, 255, m_STAIN)                                                                   \
    X(TEXT, DISPLAY, 255, m_DISPLAY)                                                               \
    X(TEXT, LOST, 255, m_LOST)

// Six of these columns (UWI, both depths, ROCK_TYPE, CATEGORY and OBJ_TYPE) form the key. They are
// all used only when OBJ_TYPE is non-empty, and otherwise the key is left empty. The archive
// layout turns on its column map.
#define KV_SAMPLE_CATEGORY_DATA_COLUMNS(X)                                                         \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, ROCK_TYPE, 255, m_ROCK_TYPE)                                                           \
    X(TEXT, CATEGORY, 255, m_CATEGORY)                                                             \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(TEXT, PREFIX_COMMENT, 255, m_PREFIX_COMMENT)                                                 \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)                                                             \
    X(NUMBER, PCT_DISTRIBUTION, 0, m_PCT_DISTRIBUTION)                                             \
    X(TEXT, SUFFIX_COMMENT, 255, m_SUFFIX_COMMENT)

// The key is UWI, both depths and ROCK_TYPE, used only when ROCK_TYPE is non-empty. On archive
// reads, COLOR can pass through ConvertOldColdColour when CompareVersion("3.3", "<") holds. Most
// later entries come in FROM/TO or PREFIX/SUFFIX pairs, and their names must stay in step with any
// code that reads them pairwise.
#define KV_SAMPLE_DESCRIPTION_COLUMNS(X)                                                           \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, ROCK_TYPE, 255, m_ROCK_TYPE)                                                           \
    X(NUMBER, ROCK_PCT, 0, m_ROCK_PCT)                                                             \
    X(TEXT, DRILLED_SECTION, 255, m_DRILLED_SECTION)                                               \
    X(TEXT, SAMPLE_ID, 255, m_SAMPLE_ID)                                                           \
    X(TEXT, CLR_INTENSITY_FROM, 255, m_CLR_INTENSITY_FROM)                                         \
    X(TEXT, CLR_INTENSITY_TO, 255, m_CLR_INTENSITY_TO)                                             \
    X(TEXT, CLR_ADJ, 255, m_CLR_ADJ)                                                               \
    X(TEXT, COLOR, 255, m_COLOR)                                                                   \
    X(TEXT, LUSTER_FROM, 255, m_LUSTER_FROM)                                                       \
    X(TEXT, LUSTER_TO, 255, m_LUSTER_TO)                                                           \
    X(TEXT, WEATHERED_IND, 255, m_WEATHERED_IND)                                                   \
    X(TEXT, DRY_IND, 255, m_DRY_IND)                                                               \
    X(TEXT, CLR_DISTRIBUTION, 255, m_CLR_DISTRIBUTION)                                             \
    X(TEXT, DOMINANT_CLR_IND, 255, m_DOMINANT_CLR_IND)                                             \
    X(NUMBER, CLR_PCT, 0, m_CLR_PCT)                                                               \
    X(TEXT, GRN_SIZE_FROM, 255, m_GRN_SIZE_FROM)                                                   \
    X(TEXT, GRN_SIZE_TO, 255, m_GRN_SIZE_TO)                                                       \
    X(TEXT, GRN_SIZE_SCALE_SOURCE, 255, m_GRN_SIZE_SCALE_SOURCE)                                   \
    X(TEXT, GRN_SIZE_TYPE_IND, 255, m_GRN_SIZE_TYPE_IND)                                           \
    X(TEXT, GRN_SIZE_COARSENING_SEQ, 255, m_GRN_SIZE_COARSENING_SEQ)                               \
    X(TEXT, CLASS, 255, m_CLASS)                                                                   \
    X(TEXT, CLASS_MODIFIER, 255, m_CLASS_MODIFIER)                                                 \
    X(TEXT, CLASS_SOURCE, 255, m_CLASS_SOURCE)                                                     \
    X(TEXT, SORTING, 255, m_SORTING)                                                               \
    X(TEXT, ROUNDING, 255, m_ROUNDING)                                                             \
    X(TEXT, PERM_GRADE, 255, m_PERM_GRADE)                                                         \
    X(NUMBER, PERM_FROM, 0, m_PERM_FROM)                                                           \
    X(NUMBER, PERM_TO, 0, m_PERM_TO)                                                               \
    X(NUMBER, FRAMEWORK_PCT, 0, m_FRAMEWORK_PCT)                                                   \
    X(TEXT, OIL_STAIN_TYPE, 255, m_OIL_STAIN_TYPE)                                                 \
    X(TEXT, OIL_STAIN_DISTRIBUTION, 255, m_OIL_STAIN_DISTRIBUTION)                                 \
    X(NUMBER, OIL_STAIN_FROM, 0, m_OIL_STAIN_FROM)                                                 \
    X(NUMBER, OIL_STAIN_TO, 0, m_OIL_STAIN_TO)                                                     \
    X(TEXT, OIL_STAIN_INTENSITY_FROM, 255, m_OIL_STAIN_INTENSITY_FROM)                             \
    X(TEXT, OIL_STAIN_INTENSITY_TO, 255, m_OIL_STAIN_INTENSITY_TO)                                 \
    X(TEXT, OIL_STAIN_COLOR_ADJ, 255, m_OIL_STAIN_COLOR_ADJ)                                       \
    X(TEXT, OIL_STAIN_COLOR, 255, m_OIL_STAIN_COLOR)                                               \
    X(TEXT, OIL_FLUOR_INTENSITY_FROM, 255, m_OIL_FLUOR_INTENSITY_FROM)                             \
    X(TEXT, OIL_FLUOR_INTENSITY_TO, 255, m_OIL_FLUOR_INTENSITY_TO)                                 \
    X(TEXT, OIL_FLUOR_COLOR_ADJ, 255, m_OIL_FLUOR_COLOR_ADJ)                                       \
    X(TEXT, OIL_FLUOR_COLOR, 255, m_OIL_FLUOR_COLOR)                                               \
    X(TEXT, OIL_CUTFL_CUT_RATE, 255, m_OIL_CUTFL_CUT_RATE)                                         \
    X(TEXT, OIL_CUTFL_CUT_TYPE, 255, m_OIL_CUTFL_CUT_TYPE)                                         \
    X(TEXT, OIL_CUTFL_INTENSITY_FROM, 255, m_OIL_CUTFL_INTENSITY_FROM)                             \
    X(TEXT, OIL_CUTFL_INTENSITY_TO, 255, m_OIL_CUTFL_INTENSITY_TO)                                 \
    X(TEXT, OIL_CUTFL_COLOR_ADJ, 255, m_OIL_CUTFL_COLOR_ADJ)                                       \
    X(TEXT, OIL_CUTFL_COLOR, 255, m_OIL_CUTFL_COLOR)                                               \
    X(TEXT, OIL_HYDROCARBON_TYPE, 255, m_OIL_HYDROCARBON_TYPE)                                     \
    X(TEXT, OIL_DEAD_DISTRIBUTION, 255, m_OIL_DEAD_DISTRIBUTION)                                   \
    X(NUMBER, OIL_DEAD_FROM, 0, m_OIL_DEAD_FROM)                                                   \
    X(NUMBER, OIL_DEAD_TO, 0, m_OIL_DEAD_TO)                                                       \
    X(TEXT, OIL_DEAD_INTENSITY_FROM, 255, m_OIL_DEAD_INTENSITY_FROM)                               \
    X(TEXT, OIL_DEAD_INTENSITY_TO, 255, m_OIL_DEAD_INTENSITY_TO)                                   \
    X(TEXT, OIL_DEAD_COLOR_ADJ, 255, m_OIL_DEAD_COLOR_ADJ)                                         \
    X(TEXT, OIL_DEAD_COLOR, 255, m_OIL_DEAD_COLOR)                                                 \
    X(TEXT, OIL_MINFL_INTENSITY_FROM, 255, m_OIL_MINFL_INTENSITY_FROM)                             \
    X(TEXT, OIL_MINFL_INTENSITY_TO, 255, m_OIL_MINFL_INTENSITY_TO)                                 \
    X(TEXT, OIL_MINFL_COLOR_ADJ, 255, m_OIL_MINFL_COLOR_ADJ)                                       \
    X(TEXT, OIL_MINFL_COLOR, 255, m_OIL_MINFL_COLOR)                                               \
    X(NUMBER, TOTAL_POROSITY_FROM, 0, m_TOTAL_POROSITY_FROM)                                       \
    X(NUMBER, TOTAL_POROSITY_TO, 0, m_TOTAL_POROSITY_TO)                                           \
    X(NUMBER, TOTAL_CEMENT_FROM, 0, m_TOTAL_CEMENT_FROM)                                           \
    X(NUMBER, TOTAL_CEMENT_TO, 0, m_TOTAL_CEMENT_TO)                                               \
    X(NUMBER, TOTAL_MATRIX_FROM, 0, m_TOTAL_MATRIX_FROM)                                           \
    X(NUMBER, TOTAL_MATRIX_TO, 0, m_TOTAL_MATRIX_TO)                                               \
    X(NUMBER, TOTAL_DIAGENESIS_FROM, 0, m_TOTAL_DIAGENESIS_FROM)                                   \
    X(NUMBER, TOTAL_DIAGENESIS_TO, 0, m_TOTAL_DIAGENESIS_TO)                                       \
    X(TEXT, RCK_PREFIX_CMT, 255, m_RCK_PREFIX_CMT)                                                 \
    X(TEXT, RCK_SUFFIX_CMT, 255, m_RCK_SUFFIX_CMT)                                                 \
    X(TEXT, GRN_PREFIX_CMT, 255, m_GRN_PREFIX_CMT)                                                 \
    X(TEXT, GRN_SUFFIX_CMT, 255, m_GRN_SUFFIX_CMT)                                                 \
    X(TEXT, SRT_PREFIX_CMT, 255, m_SRT_PREFIX_CMT)                                                 \
    X(TEXT, SRT_SUFFIX_CMT, 255, m_SRT_SUFFIX_CMT)                                                 \
    X(TEXT, RND_PREFIX_CMT, 255, m_RND_PREFIX_CMT)                                                 \
    X(TEXT, RND_SUFFIX_CMT, 255, m_RND_SUFFIX_CMT)                                                 \
    X(TEXT, FWK_PREFIX_CMT, 255, m_FWK_PREFIX_CMT)                                                 \
    X(TEXT, FWK_SUFFIX_CMT, 255, m_FWK_SUFFIX_CMT)                                                 \
    X(TEXT, OSS_PREFIX_CMT, 255, m_OSS_PREFIX_CMT)                                                 \
    X(TEXT, OSS_SUFFIX_CMT, 255, m_OSS_SUFFIX_CMT)                                                 \
    X(TEXT, OSF_PREFIX_CMT, 255, m_OSF_PREFIX_CMT)                                                 \
    X(TEXT, OSF_SUFFIX_CMT, 255, m_OSF_SUFFIX_CMT)                                                 \
    X(TEXT, OSC_PREFIX_CMT, 255, m_OSC_PREFIX_CMT)                                                 \
    X(TEXT, OSC_SUFFIX_CMT, 255, m_OSC_SUFFIX_CMT)                                                 \
    X(TEXT, OSD_PREFIX_CMT, 255, m_OSD_PREFIX_CMT)                                                 \
    X(TEXT, OSD_SUFFIX_CMT, 255, m_OSD_SUFFIX_CMT)                                                 \
    X(TEXT, OSM_PREFIX_CMT, 255, m_OSM_PREFIX_CMT)                                                 \
    X(TEXT, OSM_SUFFIX_CMT, 255, m_OSM_SUFFIX_CMT)                                                 \
    X(TEXT, CLR_PREFIX_CMT, 255, m_CLR_PREFIX_CMT)                                                 \
    X(TEXT, CLR_SUFFIX_CMT, 255, m_CLR_SUFFIX_CMT)                                                 \
    X(TEXT, CLS_PREFIX_CMT, 255, m_CLS_PREFIX_CMT)                                                 \
    X(TEXT, CLS_SUFFIX_CMT, 255, m_CLS_SUFFIX_CMT)                                                 \
    X(TEXT, PRM_PREFIX_CMT, 255, m_PRM_PREFIX_CMT)                                                 \
    X(TEXT, PRM_SUFFIX_CMT, 255, m_PRM_SUFFIX_CMT)                                                 \
    X(TEXT, SAMPLE_DESC, 40000, m_SAMPLE_DESC)

#define KV_GEOLOGY_DESC_TEXT_COLUMNS(X)                                                            \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, HEADING, 255, m_HEADING)                                                               \
    X(NUMBER, ROCK_PCT, 0, m_ROCK_PCT)                                                             \
    X(TEXT, DESC_TYPE, 255, m_DESC_TYPE)                                                           \
    X(TEXT, TEXT, 40000, m_TEXT)                                                                   \
    X(TEXT, LONG_HEADING, 255, m_LONG_HEADING)                                                     \
    X(TEXT, LONG_TEXT, 40000, m_LONG_TEXT)                                                         \
    X(TEXT, PL_ROCK_TYPE, 255, m_PL_ROCK_TYPE)                                                     \
    X(TEXT, PL_ROCK_MODIFIER, 255, m_PL_ROCK_MODIFIER)                                             \
    X(TEXT, PL_ROCK_COLOR, 255, m_PL_ROCK_COLOR)

// A record of KV_WELL_CORE. A key built from UWI and ID identifies one core within a well.
class CWellCoreSet : public CExtRecordset
{
public:
    explicit CWellCoreSet(CDatabase* pDatabase = nullptr);
    // The same column list feeds KV_ARCHIVE_FIELDS in Serialize, so the bound record and the
    // archive record always agree on columns; the table name string is what the database sees.
    KV_RECORD_CLASS(KV_WELL_CORE_COLUMNS, "KV_WELL_CORE")
    void Serialize(CArchive& ar) override;
    // Filters on UWI and ID only when ID is set. With an empty ID, an empty CKeyFilter is still
    // passed to SetKeyFilterOf.
    void BuildKeyFilter() override;
};

// A record of KV_CORE_HEADER. Its archive record has its own column order and a record version of
// 5.2.0.
class CCoreHeaderSet : public CExtRecordset
{
public:
    explicit CCoreHeaderSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CORE_HEADER_COLUMNS, "KV_CORE_HEADER")
    void Serialize(CArchive& ar) override;
    // Adds UWI to the key only when it is non-empty.
    void BuildKeyFilter() override;
};

// A record of KV_CORE_BOX_DATA, placing a box by number and core depth interval.
class CCoreBoxSet : public CExtRecordset
{
public:
    explicit CCoreBoxSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CORE_BOX_DATA_COLUMNS, "KV_CORE_BOX_DATA")
    void Serialize(CArchive& ar) override;
    // Keys on UWI when set, and on CORE_TOP_DEPTH when it reads as zero or more. A null depth
    // reads as 0 and so is included.
    void BuildKeyFilter() override;
};

// A record of KV_CORE_ROW_DATA, placing a row within a box and core.
class CCoreRowSet : public CExtRecordset
{
public:
    explicit CCoreRowSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CORE_ROW_DATA_COLUMNS, "KV_CORE_ROW_DATA")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// A record of KV_CORE_PLUG_DATA_GROUP, one per UWI and GROUP_ID.
class CCorePlugGroupSet : public CExtRecordset
{
public:
    explicit CCorePlugGroupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CORE_PLUG_DATA_GROUP_COLUMNS, "KV_CORE_PLUG_DATA_GROUP")
    void Serialize(CArchive& ar) override;
    // Unlike the other filters, this one adds UWI even when it is empty; GROUP_ID is added only
    // when set.
    void BuildKeyFilter() override;
};

// A record of KV_CORE_PLUG_DATA. Besides archiving, it formats the current plug as one fixed-width
// text line through GetTextLine, ConvertFraction and PadField.
class CCorePlugDataSet : public CExtRecordset
{
public:
    explicit CCorePlugDataSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CORE_PLUG_DATA_COLUMNS, "KV_CORE_PLUG_DATA")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
    // Returns an empty string when the set is not open. Otherwise it returns nine padded fields,
    // 97 characters in all, followed by SGS. The five bulk mass fractions are first scaled by
    // ConvertFraction and rounded. A zero, negative or null fraction is written as -99.999 in the
    // three-decimal oil field and as -99.99 in the others.
    CString GetTextLine() override;
    // Reads the value with null as 0, then rescales it in place. With m_nFractionMode 1, 0.1234
    // becomes 12.34, and with mode 2, 12.34 becomes 0.1234. Any other mode leaves the number
    // untouched, so a null stays null; in modes 1 and 2 a null becomes 0.
    void ConvertFraction(CFormattedNumber& number);
    // Pads strText in place to exactly nWidth characters. Mode 1 left-aligns and cuts the right
    // end. Mode 2 first ensures two decimals ('7' becomes '7.00', '12.5' becomes '12.50'), then
    // right-aligns and cuts the left end, so '12.50' at width 11 gets six leading spaces. Other
    // modes return at once, and a width of zero or less yields an empty string.
    void PadField(CString& strText, int nWidth, int nMode);

    // How a mass fraction is scaled for the plug's text line: 1 times 100, 2 divided by 100.
    int m_nFractionMode = 0;
};

// A record of KV_CORE_PERMEABILITY. It keeps the inherited BuildKeyFilter.
class CCorePermeabilitySet : public CExtRecordset
{
public:
    explicit CCorePermeabilitySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CORE_PERMEABILITY_COLUMNS, "KV_CORE_PERMEABILITY")
    void Serialize(CArchive& ar) override;
};

// A record of KV_GEO_PERMEABILITY. It keeps the inherited BuildKeyFilter.
class CGeoPermeabilitySet : public CExtRecordset
{
public:
    explicit CGeoPermeabilitySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_GEO_PERMEABILITY_COLUMNS, "KV_GEO_PERMEABILITY")
    void Serialize(CArchive& ar) override;
};

// A record of KV_SIDEWALL_CORE_RUN, one per UWI and RUN_NO.
class CSideWallCoreRunSet : public CExtRecordset
{
public:
    explicit CSideWallCoreRunSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_SIDEWALL_CORE_RUN_COLUMNS, "KV_SIDEWALL_CORE_RUN")
    void Serialize(CArchive& ar) override;
    // Adds UWI and RUN_NO together when RUN_NO's text is non-empty. When it is empty, no column is
    // added, not even UWI.
    void BuildKeyFilter() override;
};

// A record of KV_SIDEWALL_CORE, one per UWI, RUN_NO and CORE_NO.
class CSideWallCoreSet : public CExtRecordset
{
public:
    explicit CSideWallCoreSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_SIDEWALL_CORE_COLUMNS, "KV_SIDEWALL_CORE")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// A record of KV_SAMPLE_CATEGORY_DATA, a categorised item within a sampled depth interval and rock
// type.
class CSampleDataSet : public CExtRecordset
{
public:
    explicit CSampleDataSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_SAMPLE_CATEGORY_DATA_COLUMNS, "KV_SAMPLE_CATEGORY_DATA")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    // Takes its query mode from SharedQueryMode rather than choosing one per class; CSampleDescSet
    // and CGeologyDescTextSet do the same.
    int QueryMode() override { return SharedQueryMode(); }
};

// A record of KV_SAMPLE_DESCRIPTION, one per UWI, depth interval and ROCK_TYPE.
class CSampleDescSet : public CExtRecordset
{
public:
    explicit CSampleDescSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_SAMPLE_DESCRIPTION_COLUMNS, "KV_SAMPLE_DESCRIPTION")
    void Serialize(CArchive& ar) override;
    // Adds all four key columns only when ROCK_TYPE is non-empty, and none otherwise.
    void BuildKeyFilter() override;

    int QueryMode() override { return SharedQueryMode(); }
};

// A record of KV_GEOLOGY_DESC_TEXT, one per UWI, depth interval and HEADING.
class CGeologyDescTextSet : public CExtRecordset
{
public:
    explicit CGeologyDescTextSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_GEOLOGY_DESC_TEXT_COLUMNS, "KV_GEOLOGY_DESC_TEXT")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    int QueryMode() override { return SharedQueryMode(); }
};
