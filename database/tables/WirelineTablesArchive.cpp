// Transfer-archive records of the wireline run and formation tester family.

#include "database/Archive.h"
#include "database/tables/WirelineTables.h"

namespace
{
constexpr ArchiveGate kLoggingGates[] = {{"REMARK", "1.92"}};
constexpr ArchiveLayout kLoggingLayout{.gates = kLoggingGates,
                                       .pszTimestampChecks = "LOGGING_DATE"};
constexpr ArchiveLayout kTripLayout{.pszTimestampChecks = "ON_BOTTOM_DATE TRIP_DATE"};
// Older archives carry no tester rows; the row keeps its values.
constexpr ArchiveLayout kTesterLayout{.pszRecordVersion = "9.0.0.5", .bKeepWhenOld = true};
} // namespace

void CWirelineLoggingSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_LOG_JOB_COLUMNS)).Serialize(ar, kLoggingLayout);
}

void CWirelineTripSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_LOG_TRIP_COLUMNS)).Serialize(ar, kTripLayout);
}

void CMdtRunSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_MDT_RUN_COLUMNS)).Serialize(ar, kTesterLayout);
}

void CMDTSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_MDT_COLUMNS)).Serialize(ar, kTesterLayout);
}
