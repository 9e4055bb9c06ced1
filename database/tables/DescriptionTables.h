/*
 * Declares fourteen CExtRecordset subclasses, each binding one column-list macro to one table name
 * through KV_RECORD_CLASS, with constructors and key filters in DescriptionTables.cpp. The
 * interval list and every rock-type, category and sub-interval list open with UWI, LITH_LOG_ID,
 * TOP_DEPTH and BASE_DEPTH. All of these but the interval list also carry MAJOR_ROCK_TYPE and
 * BEDDING_TYPE, the six members AddRockTypeKey reads by name. Eleven classes answer QueryMode with
 * SharedQueryMode(), while the lith log, interbed and oil-stain sets keep the base one;
 * COilStainSet is the one class without a BuildKeyFilter override.
 */
#pragma once
// The record classes of lithology logs and their intervals, rock types, category and sub-interval
// descriptions, interbeds, description summaries and oil stains.
// Each class's column list is the one description of its table, in bind order: the members, the
// field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// Six columns. ID is TEXT here and, with UWI, forms the key once it has text; SOURCE, the depths
// and the TIMESTAMP LOGGED_DATE stay out of the key. TEXT members answer IsEmpty directly, while
// NUMBER members are tested through their m_strText.
#define KV_LITH_LOG_COLUMNS(X)                                                                     \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, SOURCE, 255, m_SOURCE)                                                                 \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TIMESTAMP, LOGGED_DATE, 0, m_LOGGED_DATE)

// Ten columns, the first four forming the key, which is built only when both depths have text; the
// six TEXT columns after them are data only. These four names open the rock-type and description
// lists too, so the interval key matches the first four columns AddRockTypeKey adds.
#define KV_LITH_INTERVAL_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, CYCLE_BED, 255, m_CYCLE_BED)                                                           \
    X(TEXT, STRUCTURE_TYPE, 255, m_STRUCTURE_TYPE)                                                 \
    X(TEXT, THIN_BED_IND, 255, m_THIN_BED_IND)                                                     \
    X(TEXT, SAMPLE_QUAL, 255, m_SAMPLE_QUAL)                                                       \
    X(TEXT, NO_DATA_DESC, 255, m_NO_DATA_DESC)                                                     \
    X(TEXT, SAMPLE_ID, 255, m_SAMPLE_ID)

// Twenty columns. ROCK_MODIFIER sits between MAJOR_ROCK_TYPE and BEDDING_TYPE, so the six
// AddRockTypeKey columns are not contiguous here; the key reads them by member name and does not
// depend on position. LITH_DESC has 40000 as its third argument against 255 on the other text
// columns, like REMARK in the description summary. The key is built only when MAJOR_ROCK_TYPE has
// text.
#define KV_LITH_MAJOR_ROCK_TYPE_COLUMNS(X)                                                         \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, ROCK_MODIFIER, 255, m_ROCK_MODIFIER)                                                   \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(NUMBER, MAJOR_ROCK_TYPE_PCT, 0, m_MAJOR_ROCK_TYPE_PCT)                                       \
    X(TEXT, CAT_DISPLAY_IND, 255, m_CAT_DISPLAY_IND)                                               \
    X(TEXT, DRILLED_SECTION, 255, m_DRILLED_SECTION)                                               \
    X(TEXT, BRIEF_CMT, 255, m_BRIEF_CMT)                                                           \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)                                                         \
    X(TEXT, LITH_DESC, 40000, m_LITH_DESC)                                                         \
    X(NUMBER, DIP_ANGLE, 2, m_DIP_ANGLE)                                                           \
    X(TEXT, TOP_BEDDING_CONTACT, 255, m_TOP_BEDDING_CONTACT)                                       \
    X(TEXT, BASE_BEDDING_CONTACT, 255, m_BASE_BEDDING_CONTACT)                                     \
    X(NUMBER, TVD_EXTENT_TOP, 2, m_TVD_EXTENT_TOP)                                                 \
    X(NUMBER, TVD_EXTENT_BASE, 2, m_TVD_EXTENT_BASE)

// Fifteen columns: the six rock-type columns first, then CATEGORY and OBJ_TYPE, which complete the
// key once OBJ_TYPE has text. DISPLAY_X, DISPLAY_Y and IS_GENERIC have 1000 as their third
// argument, against 255 on the other text columns.
#define KV_LITH_CATEGORY_TYPE_COLUMNS(X)                                                           \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(TEXT, CATEGORY, 255, m_CATEGORY)                                                             \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)                                                             \
    X(NUMBER, PCT_DISTRIBUTION, 0, m_PCT_DISTRIBUTION)                                             \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)                                                         \
    X(TEXT, DISPLAY_X, 1000, m_DISPLAY_X)                                                          \
    X(TEXT, DISPLAY_Y, 1000, m_DISPLAY_Y)                                                          \
    X(TEXT, IS_GENERIC, 1000, m_IS_GENERIC)

// Thirteen columns. The first nine, from UWI to SUB_BASE_DEPTH, form the key in the same order,
// built only when both sub-interval depths have text; TOTAL_FROM, TOTAL_TO and the two comments
// are data.
#define KV_LITH_CATEGORY_SUBINTERVAL_1_COLUMNS(X)                                                  \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(TEXT, CATEGORY, 255, m_CATEGORY)                                                             \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(NUMBER, TOTAL_FROM, 0, m_TOTAL_FROM)                                                         \
    X(NUMBER, TOTAL_TO, 0, m_TOTAL_TO)                                                             \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)

// Eighteen columns, opening with the same nine as the first sub-interval list and then OBJ_TYPE,
// which is the tenth key column. OBJ_TYPE_TO, SEQ_NO, the totals, the comments and the two display
// columns stay out of the key.
#define KV_LITH_CATEGORY_SUBINTERVAL_2_COLUMNS(X)                                                  \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(TEXT, CATEGORY, 255, m_CATEGORY)                                                             \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)                                                             \
    X(TEXT, OBJ_TYPE_TO, 255, m_OBJ_TYPE_TO)                                                       \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(NUMBER, TOTAL_FROM, 0, m_TOTAL_FROM)                                                         \
    X(NUMBER, TOTAL_TO, 0, m_TOTAL_TO)                                                             \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)                                                         \
    X(TEXT, DISPLAY_X, 1000, m_DISPLAY_X)                                                          \
    X(TEXT, DISPLAY_Y, 1000, m_DISPLAY_Y)

// Fourteen columns. The rock-type six and the sub-interval depths open the list, then the same
// five size and sequence columns as the grain-size list, then MATRIX, which joins the key. Unlike
// grain size, there are no prefix or suffix comments here.
#define KV_LITH_CARB_TEXTURE_COLUMNS(X)                                                            \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(TEXT, SIZE_FROM, 255, m_SIZE_FROM)                                                           \
    X(TEXT, SIZE_TO, 255, m_SIZE_TO)                                                               \
    X(TEXT, SCALE_SOURCE, 255, m_SCALE_SOURCE)                                                     \
    X(TEXT, TYPE_IND, 255, m_TYPE_IND)                                                             \
    X(TEXT, COARSENING_SEQ, 255, m_COARSENING_SEQ)                                                 \
    X(TEXT, MATRIX, 255, m_MATRIX)

// Fifteen columns: the eight columns the shared sub-interval helper keys on, SIZE_FROM through
// COARSENING_SEQ, and the prefix and suffix comments. No column after SUB_BASE_DEPTH is keyed, so
// two rows that differ only in size columns get the same key.
#define KV_LITH_GRAIN_SIZE_COLUMNS(X)                                                              \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(TEXT, SIZE_FROM, 255, m_SIZE_FROM)                                                           \
    X(TEXT, SIZE_TO, 255, m_SIZE_TO)                                                               \
    X(TEXT, SCALE_SOURCE, 255, m_SCALE_SOURCE)                                                     \
    X(TEXT, TYPE_IND, 255, m_TYPE_IND)                                                             \
    X(TEXT, COARSENING_SEQ, 255, m_COARSENING_SEQ)                                                 \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)

// Forty-eight columns, the widest list here. After the eight key columns come STAIN, FLUOR, CUTFL,
// DEAD and MINFL groups, each with intensity and color fields, with HYDROCARBON_TYPE between CUTFL
// and DEAD, and a prefix and suffix comment per group close the list. Past the key columns only
// STAIN_FROM, STAIN_TO, DEAD_FROM and DEAD_TO are NUMBER.
#define KV_LITH_OIL_SHOW_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(TEXT, STAIN_TYPE, 255, m_STAIN_TYPE)                                                         \
    X(TEXT, STAIN_DISTRIBUTION, 255, m_STAIN_DISTRIBUTION)                                         \
    X(NUMBER, STAIN_FROM, 0, m_STAIN_FROM)                                                         \
    X(NUMBER, STAIN_TO, 0, m_STAIN_TO)                                                             \
    X(TEXT, STAIN_INTENSITY_FROM, 255, m_STAIN_INTENSITY_FROM)                                     \
    X(TEXT, STAIN_INTENSITY_TO, 255, m_STAIN_INTENSITY_TO)                                         \
    X(TEXT, STAIN_COLOR_ADJ, 255, m_STAIN_COLOR_ADJ)                                               \
    X(TEXT, STAIN_COLOR, 255, m_STAIN_COLOR)                                                       \
    X(TEXT, FLUOR_INTENSITY_FROM, 255, m_FLUOR_INTENSITY_FROM)                                     \
    X(TEXT, FLUOR_INTENSITY_TO, 255, m_FLUOR_INTENSITY_TO)                                         \
    X(TEXT, FLUOR_COLOR_ADJ, 255, m_FLUOR_COLOR_ADJ)                                               \
    X(TEXT, FLUOR_COLOR, 255, m_FLUOR_COLOR)                                                       \
    X(TEXT, CUTFL_CUT_RATE, 255, m_CUTFL_CUT_RATE)                                                 \
    X(TEXT, CUTFL_CUT_TYPE, 255, m_CUTFL_CUT_TYPE)                                                 \
    X(TEXT, CUTFL_INTENSITY_FROM, 255, m_CUTFL_INTENSITY_FROM)                                     \
    X(TEXT, CUTFL_INTENSITY_TO, 255, m_CUTFL_INTENSITY_TO)                                         \
    X(TEXT, CUTFL_COLOR_ADJ, 255, m_CUTFL_COLOR_ADJ)                                               \
    X(TEXT, CUTFL_COLOR, 255, m_CUTFL_COLOR)                                                       \
    X(TEXT, HYDROCARBON_TYPE, 255, m_HYDROCARBON_TYPE)                                             \
    X(TEXT, DEAD_DISTRIBUTION, 255, m_DEAD_DISTRIBUTION)                                           \
    X(NUMBER, DEAD_FROM, 0, m_DEAD_FROM)                                                           \
    X(NUMBER, DEAD_TO, 0, m_DEAD_TO)                                                               \
    X(TEXT, DEAD_INTENSITY_FROM, 255, m_DEAD_INTENSITY_FROM)                                       \
    X(TEXT, DEAD_INTENSITY_TO, 255, m_DEAD_INTENSITY_TO)                                           \
    X(TEXT, DEAD_COLOR_ADJ, 255, m_DEAD_COLOR_ADJ)                                                 \
    X(TEXT, DEAD_COLOR, 255, m_DEAD_COLOR)                                                         \
    X(TEXT, MINFL_INTENSITY_FROM, 255, m_MINFL_INTENSITY_FROM)                                     \
    X(TEXT, MINFL_INTENSITY_TO, 255, m_MINFL_INTENSITY_TO)                                         \
    X(TEXT, MINFL_COLOR_ADJ, 255, m_MINFL_COLOR_ADJ)                                               \
    X(TEXT, MINFL_COLOR, 255, m_MINFL_COLOR)                                                       \
    X(TEXT, STAIN_PREFIX_CMT, 255, m_STAIN_PREFIX_CMT)                                             \
    X(TEXT, STAIN_SUFFIX_CMT, 255, m_STAIN_SUFFIX_CMT)                                             \
    X(TEXT, FLUOR_PREFIX_CMT, 255, m_FLUOR_PREFIX_CMT)                                             \
    X(TEXT, FLUOR_SUFFIX_CMT, 255, m_FLUOR_SUFFIX_CMT)                                             \
    X(TEXT, CUTFL_PREFIX_CMT, 255, m_CUTFL_PREFIX_CMT)                                             \
    X(TEXT, CUTFL_SUFFIX_CMT, 255, m_CUTFL_SUFFIX_CMT)                                             \
    X(TEXT, DEAD_PREFIX_CMT, 255, m_DEAD_PREFIX_CMT)                                               \
    X(TEXT, DEAD_SUFFIX_CMT, 255, m_DEAD_SUFFIX_CMT)                                               \
    X(TEXT, MINFL_PREFIX_CMT, 255, m_MINFL_PREFIX_CMT)                                             \
    X(TEXT, MINFL_SUFFIX_CMT, 255, m_MINFL_SUFFIX_CMT)

// Thirteen columns: the eight sub-interval key columns, then CLASS, CLASS_MODIFIER, CLASS_SOURCE
// and the two comments, none of which are keyed. The class bound to it is CLithRockClassSet.
#define KV_LITH_CLASSIFICATION_COLUMNS(X)                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(TEXT, CLASS, 255, m_CLASS)                                                                   \
    X(TEXT, CLASS_MODIFIER, 255, m_CLASS_MODIFIER)                                                 \
    X(TEXT, CLASS_SOURCE, 255, m_CLASS_SOURCE)                                                     \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)

// Twenty-one columns. COLOR_PCT is the only NUMTEXT column in these lists; the other kinds used
// here are TEXT, NUMBER and TIMESTAMP. Only the eight leading columns are keyed, so the color,
// luster, indicator and distribution fields are data.
#define KV_LITH_ROCK_COLOR_COLUMNS(X)                                                              \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(NUMBER, SUB_TOP_DEPTH, 2, m_SUB_TOP_DEPTH)                                                   \
    X(NUMBER, SUB_BASE_DEPTH, 2, m_SUB_BASE_DEPTH)                                                 \
    X(TEXT, INTENSITY_FROM, 255, m_INTENSITY_FROM)                                                 \
    X(TEXT, INTENSITY_TO, 255, m_INTENSITY_TO)                                                     \
    X(TEXT, ADJECTIVE, 255, m_ADJECTIVE)                                                           \
    X(TEXT, COLOR, 255, m_COLOR)                                                                   \
    X(TEXT, LUSTER_FROM, 255, m_LUSTER_FROM)                                                       \
    X(TEXT, LUSTER_TO, 255, m_LUSTER_TO)                                                           \
    X(TEXT, WEATHERED_IND, 255, m_WEATHERED_IND)                                                   \
    X(TEXT, DRY_IND, 255, m_DRY_IND)                                                               \
    X(TEXT, DISTRIBUTION, 255, m_DISTRIBUTION)                                                     \
    X(TEXT, DOMINANT_IND, 255, m_DOMINANT_IND)                                                     \
    X(NUMTEXT, COLOR_PCT, 0, m_COLOR_PCT)                                                          \
    X(TEXT, PREFIX_CMT, 255, m_PREFIX_CMT)                                                         \
    X(TEXT, SUFFIX_CMT, 255, m_SUFFIX_CMT)

// Fourteen columns. Unlike the interval lists it has ID rather than LITH_LOG_ID and no
// MAJOR_ROCK_TYPE, with BEDDING_TYPE ninth. TOP_PERCENT and BASE_PERCENT are NUMBER with 2 as
// their third argument, like the depths. The key is UWI alone, added only when UWI has text.
#define KV_LITH_INTERBEDS_COLUMNS(X)                                                               \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, MAIN_LITHOLOGY, 255, m_MAIN_LITHOLOGY)                                                 \
    X(TEXT, SEC_LITHOLOGY, 255, m_SEC_LITHOLOGY)                                                   \
    X(NUMBER, TOP_PERCENT, 2, m_TOP_PERCENT)                                                       \
    X(NUMBER, BASE_PERCENT, 2, m_BASE_PERCENT)                                                     \
    X(TEXT, BEDDING_TYPE, 255, m_BEDDING_TYPE)                                                     \
    X(TEXT, SEC_GRAIN_SIZE_FROM, 255, m_SEC_GRAIN_SIZE_FROM)                                       \
    X(TEXT, SEC_GRAIN_SIZE_TO, 255, m_SEC_GRAIN_SIZE_TO)                                           \
    X(TEXT, SEC_CARB_TEX_FROM, 255, m_SEC_CARB_TEX_FROM)                                           \
    X(TEXT, SEC_CARB_TEX_TO, 255, m_SEC_CARB_TEX_TO)                                               \
    X(TEXT, INCLINED, 255, m_INCLINED)

// Five columns. REPORT_DATE is the only TIMESTAMP column used in a key in these lists, added
// through CKeyFilter::Day rather than Text or Number. REMARK shares the 40000 third argument with
// LITH_DESC, and BASE_DEPTH is never keyed.
#define KV_LITH_DESC_SUMMARY_COLUMNS(X)                                                            \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TIMESTAMP, REPORT_DATE, 0, m_REPORT_DATE)                                                    \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, REMARK, 40000, m_REMARK)

// Six columns, with no LITH_LOG_ID. GROUP_ID and COLOR are NUMBER here, while GROUP_ID is TEXT in
// the multi-curve array and dipmeter lists. COilStainSet declares no BuildKeyFilter, so the
// inherited one runs for it.
#define KV_OIL_STAINS_COLUMNS(X)                                                                   \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, COLOR, 0, m_COLOR)                                                                   \
    X(TEXT, TYPE, 255, m_TYPE)                                                                     \
    X(NUMBER, GROUP_ID, 0, m_GROUP_ID)

// Recordset of KV_LITH_LOG; it keeps the base QueryMode, unlike the interval-level sets below.
class CLithLogSet : public CExtRecordset
{
public:
    // explicit blocks implicit conversion from a CDatabase pointer; the default nullptr lets a set
    // be built without a database.
    explicit CLithLogSet(CDatabase* pDatabase = nullptr);
    // Expands from the column list and table name; the constructor's KV_INIT_COLUMNS has to name
    // this same list.
    KV_RECORD_CLASS(KV_LITH_LOG_COLUMNS, "KV_LITH_LOG")
    void Serialize(CArchive& ar) override;

    // Keys on UWI and ID once ID has text.
    void BuildKeyFilter() override;
};

// Recordset of KV_LITH_INTERVAL, keyed by UWI, LITH_LOG_ID and both depths.
class CLithIntervalSet : public CExtRecordset
{
public:
    explicit CLithIntervalSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_INTERVAL_COLUMNS, "KV_LITH_INTERVAL")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    // First of the eleven sets that answer QueryMode with SharedQueryMode(); each class writes the
    // override itself.
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_MAJOR_ROCK_TYPE; its six-column key is the base that every category and
// sub-interval key extends.
class CLithRockTypeSet : public CExtRecordset
{
public:
    explicit CLithRockTypeSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_MAJOR_ROCK_TYPE_COLUMNS, "KV_LITH_MAJOR_ROCK_TYPE")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_CATEGORY_TYPE; its key is the rock-type six plus CATEGORY and OBJ_TYPE,
// gated on OBJ_TYPE.
class CLithCatTypeSet : public CExtRecordset
{
public:
    explicit CLithCatTypeSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_CATEGORY_TYPE_COLUMNS, "KV_LITH_CATEGORY_TYPE")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_CATEGORY_SUBINTERVAL_1, keyed on nine columns once both sub-interval depths
// have text.
class CLithCatSubInterval1Set : public CExtRecordset
{
public:
    explicit CLithCatSubInterval1Set(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_CATEGORY_SUBINTERVAL_1_COLUMNS, "KV_LITH_CATEGORY_SUBINTERVAL_1")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_CATEGORY_SUBINTERVAL_2, with the same gate as the first sub-interval set
// and OBJ_TYPE as a tenth key column.
class CLithCatSubInterval2Set : public CExtRecordset
{
public:
    explicit CLithCatSubInterval2Set(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_CATEGORY_SUBINTERVAL_2_COLUMNS, "KV_LITH_CATEGORY_SUBINTERVAL_2")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_CARB_TEXTURE; it builds its own key so that MATRIX can follow the
// sub-interval depths.
class CLithCarbonateTextureSet : public CExtRecordset
{
public:
    explicit CLithCarbonateTextureSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_CARB_TEXTURE_COLUMNS, "KV_LITH_CARB_TEXTURE")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_GRAIN_SIZE; its BuildKeyFilter delegates to the shared sub-interval helper,
// which needs the eight key members by name.
class CLithGrainSizeSet : public CExtRecordset
{
public:
    explicit CLithGrainSizeSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_GRAIN_SIZE_COLUMNS, "KV_LITH_GRAIN_SIZE")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_OIL_SHOW, keyed like grain size through the shared helper.
class CLithOilShowSet : public CExtRecordset
{
public:
    explicit CLithOilShowSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_OIL_SHOW_COLUMNS, "KV_LITH_OIL_SHOW")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_CLASSIFICATION, keyed through the shared sub-interval helper.
class CLithRockClassSet : public CExtRecordset
{
public:
    explicit CLithRockClassSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_CLASSIFICATION_COLUMNS, "KV_LITH_CLASSIFICATION")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_ROCK_COLOR, the one class here that binds a NUMTEXT column; it is keyed
// through the shared helper.
class CLithRockColorSet : public CExtRecordset
{
public:
    explicit CLithRockColorSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_ROCK_COLOR_COLUMNS, "KV_LITH_ROCK_COLOR")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_LITH_INTERBEDS; it keeps the base QueryMode and keys on UWI alone.
class CLithInterbedSet : public CExtRecordset
{
public:
    explicit CLithInterbedSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_INTERBEDS_COLUMNS, "KV_LITH_INTERBEDS")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// Recordset of KV_LITH_DESC_SUMMARY; REPORT_DATE has to pass FormatDate before UWI and the date go
// into its key.
class CLithDescSummarySet : public CExtRecordset
{
public:
    explicit CLithDescSummarySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LITH_DESC_SUMMARY_COLUMNS, "KV_LITH_DESC_SUMMARY")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    // Shares SharedQueryMode() with the interval-level sets, though its key does not use
    // LITH_LOG_ID.
    int QueryMode() override { return SharedQueryMode(); }
};

// Recordset of KV_OIL_STAINS; besides what KV_RECORD_CLASS expands to, it declares only a
// constructor and Serialize, so key building and QueryMode are inherited.
class COilStainSet : public CExtRecordset
{
public:
    explicit COilStainSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_OIL_STAINS_COLUMNS, "KV_OIL_STAINS")
    void Serialize(CArchive& ar) override;
};
