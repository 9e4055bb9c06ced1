#pragma once
// A report list view that can draw its rows selected over their full width by itself
// (owner-drawn rows). It keeps the client width and the colours the list was given, so that the
// row drawing can fill the whole row; a derived view may switch the mode off and let the list
// control draw its rows.

#include "framework/ui/AfxWin.h"

class CListViewEx : public CListView
{
    DECLARE_DYNCREATE(CListViewEx)
    DECLARE_MESSAGE_MAP()
public:
    CListViewEx() = default;
    ~CListViewEx() override = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Draws one row in the full-row mode: selection colours over the whole row, the state, row
    // and overlay images, the cells shortened to their columns, the focus rectangle.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Switches the owner-drawn full-row mode; returns whether the style changed.
    BOOL SetFullRowSelect(BOOL bFullRowSelect);
    BOOL GetFullRowSelect() const { return m_bFullRowSelect; }
    // Repaints the focused row and, unless the selection is always shown, the selected rows.
    void RepaintSelection();
    // The text, shortened from its end and ended with "..." when it does not fit nWidth with
    // nOffset pixels to spare; unchanged when it fits.
    CString ShortenToFit(CDC* pDC, const CString& strText, int nWidth, int nOffset) const;

    BOOL m_bFullRowSelect = FALSE;
    BOOL m_bSelectToClientEdge = TRUE;
    int m_nClientWidth = 0;
    int m_nStateImageIndent = 0;
    COLORREF m_clrRowText = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF m_clrRowBack = GetSysColor(COLOR_WINDOW);
    COLORREF m_clrBackground = GetSysColor(COLOR_WINDOW);

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocusMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextBkColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);

private:
    BOOL IsFullRowReport() const;
    // Focus moving to or from a child of the list (an edit of a label) repaints nothing.
    void FocusChanged(HWND hOther);
};
