/*
 * Binds each record class to its column list and gives a new project today's date in all three of
 * its date columns. CRTFAnnotationSet::AssignNextID reads the highest stored annotation ID through
 * a CRTFAnnotationMaxIDSet and leaves the choice of ID to AssignNextIDFrom.
 */
#include "database/tables/ProjectTables.h"

#include "database/DateHelpers.h"

CProjectSet::CProjectSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_PROJECT_COLUMNS);
    // A new project is dated today; the time of day stays zero.
    const TIMESTAMP_STRUCT today = GetTodayTimestamp();
    m_CREATION_DATE = today;
    m_START_DATE = today;
    m_END_DATE = today;
}

CGraphicsSet::CGraphicsSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GRAPHICS_COLUMNS);
}

CRTFAnnotationSet::CRTFAnnotationSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_RTF_ANNOTATION_COLUMNS);
}

CRTFAnnotationMaxIDSet::CRTFAnnotationMaxIDSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_RTF_ANNOTATION_MAX_ID_COLUMNS);
}

CRichFontSet::CRichFontSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_RCH_FONTS_COLUMNS);
}

BOOL CRTFAnnotationSet::AssignNextID()
{
    CRTFAnnotationMaxIDSet maxSet(nullptr);
    maxSet.m_pDatabase = m_pDatabase;
    maxSet.m_strFilter = "\"UWI\" = ? AND \"GROUP_ID\" = ?";
    // Parameters bind to the placeholders in the order they are added, UWI first and then
    // GROUP_ID, so this order must follow the filter text.
    maxSet.m_params.AddText(m_UWI);
    maxSet.m_params.AddText(m_GROUP_ID);
    return AssignNextIDFrom(maxSet, maxSet.m_MAX_ID, m_ID);
}
