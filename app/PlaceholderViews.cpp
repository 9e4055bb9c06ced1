/*
 * Gives the panes their views: the tree and list views below each show only their pane's name
 * after clearing what they held, and the left and section panes get the section tree and section
 * table classes.
 */
#include "app/PlaceholderViews.h"

#include "app/CLeftView.h"
#include "app/CWelvetrixView.h"
#include "app/PaneViews.h"

IMPLEMENT_DYNCREATE(CPlaceholderTreeView, CTreeView)
IMPLEMENT_DYNCREATE(CPlaceholderListView, CListView)
IMPLEMENT_DYNCREATE(CPlaceholderFormView, CView)

void CPlaceholderTreeView::OnInitialUpdate()
{
    CTreeView::OnInitialUpdate();
    GetTreeCtrl().DeleteAllItems();
    GetTreeCtrl().InsertItem("Sections");
}

void CPlaceholderListView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    // Removes the first column until none is left, so a repeated initial update still ends with
    // one column.
    while (list.DeleteColumn(0))
        ;
    list.InsertColumn(0, "Section", LVCFMT_LEFT, 200);
}

const CRuntimeClass* LeftPaneViewClass() { return RUNTIME_CLASS(CLeftView); }
const CRuntimeClass* SectionPaneViewClass() { return RUNTIME_CLASS(CWelvetrixView); }

// Yields NULL when the pane holds any other view, such as the placeholder list.
CListView* AsSectionTable(CWnd* pPane) { return dynamic_cast<CWelvetrixView*>(pPane); }

// The import pane's view, its operations and the well and log chooser: import/CImportView.cpp.
