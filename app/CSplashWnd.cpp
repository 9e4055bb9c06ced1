/*
 * A borderless popup that shows a bitmap centred on the work area, with one line of bold text
 * drawn over its lower edge. Creating the object creates and shows the window at once, and
 * destroying the object destroys the window if it is still there. SetText repaints immediately so
 * the text updates while the caller is busy. Clicks close it only when m_bCloseOnClick is set, and
 * close requests are ignored.
 */
#include "app/CSplashWnd.h"

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
ON_WM_CLOSE()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace
{
constexpr const char* kClassName = "WelvetSplashWnd";
constexpr const char* kTitle = "Welvet initizlizing ...";
} // namespace

CSplashWnd::CSplashWnd(CWnd* pParentWnd, UINT nBitmapId)
{
    Create(pParentWnd, nBitmapId);
    m_clrText = RGB(0, 0, 0);
    SetFontSize(6, 12);
}

CSplashWnd::~CSplashWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CSplashWnd::Create(CWnd* pParentWnd, UINT nBitmapId)
{
    WNDCLASS wc;
    // The window class is registered only once; later splashes reuse it.
    if (!GetClassInfo(AfxGetInstanceHandle(), kClassName, &wc))
    {
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_NOCLOSE | CS_SAVEBITS | CS_GLOBALCLASS;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        if (!AfxRegisterClass(&wc))
            return FALSE;
    }
    if (!m_bitmap.LoadBitmap(nBitmapId))
        return FALSE;
    // The window takes the bitmap's size exactly.
    BITMAP bm;
    m_bitmap.GetBitmap(&bm);
    m_nBitmapWidth = bm.bmWidth;
    m_nBitmapHeight = bm.bmHeight;

    CRect work;
    SystemParametersInfoWorkArea(&work);
    CRect rect(0, 0, m_nBitmapWidth, m_nBitmapHeight);
    // Centred in the work area. For example, a work area from 0 to 1920 and a bitmap 400 wide give
    // a left edge of 760.
    rect.OffsetRect((work.right - m_nBitmapWidth - work.left) / 2,
                    (work.bottom - m_nBitmapHeight - work.top) / 2);
    if (!CreateEx(0, kClassName, kTitle, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU, rect.left,
                  rect.top, rect.Width(), rect.Height(),
                  pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, 0))
    {
        // The bitmap is released when the window cannot be created.
        m_bitmap.DeleteObject();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

BOOL CSplashWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CSplashWnd::DestroyWindow()
{
    return CWnd::DestroyWindow();
}

void CSplashWnd::SetText(const char* lpszText)
{
    const CString strText = lpszText != nullptr ? lpszText : "";
    // Unchanged text causes no repaint.
    if (strText == m_strText)
        return;
    m_strText = strText;
    // Repaints now, because the caller may be blocking the message loop.
    if (m_hWnd != nullptr && IsWindowVisible())
    {
        Invalidate();
        UpdateWindow();
    }
}

void CSplashWnd::SetFontSize(int nWidth, int nHeight)
{
    m_nFontWidth = nWidth;
    m_nFontHeight = nHeight;
}

// The picture at (0, 0), and the text centred on one line in a band from 48 to 6 pixels above the
// bottom, 5 pixels in from each side.
void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    memDC.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, m_nBitmapWidth, m_nBitmapHeight, &memDC, 0, 0, SRCCOPY);
    if (m_strText.IsEmpty())
        return;
    CRect band;
    GetClientRect(&band);
    // For example, a client height of 300 gives a band from 246 to 294.
    band.bottom -= 6;
    band.top = band.bottom - 48;
    band.DeflateRect(5, 0);
    CFont font;
    // The font is built at each paint from the size set by SetFontSize.
    font.CreateFont(m_nFontHeight, m_nFontWidth, 0, 0, FW_BOLD, FALSE, FALSE, 0, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    VARIABLE_PITCH | FF_SWISS, "Arial");
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrText);
    // Text that is too long for the band ends in an ellipsis.
    dc.DrawText(m_strText, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(pOldFont);
}

// The picture covers the whole window: nothing to erase.
BOOL CSplashWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// No frame to grab: the whole window is client area.
LRESULT CSplashWnd::OnNcHitTest(CPoint)
{
    return HTCLIENT;
}

// The window goes only through DestroyWindow: Alt+F4 and the system menu do nothing.
void CSplashWnd::OnClose() {}

void CSplashWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    // Closes on a click only when closing on click is enabled.
    if (m_bCloseOnClick)
        DestroyWindow();
}

void CSplashWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSplashWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}
