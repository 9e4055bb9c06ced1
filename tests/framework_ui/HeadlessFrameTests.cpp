// A single-document frame split into a tree view beside a list view above a form view, built the
// way the program builds its main window, on the headless backend.

#include "RecordingUiHooks.h"
#include "framework/core/WaitCursor.h"
#include "framework/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

// Registers the frame's strings, menus, accelerators, toolbar and form template under the ids
// below.
void RegisterTestResources();

namespace
{
// The document template uses this id. The accelerators at 9001 give Ctrl+R for Remove and F6 for
// Switch.
constexpr UINT IDR_FRAME = 9001; // strings, menus and accelerators of the frame
constexpr UINT IDD_FORM = 9002;
// Ids of controls in the IDD_FORM template that DDX and the form's handlers use.
constexpr UINT IDC_SOURCE = 1003, IDC_TARGET = 1004, IDC_TYPE = 1001, IDC_IMPORT = 1006;
// The form handles Remove and Switch but not ID_UNHANDLED, so frame update-UI greys ID_UNHANDLED.
constexpr UINT ID_REMOVE = 9010, ID_SWITCH = 9011, ID_UNHANDLED = 9012;

// Log shared by the views and the tests. SetUp clears it, and tests clear it again before the step
// they check.
std::vector<CString> g_events;

class CTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CTestDoc)
public:
    // Whatever title it is given, including one taken from the file name after File Open, the
    // document keeps an empty title.
    void SetTitle(const char*) override { CDocument::SetTitle(""); }
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestTree : public CTreeView
{
    // DYNCREATE lets the splitter build this view from RUNTIME_CLASS.
    DECLARE_DYNCREATE(CTestTree)
public:
    // Runs again after File Open, so it empties the tree and rebuilds it: the root "sample" with
    // image 0 and three unsorted children with image 2, then opens the root.
    void OnInitialUpdate() override
    {
        CTreeView::OnInitialUpdate();
        g_events.push_back("tree init");
        CTreeCtrl& tree = GetTreeCtrl();
        tree.DeleteAllItems();
        HTREEITEM hRoot = tree.InsertItem("sample", 0, 0);
        // Inserted in order and unsorted, so "~well" is the root's second child.
        for (const char* s : {"~version", "~well", "~ascii"})
            tree.InsertItem(s, 2, 2, hRoot);
        tree.Expand(hRoot, TVE_EXPAND);
    }
    // Reached through ON_NOTIFY_REFLECT, so the tree view handles its own control's selection
    // change rather than the frame.
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pNM = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        g_events.push_back("select " + GetTreeCtrl().GetItemText(pNM->itemNew.hItem));
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestTree, CTreeView)
BEGIN_MESSAGE_MAP(CTestTree, CTreeView)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

class CTestForm : public CFormView
{
    DECLARE_DYNCREATE(CTestForm)
public:
    // The template id makes CFormView build its controls from IDD_FORM.
    CTestForm() : CFormView(IDD_FORM) {}
    CListCtrl m_listSource, m_listTarget;
    CComboBox m_comboType;
    CString m_strType = "Curves";
    BOOL m_bRemoveEnabled = TRUE;

    // Binds the three members to the template's controls, and moves m_strType to and from the
    // combo's text. The combo starts as "Curves".
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_SOURCE, m_listSource);
        DDX_Control(pDX, IDC_TARGET, m_listTarget);
        DDX_Control(pDX, IDC_TYPE, m_comboType);
        DDX_CBString(pDX, IDC_TYPE, m_strType);
    }
    // Set between LVN_BEGINDRAG and button-up. While it is set, moves and the release are treated
    // as the drag.
    BOOL m_bDragging = FALSE;
    int m_nDragRow = -1;
    // Screen point of the last right-click, read by OnRemove. m_bFromMenu is TRUE only while the
    // pop-up is tracked.
    CPoint m_ptMenu;
    BOOL m_bFromMenu = FALSE;
    // Cursor id seen while the drag pointer was over a tree view.
    UINT m_nCursorOverTree = 0;

    // Because it runs again after File Open, it clears rows and columns before rebuilding. Two
    // source rows and two target rows get image 6, and the LAS column starts empty.
    void OnInitialUpdate() override
    {
        CFormView::OnInitialUpdate();
        g_events.push_back("form init");
        m_listSource.DeleteAllItems();
        m_listTarget.DeleteAllItems();
        while (m_listSource.DeleteColumn(0))
            ;
        while (m_listTarget.DeleteColumn(0))
            ;
        m_listSource.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
        m_listTarget.InsertColumn(0, "Field", LVCFMT_LEFT, 90);
        m_listTarget.InsertColumn(1, "LAS", LVCFMT_LEFT, 90);
        for (const char* s : {"DEPT", "GR"})
            m_listSource.InsertItem(m_listSource.GetItemCount(), s, 6);
        for (const char* s : {"TOP_DEPTH", "BASE_DEPTH"})
            m_listTarget.InsertItem(m_listTarget.GetItemCount(), s, 6);
    }
    // The source row that LVN_BEGINDRAG reports is kept, and the mouse is captured. Moves and the
    // release then reach the form even over another pane.
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_nDragRow = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
        m_bDragging = TRUE;
        SetCapture();
        *pResult = 0;
    }
    // The point comes in the form's client coordinates and is turned to screen coordinates for
    // WindowFromPoint. Only the target list gets the arrow; anywhere else gets "no drop".
    void OnMouseMove(UINT nFlags, CPoint point)
    {
        if (m_bDragging)
        {
            ClientToScreen(&point);
            CWnd* pWnd = WindowFromPoint(point);
            SetCursor(LoadCursor(nullptr, pWnd == &m_listTarget ? IDC_ARROW : IDC_NO));
            if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CTreeView)))
                m_nCursorOverTree = AfxCursorId(GetCursor());
        }
        CFormView::OnMouseMove(nFlags, point);
    }
    void OnLButtonUp(UINT nFlags, CPoint point)
    {
        if (m_bDragging)
        {
            // The capture is released and the flag cleared before the drop is tested, so the drag
            // ends even when the drop misses the target.
            ReleaseCapture();
            m_bDragging = FALSE;
            ClientToScreen(&point);
            if (WindowFromPoint(point) == &m_listTarget)
            {
                m_listTarget.ScreenToClient(&point);
                // A drop below the rows gives -1 and maps nothing. On a row, the dragged source
                // row's name goes into its column 1.
                int nRow = m_listTarget.HitTest(point);
                if (nRow >= 0)
                    m_listTarget.SetItemText(nRow, 1, m_listSource.GetItemText(m_nDragRow, 0));
            }
        }
        CFormView::OnLButtonUp(nFlags, point);
    }
    // Shows the first pop-up of menu 9003 at the cursor, with the form as command target. OnRemove
    // acts only while m_bFromMenu is set, so the removal in
    // FormPopupCommandAsksAndTheScriptAnswers depends on the command being handled before
    // TrackPopupMenu returns.
    void OnTargetRightClick(NMHDR*, LRESULT* pResult)
    {
        GetCursorPos(&m_ptMenu);
        CMenu menu;
        menu.LoadMenu(9003);
        m_bFromMenu = TRUE;
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, m_ptMenu.x, m_ptMenu.y,
                                           this);
        m_bFromMenu = FALSE;
        *pResult = 0;
    }
    // Reached from the button through ON_BN_CLICKED. The form has a document, so the log reads
    // "with document".
    void OnImport()
    {
        g_events.push_back("import " + CString(GetDocument() ? "with document" : "alone"));
    }
    // Always logs. A Remove from the accelerator stops there. One from the menu hit-tests the
    // stored point on the target list and clears column 1 only after "Yes".
    void OnRemove()
    {
        g_events.push_back("remove");
        if (!m_bFromMenu)
            return;
        CPoint pt = m_ptMenu;
        m_listTarget.ScreenToClient(&pt);
        int nRow = m_listTarget.HitTest(pt);
        if (nRow >= 0 &&
            MessageBox("Remove the mapping of " + m_listTarget.GetItemText(nRow, 0) + "?",
                       "System Message", MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_listTarget.SetItemText(nRow, 1, "");
    }
    // One flag drives the toolbar button, the menu item and the accelerator alike.
    void OnUpdateRemove(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRemoveEnabled); }
    // Checks Switch and leaves it enabled, because the form has a handler for it.
    void OnUpdateSwitch(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnSwitch() { g_events.push_back("switch"); }
    // F1 from a focused control on the form ends up here.
    BOOL OnHelpInfo(HELPINFO*)
    {
        g_events.push_back("form help");
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
// ON_NOTIFY picks the list notifications by the sending control's id, IDC_SOURCE or IDC_TARGET.
IMPLEMENT_DYNCREATE(CTestForm, CFormView)
BEGIN_MESSAGE_MAP(CTestForm, CFormView)
ON_BN_CLICKED(IDC_IMPORT, OnImport)
ON_COMMAND(ID_REMOVE, OnRemove)
ON_UPDATE_COMMAND_UI(ID_REMOVE, OnUpdateRemove)
ON_COMMAND(ID_SWITCH, OnSwitch)
ON_UPDATE_COMMAND_UI(ID_SWITCH, OnUpdateSwitch)
ON_WM_HELPINFO()
ON_NOTIFY(LVN_BEGINDRAG, IDC_SOURCE, OnBeginDrag)
ON_NOTIFY(NM_RCLICK, IDC_TARGET, OnTargetRightClick)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

class CTestTable : public CListView
{
    // A plain list view for the pane above the form.
    DECLARE_DYNCREATE(CTestTable)
};
IMPLEMENT_DYNCREATE(CTestTable, CListView)

class CQuietStatusBar : public CStatusBar
{
public:
    // WM_SETTEXT is swallowed, so in the status bar test SetMessageText leaves pane 0 with what
    // SetPaneText gave it.
    LRESULT OnSetText(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CQuietStatusBar, CStatusBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CTestFrame)
public:
    // The outer splitter holds the tree on the left. The inner splitter sits in its right pane,
    // with the table above the form.
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitterRight;
    CToolBar m_wndToolBar;
    CQuietStatusBar m_wndStatusBar;

    // If the base OnCreate fails, or the toolbar or status bar cannot be built, -1 stops the frame
    // from being created.
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // Pane 0 is the message pane, followed by the CAP, NUM and SCRL indicators.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(9005) ||
            !m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
            return -1;
        return 0;
    }
    // The && chain stops at the first failure and returns FALSE. The inner splitter takes id
    // IdFromRowCol(0, 1), which places it in the outer splitter's right pane. The tree starts 200
    // wide and the table 200 high.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        return m_wndSplitter.CreateStatic(this, 1, 2) &&
               m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTestTree), CSize(200, 100),
                                        pContext) &&
               m_wndSplitterRight.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE,
                                               m_wndSplitter.IdFromRowCol(0, 1)) &&
               m_wndSplitterRight.CreateView(0, 0, RUNTIME_CLASS(CTestTable), CSize(0, 200),
                                             pContext) &&
               m_wndSplitterRight.CreateView(1, 0, RUNTIME_CLASS(CTestForm), CSize(100, 100),
                                             pContext);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("Test") {}
    DECLARE_MESSAGE_MAP()
};
// With the default CCommandLineInfo, ProcessShellCommand runs File New, which builds the document,
// frame and views.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

class HeadlessFrame : public ::testing::Test
{
protected:
    // Builds the whole frame through the document template, then looks up the panes. A failed
    // ASSERT here skips the test body.
    void SetUp() override
    {
        RegisterTestResources();
        g_events.clear();
        // The app takes the template. The frame's OnCreateClient creates the views, not the
        // template's view class.
        app.AddDocTemplate(new CSingleDocTemplate(IDR_FRAME, RUNTIME_CLASS(CTestDoc),
                                                  RUNTIME_CLASS(CTestFrame),
                                                  RUNTIME_CLASS(CTestTree)));
        CCommandLineInfo cmdInfo;
        ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
        pFrame = dynamic_cast<CTestFrame*>(app.m_pMainWnd);
        ASSERT_NE(pFrame, nullptr);
        pForm = dynamic_cast<CTestForm*>(pFrame->m_wndSplitterRight.GetPane(1, 0));
        pTree = dynamic_cast<CTestTree*>(pFrame->m_wndSplitter.GetPane(0, 0));
        ASSERT_NE(pForm, nullptr);
        ASSERT_NE(pTree, nullptr);
    }
    // Tests may leave the main window alive, so it is destroyed here if it still exists.
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
    }
    // Declared first, the backend is built before the app and its windows and destroyed after
    // them.
    HeadlessBackend backend;
    RecordingUiHooks hooks;
    CTestApp app;
    CTestFrame* pFrame = nullptr;
    CTestForm* pForm = nullptr;
    CTestTree* pTree = nullptr;
};

// The views are set up tree first, then form. The tree's top meets the toolbar's bottom, the form
// starts one bar's width right of the tree, and both panes share one document.
TEST_F(HeadlessFrame, PanesAreLaidOutAndInitialisedWithTheDocument)
{
    EXPECT_EQ(g_events, (std::vector<CString>{"tree init", "form init"}));
    EXPECT_TRUE(pFrame->IsWindowVisible());
    CRect rTree, rForm, rBar;
    pTree->GetWindowRect(&rTree);
    pForm->GetWindowRect(&rForm);
    pFrame->m_wndToolBar.GetWindowRect(&rBar);
    EXPECT_EQ(rTree.Width(), 200);
    EXPECT_EQ(rTree.top, rBar.bottom);
    EXPECT_EQ(rForm.left, rTree.right + CSplitterWnd::kSplitterGap);
    EXPECT_EQ(pForm->GetDocument(), pTree->GetDocument());
    // The document's title is empty, so the caption begins with " - ".
    CString strCaption;
    pFrame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, " - Map Columns");
    // The form's controls came from its template and its members from DDX.
    EXPECT_EQ(pForm->m_comboType.m_hWnd, pForm->GetDlgItemHwnd(IDC_TYPE));
    EXPECT_EQ(pForm->m_comboType.m_hWnd->strText, "Curves");
    // Control 1007 is hidden by its template.
    EXPECT_FALSE(pForm->GetDlgItem(1007)->IsWindowVisible());
}

TEST_F(HeadlessFrame, TreeClickSendsReflectedSelectionToTheView)
{
    CTreeCtrl& tree = pTree->GetTreeCtrl();
    // The root's second child, "~well".
    HTREEITEM hWell = tree.GetNextSiblingItem(tree.GetChildItem(tree.GetRootItem()));
    g_events.clear();
    // The click selects the item, and the reflected TVN_SELCHANGED reaches the tree view's
    // handler.
    backend.Click(HeadlessBackend::TreeItemPoint(pTree->m_hWnd, hWell));
    EXPECT_EQ(g_events, (std::vector<CString>{"select ~well"}));
    EXPECT_EQ(tree.GetSelectedItem(), hWell);
}

TEST_F(HeadlessFrame, ButtonOnTheFormReachesTheFormsHandler)
{
    g_events.clear();
    backend.ClickControl(pForm->GetDlgItemHwnd(IDC_IMPORT));
    EXPECT_EQ(g_events, (std::vector<CString>{"import with document"}));
}

// With the form active and Remove disabled, update-UI leaves button 0 disabled and button 1
// enabled and checked. Button 3 stays disabled because nobody handles it.
TEST_F(HeadlessFrame, ToolbarUpdateUiFollowsTheHandlersOfTheActiveView)
{
    pFrame->SetActiveView(pForm);
    pForm->m_bRemoveEnabled = FALSE;
    pFrame->OnIdleUpdateCmdUI();
    CToolBar& bar = pFrame->m_wndToolBar;
    ASSERT_EQ(bar.GetButtonCount(), 4u);
    EXPECT_EQ(bar.GetButtonState(0) & TBSTATE_ENABLED, 0u); // its update handler says no
    EXPECT_EQ(bar.GetButtonState(1), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(bar.GetButtonState(3) & TBSTATE_ENABLED, 0u); // nobody handles it
}

// Ctrl+R from the focused list runs Remove through the active view; outside the menu it only logs.
// Once Remove is disabled, Ctrl+R does nothing, and F6 still runs Switch.
TEST_F(HeadlessFrame, AcceleratorsRouteThroughTheActiveViewAndRespectUpdateUi)
{
    pFrame->SetActiveView(pForm);
    SetFocus(pForm->GetDlgItemHwnd(IDC_SOURCE));
    g_events.clear();
    backend.PressKey('R', FCONTROL);
    pForm->m_bRemoveEnabled = FALSE;
    backend.PressKey('R', FCONTROL); // disabled: not run
    backend.PressKey(VK_F6);
    EXPECT_EQ(g_events, (std::vector<CString>{"remove", "switch"}));
}

// Unlike the dialog pop-up, the frame's update-UI greys an item with no handler.
TEST_F(HeadlessFrame, MenuUpdateUiMarksItems)
{
    pFrame->SetActiveView(pForm);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(9003));
    pFrame->OnInitMenuPopup(menu.GetSubMenu(0));
    EXPECT_EQ(menu.GetMenuState(ID_SWITCH, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(ID_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(ID_REMOVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(HeadlessFrame, StatusBarThatIgnoresWindowTextKeepsWhatThePaneWasGiven)
{
    pFrame->m_wndStatusBar.SetPaneText(0, "Log: L1");
    pFrame->SetMessageText(ID_REMOVE);
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(pFrame->m_wndStatusBar.GetPaneText(0), "Log: L1");
    // GetPaneText returns the stored indicator text "CAP", unlike the shown text that the next
    // test checks.
    EXPECT_EQ(pFrame->m_wndStatusBar.GetPaneText(1), "CAP");
}

// CAP, NUM and SCRL show only while their lock key is on, as update-UI after an event finds the
// keys; the message pane is no indicator and keeps its text.
TEST_F(HeadlessFrame, KeyIndicatorsShowTheirTextOnlyWhileTheirKeyIsOn)
{
    CStatusBar& bar = pFrame->m_wndStatusBar;
    bar.SetPaneText(0, "Log: L1");
    // pszShown joins panes 1 to 3 with '|', so "||" means all three are empty.
    const struct
    {
        UINT nVirtKey;
        const char* pszShown; // in panes 1 to 3 while only this key is on
    } keys[] = {{VK_CAPITAL, "CAP||"}, {VK_NUMLOCK, "|NUM|"}, {VK_SCROLL, "||SCRL"}};
    // Runs update-UI first so the panes follow the current key states.
    const auto shown = [&]
    {
        pFrame->OnIdleUpdateCmdUI();
        return bar.GetShownPaneText(1) + "|" + bar.GetShownPaneText(2) + "|" +
               bar.GetShownPaneText(3);
    };
    EXPECT_EQ(shown(), "||") << "every lock off";
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.pszShown);
        // Each key is turned on alone and off again before the next.
        backend.SetKeyToggledState(key.nVirtKey, TRUE);
        EXPECT_EQ(shown(), key.pszShown);
        EXPECT_EQ(bar.GetShownPaneText(0), "Log: L1");
        backend.SetKeyToggledState(key.nVirtKey, FALSE);
    }
    for (const auto& key : keys)
        backend.SetKeyToggledState(key.nVirtKey, TRUE);
    // With all three locks on, every indicator shows.
    EXPECT_EQ(shown(), "CAP|NUM|SCRL");
    for (const auto& key : keys)
        backend.SetKeyToggledState(key.nVirtKey, FALSE);
    EXPECT_EQ(shown(), "||");
}

TEST_F(HeadlessFrame, HelpKeyGoesFromTheFocusedControlToTheForm)
{
    // The focus is on the target list, and F1 climbs from it to the form's help handler.
    SetFocus(pForm->GetDlgItemHwnd(IDC_TARGET));
    g_events.clear();
    backend.PressKey(VK_F1);
    EXPECT_EQ(g_events, (std::vector<CString>{"form help"}));
}

TEST_F(HeadlessFrame, FileOpenAsksForAPathAndReinitialisesTheViews)
{
    // This path answers the file dialog, and the request is recorded with the filter it asked for.
    hooks.filePaths.push_back("/data/well one.las");
    g_events.clear();
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    EXPECT_EQ(hooks.fileRequests[0].strFilter, "All Files (*.*)|*.*||");
    // Reopening runs both views' OnInitialUpdate again, which is why each one clears its content
    // first.
    EXPECT_EQ(g_events, (std::vector<CString>{"tree init", "form init"}));
    EXPECT_EQ(pForm->GetDocument()->GetPathName(), "/data/well one.las");
}
TEST_F(HeadlessFrame, DragOnTheFormCrossesPanesThroughTheCaptureAndMapsARow)
{
    // Source row 1 is "GR". An 8-pixel move down starts the drag.
    CPoint from = HeadlessBackend::ListItemPoint(pForm->m_listSource, 1);
    CPoint overTree = HeadlessBackend::CenterOf(pTree->m_hWnd);
    CPoint to = HeadlessBackend::ListItemPoint(pForm->m_listTarget, 1);
    backend.MouseMove(from);
    backend.LButtonDown(from);
    backend.MouseMove(from + CPoint(0, 8));
    ASSERT_TRUE(pForm->m_bDragging);
    // The pointer is over the tree here, so the form records "no drop".
    backend.MouseMove(overTree); // the form holds the capture, so it hears moves over the tree
    EXPECT_EQ(pForm->m_nCursorOverTree, AfxCursorId(LoadCursor(nullptr, IDC_NO)));
    backend.MouseMove(to);
    backend.LButtonUp(to);
    // The drop on target row 1 fills only that row.
    EXPECT_EQ(pForm->m_listTarget.GetItemText(1, 1), "GR");
    EXPECT_EQ(pForm->m_listTarget.GetItemText(0, 1), "");
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// Both bars drag as a desktop splitter's do: the resize pointer over a bar and the arrow off it,
// the panes following the pointer, each pane kept at its minimum, and a window resized afterwards
// keeping the sizes dragged to while it has room for them. Escape or the capture taken by another
// window during a drag puts the panes back as they were.
TEST_F(HeadlessFrame, SplitterBarsDragAndTheWindowKeepsTheSizesDragged)
{
    // kGap is the bar width between panes, and kMin is the smallest size a pane is kept to.
    constexpr int kGap = CSplitterWnd::kSplitterGap, kMin = CSplitterWnd::kMinPaneSize;
    const auto rectOf = [](CWnd* pWnd)
    {
        CRect r;
        pWnd->GetWindowRect(&r);
        return r;
    };
    CWnd* pTable = pFrame->m_wndSplitterRight.GetPane(0, 0);
    const auto treeWidth = [&] { return rectOf(pTree).Width(); };
    const auto tableHeight = [&] { return rectOf(pTable).Height(); };
    // The middle of each bar, where the panes now are.
    const auto columnBar = [&]
    { return CPoint(rectOf(pTree).right + kGap / 2, rectOf(pTree).CenterPoint().y); };
    // Middle of the horizontal bar under the table, where the table is now.
    const auto rowBar = [&]
    { return CPoint(rectOf(pTable).CenterPoint().x, rectOf(pTable).bottom + kGap / 2); };
    // The panes fill the splitter, the bars between them.
    const auto expectTiled = [&]
    {
        // The panes must cover the whole splitter, with a bar of kGap between them.
        const CRect all = rectOf(&pFrame->m_wndSplitter);
        const CRect tree = rectOf(pTree), table = rectOf(pTable), form = rectOf(pForm);
        EXPECT_EQ(tree.left, all.left);
        EXPECT_EQ(table.left, tree.right + kGap);
        EXPECT_EQ(form.left, table.left);
        EXPECT_EQ(form.top, table.bottom + kGap);
        EXPECT_EQ(form.right, all.right);
        EXPECT_EQ(form.bottom, all.bottom);
        EXPECT_EQ(tree.bottom, all.bottom);
    };
    const UINT kArrow = AfxCursorId(LoadCursor(nullptr, IDC_ARROW));
    const UINT kSizeWE = AfxCursorId(LoadCursor(nullptr, IDC_SIZEWE));
    const UINT kSizeNS = AfxCursorId(LoadCursor(nullptr, IDC_SIZENS));
    ASSERT_EQ(treeWidth(), 200);
    ASSERT_EQ(tableHeight(), 200);
    // Kept for working out the clamp limits and the resize cases. The size checks make sure the
    // drags below have room.
    const int nSplitterWidth = rectOf(&pFrame->m_wndSplitter).Width();
    const int nSplitterHeight = rectOf(&pFrame->m_wndSplitter).Height();
    ASSERT_GT(nSplitterWidth, 600);
    ASSERT_GT(nSplitterHeight, 500);

    // The resize pointer shows over each bar, and the arrow over a pane.
    backend.MouseMove(columnBar());
    EXPECT_EQ(backend.CurrentCursor(), kSizeWE);
    backend.MouseMove(CPoint(rectOf(pTree).CenterPoint()));
    EXPECT_EQ(backend.CurrentCursor(), kArrow);
    backend.MouseMove(rowBar());
    EXPECT_EQ(backend.CurrentCursor(), kSizeNS);
    backend.MouseMove(CPoint(rectOf(pTable).CenterPoint()));
    EXPECT_EQ(backend.CurrentCursor(), kArrow);

    // The panes follow the pointer, the point pressed staying on the bar.
    const CPoint ptColumnBar = columnBar() + CPoint(2, 0);
    // Pressed 2 pixels right of the bar's middle. A move of 60,40 widens the tree by 60 to 260 and
    // ignores the vertical part, and 150 in all gives 350.
    backend.MouseMove(ptColumnBar);
    backend.LButtonDown(ptColumnBar);
    // The outer splitter holds the capture for the drag.
    EXPECT_EQ(CWnd::GetCapture(), &pFrame->m_wndSplitter);
    backend.MouseMove(ptColumnBar + CPoint(60, 40));
    EXPECT_EQ(treeWidth(), 260);
    EXPECT_EQ(backend.CurrentCursor(), kSizeWE);
    backend.MouseMove(ptColumnBar + CPoint(150, 0));
    backend.LButtonUp(ptColumnBar + CPoint(150, 0));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(treeWidth(), 350);
    expectTiled();
    // Up 120 takes the table from 200 to 80. The horizontal part of the move is ignored.
    backend.Drag(rowBar(), rowBar() + CPoint(-30, -120));
    EXPECT_EQ(tableHeight(), 80);
    EXPECT_EQ(treeWidth(), 350);
    expectTiled();

    // Dragged past a pane's minimum, the bar stops there.
    struct Push
    {
        bool bColumns;
        CPoint by;
        int nExpected;
    };
    // Each bar is pushed far past both ends. The tree or table stops at kMin, or at the splitter
    // size - kGap - kMin, which leaves the other pane at kMin.
    for (const Push& push : {Push{true, CPoint(-2000, 0), kMin},
                             Push{true, CPoint(2000, 0), nSplitterWidth - kGap - kMin},
                             Push{false, CPoint(0, -2000), kMin},
                             Push{false, CPoint(0, 2000), nSplitterHeight - kGap - kMin}})
    {
        SCOPED_TRACE(testing::Message() << push.by.x << "," << push.by.y);
        const CPoint from = push.bColumns ? columnBar() : rowBar();
        backend.Drag(from, from + push.by);
        EXPECT_EQ(push.bColumns ? treeWidth() : tableHeight(), push.nExpected);
        expectTiled();
    }
    // Each drag moves the bar by the target size minus the current one, so it lands on exactly 300
    // and 150.
    backend.Drag(columnBar(), columnBar() + CPoint(300 - treeWidth(), 0));
    backend.Drag(rowBar(), rowBar() + CPoint(0, 150 - tableHeight()));
    ASSERT_EQ(treeWidth(), 300);
    ASSERT_EQ(tableHeight(), 150);

    // A window resized keeps the sizes dragged to; one too small for them and the other panes'
    // minimum takes the room from the first pane, which gets its size back when there is room
    // again.
    const CRect frameBefore = pFrame->m_hWnd->rect;
    struct Size
    {
        int cxLess, cyLess;
        int nTree, nTable;
    };
    // Shrinking by 200 by 150 keeps 300 and 150. Shrinking to a 320 by 170 splitter gives 320 -
    // kGap - kMin and 170 - kGap - kMin, so the other panes keep kMin. Back at full size, 300 and
    // 150 return.
    for (const Size& size :
         {Size{200, 150, 300, 150},
          Size{nSplitterWidth - 320, nSplitterHeight - 170, 320 - kGap - kMin, 170 - kGap - kMin},
          Size{0, 0, 300, 150}})
    {
        SCOPED_TRACE(testing::Message() << "narrower by " << size.cxLess);
        // The splitter loses the same width and height as the frame.
        pFrame->MoveWindow(frameBefore.left, frameBefore.top, frameBefore.Width() - size.cxLess,
                           frameBefore.Height() - size.cyLess);
        EXPECT_EQ(treeWidth(), size.nTree);
        EXPECT_EQ(tableHeight(), size.nTable);
        expectTiled();
    }

    // Escape, with the focus in a pane or nowhere, and the capture taken cancel a drag under way.
    enum class End
    {
        Escape,
        EscapeNoFocus,
        CaptureTaken
    };
    // Each way of ending a drag is tried on both bars, six drags in all.
    for (const End end : {End::Escape, End::EscapeNoFocus, End::CaptureTaken})
        for (const bool bColumns : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << "end " << static_cast<int>(end) << ", columns " << bColumns);
            ::SetFocus(end == End::EscapeNoFocus ? nullptr : pForm->GetDlgItemHwnd(IDC_SOURCE));
            const CPoint from = bColumns ? columnBar() : rowBar();
            backend.MouseMove(from);
            backend.LButtonDown(from);
            backend.MouseMove(from + CPoint(40, 40));
            // The 40,40 move has changed the size being dragged, so the later checks show a real
            // restore.
            EXPECT_NE(bColumns ? treeWidth() : tableHeight(), bColumns ? 300 : 150);
            // Another window takes the capture and then releases it, and the splitter's lost
            // capture cancels the drag.
            if (end == End::CaptureTaken)
            {
                ::SetCapture(pForm->m_hWnd);
                ::ReleaseCapture();
            }
            else
                backend.PressKey(VK_ESCAPE);
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
            EXPECT_EQ(treeWidth(), 300);
            EXPECT_EQ(tableHeight(), 150);
            // The rest of the gesture moves nothing.
            backend.MouseMove(from + CPoint(80, 80));
            backend.LButtonUp(from + CPoint(80, 80));
            EXPECT_EQ(treeWidth(), 300);
            EXPECT_EQ(tableHeight(), 150);
            expectTiled();
        }
}

TEST_F(HeadlessFrame, FormPopupCommandAsksAndTheScriptAnswers)
{
    pForm->m_listTarget.SetItemText(0, 1, "DEPT");
    // Remove is chosen twice. "No" to the first question keeps row 0's mapping, and "Yes" to the
    // second clears it.
    hooks.menuChoices = {ID_REMOVE, ID_REMOVE};
    hooks.boxAnswers = {IDNO, IDYES};
    CPoint row = HeadlessBackend::ListItemPoint(pForm->m_listTarget, 0);
    backend.RightClick(row);
    EXPECT_EQ(pForm->m_listTarget.GetItemText(0, 1), "DEPT"); // "No" keeps the mapping
    backend.RightClick(row);
    EXPECT_EQ(pForm->m_listTarget.GetItemText(0, 1), "");
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].text, "Remove the mapping of TOP_DEPTH?");
    ASSERT_EQ(hooks.menus.size(), 2u);
    EXPECT_TRUE(hooks.menus[0].items[1].bChecked); // the form's update handler marks Switch Action
}
} // namespace

// With no app present, a CCoreWaitCursor shows the backend's wait cursor for as long as it lives.
// Leaving its scope hides the cursor, and the count records one showing.
TEST(HeadlessWaitCursor, AWaitBelowTheWindowFrameworkShowsTheBackendsCursor)
{
    HeadlessBackend backend;
    ASSERT_EQ(AfxGetApp(), nullptr);
    {
        CCoreWaitCursor wait;
        EXPECT_TRUE(backend.IsWaitCursorShown());
    }
    EXPECT_FALSE(backend.IsWaitCursorShown());
    EXPECT_EQ(backend.WaitCursorCount(), 1);
}
