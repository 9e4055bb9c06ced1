#pragma once
// A small pop-up showing a bitmap with one line of text in a band near its bottom: the start-up
// picture of the main window and the progress window of long operations. Callers hold it on the
// stack; the window goes with the object. A window that cannot be made (class, bitmap or window)
// is simply absent, and SetText then only changes the member text.

#include "framework/ui/AfxWin.h"
#include "framework/ui/CDC.h"

class CSplashWnd : public CWnd
{
public:
    // Creates and shows the window at once, centred on the work area, owned by pParentWnd's window.
    CSplashWnd(CWnd* pParentWnd, UINT nBitmapId);
    ~CSplashWnd() override;

    // Replaces the text (NULL counts as empty); a changed text on a visible window is repainted
    // at once, since the user-interface thread is busy while progress texts are shown.
    void SetText(const char* lpszText);
    // Character width and height of the text font, used from the next painting on.
    void SetFontSize(int nWidth, int nHeight);
    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs);

    const CString& GetText() const { return m_strText; }

    CBitmap m_bitmap;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    CString m_strText = "Initializing ...";
    int m_nFontWidth = 6;
    int m_nFontHeight = 12;
    COLORREF m_clrText = RGB(0, 0, 0);
    BOOL m_bCloseOnClick = FALSE;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnNcHitTest(CPoint point);
    void OnClose();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    BOOL Create(CWnd* pParentWnd, UINT nBitmapId);
};
