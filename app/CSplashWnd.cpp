#include "app/CSplashWnd.h"

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace
{
constexpr const char* kSplashTitle = "Welvet initizlizing ...";
} // namespace

CSplashWnd::CSplashWnd(CWnd* pParentWnd, UINT nBitmapId)
{
    m_bitmap = AfxResources().FindBitmap(nBitmapId);
    if (m_bitmap != nullptr && m_bitmap->size.cx > 0 && m_bitmap->size.cy > 0)
    {
        m_nBitmapWidth = m_bitmap->size.cx;
        m_nBitmapHeight = m_bitmap->size.cy;
        CRect work = UiBackend::Get().WorkArea();
        CRect rect(0, 0, m_nBitmapWidth, m_nBitmapHeight);
        rect.OffsetRect((work.right - m_nBitmapWidth - work.left) / 2,
                        (work.bottom - m_nBitmapHeight - work.top) / 2);
        auto pData = std::make_unique<PictureData>();
        pData->nBitmapId = nBitmapId;
        if (CreateEx(WndKind::Popup, WS_POPUP | WS_BORDER | WS_SYSMENU, kSplashTitle, rect,
                     pParentWnd, 0))
        {
            m_hWnd->pData = std::move(pData);
            Publish();
            ShowWindow(SW_SHOW);
            UpdateWindow();
        }
    }
    else
    {
        m_bitmap = nullptr;
    }
    m_clrText = RGB(0, 0, 0);
    SetFontSize(6, 12);
}

CSplashWnd::~CSplashWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CSplashWnd::DestroyWindow() { return CWnd::DestroyWindow(); }

void CSplashWnd::SetText(const char* lpszText)
{
    CString strText = lpszText != nullptr ? lpszText : "";
    if (strText == m_strText)
        return;
    m_strText = strText;
    Publish();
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
    Publish();
}

// The window record carries what painting needs: the picture at (0, 0) and the text band, which
// runs from 48 to 6 pixels above the bottom, 5 pixels in from each side.
void CSplashWnd::Publish()
{
    if (m_hWnd == nullptr)
        return;
    auto* pData = dynamic_cast<PictureData*>(m_hWnd->pData.get());
    if (pData == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    client.bottom -= 6;
    client.top = client.bottom - 48;
    client.DeflateRect(5, 0);
    pData->strText = m_strText;
    pData->band = client;
    pData->nFontWidth = m_nFontWidth;
    pData->nFontHeight = m_nFontHeight;
    pData->crText = m_clrText;
    AfxStateChanged(m_hWnd);
}

// The window goes only through DestroyWindow: Alt+F4 and the system menu do nothing.
void CSplashWnd::OnClose() {}

void CSplashWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    if (m_bCloseOnClick)
        DestroyWindow();
}
