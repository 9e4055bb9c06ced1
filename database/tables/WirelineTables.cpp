#include "database/tables/WirelineTables.h"

#include "database/tables/KeyFilter.h"

CWirelineLoggingSet::CWirelineLoggingSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_LOG_JOB_COLUMNS);
}

std::span<const ColumnDesc> CWirelineLoggingSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_LOG_JOB_COLUMNS);
    return s_columns;
}

CWirelineTripSet::CWirelineTripSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_LOG_TRIP_COLUMNS);
}

std::span<const ColumnDesc> CWirelineTripSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_LOG_TRIP_COLUMNS);
    return s_columns;
}

CMdtRunSet::CMdtRunSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MDT_RUN_COLUMNS);
}

std::span<const ColumnDesc> CMdtRunSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_MDT_RUN_COLUMNS);
    return s_columns;
}

CMDTSet::CMDTSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MDT_COLUMNS);
}

std::span<const ColumnDesc> CMDTSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_MDT_COLUMNS);
    return s_columns;
}

void CWirelineLoggingSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_JOB_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("JOB_ID", m_JOB_ID);
    key.SetKeyFilterOf(*this);
}

void CWirelineTripSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_RUN_NO.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Text("JOB_ID", m_JOB_ID).Number("RUN_NO", m_RUN_NO);
    key.SetKeyFilterOf(*this);
}

void CMdtRunSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty() && !m_RUN_NO.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("RUN_NO", m_RUN_NO);
    key.SetKeyFilterOf(*this);
}

void CMDTSet::BuildKeyFilter()
{
    // The run, not the test point: the key covers every point of the run.
    CKeyFilter key;
    if (!m_UWI.IsEmpty() && !m_RUN_NO.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("RUN_NO", m_RUN_NO);
    key.SetKeyFilterOf(*this);
}
