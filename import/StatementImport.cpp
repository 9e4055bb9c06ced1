// The statement imports: survey groups, surveys, DST jobs and DST periods, one inserted row per
// LAS data row. Not built yet: Import on those data types says so.

#include "import/CImportView.h"

void CImportView::ImportLas3Table()
{
    ShowImportNotAvailable("The survey and test import");
}

void CImportView::SetInsertColumns() {}

Clas3ColumnSet* CImportView::FindDataSetByName(Clas3DataSection*, const CString&)
{
    return nullptr;
}

Clas3DefinitionSet* CImportView::FindDefinitionSetByName(Clas3DataSection*, const CString&)
{
    return nullptr;
}

BOOL CImportView::ParseDateString(CString, TIMESTAMP_STRUCT& ts, const CString&)
{
    ts = TIMESTAMP_STRUCT{};
    return FALSE;
}
