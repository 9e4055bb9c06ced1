// The LAS 3.0 export of a well's data. Not built yet: the export says so.

#include "import/CImportView.h"

void CImportView::ExportAllWells()
{
    ShowImportNotAvailable("The LAS 3.0 well export");
}

void CImportView::ExportWellToLas3()
{
    ShowImportNotAvailable("The LAS 3.0 well export");
}

void CImportView::ComputeExportInterval(double&, double&, double&, double&) {}

void CImportView::ExportWellContents(CString&, CStdioFile&) {}

CString CImportView::WriteTableDefinition(CExtRecordset*, const CKeyFilter&, CStdioFile&,
                                          const char*, const CStringArray*)
{
    return CString();
}

CString CImportView::WriteTableRows(CExtRecordset*, const CKeyFilter&, CStdioFile&, BOOL)
{
    return CString();
}

void CImportView::WriteDataSectionHeader(const CString&, CStdioFile&) {}

void CImportView::WriteLogDefinition(CStdioFile&) {}

void CImportView::WriteLogData(CStdioFile&) {}

int CImportView::WriteLine(CStdioFile&, CString&)
{
    return 0;
}

void CImportView::SetDefaultExportStep()
{
    m_dStep = 0.5;
}
