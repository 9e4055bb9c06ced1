/*
 * Each X entry of a column list gives a kind, a column, a number and a member. KV_RECORD_CLASS
 * turns the list into the class's fields and ties the class to its table name, and each
 * constructor passes the same list to KV_INIT_COLUMNS. Two classes read KV_RTF_ANNOTATION:
 * CRTFAnnotationSet holds whole annotation rows, while CRTFAnnotationMaxIDSet reads one aggregate
 * column, which AssignNextID uses once the row's UWI and GROUP_ID are set. Every constructor takes
 * an optional database, so a set can be built first and given m_pDatabase later, as AssignNextID
 * does.
 */
#pragma once
// The record classes of projects (the logs of a well), pictures, rich-text annotations and their
// fonts. Each class's column list is the one description of its table, in bind order: the members,
// the field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// Column order is bind order, so inserting an entry shifts every later field. The three TIMESTAMP
// columns start at today's date in the constructor. When older log layer archives load, an
// OBJ_TYPE of horz in any case makes the project count as horizontal.
#define KV_PROJECT_COLUMNS(X)                                                                      \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)                                                             \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(TEXT, CREATOR, 255, m_CREATOR)                                                               \
    X(TIMESTAMP, CREATION_DATE, 0, m_CREATION_DATE)                                                \
    X(TIMESTAMP, START_DATE, 0, m_START_DATE)                                                      \
    X(TIMESTAMP, END_DATE, 0, m_END_DATE)                                                          \
    X(TEXT, CLIENT, 255, m_CLIENT)                                                                 \
    X(TEXT, CLIENT_CONTACT_1, 255, m_CLIENT_CONTACT_1)                                             \
    X(TEXT, CLIENT_CONTACT_2, 255, m_CLIENT_CONTACT_2)                                             \
    X(TEXT, CONTRACTOR, 255, m_CONTRACTOR)                                                         \
    X(TEXT, CONTRACTOR_CONTACT_1, 255, m_CONTRACTOR_CONTACT_1)                                     \
    X(TEXT, CONTRACTOR_CONTACT_2, 255, m_CONTRACTOR_CONTACT_2)                                     \
    X(TEXT, PRIMARY_UWI, 255, m_PRIMARY_UWI)                                                       \
    X(TEXT, MEASURE_UNITS, 255, m_MEASURE_UNITS)                                                   \
    X(TEXT, INPUT_LITH_TP_ID, 255, m_INPUT_LITH_TP_ID)                                             \
    X(TEXT, OUTPUT_LITH_TP_ID, 255, m_OUTPUT_LITH_TP_ID)                                           \
    X(TEXT, SURVEY_SYS, 255, m_SURVEY_SYS)                                                         \
    X(TEXT, TP_NAME, 255, m_TP_NAME)

// GRAPHIC is the table's only LONGBINARY column.
#define KV_GRAPHICS_COLUMNS(X)                                                                     \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, SCALE, 0, m_SCALE)                                                                   \
    X(NUMBER, ALIGNMENT, 2, m_ALIGNMENT)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, LOCK_ASPECT, 0, m_LOCK_ASPECT)                                                       \
    X(NUMBER, LOCK_BOTTOM, 0, m_LOCK_BOTTOM)                                                       \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(NUMBER, GRAPHICS_POSX, 4, m_GRAPHICS_POSX)                                                   \
    X(LONGBINARY, GRAPHIC, 0, m_GRAPHIC)

// ID is numeric, so the highest value can be taken with MAX. TEXT_DESC is declared with 40000,
// where every other text column has 255.
#define KV_RTF_ANNOTATION_COLUMNS(X)                                                               \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, ID, 0, m_ID)                                                                         \
    X(TEXT, TEXT_DESC, 40000, m_TEXT_DESC)                                                         \
    X(NUMBER, TEXT_X, 4, m_TEXT_X)                                                                 \
    X(NUMBER, TEXT_Y, 2, m_TEXT_Y)                                                                 \
    X(NUMBER, TEXT_RIGHT, 4, m_TEXT_RIGHT)                                                         \
    X(NUMBER, TEXT_BOTTOM, 4, m_TEXT_BOTTOM)                                                       \
    X(TEXT, TEXT_DISPLAY, 255, m_TEXT_DISPLAY)                                                     \
    X(TEXT, TEXT_ALIGNMENT, 255, m_TEXT_ALIGNMENT)                                                 \
    X(TEXT, TEXT_BOLD, 255, m_TEXT_BOLD)                                                           \
    X(TEXT, TEXT_ITALIC, 255, m_TEXT_ITALIC)                                                       \
    X(TEXT, TEXT_UNDERLINE, 255, m_TEXT_UNDERLINE)                                                 \
    X(NUMBER, TEXT_COLOR, 0, m_TEXT_COLOR)                                                         \
    X(TEXT, HEADING_BOLD, 255, m_HEADING_BOLD)                                                     \
    X(TEXT, HEADING_ITALIC, 255, m_HEADING_ITALIC)                                                 \
    X(TEXT, HEADING_UNDERLINE, 255, m_HEADING_UNDERLINE)                                           \
    X(NUMBER, HEADING_COLOR, 0, m_HEADING_COLOR)                                                   \
    X(TEXT, HEADING_IND, 255, m_HEADING_IND)                                                       \
    X(NUMBER, FONT_SIZE, 0, m_FONT_SIZE)                                                           \
    X(TEXT, BOX_DISPLAY, 255, m_BOX_DISPLAY)                                                       \
    X(TEXT, BOX_ALIGNMENT, 255, m_BOX_ALIGNMENT)                                                   \
    X(NUMBER, LINE_HEAD_X, 4, m_LINE_HEAD_X)                                                       \
    X(NUMBER, LINE_HEAD_Y, 2, m_LINE_HEAD_Y)                                                       \
    X(TEXT, LINE_HEAD_ARROW, 255, m_LINE_HEAD_ARROW)                                               \
    X(NUMBER, LINE_TAIL_X, 4, m_LINE_TAIL_X)                                                       \
    X(NUMBER, LINE_TAIL_Y, 2, m_LINE_TAIL_Y)                                                       \
    X(TEXT, LINE_TAIL_ARROW, 255, m_LINE_TAIL_ARROW)                                               \
    X(TEXT, LINE_DISPLAY, 255, m_LINE_DISPLAY)                                                     \
    X(NUMBER, DISPLAY_SCALE, 0, m_DISPLAY_SCALE)                                                   \
    X(TEXT, LINE_STYLE, 255, m_LINE_STYLE)                                                         \
    X(NUMBER, LINE_THICKNESS, 0, m_LINE_THICKNESS)                                                 \
    X(TEXT, LINE_HEAD_END, 255, m_LINE_HEAD_END)                                                   \
    X(TEXT, LINE_TAIL_END, 255, m_LINE_TAIL_END)

// The highest ID of the rows the filter selects.
#define KV_RTF_ANNOTATION_MAX_ID_COLUMNS(X) X(NUMBER, MAX(ID), 0, m_MAX_ID)

#define KV_RCH_FONTS_COLUMNS(X)                                                                    \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, TYPE, 255, m_TYPE)                                                                     \
    X(NUMBER, CB_SIZE, 0, m_CB_SIZE)                                                               \
    X(NUMBER, MASK, 0, m_MASK)                                                                     \
    X(NUMBER, EFFECTS, 0, m_EFFECTS)                                                               \
    X(NUMBER, HEIGHT, 0, m_HEIGHT)                                                                 \
    X(NUMBER, OFFSET, 0, m_OFFSET)                                                                 \
    X(NUMBER, TXT_CLR, 0, m_TXT_CLR)                                                               \
    X(NUMBER, CHAR_SET, 0, m_CHAR_SET)                                                             \
    X(NUMBER, PITCH, 0, m_PITCH)                                                                   \
    X(TEXT, FAMILY, 255, m_FAMILY)                                                                 \
    X(NUMBER, WEIGHT, 0, m_WEIGHT)                                                                 \
    X(NUMBER, SPACING, 0, m_SPACING)                                                               \
    X(NUMBER, BK_CLR, 0, m_BK_CLR)                                                                 \
    X(NUMBER, LCID, 0, m_LCID)                                                                     \
    X(NUMBER, STYLE, 0, m_STYLE)                                                                   \
    X(NUMBER, KERN, 0, m_KERN)                                                                     \
    X(NUMBER, UNDERLINE, 0, m_UNDERLINE)                                                           \
    X(NUMBER, ANIM, 0, m_ANIM)                                                                     \
    X(NUMBER, AUTH, 0, m_AUTH)                                                                     \
    X(NUMBER, NUM1, 0, m_NUM1)                                                                     \
    X(NUMBER, NUM2, 0, m_NUM2)                                                                     \
    X(NUMBER, NUM3, 0, m_NUM3)                                                                     \
    X(NUMBER, NUM4, 0, m_NUM4)                                                                     \
    X(TEXT, TXT1, 255, m_TXT1)                                                                     \
    X(TEXT, TXT2, 255, m_TXT2)                                                                     \
    X(TEXT, TXT3, 255, m_TXT3)                                                                     \
    X(TEXT, TXT4, 255, m_TXT4)

// One row per project. CLogLayerSet reads it by ID to tell whether a layer's project is drawn
// horizontally.
class CProjectSet : public CExtRecordset
{
public:
    // Defaults to no database; a caller may set m_pDatabase afterwards.
    explicit CProjectSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_PROJECT_COLUMNS, "KV_PROJECT")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
    // Copies the current row into the target; always TRUE.
    virtual BOOL CopyRowTo(CProjectSet& target);
};

class CGraphicsSet : public CExtRecordset
{
public:
    explicit CGraphicsSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_GRAPHICS_COLUMNS, "KV_GRAPHICS")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
    BOOL IsKeyUnused() override;
};

// Annotation IDs are counted separately for each well and group, so two groups may each hold an ID
// of 1.
class CRTFAnnotationSet : public CExtRecordset
{
public:
    explicit CRTFAnnotationSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_RTF_ANNOTATION_COLUMNS, "KV_RTF_ANNOTATION")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    // Gives the current row the next free ID of its well and group: the highest stored ID plus 1,
    // or 1. Returns FALSE, ID unchanged, when the highest ID cannot be read.
    BOOL AssignNextID() override;
    int QueryMode() override { return SharedQueryMode(); }

    // Group key (UWI, a blank, GROUP_ID) -> ID text last given to that group while archive rows
    // load.
    CMapStringToString m_mapLastID;
};

// Reads KV_RTF_ANNOTATION with MAX(ID) as its only column. Under the UWI and GROUP_ID filter it
// yields one row, whose value is NULL when the group has no annotations; that is the case in which
// AssignNextID gives 1.
class CRTFAnnotationMaxIDSet : public CExtRecordset
{
public:
    explicit CRTFAnnotationMaxIDSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_RTF_ANNOTATION_MAX_ID_COLUMNS, "KV_RTF_ANNOTATION")
};

class CRichFontSet : public CExtRecordset
{
public:
    explicit CRichFontSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_RCH_FONTS_COLUMNS, "KV_RCH_FONTS")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};
