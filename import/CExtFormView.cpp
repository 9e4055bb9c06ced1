/*
 * Implements the drag-and-drop base of the import form. BeginDragItem captures the mouse and shows
 * a desktop drag image. OnMouseMove follows the pointer and highlights the row of m_pDropList
 * under it. OnLButtonUp ends the drag and hands a release over that list to DropDraggedItems,
 * which writes the source column into the target row and retags the images of both rows. Escape, a
 * lost capture or the view's destruction end a drag with nothing mapped. A timer scrolls the form
 * while a drag is held at an edge, and OnInitialUpdate registers the view with the application and
 * asks for a file when none is open.
 */
#include "import/CExtFormView.h"

#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"

#include <vector>

namespace
{
// The placeholder form of the default constructor.
constexpr UINT IDD_EXTFORMVIEW = 105;

// The application object is cast without a check; every caller here relies on it being a
// CWelvetrixApp.
CWelvetrixApp* App()
{
    return static_cast<CWelvetrixApp*>(AfxGetApp());
}

// One row carried by a move of several rows: its text and its column-1 text.
struct lvItem
{
    CString strText;
    // Index of the row in the drag list, used to delete the rows from the bottom up when they move
    // within one list.
    int nRow = -1;
    CString strColumn1;
};
} // namespace

IMPLEMENT_DYNCREATE(CExtFormView, CFormView)

BEGIN_MESSAGE_MAP(CExtFormView, CFormView)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CExtFormView::CExtFormView() : CFormView(IDD_EXTFORMVIEW) {}

CExtFormView::CExtFormView(UINT nIDTemplate) : CFormView(nIDTemplate) {}

// A view destroyed during a drag still ends the desktop drag image and frees the image list.
CExtFormView::~CExtFormView()
{
    if (m_pDragImageList)
        EndDragImage();
}

CWelvetrixDoc* CExtFormView::GetDocument() const
{
    return static_cast<CWelvetrixDoc*>(m_pDocument);
}

LRESULT CExtFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITIALUPDATE)
        return CFormView::WindowProc(message, wParam, lParam);
    // A WM_INITIALUPDATE that arrives while one is already being handled is answered with 0 and
    // not passed on.
    if (m_bInInitialUpdate)
        return 0;
    m_bInInitialUpdate = TRUE;
    // The guard clears the flag on every way out of the base call, so the update for a later file
    // is handled again.
    struct Reset
    {
        BOOL& b;
        ~Reset() { b = FALSE; }
    } reset{m_bInInitialUpdate};
    return CFormView::WindowProc(message, wParam, lParam);
}

void CExtFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // Each file opened shows the form from its top, where the user starts: left scrolled where
    // the last file's mapping ended, its data type and Import button would be out of view.
    ScrollToPosition(CPoint(0, 0));
    // The view registers itself as the application's form view on each initial update, not only on
    // the first one.
    CWelvetrixApp* pApp = App();
    pApp->m_pFormView = this;

    CLasHeaderInfo info;
    if (CWelvetrixDoc* pDoc = GetDocument())
        pDoc->m_las.GetWellInfo(&info);

    // With no log chosen the UWI is cleared as well, so a UWI never stands without a log.
    if (pApp->m_strLog.IsEmpty())
        pApp->m_strUwi.Empty();
    // The m_strIniProject/m_strIniUwi pair is taken over only while no log has been chosen.
    if (!pApp->m_strIniProject.IsEmpty() && pApp->m_strLog.IsEmpty())
    {
        pApp->m_strLog = pApp->m_strIniProject;
        pApp->m_strUwi = pApp->m_strIniUwi;
    }

    // No file yet (at start-up this runs while the main window is created): ask for one.
    if (info.m_strPath.IsEmpty())
        pApp->OnFileOpen();
}

int CExtFormView::InsertListItem(CListCtrl* pList, const CString& strText, int nRow, int nImage)
{
    if (!pList)
        return -1;
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = nRow;
    item.iSubItem = 0;
    // LVITEM takes a non-const text pointer, which is why the const is cast away; the text is only
    // passed to the insert.
    item.pszText = const_cast<LPSTR>(strText.GetString());
    item.iImage = nImage;
    item.state = INDEXTOSTATEIMAGEMASK(1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    return pList->InsertItem(&item);
}

void CExtFormView::BeginDragItem(CListCtrl* pList, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNMListView = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The row is recorded before the checks, so m_nDragRow holds it even when the drag is refused.
    m_nDragRow = pNMListView->iItem;
    // A refused row sets no capture or image, and m_bDragActive stays FALSE, so later mouse
    // messages ignore it.
    if (!pList || pList->GetItemImage(m_nDragRow) == 1)
        return;

    CPoint ptImage;
    m_pDragImageList = pList->CreateDragImage(m_nDragRow, &ptImage);
    if (!m_pDragImageList)
        return;
    m_pDragImageList->BeginDrag(0, CPoint(-10, -14));
    CPoint ptScreen = pNMListView->ptAction;
    pList->ClientToScreen(&ptScreen);
    // The image is drawn on the desktop window in screen coordinates, so it follows the pointer
    // across panes.
    CImageList::DragEnter(CWnd::GetDesktopWindow(), ptScreen);

    m_bDragActive = TRUE;
    m_nDropRow = -1;
    CPoint ptBegin = ptScreen;
    ScreenToClient(&ptBegin);
    // The flag is armed only when the drag starts outside every edge band. Example: a press 10
    // pixels below the top lies inside the 24-pixel band, so it stays unarmed until the pointer
    // leaves that band.
    m_bDragScrollArmed = DragScrollBand(ptBegin) == CSize(0, 0);
    // The capture sends every later move and the release to this view, whatever window lies under
    // the pointer.
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_NO));
    if (pResult)
        *pResult = 0;
}

BOOL CExtFormView::IsListWindow(const CWnd* pWnd)
{
    // Decides by the kind recorded on the window handle, so any CWnd wrapper of a list control
    // counts.
    return pWnd && pWnd->m_hWnd && pWnd->m_hWnd->kind == WndKind::ListCtrl;
}

BOOL CExtFormView::SameWindow(const CWnd* pA, const CWnd* pB)
{
    // Compares handles, so two wrappers of one window match. A null pointer, or a wrapper with no
    // window, never matches.
    return pA && pB && pA->m_hWnd && pA->m_hWnd == pB->m_hWnd;
}

void CExtFormView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragActive)
    {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        CImageList::DragMove(ptScreen);
        // The image is hidden while rows repaint, so the redraw leaves no copies of it behind.
        CImageList::DragShowNolock(FALSE);

        CWnd* pWnd = CWnd::WindowFromPoint(ptScreen);
        // On a change of window, a remembered drop row is dropped and the window it was in
        // repaints to lose its highlight. With no drop row, a list now entered has every highlight
        // cleared.
        if (!SameWindow(pWnd, m_pWndUnderCursor))
        {
            if (m_nDropRow != -1)
            {
                if (m_pWndUnderCursor && m_pWndUnderCursor->m_hWnd)
                    m_pWndUnderCursor->Invalidate();
                m_nDropRow = -1;
            }
            else if (IsListWindow(pWnd))
            {
                auto* pList = static_cast<CListCtrl*>(pWnd);
                pList->SetItemState(-1, 0, LVIS_DROPHILITED);
                pList->UpdateWindow();
            }
        }
        m_pWndUnderCursor = pWnd;

        // Outside any list the cursor is the no-entry sign. Inside the drop list, the row under
        // the pointer is highlighted.
        if (!IsListWindow(pWnd))
            ::SetCursor(::LoadCursor(nullptr, IDC_NO));
        else if (SameWindow(pWnd, m_pDropList))
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            // The previous row's highlight goes before the hit test picks the new row, so at most
            // one row is highlighted.
            m_pDropList->SetItemState(m_nDropRow, 0, LVIS_DROPHILITED);
            CPoint ptList = ptScreen;
            m_pDropList->ScreenToClient(&ptList);
            m_nDropRow = m_pDropList->HitTest(ptList);
            if (m_nDropRow != -1)
            {
                int nImage = m_pDropList->GetItemImage(m_nDropRow);
                // Only rows with image 0 or 6 take a drop. Other rows are still highlighted but
                // show the no-entry cursor.
                if (nImage != 0 && nImage != 6)
                    ::SetCursor(::LoadCursor(nullptr, IDC_NO));
                m_pDropList->SetItemState(m_nDropRow, LVIS_DROPHILITED, LVIS_DROPHILITED);
                m_pDropList->RedrawItems(m_nDropRow, m_nDropRow);
                m_pDropList->UpdateWindow();
            }
        }
        CImageList::DragShowNolock(TRUE);
        // Scrolling is judged from the client point of this view, after the image is shown again.
        UpdateDragScroll(point);
    }
    CFormView::OnMouseMove(nFlags, point);
}

void CExtFormView::UpdateDragScroll(CPoint ptClient)
{
    if (DragScrollBand(ptClient) == CSize(0, 0))
    {
        // Away from the edges: coming back to one scrolls again, after a new pause there.
        m_bDragScrollArmed = TRUE;
        StopDragScroll();
        return;
    }
    // Still where the drag began, or already pausing or scrolling: a move along the edge, or a
    // hand that trembles, neither starts the scrolling nor starts the pause over.
    if (!m_bDragScrollArmed || m_dragScroll != DragScroll::Off ||
        DragScrollDirection(ptClient) == CSize(0, 0))
        return;
    // The first tick comes after kDragScrollDelayMillis (300 ms) and ends the pause in OnTimer. If
    // SetTimer fails, the state stays Off and the next move tries again.
    if (SetTimer(kDragScrollTimer, kDragScrollDelayMillis))
        m_dragScroll = DragScroll::Pausing;
}

// Example: in a 400×300 pane, point (200,290) gives cy 1 because 290 ≥ 300−24, and cx 0. Point
// (-5,150) lies beside the pane within its height, so cx is −1; its x is outside 0..399, so cy
// stays 0.
CSize CExtFormView::DragScrollBand(CPoint ptClient) const
{
    const CSize page = GetPageSize();
    const auto band = [](int nAt, int nPage)
    {
        if (nAt < kDragScrollBand)
            return -1;
        if (nAt >= nPage - kDragScrollBand)
            return 1;
        return 0;
    };
    // Along the pane's side only: beyond its corner the pointer is over another pane.
    CSize edge(0, 0);
    if (ptClient.x >= 0 && ptClient.x < page.cx)
        edge.cy = band(ptClient.y, page.cy);
    if (ptClient.y >= 0 && ptClient.y < page.cy)
        edge.cx = band(ptClient.x, page.cx);
    return edge;
}

// Example: in the top band at scroll position y 0, nothing lies above, so cy is 0; at y 40 it is
// −1. In the bottom band, cy is 1 only while y < total.cy − page.cy.
CSize CExtFormView::DragScrollDirection(CPoint ptClient) const
{
    const CSize page = GetPageSize();
    const CSize total = GetTotalSize();
    const CPoint pos = GetScrollPosition();
    // The band's way, where the form has more to show that way.
    const auto way = [](int nBand, int nPos, int nPage, int nTotal)
    { return (nBand < 0 && nPos > 0) || (nBand > 0 && nPos < nTotal - nPage) ? nBand : 0; };
    const CSize band = DragScrollBand(ptClient);
    return CSize(way(band.cx, pos.x, page.cx, total.cx), way(band.cy, pos.y, page.cy, total.cy));
}

void CExtFormView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragScrollTimer)
    {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    // A tick carries no position, so the pointer is read afresh. It may lie outside the pane,
    // where points along its sides still count.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const CSize direction = DragScrollDirection(pt);
    // A drag that has ended, or an edge that can scroll no further, stops the timer.
    if (!m_bDragActive || direction == CSize(0, 0))
    {
        StopDragScroll();
        return;
    }
    if (m_dragScroll == DragScroll::Pausing)
    {
        // The pause is over: from the next tick on, a line at each.
        m_dragScroll =
            SetTimer(kDragScrollTimer, kDragScrollMillis) ? DragScroll::Scrolling : DragScroll::Off;
        return;
    }
    // A corner scrolls both ways on one tick, vertical first.
    if (direction.cy != 0)
        SendMessage(WM_VSCROLL, direction.cy < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    if (direction.cx != 0)
        SendMessage(WM_HSCROLL, direction.cx < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    // The rows moved under the pointer: the row it is over now is the drop target.
    OnMouseMove(MK_LBUTTON, pt);
}

void CExtFormView::StopDragScroll()
{
    // The state returns to Off in every case. KillTimer runs only while a timer may be set and the
    // window still exists.
    if (m_dragScroll != DragScroll::Off && m_hWnd)
        KillTimer(kDragScrollTimer);
    m_dragScroll = DragScroll::Off;
}

void CExtFormView::EndDragImage()
{
    // The drag is left and ended on the desktop, and the list that CreateDragImage returned is
    // deleted. The pointer is nulled so the destructor does not end it twice.
    CImageList::DragLeave(CWnd::GetDesktopWindow());
    CImageList::EndDrag();
    delete m_pDragImageList;
    m_pDragImageList = nullptr;
}

void CExtFormView::EndDrag()
{
    StopDragScroll();
    // Cleared first: letting the capture go tells this view it lost it.
    m_bDragActive = FALSE;
    // Only a capture this view still holds is released.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    EndDragImage();
}

void CExtFormView::ClearDropHighlight()
{
    // A drag that left the drop list over a highlighted row would leave that row highlighted
    // after the drag ended.
    if (m_pDropList && m_pDropList->m_hWnd)
        m_pDropList->SetItemState(-1, 0, LVIS_DROPHILITED);
    m_nDropRow = -1;
}

void CExtFormView::CancelDrag()
{
    // Does nothing outside a drag. Unlike a release over the drop list, it never reaches
    // DropDraggedItems.
    if (!m_bDragActive)
        return;
    EndDrag();
    ClearDropHighlight();
}

void CExtFormView::OnCaptureChanged(CWnd* pWnd)
{
    // This also runs when EndDrag itself releases the capture. m_bDragActive is already FALSE by
    // then, so CancelDrag returns at once.
    CancelDrag();
    CFormView::OnCaptureChanged(pWnd);
}

BOOL CExtFormView::PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bDragActive && message == WM_KEYDOWN && wParam == VK_ESCAPE)
    {
        CancelDrag();
        // Returning TRUE swallows the key, so the form does not act on Escape as well.
        return TRUE;
    }
    return CFormView::PreTranslateMessage(message, wParam, lParam);
}

void CExtFormView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragActive)
    {
        // The drag ends before the drop is applied, so the drop runs with no capture, timer or
        // drag image left.
        EndDrag();

        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        CWnd* pWnd = CWnd::WindowFromPoint(ptScreen);
        // A release over any window but the drop list maps nothing and only clears the highlight.
        if (IsListWindow(pWnd) && SameWindow(pWnd, m_pDropList))
        {
            // The screen point is kept so DropDraggedItems can hit-test the row itself.
            // m_pTargetList becomes the list that GetMappedField reads.
            m_ptDrop = ptScreen;
            m_pTargetList = m_pDropList;
            DropDraggedItems(nFlags, m_pSourceList, m_pDropList);
        }
        else
            ClearDropHighlight();
    }
    CFormView::OnLButtonUp(nFlags, point);
}

void CExtFormView::SetCellText(CListCtrl* pList, int nRow, int nColumn, const CString& strText)
{
    // Example: on a two-column list, column 3 is skipped and column 1 is written. Column 0 is
    // always written.
    if (nColumn == 0 || nColumn < pList->GetColumnCount())
        pList->SetItemText(nRow, nColumn, strText);
}

void CExtFormView::DropDraggedItems(UINT nFlags, CListCtrl* pDragList, CListCtrl* pDropList)
{
    if (!pDragList || !pDropList)
        return;
    // The highlight left by the last mouse move goes before the row is found afresh.
    pDropList->SetItemState(m_nDropRow, 0, LVIS_DROPHILITED);

    if (pDragList->GetSelectedCount() == 1)
    {
        // A single row dropped on its own list is ignored.
        if (SameWindow(pDragList, pDropList))
            return;
        CPoint pt = m_ptDrop;
        pDropList->ScreenToClient(&pt);
        // The row is hit-tested again at the release point instead of reusing the last move's
        // m_nDropRow.
        m_nDropRow = pDropList->HitTest(pt);
        CString strName = pDragList->GetItemText(m_nDragRow, 0);
        CString strAction = m_bAppend ? "Append" : "Replace";

        int nImage = m_nDropRow != -1 ? pDropList->GetItemImage(m_nDropRow) : -1;
        if (m_nDropRow != -1 && (nImage == 6 || nImage == 0))
        {
            // On the curve screen the LAS name goes into column 2; on the field lists it goes into
            // column 1. Column 3 exists only on the curve list, so SetCellText drops the action
            // elsewhere.
            SetCellText(pDropList, m_nDropRow, IsCurveType() ? 2 : 1, strName);
            SetCellText(pDropList, m_nDropRow, 3, strAction);
            // Example: with m_bAppend TRUE, a drop on a layer that has a curve gives image 5. A
            // layer whose column 1 is empty gives 4 instead. The source row becomes image 1,
            // ticked.
            int nNewImage = m_bAppend ? 5 : 3;
            if (IsCurveType() && pDropList->GetItemText(m_nDropRow, 1).IsEmpty())
            {
                // The layer has no curve yet: the LAS name becomes its curve.
                SetCellText(pDropList, m_nDropRow, 1, strName);
                nNewImage = 4;
            }
            SetItemImageAndCheck(m_nDropRow, nNewImage, pDropList, FALSE);
            SetItemImageAndCheck(m_nDragRow, 1, pDragList, TRUE);
        }
        else if (m_nDropRow == -1 && IsCurveType())
        {
            // Dropped below the layers: a new layer for the curve.
            int nRow = InsertListItem(pDropList, "no layer", pDropList->GetItemCount(), 6);
            if (nRow < 0)
                return;
            SetCellText(pDropList, nRow, 2, strName);
            SetCellText(pDropList, nRow, 1, strName);
            SetCellText(pDropList, nRow, 3, strAction);
            SetItemImageAndCheck(nRow, 2, pDropList, FALSE);
            SetItemImageAndCheck(m_nDragRow, 1, pDragList, TRUE);
        }
        // Anything else is a drop on a mapped target: refused.
        return;
    }

    // A move of several rows (the import form's lists allow only one selected row).
    std::vector<lvItem> rows;
    // Selected rows come in ascending index order.
    POSITION pos = pDragList->GetFirstSelectedItemPosition();
    while (pos)
    {
        lvItem item;
        item.nRow = pDragList->GetNextSelectedItem(pos);
        item.strText = pDragList->GetItemText(item.nRow, 0);
        item.strColumn1 = pDragList->GetItemText(item.nRow, 1);
        rows.push_back(item);
    }
    if (SameWindow(pDragList, pDropList))
    {
        // Rows are deleted from the highest index down, so the indices still to delete stay valid.
        // Example: rows 2 and 5 moved to drop row 7: deleting 5 makes it 6, and deleting 2 makes
        // it 5.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            pDragList->DeleteItem(it->nRow);
            if (m_nDropRow != -1 && it->nRow < m_nDropRow)
                --m_nDropRow;
        }
    }
    for (const lvItem& item : rows)
    {
        // With no row under the pointer every row goes to the end, in order.
        int nAt = m_nDropRow == -1 ? pDropList->GetItemCount() : m_nDropRow;
        int nRow = pDropList->InsertItem(nAt, item.strText);
        if (nRow < 0)
            continue;
        SetCellText(pDropList, nRow, 1, item.strColumn1);
        pDropList->SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
        // Each insert advances the drop row, so the moved rows keep their order.
        if (m_nDropRow != -1)
            ++m_nDropRow;
    }
}

CString CExtFormView::GetMappedField(const CString& strColumnName) const
{
    // An empty result means no row maps the column, or the target list has no window.
    if (!m_pTargetList || !m_pTargetList->m_hWnd)
        return CString();
    int nCount = m_pTargetList->GetItemCount();
    for (int i = 0; i < nCount; ++i)
        if (m_pTargetList->GetItemText(i, 1) == strColumnName)
            return m_pTargetList->GetItemText(i, 0);
    return CString();
}

CString CExtFormView::ExtractNextField(CString& strLine) const
{
    if (strLine.IsEmpty())
        return CString();
    // Only the first character of the delimiter counts. Without a document a space is used, and an
    // empty delimiter hands back the whole line.
    CString strDelimiter = GetDocument() ? GetDocument()->m_las.GetDelimiter() : CString(" ");
    int nAt = strDelimiter.IsEmpty() ? -1 : strLine.Find(strDelimiter[0]);
    if (nAt < 0)
    {
        CString strValue = strLine;
        strLine.Empty();
        return strValue;
    }
    // Example: delimiter ',' and line "a,b,c" return "a" and leave "b,c". The delimiter itself is
    // dropped.
    CString strValue = strLine.Left(nAt);
    strLine = strLine.Mid(nAt + 1);
    return strValue;
}

void CExtFormView::UnmapSourceItem(const CString& strColumnName)
{
    if (!m_pSourceList || !m_pSourceList->m_hWnd)
        return;
    int nCount = m_pSourceList->GetItemCount();
    // Only the first source row whose column 0 holds that name goes back to image 6, unticked.
    for (int i = 0; i < nCount; ++i)
        if (m_pSourceList->GetItemText(i, 0) == strColumnName)
        {
            SetItemImageAndCheck(i, 6, m_pSourceList, FALSE);
            return;
        }
}

void CExtFormView::SetItemImageAndCheck(int nRow, int nImage, CListCtrl* pList, BOOL bTicked)
{
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = nRow;
    item.stateMask = LVIS_STATEIMAGEMASK;
    // The row is read first, so an index with no row changes nothing. Image and check state are
    // then written in one SetItem.
    if (!pList->GetItem(&item))
        return;
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.state = INDEXTOSTATEIMAGEMASK(bTicked ? 2 : 1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.iImage = nImage;
    pList->SetItem(&item);
}
