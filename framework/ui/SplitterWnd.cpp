/*
 * Lays out a static grid of panes separated by bars, and lets the user drag a bar to resize panes.
 * Each row and column has an ideal and a minimum size. RecalcLayout turns these into current sizes
 * through LayOut on creation, on each WM_SIZE and after each drag step, then moves the pane
 * windows, which are found by their ids from IdFromRowCol. A drag runs from OnLButtonDown, with
 * the mouse captured, through OnMouseMove, which rewrites the ideals of the two panes beside the
 * bar. The drag ends in StopTracking: button-up keeps the change, while Escape or losing the
 * capture restores the ideals saved at the press.
 */
#include "framework/ui/DocView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace
{
// The sizes of the rows (or columns) in a length. Each but the last keeps its ideal size while
// the later ones still get their minimum; a window too small for that takes room from it down to
// its own minimum, and only then from the later ones. The last takes the rest.
std::vector<int> LayOut(const std::vector<int>& ideal, const std::vector<int>& min, int nTotal)
{
    std::vector<int> sizes(ideal.size(), 0);
    if (sizes.empty())
        return sizes;
    int nUsed = 0;
    for (size_t i = 0; i + 1 < ideal.size(); ++i)
    {
        int nLaterNeed = 0;
        for (size_t j = i + 1; j < ideal.size(); ++j)
            nLaterNeed += CSplitterWnd::kSplitterGap + min[j];
        const int nRoom = nTotal - nUsed;
        // The pane shrinks from its ideal so the later panes keep their minimums, but not below
        // its own minimum. With ideal {100, 0}, minimum {10, 10}, total 80 and gap g, the first
        // pane gets 70 - g and the last pane gets 10.
        const int nSize =
            std::max(std::min(ideal[i], nRoom - nLaterNeed), std::min(min[i], ideal[i]));
        // The clamp keeps a size inside the room left. With a total of 5 and the same ideals and
        // minimums, the first pane gets 5 and the last pane gets 0.
        sizes[i] = std::clamp(nSize, 0, std::max(0, nRoom));
        nUsed += sizes[i] + CSplitterWnd::kSplitterGap;
    }
    sizes.back() = std::max(0, nTotal - nUsed);
    return sizes;
}

// Where the bar after pane nIndex begins.
int BarStart(const std::vector<int>& sizes, int nIndex)
{
    int nAt = 0;
    for (int i = 0; i <= nIndex; ++i)
        nAt += sizes[static_cast<size_t>(i)] + (i < nIndex ? CSplitterWnd::kSplitterGap : 0);
    return nAt;
}
} // namespace

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // Ideals start at 0 and minimums at kMinPaneSize. The splitter fills the parent's client area.
    m_nRows = nRows;
    m_nCols = nCols;
    m_rowIdeal.assign(static_cast<size_t>(nRows), 0);
    m_colIdeal.assign(static_cast<size_t>(nCols), 0);
    m_rowMin.assign(static_cast<size_t>(nRows), kMinPaneSize);
    m_colMin.assign(static_cast<size_t>(nCols), kMinPaneSize);
    m_rowCur.assign(static_cast<size_t>(nRows), 0);
    m_colCur.assign(static_cast<size_t>(nCols), 0);
    CRect r;
    pParentWnd->GetClientRect(&r);
    return CreateEx(WndKind::Splitter, dwStyle | WS_CHILD, "", r, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    auto* pView = dynamic_cast<CView*>(pViewClass->CreateObject());
    if (!pView)
        return FALSE;
    // at() throws for a row or column outside the grid. A later view in the same column or row
    // overwrites that ideal.
    m_colIdeal.at(static_cast<size_t>(col)) = sizeInit.cx;
    m_rowIdeal.at(static_cast<size_t>(row)) = sizeInit.cy;
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                       CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                       static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    // Panes are children whose ids encode their row and column.
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    m_rowIdeal.at(static_cast<size_t>(row)) = cyIdeal;
    m_rowMin.at(static_cast<size_t>(row)) = cyMin;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_colIdeal.at(static_cast<size_t>(col)) = cxIdeal;
    m_colMin.at(static_cast<size_t>(col)) = cxMin;
}

void CSplitterWnd::RecalcLayout()
{
    // Called before the window exists or with an empty grid, it does nothing. CreateView and
    // WM_SIZE call it again later.
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0)
        return;
    CRect client;
    GetClientRect(&client);
    m_colCur = LayOut(m_colIdeal, m_colMin, client.Width());
    m_rowCur = LayOut(m_rowIdeal, m_rowMin, client.Height());
    int y = 0;
    for (int r = 0; r < m_nRows; ++r)
    {
        int x = 0;
        for (int c = 0; c < m_nCols; ++c)
        {
            // A cell without a pane still takes its space, so the panes after it keep their
            // places.
            if (CWnd* pPane = GetPane(r, c))
                pPane->MoveWindow(x, y, m_colCur[static_cast<size_t>(c)],
                                  m_rowCur[static_cast<size_t>(r)]);
            x += m_colCur[static_cast<size_t>(c)] + kSplitterGap;
        }
        y += m_rowCur[static_cast<size_t>(r)] + kSplitterGap;
    }
}

CSplitterWnd::Bar CSplitterWnd::HitTest(CPoint pt) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(pt))
        return Bar{};
    // Column bars are tested before row bars, so where two bars cross, the column bar wins. Only
    // the bars between panes count, one fewer than the panes.
    for (int c = 0; c + 1 < m_nCols; ++c)
    {
        const int x = BarStart(m_colCur, c);
        if (pt.x >= x && pt.x < x + kSplitterGap)
            return Bar{true, c};
    }
    for (int r = 0; r + 1 < m_nRows; ++r)
    {
        const int y = BarStart(m_rowCur, r);
        if (pt.y >= y && pt.y < y + kSplitterGap)
            return Bar{false, r};
    }
    return Bar{};
}

void CSplitterWnd::SetBarCursor(bool bColumns) const
{
    ::SetCursor(::LoadCursor(nullptr, bColumns ? IDC_SIZEWE : IDC_SIZENS));
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // During a drag, OnMouseMove sets the cursor instead.
    if (pWnd == this && nHitTest == HTCLIENT && !m_bTracking)
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        const Bar bar = HitTest(pt);
        if (bar.nIndex >= 0)
        {
            SetBarCursor(bar.bColumns);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    const Bar bar = HitTest(point);
    if (m_bTracking || bar.nIndex < 0)
    {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    // The bar stays where it was taken hold of: a press near its edge does not make it jump.
    const std::vector<int>& cur = bar.bColumns ? m_colCur : m_rowCur;
    // For a bar starting at 100 pressed at 103, the offset is 3. A later move to 150 then puts the
    // bar's start at 147.
    m_nGrabOffset = (bar.bColumns ? point.x : point.y) - BarStart(cur, bar.nIndex);
    // The whole ideal vector of this direction is saved, so a cancelled drag restores every pane.
    m_idealBefore = bar.bColumns ? m_colIdeal : m_rowIdeal;
    m_trackBar = bar;
    m_bTracking = true;
    SetCapture();
    SetBarCursor(bar.bColumns);
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
    {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    const bool bColumns = m_trackBar.bColumns;
    std::vector<int>& ideal = bColumns ? m_colIdeal : m_rowIdeal;
    const std::vector<int>& cur = bColumns ? m_colCur : m_rowCur;
    const std::vector<int>& min = bColumns ? m_colMin : m_rowMin;
    const auto i = static_cast<size_t>(m_trackBar.nIndex);
    // The bar moves between its two panes only, each keeping its minimum where there is room.
    const int nPaneStart = BarStart(cur, m_trackBar.nIndex) - cur[i];
    const int nPair = cur[i] + cur[i + 1];
    // The upper limit leaves pane i+1 its minimum. With cur {100, 200}, minimums of 20 and a
    // pointer far to the right, pane i gets 280.
    const int nHigh = std::max(0, nPair - min[i + 1]);
    // The lower limit is the minimum of pane i, capped at the upper limit, so a pair too small for
    // both minimums still gets a valid range.
    const int nSize = std::clamp((bColumns ? point.x : point.y) - m_nGrabOffset - nPaneStart,
                                 std::min(min[i], nHigh), nHigh);
    SetBarCursor(bColumns);
    // A press that does not move the bar keeps the size asked for, even where a small window
    // shows less of it.
    if (nSize == cur[i])
        return;
    ideal[i] = nSize;
    // Pane i+1 gets the rest of the pair only when it is not the last pane. The last pane always
    // takes what LayOut leaves.
    if (i + 2 < cur.size())
        ideal[i + 1] = nPair - nSize;
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
        StopTracking(TRUE);
    else
        CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    // The flag is cleared before the capture is released, so a capture-changed call that the
    // release may cause finds no drag to cancel and an accepted drag is not undone.
    m_bTracking = false;
    if (!bAccept)
    {
        (m_trackBar.bColumns ? m_colIdeal : m_rowIdeal) = m_idealBefore;
        RecalcLayout();
    }
    // The capture is released only if this window still holds it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Another window taking the capture (or the toolkit taking it away) cancels the drag, as Escape
// does.
void CSplitterWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Taking the capture for this window itself, as OnLButtonDown does, does not cancel the drag.
    if (m_bTracking && pWnd != this)
        StopTracking(FALSE);
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CSplitterWnd::PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Escape is consumed only during a drag. Otherwise it passes on like any other key.
    if (m_bTracking && message == WM_KEYDOWN && wParam == VK_ESCAPE)
    {
        StopTracking(FALSE);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(message, wParam, lParam);
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The panes are laid out for the new size before the base window handling runs.
    if (message == WM_SIZE)
        RecalcLayout();
    return CWnd::WindowProc(message, wParam, lParam);
}
