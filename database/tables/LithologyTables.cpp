/*
 * Binds each lithology record set to its column list and builds the conditions that name one
 * stored row. Every BuildKeyFilter starts a fresh CKeyFilter from the current member values and
 * installs it with SetKeyFilterOf, so a previous key filter is always replaced, by empty text when
 * the required key values are missing. CFillTypesSet::IsKeyUnused instead queries a second record
 * set on the same database.
 */
#include "database/tables/LithologyTables.h"
#include "database/DatabaseErrors.h"

#include "database/tables/KeyFilter.h"

// Every constructor below follows this pattern: the database goes to CExtRecordset and
// KV_INIT_COLUMNS binds the members from the list of the same name in LithologyTables.h.
CDetLithologyGroupSet::CDetLithologyGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_LITHOLOGY_GROUP_COLUMNS);
}

CDetLithologySet::CDetLithologySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_LITHOLOGY_COLUMNS);
}

CDetAccessorySet::CDetAccessorySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_ACCESSARY_COLUMNS);
}

CDetLithScaleSet::CDetLithScaleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DET_LITHOLOGY_SCALE_COLUMNS);
}

CGenericGroupSet::CGenericGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GENERIC_CATEGORY_GROUP_COLUMNS);
}

CGenericSet::CGenericSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_GENERIC_CATEGORY_COLUMNS);
}

CFillTypesSet::CFillTypesSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FACIES_FILL_TYPES_COLUMNS);
}

CPercentSet::CPercentSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_PERCENT_LAYER_COLUMNS);
}

CPercentFillSet::CPercentFillSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_PERCENT_FILL_COLUMNS);
}

CNBRSymbolSet::CNBRSymbolSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_NBR_SYMBOL_COLUMNS);
}

CFavoritesSet::CFavoritesSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_FAVORITES_COLUMNS);
}

CVisualRangeGroupSet::CVisualRangeGroupSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_VISUAL_RANGE_GROUP_COLUMNS);
}

CVisualRangeSet::CVisualRangeSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_VISUAL_RANGE_COLUMNS);
}

namespace
{
bool HasText(const CFormattedNumber& number)
{
    return !number.m_strText.IsEmpty();
}
} // namespace

// Without a GROUP_ID no condition is added at all, so the UWI alone never names a group.
void CDetLithologyGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_GROUP_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}

// Both depths must have text: with TOP_DEPTH "100" and BASE_DEPTH empty the filter stays empty, so
// Number's IS NULL branch is never reached from here.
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

// UWI is always part of the condition; an empty ID leaves it as UWI alone, matching every group
// row of that well.
void CGenericGroupSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("UWI", m_UWI);
    if (!m_ID.IsEmpty())
        key.Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

// GROUP_ID and FILL_ID are each optional: with only FILL_ID set the text is the UWI and FILL_ID
// conditions joined by AND, with two values.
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

// Fill types have no UWI column, so rows are named by GROUP_ID, plus FILL_ID when it is set.
void CFillTypesSet::BuildKeyFilter()
{
    CKeyFilter key;
    key.Text("GROUP_ID", m_GROUP_ID);
    if (!m_FILL_ID.IsEmpty())
        key.Text("FILL_ID", m_FILL_ID);
    key.SetKeyFilterOf(*this);
}

// Looks for a stored row with the current GROUP_ID and FILL_ID through a separate snapshot,
// leaving this set's own filter and position alone; both values are used even when empty.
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
        // Straight after Open an empty result is at BOF and EOF, so either flag means no row has
        // the key.
        BOOL bUnused = stored.IsBOF() || stored.IsEOF();
        stored.Close();
        return bUnused;
    }
    catch (const CDBException& e)
    {
        // A database error shows its text and returns FALSE, so a failed check counts as the key
        // being taken.
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_OK);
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

// Unlike the others the guard is on UWI: once it is set, GROUP_ID is added whatever its value.
void CVisualRangeSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI).Text("GROUP_ID", m_GROUP_ID);
    key.SetKeyFilterOf(*this);
}
