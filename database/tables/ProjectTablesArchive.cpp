// Transfer-archive records, key filters and row operations of the project, graphics and
// annotation family.

#include "database/Archive.h"
#include "database/DatabaseErrors.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/ProjectTables.h"
#include "framework/core/UiHooks.h"

#include <cctype>

namespace
{
// Column and version pairs handed to kProjectLayout as its gates; how each pair steers the
// transfer is left to CArchiveRecord.
constexpr ArchiveGate kProjectGates[] = {
    {"SURVEY_SYS", "3.2"},
    {"TP_NAME", "12.0.0.0"},
};
// The three dates travel after the texts.
constexpr ArchiveLayout kProjectLayout{
    .pszOrder = "@CREATION_DATE>OUTPUT_LITH_TP_ID @START_DATE>CREATION_DATE @END_DATE>START_DATE",
    .gates = kProjectGates,
    .pszTimestampChecks = "CREATION_DATE START_DATE END_DATE",
};
// Only the record version and bKeepWhenOld are set, so this layout has no reordering, no gates and
// no timestamp checks.
constexpr ArchiveLayout kRichFontLayout{.pszRecordVersion = "9.0.0.7", .bKeepWhenOld = true};
} // namespace

void CProjectSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_PROJECT_COLUMNS)).Serialize(ar, kProjectLayout);
}

void CProjectSet::BuildKeyFilter()
{
    CKeyFilter key;
    // An empty ID adds no condition, yet SetKeyFilterOf still runs with the empty key.
    if (!m_ID.IsEmpty())
        key.Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

BOOL CProjectSet::CopyRowTo(CProjectSet& target)
{
    // The braced list needs one member-pointer type for all fourteen members; a field that is null
    // in this row reaches the target as an empty CString.
    for (auto member :
         {&CProjectSet::m_ID, &CProjectSet::m_OBJ_TYPE, &CProjectSet::m_REMARK,
          &CProjectSet::m_CREATOR, &CProjectSet::m_CLIENT, &CProjectSet::m_CLIENT_CONTACT_1,
          &CProjectSet::m_CLIENT_CONTACT_2, &CProjectSet::m_CONTRACTOR,
          &CProjectSet::m_CONTRACTOR_CONTACT_1, &CProjectSet::m_CONTRACTOR_CONTACT_2,
          &CProjectSet::m_PRIMARY_UWI, &CProjectSet::m_MEASURE_UNITS,
          &CProjectSet::m_INPUT_LITH_TP_ID, &CProjectSet::m_OUTPUT_LITH_TP_ID})
        target.*member = IsFieldNull(&(this->*member)) ? CString() : this->*member;
    // The dates, SURVEY_SYS and TP_NAME are copied with no null check; nothing here can fail, so
    // the result is always TRUE.
    target.m_CREATION_DATE = m_CREATION_DATE;
    target.m_START_DATE = m_START_DATE;
    target.m_END_DATE = m_END_DATE;
    target.m_SURVEY_SYS = m_SURVEY_SYS;
    target.m_TP_NAME = m_TP_NAME;
    return TRUE;
}

void CGraphicsSet::Serialize(CArchive& ar)
{
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_GRAPHICS_COLUMNS));
    if (ar.IsStoring())
    {
        record.Write(ar, nullptr);
        return;
    }
    // Archives before 5.0 are not read at all: the row gets no UWI, group "0" and GRAPHICS_POSX 0,
    // and the method returns before MarkBinary.
    if (!CompareVersion("5.0", ">="))
    {
        m_UWI.Empty();
        m_GROUP_ID = "0";
        record.Empty("TOP_DEPTH SCALE ALIGNMENT BASE_DEPTH LOCK_ASPECT LOCK_BOTTOM REMARK");
        m_GRAPHICS_POSX.SetValue(0);
        return;
    }
    if (CompareVersion("5.0", "="))
    {
        record.Read(ar, "UWI");
        // 5.0 archives hold three strings after UWI that match no column; reading them keeps
        // TOP_DEPTH in step.
        for (int i = 0; i < 3; ++i)
        {
            CString strDropped;
            ar >> strDropped;
        }
        record.Read(ar,
                    "TOP_DEPTH SCALE ALIGNMENT BASE_DEPTH LOCK_ASPECT LOCK_BOTTOM GRAPHIC REMARK");
        // 5.0 archives carry no group, so every such row lands in group "0".
        m_GROUP_ID = "0";
    }
    else
    {
        record.Read(
            ar, "UWI GROUP_ID TOP_DEPTH SCALE ALIGNMENT BASE_DEPTH LOCK_ASPECT LOCK_BOTTOM REMARK");
        // Older archives lack GRAPHICS_POSX, so the member keeps its earlier value.
        if (CompareVersion("10.0.0.14", ">="))
            record.Read(ar, "GRAPHICS_POSX");
        // The picture follows, as it was stored; leaving it unread would put every later record
        // of the block out of step.
        record.Read(ar, "GRAPHIC");
    }
    record.MarkBinary("GRAPHIC");
}

void CGraphicsSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

BOOL CGraphicsSet::IsKeyUnused()
{
    // A separate set on the same connection leaves this set's position alone; the long binary
    // column stays unbound because only the presence of a row counts.
    CGraphicsSet stored(nullptr);
    stored.m_pDatabase = m_pDatabase;
    stored.m_bBindLongBinary = FALSE;
    CKeyFilter()
        .Text("UWI", m_UWI)
        .Text("GROUP_ID", m_GROUP_ID)
        .Number("TOP_DEPTH", m_TOP_DEPTH)
        .SetFilterOf(stored);
    try
    {
        // A set that cannot be opened proves nothing: the key counts as used, so no caller
        // inserts a duplicate.
        if (!stored.Open(CRecordset::snapshot))
            return FALSE;
        // BOF and EOF together, right after opening, mean that no stored row has this UWI, group
        // and top depth.
        const BOOL bUnused = stored.IsBOF() && stored.IsEOF();
        stored.Close();
        return bUnused;
    }
    catch (const CDBException& e)
    {
        MessageBox(nullptr, DatabaseErrorText(e), e.m_strStateNativeOrigin, MB_OK);
        return FALSE;
    }
}

void CRTFAnnotationSet::Serialize(CArchive& ar)
{
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_RTF_ANNOTATION_COLUMNS));
    if (ar.IsStoring())
    {
        // Trimming both before writing and after reading keeps the UWI-and-group key built below
        // free of padding.
        m_GROUP_ID.Trim();
        record.Write(ar, nullptr);
        return;
    }
    record.Read(ar, "UWI GROUP_ID ID TEXT_DESC TEXT_X TEXT_Y");
    m_GROUP_ID.Trim();
    if (CompareVersion("1.8", "="))
    {
        m_TEXT_RIGHT.SetValue(0);
        m_TEXT_BOTTOM.SetValue(0);
    }
    else
        record.Read(ar, "TEXT_RIGHT TEXT_BOTTOM");
    for (const ArchiveField* pField : record.Range(nullptr, "TEXT_DISPLAY..DISPLAY_SCALE"))
        record.Read(ar, *pField);
    // Archives older than 1.92 whose alignment starts with "L" or "l", such as "Left", get -1 for
    // both edges.
    if (CompareVersion("1.92", "<") && !m_TEXT_ALIGNMENT.IsEmpty() &&
        std::toupper(static_cast<unsigned char>(m_TEXT_ALIGNMENT[0])) == 'L')
    {
        m_TEXT_RIGHT.SetValue(-1);
        m_TEXT_BOTTOM.SetValue(-1);
    }
    if (CompareVersion("6.0.0.0", ">="))
        record.Read(ar, "LINE_STYLE");
    else
        m_LINE_STYLE.Empty();
    if (CompareVersion("9.0.0.4", ">="))
        record.Read(ar, "LINE_THICKNESS LINE_HEAD_END LINE_TAIL_END");
    else
    {
        m_LINE_THICKNESS.SetValue(1);
        m_LINE_HEAD_END = "y";
        m_LINE_TAIL_END = "y";
    }
    // Loaded annotations are numbered after the group's stored ones; further rows of the same
    // group count on without another query.
    m_UWI.TrimRight();
    // For example, UWI "W1  " and group "3" give the key "W1 3".
    const CString strKey = m_UWI + " " + m_GROUP_ID;
    CString strLast;
    // When the map holds "7" for this key, the row gets 8 and no query runs; otherwise
    // AssignNextID supplies the ID.
    if (m_mapLastID.Lookup(strKey, strLast))
    {
        m_ID.m_strText = strLast;
        m_ID.ParseText();
        m_ID.SetValue(m_ID.m_dValue + 1);
    }
    else
        AssignNextID();
    m_mapLastID.SetAt(strKey, m_ID.m_strText);
    // A TEXT_Y of a single non-digit character, such as "-", becomes 0; "5" and longer texts stay
    // as they are.
    if (m_TEXT_Y.m_strText.GetLength() == 1 &&
        !std::isdigit(static_cast<unsigned char>(m_TEXT_Y.m_strText[0])))
        m_TEXT_Y.SetValue(0);
    record.FillColumnMap(nullptr);
}

void CRTFAnnotationSet::BuildKeyFilter()
{
    CKeyFilter key;
    // The key is UWI, GROUP_ID and ID together, or empty when the ID text is empty.
    if (!m_ID.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID).Number("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CRichFontSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_RCH_FONTS_COLUMNS)).Serialize(ar, kRichFontLayout);
}

void CRichFontSet::BuildKeyFilter()
{
    CKeyFilter key;
    // UWI and TYPE each join only when non-empty, so the key may hold either, both or neither.
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI);
    if (!m_TYPE.IsEmpty())
        key.Text("TYPE", m_TYPE);
    key.SetKeyFilterOf(*this);
}
