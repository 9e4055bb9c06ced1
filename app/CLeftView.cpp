#include "app/CLeftView.h"

#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "import/CExtFormView.h"

namespace
{
CWelvetrixApp* App()
{
    return static_cast<CWelvetrixApp*>(AfxGetApp());
}

// The file name without folder and extension; blanks are kept.
CString BareFileName(const CString& strPath)
{
    CString strName =
        strPath.Mid(std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\')) + 1);
    int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

// The data section a file is opened on: a LAS 3.0 log data section, a LAS 2.0 "ascii" section,
// or any section whose name begins with 'a'.
bool IsDataSectionName(CString strName)
{
    strName.MakeLower();
    return strName.Find("log_data") >= 0 || strName.Find("ascii") >= 0 || strName.Left(1) == "a";
}
} // namespace

IMPLEMENT_DYNCREATE(CLeftView, CTreeView)

BEGIN_MESSAGE_MAP(CLeftView, CTreeView)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_SETFOCUS, OnSetFocusNotify)
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_DESTROY()
ON_WM_HELPINFO()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CLeftView::~CLeftView()
{
    if (m_pDragImage)
        EndDragImage();
}

CWelvetrixDoc* CLeftView::GetDocument() const
{
    return static_cast<CWelvetrixDoc*>(m_pDocument);
}

void CLeftView::OnInitialUpdate()
{
    CTreeView::OnInitialUpdate();
    CTreeCtrl& tree = GetTreeCtrl();

    auto pImageList = std::make_unique<CImageList>();
    pImageList->Create(20, 16, ILC_COLOR, 2, 0);
    for (UINT nBitmap : {130u, 131u, 134u, 132u, 133u, 135u})
    {
        CBitmap bitmap;
        bitmap.LoadBitmap(nBitmap);
        pImageList->Add(&bitmap, RGB(0, 0, 0));
    }
    tree.SetImageList(pImageList.get(), TVSIL_NORMAL);
    m_pImageList = std::move(pImageList);

    ModifyStyle(0, TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_SINGLEEXPAND);
    FillTree();
}

void CLeftView::FillTree()
{
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    CWelvetrixDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CLas3& las = pDoc->m_las;

    CLasHeaderInfo info;
    las.GetWellInfo(&info);
    // A document without a file (before the first open, and after New) names none: the root
    // must not go on naming the file that was closed.
    m_strFileName = info.m_strPath.IsEmpty() ? CString(kNoFileName) : BareFileName(info.m_strPath);

    HTREEITEM hRoot = tree.InsertItem(m_strFileName, IMAGE_ROOT, IMAGE_ROOT, TVI_ROOT, TVI_LAST);
    if (info.m_strPath.IsEmpty())
        return;

    HTREEITEM hSelect = nullptr;
    HTREEITEM hShown = nullptr; // the section the table and the import form show now
    const CString& strShownKey = App()->m_strSectionKey;
    for (int i = 0; i < las.GetSectionCount(); ++i)
    {
        CString strName = las.GetSectionName(i);
        HTREEITEM hItem = tree.InsertItem(strName, IMAGE_SECTION, IMAGE_SECTION, hRoot, TVI_LAST);
        // A placeholder child, so that the section shows as expandable.
        tree.InsertItem("", hItem, TVI_LAST);
        if (IsDataSectionName(strName))
            hSelect = hItem;
        if (!hShown && !strShownKey.IsEmpty() && strName.CompareNoCase(strShownKey) == 0)
            hShown = hItem;
    }
    tree.Expand(hRoot, TVE_EXPAND);
    // Without a data section the tree marks the section the other views still show, when this
    // file has it; otherwise nothing is selected (and the views, told of the new file, are empty).
    if (!hSelect)
        hSelect = hShown;
    if (hSelect)
        tree.SelectItem(hSelect);
}

void CLeftView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CWelvetrixDoc* pDoc = GetDocument();
    if (!pDoc || pDoc->m_las.GetFilePath().IsEmpty())
        return;

    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM hItem = tree.GetSelectedItem();
    if (!hItem)
        return;
    int nImage = 0, nSelectedImage = 0;
    tree.GetItemImage(hItem, nImage, nSelectedImage);
    CString strKey;
    if (nImage == IMAGE_BLUE || nImage == IMAGE_SECTION || nImage == IMAGE_RED)
        strKey = tree.GetItemText(hItem);
    else if (nImage == IMAGE_MARK)
        strKey = tree.GetItemText(tree.GetParentItem(hItem));
    else
        return;

    strKey.MakeLower();
    if (strKey.IsEmpty())
        return;
    CWelvetrixApp* pApp = App();
    pApp->m_strSectionKey = strKey;
    if (pApp->m_pSectionView)
        pApp->m_pSectionView->ShowSection(strKey);
    if (pApp->m_pFormView)
        pApp->m_pFormView->ReloadLists(strKey);
}

void CLeftView::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pNMTreeView = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM hItem = pNMTreeView->itemNew.hItem;
    int nImage = 0, nSelectedImage = 0;
    if (!hItem || !tree.GetItemImage(hItem, nImage, nSelectedImage))
        return;
    if (nImage != IMAGE_SECTION && nImage != IMAGE_RED && nImage != IMAGE_BLACK)
        return;

    if (pNMTreeView->action & TVE_EXPAND)
    {
        // Sections have nothing to list under them: the placeholder goes.
        if (HTREEITEM hChild = tree.GetChildItem(hItem))
            tree.DeleteItem(hChild);
    }
    else
    {
        while (HTREEITEM hChild = tree.GetChildItem(hItem))
            tree.DeleteItem(hChild);
        tree.InsertItem("", hItem, TVI_SORT);
    }
}

void CLeftView::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNMTreeView = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM hItem = tree.GetSelectedItem();
    if (!hItem)
        return;
    m_bDragging = TRUE;
    m_pDragImage = tree.CreateDragImage(hItem);
    if (!m_pDragImage || !m_pDragImage->BeginDrag(0, pNMTreeView->ptDrag))
    {
        delete m_pDragImage;
        m_pDragImage = nullptr;
        m_bDragging = FALSE;
        return;
    }
    CRect rcText, rcWindow;
    tree.GetItemRect(hItem, &rcText, TRUE);
    GetWindowRect(&rcWindow);
    m_ptDragOffset = CPoint(rcText.left + rcWindow.left, rcWindow.top + pNMTreeView->ptDrag.y);
    CImageList::DragEnter(CWnd::GetDesktopWindow(), m_ptDragOffset);
    SetCapture();
}

void CLeftView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        CImageList::DragMove(point + m_ptDragOffset);
        return;
    }
    CTreeView::OnMouseMove(nFlags, point);
}

void CLeftView::EndDragImage()
{
    CImageList::DragLeave(CWnd::GetDesktopWindow());
    CImageList::EndDrag();
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

void CLeftView::EndDrag()
{
    // Cleared first: letting the capture go tells this view it lost it.
    m_bDragging = FALSE;
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (m_pDragImage)
        EndDragImage();
}

void CLeftView::OnLButtonUp(UINT nFlags, CPoint point)
{
    EndDrag();
    CTreeView::OnLButtonUp(nFlags, point);
}

void CLeftView::OnCaptureChanged(CWnd* pWnd)
{
    if (m_bDragging)
        EndDrag();
    CTreeView::OnCaptureChanged(pWnd);
}

BOOL CLeftView::PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bDragging && message == WM_KEYDOWN && wParam == VK_ESCAPE)
    {
        EndDrag();
        return TRUE;
    }
    return CTreeView::PreTranslateMessage(message, wParam, lParam);
}

void CLeftView::OnClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CLeftView::OnSetFocusNotify(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

BOOL CLeftView::ShowHelp()
{
    CWelvetrixApp* pApp = App();
    pApp->WinHelp(0, HELP_CONTEXT);
    // The import view, reached through its form-view base (the same window).
    if (pApp->m_pFormView && pApp->m_pFormView->m_hWnd)
        pApp->m_pFormView->SendMessage(WM_HELP, 0, 0);
    return TRUE;
}

BOOL CLeftView::OnHelpInfo(HELPINFO*)
{
    return ShowHelp();
}

void CLeftView::OnDestroy()
{
    GetTreeCtrl().SetImageList(nullptr, TVSIL_NORMAL);
    m_pImageList.reset();
    CTreeView::OnDestroy();
}
