#include "database/tables/CoreTables.h"

CWellCoreSet::CWellCoreSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_CORE_COLUMNS);
}

std::span<const ColumnDesc> CWellCoreSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_WELL_CORE_COLUMNS);
    return s_columns;
}

CCoreHeaderSet::CCoreHeaderSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_HEADER_COLUMNS);
}

std::span<const ColumnDesc> CCoreHeaderSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CORE_HEADER_COLUMNS);
    return s_columns;
}

CCoreBoxSet::CCoreBoxSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_BOX_DATA_COLUMNS);
}

std::span<const ColumnDesc> CCoreBoxSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CORE_BOX_DATA_COLUMNS);
    return s_columns;
}

CCoreRowSet::CCoreRowSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_ROW_DATA_COLUMNS);
}

std::span<const ColumnDesc> CCoreRowSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CORE_ROW_DATA_COLUMNS);
    return s_columns;
}

CCorePlugGroupSet::CCorePlugGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_PLUG_DATA_GROUP_COLUMNS);
}

std::span<const ColumnDesc> CCorePlugGroupSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CORE_PLUG_DATA_GROUP_COLUMNS);
    return s_columns;
}

CCorePlugDataSet::CCorePlugDataSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_PLUG_DATA_COLUMNS);
}

std::span<const ColumnDesc> CCorePlugDataSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CORE_PLUG_DATA_COLUMNS);
    return s_columns;
}

CCorePermeabilitySet::CCorePermeabilitySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_PERMEABILITY_COLUMNS);
}

std::span<const ColumnDesc> CCorePermeabilitySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_CORE_PERMEABILITY_COLUMNS);
    return s_columns;
}

CGeoPermeabilitySet::CGeoPermeabilitySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GEO_PERMEABILITY_COLUMNS);
}

std::span<const ColumnDesc> CGeoPermeabilitySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_GEO_PERMEABILITY_COLUMNS);
    return s_columns;
}

CSideWallCoreRunSet::CSideWallCoreRunSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SIDEWALL_CORE_RUN_COLUMNS);
}

std::span<const ColumnDesc> CSideWallCoreRunSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_SIDEWALL_CORE_RUN_COLUMNS);
    return s_columns;
}

CSideWallCoreSet::CSideWallCoreSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SIDEWALL_CORE_COLUMNS);
}

std::span<const ColumnDesc> CSideWallCoreSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_SIDEWALL_CORE_COLUMNS);
    return s_columns;
}

CSampleDataSet::CSampleDataSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SAMPLE_CATEGORY_DATA_COLUMNS);
}

std::span<const ColumnDesc> CSampleDataSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_SAMPLE_CATEGORY_DATA_COLUMNS);
    return s_columns;
}

CSampleDescSet::CSampleDescSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SAMPLE_DESCRIPTION_COLUMNS);
}

std::span<const ColumnDesc> CSampleDescSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_SAMPLE_DESCRIPTION_COLUMNS);
    return s_columns;
}

CGeologyDescTextSet::CGeologyDescTextSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GEOLOGY_DESC_TEXT_COLUMNS);
}

std::span<const ColumnDesc> CGeologyDescTextSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_GEOLOGY_DESC_TEXT_COLUMNS);
    return s_columns;
}
