/*
 * Constructs the fourteen lithology and oil-stain recordsets and builds the key filters of
 * thirteen of them; COilStainSet has none here. Keys grow in layers: a lith log is keyed by UWI
 * and ID, and an interval by UWI, LITH_LOG_ID and its two depths. A rock-type row adds
 * MAJOR_ROCK_TYPE and BEDDING_TYPE through AddRockTypeKey, and category and sub-interval rows add
 * their own columns after those six. Each key is built only when its gating members have text;
 * otherwise an empty CKeyFilter is still set on the recordset.
 */
#include "database/tables/DescriptionTables.h"

#include "database/DateHelpers.h"
#include "database/tables/KeyFilter.h"

CLithLogSet::CLithLogSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_LOG_COLUMNS);
}

CLithIntervalSet::CLithIntervalSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_INTERVAL_COLUMNS);
}

CLithRockTypeSet::CLithRockTypeSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_MAJOR_ROCK_TYPE_COLUMNS);
}

CLithCatTypeSet::CLithCatTypeSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_CATEGORY_TYPE_COLUMNS);
}

CLithCatSubInterval1Set::CLithCatSubInterval1Set(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_CATEGORY_SUBINTERVAL_1_COLUMNS);
}

CLithCatSubInterval2Set::CLithCatSubInterval2Set(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_CATEGORY_SUBINTERVAL_2_COLUMNS);
}

CLithCarbonateTextureSet::CLithCarbonateTextureSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_CARB_TEXTURE_COLUMNS);
}

CLithGrainSizeSet::CLithGrainSizeSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_GRAIN_SIZE_COLUMNS);
}

CLithOilShowSet::CLithOilShowSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_OIL_SHOW_COLUMNS);
}

CLithRockClassSet::CLithRockClassSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_CLASSIFICATION_COLUMNS);
}

CLithRockColorSet::CLithRockColorSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_ROCK_COLOR_COLUMNS);
}

CLithInterbedSet::CLithInterbedSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_INTERBEDS_COLUMNS);
}

CLithDescSummarySet::CLithDescSummarySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LITH_DESC_SUMMARY_COLUMNS);
}

COilStainSet::COilStainSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_OIL_STAINS_COLUMNS);
}

namespace
{
// A number counts as set when its text is non-empty, so text "0" is set while empty text is not.
bool HasText(const CFormattedNumber& number)
{
    return !number.m_strText.IsEmpty();
}

// The columns that name a rock type of an interval, shared by every description below it.
template <class TSet> CKeyFilter& AddRockTypeKey(CKeyFilter& key, const TSet& rs)
{
    // TSet needs members m_UWI, m_LITH_LOG_ID, m_TOP_DEPTH, m_BASE_DEPTH, m_MAJOR_ROCK_TYPE and
    // m_BEDDING_TYPE; they are found by name, so their place in the column list does not matter.
    // The returned reference lets callers keep chaining.
    key.Text("UWI", rs.m_UWI).Text("LITH_LOG_ID", rs.m_LITH_LOG_ID);
    key.Number("TOP_DEPTH", rs.m_TOP_DEPTH).Number("BASE_DEPTH", rs.m_BASE_DEPTH);
    key.Text("MAJOR_ROCK_TYPE", rs.m_MAJOR_ROCK_TYPE).Text("BEDDING_TYPE", rs.m_BEDDING_TYPE);
    return key;
}

// The key of a description over a sub-interval of a rock type: the rock type, then the
// sub-interval; only when both sub-interval depths are set.
template <class TSet> void BuildSubIntervalKey(TSet& rs)
{
    CKeyFilter key;
    if (HasText(rs.m_SUB_TOP_DEPTH) && HasText(rs.m_SUB_BASE_DEPTH))
    {
        AddRockTypeKey(key, rs);
        key.Number("SUB_TOP_DEPTH", rs.m_SUB_TOP_DEPTH);
        key.Number("SUB_BASE_DEPTH", rs.m_SUB_BASE_DEPTH);
    }
    // Runs in either case, so a row missing a sub-interval depth gets an empty key.
    key.SetKeyFilterOf(rs);
}
} // namespace

void CLithLogSet::BuildKeyFilter()
{
    CKeyFilter key;
    // ID is a TEXT column here, so IsEmpty is tested directly, unlike the numeric IDs that are
    // tested through m_strText.
    if (!m_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CLithIntervalSet::BuildKeyFilter()
{
    CKeyFilter key;
    // With top "1200.00" and base "" no column is added; both depths need text before UWI,
    // LITH_LOG_ID and the depths are keyed.
    if (HasText(m_TOP_DEPTH) && HasText(m_BASE_DEPTH))
    {
        key.Text("UWI", m_UWI).Text("LITH_LOG_ID", m_LITH_LOG_ID);
        key.Number("TOP_DEPTH", m_TOP_DEPTH).Number("BASE_DEPTH", m_BASE_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}

void CLithRockTypeSet::BuildKeyFilter()
{
    CKeyFilter key;
    // MAJOR_ROCK_TYPE gates the key, and AddRockTypeKey then adds all six rock-type columns,
    // including it.
    if (!m_MAJOR_ROCK_TYPE.IsEmpty())
        AddRockTypeKey(key, *this);
    key.SetKeyFilterOf(*this);
}

void CLithCatTypeSet::BuildKeyFilter()
{
    CKeyFilter key;
    // OBJ_TYPE gates the key; CATEGORY is added whether or not it has text.
    if (!m_OBJ_TYPE.IsEmpty())
        AddRockTypeKey(key, *this).Text("CATEGORY", m_CATEGORY).Text("OBJ_TYPE", m_OBJ_TYPE);
    key.SetKeyFilterOf(*this);
}

void CLithCatSubInterval1Set::BuildKeyFilter()
{
    CKeyFilter key;
    // The nine key columns are the first nine of this table's bind list, in the same order.
    if (HasText(m_SUB_TOP_DEPTH) && HasText(m_SUB_BASE_DEPTH))
    {
        AddRockTypeKey(key, *this).Text("CATEGORY", m_CATEGORY);
        key.Number("SUB_TOP_DEPTH", m_SUB_TOP_DEPTH).Number("SUB_BASE_DEPTH", m_SUB_BASE_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}

void CLithCatSubInterval2Set::BuildKeyFilter()
{
    CKeyFilter key;
    // OBJ_TYPE follows the sub-interval depths, giving ten key columns in bind-list order.
    if (HasText(m_SUB_TOP_DEPTH) && HasText(m_SUB_BASE_DEPTH))
    {
        AddRockTypeKey(key, *this).Text("CATEGORY", m_CATEGORY);
        key.Number("SUB_TOP_DEPTH", m_SUB_TOP_DEPTH).Number("SUB_BASE_DEPTH", m_SUB_BASE_DEPTH);
        key.Text("OBJ_TYPE", m_OBJ_TYPE);
    }
    key.SetKeyFilterOf(*this);
}

void CLithCarbonateTextureSet::BuildKeyFilter()
{
    CKeyFilter key;
    // MATRIX, the last column of this table, is keyed after the sub-interval depths, which is why
    // this set builds its own key instead of calling BuildSubIntervalKey.
    if (HasText(m_SUB_TOP_DEPTH) && HasText(m_SUB_BASE_DEPTH))
    {
        AddRockTypeKey(key, *this);
        key.Number("SUB_TOP_DEPTH", m_SUB_TOP_DEPTH).Number("SUB_BASE_DEPTH", m_SUB_BASE_DEPTH);
        key.Text("MATRIX", m_MATRIX);
    }
    key.SetKeyFilterOf(*this);
}

void CLithGrainSizeSet::BuildKeyFilter()
{
    // Grain size, oil show, classification and rock color all key on the six rock-type columns
    // plus the sub-interval depths through this one helper.
    BuildSubIntervalKey(*this);
}

void CLithOilShowSet::BuildKeyFilter()
{
    BuildSubIntervalKey(*this);
}

void CLithRockClassSet::BuildKeyFilter()
{
    BuildSubIntervalKey(*this);
}

void CLithRockColorSet::BuildKeyFilter()
{
    BuildSubIntervalKey(*this);
}

void CLithInterbedSet::BuildKeyFilter()
{
    CKeyFilter key;
    // Interbeds key on UWI alone; ID and the depths stay out.
    if (!m_UWI.IsEmpty())
        key.Text("UWI", m_UWI);
    key.SetKeyFilterOf(*this);
}

void CLithDescSummarySet::BuildKeyFilter()
{
    CKeyFilter key;
    CString strIgnored;
    // Only FormatDate's result is used, as the gate for the whole key; the text it writes to
    // strIgnored is discarded.
    if (FormatDate(m_REPORT_DATE, strIgnored, "MMM DD, YYYY"))
    {
        key.Text("UWI", m_UWI).Day("REPORT_DATE", m_REPORT_DATE);
        // TOP_DEPTH joins the key only when set; BASE_DEPTH never does.
        if (HasText(m_TOP_DEPTH))
            key.Number("TOP_DEPTH", m_TOP_DEPTH);
    }
    key.SetKeyFilterOf(*this);
}
