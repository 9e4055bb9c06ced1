/*
 * Builds the well-family record sets and gives them their starting values. Each constructor first
 * runs KV_INIT_COLUMNS over its column list. CWellSet then presets its CFormattedNumber members to
 * -1 and blanks three of them again, and CDirSurveySet presets its section plane and prognosis.
 * CFormationSet::AssignNextID numbers a row within its well by reading MAX(ID) through a
 * CFormationMaxIDSet on the same connection.
 */
#include "database/tables/WellTables.h"

namespace
{
// Members of every other type pick this empty template, including a type merely derived from
// CFormattedNumber, because an exact template match beats the derived-to-base conversion.
template <class T> void PresetMinusOne(T&) {}

void PresetMinusOne(CFormattedNumber& number)
{
    // Text and value are set together, so they agree without any parsing.
    number.m_strText = "-1";
    number.m_dValue = -1;
}
} // namespace

CWellSet::CWellSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_COLUMNS);
    // A well read from nowhere shows -1 in its measured numbers; the UTM position and the rig
    // number have no such placeholder.
#define KV_PRESET_MINUS_ONE(kind, name, size, member) PresetMinusOne(member);
    KV_WELL_COLUMNS(KV_PRESET_MINUS_ONE)
#undef KV_PRESET_MINUS_ONE
    m_UTM_NORTH.SetNumberText("");
    m_UTM_EAST.SetNumberText("");
    m_RIG_NO.SetNumberText("");
}

// Matching ignores case, so "agent" also gives "Drilling Contractor"; every other column gets an
// empty label.
CString CWellSet::GetFieldLabel(const CString& strColumn)
{
    if (strColumn.CompareNoCase("AGENT") == 0)
        return "Drilling Contractor";
    if (strColumn.CompareNoCase("LICENSEE") == 0)
        return "Oil Company";
    return "";
}

CWellSectionSet::CWellSectionSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_SECTION_COLUMNS);
}

CAbandonmentPlugSet::CAbandonmentPlugSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_ABANDONMENT_PLUG_COLUMNS);
}

CCasingStringSet::CCasingStringSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_CASING_STRING_COLUMNS);
}

CWellTestSet::CWellTestSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_FORMATION_TEST_COLUMNS);
}

CWellTestPeriodSet::CWellTestPeriodSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_TEST_PERIOD_COLUMNS);
}

CLinksSet::CLinksSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LINKS_COLUMNS);
}

CFormationSet::CFormationSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FORMATION_COLUMNS);
}

CFormationMaxIDSet::CFormationMaxIDSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FORMATION_MAX_ID_COLUMNS);
}

CDirSurveySet::CDirSurveySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIRECTIONAL_SURVEY_COLUMNS);
    m_VERT_SECTION_PLANE.m_strText = "6";
    m_VERT_SECTION_PLANE.m_dValue = 6;
    m_PROGNOSIS = "N";
}

CDirSurveyPointSet::CDirSurveyPointSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIRECTIONAL_SURVEY_POINT_COLUMNS);
}

CSystemSetupSet::CSystemSetupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SYSTEM_SETUP_COLUMNS);
}

BOOL CFormationSet::AssignNextID()
{
    // The set is built without a connection and then given this set's connection, so the MAX query
    // runs on the same database as the row.
    CFormationMaxIDSet maxSet(nullptr);
    maxSet.m_pDatabase = m_pDatabase;
    maxSet.m_strFilter = "\"UWI\" = ?";
    // The UWI is bound to the ? marker rather than spliced into the filter text; stored IDs 1, 2
    // and 5 for the well give 6, and a well with none gives 1.
    maxSet.m_params.AddText(m_UWI);
    return AssignNextIDFrom(maxSet, maxSet.m_MAX_ID, m_ID);
}
