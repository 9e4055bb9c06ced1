/*
 * Builds the main window: a splash picture is shown while the toolbar and status bar are created,
 * and then the client area is split into the left pane and a nested splitter holding the section
 * table above the import form. The view-style commands and their menu states act on the section
 * table found in the nested splitter's top pane, and they are disabled or ignored until that pane
 * exists. SetStatusText writes straight into a status bar pane.
 */
#include "app/CMainFrame.h"

#include "app/CSplashWnd.h"
#include "app/PaneViews.h"
#include "resources/Resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_KEYDOWN()
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_BYNAME, OnUpdateViewStyles)
ON_COMMAND_RANGE(ID_VIEW_SMALLICON, ID_VIEW_BYNAME, OnViewStyle)
END_MESSAGE_MAP()

namespace
{
// Pane 0 is the free text pane, followed by the Caps, Num and Scroll lock indicators.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr UINT kSnapToGrid = 5;
} // namespace

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    // The picture stays while the frame is still hidden; the wait keeps the display alive. It has
    // no owner: a toolkit may show a hidden owner together with the windows it owns.
    CSplashWnd splash(nullptr, IDB_SPLASH_START);
    // The wait happens before the bars are built, so the picture stays up for this long.
    UiHooks::Get().Delay(kSplashMilliseconds);

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                   CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    {
        // Creation fails, so the splash is taken down before returning.
        splash.DestroyWindow();
        return -1;
    }
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof kIndicators / sizeof kIndicators[0]))
    {
        splash.DestroyWindow();
        return -1;
    }
    splash.SetText("Configuring control bars ...");

    // The toolbar must allow docking, and the frame must enable docking, before the bar can be
    // docked.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    splash.DestroyWindow();
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // One row and two columns: the left pane and the right column.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The left pane starts 200 pixels wide.
    if (!m_wndSplitter.CreateView(0, 0, LeftPaneViewClass(), CSize(200, 100), pContext))
    {
        m_wndSplitter.DestroyWindow();
        return FALSE;
    }
    // Created with the ID of cell (0, 1), so the nested splitter fills the right column of the
    // outer one.
    if (!m_wndSplitterRight.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                         static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1))))
        return FALSE;
    // The section table takes the top 200 pixels, and the import form takes the rest.
    if (!m_wndSplitterRight.CreateView(0, 0, SectionPaneViewClass(), CSize(0, 200), pContext) ||
        !m_wndSplitterRight.CreateView(1, 0, ImportPaneViewClass(), CSize(100, 100), pContext))
        return FALSE;
    m_wndSplitter.RecalcLayout();
    return TRUE;
}

void CMainFrame::SetStatusText(const char* lpszText, int nPane)
{
    // Calls made before the status bar exists do nothing.
    if (m_wndStatusBar.m_hWnd == nullptr)
        return;
    m_wndStatusBar.SetPaneText(nPane, lpszText != nullptr ? lpszText : "");
    // Repaints at once so the text shows even during work that does not return to the message
    // loop.
    m_wndStatusBar.UpdateWindow();
}

void CMainFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

CListView* CMainFrame::SectionTable() const
{
    // Before the nested splitter exists there is no table, and the view commands are disabled.
    if (m_wndSplitterRight.m_hWnd == nullptr)
        return nullptr;
    return AsSectionTable(m_wndSplitterRight.GetPane(0, 0));
}

void CMainFrame::OnUpdateViewStyles(CCmdUI* pCmdUI)
{
    CListView* pView = SectionTable();
    if (pView == nullptr)
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    const DWORD dwType = pView->GetStyle() & LVS_TYPEMASK;
    // Line Up applies only to the icon views, and it is never checked.
    if (pCmdUI->m_nID == ID_VIEW_LINEUP)
    {
        pCmdUI->Enable(dwType == LVS_SMALLICON || dwType == LVS_ICON);
        return;
    }
    pCmdUI->Enable(TRUE);
    BOOL bChecked = FALSE;
    switch (pCmdUI->m_nID)
    {
    case ID_VIEW_SMALLICON:
        bChecked = dwType == LVS_SMALLICON;
        break;
    case ID_VIEW_LARGEICON:
        bChecked = dwType == LVS_ICON;
        break;
    case ID_VIEW_LIST:
        bChecked = dwType == LVS_LIST;
        break;
    case ID_VIEW_DETAILS:
        bChecked = dwType == LVS_REPORT;
        break;
    default:
        break;
    }
    // The other four commands are shown as a radio group, checked on the table's current view
    // type.
    pCmdUI->SetRadio(bChecked);
}

void CMainFrame::OnViewStyle(UINT nCommandID)
{
    CListView* pView = SectionTable();
    if (pView == nullptr)
        return;
    DWORD dwType = 0;
    switch (nCommandID)
    {
    case ID_VIEW_SMALLICON:
        dwType = LVS_SMALLICON;
        break;
    case ID_VIEW_LARGEICON:
        dwType = LVS_ICON;
        break;
    case ID_VIEW_LIST:
        dwType = LVS_LIST;
        break;
    case ID_VIEW_DETAILS:
        dwType = LVS_REPORT;
        break;
    case ID_VIEW_LINEUP:
        // Arranges the icons snapped to the grid without changing the view type.
        pView->GetListCtrl().Arrange(kSnapToGrid);
        return;
    default:
        return;
    }
    // Only the type bits change, so the other list styles are kept.
    pView->ModifyStyle(LVS_TYPEMASK, dwType);
}
