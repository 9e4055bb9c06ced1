// Transfer-archive records of the curve analysis, multi-curve array and dipmeter family.

#include "database/Archive.h"
#include "database/tables/CurveAnalysisTables.h"

namespace
{
// Three layouts set pszRecordVersion: this one and the two dipmeter layouts; each string is passed
// as written.
constexpr ArchiveLayout kCurveAnalysisLayout{.pszRecordVersion = "3.3"};
// Default-built layout with no record version and no gates, shared by the scale and multi-curve
// array records.
constexpr ArchiveLayout kPlainLayout{};
// Pairs the MID_RGB column with a version string; the name has to match the one in
// KV_MULTICURVE_ARRAY_GROUP_COLUMNS.
constexpr ArchiveGate kMultiArrayGroupGates[] = {{"MID_RGB", "2015.0.0.1"}};
constexpr ArchiveLayout kMultiArrayGroupLayout{.gates = kMultiArrayGroupGates};
constexpr ArchiveLayout kDipMeterGroupLayout{.pszRecordVersion = "9.0.0.0"};
constexpr ArchiveLayout kDipMeterLayout{.pszRecordVersion = "9.0.0.1"};
} // namespace

void CCurveAnalysisSet::Serialize(CArchive& ar)
{
    // KV_ARCHIVE_FIELDS expands the same column list the class binds, so the archived fields
    // follow its bind order and pick up any column added to it.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CURVE_ANALYSIS_COLUMNS))
        .Serialize(ar, kCurveAnalysisLayout);
}

void CCurveAnalysisScaleSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CURVE_ANALYSIS_SCALE_COLUMNS))
        .Serialize(ar, kPlainLayout);
}

void CMultiArrayGroupSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_MULTICURVE_ARRAY_GROUP_COLUMNS))
        .Serialize(ar, kMultiArrayGroupLayout);
}

void CMultiArraySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_MULTICURVE_ARRAY_COLUMNS))
        .Serialize(ar, kPlainLayout);
}

void CDipMeterGroupSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DIP_METER_GROUP_COLUMNS))
        .Serialize(ar, kDipMeterGroupLayout);
}

void CDipMeterSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DIP_METER_COLUMNS)).Serialize(ar, kDipMeterLayout);
}
