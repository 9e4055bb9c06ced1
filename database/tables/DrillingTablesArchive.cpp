// Transfer-archive records of the drilling and daily report family.

#include "database/Archive.h"
#include "database/tables/DrillingTables.h"

namespace
{
// The last six columns travel as the pump-1 liners, the IADC code and then the pump-2 liners.
constexpr const char kBitOrder[] = "@IADC_NUM<PUMP2_INT_LINER_SIZE @IADC_CHAR<PUMP2_INT_LINER_SIZE";
// Each gate names a column, or a range written first..last, with a dotted number string; two gates
// also carry a third value, and CArchiveRecord decides how all three are applied.
constexpr ArchiveGate kBitGates[] = {
    {"SEQ_NO", "1.92", "#0"},
    {"NOZZLE1_NUM..NOZZLE4_NUM", "9.0.0.0", "1"},
    {"POSX_IN..POSX_OUT", "10.0.0.0"},
    {"PUMP1_INT_LINER_SIZE..PUMP2_MAIN_LINER_SIZE", "2015.0.0.0"},
};
// The only layout here with an order string and text checks; the text check joins the BIT_NO
// column to the label after the colon.
constexpr ArchiveLayout kBitLayout{
    .pszOrder = kBitOrder,
    .gates = kBitGates,
    .pszTextChecks = "BIT_NO:Bit No",
};
constexpr ArchiveLayout kDrillingScheduleLayout{
    .pszTimestampChecks = "DRILLING_DATE",
    .bCheckAfterStore = true,
};
// Left at every default: no gates, order, checks or column map.
constexpr ArchiveLayout kMudTypeLayout{};
constexpr ArchiveLayout kSlideRotateLayout{.bColumnMap = true};
// Gas summaries and drilling schedules are the two layouts that set bCheckAfterStore; each also
// checks one timestamp column.
constexpr ArchiveLayout kGasSummaryLayout{
    .pszTimestampChecks = "REPORT_DATE",
    .bColumnMap = true,
    .bCheckAfterStore = true,
};
// Timestamp checks are space-separated column names, here both ends of a work period.
constexpr ArchiveLayout kWorkScheduleLayout{
    .pszTimestampChecks = "START_DATE END_DATE",
    .pszTextChecks = "OBJ_TYPE:Work Type",
};
constexpr ArchiveGate kMorningReportGates[] = {
    {"ACCUML_COST", "3.2"},
    {"TVD_MORNING_DEPTH", "6.0.0.0"},
};
constexpr ArchiveLayout kMorningReportLayout{
    .gates = kMorningReportGates,
    .pszTimestampChecks = "REPORT_DATE",
    .bColumnMap = true,
};
} // namespace

// Each Serialize below builds a temporary CArchiveRecord over this record from its own column
// list, so only the layout passed in differs from one table to the next.
void CBitRecordSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_BIT_RECORD_COLUMNS)).Serialize(ar, kBitLayout);
}

void CDrillingScheduleSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DRILLING_SCHEDULE_COLUMNS))
        .Serialize(ar, kDrillingScheduleLayout);
}

void CMudTypeSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_MUD_TYPE_COLUMNS)).Serialize(ar, kMudTypeLayout);
}

void CSlideRotateSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_SLIDE_ROTATE_COLUMNS))
        .Serialize(ar, kSlideRotateLayout);
}

void CGasSummarySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_GAS_SUMMARY_COLUMNS))
        .Serialize(ar, kGasSummaryLayout);
}

void CWorkScheduleSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WORK_SCHEDULE_COLUMNS))
        .Serialize(ar, kWorkScheduleLayout);
}

void CMorningReportSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_MORNING_REPORT_COLUMNS))
        .Serialize(ar, kMorningReportLayout);
}
