/*
 * Implements the drilling record sets: constructors register each class's column list through
 * KV_INIT_COLUMNS, ClearRecord resets chosen key and text columns, and BuildKeyFilter turns the
 * current record's key columns into a CKeyFilter. The filter is applied through SetKeyFilterOf on
 * every path, and is left empty when the deciding key value is missing. Depth keys are added only
 * when the depth's text is non-empty, and date keys only when IsReportDate accepts the date.
 */
#include "database/tables/DrillingTables.h"

#include "database/DateHelpers.h"
#include "database/tables/KeyFilter.h"

CBitRecordSet::CBitRecordSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_BIT_RECORD_COLUMNS);
}

CDrillingScheduleSet::CDrillingScheduleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DRILLING_SCHEDULE_COLUMNS);
}

CMudTypeSet::CMudTypeSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MUD_TYPE_COLUMNS);
}

CSlideRotateSet::CSlideRotateSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SLIDE_ROTATE_COLUMNS);
}

CGasSummarySet::CGasSummarySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GAS_SUMMARY_COLUMNS);
}

CWorkScheduleSet::CWorkScheduleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WORK_SCHEDULE_COLUMNS);
}

CMorningReportSet::CMorningReportSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_MORNING_REPORT_COLUMNS);
}

void CBitRecordSet::BuildKeyFilter()
{
    CKeyFilter key;
    // Only BIT_NO decides; UWI is added without its own emptiness test.
    if (!m_BIT_NO.IsEmpty())
        key.Text("UWI", m_UWI).Text("BIT_NO", m_BIT_NO);
    key.SetKeyFilterOf(*this);
}

void CDrillingScheduleSet::ClearRecord()
{
    // DRILLING_DATE is left as it is; only these three columns are reset.
    m_UWI.Empty();
    m_TOP_DEPTH.SetNumberText("");
    m_DISPLAY_FORMAT.Empty();
}

void CDrillingScheduleSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("TOP_DEPTH", m_TOP_DEPTH);
    key.SetKeyFilterOf(*this);
}

void CMudTypeSet::ClearRecord()
{
    m_UWI.Empty();
    m_TOP_DEPTH.SetNumberText("");
    m_BASE_DEPTH.SetNumberText("");
    m_NAME.Empty();
}

void CMudTypeSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("TOP_DEPTH", m_TOP_DEPTH);
    key.SetKeyFilterOf(*this);
}

namespace
{
// A report row is named by its day only when the date could be shown at all.
bool IsReportDate(const TIMESTAMP_STRUCT& date)
{
    // The formatted text is discarded; only FormatDate's success decides, so the format string
    // matters only to whether formatting succeeds.
    CString strIgnored;
    return FormatDate(date, strIgnored, "MMM DD, YYYY") != FALSE;
}
} // namespace

void CGasSummarySet::BuildKeyFilter()
{
    CKeyFilter key;
    if (IsReportDate(m_REPORT_DATE))
    {
        key.Text("UWI", m_UWI).Day("REPORT_DATE", m_REPORT_DATE);
        // TOP_DEPTH is optional here, so a record without one is keyed by UWI and day alone.
        if (!m_TOP_DEPTH.m_strText.IsEmpty())
            key.Number("TOP_DEPTH", m_TOP_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}

void CWorkScheduleSet::ClearRecord()
{
    m_UWI.Empty();
    m_OBJ_TYPE.Empty();
    m_TOP_DEPTH.SetNumberText("");
    m_BASE_DEPTH.SetNumberText("");
    m_CONTRACTOR.Empty();
    m_WORKER.Empty();
    m_REMARK.Empty();
}

void CWorkScheduleSet::BuildKeyFilter()
{
    CKeyFilter key;
    // Three-part key; OBJ_TYPE is included even when it is empty.
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Text("OBJ_TYPE", m_OBJ_TYPE).Number("TOP_DEPTH", m_TOP_DEPTH);
    key.SetKeyFilterOf(*this);
}

void CMorningReportSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (IsReportDate(m_REPORT_DATE))
    {
        key.Text("UWI", m_UWI).Day("REPORT_DATE", m_REPORT_DATE);
        if (!m_REPORT_DEPTH.m_strText.IsEmpty())
            key.Number("REPORT_DEPTH", m_REPORT_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}
