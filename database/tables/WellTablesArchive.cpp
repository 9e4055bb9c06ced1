// Transfer-archive records and key filters of the well family.

#include "database/Archive.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/WellTables.h"
#include "framework/core/Profile.h"

namespace
{
// Each entry ties a column, or a FIRST..LAST span of columns, to a version string; some entries
// carry a third value, such as "#0" or "N".
constexpr ArchiveGate kWellGates[] = {
    {"WELL_STATUS", "3.1"}, {"UTM_NORTH..HOLE_ID", "7.1.0.0"}, {"ICP_LONGITUDE..ICP_EW", "9.0.0.9"},
    {"RIG_NO", "10.0.0.0"}, {"SURFACE_LOCATION", "12.0.0.0"},
};
// The string fields follow fixed shapes: pszTimestampChecks and pszTrimRight list column names
// split by spaces, and pszTextChecks holds COLUMN:Label pairs, with several pairs split by
// semicolons as in kFormationLayout.
constexpr ArchiveLayout kWellLayout{
    .gates = kWellGates,
    .pszTimestampChecks = "RIG_RELEASE_DATE SPUD_DATE CONFIDLTY_RM_DATE FINAL_DRILL_DATE",
    .pszTextChecks = "WELL_NAME:Well Name",
    .pszTrimRight = "UWI WELL_NAME",
};

// Sections use no gates or checks; only bColumnMap is set, as it also is for formations and survey
// points.
constexpr ArchiveLayout kWellSectionLayout{.bColumnMap = true};

constexpr ArchiveLayout kAbandonmentPlugLayout{
    .pszTimestampChecks = "PLUG_DOWN_DATE PLUG_FELT_DATE",
    .pszTextChecks = "ID:AB Plug ID",
};

// Below 10.0.0.9 only DISPLAY_DEPTH is emptied; the six others keep their values.
constexpr ArchiveGate kCasingGates[] = {
    {"DISPLAY_DEPTH", "10.0.0.9"},
    {"SHOW_TEXT..POSX", "10.0.0.9", nullptr},
    {"VIEW_SCALE", "12.0.0.0", "#100"},
};
constexpr ArchiveLayout kCasingLayout{
    .gates = kCasingGates,
    .pszTimestampChecks = "CASING_DATE PLUG_DOWN_DATE",
};

constexpr ArchiveLayout kWellTestLayout{
    .pszTimestampChecks = "TEST_DATE",
    .pszTextChecks = "TEST_NO:Well Test Test_No",
};

constexpr ArchiveLayout kWellTestPeriodLayout{.pszTextChecks = "TEST_NO:Well Test Period Test_No"};

// The third values differ in form: SEQ_NO, THICKNESS and DISPLAY_TYPE carry "#"-prefixed values,
// while DISPLAY carries a plain "0".
constexpr ArchiveGate kFormationGates[] = {
    {"SEQ_NO", "1.92", "#0"}, {"THICKNESS", "3.1", "#0"},     {"DISPLAY_TYPE", "9.0.0.3", "#1"},
    {"POSX", "10.0.0.2"},     {"TVD_THICKNESS", "10.0.0.14"}, {"DISPLAY", "2016.0.0.0", "0"},
    {"CLR", "2016.0.0.0"},
};
constexpr ArchiveLayout kFormationLayout{
    .gates = kFormationGates,
    .pszTextChecks = "FORMATION_GROUP:Frm Group;FORMATION:Frm;MEMBER:Frm Mem;"
                     "SHORT_GROUP:sht Frm Group;SHORT_FORMATION:Sht Frm;SHORT_MEMBER:Sht Frm Mem",
    .bColumnMap = true,
};

constexpr ArchiveGate kDirSurveyGates[] = {
    {"KICKOFF_INC..TVD_ID", "3.2"},
    {"USER_CALC..USER_CALC_FROM", "3.2.5"},
    {"PROGNOSIS", "12.0.0.0", "N"},
};
constexpr ArchiveLayout kDirSurveyLayout{
    .gates = kDirSurveyGates,
    .pszTimestampChecks = "SURVEY_DATE",
    .pszTextChecks = "ID:Dir Survey",
};

constexpr ArchiveGate kDirSurveyPointGates[] = {
    {"MISRUN", "3.2"},
    {"POSX", "10.0.0.2"},
};
constexpr ArchiveLayout kDirSurveyPointLayout{
    .gates = kDirSurveyPointGates,
    .pszTextChecks = "DIR_SURVEY_ID:Dir SurveyPoint Survey ID",
    .bColumnMap = true,
};

// A linked file's name from an archive must name a file inside the linked-files folder.
bool IsPlainFileName(const CString& strName)
{
    // Rejects an empty name, any name containing "..", even inside a name such as "a..b.las", and
    // any name with a forward or back slash. So "run1.las" passes, while "sub\run1.las" fails.
    return !strName.IsEmpty() && strName.Find("..") < 0 && strName.FindOneOf("/\\") < 0;
}
} // namespace

void CWellSet::Serialize(CArchive& ar)
{
    // Storing and loading both go through this one call, with no extra callback.
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_COLUMNS)).Serialize(ar, kWellLayout);
}

void CWellSet::BuildKeyFilter()
{
    // The well key is UWI alone and is added even when m_UWI is blank, unlike the child tables
    // below.
    CKeyFilter().Text("UWI", m_UWI).SetKeyFilterOf(*this);
}

void CWellSectionSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_SECTION_COLUMNS))
        .Serialize(ar, kWellSectionLayout);
}

void CAbandonmentPlugSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_ABANDONMENT_PLUG_COLUMNS))
        .Serialize(ar, kAbandonmentPlugLayout);
}

void CAbandonmentPlugSet::BuildKeyFilter()
{
    CKeyFilter key;
    // With a blank ID, the filter is still set but carries no terms. ID is matched as text here,
    // while casing strings and formations match their ID as a number.
    if (!m_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CCasingStringSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_CASING_STRING_COLUMNS))
        .Serialize(ar, kCasingLayout,
                   [this]
                   {
                       if (CompareVersion("12.0.0.0", "<"))
                           m_DISPLAY_DEPTH.m_strText.Empty();
                   });
}

void CCasingStringSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CWellTestSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_FORMATION_TEST_COLUMNS))
        .Serialize(ar, kWellTestLayout);
}

void CWellTestSet::BuildKeyFilter()
{
    CKeyFilter key;
    // The four-part key is used only when TEST_NO is filled. RUN_NO is added as a number even if
    // it is blank, and the other three fields are added as text.
    if (!m_TEST_NO.IsEmpty())
        key.Text("UWI", m_UWI)
            .Number("RUN_NO", m_RUN_NO)
            .Text("TEST_NO", m_TEST_NO)
            .Text("TEST_TYPE", m_TEST_TYPE);
    key.SetKeyFilterOf(*this);
}

void CWellTestPeriodSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_WELL_TEST_PERIOD_COLUMNS))
        .Serialize(ar, kWellTestPeriodLayout);
}

void CWellTestPeriodSet::BuildKeyFilter()
{
    CKeyFilter key;
    // When the period number is filled, the key is the parent test's four fields plus
    // PERIOD_OBS_NO, which is matched as a number.
    if (!m_PERIOD_OBS_NO.m_strText.IsEmpty())
        key.Text("UWI", m_UWI)
            .Number("RUN_NO", m_RUN_NO)
            .Text("TEST_NO", m_TEST_NO)
            .Text("TEST_TYPE", m_TEST_TYPE)
            .Number("PERIOD_OBS_NO", m_PERIOD_OBS_NO);
    key.SetKeyFilterOf(*this);
}

void CLinksSet::Serialize(CArchive& ar)
{
    // Links handle the archive directly: the record is followed by the linked file's bytes, and
    // loading reads the two back in the same order.
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_LINKS_COLUMNS));
    if (ar.IsStoring())
    {
        // The file is read from m_LINK_PATH + m_LINK_FILE with nothing inserted between them, so
        // the path must already end with a separator.
        ReadFileBytes(m_fileData, m_LINK_PATH + m_LINK_FILE);
        record.Write(ar, nullptr);
        WriteByteArray(ar, m_fileData);
        return;
    }
    if (!CompareVersion("12.0.0.0", ">="))
    {
        record.Empty(nullptr);
        return;
    }
    record.Read(ar, nullptr);
    ReadByteArray(ar, m_fileData);
    // The archived path is replaced by the local home directory. If that setting is empty, the
    // user is told and the loaded record and bytes stay in memory, but no file is written.
    m_LINK_PATH = AfxGetProfileString("General", "Home Directory", "");
    if (m_LINK_PATH.IsEmpty())
    {
        TaskModalMessageBox(nullptr, "Home Directory is invalid!", "INI Error", MB_ICONERROR);
        return;
    }
    // For example, a home directory of C:\Kv gives the folder C:\Kv\Linked_Files\, and the
    // archived file name is appended to it.
    m_LINK_PATH += "\\Linked_Files\\";
    // The name comes from outside: it may only name a file in the linked-files folder.
    if (IsPlainFileName(m_LINK_FILE))
        ExtractLinkedFile(m_fileData, m_LINK_PATH + m_LINK_FILE);
}

void CLinksSet::BuildKeyFilter()
{
    CKeyFilter key;
    // UWI is always a key term; LOG_ID is added only when present, so a blank LOG_ID leaves a key
    // on UWI alone.
    key.Text("UWI", m_UWI);
    if (!m_LOG_ID.IsEmpty())
        key.Text("LOG_ID", m_LOG_ID);
    key.SetKeyFilterOf(*this);
}

void CFormationSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_FORMATION_COLUMNS))
        .Serialize(ar, kFormationLayout,
                   [this]
                   {
                       // Loaded tops are renumbered after the well's stored ones; further rows of
                       // the same well count on without another query.
                       CString strLast;
                       // Example: if the map holds "7" for this UWI, the row gets ID 8 and the map
                       // then holds "8". GetValueOr(0) supplies 0 when the field has no value, so
                       // such a row gets 1.
                       if (m_mapLastIDByUWI.Lookup(m_UWI, strLast))
                       {
                           m_ID.m_strText = strLast;
                           m_ID.ParseText();
                           m_ID.SetValue(m_ID.GetValueOr(0) + 1);
                       }
                       else
                           AssignNextID();
                       // Recording after either branch keeps the map at the latest ID. Rows of one
                       // UWI therefore get consecutive IDs in archive order.
                       m_mapLastIDByUWI.SetAt(m_UWI, m_ID.m_strText);
                   });
}

void CFormationSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.m_strText.IsEmpty())
        key.Text("UWI", m_UWI).Number("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CDirSurveySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DIRECTIONAL_SURVEY_COLUMNS))
        .Serialize(ar, kDirSurveyLayout);
}

void CDirSurveySet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CDirSurveyPointSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DIRECTIONAL_SURVEY_POINT_COLUMNS))
        .Serialize(ar, kDirSurveyPointLayout);
}

void CDirSurveyPointSet::BuildKeyFilter()
{
    CKeyFilter key;
    // A point is keyed only when both its survey ID and its measured depth are filled; depth is
    // matched as a number.
    if (!m_DIR_SURVEY_ID.IsEmpty() && !m_MEASURED_DEPTH.m_strText.IsEmpty())
        key.Text("UWI", m_UWI)
            .Text("DIR_SURVEY_ID", m_DIR_SURVEY_ID)
            .Number("MEASURED_DEPTH", m_MEASURED_DEPTH);
    key.SetKeyFilterOf(*this);
}
