/*
 * Declares seven record-set classes derived from CExtRecordset, each pairing an X-macro column
 * list with a table name through KV_RECORD_CLASS. Each X entry gives a kind (TEXT, NUMBER, NUMTEXT
 * or TIMESTAMP), the column name, a size value and the member that holds it. The constructors in
 * DrillingTables.cpp pass the same list to KV_INIT_COLUMNS, so one edit to a list reaches both the
 * declared members and the registered columns. Overrides differ per class: ClearRecord and
 * BuildKeyFilter where a record has a key to reset or match, QueryMode where the class uses
 * SharedQueryMode.
 */
#pragma once
// The record classes of bit runs, drilling and work schedules, mud types, slide/rotate intervals,
// gas summaries and morning reports.
// Each class's column list is the one description of its table, in bind order: the members, the
// field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// Moving an entry changes bind order and shifts every later column; the 87 entries keep UWI and
// BIT_NO, the columns BuildKeyFilter keys on, first. TEXT entries carry 255 as their third value
// and NUMBER entries carry 0 to 3, and SEQ_NO is the only NUMTEXT column in this header. The
// PUMP1_ and PUMP2_ groups list the same nine suffixes in the same order, and near the end each
// pump also gets INT_LINER_SIZE and MAIN_LINER_SIZE.
#define KV_BIT_RECORD_COLUMNS(X)                                                                   \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, BIT_NO, 255, m_BIT_NO)                                                                 \
    X(TEXT, MAKE, 255, m_MAKE)                                                                     \
    X(TEXT, BIT_TYPE, 255, m_BIT_TYPE)                                                             \
    X(NUMBER, IADC_SERIES, 0, m_IADC_SERIES)                                                       \
    X(NUMBER, IADC_TYPE, 0, m_IADC_TYPE)                                                           \
    X(TEXT, SERIAL_NO, 255, m_SERIAL_NO)                                                           \
    X(NUMBER, BIT_SIZE, 3, m_BIT_SIZE)                                                             \
    X(NUMBER, NOZZLE1_SIZE, 1, m_NOZZLE1_SIZE)                                                     \
    X(NUMBER, NOZZLE2_SIZE, 1, m_NOZZLE2_SIZE)                                                     \
    X(NUMBER, NOZZLE3_SIZE, 1, m_NOZZLE3_SIZE)                                                     \
    X(NUMBER, NOZZLE4_SIZE, 1, m_NOZZLE4_SIZE)                                                     \
    X(NUMBER, TFA, 1, m_TFA)                                                                       \
    X(NUMBER, DEPTH_IN, 2, m_DEPTH_IN)                                                             \
    X(NUMBER, DEPTH_OUT, 2, m_DEPTH_OUT)                                                           \
    X(NUMBER, ROTATING_HOURS, 2, m_ROTATING_HOURS)                                                 \
    X(NUMBER, AVE_DRILL_RATE, 2, m_AVE_DRILL_RATE)                                                 \
    X(NUMBER, TOTAL_ROTATING_HOURS, 2, m_TOTAL_ROTATING_HOURS)                                     \
    X(TEXT, FORMATION_DRILLED, 255, m_FORMATION_DRILLED)                                           \
    X(NUMBER, FOB_MIN, 0, m_FOB_MIN)                                                               \
    X(NUMBER, FOB_MAX, 0, m_FOB_MAX)                                                               \
    X(NUMBER, RPM_MIN, 0, m_RPM_MIN)                                                               \
    X(NUMBER, RPM_MAX, 0, m_RPM_MAX)                                                               \
    X(NUMBER, SPP_MIN, 0, m_SPP_MIN)                                                               \
    X(NUMBER, SPP_MAX, 0, m_SPP_MAX)                                                               \
    X(NUMBER, MUD_DENSITY_MIN, 0, m_MUD_DENSITY_MIN)                                               \
    X(NUMBER, MUD_DENSITY_MAX, 0, m_MUD_DENSITY_MAX)                                               \
    X(NUMBER, FUNNEL_VISCOSITY_MIN, 0, m_FUNNEL_VISCOSITY_MIN)                                     \
    X(NUMBER, FUNNEL_VISCOSITY_MAX, 0, m_FUNNEL_VISCOSITY_MAX)                                     \
    X(NUMBER, DRIFT_ANGLE_MIN, 3, m_DRIFT_ANGLE_MIN)                                               \
    X(NUMBER, DRIFT_ANGLE_MAX, 3, m_DRIFT_ANGLE_MAX)                                               \
    X(TEXT, PUMP1_MODEL, 255, m_PUMP1_MODEL)                                                       \
    X(TEXT, PUMP1_SIZE, 255, m_PUMP1_SIZE)                                                         \
    X(TEXT, PUMP1_TYPE, 255, m_PUMP1_TYPE)                                                         \
    X(NUMBER, PUMP1_PISTON_ROD_DIAM, 0, m_PUMP1_PISTON_ROD_DIAM)                                   \
    X(NUMBER, PUMP1_LINER_SIZE, 0, m_PUMP1_LINER_SIZE)                                             \
    X(NUMBER, PUMP1_STOKE_LENGTH, 0, m_PUMP1_STOKE_LENGTH)                                         \
    X(NUMBER, PUMP1_SPM, 0, m_PUMP1_SPM)                                                           \
    X(NUMBER, PUMP1_EFFICIENCY, 0, m_PUMP1_EFFICIENCY)                                             \
    X(NUMBER, PUMP1_OUTPUT, 2, m_PUMP1_OUTPUT)                                                     \
    X(TEXT, PUMP2_MODEL, 255, m_PUMP2_MODEL)                                                       \
    X(TEXT, PUMP2_SIZE, 255, m_PUMP2_SIZE)                                                         \
    X(TEXT, PUMP2_TYPE, 255, m_PUMP2_TYPE)                                                         \
    X(NUMBER, PUMP2_PISTON_ROD_DIAM, 0, m_PUMP2_PISTON_ROD_DIAM)                                   \
    X(NUMBER, PUMP2_LINER_SIZE, 0, m_PUMP2_LINER_SIZE)                                             \
    X(NUMBER, PUMP2_STOKE_LENGTH, 0, m_PUMP2_STOKE_LENGTH)                                         \
    X(NUMBER, PUMP2_SPM, 0, m_PUMP2_SPM)                                                           \
    X(NUMBER, PUMP2_EFFICIENCY, 0, m_PUMP2_EFFICIENCY)                                             \
    X(NUMBER, PUMP2_OUTPUT, 2, m_PUMP2_OUTPUT)                                                     \
    X(NUMBER, ANNULAR_VELOCITY_DC, 0, m_ANNULAR_VELOCITY_DC)                                       \
    X(NUMBER, ANNULAR_VELOCITY_HWDP, 0, m_ANNULAR_VELOCITY_HWDP)                                   \
    X(NUMBER, ANNULAR_VELOCITY_DP, 0, m_ANNULAR_VELOCITY_DP)                                       \
    X(NUMBER, BOTTOMS_UP_DEPTH, 2, m_BOTTOMS_UP_DEPTH)                                             \
    X(NUMBER, BOTTOMS_UP_THEORETICAL, 0, m_BOTTOMS_UP_THEORETICAL)                                 \
    X(NUMBER, BOTTOMS_UP_ACTUAL, 0, m_BOTTOMS_UP_ACTUAL)                                           \
    X(TEXT, IADC_INNER_ROWS, 255, m_IADC_INNER_ROWS)                                               \
    X(TEXT, IADC_OUTER_ROWS, 255, m_IADC_OUTER_ROWS)                                               \
    X(TEXT, IADC_MAJOR_DULL_CHAR, 255, m_IADC_MAJOR_DULL_CHAR)                                     \
    X(TEXT, IADC_LOCATION, 255, m_IADC_LOCATION)                                                   \
    X(TEXT, IADC_SHOW_CONE_NO, 255, m_IADC_SHOW_CONE_NO)                                           \
    X(TEXT, IADC_NONSEALED_BEARING, 255, m_IADC_NONSEALED_BEARING)                                 \
    X(TEXT, IADC_SEALED_BEARING, 255, m_IADC_SEALED_BEARING)                                       \
    X(NUMBER, IADC_GAGE, 0, m_IADC_GAGE)                                                           \
    X(TEXT, IADC_OTHER_DULL_CHAR, 255, m_IADC_OTHER_DULL_CHAR)                                     \
    X(TEXT, IADC_PULLED_REASON1, 255, m_IADC_PULLED_REASON1)                                       \
    X(TEXT, IADC_PULLED_REASON2, 255, m_IADC_PULLED_REASON2)                                       \
    X(TEXT, TBG_TEETH, 255, m_TBG_TEETH)                                                           \
    X(TEXT, TBG_BEARING, 255, m_TBG_BEARING)                                                       \
    X(NUMBER, TBG_GAGE, 0, m_TBG_GAGE)                                                             \
    X(TEXT, BIT_COND_REMARK, 255, m_BIT_COND_REMARK)                                               \
    X(NUMBER, IN_DISPLAY_DEPTH, 2, m_IN_DISPLAY_DEPTH)                                             \
    X(TEXT, IN_ALIGNMENT, 255, m_IN_ALIGNMENT)                                                     \
    X(NUMBER, OUT_DISPLAY_DEPTH, 2, m_OUT_DISPLAY_DEPTH)                                           \
    X(TEXT, OUT_ALIGNMENT, 255, m_OUT_ALIGNMENT)                                                   \
    X(NUMTEXT, SEQ_NO, 0, m_SEQ_NO)                                                                \
    X(NUMBER, NOZZLE1_NUM, 0, m_NOZZLE1_NUM)                                                       \
    X(NUMBER, NOZZLE2_NUM, 0, m_NOZZLE2_NUM)                                                       \
    X(NUMBER, NOZZLE3_NUM, 0, m_NOZZLE3_NUM)                                                       \
    X(NUMBER, NOZZLE4_NUM, 0, m_NOZZLE4_NUM)                                                       \
    X(NUMBER, POSX_IN, 2, m_POSX_IN)                                                               \
    X(NUMBER, POSX_OUT, 2, m_POSX_OUT)                                                             \
    X(NUMBER, PUMP1_INT_LINER_SIZE, 0, m_PUMP1_INT_LINER_SIZE)                                     \
    X(NUMBER, PUMP1_MAIN_LINER_SIZE, 0, m_PUMP1_MAIN_LINER_SIZE)                                   \
    X(NUMBER, PUMP2_INT_LINER_SIZE, 0, m_PUMP2_INT_LINER_SIZE)                                     \
    X(NUMBER, PUMP2_MAIN_LINER_SIZE, 0, m_PUMP2_MAIN_LINER_SIZE)                                   \
    X(NUMBER, IADC_NUM, 0, m_IADC_NUM)                                                             \
    X(TEXT, IADC_CHAR, 255, m_IADC_CHAR)

// Keyed by UWI and TOP_DEPTH in CDrillingScheduleSet::BuildKeyFilter; DRILLING_DATE is the one
// TIMESTAMP column and the only column ClearRecord does not reset.
#define KV_DRILLING_SCHEDULE_COLUMNS(X)                                                            \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 0, m_TOP_DEPTH)                                                           \
    X(TIMESTAMP, DRILLING_DATE, 0, m_DRILLING_DATE)                                                \
    X(TEXT, DISPLAY_FORMAT, 255, m_DISPLAY_FORMAT)

// Same key shape as the drilling schedule (UWI plus TOP_DEPTH), and ClearRecord resets all four
// columns. The depths here carry 0 as third value while the same-named depths of KV_SLIDE_ROTATE
// carry 2, so the value belongs to each table's list, not to the column name.
#define KV_MUD_TYPE_COLUMNS(X)                                                                     \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 0, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 0, m_BASE_DEPTH)                                                         \
    X(TEXT, NAME, 255, m_NAME)

// The only list here whose class overrides neither ClearRecord nor BuildKeyFilter, so
// CSlideRotateSet uses CExtRecordset's versions of both.
#define KV_SLIDE_ROTATE_COLUMNS(X)                                                                 \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(TEXT, STATUS, 255, m_STATUS)

// REPORT_DATE is the second column, and the key built from this list is UWI, then the day of
// REPORT_DATE, then TOP_DEPTH when set; the gas readings are MIN/MAX pairs for TG and C1 through
// NC5, each with third value 3.
#define KV_GAS_SUMMARY_COLUMNS(X)                                                                  \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TIMESTAMP, REPORT_DATE, 0, m_REPORT_DATE)                                                    \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, TG_MIN, 3, m_TG_MIN)                                                                 \
    X(NUMBER, TG_MAX, 3, m_TG_MAX)                                                                 \
    X(NUMBER, C1_MIN, 3, m_C1_MIN)                                                                 \
    X(NUMBER, C1_MAX, 3, m_C1_MAX)                                                                 \
    X(NUMBER, C2_MIN, 3, m_C2_MIN)                                                                 \
    X(NUMBER, C2_MAX, 3, m_C2_MAX)                                                                 \
    X(NUMBER, C3_MIN, 3, m_C3_MIN)                                                                 \
    X(NUMBER, C3_MAX, 3, m_C3_MAX)                                                                 \
    X(NUMBER, IC4_MIN, 3, m_IC4_MIN)                                                               \
    X(NUMBER, IC4_MAX, 3, m_IC4_MAX)                                                               \
    X(NUMBER, NC4_MIN, 3, m_NC4_MIN)                                                               \
    X(NUMBER, NC4_MAX, 3, m_NC4_MAX)                                                               \
    X(NUMBER, IC5_MIN, 3, m_IC5_MIN)                                                               \
    X(NUMBER, IC5_MAX, 3, m_IC5_MAX)                                                               \
    X(NUMBER, NC5_MIN, 3, m_NC5_MIN)                                                               \
    X(NUMBER, NC5_MAX, 3, m_NC5_MAX)                                                               \
    X(TEXT, REMARK, 255, m_REMARK)

// Key columns are UWI, OBJ_TYPE and TOP_DEPTH; START_DATE and END_DATE are the only columns
// ClearRecord leaves untouched.
#define KV_WORK_SCHEDULE_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)                                                             \
    X(NUMBER, TOP_DEPTH, 0, m_TOP_DEPTH)                                                           \
    X(NUMBER, BASE_DEPTH, 0, m_BASE_DEPTH)                                                         \
    X(TIMESTAMP, START_DATE, 0, m_START_DATE)                                                      \
    X(TIMESTAMP, END_DATE, 0, m_END_DATE)                                                          \
    X(TEXT, CONTRACTOR, 255, m_CONTRACTOR)                                                         \
    X(TEXT, WORKER, 255, m_WORKER)                                                                 \
    X(TEXT, REMARK, 255, m_REMARK)

// OPERATIONAL_STATUS, OPERATIONAL_SUMMARY and REMARK carry 40000 instead of the 255 used by every
// other TEXT column in this header. Keyed by UWI, the day of REPORT_DATE and, when set,
// REPORT_DEPTH; REPORT_TIME takes no part in the key.
#define KV_MORNING_REPORT_COLUMNS(X)                                                               \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TIMESTAMP, REPORT_DATE, 0, m_REPORT_DATE)                                                    \
    X(NUMBER, REPORT_DEPTH, 2, m_REPORT_DEPTH)                                                     \
    X(NUMBER, REPORT_TIME, 0, m_REPORT_TIME)                                                       \
    X(NUMBER, PROGRESS, 2, m_PROGRESS)                                                             \
    X(NUMBER, DRILLING_HOURS, 2, m_DRILLING_HOURS)                                                 \
    X(TEXT, FORMATION, 255, m_FORMATION)                                                           \
    X(NUMBER, DAILY_COST, 2, m_DAILY_COST)                                                         \
    X(TEXT, OPERATIONAL_STATUS, 40000, m_OPERATIONAL_STATUS)                                       \
    X(TEXT, OPERATIONAL_SUMMARY, 40000, m_OPERATIONAL_SUMMARY)                                     \
    X(TEXT, REMARK, 40000, m_REMARK)                                                               \
    X(NUMBER, ACCUML_COST, 0, m_ACCUML_COST)                                                       \
    X(NUMBER, TVD_MORNING_DEPTH, 2, m_TVD_MORNING_DEPTH)

// Overrides BuildKeyFilter but neither ClearRecord nor QueryMode.
class CBitRecordSet : public CExtRecordset
{
public:
    // Explicit, so a CDatabase pointer never converts to a record set implicitly; the default lets
    // a set be built with no database, and the body only forwards the pointer to CExtRecordset and
    // registers the columns.
    explicit CBitRecordSet(CDatabase* pDatabase = nullptr);
    // Expands the column list into the class members and pairs it with "KV_BIT_RECORD"; the
    // constructor registers the same list through KV_INIT_COLUMNS.
    KV_RECORD_CLASS(KV_BIT_RECORD_COLUMNS, "KV_BIT_RECORD")
    void Serialize(CArchive& ar) override;

    // Adds UWI and BIT_NO only when BIT_NO is non-empty; otherwise an empty filter is applied.
    void BuildKeyFilter() override;
};

// Overrides ClearRecord and BuildKeyFilter, both built around TOP_DEPTH.
class CDrillingScheduleSet : public CExtRecordset
{
public:
    explicit CDrillingScheduleSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DRILLING_SCHEDULE_COLUMNS, "KV_DRILLING_SCHEDULE")
    void Serialize(CArchive& ar) override;

    // Resets UWI, TOP_DEPTH and DISPLAY_FORMAT; the depth is cleared through SetNumberText("") and
    // DRILLING_DATE keeps its value.
    void ClearRecord() override;
    // Keys on UWI and TOP_DEPTH when TOP_DEPTH's text is non-empty; an empty filter otherwise.
    void BuildKeyFilter() override;
};

// Same overrides and same key as CDrillingScheduleSet.
class CMudTypeSet : public CExtRecordset
{
public:
    explicit CMudTypeSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_MUD_TYPE_COLUMNS, "KV_MUD_TYPE")
    void Serialize(CArchive& ar) override;

    // Resets all four columns, both depths through SetNumberText("").
    void ClearRecord() override;
    void BuildKeyFilter() override;
};

// Declares only Serialize and QueryMode beyond the record class, so clearing and key filtering
// come from CExtRecordset.
class CSlideRotateSet : public CExtRecordset
{
public:
    explicit CSlideRotateSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_SLIDE_ROTATE_COLUMNS, "KV_SLIDE_ROTATE")
    void Serialize(CArchive& ar) override;

    // Takes its mode from SharedQueryMode, as CGasSummarySet and CMorningReportSet also do.
    int QueryMode() override { return SharedQueryMode(); }
};

// Keyed first by date rather than by depth; has no ClearRecord override.
class CGasSummarySet : public CExtRecordset
{
public:
    explicit CGasSummarySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_GAS_SUMMARY_COLUMNS, "KV_GAS_SUMMARY")
    void Serialize(CArchive& ar) override;

    // Keys on UWI and the day of REPORT_DATE when IsReportDate accepts the date, adding TOP_DEPTH
    // only when its text is non-empty; a date that cannot be formatted leaves the filter empty
    // even if TOP_DEPTH is set.
    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};

// Keyed by UWI, OBJ_TYPE and TOP_DEPTH, with its own ClearRecord.
class CWorkScheduleSet : public CExtRecordset
{
public:
    explicit CWorkScheduleSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WORK_SCHEDULE_COLUMNS, "KV_WORK_SCHEDULE")
    void Serialize(CArchive& ar) override;

    // Clears the seven non-date columns; START_DATE and END_DATE keep their values.
    void ClearRecord() override;
    // Adds all three key columns only when TOP_DEPTH's text is non-empty, OBJ_TYPE even when it is
    // empty.
    void BuildKeyFilter() override;
};

// Same date-first key pattern as CGasSummarySet, with REPORT_DEPTH in place of TOP_DEPTH.
class CMorningReportSet : public CExtRecordset
{
public:
    explicit CMorningReportSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_MORNING_REPORT_COLUMNS, "KV_MORNING_REPORT")
    void Serialize(CArchive& ar) override;

    // Built like CGasSummarySet::BuildKeyFilter: a REPORT_DATE that IsReportDate rejects means an
    // empty filter, whatever REPORT_DEPTH holds.
    void BuildKeyFilter() override;
    int QueryMode() override { return SharedQueryMode(); }
};
