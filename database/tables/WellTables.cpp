#include "database/tables/WellTables.h"

namespace
{
template <class T> void PresetMinusOne(T&) {}

void PresetMinusOne(CFormattedNumber& number)
{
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

std::span<const ColumnDesc> CWellSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_COLUMNS);
    return s_columns;
}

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

std::span<const ColumnDesc> CWellSectionSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_SECTION_COLUMNS);
    return s_columns;
}

CAbandonmentPlugSet::CAbandonmentPlugSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_ABANDONMENT_PLUG_COLUMNS);
}

std::span<const ColumnDesc> CAbandonmentPlugSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_ABANDONMENT_PLUG_COLUMNS);
    return s_columns;
}

CCasingStringSet::CCasingStringSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_CASING_STRING_COLUMNS);
}

std::span<const ColumnDesc> CCasingStringSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_CASING_STRING_COLUMNS);
    return s_columns;
}

CWellTestSet::CWellTestSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_FORMATION_TEST_COLUMNS);
}

std::span<const ColumnDesc> CWellTestSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_FORMATION_TEST_COLUMNS);
    return s_columns;
}

CWellTestPeriodSet::CWellTestPeriodSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_TEST_PERIOD_COLUMNS);
}

std::span<const ColumnDesc> CWellTestPeriodSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_TEST_PERIOD_COLUMNS);
    return s_columns;
}

CLinksSet::CLinksSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LINKS_COLUMNS);
}

std::span<const ColumnDesc> CLinksSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_LINKS_COLUMNS);
    return s_columns;
}

CFormationSet::CFormationSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FORMATION_COLUMNS);
}

std::span<const ColumnDesc> CFormationSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_FORMATION_COLUMNS);
    return s_columns;
}

CFormationMaxIDSet::CFormationMaxIDSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FORMATION_MAX_ID_COLUMNS);
}

std::span<const ColumnDesc> CFormationMaxIDSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_FORMATION_MAX_ID_COLUMNS);
    return s_columns;
}

CDirSurveySet::CDirSurveySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIRECTIONAL_SURVEY_COLUMNS);
    m_VERT_SECTION_PLANE.m_strText = "6";
    m_VERT_SECTION_PLANE.m_dValue = 6;
    m_PROGNOSIS = "N";
}

std::span<const ColumnDesc> CDirSurveySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIRECTIONAL_SURVEY_COLUMNS);
    return s_columns;
}

CDirSurveyPointSet::CDirSurveyPointSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIRECTIONAL_SURVEY_POINT_COLUMNS);
}

std::span<const ColumnDesc> CDirSurveyPointSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIRECTIONAL_SURVEY_POINT_COLUMNS);
    return s_columns;
}

CSystemSetupSet::CSystemSetupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SYSTEM_SETUP_COLUMNS);
}

std::span<const ColumnDesc> CSystemSetupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_SYSTEM_SETUP_COLUMNS);
    return s_columns;
}

BOOL CFormationSet::AssignNextID()
{
    CFormationMaxIDSet maxSet(nullptr);
    maxSet.m_pDatabase = m_pDatabase;
    maxSet.m_strFilter = "\"UWI\" = ?";
    maxSet.m_params.AddText(m_UWI);
    return AssignNextIDFrom(maxSet, maxSet.m_MAX_ID, m_ID);
}
