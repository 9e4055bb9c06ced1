/*
 * Fills a database that already has the schema with a small set of sample rows, one group of
 * related tables at a time. Each helper opens a record set on an empty table for appending, then
 * repeats AddNew, field assignments and Update once per row. FillSampleRows runs the helpers in a
 * fixed order: the set-up row, the wells with their logs, the log layout and stored curves, the
 * survey, the formation test, and the tops and core. The first exception ends the fill, so the
 * groups after it are not written.
 */
#include "tools/make-sample-db/SampleDatabase.h"

#include "database/tables/AllTables.h"
#include "framework/db/CDBException.h"
#include "framework/db/CDatabase.h"

namespace
{
// Only year, month and day are set. Value-initialising the struct leaves hour, minute, second and
// fraction at zero, so every date is midnight.
TIMESTAMP_STRUCT Date(int nYear, int nMonth, int nDay)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<decltype(ts.year)>(nYear);
    ts.month = static_cast<decltype(ts.month)>(nMonth);
    ts.day = static_cast<decltype(ts.day)>(nDay);
    return ts;
}

// Gives every numeric field one way to be set from a double. Whole numbers such as 642 pass as
// 642.0.
void SetNumber(CFormattedNumber& number, double dValue)
{
    number.SetValue(dValue);
}

// Opens an empty table for appending rows.
template <class TSet> void OpenForAppend(TSet& set, CDatabase& db)
{
    // The set must point at the connection before Open. None of the sets here is opened without
    // it.
    set.m_pDatabase = &db;
    set.Open(CRecordset::snapshot, nullptr, CRecordset::none);
}

void AddSetupRow(CDatabase& db)
{
    // Writes exactly one row.
    CSystemSetupSet setup;
    OpenForAppend(setup, db);
    setup.AddNew();
    setup.m_KVDM_VERSION_NO = "2018";
    setup.m_INSTALL_DATE = Date(2018, 3, 1);
    setup.m_INSTALL_SITE = "SAMPLE";
    setup.m_INSTALL_STATUS = "INSTALLED";
    setup.m_MEASURE_UNITS = "METRIC";
    setup.m_STATION_ID = "WS01";
    setup.Update();
}

struct SampleWell
{
    const char* pszUwi;
    const char* pszName;
    const char* pszOperator;
    const char* pszField;
    const char* pszProvince;
    const char* pszLog;
};

// Each well gets one project row, whose ID is pszLog and whose PRIMARY_UWI is the well's UWI. The
// first well's log is kSampleLog, which the layout and curve rows use. The second well's log is
// "LAS3" and has no layout.
const SampleWell kWells[] = {
    {kSampleUwi, "ANY ET AL OIL WELL #12", "ANY OIL COMPANY LTD.", "EDAM", "SASKATCHEWAN",
     kSampleLog},
    {"100123401234W500", "ANY ET AL 12-34-12-34", "ANY OIL COMPANY INC.", "WILDCAT", "ALBERTA",
     "LAS3"},
};

void AddWellsAndLogs(CDatabase& db)
{
    CWellSet wells;
    OpenForAppend(wells, db);
    // Both sets are opened before the loop, so each pass writes a well row and then that well's
    // project row.
    CProjectSet projects;
    OpenForAppend(projects, db);
    for (const SampleWell& well : kWells)
    {
        wells.AddNew();
        wells.m_UWI = well.pszUwi;
        wells.m_WELL_NAME = well.pszName;
        wells.m_OPERATOR = well.pszOperator;
        // The licensee is filled with the operator's name.
        wells.m_LICENSEE = well.pszOperator;
        wells.m_ASSIGNED_FIELD = well.pszField;
        wells.m_PROVINCE_STATE = well.pszProvince;
        wells.m_COUNTRY = "CANADA";
        wells.m_STORAGE_UNITS = "METRIC";
        wells.m_SPUD_DATE = Date(1988, 12, 1);
        SetNumber(wells.m_KB_ELEV, 642);
        SetNumber(wells.m_GROUND_ELEV, 637);
        SetNumber(wells.m_DRILL_TOTAL_DEPTH, 1700);
        wells.Update();

        projects.AddNew();
        projects.m_ID = well.pszLog;
        projects.m_OBJ_TYPE = "vert";
        projects.m_REMARK = "Sample log";
        projects.m_CREATOR = "SAMPLE";
        projects.m_CREATION_DATE = Date(2018, 3, 1);
        projects.m_PRIMARY_UWI = well.pszUwi;
        projects.m_MEASURE_UNITS = "M";
        projects.Update();
    }
}

// A curve of the 1.2 sample file, a few of its samples.
struct SampleCurve
{
    const char* pszId;
    const char* pszUnits;
    bool bStored;
    double adValues[3];
};

// All four entries get a layer row, but only DT and RHOB (bStored) get a stored curve row. The
// value arrays of NPHI and ILD are zero-filled and never read.
const SampleCurve kCurves[] = {
    {"DT", "US/M", true, {123.45, 123.45, 123.45}},
    {"RHOB", "K/M3", true, {2550, 2550, 2550}},
    {"NPHI", "V/V", false, {}},
    {"ILD", "OHMM", false, {}},
};

void AddLogLayout(CDatabase& db)
{
    CLogConfigSet config;
    OpenForAppend(config, db);
    config.AddNew();
    config.m_PRJ_ID = kSampleLog;
    config.m_ID = "DEFAULT";
    SetNumber(config.m_SEQ_NO, 1);
    SetNumber(config.m_LOG_SCALE, 240);
    SetNumber(config.m_TOP_DEPTH, 1660);
    SetNumber(config.m_BASE_DEPTH, 1670);
    config.Update();

    CLogTrackSet track;
    OpenForAppend(track, db);
    track.AddNew();
    track.m_PRJ_ID = kSampleLog;
    track.m_LOG_CONFIG_ID = "DEFAULT";
    track.m_ID = "TRACK 1";
    SetNumber(track.m_SEQ_NO, 1);
    SetNumber(track.m_WIDTH, 2);
    track.m_LEFT_BORDER = "Y";
    track.m_RIGHT_BORDER = "Y";
    track.m_SHOW_HEADER_BORDER = "Y";
    track.Update();

    CLogLayerSet layers;
    OpenForAppend(layers, db);
    CDigitalCurveSet curves;
    OpenForAppend(curves, db);
    // Layers are numbered in table order: DT 1, RHOB 2, NPHI 3, ILD 4.
    int nSeq = 1;
    for (const SampleCurve& curve : kCurves)
    {
        layers.AddNew();
        layers.m_PRJ_ID = kSampleLog;
        layers.m_LOG_CONFIG_ID = "DEFAULT";
        layers.m_TRACK_ID = "TRACK 1";
        layers.m_ID = curve.pszId;
        SetNumber(layers.m_OBJ_TYPE, 1); // a curve layer
        SetNumber(layers.m_SEQ_NO, nSeq++);
        layers.m_KV_DIGITAL_CURVE_ID = curve.pszId;
        layers.m_UWI = kSampleUwi;
        layers.m_MEASURE_UNITS = curve.pszUnits;
        SetNumber(layers.m_BITMASK, 5);
        layers.Update();

        // An unstored curve leaves a layer that names a curve with no row.
        if (!curve.bStored)
            continue;
        curves.AddNew();
        curves.m_UWI = kSampleUwi;
        curves.m_ID = curve.pszId;
        curves.m_UNITS = curve.pszUnits;
        curves.m_DEPTH_UNITS = "M";
        SetNumber(curves.m_NULL_VALUE, -999.25);
        curves.m_REMARK = "Sample curve";
        // Three depths, 0.125 apart from 1669.75 to 1670.0, each paired with the value at the same
        // index. These depths lie just within the layout's base depth of 1670.
        const double adDepths[] = {1669.75, 1669.875, 1670.0};
        for (int i = 0; i < 3; ++i)
            curves.m_DIGITS.InsertPoint(adDepths[i], curve.adValues[i]);
        // InsertPoint fills the samples field in place. These two calls mark the field as holding
        // a value and as changed before Update writes the row.
        curves.SetFieldNull(&curves.m_DIGITS, FALSE);
        curves.SetFieldDirty(&curves.m_DIGITS);
        curves.Update();
    }
}

void AddSurveyGroup(CDatabase& db)
{
    CDirSurveySet survey;
    OpenForAppend(survey, db);
    survey.AddNew();
    survey.m_UWI = kSampleUwi;
    survey.m_ID = "SURVEY 1";
    survey.m_SURVEY_COMPANY = "ANY SURVEY COMPANY LTD.";
    survey.m_SURVEY_TYPE = "MWD";
    survey.m_CALCULATION_METHOD = "MINIMUM CURVATURE";
    survey.m_SURVEY_DATE = Date(1988, 12, 20);
    SetNumber(survey.m_VERT_SECTION_PLANE, 6);
    survey.m_PROGNOSIS = "N";
    survey.Update();

    CDirSurveyPointSet points;
    OpenForAppend(points, db);
    // The depths and angles are read by index, so each station i takes adDepths[i] and
    // adAngles[i]. Measured and true vertical depth are given the same value at each station.
    const double adDepths[] = {0, 500, 1000};
    const double adAngles[] = {0, 0.5, 1.25};
    for (int i = 0; i < 3; ++i)
    {
        points.AddNew();
        points.m_UWI = kSampleUwi;
        points.m_DIR_SURVEY_ID = "SURVEY 1";
        SetNumber(points.m_MEASURED_DEPTH, adDepths[i]);
        SetNumber(points.m_TV_DEPTH, adDepths[i]);
        SetNumber(points.m_DEVIATION_ANGLE, adAngles[i]);
        SetNumber(points.m_DEVIATION_AZIMUTH, 45);
        points.Update();
    }
}

void AddFormationTest(CDatabase& db)
{
    CWellTestSet test;
    OpenForAppend(test, db);
    test.AddNew();
    test.m_UWI = kSampleUwi;
    SetNumber(test.m_RUN_NO, 1);
    test.m_TEST_NO = "1";
    test.m_TEST_TYPE = "DST";
    test.m_TEST_DATE = Date(1988, 12, 18);
    test.m_TESTING_COMPANY = "ANY TESTING COMPANY LTD.";
    SetNumber(test.m_TOP_DEPTH, 1655);
    SetNumber(test.m_BASE_DEPTH, 1668);
    test.Update();

    // The period repeats the test's UWI, run, number and type, which tie it to the test row
    // written above.
    CWellTestPeriodSet period;
    OpenForAppend(period, db);
    period.AddNew();
    period.m_UWI = kSampleUwi;
    SetNumber(period.m_RUN_NO, 1);
    period.m_TEST_NO = "1";
    period.m_TEST_TYPE = "DST";
    SetNumber(period.m_PERIOD_OBS_NO, 1);
    period.m_PERIOD_TYPE = "INITIAL FLOW";
    SetNumber(period.m_DURATION, 10);
    period.Update();
}

void AddTopsAndCore(CDatabase& db)
{
    CFormationSet tops;
    OpenForAppend(tops, db);
    const char* const apszTops[] = {"MANNVILLE", "WASECA"};
    const double adDepths[] = {1661.5, 1666.0};
    for (int i = 0; i < 2; ++i)
    {
        tops.AddNew();
        tops.m_UWI = kSampleUwi;
        tops.m_FORMATION = apszTops[i];
        SetNumber(tops.m_LOG_TOP_MD, adDepths[i]);
        // AssignNextID gives the top its ID within the well. A false result is turned into a
        // CDBException, so the caller reports it like any other database error.
        if (!tops.AssignNextID())
            AfxThrowDBException(AFX_SQL_ERROR, "The formation top could not be numbered.",
                                "FillSampleRows");
        tops.Update();
    }

    CWellCoreSet core;
    OpenForAppend(core, db);
    core.AddNew();
    core.m_UWI = kSampleUwi;
    core.m_ID = "1";
    core.m_FORMATION = "WASECA";
    SetNumber(core.m_TOP_DEPTH, 1664);
    SetNumber(core.m_BASE_DEPTH, 1668);
    SetNumber(core.m_RECOVERED_AMOUNT, 3.8);
    core.Update();
}
} // namespace

// Each helper opens its own sets, so rows from one group are written before the next group's sets
// are opened.
void FillSampleRows(CDatabase& db)
{
    AddSetupRow(db);
    AddWellsAndLogs(db);
    AddLogLayout(db);
    AddSurveyGroup(db);
    AddFormationTest(db);
    AddTopsAndCore(db);
}
