// Transfer-archive records of the lithology description family.

#include "database/Archive.h"
#include "database/tables/DescriptionTables.h"

namespace
{
// Shared by seven record sets (interval, both category subintervals, grain size, oil show, rock
// class and rock colour), so a change here reaches all of them; it sets only bColumnMap and leaves
// gates, timestamp checks and record version at their defaults.
constexpr ArchiveLayout kMappedLayout{.bColumnMap = true};
// Checks LOGGED_DATE as a timestamp but, unlike the mapped layouts, leaves bColumnMap at its
// default.
constexpr ArchiveLayout kLithLogLayout{.pszTimestampChecks = "LOGGED_DATE"};
// The only layout that combines a timestamp check with the column map.
constexpr ArchiveLayout kDescSummaryLayout{.pszTimestampChecks = "REPORT_DATE", .bColumnMap = true};

// Each gate names a column and an archive version; the third and fourth fields are optional, as
// the shorter MATRIX entry shows, and only COARSENING_SEQ sets the fourth.
constexpr ArchiveGate kCarbonateGates[] = {
    {"COARSENING_SEQ", "5.1.1", "", ">"},
    {"MATRIX", "6.0.0.0"},
};
constexpr ArchiveLayout kCarbonateLayout{.gates = kCarbonateGates, .bColumnMap = true};

constexpr ArchiveGate kCatTypeGates[] = {{"IS_GENERIC", "10.0.0.10", "n"}};
constexpr ArchiveLayout kCatTypeLayout{.gates = kCatTypeGates, .bColumnMap = true};

// The ".." entry spans TOP_BEDDING_CONTACT and BASE_BEDDING_CONTACT, which sit next to each other
// in pszMapOrder below; the two TVD_EXTENT gates share one version and differ only in their third
// field.
constexpr ArchiveGate kRockTypeGates[] = {
    {"DIP_ANGLE", "3.3"},
    {"TOP_BEDDING_CONTACT..BASE_BEDDING_CONTACT", "5.0"},
    {"TVD_EXTENT_TOP", "10.0.0.4", "-300"},
    {"TVD_EXTENT_BASE", "10.0.0.4", "300"},
};
// The only layout with an explicit map order: twenty space-separated column names, with every
// gated column from kRockTypeGates placed after the ungated ones.
constexpr ArchiveLayout kRockTypeLayout{
    .gates = kRockTypeGates,
    .bColumnMap = true,
    .pszMapOrder =
        "UWI LITH_LOG_ID TOP_DEPTH BASE_DEPTH MAJOR_ROCK_TYPE BEDDING_TYPE ROCK_MODIFIER "
        "SEQ_NO MAJOR_ROCK_TYPE_PCT CAT_DISPLAY_IND DRILLED_SECTION PREFIX_CMT SUFFIX_CMT "
        "BRIEF_CMT LITH_DESC DIP_ANGLE TOP_BEDDING_CONTACT BASE_BEDDING_CONTACT "
        "TVD_EXTENT_TOP TVD_EXTENT_BASE",
};

// These record versions match the thresholds tested in the interbed and oil stain lambdas below.
constexpr ArchiveLayout kInterbedLayout{.pszRecordVersion = "7.0"};
constexpr ArchiveLayout kOilStainLayout{.pszRecordVersion = "5.0"};

// Plain substring test that returns at the first hit and gives false for an empty list; for
// example ContainsAny("lt gn", {"vcol", "brn", "gn"}) is true through "gn".
bool ContainsAny(const CString& str, std::initializer_list<const char*> parts)
{
    for (const char* psz : parts)
        if (str.Find(psz) >= 0)
            return true;
    return false;
}

// Object types of archives older than 3.3: the first "cold" of a shale type becomes "grn".
void ConvertOldObjectType(CString& strType)
{
    // Both tests are substring tests, so "sh" may sit anywhere in the type; example: "sh m cold"
    // passes, nPos is 5, strBefore is "sh m ", strAfter is empty, and the result is "sh m grn".
    if (strType.Find("sh") < 0 || !ContainsAny(strType, {"m cold", "vcol", "cold"}))
        return;
    // Only the first "cold" is replaced; any later one stays.
    const int nPos = strType.Find("cold");
    const CString strBefore = nPos > 0 ? strType.Left(nPos) : CString();
    const CString strAfter = nPos + 4 <= strType.GetLength() ? strType.Mid(nPos + 4) : CString();
    strType = strBefore + "grn" + strAfter;
}
} // namespace

void CLithLogSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_LOG_COLUMNS)).Serialize(ar, kLithLogLayout);
}

void CLithIntervalSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_INTERVAL_COLUMNS)).Serialize(ar, kMappedLayout);
}

void CLithRockTypeSet::Serialize(CArchive& ar)
{
    // The lambda gives a shale row with an empty ROCK_MODIFIER the value "m gy"; the compare
    // ignores case, so "SH" qualifies too.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_MAJOR_ROCK_TYPE_COLUMNS))
        .Serialize(ar, kRockTypeLayout,
                   [this]
                   {
                       if (m_MAJOR_ROCK_TYPE.CompareNoCase("sh") == 0 && m_ROCK_MODIFIER.IsEmpty())
                           m_ROCK_MODIFIER = "m gy";
                   });
}

void CLithCatTypeSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_CATEGORY_TYPE_COLUMNS))
        .Serialize(ar, kCatTypeLayout,
                   [this]
                   {
                       // Same old-archive conversion as CLithCatSubInterval2Set below, applied to
                       // m_OBJ_TYPE.
                       if (CompareVersion("3.3", "<"))
                           ConvertOldObjectType(m_OBJ_TYPE);
                   });
}

void CLithCatSubInterval1Set::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_CATEGORY_SUBINTERVAL_1_COLUMNS))
        .Serialize(ar, kMappedLayout);
}

void CLithCatSubInterval2Set::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_CATEGORY_SUBINTERVAL_2_COLUMNS))
        .Serialize(ar, kMappedLayout,
                   [this]
                   {
                       if (CompareVersion("3.3", "<"))
                           ConvertOldObjectType(m_OBJ_TYPE);
                   });
}

void CLithCarbonateTextureSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_CARB_TEXTURE_COLUMNS))
        .Serialize(ar, kCarbonateLayout);
}

void CLithGrainSizeSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_GRAIN_SIZE_COLUMNS))
        .Serialize(ar, kMappedLayout);
}

void CLithOilShowSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_OIL_SHOW_COLUMNS)).Serialize(ar, kMappedLayout);
}

void CLithRockClassSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_CLASSIFICATION_COLUMNS))
        .Serialize(ar, kMappedLayout);
}

void CLithRockColorSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_ROCK_COLOR_COLUMNS))
        .Serialize(ar, kMappedLayout,
                   [this]
                   {
                       // Only archives older than 3.3 are touched. Unlike ConvertOldObjectType,
                       // these rules replace the whole colour: a shale "lt gn" becomes "grn". The
                       // "gy" test is exact and case-sensitive and runs after the first rule, so a
                       // value just set to "grn" never becomes "m gy".
                       if (!CompareVersion("3.3", "<"))
                           return;
                       if (m_MAJOR_ROCK_TYPE.CompareNoCase("sh") == 0)
                       {
                           if (ContainsAny(m_COLOR, {"m cold", "vcol", "cold", "gn"}))
                               m_COLOR = "grn";
                           if (m_COLOR == "gy")
                               m_COLOR = "m gy";
                       }
                       // Claystone is matched without regard to case; for example "dk brn" becomes
                       // "cold".
                       if (m_MAJOR_ROCK_TYPE.CompareNoCase("clyst") == 0 &&
                           ContainsAny(m_COLOR, {"vcol", "brn", "gn"}))
                           m_COLOR = "cold";
                   });
}

void CLithInterbedSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_INTERBEDS_COLUMNS))
        .Serialize(ar, kInterbedLayout,
                   [this]
                   {
                       // From version 7.0 on, each empty SEC_LITHOLOGY, MAIN_LITHOLOGY or
                       // BEDDING_TYPE is filled with "MT"; non-empty values are kept.
                       if (!CompareVersion("7.0", ">="))
                           return;
                       for (CString* pText : {&m_SEC_LITHOLOGY, &m_MAIN_LITHOLOGY, &m_BEDDING_TYPE})
                           if (pText->IsEmpty())
                               *pText = "MT";
                   });
}

void CLithDescSummarySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LITH_DESC_SUMMARY_COLUMNS))
        .Serialize(ar, kDescSummaryLayout);
}

void COilStainSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_OIL_STAINS_COLUMNS))
        .Serialize(ar, kOilStainLayout,
                   [this]
                   {
                       // From version 5.0 on, an empty m_TYPE is set to "None"; older archives
                       // keep it empty.
                       if (CompareVersion("5.0", ">=") && m_TYPE.IsEmpty())
                           m_TYPE = "None";
                   });
}
