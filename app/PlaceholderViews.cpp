#include "app/PlaceholderViews.h"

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
    while (list.DeleteColumn(0))
        ;
    list.InsertColumn(0, "Section", LVCFMT_LEFT, 200);
}

const CRuntimeClass* LeftPaneViewClass()
{
    return RUNTIME_CLASS(CPlaceholderTreeView);
}
const CRuntimeClass* SectionPaneViewClass()
{
    return RUNTIME_CLASS(CPlaceholderListView);
}
const CRuntimeClass* ImportPaneViewClass()
{
    return RUNTIME_CLASS(CPlaceholderFormView);
}

CListView* AsSectionTable(CWnd* pPane)
{
    return dynamic_cast<CPlaceholderListView*>(pPane);
}

void ImportViewUpdateAndRefresh(CImportView*) {}
void ImportViewLoadMappingFile(CImportView*) {}
void ImportViewSaveMappingFile(CImportView*) {}
void ImportViewResetIntervalFromLas(CImportView*) {}

BOOL RunChooseWellLogDialog(CString&, CString&)
{
    return FALSE;
}
