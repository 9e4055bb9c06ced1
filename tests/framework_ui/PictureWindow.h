/*
 * Open loads the bitmap, sizes a bordered popup to it and centres it in the work area. SetText
 * stores a new line of text and, only while the window is visible, repaints at once rather than
 * waiting for the event loop. OnPaint copies the bitmap and then, unless the text is empty, draws
 * it bold and centred on one line, cut with an ellipsis when too long. m_nPaints counts paints so
 * a caller can tell whether one happened.
 */
#pragma once
// A window that paints a bitmap with one line of text in a band near its bottom, written the way
// the program's splash and progress windows are.

#include "framework/ui/AfxWin.h"

class CPictureWnd : public CWnd
{
public:
    CBitmap m_bitmap;
    CString m_strText = "Initializing ...";
    int m_nFontWidth = 6;
    int m_nFontHeight = 12;
    int m_nPaints = 0;

    BOOL Open(UINT nBitmapId)
    {
        WNDCLASS wc;
        wc.lpszClassName = "TestPictureWnd";
        // The class is registered on the first Open only; later opens find it through
        // GetClassInfo.
        if (!GetClassInfo(nullptr, wc.lpszClassName, &wc) && !AfxRegisterClass(&wc))
            return FALSE;
        if (!m_bitmap.LoadBitmap(nBitmapId))
            return FALSE;
        BITMAP bm;
        m_bitmap.GetBitmap(&bm);
        CRect area;
        SystemParametersInfoWorkArea(&area);
        // Centring example: in a work area from 0 to 1024 with a 400-pixel bitmap, x = (1024 -
        // 400) / 2 = 312.
        int x = area.left + (area.right - bm.bmWidth - area.left) / 2;
        int y = area.top + (area.bottom - bm.bmHeight - area.top) / 2;
        return CreateEx(0, wc.lpszClassName, "Picture", WS_POPUP | WS_VISIBLE | WS_BORDER, x, y,
                        bm.bmWidth, bm.bmHeight, nullptr, 0);
    }

    void SetText(const char* psz)
    {
        CString s = psz ? psz : "";
        // Setting the same text returns here, so repeating a text causes no paint.
        if (s == m_strText)
            return;
        m_strText = s;
        if (IsWindowVisible())
        {
            Invalidate();
            UpdateWindow();
        }
    }

    void OnPaint()
    {
        ++m_nPaints;
        CPaintDC dc(this);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* pOld = mem.SelectObject(&m_bitmap);
        BITMAP bm;
        m_bitmap.GetBitmap(&bm);
        dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        // The previous bitmap goes back into mem before mem goes out of scope.
        mem.SelectObject(pOld);
        if (m_strText.IsEmpty())
            return;
        CRect r;
        GetClientRect(&r);
        // For a 400 x 240 client the band is (5, 186, 395, 234): bottom 240 - 6, top 234 - 48,
        // then 5 pixels off each side.
        r.bottom -= 6;
        r.top = r.bottom - 48;
        r.DeflateRect(5, 0);
        CFont font;
        font.CreateFont(m_nFontHeight, m_nFontWidth, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        VARIABLE_PITCH | FF_SWISS, "Arial");
        CFont* pOldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(m_strText, &r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The previous font goes back before the local font is destroyed.
        dc.SelectObject(pOldFont);
    }

    DECLARE_MESSAGE_MAP()
};
