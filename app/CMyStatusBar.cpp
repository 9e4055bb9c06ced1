/*
 * Swallows every WM_SETTEXT sent to the bar and returns 0, so the window text is never changed.
 */
#include "app/CMyStatusBar.h"

IMPLEMENT_DYNCREATE(CMyStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CMyStatusBar, CStatusBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

LRESULT CMyStatusBar::OnSetText(WPARAM, LPARAM)
{
    return 0;
}
