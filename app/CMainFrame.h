#pragma once
// The single main window: toolbar, status bar, and a client area split into the section tree on
// the left and, on the right, the section table above the import form.

#include "app/CMyStatusBar.h"
#include "framework/ui/AfxWin.h"

class CMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    // Writes the text into a pane of the status bar and repaints it at once.
    void SetStatusText(const char* lpszText, int nPane = 0);

    // How long the start-up picture stays before the bars are built.
    static constexpr UINT kSplashMilliseconds = 2500;

    CSplitterWnd m_wndSplitter;      // tree | m_wndSplitterRight
    CSplitterWnd m_wndSplitterRight; // section table above the import form
    CMyStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnUpdateViewStyles(CCmdUI* pCmdUI);
    void OnViewStyle(UINT nCommandID);
    DECLARE_MESSAGE_MAP()

private:
    CListView* SectionTable() const;
};
