#include "database/tables/LithologyTables.h"

#include "database/tables/KeyFilter.h"

CDetLithologyGroupSet::CDetLithologyGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_LITHOLOGY_GROUP_COLUMNS);
}

std::span<const ColumnDesc> CDetLithologyGroupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DET_LITHOLOGY_GROUP_COLUMNS);
    return s_columns;
}

CDetLithologySet::CDetLithologySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_LITHOLOGY_COLUMNS);
}

std::span<const ColumnDesc> CDetLithologySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DET_LITHOLOGY_COLUMNS);
    return s_columns;
}

CDetAccessorySet::CDetAccessorySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_ACCESSARY_COLUMNS);
}

std::span<const ColumnDesc> CDetAccessorySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DET_ACCESSARY_COLUMNS);
    return s_columns;
}

CDetLithScaleSet::CDetLithScaleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_LITHOLOGY_SCALE_COLUMNS);
}

std::span<const ColumnDesc> CDetLithScaleSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DET_LITHOLOGY_SCALE_COLUMNS);
    return s_columns;
}

CGenericGroupSet::CGenericGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GENERIC_CATEGORY_GROUP_COLUMNS);
}

std::span<const ColumnDesc> CGenericGroupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_GENERIC_CATEGORY_GROUP_COLUMNS);
    return s_columns;
}

CGenericSet::CGenericSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GENERIC_CATEGORY_COLUMNS);
}

std::span<const ColumnDesc> CGenericSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_GENERIC_CATEGORY_COLUMNS);
    return s_columns;
}

CFillTypesSet::CFillTypesSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FACIES_FILL_TYPES_COLUMNS);
}

std::span<const ColumnDesc> CFillTypesSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_FACIES_FILL_TYPES_COLUMNS);
    return s_columns;
}

CPercentSet::CPercentSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_PERCENT_LAYER_COLUMNS);
}

std::span<const ColumnDesc> CPercentSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_PERCENT_LAYER_COLUMNS);
    return s_columns;
}

CPercentFillSet::CPercentFillSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_PERCENT_FILL_COLUMNS);
}

std::span<const ColumnDesc> CPercentFillSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_PERCENT_FILL_COLUMNS);
    return s_columns;
}

CNBRSymbolSet::CNBRSymbolSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_NBR_SYMBOL_COLUMNS);
}

std::span<const ColumnDesc> CNBRSymbolSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_NBR_SYMBOL_COLUMNS);
    return s_columns;
}

CFavoritesSet::CFavoritesSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FAVORITES_COLUMNS);
}

std::span<const ColumnDesc> CFavoritesSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_FAVORITES_COLUMNS);
    return s_columns;
}

CVisualRangeGroupSet::CVisualRangeGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_VISUAL_RANGE_GROUP_COLUMNS);
}

std::span<const ColumnDesc> CVisualRangeGroupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_VISUAL_RANGE_GROUP_COLUMNS);
    return s_columns;
}

CVisualRangeSet::CVisualRangeSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_VISUAL_RANGE_COLUMNS);
}

std::span<const ColumnDesc> CVisualRangeSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_VISUAL_RANGE_COLUMNS);
    return s_columns;
}

namespace
{
bool HasText(const CFormattedNumber& number)
{
    return !number.m_strText.IsEmpty();
}
} // namespace

void CDetLithologyGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_GROUP_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

void CDetLithScaleSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (HasText(m_TOP_DEPTH) && HasText(m_BASE_DEPTH))
    {
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
        key.Number("TOP_DEPTH", m_TOP_DEPTH).Number("BASE_DEPTH", m_BASE_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}

void CGenericGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("UWI", m_UWI);
    if (!m_ID.IsEmpty())
        key.Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CGenericSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("UWI", m_UWI);
    if (!m_GROUP_ID.IsEmpty())
        key.Text("GROUP_ID", m_GROUP_ID);
    if (!m_FILL_ID.IsEmpty())
        key.Text("FILL_ID", m_FILL_ID);
    key.SetKeyFilterOf(*this);
}

void CFillTypesSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("GROUP_ID", m_GROUP_ID);
    if (!m_FILL_ID.IsEmpty())
        key.Text("FILL_ID", m_FILL_ID);
    key.SetKeyFilterOf(*this);
}

BOOL CFillTypesSet::IsKeyUnused()
{
    CFillTypesSet stored(nullptr);
    stored.m_pDatabase = m_pDatabase;
    CKeyFilter key;
    key.Text("GROUP_ID", m_GROUP_ID).Text("FILL_ID", m_FILL_ID);
    key.SetFilterOf(stored);
    try
    {
        stored.Open(CRecordset::snapshot);
        BOOL bUnused = stored.IsBOF() || stored.IsEOF();
        stored.Close();
        return bUnused;
    }
    catch (const CDBException& e)
    {
        TaskModalMessageBox(nullptr, e.m_strError, "", MB_OK);
        return FALSE;
    }
}

void CPercentSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CNBRSymbolSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (HasText(m_TOP_DEPTH) && HasText(m_BASE_DEPTH))
    {
        key.Text("UWI", m_UWI);
        key.Number("TOP_DEPTH", m_TOP_DEPTH).Number("BASE_DEPTH", m_BASE_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}

void CFavoritesSet::BuildKeyFilter()
{
    // A favourite is never named by a key: its rows are shared by every well.
    CKeyFilter().SetKeyFilterOf(*this);
}

void CVisualRangeGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("UWI", m_UWI);
    if (!m_GROUP_ID.IsEmpty())
        key.Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

void CVisualRangeSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}
