#include "app/PaneViews.h"

#include "app/CLeftView.h"
#include "app/CWelvetrixView.h"

const CRuntimeClass* LeftPaneViewClass()
{
    return RUNTIME_CLASS(CLeftView);
}
const CRuntimeClass* SectionPaneViewClass()
{
    return RUNTIME_CLASS(CWelvetrixView);
}

CListView* AsSectionTable(CWnd* pPane)
{
    return dynamic_cast<CWelvetrixView*>(pPane);
}

// The import pane's view, its operations and the well and log chooser: import/CImportView.cpp.
