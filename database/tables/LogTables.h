/*
 * Eight recordset classes, each a CExtRecordset whose generated members and table name come from
 * KV_RECORD_CLASS applied to one X-macro column list. Each X entry gives a kind (TEXT, NUMBER,
 * NUMTEXT or SAMPLES), the column name, a figure that is 255 for every TEXT column and 0, 2, 3 or
 * 5 for the other kinds, and the member name. Only the digital curve class declares data members
 * of its own: loaded curve IDs, and a well, curve and sample buffer that LoadDigitBlocks and
 * SaveDigitBlocks work through. The configuration, track and layer classes override ClearRecord,
 * and track and layer take their query mode from SharedQueryMode.
 */
#pragma once
// The record classes of digital curves with their samples and scales, and the layout of logs:
// configurations, tracks, layers and layer displays.
// Each class's column list is the one description of its table, in bind order: the members, the
// field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// One row per curve, led by UWI and ID, with units for values and depths, a null value with figure
// 5 and a remark. The samples are bound last through the SAMPLES kind, so a column added before
// them changes their bind position.
#define KV_DIGITAL_CURVE_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, UNITS, 255, m_UNITS)                                                                   \
    X(TEXT, DEPTH_UNITS, 255, m_DEPTH_UNITS)                                                       \
    X(NUMBER, NULL_VALUE, 5, m_NULL_VALUE)                                                         \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(SAMPLES, DIGITS, 0, m_DIGITS)

// Digit rows repeat UWI, but name the curve as CURVE_ID rather than ID. SEQ_NO has figure 0 and
// comes before the SAMPLES column, so one curve's samples can span several rows told apart by
// SEQ_NO.
#define KV_DIGITAL_CURVE_DIGIT_COLUMNS(X)                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, CURVE_ID, 255, m_CURVE_ID)                                                             \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(SAMPLES, DIGITS, 0, m_DIGITS)

// Rows of plain numbers with no samples column: DEPTH has figure 2, while MIN_VALUE, AVE_VALUE and
// MAX_VALUE have figure 5.
#define KV_DIGITAL_CURVE_DATA_COLUMNS(X)                                                           \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, CURVE_ID, 255, m_CURVE_ID)                                                             \
    X(NUMBER, DEPTH, 2, m_DEPTH)                                                                   \
    X(NUMBER, MIN_VALUE, 5, m_MIN_VALUE)                                                           \
    X(NUMBER, AVE_VALUE, 5, m_AVE_VALUE)                                                           \
    X(NUMBER, MAX_VALUE, 5, m_MAX_VALUE)

// Scale rows of a curve between TOP_DEPTH and BOTTOM_DEPTH. Four texts for backup scale type,
// matrix, vertical ratio and transform type come first, and LEFT_SCALE and RIGHT_SCALE come last,
// both with figure 5.
#define KV_DIGITAL_CURVE_SCALE_COLUMNS(X)                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, CURVE_ID, 255, m_CURVE_ID)                                                             \
    X(NUMBER, TOP_DEPTH, 5, m_TOP_DEPTH)                                                           \
    X(NUMBER, BOTTOM_DEPTH, 5, m_BOTTOM_DEPTH)                                                     \
    X(TEXT, BACKUP_SCALE_TYPE, 255, m_BACKUP_SCALE_TYPE)                                           \
    X(TEXT, MATRIX, 255, m_MATRIX)                                                                 \
    X(TEXT, VERT_SCALE_RATIO, 255, m_VERT_SCALE_RATIO)                                             \
    X(TEXT, TRANSFORM_TYPE, 255, m_TRANSFORM_TYPE)                                                 \
    X(NUMBER, LEFT_SCALE, 5, m_LEFT_SCALE)                                                         \
    X(NUMBER, RIGHT_SCALE, 5, m_RIGHT_SCALE)

// Configuration rows lead with PRJ_ID and ID. They hold the workspace size, the log scale,
// increment and depth, and three grid line entries, each a style text followed by a width number.
// Then come the Y grid values, two colours with figure 0, the active track's ID, and header and
// depth settings. Reordering any pair changes the bind order of every part built from this list.
#define KV_LOG_CONFIGURATION_COLUMNS(X)                                                            \
    X(TEXT, PRJ_ID, 255, m_PRJ_ID)                                                                 \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(NUMBER, WORKSPACE_WIDTH, 2, m_WORKSPACE_WIDTH)                                               \
    X(NUMBER, WORKSPACE_LENGTH, 2, m_WORKSPACE_LENGTH)                                             \
    X(NUMBER, LOG_SCALE, 0, m_LOG_SCALE)                                                           \
    X(NUMBER, LOG_INC, 5, m_LOG_INC)                                                               \
    X(NUMBER, LOG_DEPTH, 2, m_LOG_DEPTH)                                                           \
    X(TEXT, GRID_INC_L_STYLE, 255, m_GRID_INC_L_STYLE)                                             \
    X(NUMBER, GRID_INC_L_WIDTH, 0, m_GRID_INC_L_WIDTH)                                             \
    X(TEXT, GRID_MINOR_L_STYLE, 255, m_GRID_MINOR_L_STYLE)                                         \
    X(NUMBER, GRID_MINOR_L_WIDTH, 0, m_GRID_MINOR_L_WIDTH)                                         \
    X(TEXT, GRID_MAJOR_L_STYLE, 255, m_GRID_MAJOR_L_STYLE)                                         \
    X(NUMBER, GRID_MAJOR_L_WIDTH, 0, m_GRID_MAJOR_L_WIDTH)                                         \
    X(NUMBER, Y_GRID_INC, 5, m_Y_GRID_INC)                                                         \
    X(NUMBER, Y_GRID_MINOR, 5, m_Y_GRID_MINOR)                                                     \
    X(NUMBER, Y_GRID_MAJOR, 5, m_Y_GRID_MAJOR)                                                     \
    X(TEXT, Y_GRID_TYPE, 255, m_Y_GRID_TYPE)                                                       \
    X(NUMBER, Y_GRID_CYCLE, 0, m_Y_GRID_CYCLE)                                                     \
    X(NUMBER, FG_COLOR, 0, m_FG_COLOR)                                                             \
    X(NUMBER, BG_COLOR, 0, m_BG_COLOR)                                                             \
    X(TEXT, ACTIVE_TRACK_ID, 255, m_ACTIVE_TRACK_ID)                                               \
    X(TEXT, HEADER_DISPLAY, 255, m_HEADER_DISPLAY)                                                 \
    X(NUMBER, HEADER_LENGTH, 2, m_HEADER_LENGTH)                                                   \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)

// Track rows repeat PRJ_ID and add LOG_CONFIG_ID ahead of their own ID. Each of the three
// HEADER_LINE texts is followed by its FMT_ counterpart. On a fresh object the constructor sets
// LEFT_BORDER, RIGHT_BORDER and SHOW_HEADER_BORDER to "Y", so the three border texts start
// non-empty.
#define KV_LOG_TRACK_COLUMNS(X)                                                                    \
    X(TEXT, PRJ_ID, 255, m_PRJ_ID)                                                                 \
    X(TEXT, LOG_CONFIG_ID, 255, m_LOG_CONFIG_ID)                                                   \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(NUMBER, ORIGIN_X, 0, m_ORIGIN_X)                                                             \
    X(NUMBER, ORIGIN_Y, 0, m_ORIGIN_Y)                                                             \
    X(NUMBER, WIDTH, 2, m_WIDTH)                                                                   \
    X(NUMBER, LENGTH, 2, m_LENGTH)                                                                 \
    X(NUMBER, DEPTH_OFFSET, 2, m_DEPTH_OFFSET)                                                     \
    X(NUMBER, FG_COLOR, 0, m_FG_COLOR)                                                             \
    X(NUMBER, BG_COLOR, 0, m_BG_COLOR)                                                             \
    X(TEXT, DISPLAY, 255, m_DISPLAY)                                                               \
    X(TEXT, ACTIVE_LAYER_ID, 255, m_ACTIVE_LAYER_ID)                                               \
    X(TEXT, HEADER_LINE_1, 255, m_HEADER_LINE_1)                                                   \
    X(TEXT, FMT_HEADER_LINE_1, 255, m_FMT_HEADER_LINE_1)                                           \
    X(TEXT, HEADER_LINE_2, 255, m_HEADER_LINE_2)                                                   \
    X(TEXT, FMT_HEADER_LINE_2, 255, m_FMT_HEADER_LINE_2)                                           \
    X(TEXT, HEADER_LINE_3, 255, m_HEADER_LINE_3)                                                   \
    X(TEXT, FMT_HEADER_LINE_3, 255, m_FMT_HEADER_LINE_3)                                           \
    X(TEXT, LEFT_BORDER, 255, m_LEFT_BORDER)                                                       \
    X(TEXT, RIGHT_BORDER, 255, m_RIGHT_BORDER)                                                     \
    X(TEXT, SHOW_HEADER_BORDER, 255, m_SHOW_HEADER_BORDER)

// The widest list: PRJ_ID, LOG_CONFIG_ID and TRACK_ID come before the layer's own ID. Display and
// grid settings for both axes follow, then a run of ID texts naming other records. DATASET is the
// only NUMTEXT column here. OBJ_TYPE is NUMBER here but NUMTEXT in KV_LAYER_DISPLAY_COLUMNS, so
// the same name binds differently in the two tables. A column inserted anywhere but the end shifts
// the bind order of every column after it.
#define KV_LOG_LAYER_COLUMNS(X)                                                                    \
    X(TEXT, PRJ_ID, 255, m_PRJ_ID)                                                                 \
    X(TEXT, LOG_CONFIG_ID, 255, m_LOG_CONFIG_ID)                                                   \
    X(TEXT, TRACK_ID, 255, m_TRACK_ID)                                                             \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(NUMBER, OBJ_TYPE, 0, m_OBJ_TYPE)                                                             \
    X(NUMTEXT, DATASET, 0, m_DATASET)                                                              \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(NUMBER, FG_COLOR, 0, m_FG_COLOR)                                                             \
    X(NUMBER, BG_COLOR, 0, m_BG_COLOR)                                                             \
    X(TEXT, DISPLAY, 255, m_DISPLAY)                                                               \
    X(NUMBER, DISPLAY_FORMAT, 0, m_DISPLAY_FORMAT)                                                 \
    X(NUMBER, DEPTH_OFFSET, 2, m_DEPTH_OFFSET)                                                     \
    X(TEXT, MEASURE_UNITS, 255, m_MEASURE_UNITS)                                                   \
    X(TEXT, Y_GRID_STYLE, 255, m_Y_GRID_STYLE)                                                     \
    X(TEXT, Y_SCALE_DIRECTION, 255, m_Y_SCALE_DIRECTION)                                           \
    X(TEXT, Y_GRID_ALIGNMENT, 255, m_Y_GRID_ALIGNMENT)                                             \
    X(NUMBER, X_INC_CYCLE, 0, m_X_INC_CYCLE)                                                       \
    X(NUMBER, X_MINOR_CYCLE, 0, m_X_MINOR_CYCLE)                                                   \
    X(NUMBER, X_MAJOR_CYCLE, 0, m_X_MAJOR_CYCLE)                                                   \
    X(TEXT, X_GRID_TYPE, 255, m_X_GRID_TYPE)                                                       \
    X(NUMBER, X_GRID_CYCLE, 0, m_X_GRID_CYCLE)                                                     \
    X(TEXT, X_GRID_STYLE, 255, m_X_GRID_STYLE)                                                     \
    X(TEXT, X_SCALE_DIRECTION, 255, m_X_SCALE_DIRECTION)                                           \
    X(TEXT, X_GRID_ALIGNMENT, 255, m_X_GRID_ALIGNMENT)                                             \
    X(NUMBER, X_GRID_LEFT_SCALE, 5, m_X_GRID_LEFT_SCALE)                                           \
    X(NUMBER, X_GRID_RIGHT_SCALE, 5, m_X_GRID_RIGHT_SCALE)                                         \
    X(TEXT, X_GRID_SCALE_UNITS, 255, m_X_GRID_SCALE_UNITS)                                         \
    X(TEXT, LINE_PATTERN, 255, m_LINE_PATTERN)                                                     \
    X(NUMBER, LINE_WIDTH, 2, m_LINE_WIDTH)                                                         \
    X(TEXT, LINE_STYLE, 255, m_LINE_STYLE)                                                         \
    X(NUMBER, LINE_COLOR, 0, m_LINE_COLOR)                                                         \
    X(TEXT, X_GRID_DISPLAY, 255, m_X_GRID_DISPLAY)                                                 \
    X(TEXT, Y_GRID_DISPLAY, 255, m_Y_GRID_DISPLAY)                                                 \
    X(TEXT, X_SCALE_DISPLAY, 255, m_X_SCALE_DISPLAY)                                               \
    X(TEXT, KV_DIGITAL_CURVE_ID, 255, m_KV_DIGITAL_CURVE_ID)                                       \
    X(TEXT, PPDM_DIGITAL_CURVE_ID, 255, m_PPDM_DIGITAL_CURVE_ID)                                   \
    X(TEXT, LITH_LOG_ID, 255, m_LITH_LOG_ID)                                                       \
    X(TEXT, ANNOTATION_GROUP_ID, 255, m_ANNOTATION_GROUP_ID)                                       \
    X(TEXT, DIR_SURVEY_ID, 255, m_DIR_SURVEY_ID)                                                   \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, SCALE_CHANGES, 255, m_SCALE_CHANGES)                                                   \
    X(TEXT, POINT_INDICATOR, 255, m_POINT_INDICATOR)                                               \
    X(TEXT, BACKUP_SCALE, 255, m_BACKUP_SCALE)                                                     \
    X(NUMBER, SCALE_INTERVAL, 3, m_SCALE_INTERVAL)                                                 \
    X(NUMBER, SCALE_START, 3, m_SCALE_START)                                                       \
    X(NUMBER, BITMASK, 0, m_BITMASK)                                                               \
    X(TEXT, LITHO_FACIES_ID, 255, m_LITHO_FACIES_ID)                                               \
    X(TEXT, PERCENT_ID, 255, m_PERCENT_ID)                                                         \
    X(TEXT, GRAPHICS_ID, 255, m_GRAPHICS_ID)                                                       \
    X(TEXT, CORE_PLUG_DATA_ID, 255, m_CORE_PLUG_DATA_ID)                                           \
    X(TEXT, DIP_ID, 255, m_DIP_ID)                                                                 \
    X(NUMBER, X_GRID_LEFT_SCALE2, 5, m_X_GRID_LEFT_SCALE2)                                         \
    X(NUMBER, X_GRID_RIGHT_SCALE2, 5, m_X_GRID_RIGHT_SCALE2)                                       \
    X(TEXT, MULTI_ID, 255, m_MULTI_ID)                                                             \
    X(NUMBER, MDT_RUN_NO, 0, m_MDT_RUN_NO)                                                         \
    X(TEXT, VISUAL_GROUP_ID, 255, m_VISUAL_GROUP_ID)                                               \
    X(TEXT, GENERIC_SYMBOL_ID, 255, m_GENERIC_SYMBOL_ID)                                           \
    X(TEXT, DISPLAY_SCALE_LINE, 255, m_DISPLAY_SCALE_LINE)                                         \
    X(TEXT, CORE_ANALYSIS_GROUP_ID, 255, m_CORE_ANALYSIS_GROUP_ID)

// Layer display rows begin with the same four columns as a layer row: PRJ_ID, LOG_CONFIG_ID,
// TRACK_ID and ID. Then come OBJ_TYPE as NUMTEXT, REF_ID, five general texts and five general
// numbers, each number with figure 5.
#define KV_LAYER_DISPLAY_COLUMNS(X)                                                                \
    X(TEXT, PRJ_ID, 255, m_PRJ_ID)                                                                 \
    X(TEXT, LOG_CONFIG_ID, 255, m_LOG_CONFIG_ID)                                                   \
    X(TEXT, TRACK_ID, 255, m_TRACK_ID)                                                             \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(NUMTEXT, OBJ_TYPE, 0, m_OBJ_TYPE)                                                            \
    X(TEXT, REF_ID, 255, m_REF_ID)                                                                 \
    X(TEXT, TXT1, 255, m_TXT1)                                                                     \
    X(TEXT, TXT2, 255, m_TXT2)                                                                     \
    X(TEXT, TXT3, 255, m_TXT3)                                                                     \
    X(TEXT, TXT4, 255, m_TXT4)                                                                     \
    X(TEXT, TXT5, 255, m_TXT5)                                                                     \
    X(NUMBER, NUM1, 5, m_NUM1)                                                                     \
    X(NUMBER, NUM2, 5, m_NUM2)                                                                     \
    X(NUMBER, NUM3, 5, m_NUM3)                                                                     \
    X(NUMBER, NUM4, 5, m_NUM4)                                                                     \
    X(NUMBER, NUM5, 5, m_NUM5)

// Besides its generated members, this is the one class here that overrides AfterSerialize and
// declares data members, so it keeps state between calls that the other record classes do not.
class CDigitalCurveSet : public CExtRecordset
{
public:
    // Passes the database pointer, which may be null, on to CExtRecordset; the body binds the
    // column list before DIGITS is touched.
    explicit CDigitalCurveSet(CDatabase* pDatabase = nullptr);
    // Ties KV_DIGITAL_CURVE_COLUMNS to the table KV_DIGITAL_CURVE; each class below uses the same
    // macro with its own list and table name.
    KV_RECORD_CLASS(KV_DIGITAL_CURVE_COLUMNS, "KV_DIGITAL_CURVE")
    void Serialize(CArchive& ar) override;
    void AfterSerialize(CArchive& ar) override;
    // Overridden here and in every class below except the digit and data classes, which keep the
    // base filter.
    void BuildKeyFilter() override;
    // Gathers the digit blocks of the current row's curve into m_blockDigits.
    BOOL LoadDigitBlocks();
    // Replaces the stored digit blocks of the loaded curve by m_blockDigits, in one transaction.
    BOOL SaveDigitBlocks();

    // Curve IDs this object has loaded from an archive (kept unique among themselves).
    CStringArray m_arrLoadedCurveIDs;
    // The well and curve whose digit blocks are to be written, and their samples in transit.
    CString m_strBlockUWI;
    CString m_strBlockCurveID;
    // A CXYBinary buffer shared by LoadDigitBlocks and SaveDigitBlocks; its content stays on the
    // object between the two calls.
    CXYBinary m_blockDigits;
};

// Block rows of curve samples; this class overrides only Serialize, with no key filter of its own.
class CDigitalCurveDigitSet : public CExtRecordset
{
public:
    explicit CDigitalCurveDigitSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIGITAL_CURVE_DIGIT_COLUMNS, "KV_DIGITAL_CURVE_DIGIT")
    void Serialize(CArchive& ar) override;
};

// Summary rows with only the generated members and Serialize; no key filter or ClearRecord
// override.
class CDigitalCurveDataSet : public CExtRecordset
{
public:
    explicit CDigitalCurveDataSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIGITAL_CURVE_DATA_COLUMNS, "KV_DIGITAL_CURVE_DATA")
    void Serialize(CArchive& ar) override;
};

// The only class here whose IsKeyUnused does not come from the base.
class CDigitalCurveScaleSet : public CExtRecordset
{
public:
    // The body sets m_bRowAccepted to TRUE, so IsKeyUnused answers TRUE on a fresh object.
    explicit CDigitalCurveScaleSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIGITAL_CURVE_SCALE_COLUMNS, "KV_DIGITAL_CURVE_SCALE")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
    // Reports the key as unused whenever m_bRowAccepted is TRUE, without any lookup, so whatever
    // sets m_bRowAccepted decides the answer.
    BOOL IsKeyUnused() override { return m_bRowAccepted;
    };
};

class CLogConfigSet : public CExtRecordset
{
public:
    explicit CLogConfigSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LOG_CONFIGURATION_COLUMNS, "KV_LOG_CONFIGURATION")
    void Serialize(CArchive& ar) override;
    // Overridden only by the configuration, track and layer classes.
    void ClearRecord() override;
    void BuildKeyFilter() override;
};

class CLogTrackSet : public CExtRecordset
{
public:
    // Besides binding columns, the body presets the three border texts to "Y".
    explicit CLogTrackSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LOG_TRACK_COLUMNS, "KV_LOG_TRACK")
    void Serialize(CArchive& ar) override;
    void ClearRecord() override;
    void BuildKeyFilter() override;

    // Track and layer both return SharedQueryMode, so the two tables are queried the same way.
    int QueryMode() override { return SharedQueryMode(); }
};

class CLogLayerSet : public CExtRecordset
{
public:
    explicit CLogLayerSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LOG_LAYER_COLUMNS, "KV_LOG_LAYER")
    void Serialize(CArchive& ar) override;
    void ClearRecord() override;
    void BuildKeyFilter() override;

    // The same query mode as CLogTrackSet.
    int QueryMode() override { return SharedQueryMode(); }
};

class CLayerDisplaySet : public CExtRecordset
{
public:
    explicit CLayerDisplaySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LAYER_DISPLAY_COLUMNS, "KV_LAYER_DISPLAY")
    void Serialize(CArchive& ar) override;
    // The key filter is overridden here, but ClearRecord is not, unlike the layer class.
    void BuildKeyFilter() override;
};
