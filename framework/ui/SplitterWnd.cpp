#include "framework/ui/DocView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    m_nRows = nRows;
    m_nCols = nCols;
    m_rowIdeal.assign(static_cast<size_t>(nRows), 0);
    m_colIdeal.assign(static_cast<size_t>(nCols), 0);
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
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int)
{
    m_rowIdeal.at(static_cast<size_t>(row)) = cyIdeal;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int)
{
    m_colIdeal.at(static_cast<size_t>(col)) = cxIdeal;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // Every row and column but the last keeps its ideal size; the last takes the rest.
    auto sizes = [](const std::vector<int>& ideal, int total)
    {
        std::vector<int> out(ideal.size());
        int used = 0;
        for (size_t i = 0; i + 1 < ideal.size(); ++i)
        {
            out[i] = std::max(0, std::min(ideal[i], total - used));
            used += out[i] + kSplitterGap;
        }
        out.back() = std::max(0, total - used);
        return out;
    };
    std::vector<int> widths = sizes(m_colIdeal, client.Width());
    std::vector<int> heights = sizes(m_rowIdeal, client.Height());
    int y = 0;
    for (int r = 0; r < m_nRows; ++r)
    {
        int x = 0;
        for (int c = 0; c < m_nCols; ++c)
        {
            if (CWnd* pPane = GetPane(r, c))
                pPane->MoveWindow(x, y, widths[static_cast<size_t>(c)],
                                  heights[static_cast<size_t>(r)]);
            x += widths[static_cast<size_t>(c)] + kSplitterGap;
        }
        y += heights[static_cast<size_t>(r)] + kSplitterGap;
    }
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        RecalcLayout();
    return CWnd::WindowProc(message, wParam, lParam);
}
