/*
 * The job and trip lists both start with UWI and JOB_ID, and the run and test-point lists both
 * start with UWI and RUN_NO. The key filters in WirelineTables.cpp are built from these leading
 * columns. Only the run and test-point classes override GetGroupKey, and both return the run
 * number's text, so a run and its points give equal group keys. Constructors and key filters are
 * defined in WirelineTables.cpp.
 */
#pragma once
// The record classes of wireline logging jobs and runs, formation-tester runs and their test
// points. Each class's column list is the one description of its table, in bind order: the members,
// the field exchange, the column count and the schema made by tools/kvschema all come from it.

#include "database/tables/TableSupport.h"

// Each X entry has four parts: a kind (TEXT, NUMBER or TIMESTAMP), the column name, a size value
// and the member, and each member name is m_ followed by the column name. TEXT entries use 255 or
// 40000 as the size value, NUMBER entries use 0 to 4, and TIMESTAMP entries use 0. Because
// position sets bind order, inserting a column shifts every column after it.
#define KV_WELL_LOG_JOB_COLUMNS(X)                                                                 \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, JOB_ID, 255, m_JOB_ID)                                                                 \
    X(TIMESTAMP, LOGGING_DATE, 0, m_LOGGING_DATE)                                                  \
    X(TEXT, LOGGING_COMPANY, 255, m_LOGGING_COMPANY)                                               \
    X(TEXT, LOGGING_ENGINEER, 255, m_LOGGING_ENGINEER)                                             \
    X(TEXT, WITNESS, 255, m_WITNESS)                                                               \
    X(TEXT, DISTRICT, 255, m_DISTRICT)                                                             \
    X(TEXT, UNIT_NO, 255, m_UNIT_NO)                                                               \
    X(NUMBER, BIT_SIZE, 2, m_BIT_SIZE)                                                             \
    X(NUMBER, DRILLER_TOTAL_DEPTH, 2, m_DRILLER_TOTAL_DEPTH)                                       \
    X(NUMBER, DRILLER_TOTAL_TVD, 2, m_DRILLER_TOTAL_TVD)                                           \
    X(NUMBER, STEEL_LINE_DEPTH, 2, m_STEEL_LINE_DEPTH)                                             \
    X(NUMBER, DRILLER_CASING_DEPTH, 2, m_DRILLER_CASING_DEPTH)                                     \
    X(NUMBER, DRILLER_CASING_TVD, 2, m_DRILLER_CASING_TVD)                                         \
    X(NUMBER, DRILLER_CASING_SIZE, 2, m_DRILLER_CASING_SIZE)                                       \
    X(NUMBER, LOGGER_CASING_DEPTH, 2, m_LOGGER_CASING_DEPTH)                                       \
    X(NUMBER, LOGGER_CASING_TVD, 2, m_LOGGER_CASING_TVD)                                           \
    X(NUMBER, LOST_TIME, 2, m_LOST_TIME)                                                           \
    X(NUMBER, LOGGER_DOWN_TIME, 2, m_LOGGER_DOWN_TIME)                                             \
    X(NUMBER, JOB_TIME, 2, m_JOB_TIME)                                                             \
    X(NUMBER, MAX_DEVIATION, 1, m_MAX_DEVIATION)                                                   \
    X(TEXT, PRES_CTL_EQUIP_USED_IND, 255, m_PRES_CTL_EQUIP_USED_IND)                               \
    X(TEXT, MECH_ASSIST_IND, 255, m_MECH_ASSIST_IND)                                               \
    X(TEXT, REMARK, 40000, m_REMARK)

// Trips begin with UWI, JOB_ID and RUN_NO, the three fields CWirelineTripSet::BuildKeyFilter uses
// as its key. RUN_NO and VISCOSITY are NUMBER columns with a size value of 0, unlike the other
// measurements.
#define KV_WELL_LOG_TRIP_COLUMNS(X)                                                                \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, JOB_ID, 255, m_JOB_ID)                                                                 \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(TEXT, DRILLING_FLUID, 255, m_DRILLING_FLUID)                                                 \
    X(NUMBER, DENSITY, 1, m_DENSITY)                                                               \
    X(NUMBER, VISCOSITY, 0, m_VISCOSITY)                                                           \
    X(NUMBER, PH, 1, m_PH)                                                                         \
    X(NUMBER, FLUID_LOSS, 1, m_FLUID_LOSS)                                                         \
    X(NUMBER, RM, 4, m_RM)                                                                         \
    X(NUMBER, RM_MEASURED_TEMP, 2, m_RM_MEASURED_TEMP)                                             \
    X(NUMBER, RMF, 4, m_RMF)                                                                       \
    X(NUMBER, RMF_MEASURED_TEMP, 2, m_RMF_MEASURED_TEMP)                                           \
    X(NUMBER, RMC, 4, m_RMC)                                                                       \
    X(NUMBER, RMC_MEASURED_TEMP, 2, m_RMC_MEASURED_TEMP)                                           \
    X(NUMBER, RM_BH, 4, m_RM_BH)                                                                   \
    X(NUMBER, RM_BH_TEMP, 2, m_RM_BH_TEMP)                                                         \
    X(TEXT, RMF_SOURCE, 255, m_RMF_SOURCE)                                                         \
    X(TEXT, RMC_SOURCE, 255, m_RMC_SOURCE)                                                         \
    X(NUMBER, MAX_DEPTH, 2, m_MAX_DEPTH)                                                           \
    X(NUMBER, MAX_TVD, 2, m_MAX_TVD)                                                               \
    X(NUMBER, MAX_TEMP, 2, m_MAX_TEMP)                                                             \
    X(TIMESTAMP, ON_BOTTOM_DATE, 0, m_ON_BOTTOM_DATE)                                              \
    X(TIMESTAMP, TRIP_DATE, 0, m_TRIP_DATE)                                                        \
    X(TEXT, LOGGING_TOOLS, 40000, m_LOGGING_TOOLS)                                                 \
    X(TEXT, HOLE_CONDITION_REMARK, 40000, m_HOLE_CONDITION_REMARK)                                 \
    X(TEXT, REMARK, 40000, m_REMARK)

// Runs begin with UWI and RUN_NO, the same two columns that open KV_MDT_COLUMNS, so a test point
// carries its run's key values.
#define KV_MDT_RUN_COLUMNS(X)                                                                      \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(TIMESTAMP, TEST_DATE, 0, m_TEST_DATE)                                                        \
    X(TEXT, GEOLOGIST, 255, m_GEOLOGIST)                                                           \
    X(TEXT, TOOL_TYPE, 255, m_TOOL_TYPE)                                                           \
    X(TEXT, SERVICE_COMPANY, 255, m_SERVICE_COMPANY)                                               \
    X(TEXT, SERVICE_REP, 255, m_SERVICE_REP)                                                       \
    X(TEXT, COMMENT, 40000, m_COMMENT)                                                             \
    X(TEXT, DISPLAY, 255, m_DISPLAY)

// SEQ_NO follows RUN_NO in the list, but CMDTSet's key filter stops at UWI and RUN_NO and leaves
// SEQ_NO out.
#define KV_MDT_COLUMNS(X)                                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(NUMBER, MEASURED_DEPTH, 2, m_MEASURED_DEPTH)                                                 \
    X(NUMBER, TVD_DEPTH, 2, m_TVD_DEPTH)                                                           \
    X(NUMBER, SSL_DEPTH, 2, m_SSL_DEPTH)                                                           \
    X(NUMBER, DISPLAY_DEPTH, 2, m_DISPLAY_DEPTH)                                                   \
    X(NUMBER, HP_BEFORE, 4, m_HP_BEFORE)                                                           \
    X(NUMBER, HP_AFTER, 4, m_HP_AFTER)                                                             \
    X(NUMBER, FORM_P, 4, m_FORM_P)                                                                 \
    X(NUMBER, EFW_CC, 4, m_EFW_CC)                                                                 \
    X(NUMBER, TEMPERATURE, 4, m_TEMPERATURE)                                                       \
    X(NUMBER, MOB_MDCP, 4, m_MOB_MDCP)                                                             \
    X(TEXT, FORMATION, 255, m_FORMATION)                                                           \
    X(TEXT, COMMENT, 40000, m_COMMENT)

// KV_RECORD_CLASS receives both the column list and the table name "KV_WELL_LOG_JOB"; the other
// three classes follow the same pattern with their own list and table.
class CWirelineLoggingSet : public CExtRecordset
{
public:
    // pDatabase defaults to nullptr and is passed to CExtRecordset. Marking the constructor
    // explicit stops a CDatabase* from silently converting into a recordset.
    explicit CWirelineLoggingSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_LOG_JOB_COLUMNS, "KV_WELL_LOG_JOB")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

class CWirelineTripSet : public CExtRecordset
{
public:
    // Like the job class, this declares Serialize and BuildKeyFilter overrides, and its key adds
    // RUN_NO to UWI and JOB_ID.
    explicit CWirelineTripSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_LOG_TRIP_COLUMNS, "KV_WELL_LOG_TRIP")
    void Serialize(CArchive& ar) override;

    void BuildKeyFilter() override;
};

class CMdtRunSet : public CExtRecordset
{
public:
    explicit CMdtRunSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_MDT_RUN_COLUMNS, "KV_MDT_RUN")
    void Serialize(CArchive& ar) override;

    // Returns the run number as text, so an empty RUN_NO gives an empty group key.
    CString GetGroupKey() override { return m_RUN_NO.m_strText; }
    void BuildKeyFilter() override;
};

class CMDTSet : public CExtRecordset
{
public:
    explicit CMDTSet(CDatabase* pDatabase = nullptr);

    // The point class binds the KV_MDT table, while its run class above binds KV_MDT_RUN.
    KV_RECORD_CLASS(KV_MDT_COLUMNS, "KV_MDT")

    void Serialize(CArchive& ar) override;

    // Groups points by RUN_NO alone, without UWI, returning the same field as
    // CMdtRunSet::GetGroupKey.
    CString GetGroupKey() override { return m_RUN_NO.m_strText; }
    // Like CMdtRunSet, this keys on UWI and RUN_NO only when both are filled.
    void BuildKeyFilter() override;
};
