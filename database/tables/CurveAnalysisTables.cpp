/*
 * Constructs the six curve-analysis, multi-curve array and dipmeter recordsets and builds each
 * one's key filter. Each constructor runs KV_INIT_COLUMNS on the list its class names in
 * KV_RECORD_CLASS. Each BuildKeyFilter copies the current member values into a CKeyFilter and ends
 * with SetKeyFilterOf(*this), even when no column was added, so the key reflects what the members
 * hold at the moment of the call.
 */
#include "database/tables/CurveAnalysisTables.h"

#include "database/tables/KeyFilter.h"

CCurveAnalysisSet::CCurveAnalysisSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CURVE_ANALYSIS_COLUMNS);
}

CCurveAnalysisScaleSet::CCurveAnalysisScaleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CURVE_ANALYSIS_SCALE_COLUMNS);
}

CMultiArrayGroupSet::CMultiArrayGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MULTICURVE_ARRAY_GROUP_COLUMNS);
}

CMultiArraySet::CMultiArraySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MULTICURVE_ARRAY_COLUMNS);
}

CDipMeterGroupSet::CDipMeterGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIP_METER_GROUP_COLUMNS);
}

CDipMeterSet::CDipMeterSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIP_METER_COLUMNS);
}

void CCurveAnalysisSet::BuildKeyFilter()
{
    CKeyFilter key;
    // Only ID's text decides: with ID "3" the key is UWI and ID, and with ID empty it stays empty
    // whatever UWI holds.
    if (!m_ID.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CCurveAnalysisScaleSet::BuildKeyFilter()
{
    CKeyFilter key;
    // UWI "W1" with ID "" keys on UWI alone, and with ID "3" on both; an empty UWI leaves the key
    // empty even when ID is set.
    if (!m_UWI.IsEmpty())
    {
        key.Text("UWI", m_UWI);
        if (!m_ID.m_strText.IsEmpty())
            key.Number("ID", m_ID);
    }
    key.SetKeyFilterOf(*this);
}

void CMultiArrayGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("UWI", m_UWI);
    if (!m_GROUP_ID.IsEmpty())
        key.Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

void CMultiArraySet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("UWI", m_UWI);
    if (!m_GROUP_ID.IsEmpty())
        key.Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

void CDipMeterGroupSet::BuildKeyFilter()
{
    // Only UWI goes into the key, though the table also holds GROUP_ID.
    CKeyFilter().Text("UWI", m_UWI).SetKeyFilterOf(*this);
}

void CDipMeterSet::BuildKeyFilter()
{
    // GROUP_ID and DEPTH stay out of this key, leaving UWI as its only column.
    CKeyFilter().Text("UWI", m_UWI).SetKeyFilterOf(*this);
}
