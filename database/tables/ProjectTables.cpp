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

std::span<const ColumnDesc> CProjectSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_PROJECT_COLUMNS);
    return s_columns;
}

CGraphicsSet::CGraphicsSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GRAPHICS_COLUMNS);
}

std::span<const ColumnDesc> CGraphicsSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_GRAPHICS_COLUMNS);
    return s_columns;
}

CRTFAnnotationSet::CRTFAnnotationSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_RTF_ANNOTATION_COLUMNS);
}

std::span<const ColumnDesc> CRTFAnnotationSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_RTF_ANNOTATION_COLUMNS);
    return s_columns;
}

CRTFAnnotationMaxIDSet::CRTFAnnotationMaxIDSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_RTF_ANNOTATION_MAX_ID_COLUMNS);
}

std::span<const ColumnDesc> CRTFAnnotationMaxIDSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_RTF_ANNOTATION_MAX_ID_COLUMNS);
    return s_columns;
}

CRichFontSet::CRichFontSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_RCH_FONTS_COLUMNS);
}

std::span<const ColumnDesc> CRichFontSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_RCH_FONTS_COLUMNS);
    return s_columns;
}

BOOL CRTFAnnotationSet::AssignNextID()
{
    CRTFAnnotationMaxIDSet maxSet(nullptr);
    maxSet.m_pDatabase = m_pDatabase;
    maxSet.m_strFilter = "\"UWI\" = ? AND \"GROUP_ID\" = ?";
    maxSet.m_params.AddText(m_UWI);
    maxSet.m_params.AddText(m_GROUP_ID);
    return AssignNextIDFrom(maxSet, maxSet.m_MAX_ID, m_ID);
}
