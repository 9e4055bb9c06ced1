// The record imports: formation tops, cores and descriptions, one record per LAS data row. Not
// built yet: Import on those data types says so.

#include "import/CImportView.h"

void CImportView::ImportCores()
{
    ShowImportNotAvailable("The core import");
}

void CImportView::ImportFormationTops()
{
    ShowImportNotAvailable("The formation top import");
}

void CImportView::ImportDescriptions()
{
    ShowImportNotAvailable("The description import");
}
