/*
 * Forces the view into an owner-drawn report list and keeps, from its own messages, the state the
 * row drawing in DrawItem reads: the client width from sizing, the row and background colours from
 * the colour messages, and the state-image indent from the image-list message. Each of these
 * handlers records its value and then passes the message on with Default(), so the list control
 * still applies it. Focus changes repaint the focused and selected rows so that their highlight
 * follows the focus. ShortenToFit is the text trimming the row drawing uses for every cell.
 */
#include "app/CListViewEx.h"

IMPLEMENT_DYNCREATE(CListViewEx, CListView)

BEGIN_MESSAGE_MAP(CListViewEx, CListView)
ON_WM_SIZE()
ON_WM_PAINT()
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
ON_MESSAGE(LVM_SETIMAGELIST, OnSetImageList)
ON_MESSAGE(LVM_SETTEXTCOLOR, OnSetTextColor)
ON_MESSAGE(LVM_SETTEXTBKCOLOR, OnSetTextBkColor)
ON_MESSAGE(LVM_SETBKCOLOR, OnSetBkColor)
END_MESSAGE_MAP()

BOOL CListViewEx::PreCreateWindow(CREATESTRUCT& cs)
{
    // Only the type bits are cleared, so report mode replaces whatever view type was asked for
    // while the other styles stay.
    cs.style &= ~static_cast<LONG>(LVS_TYPEMASK);
    cs.style |= static_cast<LONG>(LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED);
    // Owner-drawn rows are set just above, so the flag starts in agreement with the style.
    m_bFullRowSelect = TRUE;
    return CListView::PreCreateWindow(cs);
}

BOOL CListViewEx::SetFullRowSelect(BOOL bFullRowSelect)
{
    // Locks painting so the style change and the repaint show as one step.
    LockWindowUpdate();
    m_bFullRowSelect = bFullRowSelect;
    BOOL bChanged =
        bFullRowSelect ? ModifyStyle(0, LVS_OWNERDRAWFIXED) : ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    // Outside report view the owner-drawn style does not change what is drawn, so nothing is
    // invalidated there.
    if (bChanged && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        Invalidate();
    UnlockWindowUpdate();
    return bChanged;
}

BOOL CListViewEx::IsFullRowReport() const
{
    return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT && m_bFullRowSelect;
}

void CListViewEx::OnSize(UINT nType, int cx, int cy)
{
    // Kept so that the painting and the row drawing can stretch a row to the client's right edge.
    m_nClientWidth = cx;
    CListView::OnSize(nType, cx, cy);
}

void CListViewEx::OnPaint()
{
    // The selection band reaches the right edge of the client area even when the columns end
    // before it: widen what is repainted.
    if (IsFullRowReport() && m_bSelectToClientEdge && GetListCtrl().GetItemCount() > 0)
    {
        CRect rcRow;
        // Every row shares the same column extent, so the first row's bounds give the right end of
        // all of them.
        GetListCtrl().GetItemRect(0, &rcRow, LVIR_BOUNDS);
        if (rcRow.right < m_nClientWidth)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            CRect rcWiden(std::min(rcClient.left, rcRow.right - 1), rcClient.top, rcClient.right,
                          rcClient.bottom);
            InvalidateRect(&rcWiden, FALSE);
        }
    }
    // Lets the list control paint, which asks DrawItem for each visible row.
    Default();
}

LRESULT CListViewEx::OnSetImageList(WPARAM wParam, LPARAM lParam)
{
    // Older list controls draw the label over the state image; the row drawing keeps it clear.
    if (static_cast<int>(wParam) == LVSIL_STATE && (GetVersion() & 0xFF) < 4)
    {
        // The indent becomes the state image width, or 0 when there is no image list or its size
        // cannot be read.
        const auto* pImageList = reinterpret_cast<const CImageList*>(lParam);
        CSize size;
        m_nStateImageIndent =
            pImageList && pImageList->GetImageInfoSize(size) ? static_cast<int>(size.cx) : 0;
    }
    return Default();
}

LRESULT CListViewEx::OnSetTextColor(WPARAM, LPARAM lParam)
{
    // Kept for the row drawing and still passed on, so the control uses the colour too.
    m_clrRowText = static_cast<COLORREF>(lParam);
    return Default();
}

LRESULT CListViewEx::OnSetTextBkColor(WPARAM, LPARAM lParam)
{
    m_clrRowBack = static_cast<COLORREF>(lParam);
    return Default();
}

LRESULT CListViewEx::OnSetBkColor(WPARAM, LPARAM lParam)
{
    m_clrBackground = static_cast<COLORREF>(lParam);
    return Default();
}

void CListViewEx::FocusChanged(HWND hOther)
{
    // Outside the full-row report the list control draws its own selection.
    if (!IsFullRowReport())
        return;
    if (hOther && hOther->hParent == m_hWnd)
        return;
    // The highlight depends on whether the view has focus, so the rows must be redrawn when it
    // moves.
    RepaintSelection();
}

LRESULT CListViewEx::OnSetFocusMessage(WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first so that the focus is already current when the rows repaint.
    LRESULT lResult = Default();
    FocusChanged(reinterpret_cast<HWND>(wParam));
    return lResult;
}

LRESULT CListViewEx::OnKillFocusMessage(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = Default();
    FocusChanged(reinterpret_cast<HWND>(wParam));
    return lResult;
}

void CListViewEx::RepaintSelection()
{
    CListCtrl& list = GetListCtrl();
    CRect rcBounds, rcLabel;
    int nItem = list.GetNextItem(-1, LVNI_FOCUSED);
    if (nItem != -1)
    {
        list.GetItemRect(nItem, &rcBounds, LVIR_BOUNDS);
        list.GetItemRect(nItem, &rcLabel, LVIR_LABEL);
        // The left edge moves to the label, so the icon area is not repainted.
        rcBounds.left = rcLabel.left;
        InvalidateRect(&rcBounds, FALSE);
    }
    // With the selection always shown, selected rows look the same with and without focus, and
    // only the focused row needs repainting.
    if (!(GetStyle() & LVS_SHOWSELALWAYS))
    {
        for (nItem = list.GetNextItem(-1, LVNI_SELECTED); nItem != -1;
             nItem = list.GetNextItem(nItem, LVNI_SELECTED))
        {
            list.GetItemRect(nItem, &rcBounds, LVIR_BOUNDS);
            list.GetItemRect(nItem, &rcLabel, LVIR_LABEL);
            rcBounds.left = rcLabel.left;
            InvalidateRect(&rcBounds, FALSE);
        }
    }
    // Paints the invalidated rows now instead of waiting for the next paint message.
    UpdateWindow();
}

CString CListViewEx::ShortenToFit(CDC* pDC, const CString& strText, int nWidth, int nOffset) const
{
    static const char szThreeDots[] = "...";
    // Measured as the context draws; without one, as the list measures.
    const CListCtrl& list = GetListCtrl();
    // Measures with the given device context when there is one, and otherwise with the list's own
    // string width.
    auto width = [&](const CString& str)
    { return pDC ? static_cast<int>(pDC->GetTextExtent(str).cx) : list.GetStringWidth(str); };
    if (strText.IsEmpty() || width(strText) + nOffset <= nWidth)
        return strText;
    int nDotsWidth = width(szThreeDots);
    CString strShort = strText;
    // Drops one character from the end per pass. For example, with nWidth 50, nOffset 4 and dots
    // 12 wide, it trims until the text is at most 34 wide, and it never goes below one character,
    // even if that one still does not fit.
    while (strShort.GetLength() > 1 && width(strShort) + nDotsWidth + nOffset > nWidth)
        strShort = strShort.Left(strShort.GetLength() - 1);
    return strShort + szThreeDots;
}
