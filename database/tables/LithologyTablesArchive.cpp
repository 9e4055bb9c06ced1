// Transfer-archive records of the detailed lithology, fill, symbol and category family, and the
// fill table's own block writer.

#include "database/Archive.h"
#include "database/DatabaseErrors.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/LithologyTables.h"

namespace
{
// Layout shared by the detailed lithology group, lithology, accessory and scale records; it sets
// bColumnMap and leaves every other member at its default, as kPlainLayout leaves them all.
constexpr ArchiveLayout kMappedLayout{.bColumnMap = true};
constexpr ArchiveLayout kPlainLayout{};

// Each gate pairs a column name, or a range written as FIRST..LAST, with an archive version text;
// the arrays reach CArchiveRecord only through a layout's gates member.
constexpr ArchiveGate kGenericGroupGates[] = {{"TYPE", "2015.0.0.0"}};
constexpr ArchiveLayout kGenericGroupLayout{.gates = kGenericGroupGates};

constexpr ArchiveGate kGenericGates[] = {
    {"SYSTEM_INFO", "7.1.0.0", nullptr},
    {"NUM_DATA1..TEXT_DATA1", "12.0.0.0", nullptr},
};
constexpr ArchiveLayout kGenericLayout{.gates = kGenericGates};

// Unlike kGenericGates, each entry here also gives a third text, handed on unchanged through
// kNBRSymbolLayout.
constexpr ArchiveGate kNBRSymbolGates[] = {
    {"ABUNDANCE", "5.2.0", "#0"},
    {"BED_RESTRICTED", "7.0.0.0", "n"},
    {"IS_GENERIC", "10.0.0.7", "n"},
};
constexpr ArchiveLayout kNBRSymbolLayout{.gates = kNBRSymbolGates, .bColumnMap = true};

// Old fill-table archives put header texts holding "=" before the keys; such a text, or an empty
// one, is not a key, and the key is the next text.
bool IsPlainKeyText(const CString& str)
{
    // An empty text and "A=1" give false, "SAND" gives true; CFillTypesSet::Serialize applies the
    // same test when writing and when reading, so both sides agree on which keys need a marker.
    return !str.IsEmpty() && str.Find('=') < 0;
}

// The fill columns after the two keys, colours red, green, blue.
constexpr const char kFillColours[] =
    "LONG_NAME BG_COLOR_RED BG_COLOR_GREEN BG_COLOR_BLUE FG_COLOR_RED FG_COLOR_GREEN FG_COLOR_BLUE "
    "PATTERN GRADIENT";
// These columns come after SEQ_NO; every store writes them, but loading reads them only from
// archives of 2015.0.0.0 or later. Each list is one text of space-separated column names.
constexpr const char kFillTail[] = "TYPE TEXT1 SAMPLE SAMPLE_MIN SAMPLE_MAX LC_MAX FACIES_CODE";
} // namespace

void CDetLithologyGroupSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DET_LITHOLOGY_GROUP_COLUMNS))
        .Serialize(ar, kMappedLayout);
}

void CDetLithologySet::Serialize(CArchive& ar)
{
    // The callback collects group keys for ORACLE connections and converts the colour of some rows
    // from old archives.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DET_LITHOLOGY_COLUMNS))
        .Serialize(ar, kMappedLayout,
                   [this]
                   {
                       if (m_strDbms == "ORACLE")
                       {
                           m_GROUP_ID.MakeUpper();
                           // The key is the upper-cased group plus seven depth texts, MD_1 to MD_4
                           // with TVD_1 to TVD_3, joined by single spaces: group "ab" with depths
                           // 10, 9, 20, 19, 30, 29, 40 gives "AB 10 9 20 19 30 29 40". Empty texts
                           // keep their spaces, so positions stay fixed.
                           const CString strKey = m_GROUP_ID + " " + m_MD_1.m_strText + " " +
                                                  m_TVD_1.m_strText + " " + m_MD_2.m_strText + " " +
                                                  m_TVD_2.m_strText + " " + m_MD_3.m_strText + " " +
                                                  m_TVD_3.m_strText + " " + m_MD_4.m_strText;
                           bool bKnown = false;
                           // Linear search that stops at the first equal key, so each key is added
                           // once; its cost grows with the number of keys held.
                           for (INT_PTR i = 0; i < m_arrLoadedKeys.GetSize() && !bKnown; ++i)
                               bKnown = m_arrLoadedKeys[i] == strKey;
                           if (!bKnown)
                               m_arrLoadedKeys.Add(strKey);
                       }
                       // Only rows from archives older than 3.3 whose rock type is sh, in any
                       // letter case, go through ConvertOldColdColour.
                       if (CompareVersion("3.3", "<") && m_MAJOR_ROCK_TYPE.CompareNoCase("sh") == 0)
                           ConvertOldColdColour(m_COLOR);
                   });
}

void CDetAccessorySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DET_ACCESSARY_COLUMNS)).Serialize(ar, kMappedLayout);
}

void CDetLithScaleSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DET_LITHOLOGY_SCALE_COLUMNS))
        .Serialize(ar, kMappedLayout);
}

void CGenericGroupSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_GENERIC_CATEGORY_GROUP_COLUMNS))
        .Serialize(ar, kGenericGroupLayout);
}

void CGenericSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_GENERIC_CATEGORY_COLUMNS))
        .Serialize(ar, kGenericLayout,
                   [this]
                   {
                       if (CompareVersion("7.0.0.0", "<="))
                           m_FILL_ID += "   []";
                       if (m_FILL_ID.IsEmpty())
                           m_FILL_ID = "missing";
                   });
}

void CFillTypesSet::Serialize(CArchive& ar)
{
    // The two keys bypass the record and are handled by hand; everything after them goes through
    // the record in a fixed order: colours, SEQ_NO, tail.
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_FACIES_FILL_TYPES_COLUMNS));
    if (ar.IsStoring())
    {
        // A key the reader would take for a header text goes after a marker of its own, so every
        // key reads back as written; plain keys are written as they stand.
        const bool bPlainGroup = IsPlainKeyText(m_GROUP_ID);
        const bool bPlainFill = IsPlainKeyText(m_FILL_ID);
        // Group "A=B" with fill "SAND" is written as "=", "SAND", "A=B": the reader takes "=" as
        // no key, keeps "SAND" as the fill and reads "A=B" next as the group. An empty key is
        // handled the same way.
        ar << (bPlainGroup ? m_GROUP_ID : CString("=")) << (bPlainFill ? m_FILL_ID : CString("="));
        if (!bPlainGroup)
            ar << m_GROUP_ID;
        if (!bPlainFill)
            ar << m_FILL_ID;
        record.Write(ar, kFillColours);
        record.Write(ar, "SEQ_NO");
        record.Write(ar, kFillTail);
        return;
    }
    CString strFirst, strSecond;
    // Both leading texts are read before either is judged, since the writer puts both first and
    // any displaced key after them, group before fill.
    ReadBoundString(ar, strFirst, 255);
    ReadBoundString(ar, strSecond, 255);
    if (IsPlainKeyText(strFirst))
        m_GROUP_ID = strFirst;
    else
        ReadBoundString(ar, m_GROUP_ID, 255);
    if (IsPlainKeyText(strSecond))
        m_FILL_ID = strSecond;
    else
        ReadBoundString(ar, m_FILL_ID, 255);
    record.Read(ar, kFillColours);
    // On load, commas become hyphens, so "SAND,FINE" reads as "SAND-FINE"; storing leaves both
    // fields unchanged.
    ReplaceAll(m_FILL_ID, ",", "-");
    ReplaceAll(m_LONG_NAME, ",", "-");
    if (CompareVersion("9.0.0.2", "<"))
        record.Empty("SEQ_NO");
    else
        record.Read(ar, "SEQ_NO");
    if (CompareVersion("2015.0.0.0", "<"))
        record.Empty(kFillTail);
    else
        record.Read(ar, kFillTail);
}

BOOL CFillTypesSet::ExportsWholeTable() const
{
    return (m_bExportAll && m_strFilter.IsEmpty()) || CExtRecordset::ExportsWholeTable();
}

BOOL CFillTypesSet::ExportTable(CArchive& ar, BOOL bInsert, CWnd* pStatusWnd)
{
    // Without m_bExportAll, only the fills that the well m_strUWI uses are exported, and only when
    // storing.
    if (m_bExportAll)
        return CExtRecordset::ExportTable(ar, bInsert, pStatusWnd);
    ShowArchiveStatus(pStatusWnd, "");
    if (ar.IsLoading())
        return FALSE;
    try
    {
        // Each fill that the well's category rows use goes out once, as a block of its own.
        CGenericSet generic;
        generic.m_pDatabase = m_pDatabase;
        CKeyFilter().Text("UWI", m_strUWI).SetFilterOf(generic);
        // Keys already exported, as "GROUP|FILL"; only their presence is tested.
        CMapStringToString mapWritten;
        if (!generic.Open(snapshot))
            return FALSE;
        while (!generic.IsEOF())
        {
            CString strFill = generic.m_FILL_ID;
            const int nMark = strFill.Find("   []");
            // "SAND   []" becomes "SAND"; a mark at position 0, as in the "   []" of an empty old
            // fill ID, is kept.
            if (nMark > 0)
                strFill = strFill.Left(nMark);
            const CString strKey = generic.m_GROUP_ID + "|" + strFill;
            CString strSeen;
            if (!mapWritten.Lookup(strKey, strSeen))
            {
                mapWritten.SetAt(strKey, strKey);
                // The fill set's filter is replaced for each new pair before reopening, so each
                // Open reads only that pair's rows.
                CKeyFilter()
                    .Text("GROUP_ID", generic.m_GROUP_ID)
                    .Text("FILL_ID", strFill)
                    .SetFilterOf(*this);
                Open(snapshot);
                long nCount = 0;
                while (!IsEOF())
                {
                    ++nCount;
                    // Each row gets its own header and a count of 1, so a fill with two rows gives
                    // two blocks; nCount only feeds the status text.
                    WriteBlockHeader(*this, ar, bInsert);
                    ar << static_cast<WORD>(1); // the block holds this one row
                    CString strStatus;
                    strStatus.Format("Record [%ld]...", nCount);
                    ShowArchiveStatus(pStatusWnd, strStatus);
                    Serialize(ar);
                    MoveNext();
                }
                // Closed before the next category row, so that the filter can be set again.
                Close();
            }
            generic.MoveNext();
        }
        generic.Close();
        return TRUE;
    }
    catch (const CDBException& e)
    {
        // On a database error the fill set is closed if still open, the error text is shown as a
        // warning, and FALSE is returned.
        if (IsOpen())
            Close();
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_ICONWARNING);
        return FALSE;
    }
}

void CPercentSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_PERCENT_LAYER_COLUMNS)).Serialize(ar, kPlainLayout);
}

void CPercentFillSet::Serialize(CArchive& ar)
{
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_PERCENT_FILL_COLUMNS));
    // Stores, and loads of archives from 7.1 on, use the plain record; only older loads take the
    // path below.
    if (ar.IsStoring() || CompareVersion("7.1", ">="))
    {
        record.Serialize(ar, kPlainLayout);
        return;
    }
    // A fill of an archive older than 7.1: kept aside as the old fill, the row itself emptied.
    ReadBoundString(ar, m_ID, 255);
    CString strDropped;
    ar >> strDropped;
    record.Read(ar, "BG_COLOR_RED BG_COLOR_GREEN BG_COLOR_BLUE FG_COLOR_RED FG_COLOR_GREEN "
                    "FG_COLOR_BLUE PATTERN GRADIENT");
    m_strOldID = m_ID;
    m_OldBgColorRed = m_BG_COLOR_RED;
    m_OldBgColorGreen = m_BG_COLOR_GREEN;
    m_OldBgColorBlue = m_BG_COLOR_BLUE;
    m_OldFgColorRed = m_FG_COLOR_RED;
    m_OldFgColorGreen = m_FG_COLOR_GREEN;
    m_OldFgColorBlue = m_FG_COLOR_BLUE;
    m_strOldPattern = m_PATTERN;
    m_strOldGradient = m_GRADIENT;
    // Background blue, green, red, then foreground blue, green, red, gradient, ID and pattern,
    // each followed by "|": background 255,0,0, foreground 0,0,0, gradient G, ID F1 and pattern P
    // give "0|0|255|0|0|0|G|F1|P|". Add keeps duplicates.
    CString strKey;
    for (const CString* pPart :
         {&m_BG_COLOR_BLUE.m_strText, &m_BG_COLOR_GREEN.m_strText, &m_BG_COLOR_RED.m_strText,
          &m_FG_COLOR_BLUE.m_strText, &m_FG_COLOR_GREEN.m_strText, &m_FG_COLOR_RED.m_strText,
          &m_GRADIENT, &m_ID, &m_PATTERN})
        strKey += *pPart + "|";
    m_arrOldFillKeys.Add(strKey);
    record.Empty(nullptr);
    // Once the row is emptied, each colour part is set to zero decimals.
    for (CFormattedNumber* pColour : {&m_BG_COLOR_RED, &m_BG_COLOR_GREEN, &m_BG_COLOR_BLUE,
                                      &m_FG_COLOR_RED, &m_FG_COLOR_GREEN, &m_FG_COLOR_BLUE})
        pColour->SetDecimals(0);
}

void CNBRSymbolSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_NBR_SYMBOL_COLUMNS))
        .Serialize(ar, kNBRSymbolLayout,
                   [this]
                   {
                       // The two forms are checked separately, so a row with one empty form keeps
                       // the other as read.
                       if (m_SHORT_FORM.IsEmpty())
                           m_SHORT_FORM = "MT";
                       if (m_LONG_FORM.IsEmpty())
                           m_LONG_FORM = "MT";
                   });
}

void CFavoritesSet::Serialize(CArchive& ar)
{
    // Read and written in the plain layout, with no callback.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_FAVORITES_COLUMNS)).Serialize(ar, kPlainLayout);
}

void CVisualRangeGroupSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_VISUAL_RANGE_GROUP_COLUMNS))
        .Serialize(ar, kPlainLayout);
}

void CVisualRangeSet::Serialize(CArchive& ar)
{
    // Same plain layout as the visual range group record.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_VISUAL_RANGE_COLUMNS)).Serialize(ar, kPlainLayout);
}
