#pragma once
// What the main frame and the application need of the views that fill the panes and of the
// dialogs the views' code provides; the frame and the application reach the views only through
// these.

#include "framework/ui/AfxWin.h"

class CImportView;

// Runtime classes of the three panes: the section tree (left), the section table (top right) and
// the import form (bottom right).
const CRuntimeClass* LeftPaneViewClass();
const CRuntimeClass* SectionPaneViewClass();
const CRuntimeClass* ImportPaneViewClass();

// The section table as a list view, when the pane holds one.
CListView* AsSectionTable(CWnd* pPane);

// The import form's operations the application and the document call (each does nothing with a
// NULL view).
void ImportViewUpdateAndRefresh(CImportView* pView);
void ImportViewLoadMappingFile(CImportView* pView);
void ImportViewSaveMappingFile(CImportView* pView);
void ImportViewResetIntervalFromLas(CImportView* pView);

// Runs the well and log chooser modally; TRUE on OK with the chosen log and well.
BOOL RunChooseWellLogDialog(CString& strLog, CString& strUwi);
