/*
 * Writes one well as a LAS 3.0 text file: the version and well sections, a definition and data
 * section for each KV_ table holding rows of the well or its projects, then a log definition and
 * depth-sampled log data from the well's digital curves. ExportToFile reads the start, stop, step,
 * uneven flag and depth unit that ComputeExportInterval sets from the curves' samples. A failed
 * write sets m_bFileAborted, after which writes are skipped. A database error is rolled back,
 * shown in a box, and ends the part being read. WriteTableDefinition fills m_arrExportFields,
 * which WriteTableRows uses to keep places for empty values.
 */
#include "import/WellExportCore.h"

#include "database/CExtRecordset.h"
#include "database/CXYBinary.h"
#include "database/DatabaseErrors.h"
#include "database/DateHelpers.h"
#include "database/TableFactory.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "database/tables/WellTables.h"
#include "framework/core/UiHooks.h"
#include "framework/db/CDBException.h"
#include "framework/db/CDatabase.h"
#include "import/RtfText.h"
#include "lasfile/CFormattedNumber.h"

#include <cmath>
#include <memory>

namespace
{

// Written as the well section's NULL and in place of every sample that has no value.
constexpr double kExportNull = -999.25;

// Depths that differ by less than this are one depth: far below the 2 decimals the file shows,
// far above the rounding of STRT + i x step.
constexpr double kDepthTolerance = 1e-6;

CString TwoDecimals(double dValue)
{
    return CFormattedNumber(dValue, 2).m_strText;
}

// The text of the remainder of range / step with 2 decimals, rounded.
CString RemainderText(double dRange, double dStep)
{
    return CFormattedNumber(std::fmod(dRange, dStep), 2).m_strText;
}

// A mnemonic or unit of the log definition: characters that end or split a LAS field become "_".
CString CleanLasName(CString strName, const char* pszReplaced)
{
    // Each character of pszReplaced becomes an underscore: with ";: \t{}|", the unit "m/s;x"
    // becomes "m/s_x".
    for (const char* p = pszReplaced; *p; ++p)
        strName.Replace(*p, '_');
    return strName;
}

// The label of an index line with the depth unit in place of "M": "STRT ." + unit, padded to the
// width the file's columns are laid out for (at least one blank).
CString IndexLabel(const char* pszMnemonic, const CString& strUnit, int nWidth)
{
    // With "STRT", unit "FT" and width 21, the label "STRT .FT" has 8 characters and gets 13
    // blanks; a label at or past the width still gets one.
    CString strLabel = CString(pszMnemonic) + " ." + strUnit;
    const int nPad = nWidth - strLabel.GetLength();
    strLabel += CString(' ', nPad > 0 ? nPad : 1);
    return strLabel;
}

// The curve's depth unit as a LAS unit; "M" when the curve names none.
CString CurveDepthUnit(const CDigitalCurveSet& curve)
{
    CString strUnit = curve.m_DEPTH_UNITS;
    strUnit.Trim();
    // The unit is trimmed first, so a unit of only blanks also gives "M".
    return strUnit.IsEmpty() ? CString("M") : CleanLasName(strUnit, ";: \t{}|");
}

BOOL StartsWith(const CString& strText, const char* pszPrefix)
{
    return strText.View().starts_with(pszPrefix);
}

// Opens a record object as a snapshot on its current filter.
void OpenSnapshot(CExtRecordset& set)
{
    set.Open(CRecordset::snapshot, nullptr, CRecordset::none);
}

// A filter naming the rows whose column holds the value (passed as a parameter).
CKeyFilter Equal(const char* pszColumn, const CString& strValue)
{
    CKeyFilter filter;
    filter.Text(pszColumn, strValue);
    return filter;
}

} // namespace

// Tries steps from 0.5 down by 0.01 until the range from first to last depth, taken at 2 decimals,
// is a whole number of steps, judged by the remainder's 2-decimal text being "0.00". A range of 10
// gives 0.5 at once. A candidate that reaches 0 or below without a match leaves the result uneven.
// The candidates come from repeated subtraction, so they carry binary rounding.
ExportStep FindExportStep(double dFirst, double dLast)
{
    ExportStep result;
    const double dRange = CFormattedNumber(dLast - dFirst, 2).m_dValue;
    // The first remainder is cut to 2 decimals, the later ones are rounded.
    CFormattedNumber remainder(std::trunc(std::fmod(dRange, 0.5) * 100.0) / 100.0, 2);
    double dCandidate = 0.5;
    for (;;)
    {
        if (remainder.m_strText == "0.00")
        {
            if (dCandidate > 0)
                result.dStep = dCandidate;
            else
                result.bUneven = TRUE;
            return result;
        }
        if (dCandidate <= 0)
        {
            result.bUneven = TRUE;
            return result;
        }
        dCandidate -= 0.01;
        remainder.SetValue(std::fmod(dRange, dCandidate));
    }
}

// The same search as FindExportStep, but with every remainder rounded. FALSE leaves rStep
// unchanged; a range of 10 gives 0.5.
BOOL FindIntervalStep(double dRange, double& rStep)
{
    double dCandidate = 0.5;
    CString strRemainder = RemainderText(dRange, dCandidate);
    while (strRemainder != "0.00" && dCandidate > 0)
    {
        dCandidate -= 0.01;
        strRemainder = RemainderText(dRange, dCandidate);
    }
    if (dCandidate <= 0)
        return FALSE;
    rStep = dCandidate;
    return TRUE;
}

// A range of 10 with step 0.5 leaves remainder 0.00 and is even. A range of 10.2 leaves 0.20,
// which is 0.30 short of a step, so it is uneven.
BOOL IsUnevenStep(double dRange, double dStep)
{
    if (RemainderText(dRange, dStep) == "0.00")
        return FALSE;
    // A remainder a hair below the step is a whole step lost to binary fractions (100.3 is 295
    // steps of 0.34, yet the floating remainder is 0.3399...), not an uneven interval.
    return CFormattedNumber(dStep - std::fmod(dRange, dStep), 2).m_strText != "0.00";
}

// Start 100, stop 101, step 0.5 gives 100, 100.5 and 101. The result is empty when the step is not
// positive (NaN included) or stop lies below start. An even grid ends at the last whole step,
// which is below STOP when the step does not reach it.
std::vector<double> ComputeDataDepths(double dStart, double dStop, double dStep, BOOL bUneven)
{
    std::vector<double> depths;
    if (!(dStep > 0) || dStop < dStart)
        return depths;
    // Whole steps within the interval; the small allowance keeps a STOP that the step reaches
    // only up to rounding (100.3 / 0.3399999...) from losing its last depth.
    const double dSteps = std::floor((dStop - dStart) / dStep + 1e-7);
    const long nSteps = static_cast<long>(dSteps);
    for (long i = 0; i <= nSteps; ++i)
        depths.push_back(dStart + static_cast<double>(i) * dStep);
    // Uneven with start 100, step 0.5 and stop 101.2: the grid 100, 100.5, 101 becomes 100, 100.5,
    // 100.7, 101.2. With stop 100.2 it is 100, 100.2.
    if (!bUneven || std::fabs(depths.back() - dStop) < kDepthTolerance)
        return depths;
    // Uneven: the data ends at STOP, one step after STOP - step, which replaces the last regular
    // depth. An interval shorter than one step keeps STRT rather than going below it.
    if (nSteps > 0)
        depths.back() = dStop - dStep;
    depths.push_back(dStop);
    return depths;
}

double SampleCurveAt(const CXYBinary& digits, double dDepth, double dCurveNull, double dExportNull)
{
    // Interpolates linearly between the samples the two lookups find: samples (100, 2) and (101,
    // 4) give 3 at 100.5. When either lookup finds no sample the export null is returned, and a
    // result equal to the curve's null is also written as the export null.
    const int nLow = digits.FindX(dDepth, "<=");
    const int nHigh = digits.FindX(dDepth, ">=");
    if (nLow < 0 || nHigh < 0)
        return dExportNull;
    const double xLow = digits.GetX(nLow);
    const double xHigh = digits.GetX(nHigh);
    const double yLow = digits.GetY(nLow);
    const double yHigh = digits.GetY(nHigh);
    double dValue;
    if (nLow == nHigh || NearlyEqual(xLow, xHigh))
    {
        dValue = yLow;
    }
    else
    {
        // A null sample is no value to draw a line from.
        if (NearlyEqual(yLow, dCurveNull) || NearlyEqual(yHigh, dCurveNull))
            return dExportNull;
        dValue = yLow + (yHigh - yLow) * (dDepth - xLow) / (xHigh - xLow);
    }
    if (NearlyEqual(dValue, dCurveNull))
        return dExportNull;
    return dValue;
}

CString MakeExportSectionName(const CString& strTable)
{
    // "KV_WELL" becomes "RIGSITE"; every "WELL" in the name is replaced, with or without the
    // prefix.
    CString strName = StartsWith(strTable, "KV_") ? strTable.Mid(3) : strTable;
    strName.Replace("WELL", "RIGSITE");
    return strName;
}

BOOL IsCanadianCountry(const CString& strCountry)
{
    // A well with no country counts as Canadian; every comparison ignores case.
    return strCountry.IsEmpty() || strCountry.CompareNoCase("ca") == 0 ||
           strCountry.CompareNoCase("can") == 0 || strCountry.CompareNoCase("canada") == 0;
}

BOOL IsUsCountry(const CString& strCountry)
{
    return strCountry.CompareNoCase("us") == 0 || strCountry.CompareNoCase("usa") == 0 ||
           strCountry.CompareNoCase("united states of america") == 0;
}

// Writes the well section's items after its head. The country chooses the extra lines: Canadian
// wells get CTRY CA, PROV, UWI and LIC, US wells get CTRY US, STAT, CNTY and API, and any other
// country gets none of them. Values are placed with fixed blanks, so the DATA column is not
// aligned for values of other lengths.
CString FormatWellItems(CWellSet& well)
{
    const BOOL bCanada = IsCanadianCountry(well.m_COUNTRY);
    const BOOL bUs = IsUsCountry(well.m_COUNTRY);
    CString strDate;
    FormatDateTime(well.m_SPUD_DATE, strDate, "MM/DD/YYYY");

    CString s;
    s += "COMP .               " + well.m_LICENSEE + "             : COMPANY\n";
    s += "WELL .                " + well.m_WELL_NAME + "            : WELL\n";
    s += "FLD  .                  " + well.m_FIELD_POOL_WILDCAT +
         "                          : FIELD\n";
    s += "LOC  .                 " + well.m_ASSIGNED_FIELD + "                   : LOCATION\n";
    if (bCanada)
    {
        s += "CTRY .                CA                             : COUNTRY\n";
        s +=
            "PROV .             " + well.m_PROVINCE_STATE + "                         : PROVINCE\n";
    }
    if (bUs)
    {
        s += "CTRY .                US                             : COUNTRY\n";
        s += "STAT .                " + well.m_PROVINCE_STATE +
             "                          : State\n";
        s += "CNTY .                " + well.m_COUNTY + "                         : County\n";
    }
    s += "SRVC .                " + well.m_AGENT + "         : SERVICE COMPANY\n";
    s += "DATE .               " + strDate + "                       : LOG DATE\n";
    if (bCanada)
    {
        s += "UWI  .                " + well.m_UWI + "                 : UNIQUE WELL ID\n";
        s += "LIC  .               " + well.m_WELL_NO +
             "                         : LICENSE NUMBER\n";
    }
    if (bUs)
        s += "API  .                " + well.m_UWI + "                 : API Number\n";
    s += "LATI.DEG              " + well.m_SURFACE_LATITUDE + " : Latitude  \n";
    s += "LONG.DEG            " + well.m_SURFACE_LONGITUDE + " : Longitude  \n";
    s += "GDAT .                NAD83  : Geodetic Datum\n";
    return s;
}

CString CleanDataValue(const CString& strValue)
{
    // Rich text becomes plain text first; line breaks, form feeds, commas and quotes then become
    // blanks, so a value stays one comma-delimited field on one line: "a,b" is written as "a b".
    CString strClean = IsRichTextValue(strValue) ? RtfToPlainText(strValue) : strValue;
    for (const char ch : {'\n', '\r', '\f', ',', '"'})
        strClean.Replace(ch, ' ');
    return strClean;
}

// A failure of the rollback itself is swallowed, so the box is still shown, once, for the first
// error.
void ReportExportDbError(const CDBException& e, CDatabase* pDatabase)
{
    // Nothing stays open while the box waits; on a lost connection the rollback may fail too.
    if (pDatabase != nullptr)
    {
        try
        {
            pDatabase->Rollback();
        }
        catch (const CDBException&)
        {
        }
    }
    ShowDatabaseError(e, DatabaseErrorText(e), e.m_strStateNativeOrigin, MB_OK);
}

// Walks every well in one snapshot and calls fn with its UWI and the ID of the first project whose
// PRIMARY_UWI matches, or an empty ID when none does. The project set is reopened for each well
// with that well's filter and closed before fn runs. A database error ends the walk at that well,
// after fn has run for the wells before it.
void ForEachExportWell(CDatabase* pDatabase,
                       const std::function<void(const CString& strUwi, const CString& strLog)>& fn)
{
    CWellSet wells;
    wells.m_pDatabase = pDatabase;
    CProjectSet projects;
    projects.m_pDatabase = pDatabase;
    try
    {
        OpenSnapshot(wells);
        for (; !wells.IsEOF(); wells.MoveNext())
        {
            const CString strUwi = wells.m_UWI;
            Equal("PRIMARY_UWI", strUwi).SetFilterOf(projects);
            OpenSnapshot(projects);
            const CString strLog = projects.IsEOF() ? CString() : projects.m_ID;
            projects.Close();
            fn(strUwi, strLog);
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, pDatabase);
    }
    if (projects.IsOpen())
        projects.Close();
    if (wells.IsOpen())
        wells.Close();
}

CWellExport::CWellExport(CDatabase* pDatabase, const CString& strUwi, CWellExportHost* pHost)
    : m_pDatabase(pDatabase), m_strUwi(strUwi), m_pHost(pHost)
{
}

// Opens the digital curves of this export's UWI; callers close the set.
void CWellExport::OpenCurves(CExtRecordset& curves)
{
    curves.m_pDatabase = m_pDatabase;
    Equal("UWI", m_strUwi).SetFilterOf(curves);
    OpenSnapshot(curves);
}

// Takes the smallest and largest sample depth over all curves of the well. Because dLast starts at
// 0 the stop is never below 0. A well without samples gets start -1 and stop 0, which
// FindExportStep turns into step 0.5 over a range of 1; ExportWellContents writes no log for it
// because the stop is not above 0. A database error keeps what was read before it.
void CWellExport::ComputeExportInterval(double& rFirst, double& rLast, double& rStep, double& rNull)
{
    // A flag marks "no sample yet", so that a real depth of -1 is not taken for none.
    BOOL bFirstSeen = FALSE;
    double dFirst = -1;
    double dLast = 0;
    BOOL bUnitSeen = FALSE;
    m_bExportUneven = FALSE;
    m_strExportDepthUnit = "M";
    CDigitalCurveSet curves;
    try
    {
        OpenCurves(curves);
        for (; !curves.IsEOF(); curves.MoveNext())
        {
            const CXYBinary& digits = curves.m_DIGITS;
            const int nCount = digits.GetPointCount();
            if (nCount > 0 && !bUnitSeen)
            {
                // The index lines and DEPT carry the depth unit of the curves' samples.
                bUnitSeen = TRUE;
                m_strExportDepthUnit = CurveDepthUnit(curves);
            }
            for (int i = 0; i < nCount; ++i)
            {
                const double d = digits.GetX(i);
                if (!bFirstSeen || dFirst > d)
                {
                    dFirst = d;
                    bFirstSeen = TRUE;
                }
                if (d > dLast)
                    dLast = d;
            }
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, m_pDatabase);
    }
    if (curves.IsOpen())
        curves.Close();

    m_dExportStart = dFirst;
    m_dExportStop = dLast;
    m_dExportNull = kExportNull;
    const ExportStep step = FindExportStep(dFirst, dLast);
    m_dExportStep = step.dStep;
    if (step.bUneven)
        m_bExportUneven = TRUE;
    rFirst = dFirst;
    rLast = dLast;
    rStep = m_dExportStep;
    rNull = m_dExportNull;
}

// Returns the unit ComputeExportInterval stored, when one is set; otherwise reads it from the
// first curve with samples. "M" is stored before the read, so a read that fails or finds no
// samples leaves "M".
const CString& CWellExport::DepthUnit()
{
    if (!m_strExportDepthUnit.IsEmpty())
        return m_strExportDepthUnit;
    m_strExportDepthUnit = "M";
    CDigitalCurveSet curves;
    try
    {
        OpenCurves(curves);
        for (; !curves.IsEOF(); curves.MoveNext())
        {
            if (curves.m_DIGITS.GetPointCount() > 0)
            {
                m_strExportDepthUnit = CurveDepthUnit(curves);
                break;
            }
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, m_pDatabase);
    }
    if (curves.IsOpen())
        curves.Close();
    return m_strExportDepthUnit;
}

// Returns 1 and empties strText after a write, so callers can reuse the buffer. Returns 0 and
// leaves the text as it was when the file is closed or aborted. The first failed write aborts the
// file and sets m_bFileAborted, which the section loops check to stop.
int CWellExport::WriteLine(CStdioFile& file, CString& strText)
{
    if (m_bFileAborted || !file.IsOpen())
        return 0;
    try
    {
        file.WriteString(strText);
        strText.Empty();
        return 1;
    }
    catch (const CFileException&)
    {
        file.Abort();
        m_bFileAborted = TRUE;
        return 0;
    }
}

void CWellExport::WriteVersionSection(CStdioFile& file)
{
    CString s = "~VERSION INFORMATION\n"
                "VERS.                          3.0 : CWLS LOG ASCII STANDARD -VERSION 3.0\n"
                "WRAP.                           NO : ONE LINE PER DEPTH STEP\n"
                "DLM .                        COMMA : DELIMITING CHARACTER BETWEEN DATA COLUMNS\n"
                "\n";
    WriteLine(file, s);
}

void CWellExport::WriteWellSectionHead(CStdioFile& file)
{
    CString s = "~Well Information\n"
                "#MNEM.UNIT              DATA                       DESCRIPTION\n"
                "#----- -----            ----------               -------------------------\n";
    WriteLine(file, s);
    // The three depth lines carry the curves' depth unit; the null value is no depth.
    const int nWidth = 21; // "STRT .M" and its blanks
    s = IndexLabel("STRT", DepthUnit(), nWidth) + TwoDecimals(m_dExportStart) +
        "  : First Index Value\n";
    WriteLine(file, s);
    s = IndexLabel("STOP", DepthUnit(), nWidth) + TwoDecimals(m_dExportStop) +
        "  : Last Index Value\n";
    WriteLine(file, s);
    // An uneven interval is written as STEP 0.00.
    s = IndexLabel("STEP", DepthUnit(), nWidth) +
        TwoDecimals(m_bExportUneven ? 0.0 : m_dExportStep) + "  : STEP\n";
    WriteLine(file, s);
    s = "NULL .M              " + TwoDecimals(m_dExportNull) + "  : NULL VALUE\n";
    WriteLine(file, s);
}

// modeCreate empties an existing file, so each export replaces it. Returns FALSE when the file
// cannot be opened or any write failed. m_bFileAborted is reset first because WriteLine skips
// everything while it is set.
BOOL CWellExport::ExportToFile(const CString& strPath)
{
    m_bFileAborted = FALSE;
    CStdioFile file;
    if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    try
    {
        file.SeekToEnd();
        WriteVersionSection(file);
        WriteWellSectionHead(file);
        if (!m_bFileAborted)
        {
            CString strOutput;
            ExportWellContents(strOutput, file);
        }
        // When the flag is set, Abort has already closed the file.
        if (!m_bFileAborted)
            file.Close();
    }
    catch (const CFileException&)
    {
        // Ends the export without a message; the file is closed whatever it holds.
        file.Abort();
        m_bFileAborted = TRUE;
    }
    return !m_bFileAborted;
}

// Reads in this order: the KV_ table names, the IDs of the projects whose PRIMARY_UWI is the well,
// then the well row; without a well row nothing more is written. The tables follow in catalog
// order, then the log sections, but only for a stop above 0, a start of 0 or more and a positive
// step.
void CWellExport::ExportWellContents(CString& strOutput, CStdioFile& file)
{
    CWellSet well;
    well.m_pDatabase = m_pDatabase;
    Equal("UWI", m_strUwi).SetFilterOf(well);
    CProjectSet projects;
    projects.m_pDatabase = m_pDatabase;
    Equal("PRIMARY_UWI", m_strUwi).SetFilterOf(projects);
    auto catalog = std::make_unique<CExtRecordset>(m_pDatabase);
    try
    {
        CStringArray tables;
        catalog->InitTableCatalog();
        // MariaDB and MySQL list the tables of every database the login sees unless one is named:
        // the rows are read from the current database's tables, so only those are listed.
        if (m_pDatabase->IsMariaDB())
        {
            BOOL bNone = FALSE;
            // The name of the current database becomes the catalog's qualifier parameter.
            m_pDatabase->QueryFirstValue("SELECT DATABASE()", CDBParamList(),
                                         catalog->m_strQualifierParam, bNone);
        }
        catalog->OpenTableCatalog(CRecordset::forwardOnly);
        for (; !catalog->IsEOF(); catalog->MoveNext())
        {
            // A table of the same name in another schema is listed too (PostgreSQL); the rows are
            // read by the bare name, so each name is exported once.
            const CString& strTable = catalog->m_strCatalogTable;
            bool bListed = false;
            for (int i = 0; i < tables.GetSize() && !bListed; ++i)
                bListed = tables[i] == strTable;
            if (StartsWith(strTable, "KV_") && !bListed)
                tables.Add(strTable);
        }
        catalog->Close();

        CStringArray projectIds;
        OpenSnapshot(projects);
        for (; !projects.IsEOF(); projects.MoveNext())
            projectIds.Add(projects.m_ID);
        projects.Close();

        OpenSnapshot(well);
        if (well.IsEOF())
        {
            well.Close();
            return;
        }
        // strOutput collects the well items; WriteLine empties it once they are written.
        strOutput += FormatWellItems(well);
        strOutput += "\n";
        well.Close();
        WriteLine(file, strOutput);

        for (int i = 0; i < tables.GetSize() && !m_bFileAborted; ++i)
            ExportTable(tables[i], projectIds, file);

        if (m_dExportStop > 0 && m_dExportStart >= 0 && m_dExportStep > 0 && !m_bFileAborted)
        {
            if (m_pHost != nullptr)
            {
                m_pHost->SetProgressText("Exporting curves");
                m_pHost->SetDefaultExportStep();
            }
            WriteLogDefinition(file);
            WriteLogData(file);
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, m_pDatabase);
    }
    if (catalog->IsOpen())
        catalog->Close();
    if (projects.IsOpen())
        projects.Close();
    if (well.IsOpen())
        well.Close();
}

// Skips a table with no record class. KV_PROJECT tables are filtered on PRIMARY_UWI, KV_FACIES,
// KV_GEOLOGY_DIC and KV_FAV tables are exported whole, and every other table is filtered by UWI.
// Each table ends with a blank line except KV_DIGITAL_CURVE.
void CWellExport::ExportTable(const CString& strTable, const CStringArray& projectIds,
                              CStdioFile& file)
{
    std::unique_ptr<CExtRecordset> pSet(CreateRecordsetForTable(strTable));
    if (!pSet)
        return;
    if (m_pHost != nullptr)
        m_pHost->SetProgressText("Exporting table " + strTable);
    pSet->m_pDatabase = m_pDatabase;

    CKeyFilter filter;
    if (StartsWith(strTable, "KV_PROJECT"))
        filter = Equal("PRIMARY_UWI", m_strUwi);
    else if (!StartsWith(strTable, "KV_FACIES") && !StartsWith(strTable, "KV_GEOLOGY_DIC") &&
             !StartsWith(strTable, "KV_FAV"))
        filter = Equal("UWI", m_strUwi);

    const BOOL bProjectTable =
        StartsWith(strTable, "KV_LAYER_D") || StartsWith(strTable, "KV_LOG_TRACK") ||
        StartsWith(strTable, "KV_LOG_CONFIGURATION") || StartsWith(strTable, "KV_PERCENT_FILL");
    // Project tables ignore the UWI filter: their rows are read once per project, keyed on LOG_ID
    // for KV_PERCENT_FILL itself and on PRJ_ID otherwise. The definition covers the columns of all
    // projects. The data header is written here only when some project has rows, so the row calls
    // pass FALSE.
    if (bProjectTable)
    {
        if (projectIds.GetSize() == 0)
            return;
        const char* pszKey = strTable == "KV_PERCENT_FILL" ? "LOG_ID" : "PRJ_ID";
        CString strDefinition = WriteTableDefinition(pSet.get(), Equal(pszKey, projectIds[0]), file,
                                                     pszKey, &projectIds);
        if (!strDefinition.IsEmpty())
        {
            strDefinition += "\n";
            WriteLine(file, strDefinition);
            WriteDataSectionHeader(strTable.Mid(3), file);
        }
        for (int i = 0; i < projectIds.GetSize(); ++i)
        {
            // WriteTableRows returns text only for a row it did not write, such as one cut short
            // by a database error; that row is written here with its line end.
            CString strLeft = WriteTableRows(pSet.get(), Equal(pszKey, projectIds[i]), file, FALSE);
            if (!strLeft.IsEmpty())
            {
                strLeft += "\n";
                WriteLine(file, strLeft);
            }
        }
        CString strEmpty = "\n";
        WriteLine(file, strEmpty);
        return;
    }

    CString strDefinition = WriteTableDefinition(pSet.get(), filter, file);
    if (!strDefinition.IsEmpty())
    {
        strDefinition += "\n";
        WriteLine(file, strDefinition);
    }
    CString strLeft = WriteTableRows(pSet.get(), filter, file, TRUE);
    if (strTable.CompareNoCase("KV_DIGITAL_CURVE") == 0)
    {
        if (!strLeft.IsEmpty())
        {
            strLeft += "\n\n";
            WriteLine(file, strLeft);
        }
        return;
    }
    CString strEmpty = "\n";
    WriteLine(file, strEmpty);
}

// Describes the set's columns, one line per column, from every row that passes the filter. A
// column whose description is empty for one row may be described by a later row, and the first
// description of a name stands. With key values, one pass runs per key, each replacing the filter,
// and keys without rows are skipped. Returns empty, with no section head, when no pass finds a
// row.
CString CWellExport::WriteTableDefinition(CExtRecordset* pSet, const CKeyFilter& filter,
                                          CStdioFile& file, const char* pszKeyColumn,
                                          const CStringArray* pKeyValues)
{
    if (pSet == nullptr)
        return CString();
    m_arrExportFields.RemoveAll();
    filter.SetFilterOf(*pSet);

    CString strResult;
    CStringArray lines;     // line i describes column i
    CStringArray described; // names already described
    BOOL bFound = FALSE;
    const BOOL bKeyed = pKeyValues != nullptr && pszKeyColumn != nullptr;
    const int nPasses = bKeyed ? static_cast<int>(pKeyValues->GetSize()) : 1;
    try
    {
        for (int nPass = 0; nPass < nPasses; ++nPass)
        {
            if (bKeyed)
            {
                if (pSet->IsOpen())
                    pSet->Close();
                Equal(pszKeyColumn, pKeyValues->GetAt(nPass)).SetFilterOf(*pSet);
            }
            if (!pSet->IsOpen())
                OpenSnapshot(*pSet);
            if (pSet->IsEOF())
            {
                pSet->Close();
                continue;
            }
            if (!bFound)
            {
                bFound = TRUE;
                strResult = "~" + MakeExportSectionName(pSet->GetDefaultSQL()) + "_Definition\n";
            }
            const short nColumns = pSet->GetODBCFieldCount();
            for (; !pSet->IsEOF(); pSet->MoveNext())
            {
                for (short i = 0; i < nColumns; ++i)
                {
                    const CString strLine = pSet->DescribeField(i, nullptr);
                    if (strLine.IsEmpty())
                        continue;
                    CODBCFieldInfo info;
                    pSet->GetODBCFieldInfo(i, info);
                    BOOL bKnown = FALSE;
                    for (int k = 0; k < described.GetSize() && !bKnown; ++k)
                        bKnown = described[k] == info.m_strName;
                    if (bKnown)
                        continue;
                    described.Add(info.m_strName);
                    // Stored at the column's index, so m_arrExportFields and lines follow the
                    // column order, with empty entries for columns never described.
                    m_arrExportFields.SetAtGrow(i, info.m_strName);
                    lines.SetAtGrow(i, strLine);
                }
            }
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, m_pDatabase);
    }
    if (pSet->IsOpen())
        pSet->Close();
    for (int i = 0; i < lines.GetSize(); ++i)
        strResult += lines[i];
    return strResult;
}

void CWellExport::WriteDataSectionHeader(const CString& strSection, CStdioFile& file)
{
    CString s = "~" + strSection + "_Data | " + strSection + "_Definition\n";
    WriteLine(file, s);
}

// Writes each row as one comma-separated line, appending a value after a comma. An empty value of
// a column in m_arrExportFields keeps its place with commas, so values A, empty, C give "A,,C"; an
// empty value of a column never described is left out. Returns the last line only when it was not
// written.
CString CWellExport::WriteTableRows(CExtRecordset* pSet, const CKeyFilter& filter, CStdioFile& file,
                                    BOOL bHeader)
{
    if (pSet == nullptr)
        return CString();
    CString strLine;
    try
    {
        filter.SetFilterOf(*pSet);
        if (!pSet->IsOpen())
            OpenSnapshot(*pSet);
        if (pSet->IsEOF())
        {
            pSet->Close();
            return CString();
        }
        if (bHeader)
            WriteDataSectionHeader(MakeExportSectionName(pSet->GetDefaultSQL()), file);
        const short nColumns = pSet->GetODBCFieldCount();
        const int nLastField = static_cast<int>(m_arrExportFields.GetUpperBound());
        for (; !pSet->IsEOF() && !m_bFileAborted; pSet->MoveNext())
        {
            strLine.Empty();
            for (short i = 0; i < nColumns; ++i)
            {
                const CString strValue = CleanDataValue(pSet->GetFieldValueText(i));
                const BOOL bEndsWithComma =
                    !strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == ',';
                if (!strValue.IsEmpty())
                {
                    if (!strLine.IsEmpty() && !bEndsWithComma && i != 0)
                        strLine += ",";
                    strLine += strValue;
                    continue;
                }
                CODBCFieldInfo info;
                pSet->GetODBCFieldInfo(i, info);
                for (int k = 0; k <= nLastField; ++k)
                {
                    if (info.m_strName.CompareNoCase(m_arrExportFields[k]) != 0)
                        continue;
                    if (!strLine.IsEmpty() && !bEndsWithComma)
                        strLine += ",";
                    // The last field gets no second comma, so a trailing empty value ends the line
                    // in one comma: "A,B,".
                    if (k < nLastField)
                        strLine += ",";
                    break;
                }
            }
            strLine += "\n";
            WriteLine(file, strLine);
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, m_pDatabase);
    }
    if (pSet->IsOpen())
        pSet->Close();
    return strLine;
}

// Lists DEPT with the curves' depth unit, then one line per curve with samples. Curves without
// samples are skipped by the same rule WriteLogData uses to pick its columns. Mnemonics also lose
// brackets and dots: "GR.1" becomes "GR_1".
void CWellExport::WriteLogDefinition(CStdioFile& file)
{
    CString s =
        "~Log_Definition\n" + IndexLabel("DEPT", DepthUnit(), 46) + ": DEPTH               {F}\n";
    WriteLine(file, s);
    CDigitalCurveSet curves;
    try
    {
        OpenCurves(curves);
        for (; !curves.IsEOF(); curves.MoveNext())
        {
            if (curves.m_DIGITS.GetPointCount() < 1)
                continue;
            s = CleanLasName(curves.m_ID, "[].;: \t{}|") + " ." +
                CleanLasName(curves.m_UNITS, ";: \t{}|") + "         :   \n";
            WriteLine(file, s);
        }
    }
    catch (const CDBException& e)
    {
        ReportExportDbError(e, m_pDatabase);
    }
    if (curves.IsOpen())
        curves.Close();
    s = "\n";
    WriteLine(file, s);
}

// Builds every data line in memory before writing: the first curve with samples starts each line
// with its depth, later curves append their value, all with 2 decimals. A missing curve null is
// taken as 0. A database error keeps the curves read before it. Writing stops at the first failed
// line, and with no curve the section holds only its head.
void CWellExport::WriteLogData(CStdioFile& file)
{
    const std::vector<double> depths =
        ComputeDataDepths(m_dExportStart, m_dExportStop, m_dExportStep, m_bExportUneven);
    std::vector<CString> lines;
    CString s = "~Log_Data | Log_Definition\n";
    WriteLine(file, s);
    CDigitalCurveSet curves;
    try
    {
        OpenCurves(curves);
        for (; !curves.IsEOF(); curves.MoveNext())
        {
            const CXYBinary& digits = curves.m_DIGITS;
            if (digits.GetPointCount() < 1)
                continue;
            const double dCurveNull = curves.m_NULL_VALUE.GetValueOr(0.0);
            const bool bFirstCurve = lines.empty();
            for (size_t k = 0; k < depths.size(); ++k)
            {
                const double dValue = SampleCurveAt(digits, depths[k], dCurveNull, m_dExportNull);
                if (bFirstCurve)
                    lines.push_back(TwoDecimals(depths[k]) + "," + TwoDecimals(dValue));
                else
                    lines[k] += "," + TwoDecimals(dValue);
            }
        }
        curves.Close();
    }
    catch (const CDBException& e)
    {
        if (curves.IsOpen())
            curves.Close();
        ReportExportDbError(e, m_pDatabase);
    }
    for (CString& line : lines)
    {
        line += "\n";
        if (!WriteLine(file, line))
            break;
    }
}
