/*
 * Binds each wireline and formation-tester record class to its column list at construction, and
 * builds the key filter that picks out one record's rows. Each BuildKeyFilter adds key terms only
 * when the record's own key fields are filled, then sets the filter in every case. A blank record
 * therefore gets a filter with no terms.
 */
#include "database/tables/WirelineTables.h"

#include "database/tables/KeyFilter.h"

// KV_INIT_COLUMNS takes the same column list that the header passes to KV_RECORD_CLASS, so the
// bound columns match the declared members.
CWirelineLoggingSet::CWirelineLoggingSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_LOG_JOB_COLUMNS);
}

CWirelineTripSet::CWirelineTripSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_LOG_TRIP_COLUMNS);
}

CMdtRunSet::CMdtRunSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MDT_RUN_COLUMNS);
}

CMDTSet::CMDTSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MDT_COLUMNS);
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
    // RUN_NO alone decides whether terms are added; JOB_ID joins the key even when it is blank.
    if (!m_RUN_NO.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Text("JOB_ID", m_JOB_ID).Number("RUN_NO", m_RUN_NO);
    key.SetKeyFilterOf(*this);
}

void CMdtRunSet::BuildKeyFilter()
{
    CKeyFilter key;
    // Both UWI and RUN_NO must be filled; RUN_NO is matched as a number.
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
