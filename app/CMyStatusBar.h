#pragma once
// The main window's status bar. The framework shows menu and toolbar prompts and its idle text by
// setting the bar's window text; this bar refuses that, so pane 0 shows only what the program
// writes there with CMainFrame::SetStatusText.

#include "framework/ui/AfxWin.h"

class CMyStatusBar : public CStatusBar
{
    DECLARE_DYNCREATE(CMyStatusBar)
protected:
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
