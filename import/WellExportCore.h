#pragma once
// The LAS 3.0 export of one well: the version and well sections, one definition and one data
// section per table that holds rows of the well, and the well's digital curves resampled to a
// regular depth step as the log. This is the export's logic without windows: the import view asks
// for the file name and the interval, shows the progress window, and runs it through CWellExport.

#include "database/tables/KeyFilter.h"
#include "framework/core/CStdioFile.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"

#include <functional>
#include <vector>

class CDatabase;
class CDBException;
class CExtRecordset;
class CWellSet;
class CXYBinary;

// What the export asks of the window that runs it.
class CWellExportHost
{
public:
    virtual ~CWellExportHost() = default;
    // The progress window's text (the host ignores it when it shows none).
    virtual void SetProgressText(const CString& strText) {}
    // The import screen's step returns to its default before the curves are written.
    virtual void SetDefaultExportStep() {}
};

// The step search over a depth range: 0.5, then 0.49, 0.48, ... down to the first candidate that
// divides the range (rounded to 2 decimals) with a remainder that shows as "0.00". When none does,
// the step stays 0.5 and the range is uneven.
struct ExportStep
{
    double dStep = 0.5;
    BOOL bUneven = FALSE;
};
ExportStep FindExportStep(double dFirst, double dLast);

// The options dialog's search after an interval change: the same candidates over the unrounded
// range. TRUE with the step found, FALSE (rStep untouched) when no candidate divides the range.
BOOL FindIntervalStep(double dRange, double& rStep);

// TRUE when the range is not a whole number of steps: the remainder shows neither as "0.00" nor as
// the whole step.
BOOL IsUnevenStep(double dRange, double dStep);

// The depths of the log data lines: STRT + i x step while not beyond STOP. With the uneven mark,
// the last regular depth below STOP is replaced by STOP - step and STOP follows, so the data ends
// exactly at STOP. Computed from the index, so the list always ends and rounding cannot drop the
// last depth. Empty for a step of zero or less, or a STOP below STRT.
std::vector<double> ComputeDataDepths(double dStart, double dStop, double dStep, BOOL bUneven);

// The curve's value at a depth: the sample there, or the linear interpolation between the samples
// on either side. The export's null value when the depth lies outside the samples, when a
// neighbouring sample is the curve's null value, or when the value is the curve's null value.
double SampleCurveAt(const CXYBinary& digits, double dDepth, double dCurveNull, double dExportNull);

// The LAS section name of a table: without its leading "KV_", with every "WELL" as "RIGSITE"
// (KV_WELL_CORE -> RIGSITE_CORE).
CString MakeExportSectionName(const CString& strTable);

// Country tests of the well section: an empty COUNTRY counts as Canadian.
BOOL IsCanadianCountry(const CString& strCountry);
BOOL IsUsCountry(const CString& strCountry);

// The well items of the ~Well section for the current row of the well set, each line ending with
// "\n".
CString FormatWellItems(CWellSet& well);

// A table value as it goes into a comma-separated data line: rich text as its plain text, and each
// line feed, carriage return, form feed, comma and double quote as a blank.
CString CleanDataValue(const CString& strValue);

// The wells the all-wells export visits, in the order read: each well's UWI with the ID of its
// first project ("" when it has none). A database error shows its box, rolls back and ends the
// walk.
void ForEachExportWell(CDatabase* pDatabase,
                       const std::function<void(const CString& strUwi, const CString& strLog)>& fn);

// The database error box of the export: the driver's text, captioned with its state; then the
// connection's transaction is rolled back.
void ReportExportDbError(const CDBException& e, CDatabase* pDatabase);

class CWellExport
{
public:
    CWellExport(CDatabase* pDatabase, const CString& strUwi, CWellExportHost* pHost = nullptr);

    // Sets the interval, the null value and the step from the well's digital curves; the depth
    // unit is the first curve's own. The references receive the first and last depth, the step and
    // the null value. A database error shows its box; what was found until then stands.
    void ComputeExportInterval(double& rFirst, double& rLast, double& rStep, double& rNull);

    // Writes the whole file: creates or empties it, then version section, well section, tables
    // and log. FALSE when the file could not be opened or a write failed (the file is closed
    // then); database errors show their box and end only the part that raised them.
    BOOL ExportToFile(const CString& strPath);

    // The parts of the file, in the order the export writes them.
    void WriteVersionSection(CStdioFile& file);
    void WriteWellSectionHead(CStdioFile& file);
    void ExportWellContents(CString& strOutput, CStdioFile& file);
    // The definition section of a table ("" when it holds no row under the filter); with key
    // values, one pass per value with the key column equal to it. Fills m_arrExportFields.
    CString WriteTableDefinition(CExtRecordset* pSet, const CKeyFilter& filter, CStdioFile& file,
                                 const char* pszKeyColumn = nullptr,
                                 const CStringArray* pKeyValues = nullptr);
    // Writes the data lines of the rows under the filter (with the section header first when
    // asked); returns the text a failed write left unwritten.
    CString WriteTableRows(CExtRecordset* pSet, const CKeyFilter& filter, CStdioFile& file,
                           BOOL bHeader);
    void WriteDataSectionHeader(const CString& strSection, CStdioFile& file);
    void WriteLogDefinition(CStdioFile& file);
    void WriteLogData(CStdioFile& file);
    // Writes the text: 1 and the text emptied on success; on a file error the file is aborted
    // (closed without further errors) and 0 is returned with the text kept. Nothing is written to
    // a file once it was aborted.
    int WriteLine(CStdioFile& file, CString& strText);

    CDatabase* m_pDatabase;
    CString m_strUwi;
    CWellExportHost* m_pHost;

    double m_dExportStep = 0.0;
    double m_dExportStart = 0.0;
    double m_dExportStop = 0.0;
    double m_dExportNull = 0.0;
    BOOL m_bExportUneven = FALSE;
    // The depth unit of the index lines and of DEPT: the curves' own ("M" when they name none);
    // found by ComputeExportInterval, or by DepthUnit when that did not run.
    CString m_strExportDepthUnit;
    // Names of the columns the last definition section described, each at its column's index.
    CStringArray m_arrExportFields;
    BOOL m_bFileAborted = FALSE;

    const CString& DepthUnit();

private:
    // Opens the well's digital curves (filter on UWI) as a snapshot.
    void OpenCurves(CExtRecordset& curves);
    void ExportTable(const CString& strTable, const CStringArray& projectIds, CStdioFile& file);
};
