/*
 * Declares one record set class per lithology display table, each derived from CExtRecordset and
 * expanded by KV_RECORD_CLASS from an X-macro column list and its table name. The lists below are
 * what the constructors in LithologyTables.cpp pass to KV_INIT_COLUMNS, and the BuildKeyFilter
 * overrides there read each list's key members to name the current row. All classes override
 * Serialize; the four detailed-lithology classes also take the shared query mode, and a few add
 * state used only while loading or exporting an archive.
 */
#pragma once
// The record classes of detailed lithology, generic categories and their fills, percent layers,
// symbols, favourites and visual ranges.
// Each class's column list is the one description of its table, in bind order: the members, the
// field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// Each X entry gives the column kind, the column name, a number and the member it binds to; UWI
// and GROUP_ID here are exactly the two columns CDetLithologyGroupSet::BuildKeyFilter names.
#define KV_DET_LITHOLOGY_GROUP_COLUMNS(X)                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)

// Four MD/TVD pairs follow the group key; this set has no BuildKeyFilter of its own, and SEQ_NO is
// a NUMBER here but NUMTEXT in the fill-type list.
#define KV_DET_LITHOLOGY_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, MD_1, 2, m_MD_1)                                                                     \
    X(NUMBER, TVD_1, 2, m_TVD_1)                                                                   \
    X(NUMBER, MD_2, 2, m_MD_2)                                                                     \
    X(NUMBER, TVD_2, 2, m_TVD_2)                                                                   \
    X(NUMBER, MD_3, 2, m_MD_3)                                                                     \
    X(NUMBER, TVD_3, 2, m_TVD_3)                                                                   \
    X(NUMBER, MD_4, 2, m_MD_4)                                                                     \
    X(NUMBER, TVD_4, 2, m_TVD_4)                                                                   \
    X(TEXT, MAJOR_ROCK_TYPE, 255, m_MAJOR_ROCK_TYPE)                                               \
    X(TEXT, ROCK_MODIFIER, 255, m_ROCK_MODIFIER)                                                   \
    X(TEXT, COLOR, 255, m_COLOR)                                                                   \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)

// Accessories carry one MD/TVD point instead of four pairs, and like detailed lithology rows they
// get no BuildKeyFilter override here.
#define KV_DET_ACCESSARY_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, MD, 2, m_MD)                                                                         \
    X(NUMBER, TVD, 2, m_TVD)                                                                       \
    X(TEXT, CATEGORY, 255, m_CATEGORY)                                                             \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)

// TOP_DEPTH and BASE_DEPTH have the same third value, 2, in every list of this header that has
// them; this set's BuildKeyFilter needs both to have text before naming a row by UWI, GROUP_ID and
// both depths.
#define KV_DET_LITHOLOGY_SCALE_COLUMNS(X)                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, BACKUP_SCALE_TYPE, 255, m_BACKUP_SCALE_TYPE)                                           \
    X(NUMBER, LEFT_SCALE, 5, m_LEFT_SCALE)                                                         \
    X(NUMBER, RIGHT_SCALE, 5, m_RIGHT_SCALE)

// The group row's key is UWI and ID; TYPE never enters its key filter.
#define KV_GENERIC_CATEGORY_GROUP_COLUMNS(X)                                                       \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, TYPE, 255, m_TYPE)

// Rows name their group through GROUP_ID and their fill through FILL_ID;
// CGenericSet::BuildKeyFilter uses UWI plus whichever of the two is set, and never the depths.
#define KV_GENERIC_CATEGORY_COLUMNS(X)                                                             \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(TEXT, FILL_ID, 255, m_FILL_ID)                                                               \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, TEXT_VERT_ALIGNMENT, 255, m_TEXT_VERT_ALIGNMENT)                                       \
    X(TEXT, TEXT_HORZ_ALIGNMENT, 255, m_TEXT_HORZ_ALIGNMENT)                                       \
    X(TEXT, TEXT_ORIENTATION, 255, m_TEXT_ORIENTATION)                                             \
    X(TEXT, DISPLAY_FILL, 255, m_DISPLAY_FILL)                                                     \
    X(TEXT, DISPLAY_TEXT, 255, m_DISPLAY_TEXT)                                                     \
    X(TEXT, DISPLAY_LONGFORM, 255, m_DISPLAY_LONGFORM)                                             \
    X(TEXT, DISPLAY_TEXT_OPAQUE, 255, m_DISPLAY_TEXT_OPAQUE)                                       \
    X(TEXT, SYSTEM_INFO, 255, m_SYSTEM_INFO)                                                       \
    X(NUMBER, NUM_DATA1, 2, m_NUM_DATA1)                                                           \
    X(TEXT, TEXT_DATA1, 255, m_TEXT_DATA1)

// No UWI column: fill types are named by GROUP_ID and FILL_ID alone. The background and foreground
// colours are bound red, blue, green, while the percent-fill list binds red, green, blue, so code
// copied between the two must follow each list's own order.
#define KV_FACIES_FILL_TYPES_COLUMNS(X)                                                            \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(TEXT, FILL_ID, 255, m_FILL_ID)                                                               \
    X(TEXT, LONG_NAME, 255, m_LONG_NAME)                                                           \
    X(NUMBER, BG_COLOR_RED, 0, m_BG_COLOR_RED)                                                     \
    X(NUMBER, BG_COLOR_BLUE, 0, m_BG_COLOR_BLUE)                                                   \
    X(NUMBER, BG_COLOR_GREEN, 0, m_BG_COLOR_GREEN)                                                 \
    X(NUMBER, FG_COLOR_RED, 0, m_FG_COLOR_RED)                                                     \
    X(NUMBER, FG_COLOR_BLUE, 0, m_FG_COLOR_BLUE)                                                   \
    X(NUMBER, FG_COLOR_GREEN, 0, m_FG_COLOR_GREEN)                                                 \
    X(TEXT, PATTERN, 255, m_PATTERN)                                                               \
    X(TEXT, GRADIENT, 255, m_GRADIENT)                                                             \
    X(NUMTEXT, SEQ_NO, 0, m_SEQ_NO)                                                                \
    X(TEXT, TYPE, 255, m_TYPE)                                                                     \
    X(TEXT, TEXT1, 255, m_TEXT1)                                                                   \
    X(NUMBER, SAMPLE, 2, m_SAMPLE)                                                                 \
    X(NUMBER, SAMPLE_MIN, 2, m_SAMPLE_MIN)                                                         \
    X(NUMBER, SAMPLE_MAX, 2, m_SAMPLE_MAX)                                                         \
    X(NUMBER, LC_MAX, 2, m_LC_MAX)                                                                 \
    X(TEXT, FACIES_CODE, 255, m_FACIES_CODE)

// ID comes before UWI in bind order, but CPercentSet::BuildKeyFilter writes the UWI condition
// first; the filter's order follows the calls, not this list.
#define KV_PERCENT_LAYER_COLUMNS(X)                                                                \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, PCTVAL, 0, m_PCTVAL)

// No class here builds a key filter from this list, and the old-format members of CPercentFillSet
// mirror its ID, six colours, PATTERN and GRADIENT.
#define KV_PERCENT_FILL_COLUMNS(X)                                                                 \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, LOG_ID, 255, m_LOG_ID)                                                                 \
    X(NUMBER, BG_COLOR_RED, 0, m_BG_COLOR_RED)                                                     \
    X(NUMBER, BG_COLOR_GREEN, 0, m_BG_COLOR_GREEN)                                                 \
    X(NUMBER, BG_COLOR_BLUE, 0, m_BG_COLOR_BLUE)                                                   \
    X(NUMBER, FG_COLOR_RED, 0, m_FG_COLOR_RED)                                                     \
    X(NUMBER, FG_COLOR_GREEN, 0, m_FG_COLOR_GREEN)                                                 \
    X(NUMBER, FG_COLOR_BLUE, 0, m_FG_COLOR_BLUE)                                                   \
    X(TEXT, PATTERN, 255, m_PATTERN)                                                               \
    X(TEXT, GRADIENT, 255, m_GRADIENT)

// Symbols have no GROUP_ID, so CNBRSymbolSet::BuildKeyFilter names a row by UWI and the two depths
// only.
#define KV_NBR_SYMBOL_COLUMNS(X)                                                                   \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, POS_X, 5, m_POS_X)                                                                   \
    X(TEXT, LONG_FORM, 255, m_LONG_FORM)                                                           \
    X(TEXT, SHORT_FORM, 255, m_SHORT_FORM)                                                         \
    X(TEXT, CATEGORY, 255, m_CATEGORY)                                                             \
    X(NUMBER, ABUNDANCE, 0, m_ABUNDANCE)                                                           \
    X(TEXT, BED_RESTRICTED, 255, m_BED_RESTRICTED)                                                 \
    X(TEXT, IS_GENERIC, 255, m_IS_GENERIC)

// The list has no UWI, depth or id column, matching the empty key filter CFavoritesSet installs.
#define KV_FAVORITES_COLUMNS(X)                                                                    \
    X(TEXT, LONG_FORM, 255, m_LONG_FORM)                                                           \
    X(TEXT, SHORT_FORM, 255, m_SHORT_FORM)                                                         \
    X(TEXT, CATEGORY, 255, m_CATEGORY)

// Same two columns as the detailed-lithology group list, but here UWI is always in the key and
// GROUP_ID only when set.
#define KV_VISUAL_RANGE_GROUP_COLUMNS(X)                                                           \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)

// POSX is bound with third value 2 here, while POS_X in the symbol list has 5; the two column
// names differ as well.
#define KV_VISUAL_RANGE_COLUMNS(X)                                                                 \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, DIR_TYPE, 0, m_DIR_TYPE)                                                             \
    X(NUMBER, POSX, 2, m_POSX)

class CDetLithologyGroupSet : public CExtRecordset
{
public:
    // With the default null database the set has no connection of its own until m_pDatabase is
    // set, as IsKeyUnused does for its helper set; every class here has this default.
    explicit CDetLithologyGroupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DET_LITHOLOGY_GROUP_COLUMNS, "KV_DET_LITHOLOGY_GROUP")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    // Only the four detailed-lithology classes replace the inherited query mode, each with the
    // shared one.
    int QueryMode() override { return SharedQueryMode(); }
};

// Has no BuildKeyFilter override, so its rows keep the inherited key filter building.
class CDetLithologySet : public CExtRecordset
{
public:
    explicit CDetLithologySet(CDatabase* pDatabase = nullptr);

    // Keys of the rows an archive load has brought in on an Oracle database.
    CStringArray m_arrLoadedKeys;

    KV_RECORD_CLASS(KV_DET_LITHOLOGY_COLUMNS, "KV_DET_LITHOLOGY")

    void Serialize(CArchive& ar) override;

    int QueryMode() override { return SharedQueryMode(); }
};

class CDetAccessorySet : public CExtRecordset
{
public:
    explicit CDetAccessorySet(CDatabase* pDatabase = nullptr);
    // Like CDetLithologySet, no BuildKeyFilter override is declared here.
    KV_RECORD_CLASS(KV_DET_ACCESSARY_COLUMNS, "KV_DET_ACCESSARY")
    void Serialize(CArchive& ar) override;

    int QueryMode() override { return SharedQueryMode(); }
};

class CDetLithScaleSet : public CExtRecordset
{
public:
    explicit CDetLithScaleSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DET_LITHOLOGY_SCALE_COLUMNS, "KV_DET_LITHOLOGY_SCALE")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

class CGenericGroupSet : public CExtRecordset
{
public:
    explicit CGenericGroupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_GENERIC_CATEGORY_GROUP_COLUMNS, "KV_GENERIC_CATEGORY_GROUP")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

class CGenericSet : public CExtRecordset
{
public:
    explicit CGenericSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_GENERIC_CATEGORY_COLUMNS, "KV_GENERIC_CATEGORY")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// The only class here that overrides ExportTable, ExportsWholeTable and IsKeyUnused.
class CFillTypesSet : public CExtRecordset
{
public:
    explicit CFillTypesSet(CDatabase* pDatabase = nullptr);

    // When set, an export writes the whole table instead of the fills of one well.
    BOOL m_bExportAll = FALSE;

    KV_RECORD_CLASS(KV_FACIES_FILL_TYPES_COLUMNS, "KV_FACIES_FILL_TYPES")

    void Serialize(CArchive& ar) override;
    BOOL ExportTable(CArchive& ar, BOOL bInsert, CWnd* pStatusWnd) override;
    // With m_bExportAll and no filter the block is the whole table, whatever well is set.
    BOOL ExportsWholeTable() const override;

    void BuildKeyFilter() override;
    // TRUE only when a fresh query finds no stored row with the current GROUP_ID and FILL_ID; a
    // database error shows a message and gives FALSE.
    BOOL IsKeyUnused() override;
};

class CPercentSet : public CExtRecordset
{
public:
    explicit CPercentSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_PERCENT_LAYER_COLUMNS, "KV_PERCENT_LAYER")
    void Serialize(CArchive& ar) override;

    // Names a row by UWI and ID only when ID is set; with an empty ID the key filter is cleared.
    void BuildKeyFilter() override;
};

// Holds a fill twice: in the bound columns of its list, and in the old-format members below, which
// are not part of that list.
class CPercentFillSet : public CExtRecordset
{
public:
    explicit CPercentFillSet(CDatabase* pDatabase = nullptr);

    KV_RECORD_CLASS(KV_PERCENT_FILL_COLUMNS, "KV_PERCENT_FILL")

    // The fill as an archive older than 7.1 gives it, and the keys of such fills; only a load of
    // such an archive fills them.
    CString m_strOldID;
    // One old colour member per colour column of KV_PERCENT_FILL_COLUMNS, in that list's red,
    // green, blue order, held as CFormattedNumber like the current columns.
    CFormattedNumber m_OldBgColorRed;
    CFormattedNumber m_OldBgColorGreen;
    CFormattedNumber m_OldBgColorBlue;
    CFormattedNumber m_OldFgColorRed;
    CFormattedNumber m_OldFgColorGreen;
    CFormattedNumber m_OldFgColorBlue;
    CString m_strOldPattern;
    CString m_strOldGradient;
    CStringArray m_arrOldFillKeys;

    void Serialize(CArchive& ar) override;
};

class CNBRSymbolSet : public CExtRecordset
{
public:
    explicit CNBRSymbolSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_NBR_SYMBOL_COLUMNS, "KV_NBR_SYMBOL")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

class CFavoritesSet : public CExtRecordset
{
public:
    explicit CFavoritesSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_FAVORITES_COLUMNS, "KV_FAVORITES")
    void Serialize(CArchive& ar) override;

    // Overridden to install an empty condition, replacing whatever key filter the set held before.
    void BuildKeyFilter() override;
};

class CVisualRangeGroupSet : public CExtRecordset
{
public:
    explicit CVisualRangeGroupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_VISUAL_RANGE_GROUP_COLUMNS, "KV_VISUAL_RANGE_GROUP")
    void Serialize(CArchive& ar) override;

    // The only GetGroupKey override in this header; it hands back the group id as it stands, empty
    // included.
    CString GetGroupKey() override { return m_GROUP_ID; }
    void BuildKeyFilter() override;
};

class CVisualRangeSet : public CExtRecordset
{
public:
    explicit CVisualRangeSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_VISUAL_RANGE_COLUMNS, "KV_VISUAL_RANGE")
    void Serialize(CArchive& ar) override;

    // Named by UWI and GROUP_ID once UWI is set; the depths, DIR_TYPE and POSX never enter the
    // condition.
    void BuildKeyFilter() override;
};
