#include "database/tables/CurveAnalysisTables.h"

#include "database/tables/KeyFilter.h"

CCurveAnalysisSet::CCurveAnalysisSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CURVE_ANALYSIS_COLUMNS);
}

std::span<const ColumnDesc> CCurveAnalysisSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CURVE_ANALYSIS_COLUMNS);
    return s_columns;
}

CCurveAnalysisScaleSet::CCurveAnalysisScaleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CURVE_ANALYSIS_SCALE_COLUMNS);
}

std::span<const ColumnDesc> CCurveAnalysisScaleSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CURVE_ANALYSIS_SCALE_COLUMNS);
    return s_columns;
}

CMultiArrayGroupSet::CMultiArrayGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MULTICURVE_ARRAY_GROUP_COLUMNS);
}

std::span<const ColumnDesc> CMultiArrayGroupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_MULTICURVE_ARRAY_GROUP_COLUMNS);
    return s_columns;
}

CMultiArraySet::CMultiArraySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MULTICURVE_ARRAY_COLUMNS);
}

std::span<const ColumnDesc> CMultiArraySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_MULTICURVE_ARRAY_COLUMNS);
    return s_columns;
}

CDipMeterGroupSet::CDipMeterGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIP_METER_GROUP_COLUMNS);
}

std::span<const ColumnDesc> CDipMeterGroupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIP_METER_GROUP_COLUMNS);
    return s_columns;
}

CDipMeterSet::CDipMeterSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIP_METER_COLUMNS);
}

std::span<const ColumnDesc> CDipMeterSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIP_METER_COLUMNS);
    return s_columns;
}

void CCurveAnalysisSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CCurveAnalysisScaleSet::BuildKeyFilter()
{
    CKeyFilter key;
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
    CKeyFilter().Text("UWI", m_UWI).SetKeyFilterOf(*this);
}

void CDipMeterSet::BuildKeyFilter()
{
    CKeyFilter().Text("UWI", m_UWI).SetKeyFilterOf(*this);
}
