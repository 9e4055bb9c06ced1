/*
 * Declares six CExtRecordset subclasses, each tying one column-list macro to one table name
 * through KV_RECORD_CLASS and overriding Serialize and BuildKeyFilter. Constructors and key
 * filters are defined in CurveAnalysisTables.cpp and Serialize in CurveAnalysisTablesArchive.cpp,
 * all expanding the same lists. The curve analysis and scale tables share UWI and a numeric ID;
 * the multi-curve array group and array tables, and the dipmeter group and dipmeter tables, share
 * UWI and a text GROUP_ID.
 */
#pragma once
// The record classes of curve analyses and their scales, multi-curve arrays and dipmeter readings.
// Each class's column list is the one description of its table, in bind order: the members, the
// field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// Thirteen columns, of which BuildKeyFilter uses only UWI and ID. Each X entry gives kind, column
// name, a number and member name; NUMBER members expose m_strText, which the key filters test to
// tell a set value from an empty one.
#define KV_CURVE_ANALYSIS_COLUMNS(X)                                                               \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, ID, 0, m_ID)                                                                         \
    X(TEXT, CURVE_1_ID, 255, m_CURVE_1_ID)                                                         \
    X(TEXT, CURVE_2_ID, 255, m_CURVE_2_ID)                                                         \
    X(TEXT, ANALYSIS_METHOD, 255, m_ANALYSIS_METHOD)                                               \
    X(TEXT, ANALYSIS_MODE, 255, m_ANALYSIS_MODE)                                                   \
    X(NUMBER, AREA_FILL_FG_COLOR, 0, m_AREA_FILL_FG_COLOR)                                         \
    X(NUMBER, FILL_TO_VALUE, 5, m_FILL_TO_VALUE)                                                   \
    X(NUMBER, AREA_FILL_BG_COLOR, 0, m_AREA_FILL_BG_COLOR)                                         \
    X(NUMBER, SURROUND_CURVE_WIDTH, 2, m_SURROUND_CURVE_WIDTH)                                     \
    X(TEXT, AREA_FILL_MAJOR_ROCK_TYPE, 255, m_AREA_FILL_MAJOR_ROCK_TYPE)                           \
    X(TEXT, AREA_FILL_ROCK_MODIFIER, 255, m_AREA_FILL_ROCK_MODIFIER)                               \
    X(TEXT, AREA_FILL_ROCK_COLOR, 255, m_AREA_FILL_ROCK_COLOR)

// Seven columns, opening with the same UWI and numeric ID as the curve analysis list; the scale
// key uses these two and nothing else. LEFT_SCALE comes before RIGHT_SCALE here but after it in
// the array group list, and each list keeps its own bind order.
#define KV_CURVE_ANALYSIS_SCALE_COLUMNS(X)                                                         \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, ID, 0, m_ID)                                                                         \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, BACKUP_SCALE_TYPE, 255, m_BACKUP_SCALE_TYPE)                                           \
    X(NUMBER, LEFT_SCALE, 5, m_LEFT_SCALE)                                                         \
    X(NUMBER, RIGHT_SCALE, 5, m_RIGHT_SCALE)

// Ten columns. ID is TEXT here, not NUMBER as in the curve analysis lists. MID_RGB comes last and
// is named by string in the archive gate of CurveAnalysisTablesArchive.cpp, so a rename has to be
// made in both places.
#define KV_MULTICURVE_ARRAY_GROUP_COLUMNS(X)                                                       \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, RIGHT_SCALE, 5, m_RIGHT_SCALE)                                                       \
    X(NUMBER, LEFT_SCALE, 5, m_LEFT_SCALE)                                                         \
    X(TEXT, UNITS, 255, m_UNITS)                                                                   \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(NUMBER, FROM_RGB, 0, m_FROM_RGB)                                                             \
    X(NUMBER, TO_RGB, 0, m_TO_RGB)                                                                 \
    X(TEXT, REMARK, 255, m_REMARK)                                                                 \
    X(NUMBER, MID_RGB, 0, m_MID_RGB)

// Four columns; the key uses UWI and GROUP_ID, so CURVE_ID and SEQ are left out of it.
#define KV_MULTICURVE_ARRAY_COLUMNS(X)                                                             \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(TEXT, CURVE_ID, 255, m_CURVE_ID)                                                             \
    X(NUMBER, SEQ, 0, m_SEQ)

// Two columns, both TEXT; the key uses UWI only.
#define KV_DIP_METER_GROUP_COLUMNS(X)                                                              \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)

// Nine columns: six NUMBER columns with 2 as their third argument between the text columns
// GROUP_ID and TYPE. The key uses UWI only.
#define KV_DIP_METER_COLUMNS(X)                                                                    \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, GROUP_ID, 255, m_GROUP_ID)                                                             \
    X(NUMBER, DEPTH, 2, m_DEPTH)                                                                   \
    X(NUMBER, DIP, 2, m_DIP)                                                                       \
    X(NUMBER, AZIM, 2, m_AZIM)                                                                     \
    X(NUMBER, QUAL, 2, m_QUAL)                                                                     \
    X(NUMBER, DEVI, 2, m_DEVI)                                                                     \
    X(NUMBER, HAZI, 2, m_HAZI)                                                                     \
    X(TEXT, TYPE, 255, m_TYPE)

// Recordset of KV_CURVE_ANALYSIS; its key pairs UWI with the numeric ID.
class CCurveAnalysisSet : public CExtRecordset
{
public:
    // explicit blocks implicit conversion from a CDatabase pointer; the default nullptr lets a set
    // be built without a database.
    explicit CCurveAnalysisSet(CDatabase* pDatabase = nullptr);
    // Expands from the column list and table name; the constructor's KV_INIT_COLUMNS has to name
    // this same list.
    KV_RECORD_CLASS(KV_CURVE_ANALYSIS_COLUMNS, "KV_CURVE_ANALYSIS")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// Recordset of KV_CURVE_ANALYSIS_SCALE; unlike the analysis set, it can key on UWI alone when ID
// is empty.
class CCurveAnalysisScaleSet : public CExtRecordset
{
public:
    explicit CCurveAnalysisScaleSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_CURVE_ANALYSIS_SCALE_COLUMNS, "KV_CURVE_ANALYSIS_SCALE")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// Recordset of KV_MULTICURVE_ARRAY_GROUP; its archive layout is the one here that carries a gate.
class CMultiArrayGroupSet : public CExtRecordset
{
public:
    explicit CMultiArrayGroupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_MULTICURVE_ARRAY_GROUP_COLUMNS, "KV_MULTICURVE_ARRAY_GROUP")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// Recordset of KV_MULTICURVE_ARRAY, keyed like its group table on UWI and an optional GROUP_ID.
class CMultiArraySet : public CExtRecordset
{
public:
    explicit CMultiArraySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_MULTICURVE_ARRAY_COLUMNS, "KV_MULTICURVE_ARRAY")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// Recordset of KV_DIP_METER_GROUP, keyed on UWI alone.
class CDipMeterGroupSet : public CExtRecordset
{
public:
    explicit CDipMeterGroupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIP_METER_GROUP_COLUMNS, "KV_DIP_METER_GROUP")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

// Recordset of KV_DIP_METER; rows carry GROUP_ID and DEPTH, but the key holds UWI alone.
class CDipMeterSet : public CExtRecordset
{
public:
    explicit CDipMeterSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIP_METER_COLUMNS, "KV_DIP_METER")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};
