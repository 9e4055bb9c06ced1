/*
 * Turns a table name known only at run time into a new record object by walking a constant array
 * of name and maker pairs. The first entry whose name equals strTable has its maker called. Each
 * maker is one instance of MakeSet, which builds that entry's class on the heap with a null
 * database. No state is kept between calls. The array is written out by hand rather than expanded
 * from KV_ALL_TABLES, so a table added to that list is not found here until it gets an entry of
 * its own.
 */
#include "database/TableFactory.h"

#include "database/tables/AllTables.h"

namespace
{

// One instance per record class gives every entry a plain function of one and the same type, which
// lets the whole array be constexpr. The object gets no database; the set-up check shows the
// pattern for such an object, setting m_pDatabase before calling Open.
template <class TSet> CExtRecordset* MakeSet()
{
    return new TSet(nullptr);
}

// A table name and the function that builds its record class; pszTable points at a string literal,
// so the array owns no memory.
struct TableKey
{
    const char* pszTable;
    // Hands the new object back through its CExtRecordset base, so MakeSet<TSet> compiles only for
    // a class derived from it.
    CExtRecordset* (*pfnMake)();
};

// Every table that a name can open, in the order names are tried. KV_LITH_CARB_TEX is the short
// second name of KV_LITH_CARB_TEXTURE. The set-up row (KV_SYSTEM_SETUP) and the curve digits
// (KV_DIGITAL_CURVE_DIGIT) have no key: no caller makes them by name.
constexpr TableKey kTableKeys[] = {
    {"KV_MDT_RUN", &MakeSet<CMdtRunSet>},
    {"KV_MDT", &MakeSet<CMDTSet>},
    {"KV_MULTICURVE_ARRAY_GROUP", &MakeSet<CMultiArrayGroupSet>},
    {"KV_MULTICURVE_ARRAY", &MakeSet<CMultiArraySet>},
    {"KV_RCH_FONTS", &MakeSet<CRichFontSet>},
    {"KV_LAYER_DISPLAY", &MakeSet<CLayerDisplaySet>},
    {"KV_PROJECT", &MakeSet<CProjectSet>},
    {"KV_LOG_CONFIGURATION", &MakeSet<CLogConfigSet>},
    {"KV_LOG_TRACK", &MakeSet<CLogTrackSet>},
    {"KV_LOG_LAYER", &MakeSet<CLogLayerSet>},
    {"KV_WELL", &MakeSet<CWellSet>},
    {"KV_WELL_SECTION", &MakeSet<CWellSectionSet>},
    {"KV_MORNING_REPORT", &MakeSet<CMorningReportSet>},
    {"KV_LITH_DESC_SUMMARY", &MakeSet<CLithDescSummarySet>},
    {"KV_GAS_SUMMARY", &MakeSet<CGasSummarySet>},
    {"KV_DRILLING_SCHEDULE", &MakeSet<CDrillingScheduleSet>},
    {"KV_DIGITAL_CURVE", &MakeSet<CDigitalCurveSet>},
    {"KV_DIGITAL_CURVE_SCALE", &MakeSet<CDigitalCurveScaleSet>},
    {"KV_DIGITAL_CURVE_DATA", &MakeSet<CDigitalCurveDataSet>},
    {"KV_SAMPLE_DESCRIPTION", &MakeSet<CSampleDescSet>},
    {"KV_SAMPLE_CATEGORY_DATA", &MakeSet<CSampleDataSet>},
    {"KV_GEOLOGY_DESC_TEXT", &MakeSet<CGeologyDescTextSet>},
    {"KV_LITH_LOG", &MakeSet<CLithLogSet>},
    {"KV_LITH_INTERVAL", &MakeSet<CLithIntervalSet>},
    {"KV_LITH_MAJOR_ROCK_TYPE", &MakeSet<CLithRockTypeSet>},
    {"KV_LITH_ROCK_COLOR", &MakeSet<CLithRockColorSet>},
    {"KV_LITH_GRAIN_SIZE", &MakeSet<CLithGrainSizeSet>},
    {"KV_LITH_CLASSIFICATION", &MakeSet<CLithRockClassSet>},
    {"KV_LITH_OIL_SHOW", &MakeSet<CLithOilShowSet>},
    {"KV_LITH_CATEGORY_SUBINTERVAL_1", &MakeSet<CLithCatSubInterval1Set>},
    {"KV_LITH_CATEGORY_SUBINTERVAL_2", &MakeSet<CLithCatSubInterval2Set>},
    {"KV_LITH_CATEGORY_TYPE", &MakeSet<CLithCatTypeSet>},
    {"KV_WELL_ABANDONMENT_PLUG", &MakeSet<CAbandonmentPlugSet>},
    {"KV_BIT_RECORD", &MakeSet<CBitRecordSet>},
    {"KV_WELL_CASING_STRING", &MakeSet<CCasingStringSet>},
    {"KV_WELL_CORE", &MakeSet<CWellCoreSet>},
    {"KV_DIRECTIONAL_SURVEY", &MakeSet<CDirSurveySet>},
    {"KV_DIRECTIONAL_SURVEY_POINT", &MakeSet<CDirSurveyPointSet>},
    {"KV_FORMATION", &MakeSet<CFormationSet>},
    {"KV_MUD_TYPE", &MakeSet<CMudTypeSet>},
    {"KV_WELL_FORMATION_TEST", &MakeSet<CWellTestSet>},
    {"KV_WELL_TEST_PERIOD", &MakeSet<CWellTestPeriodSet>},
    {"KV_WELL_LOG_JOB", &MakeSet<CWirelineLoggingSet>},
    {"KV_WELL_LOG_TRIP", &MakeSet<CWirelineTripSet>},
    {"KV_WORK_SCHEDULE", &MakeSet<CWorkScheduleSet>},
    {"KV_DET_LITHOLOGY_GROUP", &MakeSet<CDetLithologyGroupSet>},
    {"KV_DET_LITHOLOGY", &MakeSet<CDetLithologySet>},
    {"KV_DET_ACCESSARY", &MakeSet<CDetAccessorySet>},
    {"KV_DET_LITHOLOGY_SCALE", &MakeSet<CDetLithScaleSet>},
    {"KV_SLIDE_ROTATE", &MakeSet<CSlideRotateSet>},
    {"KV_CURVE_ANALYSIS", &MakeSet<CCurveAnalysisSet>},
    {"KV_CURVE_ANALYSIS_SCALE", &MakeSet<CCurveAnalysisScaleSet>},
    {"KV_NBR_SYMBOL", &MakeSet<CNBRSymbolSet>},
    {"KV_OIL_STAINS", &MakeSet<COilStainSet>},
    {"KV_GRAPHICS", &MakeSet<CGraphicsSet>},
    {"KV_LITH_CARB_TEX", &MakeSet<CLithCarbonateTextureSet>},
    {"KV_LITH_CARB_TEXTURE", &MakeSet<CLithCarbonateTextureSet>},
    {"KV_GEO_PERMEABILITY", &MakeSet<CGeoPermeabilitySet>},
    {"KV_CORE_PERMEABILITY", &MakeSet<CCorePermeabilitySet>},
    {"KV_SIDEWALL_CORE", &MakeSet<CSideWallCoreSet>},
    {"KV_SIDEWALL_CORE_RUN", &MakeSet<CSideWallCoreRunSet>},
    {"KV_GENERIC_CATEGORY", &MakeSet<CGenericSet>},
    {"KV_GENERIC_CATEGORY_GROUP", &MakeSet<CGenericGroupSet>},
    {"KV_FACIES_FILL_TYPES", &MakeSet<CFillTypesSet>},
    {"KV_PERCENT_LAYER", &MakeSet<CPercentSet>},
    {"KV_PERCENT_FILL", &MakeSet<CPercentFillSet>},
    {"KV_CORE_HEADER", &MakeSet<CCoreHeaderSet>},
    {"KV_CORE_BOX_DATA", &MakeSet<CCoreBoxSet>},
    {"KV_CORE_ROW_DATA", &MakeSet<CCoreRowSet>},
    {"KV_LITH_INTERBEDS", &MakeSet<CLithInterbedSet>},
    {"KV_CORE_PLUG_DATA", &MakeSet<CCorePlugDataSet>},
    {"KV_CORE_PLUG_DATA_GROUP", &MakeSet<CCorePlugGroupSet>},
    {"KV_RTF_ANNOTATION", &MakeSet<CRTFAnnotationSet>},
    {"KV_DIP_METER", &MakeSet<CDipMeterSet>},
    {"KV_DIP_METER_GROUP", &MakeSet<CDipMeterGroupSet>},
    {"KV_VISUAL_RANGE", &MakeSet<CVisualRangeSet>},
    {"KV_VISUAL_RANGE_GROUP", &MakeSet<CVisualRangeGroupSet>},
    {"KV_FAVORITES", &MakeSet<CFavoritesSet>},
    {"KV_LINKS", &MakeSet<CLinksSet>},
};

} // namespace

// A linear walk over kTableKeys. Names must match whole and no name is listed twice, so the order
// only sets how many names are compared: "KV_MDT" is not caught by the earlier "KV_MDT_RUN". Both
// KV_LITH_CARB_TEX and KV_LITH_CARB_TEXTURE build a CLithCarbonateTextureSet.
CExtRecordset* CreateRecordsetForTable(const CString& strTable)
{
    for (const TableKey& key : kTableKeys)
    {
        // Zero means the names are equal, so "kv_well" builds a CWellSet just as "KV_WELL" does.
        if (strTable.CompareNoCase(key.pszTable) == 0)
            return key.pfnMake();
    }
    // Reached for an empty name and for every table without an entry, KV_SYSTEM_SETUP among them;
    // the caller must check for null before using the result.
    return nullptr;
}
