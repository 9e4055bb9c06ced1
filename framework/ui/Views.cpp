/*
 * Implements the document views: a base view that joins its document on creation, turns
 * WM_INITIALUPDATE into OnInitialUpdate and passes commands it leaves unhandled to its document;
 * list and tree views whose control object is attached to the view's own window; and a form view
 * built from a dialog template that scrolls itself. The form view keeps its scroll state in the
 * FormScrollData of its window record. UpdateScrollSizes derives the bars and the page from the
 * window and form sizes, and every scroll path ends in ScrollToPosition, which clamps the position
 * and moves the child controls by the difference.
 */
#include "framework/ui/DocView.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CView, CWnd)
BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

CView::~CView()
{
    // The document's view list must not keep a pointer to a deleted view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, void* pContext)
{
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwStyle);
    // PreCreateWindow may change the style or refuse; FALSE stops before any document link or
    // window exists.
    if (!PreCreateWindow(cs))
        return FALSE;
    auto* pCtx = static_cast<CCreateContext*>(pContext);
    // The context's document is joined only when the view has none yet, so an attached view is not
    // added twice.
    if (pCtx && pCtx->m_pCurrentDoc && !m_pDocument)
        pCtx->m_pCurrentDoc->AddView(this);
    // WS_CHILD and WS_VISIBLE are added to whatever style PreCreateWindow left.
    return CreateEx(ViewKind(), static_cast<DWORD>(cs.style) | WS_CHILD | WS_VISIBLE,
                    lpszWindowName, rect, pParentWnd, nID, cs.dwExStyle);
}

void CView::PostNcDestroy()
{
    // The object deletes itself when its window ends, so a view must be allocated with new and not
    // deleted by its creator.
    delete this;
}

BOOL CView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_INITIALUPDATE)
    {
        // Answered before the lookup in CWnd::OnWndMsg, with result 0.
        OnInitialUpdate();
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CView::OnInitialUpdate()
{
    // The base initial update is a full update with no sender and no hint, which only invalidates.
    OnUpdate(nullptr, 0, nullptr);
}
void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    // The view's own handlers come first; the document sees the command only when none answered,
    // and a view without a document reports it unhandled.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

IMPLEMENT_DYNAMIC(CListView, CView)
CListCtrl& CListView::GetListCtrl() const
{
    return m_ctrl;
}
BOOL CListView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}
void CListView::PreSubclassWindow()
{
    // The control object works on the view's own window handle, so GetListCtrl acts on the view
    // itself.
    m_ctrl.AttachAlias(m_hWnd);
}

IMPLEMENT_DYNAMIC(CTreeView, CView)
CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    return m_ctrl;
}
BOOL CTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}
void CTreeView::PreSubclassWindow()
{
    m_ctrl.AttachAlias(m_hWnd);
}

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

BOOL CFormView::Create(const char*, const char*, DWORD, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    auto* pCtx = static_cast<CCreateContext*>(pContext);
    if (pCtx && pCtx->m_pCurrentDoc && !m_pDocument)
        pCtx->m_pCurrentDoc->AddView(this);
    // The window comes from the template m_nIDTemplate, so the class, name and style arguments are
    // ignored and PreCreateWindow is not called.
    HWND h = AfxCreateFromTemplate(this, m_nIDTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                   &rect);
    h->nID = nID;
    // Bars and page are worked out from the template's size before WM_CREATE goes out.
    UpdateScrollSizes();
    CREATESTRUCT cs{};
    // A WM_CREATE handler answering -1 fails the creation.
    return SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
}

void CFormView::OnInitialUpdate()
{
    // Members are copied into the controls before the repaint.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

namespace
{
FormScrollData* ScrollDataOf(HWND h)
{
    // Only a FormView record carries FormScrollData; any other window, or a null handle, gives
    // nullptr and the scroll methods then do nothing.
    return h && h->kind == WndKind::FormView ? dynamic_cast<FormScrollData*>(h->pData.get())
                                             : nullptr;
}

// How far one line of a scroll bar or one notch of the wheel moves the form.
constexpr int kScrollLine = 16;
constexpr int kWheelLines = 3;
} // namespace

BOOL CFormView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL)
    {
        FormScrollData* pData = ScrollDataOf(m_hWnd);
        if (!pData)
            return CView::OnWndMsg(message, wParam, lParam, pResult);
        // The wheel scrolls vertically, like WM_VSCROLL.
        const bool bVert = message != WM_HSCROLL;
        CPoint pt = pData->ptPos;
        // nPos refers into the copy pt, so each case edits only the scrolled axis.
        int& nPos = bVert ? pt.y : pt.x;
        const int nPage = bVert ? pData->sizePage.cy : pData->sizePage.cx;
        const int nMax = bVert ? pData->sizeForm.cy : pData->sizeForm.cx;
        // One notch forward (HIWORD 120): nPos -= 120 * 3 * 16 / 120, so the form moves up 48
        // pixels; a notch back adds 48.
        if (message == WM_MOUSEWHEEL)
            nPos -= static_cast<short>(HIWORD(wParam)) * kWheelLines * kScrollLine / WHEEL_DELTA;
        else
            switch (LOWORD(wParam))
            {
            case SB_LINEUP:
                nPos -= kScrollLine;
                break;
            case SB_LINEDOWN:
                nPos += kScrollLine;
                break;
            case SB_PAGEUP:
                nPos -= nPage;
                break;
            case SB_PAGEDOWN:
                nPos += nPage;
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                nPos = static_cast<short>(HIWORD(wParam));
                break;
            case SB_TOP:
                nPos = 0;
                break;
            case SB_BOTTOM:
                // The full form size; ScrollToPosition clamps it to form minus page.
                nPos = nMax;
                break;
            default:
                break;
            }
        // No range check here: ScrollToPosition clamps.
        ScrollToPosition(pt);
        *pResult = 0;
        return TRUE;
    }
    BOOL bResult = CView::OnWndMsg(message, wParam, lParam, pResult);
    // After a resize the bars and page are recomputed, which may pull the position back into the
    // new range.
    if (message == WM_SIZE)
        UpdateScrollSizes();
    return bResult;
}

void CFormView::UpdateScrollSizes()
{
    FormScrollData* pData = ScrollDataOf(m_hWnd);
    if (!pData)
        return;
    const CRect r = m_hWnd->rect;
    const int nBar = UiBackend::Get().ScrollBarSize();
    // A bar on one side takes room from the other, which may then need its own bar too.
    bool bVert = pData->sizeForm.cy > r.Height();
    const bool bHorz = pData->sizeForm.cx > r.Width() - (bVert ? nBar : 0);
    bVert = pData->sizeForm.cy > r.Height() - (bHorz ? nBar : 0);
    pData->bHorz = bHorz;
    pData->bVert = bVert;
    pData->sizePage = CSize(std::max(0, r.Width() - (bVert ? nBar : 0)),
                            std::max(0, r.Height() - (bHorz ? nBar : 0)));
    // Re-clamps the current position to the new page.
    ScrollToPosition(pData->ptPos);
}

void CFormView::ScrollToPosition(CPoint pt)
{
    FormScrollData* pData = ScrollDataOf(m_hWnd);
    if (!pData)
        return;
    // The range is 0 to form minus page; a form smaller than its page can only sit at 0.
    pt.x = std::clamp<int>(pt.x, 0, std::max<int>(0, pData->sizeForm.cx - pData->sizePage.cx));
    pt.y = std::clamp<int>(pt.y, 0, std::max<int>(0, pData->sizeForm.cy - pData->sizePage.cy));
    // Old minus new: scrolling down 48 gives delta.y -48, moving every child up 48.
    const CPoint delta(pData->ptPos.x - pt.x, pData->ptPos.y - pt.y);
    pData->ptPos = pt;
    if (delta.x != 0 || delta.y != 0)
        for (HWND hChild : m_hWnd->children)
        {
            CRect r = hChild->rect;
            r.OffsetRect(delta.x, delta.y);
            hChild->rect = r;
            // Each moved child is reported, and the form itself after the loop even when nothing
            // moved.
            AfxStateChanged(hChild);
        }
    AfxStateChanged(m_hWnd);
}

CPoint CFormView::GetScrollPosition() const
{
    const FormScrollData* pData = ScrollDataOf(m_hWnd);
    return pData ? pData->ptPos : CPoint(0, 0);
}

CSize CFormView::GetTotalSize() const
{
    const FormScrollData* pData = ScrollDataOf(m_hWnd);
    return pData ? pData->sizeForm : CSize(0, 0);
}

CSize CFormView::GetPageSize() const
{
    const FormScrollData* pData = ScrollDataOf(m_hWnd);
    return pData ? pData->sizePage : CSize(0, 0);
}

void CFormView::ScrollIntoView(HWND hCtrl)
{
    // Only a child of a form view that shows a bar can be scrolled to.
    if (!hCtrl || !(hCtrl->dwStyle & WS_CHILD))
        return;
    HWND hForm = hCtrl->hParent;
    FormScrollData* pData = ScrollDataOf(hForm);
    auto* pForm = pData ? dynamic_cast<CFormView*>(hForm->pWnd) : nullptr;
    if (!pForm || (!pData->bHorz && !pData->bVert))
        return;
    // Child rectangles are in pane coordinates, so a negative edge or one past the page is hidden.
    const CRect r = hCtrl->rect; // where it shows in the pane now
    // The least move that shows the whole control; one larger than the page moves only when none
    // of it shows (a click into a tall list must not move the list under the pointer).
    const auto shift = [](int nStart, int nEnd, int nPage)
    {
        // Page 300: a control at 250..350 shifts 50; one at -40..20 shifts -40; a 400-tall one at
        // -100..300 stays (0); one at 320..720 shifts 320, bringing its top to 0.
        if (nEnd - nStart > nPage)
            return nEnd <= 0 || nStart >= nPage ? nStart : 0;
        if (nStart < 0)
            return nStart;
        return nEnd > nPage ? nEnd - nPage : 0;
    };
    CPoint pt = pData->ptPos;
    // Shifts add to the current position; ScrollToPosition clamps the result.
    pt.x += shift(r.left, r.right, pData->sizePage.cx);
    pt.y += shift(r.top, r.bottom, pData->sizePage.cy);
    pForm->ScrollToPosition(pt);
}
