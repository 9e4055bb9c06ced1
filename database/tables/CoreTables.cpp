/*
 * Defines the constructors of one group of record classes. Each constructor hands its database
 * pointer to the CExtRecordset base and then runs KV_INIT_COLUMNS with its own table's column
 * list, the same list that AllTables.h pairs with the class. A null pointer is accepted here, and
 * that is what the table factory passes.
 */
#include "database/tables/CoreTables.h"

// The column list named here must be this table's own. KV_INIT_COLUMNS runs in the body, after the
// base has been built with the pointer.
CWellCoreSet::CWellCoreSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_WELL_CORE_COLUMNS);
}

CCoreHeaderSet::CCoreHeaderSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_HEADER_COLUMNS);
}

CCoreBoxSet::CCoreBoxSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_BOX_DATA_COLUMNS);
}

CCoreRowSet::CCoreRowSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_ROW_DATA_COLUMNS);
}

CCorePlugGroupSet::CCorePlugGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_PLUG_DATA_GROUP_COLUMNS);
}

CCorePlugDataSet::CCorePlugDataSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_PLUG_DATA_COLUMNS);
}

CCorePermeabilitySet::CCorePermeabilitySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_CORE_PERMEABILITY_COLUMNS);
}

CGeoPermeabilitySet::CGeoPermeabilitySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GEO_PERMEABILITY_COLUMNS);
}

CSideWallCoreRunSet::CSideWallCoreRunSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SIDEWALL_CORE_RUN_COLUMNS);
}

CSideWallCoreSet::CSideWallCoreSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SIDEWALL_CORE_COLUMNS);
}

CSampleDataSet::CSampleDataSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SAMPLE_CATEGORY_DATA_COLUMNS);
}

CSampleDescSet::CSampleDescSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_SAMPLE_DESCRIPTION_COLUMNS);
}

CGeologyDescTextSet::CGeologyDescTextSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GEOLOGY_DESC_TEXT_COLUMNS);
}

