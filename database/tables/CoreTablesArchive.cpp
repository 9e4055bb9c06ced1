// Transfer-archive records, key filters and the plug text line of the core and sample family.

#include "database/Archive.h"
#include "database/tables/CoreTables.h"
#include "database/tables/KeyFilter.h"
#include "framework/core/UiHooks.h"

#include <new>

namespace
{
// FILL_RGB is the only gated column of the well core record, and this gate alone gives a third
// entry.
constexpr ArchiveGate kWellCoreGates[] = {{"FILL_RGB", "12.0.0.0", "#0"}};
// Designated initializers leave every unnamed layout field at its default.
constexpr ArchiveLayout kWellCoreLayout{
    .gates = kWellCoreGates,
    .pszTimestampChecks = "CORING_DATE",
    .pszTextChecks = "ID:Well Core",
};

constexpr ArchiveGate kCoreHeaderGates[] = {
    {"CORE_DATE", "7.1.0.0", nullptr},
    {"TOTAL_CORE_RECOV..PROJECT", "10.0.0.0", nullptr},
};
// The date travels after REMARKS; an archive older than 5.2.0 carries none of the row.
constexpr ArchiveLayout kCoreHeaderLayout{
    .pszOrder = "UWI LOGGED_BY TOP_DEPTH BASE_DEPTH ON_DEPTH_REMARK SLABBED QA REMARKS CORE_DATE "
                "TOTAL_CORE_RECOV CALC_CORE_RECOV CASING_DEPTH WELL_LEASE LABORATORY PROJECT",
    .gates = kCoreHeaderGates,
    .pszRecordVersion = "5.2.0",
    .pszTimestampChecks = "CORE_DATE",
};

// The box and row layouts differ only in their column lists; each sets just a record version.
constexpr ArchiveLayout kCoreBoxLayout{.pszRecordVersion = "7.0"};
constexpr ArchiveLayout kCoreRowLayout{.pszRecordVersion = "7.0"};
// Every layout field is left at its default.
constexpr ArchiveLayout kCorePlugGroupLayout{};
constexpr ArchiveLayout kCorePlugDataLayout{
    .pszOrder = "@ST_BLK_MASS_FRC_TOTAL>ST_BLK_MASS_FRC_WTR "
                "@ST_BLK_MASS_FRC_FLUIDS>ST_BLK_MASS_FRC_TOTAL",
};
constexpr ArchiveLayout kCorePermeabilityLayout{.pszRecordVersion = "5.1.1"};
constexpr ArchiveLayout kGeoPermeabilityLayout{
    .pszOrder = "UWI TOP_DEPTH BASE_DEPTH PERMEABILITY_TYPE GROUP_ID",
    .pszRecordVersion = "5.1.1",
};
// TEST_DATE does not travel.
constexpr ArchiveLayout kSideWallCoreRunLayout{
    .pszOrder = "UWI RUN_NO TOP_DEPTH BASE_DEPTH GEOLOGIST SERVICE_COMPANY TOOL_TYPE "
                "CORES_REQUESTED CORES_OBTAINED CORES_LOST DISPLAY",
    .pszRecordVersion = "5.1.1",
};
constexpr ArchiveLayout kSideWallCoreLayout{
    .pszOrder = "@REMARK<REMARK_LONG",
    .pszRecordVersion = "5.1.1",
};
// The three description records, and only these, turn on the column map.
constexpr ArchiveLayout kSampleDataLayout{.bColumnMap = true};
constexpr ArchiveLayout kSampleDescLayout{.bColumnMap = true};
constexpr ArchiveGate kGeologyDescTextGates[] = {{"PL_ROCK_TYPE..PL_ROCK_COLOR", "3.1"}};
constexpr ArchiveLayout kGeologyDescTextLayout{
    .gates = kGeologyDescTextGates,
    .pszTextChecks = "HEADING:Lithology Heading",
    .bColumnMap = true,
};
} // namespace

void CWellCoreSet::Serialize(CArchive& ar)
{
    // The temporary CArchiveRecord lives only for this statement and moves each listed column
    // through the members of *this.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_CORE_COLUMNS)).Serialize(ar, kWellCoreLayout);
}

void CWellCoreSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CCoreHeaderSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CORE_HEADER_COLUMNS))
        .Serialize(ar, kCoreHeaderLayout);
}

void CCoreHeaderSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI);
    key.SetKeyFilterOf(*this);
}

void CCoreBoxSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CORE_BOX_DATA_COLUMNS))
        .Serialize(ar, kCoreBoxLayout);
}

void CCoreBoxSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI);
    // Because GetValueOr(0) turns a null depth into 0, a null depth still enters the key. For
    // example, -1 is omitted, while null and 1520.5 are included.
    if (m_CORE_TOP_DEPTH.GetValueOr(0) >= 0)
        key.Number("CORE_TOP_DEPTH", m_CORE_TOP_DEPTH);
    key.SetKeyFilterOf(*this);
}

void CCoreRowSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CORE_ROW_DATA_COLUMNS))
        .Serialize(ar, kCoreRowLayout);
}

void CCoreRowSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI);
    key.SetKeyFilterOf(*this);
}

void CCorePlugGroupSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CORE_PLUG_DATA_GROUP_COLUMNS))
        .Serialize(ar, kCorePlugGroupLayout);
}

void CCorePlugGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    // UWI goes in unconditionally, even when empty.
    key.Text("UWI", m_UWI);
    if (!m_GROUP_ID.IsEmpty())
        key.Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

void CCorePlugDataSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CORE_PLUG_DATA_COLUMNS))
        .Serialize(ar, kCorePlugDataLayout);
}

void CCorePlugDataSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

void CCorePlugDataSet::ConvertFraction(CFormattedNumber& number)
{
    // A null value is read as 0 here.
    const double dValue = number.GetValueOr(0);
    if (m_nFractionMode == 1)
        number.SetValue(dValue * 100);
    else if (m_nFractionMode == 2)
        number.SetValue(dValue / 100);
}

void CCorePlugDataSet::PadField(CString& strText, int nWidth, int nMode)
{
    if (nMode != 1 && nMode != 2)
        return;
    try
    {
        // With a width of zero or less, the buffer is empty and both branches copy nothing.
        std::string buffer(static_cast<size_t>(nWidth > 0 ? nWidth : 0), ' ');
        if (nMode == 1)
        {
            const size_t nCopy = std::min(buffer.size(), strText.Str().size());
            buffer.replace(0, nCopy, strText.Str(), 0, nCopy);
        }
        else
        {
            CString strNumber = strText;
            // A value without a point gets '.00', so '12' becomes '12.00', and the next check then
            // finds two decimals.
            if (strNumber.Find('.') < 0)
                strNumber += ".00";
            // Exactly one digit after the point gets a trailing '0'. Three or more digits are kept
            // as they are.
            if (strNumber.GetLength() - strNumber.ReverseFind('.') - 1 < 2)
                strNumber += "0";
            const std::string& s = strNumber.Str();
            const size_t nCopy = std::min(buffer.size(), s.size());
            // When s is longer than the buffer, its leading characters are dropped and the
            // rightmost nWidth are kept.
            buffer.replace(buffer.size() - nCopy, nCopy, s, s.size() - nCopy, nCopy);
        }
        // Assigned only after the buffer is built, so a bad_alloc leaves strText as it was.
        strText = CString(std::move(buffer));
    }
    catch (const std::bad_alloc&)
    {
        // The failure is only reported; the caller still appends the unpadded text.
        MessageBox(nullptr, "Memory Exception", "Error", MB_OK);
    }
}

CString CCorePlugDataSet::GetTextLine()
{
    if (!IsOpen())
        return "";
    auto fraction = [this](const CFormattedNumber& column, int nDecimals) -> CString
    {
        // The fraction is scaled in an 8-place working number and then set into one with
        // nDecimals, so the returned text follows nDecimals.
        CFormattedNumber working(0.0, 8);
        working.SetValue(column.GetValueOr(0));
        ConvertFraction(working);
        CFormattedNumber result(0.0, nDecimals);
        result.SetValue(working.m_dValue);
        // The sentinel also covers fractions that round to zero at nDecimals.
        if (result.m_dValue <= 0)
            result.SetValue(nDecimals == 3 ? -99.999 : -99.99);
        return result.m_strText;
    };
    // Depths and fractions use mode 2 (right-aligned numbers); SAMPLE_NO uses mode 1 (left-aligned
    // text).
    struct Piece
    {
        CString strText;
        int nWidth;
        int nMode;
    } pieces[] = {
        {m_TOP_DEPTH.m_strText, 11, 2},
        {m_BASE_DEPTH.m_strText, 11, 2},
        {m_REP_LENGTH.m_strText, 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_OIL, 3), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_WTR, 2), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_SOLIDS, 2), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_TOTAL, 2), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_FLUIDS, 2), 10, 2},
        {m_SAMPLE_NO, 10, 1},
    };
    CString strLine;
    for (Piece& piece : pieces)
    {
        PadField(piece.strText, piece.nWidth, piece.nMode);
        strLine += piece.strText;
    }
    // 7 × 11 + 10 + 10 = 97 characters of fields, then SGS ends every line.
    return strLine + "SGS";
}

void CCorePermeabilitySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_CORE_PERMEABILITY_COLUMNS))
        .Serialize(ar, kCorePermeabilityLayout);
}

void CGeoPermeabilitySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_GEO_PERMEABILITY_COLUMNS))
        .Serialize(ar, kGeoPermeabilityLayout);
}

void CSideWallCoreRunSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_SIDEWALL_CORE_RUN_COLUMNS))
        .Serialize(ar, kSideWallCoreRunLayout);
}

void CSideWallCoreRunSet::BuildKeyFilter()
{
    CKeyFilter key;
    // When RUN_NO has no text, the filter stays empty.
    if (!m_RUN_NO.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("RUN_NO", m_RUN_NO);
    key.SetKeyFilterOf(*this);
}

void CSideWallCoreSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_SIDEWALL_CORE_COLUMNS))
        .Serialize(ar, kSideWallCoreLayout);
}

void CSideWallCoreSet::BuildKeyFilter()
{
    CKeyFilter key;
    // RUN_NO and CORE_NO are each optional on their own, so a key of UWI and CORE_NO without
    // RUN_NO is possible.
    key.Text("UWI", m_UWI);
    if (!m_RUN_NO.m_strText.IsEmpty())
        key.Number("RUN_NO", m_RUN_NO);
    if (!m_CORE_NO.m_strText.IsEmpty())
        key.Number("CORE_NO", m_CORE_NO);
    key.SetKeyFilterOf(*this);
}

void CSampleDataSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_SAMPLE_CATEGORY_DATA_COLUMNS))
        .Serialize(ar, kSampleDataLayout);
}

void CSampleDataSet::BuildKeyFilter()
{
    CKeyFilter key;
    // OBJ_TYPE alone decides whether all six key columns are used.
    if (!m_OBJ_TYPE.IsEmpty())
        key.Text("UWI", m_UWI)
            .Number("TOP_DEPTH", m_TOP_DEPTH)
            .Number("BASE_DEPTH", m_BASE_DEPTH)
            .Text("ROCK_TYPE", m_ROCK_TYPE)
            .Text("CATEGORY", m_CATEGORY)
            .Text("OBJ_TYPE", m_OBJ_TYPE);
    key.SetKeyFilterOf(*this);
}

void CSampleDescSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_SAMPLE_DESCRIPTION_COLUMNS))
        .Serialize(ar, kSampleDescLayout,
                   [this]
                   {
                       // This callback converts m_COLOR with ConvertOldColdColour only when
                       // CompareVersion("3.3", "<") holds.
                       if (CompareVersion("3.3", "<"))
                           ConvertOldColdColour(m_COLOR);
                   });
}

void CSampleDescSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ROCK_TYPE.IsEmpty())
        key.Text("UWI", m_UWI)
            .Number("TOP_DEPTH", m_TOP_DEPTH)
            .Number("BASE_DEPTH", m_BASE_DEPTH)
            .Text("ROCK_TYPE", m_ROCK_TYPE);
    key.SetKeyFilterOf(*this);
}

void CGeologyDescTextSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_GEOLOGY_DESC_TEXT_COLUMNS))
        .Serialize(ar, kGeologyDescTextLayout);
}

void CGeologyDescTextSet::BuildKeyFilter()
{
    CKeyFilter key;
    // If any one of the three is empty, no key column is added.
    if (!m_TOP_DEPTH.m_strText.IsEmpty() && !m_BASE_DEPTH.m_strText.IsEmpty() &&
        !m_HEADING.IsEmpty())
        key.Text("UWI", m_UWI)
            .Number("TOP_DEPTH", m_TOP_DEPTH)
            .Number("BASE_DEPTH", m_BASE_DEPTH)
            .Text("HEADING", m_HEADING);
    key.SetKeyFilterOf(*this);
}
