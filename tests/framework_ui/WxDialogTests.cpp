// The mapping dialog on the wx backend under a real (virtual) display, driven by input sent
// through the display server, with a picture of it left in the build folder.

#include "MapDialog.h"
#include "PictureWindow.h"
#include "framework/ui/wx/WxBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

void RegisterWelvetrixResources();

namespace
{
WxBackend* g_pBackend = nullptr;

void wxMilliSleep_for_test(int nMillis)
{
    for (int i = 0; i < nMillis / 20; ++i)
    {
        g_pBackend->Yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Real dialogs, but the modal steps a test must not wait on are scripted.
class ScriptedWxHooks : public WxUiHooks
{
public:
    std::function<void(CDialog&)> script;
    std::deque<UINT> menuChoices;
    std::vector<PopupMenuRequest> menus;
    std::vector<CString> boxes;
    std::vector<CString> topics;

    INT_PTR DoModal(CDialog& dialog) override
    {
        g_pBackend->Yield();
        if (script)
            script(dialog);
        return WxUiHooks::DoModal(dialog);
    }
    int MessageBox(const CString& strText, const CString&, UINT) override
    {
        boxes.push_back(strText);
        return IDYES;
    }
    void ShowHelp(const CString&, const CString& strTopic) override { topics.push_back(strTopic); }
    UINT TrackPopupMenu(const PopupMenuRequest& request) override
    {
        menus.push_back(request);
        UINT n = menuChoices.empty() ? 0 : menuChoices.front();
        if (!menuChoices.empty())
            menuChoices.pop_front();
        return n;
    }
};

CPoint Center(const CRect& r)
{
    return r.CenterPoint();
}

TEST(WxDialog, TemplateDialogRunsOnWidgetsDrivenByRealInput)
{
    RegisterTestResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CMapDlg dlg;
    hooks.menuChoices.push_back(ID_REMOVE);
    hooks.script = [&](CDialog& d)
    {
        HWND hSource = d.GetDlgItemHwnd(IDC_SOURCE);
        HWND hTarget = d.GetDlgItemHwnd(IDC_TARGET);

        // Widgets sit where the records say, so hit-testing in record coordinates holds.
        CRect rRecord;
        CWnd::FromHandle(hTarget)->GetWindowRect(&rRecord);
        EXPECT_EQ(backend.WidgetScreenRect(hTarget).TopLeft(), rRecord.TopLeft());

        // A click on the check box reaches the handler and the record.
        backend.SimulateClick(Center(backend.WidgetScreenRect(d.GetDlgItemHwnd(IDC_APPEND))));
        EXPECT_EQ(dlg.m_log, (std::vector<CString>{"append"}));

        // A drag of GR onto TOP_DEPTH runs through the mouse handlers with the capture.
        CRect rFrom = backend.ListRowScreenRect(hSource, 1);
        CRect rTo = backend.ListRowScreenRect(hTarget, 0);
        ASSERT_FALSE(rFrom.IsRectEmpty());
        backend.SimulateDrag(CPoint(rFrom.left + 20, Center(rFrom).y),
                             CPoint(rTo.left + 30, Center(rTo).y));
        EXPECT_EQ(dlg.m_listTarget.GetItemText(0, 1), "GR");
        EXPECT_EQ(dlg.m_listSource.GetItemImage(1), 1);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);

        // A right click on a mapped row opens the pop-up; the chosen command reaches its handler.
        dlg.m_listTarget.SetItemText(2, 1, "RHOB");
        CRect rRow = backend.ListRowScreenRect(hTarget, 2);
        backend.SimulateRightClick(CPoint(rRow.left + 30, Center(rRow).y));
        ASSERT_EQ(hooks.menus.size(), 1u);
        EXPECT_FALSE(hooks.menus[0].items[1].bEnabled);
        EXPECT_EQ(dlg.m_log.back(), "remove LITHOLOGY");

        EXPECT_TRUE(
            backend.SaveScreenshot(d.m_hWnd, WELVETRIX_SCREENSHOT_DIR "/framework-ui-dialog.png"));

        backend.SimulateClick(Center(backend.WidgetScreenRect(d.GetDlgItemHwnd(IDOK))));
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bAppend, FALSE);
    EXPECT_EQ(dlg.m_strType, "Cores");
    EXPECT_TRUE(hooks.boxes.empty());
}

// The drag picture is made under the top window of the first drag; a second dialog after that
// window has gone drags with a picture of its own.
TEST(WxDialog, DragsAgainOnceTheFirstDialogHasGone)
{
    RegisterTestResources();
    WxBackend& backend = *g_pBackend;
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        ScriptedWxHooks hooks;
        CMapDlg dlg;
        hooks.script = [&](CDialog& d)
        {
            HWND hSource = d.GetDlgItemHwnd(IDC_SOURCE);
            HWND hTarget = d.GetDlgItemHwnd(IDC_TARGET);
            CRect rFrom = backend.ListRowScreenRect(hSource, 2);
            CRect rTo = backend.ListRowScreenRect(hTarget, 1);
            backend.SimulateDrag(CPoint(rFrom.left + 20, Center(rFrom).y),
                                 CPoint(rTo.left + 30, Center(rTo).y));
            EXPECT_EQ(dlg.m_listTarget.GetItemText(1, 1), "RHOB");
            backend.SimulateClick(Center(backend.WidgetScreenRect(d.GetDlgItemHwnd(IDOK))));
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        wxMilliSleep_for_test(200);
    }
}

TEST(WxDialog, TextCrossesTheWidgetEdgeAsWindows1252)
{
    RegisterTestResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CMapDlg dlg;
    hooks.script = [&](CDialog& d)
    {
        HWND hEdit = d.GetDlgItemHwnd(IDC_STEP);
        // 0xB0 is the degree sign in Windows-1252: the widget shows the character, not the byte.
        d.SetDlgItemText(IDC_STEP, "12\xB0");
        backend.Yield();
        EXPECT_EQ(backend.WidgetTextUtf8(hEdit), "12\xC2\xB0");
        // Typing goes back into the record as Windows-1252.
        CRect r = backend.WidgetScreenRect(hEdit);
        backend.SimulateClick(CPoint(r.right - 3, r.CenterPoint().y));
        d.GetDlgItem(IDC_STEP)->SetFocus();
        backend.SimulateKey(VK_END);
        backend.SimulateText("7");
        CString s;
        d.GetDlgItemText(IDC_STEP, s);
        EXPECT_EQ(s, "12\xB0"
                     "7");
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
class CShotTree : public CTreeView
{
    DECLARE_DYNCREATE(CShotTree)
public:
    CImageList m_images;
    void OnInitialUpdate() override
    {
        CTreeView::OnInitialUpdate();
        CTreeCtrl& tree = GetTreeCtrl();
        tree.ModifyStyle(0, TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_SINGLEEXPAND);
        m_images.DeleteImageList();
        m_images.Create(20, 16, ILC_COLOR, 2, 0);
        for (UINT nID : {130u, 131u, 134u, 132u, 133u, 135u})
        {
            CBitmap bmp;
            bmp.LoadBitmap(nID);
            m_images.Add(&bmp, RGB(0, 0, 0));
        }
        tree.SetImageList(&m_images, TVSIL_NORMAL);
        tree.DeleteAllItems();
        HTREEITEM hRoot = tree.InsertItem("sample well", 0, 0);
        HTREEITEM hLast = nullptr;
        for (const char* s : {"~Version", "~Well", "~Curve", "~Parameter", "~Ascii"})
        {
            hLast = tree.InsertItem(s, 2, 2, hRoot);
            tree.InsertItem("", hLast);
        }
        tree.Expand(hRoot, TVE_EXPAND);
        tree.SelectItem(hLast);
    }
};
IMPLEMENT_DYNCREATE(CShotTree, CTreeView)

class CShotTable : public CListView
{
    DECLARE_DYNCREATE(CShotTable)
public:
    void OnInitialUpdate() override
    {
        CListView::OnInitialUpdate();
        CListCtrl& list = GetListCtrl();
        ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
        while (list.DeleteColumn(0))
            ;
        const char* cols[] = {"DEPT", "GR", "RHOB", "NPHI"};
        for (int i = 0; i < 4; ++i)
            list.InsertColumn(i, cols[i], LVCFMT_LEFT, 90);
        list.DeleteAllItems();
        for (int r = 0; r < 12; ++r)
        {
            CString s;
            s.Format("%.2f", 1500.0 + r * 0.5);
            list.InsertItem(r, s);
            s.Format("%.1f", 40.0 + (r * 7) % 23);
            list.SetItemText(r, 1, s);
            s.Format("%.3f", 2.3 + r * 0.01);
            list.SetItemText(r, 2, s);
            s.Format("%.3f", 0.21 + r * 0.002);
            list.SetItemText(r, 3, s);
        }
    }
};
IMPLEMENT_DYNCREATE(CShotTable, CListView)

class CShotForm : public CFormView
{
    DECLARE_DYNCREATE(CShotForm)
public:
    CShotForm() : CFormView(10406) {}
    CListCtrl m_listLas, m_listFields;
    CComboBox m_comboType;
    CImageList m_small, m_state;
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 11015, m_listLas);
        DDX_Control(pDX, 1045, m_listFields);
        DDX_Control(pDX, 1046, m_comboType);
    }
    void OnInitialUpdate() override
    {
        CFormView::OnInitialUpdate();
        m_small.DeleteImageList();
        m_state.DeleteImageList();
        m_small.Create(26028, 16, 0, RGB(255, 255, 255));
        m_state.Create(26020, 16, 0, RGB(255, 0, 0));
        for (CListCtrl* p : {&m_listLas, &m_listFields})
        {
            p->SetImageList(&m_small, LVSIL_SMALL);
            p->SetImageList(&m_state, LVSIL_STATE);
            p->DeleteAllItems();
        }
        m_listLas.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
        m_listLas.InsertColumn(1, "Desc", LVCFMT_LEFT, 200);
        m_listLas.InsertColumn(2, "Units.", LVCFMT_LEFT, 90);
        const char* rows[][3] = {
            {"DEPT", "Depth", "M"}, {"GR", "Gamma Ray", "API"}, {"RHOB", "Bulk Density", "G/C3"}};
        for (int i = 0; i < 3; ++i)
        {
            m_listLas.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, i, rows[i][0],
                                 INDEXTOSTATEIMAGEMASK(i == 1 ? 2 : 1), LVIS_STATEIMAGEMASK,
                                 i == 1 ? 1 : 6, 0);
            m_listLas.SetItemText(i, 1, rows[i][1]);
            m_listLas.SetItemText(i, 2, rows[i][2]);
        }
        const char* heads[] = {"Curve Layer ID", "Existing ID", "Mapped ID", "Action"};
        for (int i = 0; i < 4; ++i)
            m_listFields.InsertColumn(i, heads[i], LVCFMT_LEFT, 90);
        m_listFields.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, 0, "GAMMA",
                                INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, 5, 0);
        m_listFields.SetItemText(0, 1, "GR_1");
        m_listFields.SetItemText(0, 2, "GR");
        m_listFields.SetItemText(0, 3, "Append");
        m_listFields.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, 1, "DENSITY",
                                INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, 6, 0);
        m_listFields.SetItemText(1, 3, "Append");
        m_comboType.ResetContent();
        for (const char* t : {"Curves", "Survey Group", "Surveys", "Formations", "Cores", "DST Job",
                              "DST", "Sample Descriptions", "Core Descriptions"})
            m_comboType.AddString(t);
        m_comboType.SetCurSel(0);
        SetDlgItemText(1034, "1500");
        SetDlgItemText(1035, "1505.5");
        SetDlgItemText(1049, "0.5");
        static_cast<CButton*>(GetDlgItem(1043))->SetCheck(1);
    }
};
IMPLEMENT_DYNCREATE(CShotForm, CFormView)

class CShotDoc : public CDocument
{
    DECLARE_DYNCREATE(CShotDoc)
};
IMPLEMENT_DYNCREATE(CShotDoc, CDocument)

class CShotFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CShotFrame)
public:
    CSplitterWnd m_wndSplitter, m_wndSplitterRight;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(128) ||
            !m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
            return -1;
        return 0;
    }
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        return m_wndSplitter.CreateStatic(this, 1, 2) &&
               m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CShotTree), CSize(200, 100),
                                        pContext) &&
               m_wndSplitterRight.CreateStatic(&m_wndSplitter, 2, 1,
                                               WS_CHILD | WS_VISIBLE | WS_BORDER,
                                               m_wndSplitter.IdFromRowCol(0, 1)) &&
               m_wndSplitterRight.CreateView(0, 0, RUNTIME_CLASS(CShotTable), CSize(0, 200),
                                             pContext) &&
               m_wndSplitterRight.CreateView(1, 0, RUNTIME_CLASS(CShotForm), CSize(100, 100),
                                             pContext);
    }
    void OnOpen() { m_nOpen++; }
    int m_nOpen = 0;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CShotFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CShotFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_OPEN, OnOpen)
END_MESSAGE_MAP()

class CShotApp : public CWinApp
{
public:
    CShotApp() : CWinApp("Welvetrix") {}
};

namespace
{
// Opens the frame of a new document in app, placed with room above it for the menu bar; NULL
// when it does not open.
CShotFrame* StartShotFrame(CShotApp& app)
{
    app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CShotDoc),
                                              RUNTIME_CLASS(CShotFrame), RUNTIME_CLASS(CShotTree)));
    CCommandLineInfo cmd;
    if (!app.ProcessShellCommand(cmd))
        return nullptr;
    auto* pFrame = dynamic_cast<CShotFrame*>(app.m_pMainWnd);
    if (pFrame)
        pFrame->MoveWindow(0, 30, 1000, 700);
    return pFrame;
}
} // namespace

TEST(WxFrame, MainWindowLayoutOnWidgets)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CShotApp app;
    CShotFrame* pFrame = StartShotFrame(app);
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    pFrame->m_wndStatusBar.SetPaneText(0, "Log: SAMPLE-1");
    backend.Yield();
    wxMilliSleep_for_test(300);
    // The form's controls are where the form's template puts them.
    CWnd* pForm = pFrame->m_wndSplitterRight.GetPane(1, 0);
    CRect rRecord;
    pForm->GetDlgItem(1045)->GetWindowRect(&rRecord);
    EXPECT_EQ(backend.WidgetScreenRect(pForm->GetDlgItemHwnd(1045)).TopLeft(), rRecord.TopLeft());
    EXPECT_TRUE(
        backend.SaveScreenshot(pFrame->m_hWnd, WELVETRIX_SCREENSHOT_DIR "/framework-ui-frame.png"));
    // The first toolbar button sends its command to the frame; update-UI left it enabled because
    // the frame handles it, and disabled the next one, which nobody handles.
    CRect rBar = backend.WidgetScreenRect(pFrame->m_wndToolBar.m_hWnd);
    backend.SimulateClick(CPoint(rBar.left + 12, rBar.CenterPoint().y));
    EXPECT_EQ(pFrame->m_nOpen, 1);
    EXPECT_EQ(pFrame->m_wndToolBar.GetButtonState(1) & TBSTATE_ENABLED, 0u);
    pFrame->DestroyWindow();
    backend.Yield();
}

// The key indicators follow the keyboard's own lock: Caps Lock pressed on the display shows CAP
// once the frame has had the key, and pressed again empties the pane; the other locks stay as the
// display has them.
TEST(WxFrame, CapsLockPressedShowsCapAndPressedAgainEmptiesThePane)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CShotApp app;
    CShotFrame* pFrame = StartShotFrame(app);
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    backend.Yield();
    wxMilliSleep_for_test(300);
    // The keys go to the frame: its tree has the keyboard.
    const HWND hTree = pFrame->m_wndSplitter.GetPane(0, 0)->m_hWnd;
    backend.SimulateClick(backend.WidgetScreenRect(hTree).CenterPoint());
    const HWND hBar = pFrame->m_wndStatusBar.m_hWnd;
    const auto shown = [&]
    {
        backend.Yield();
        return backend.StatusPaneTextUtf8(hBar, 1) + "|" + backend.StatusPaneTextUtf8(hBar, 2) +
               "|" + backend.StatusPaneTextUtf8(hBar, 3);
    };
    const std::string strNumScrl = std::string("|") +
                                   ((::GetKeyState(VK_NUMLOCK) & 1) != 0 ? "NUM" : "") + "|" +
                                   ((::GetKeyState(VK_SCROLL) & 1) != 0 ? "SCRL" : "");
    const bool bCapsWasOn = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_EQ(shown(), (bCapsWasOn ? "CAP" : "") + strNumScrl);
    backend.SimulateKey(VK_CAPITAL);
    EXPECT_EQ(shown(), (bCapsWasOn ? "" : "CAP") + strNumScrl);
    backend.SimulateKey(VK_CAPITAL);
    EXPECT_EQ(shown(), (bCapsWasOn ? "CAP" : "") + strNumScrl);
    pFrame->DestroyWindow();
    backend.Yield();
}

// The frame shown with the keyboard in its form's Top box, emptied; where its toolbar lies, for a
// click queued on it.
void FocusEmptyTopBox(WxBackend& backend, CShotFrame* pFrame, CWnd*& pForm, CRect& rBar)
{
    pFrame->ShowWindow(SW_SHOW);
    wxMilliSleep_for_test(300);
    pForm = pFrame->m_wndSplitterRight.GetPane(1, 0);
    HWND hTop = pForm->GetDlgItemHwnd(1034);
    backend.SimulateClick(backend.WidgetScreenRect(hTop).CenterPoint());
    ASSERT_EQ(::GetFocus(), hTop);
    pForm->SetDlgItemText(1034, "");
    backend.Yield();
    rBar = backend.WidgetScreenRect(pFrame->m_wndToolBar.m_hWnd);
}

// Input given while an operation keeps the user-interface thread busy waits in the queue. After
// a long operation the keys typed into a text box arrive, in order, and a click is dropped; after a
// short one both run.
TEST(WxBusyInput, TypedKeysAreKeptAndClicksDroppedAfterALongOperation)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    struct Case
    {
        int nMillis;
        int nClicksRun;
    } cases[] = {{700, 0}, {50, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMillis);
        ScriptedWxHooks hooks;
        CShotApp app;
        CShotFrame* pFrame = StartShotFrame(app);
        ASSERT_NE(pFrame, nullptr);
        CWnd* pForm = nullptr;
        CRect rBar;
        ASSERT_NO_FATAL_FAILURE(FocusEmptyTopBox(backend, pFrame, pForm, rBar));

        backend.WaitCursor(TRUE);
        ASSERT_TRUE(backend.QueueText("12.5"));
        ASSERT_TRUE(backend.QueueClick(CPoint(rBar.left + 12, rBar.CenterPoint().y)));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.nMillis));
        // The operation shows its progress: the toolkit paints, and reads the input meanwhile.
        pFrame->UpdateWindow();
        backend.WaitCursor(FALSE);
        wxMilliSleep_for_test(400);

        CString strTop;
        pForm->GetDlgItemText(1034, strTop);
        EXPECT_EQ(strTop, "12.5");
        EXPECT_EQ(pFrame->m_nOpen, c.nClicksRun);
        pFrame->DestroyWindow();
        backend.Yield();
    }
}

// An operation that ends by showing a message box: the box's own loop runs while the keys typed
// during the operation still wait. They reach the text box after the box is closed, in order; an
// Enter typed ahead does not press the box's button (what follows it is dropped: it was meant for
// what Enter would have done), and the click queued meanwhile is dropped. Enter typed once the box
// is up still presses it.
TEST(WxBusyInput, KeysTypedBeforeABoxArriveAfterItAndDoNotPressIt)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    struct Case
    {
        const char* pszTyped;
        const char* pszTypedAtBox; // NULL: the box is closed with Cancel
        const char* pszKept;
        int nResult;
    } cases[] = {{"12.5", nullptr, "12.5", IDCANCEL},
                 {"3.1\n", nullptr, "3.1", IDCANCEL},
                 {"\n7", nullptr, "", IDCANCEL},
                 {"-0.25", "\n", "-0.25", IDOK}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTyped);
        WxUiHooks hooks;
        CShotApp app;
        CShotFrame* pFrame = StartShotFrame(app);
        ASSERT_NE(pFrame, nullptr);
        CWnd* pForm = nullptr;
        CRect rBar;
        ASSERT_NO_FATAL_FAILURE(FocusEmptyTopBox(backend, pFrame, pForm, rBar));

        int nBoxesShown = 0;
        CString strWhileShown = "?";
        hooks.m_onBoxShown = [&](void* pBox)
        {
            ++nBoxesShown;
            pForm->GetDlgItemText(1034, strWhileShown);
            if (!c.pszTypedAtBox)
            {
                WxUiHooks::EndBox(pBox, IDCANCEL);
                return;
            }
            EXPECT_TRUE(backend.QueueText(c.pszTypedAtBox));
            wxMilliSleep_for_test(300);
        };
        backend.WaitCursor(TRUE);
        ASSERT_TRUE(backend.QueueText(c.pszTyped));
        ASSERT_TRUE(backend.QueueClick(CPoint(rBar.left + 12, rBar.CenterPoint().y)));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // The operation shows its progress (the toolkit reads the input meanwhile), then its box.
        pFrame->UpdateWindow();
        EXPECT_EQ(hooks.MessageBox("Finished Import", "Import", MB_OKCANCEL), c.nResult);
        backend.WaitCursor(FALSE);
        wxMilliSleep_for_test(400);

        EXPECT_EQ(nBoxesShown, 1);
        EXPECT_EQ(strWhileShown, "");
        CString strTop;
        pForm->GetDlgItemText(1034, strTop);
        EXPECT_EQ(strTop, c.pszKept);
        EXPECT_EQ(pFrame->m_nOpen, 0);
        pFrame->DestroyWindow();
        backend.Yield();
    }
}

TEST(WxDialog, ConnectDialogTemplate)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CDialog dlg(104);
    hooks.script = [&](CDialog& d)
    {
        auto* pList = static_cast<CListBox*>(d.GetDlgItem(1007));
        pList->AddString("KVDATA (KORVELIN on Oracle)");
        pList->AddString("Korvelin_Sample (SQLite3 ODBC Driver)");
        pList->SetCurSel(0);
        d.SetDlgItemText(1010, "korvelin");
        d.SetDlgItemText(1011, "secret");
        backend.Yield();
        EXPECT_TRUE(
            backend.SaveScreenshot(d.m_hWnd, WELVETRIX_SCREENSHOT_DIR "/framework-ui-connect.png"));
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
// A dialog that waits for its timer and then ends, goes, or opens a second dialog of the same kind
// and ends once that one has ended and its own timer has come again.
class CTimedDialog : public CDialog
{
public:
    enum class Then
    {
        End,
        Destroy,
        OpenAnother,
    };
    explicit CTimedDialog(Then then) : CDialog(104), m_then(then) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR nIDEvent)
    {
        KillTimer(nIDEvent);
        if (m_then == Then::Destroy)
            DestroyWindow();
        else if (m_then == Then::OpenAnother && nIDEvent == 1)
        {
            CTimedDialog inner(Then::End);
            m_nInnerResult = inner.DoModal();
            SetTimer(2, 100);
        }
        else
            EndDialog(m_then == Then::End ? IDOK : IDRETRY);
    }
    INT_PTR m_nInnerResult = 0;

private:
    Then m_then;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTimedDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

// The loop of a dialog sleeps until something happens; it returns when what happened meanwhile
// ended the dialog or destroyed it. A dialog opened from a dialog waits and ends on its own, and
// the first one then waits on until it is ended in turn.
TEST(WxDialog, ModalLoopReturnsWhenTheDialogIsEndedOrDestroyedWhileItWaits)
{
    RegisterWelvetrixResources();
    ScriptedWxHooks hooks;
    using Then = CTimedDialog::Then;
    CTimedDialog ended(Then::End);
    EXPECT_EQ(ended.DoModal(), IDOK);
    CTimedDialog destroyed(Then::Destroy);
    EXPECT_EQ(destroyed.DoModal(), IDCANCEL);
    EXPECT_EQ(destroyed.m_hWnd, nullptr);
    CTimedDialog outer(Then::OpenAnother);
    EXPECT_EQ(outer.DoModal(), IDRETRY);
    EXPECT_EQ(outer.m_nInnerResult, IDOK);
}

// The program's dialogs were laid out for another font: at the one the toolkit gives their static
// texts, each text still shows whole (no ellipsis), within its dialog and clear of the other
// controls, also on a 1024 x 600 screen. A text is widened into the room beside it, and the dialog
// grows when its edge is in the way (the test dialog too narrow at any font); the texts are never
// changed.
TEST(WxDialog, StaticTextsShowWholeAtTheToolkitsFont)
{
    RegisterWelvetrixResources();
    RegisterTestResources();
    WxBackend& backend = *g_pBackend;
    struct Case
    {
        const char* pszName;
        UINT nTemplate;
        UINT nSetText; // a text the program puts in at run time, when not 0
        const char* pszSetText;
    };
    const Case cases[] = {
        {"about", 100, 0, ""},
        {"connect", 104, 0, ""},
        {"export-options", 159, 1053, "*Uneven Depth Step"},
        {"narrow-texts", 9004, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ScriptedWxHooks hooks;
        CDialog dlg(c.nTemplate);
        int nTexts = 0;
        hooks.script = [&](CDialog& d)
        {
            if (c.nSetText)
                d.SetDlgItemText(static_cast<int>(c.nSetText), c.pszSetText);
            backend.Yield();
            wxMilliSleep_for_test(100);
            const CRect rDialog = backend.WidgetScreenRect(d.m_hWnd);
            const CRect rWork = backend.WorkArea();
            EXPECT_LE(rDialog.Width(), rWork.Width());
            for (HWND h : d.m_hWnd->children)
            {
                if (h->kind != WndKind::Static || (h->dwStyle & 0x0F) == SS_ICON ||
                    h->strText.IsEmpty() || !(h->dwStyle & WS_VISIBLE))
                    continue;
                ++nTexts;
                SCOPED_TRACE(static_cast<const char*>(h->strText));
                const CRect r = backend.WidgetScreenRect(h);
                EXPECT_LE(backend.WidgetTextExtent(h).cx, r.Width()) << "the text is cut";
                EXPECT_TRUE(r.left >= rDialog.left && r.top >= rDialog.top &&
                            r.right <= rDialog.right && r.bottom <= rDialog.bottom)
                    << "the text leaves its dialog";
                for (HWND hOther : d.m_hWnd->children)
                {
                    if (hOther == h || !(hOther->dwStyle & WS_VISIBLE))
                        continue;
                    const CRect o = backend.WidgetScreenRect(hOther);
                    EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom &&
                                 o.top < r.bottom)
                        << "over control " << hOther->nID << " " << hOther->strText;
                }
            }
            EXPECT_TRUE(backend.SaveScreenshot(d.m_hWnd, (std::string(WELVETRIX_SCREENSHOT_DIR) +
                                                          "/framework-ui-" + c.pszName + ".png")
                                                             .c_str()));
            d.EndDialog(IDCANCEL);
        };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_GT(nTexts, 0);
        backend.Yield();
    }
}

// The same keys typed for real into the program's dialogs on widgets.
class WxDialogKeys : public testing::TestWithParam<DialogKeyCase>
{
};

TEST_P(WxDialogKeys, GiveTheDialogManagersCommand)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    const DialogKeyCase& c = GetParam();
    ScriptedWxHooks hooks;
    CKeyProbeDlg dlg(c.nTemplate);
    hooks.script = [&](CDialog& d)
    {
        if (c.nDisabled)
            d.GetDlgItem(static_cast<int>(c.nDisabled))->EnableWindow(FALSE);
        backend.Yield();
        wxMilliSleep_for_test(200);
        d.GetDlgItem(static_cast<int>(c.nFocus))->SetFocus();
        backend.Yield();
        backend.SimulateKey(c.nVirtKey);
        if (!d.IsModalEnded())
            d.EndDialog(0);
    };
    EXPECT_EQ(dlg.DoModal(), static_cast<INT_PTR>(c.nCommand));
    EXPECT_EQ(dlg.m_nCommand, c.nCommand);
    backend.Yield();
}

INSTANTIATE_TEST_SUITE_P(ProgramDialogs, WxDialogKeys, testing::ValuesIn(kDialogKeyCases),
                         [](const testing::TestParamInfo<DialogKeyCase>& info)
                         { return info.param.pszName; });

TEST(WxPicture, PaintedWindowShowsItsBitmapAndText)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    CPictureWnd wnd;
    ASSERT_TRUE(wnd.Open(148));
    wnd.SetText("Reading LAS File...");
    EXPECT_TRUE(
        backend.SaveScreenshot(wnd.m_hWnd, WELVETRIX_SCREENSHOT_DIR "/framework-ui-picture.png"));
    EXPECT_GE(wnd.m_nPaints, 1);
    // Once shown, a new text paints at once, without the event loop running.
    int nBefore = wnd.m_nPaints;
    wnd.SetText("Configuring control bars ...");
    EXPECT_EQ(wnd.m_nPaints, nBefore + 1);
    wnd.DestroyWindow();
    backend.Yield();
}

// The tree widget follows its record item by item: selection and expansion, an item added in the
// middle, one deleted, a text changed, and the whole tree filled again with the same texts (as a
// file opened again), after which the widget's items answer for the new record items.
TEST(WxTree, WidgetFollowsTheRecordItemByItem)
{
    RegisterWelvetrixResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CShotApp app;
    CShotFrame* pFrame = StartShotFrame(app);
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    CTreeCtrl& tree = dynamic_cast<CTreeView*>(pFrame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    const HWND hTree = tree.m_hWnd;

    struct Filled
    {
        HTREEITEM hRoot;
        std::vector<HTREEITEM> sections, placeholders;
    };
    auto fill = [&]
    {
        Filled f;
        tree.DeleteAllItems();
        f.hRoot = tree.InsertItem("well", 0, 0, TVI_ROOT, TVI_LAST);
        for (int i = 0; i < 6; ++i)
        {
            f.sections.push_back(tree.InsertItem(CString("s") + CString(std::to_string(i)), 2, 2,
                                                 f.hRoot, TVI_LAST));
            f.placeholders.push_back(tree.InsertItem("", f.sections.back(), TVI_LAST));
        }
        tree.Expand(f.hRoot, TVE_EXPAND);
        tree.SelectItem(f.sections.back());
        backend.Yield();
        return f;
    };
    auto top = [&](HTREEITEM h) { return backend.TreeItemScreenRect(hTree, h).top; };
    auto shown = [&](HTREEITEM h) { return !backend.TreeItemScreenRect(hTree, h).IsRectEmpty(); };

    Filled f = fill();
    for (size_t i = 0; i < f.sections.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown(f.sections[i]));
        EXPECT_FALSE(shown(f.placeholders[i]));
        if (i > 0)
        {
            EXPECT_GT(top(f.sections[i]), top(f.sections[i - 1]));
        }
    }
    const int nRow = top(f.sections[1]) - top(f.sections[0]);

    // Expanded, a section shows its placeholder below it; collapsed again, it does not.
    tree.Expand(f.sections[2], TVE_EXPAND);
    backend.Yield();
    EXPECT_TRUE(shown(f.placeholders[2]));
    EXPECT_EQ(top(f.sections[3]), top(f.sections[2]) + 2 * nRow);
    tree.Expand(f.sections[2], TVE_COLLAPSE);
    backend.Yield();
    EXPECT_FALSE(shown(f.placeholders[2]));
    EXPECT_EQ(top(f.sections[3]), top(f.sections[2]) + nRow);

    // An item added after s3 shows between s3 and s4; s1 deleted, s2 moves up into its row.
    const int nTopOfS1 = top(f.sections[1]);
    HTREEITEM hAdded = tree.InsertItem("added", 2, 2, f.hRoot, f.sections[3]);
    tree.DeleteItem(f.sections[1]);
    backend.Yield();
    EXPECT_EQ(top(hAdded), top(f.sections[3]) + nRow);
    EXPECT_EQ(top(f.sections[4]), top(hAdded) + nRow);
    EXPECT_EQ(top(f.sections[2]), nTopOfS1);

    // A longer text makes a wider label.
    const int nWidth = backend.TreeItemScreenRect(hTree, f.sections[0]).Width();
    tree.SetItemText(f.sections[0], "a section with a much longer name");
    backend.Yield();
    EXPECT_GT(backend.TreeItemScreenRect(hTree, f.sections[0]).Width(), nWidth);

    // Filled again: the new items are the ones shown.
    f = fill();
    for (size_t i = 0; i < f.sections.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown(f.sections[i]));
        EXPECT_FALSE(shown(f.placeholders[i]));
    }
    EXPECT_EQ(backend.TreeItemScreenRect(hTree, f.sections[0]).Width(),
              backend.TreeItemScreenRect(hTree, f.sections[1]).Width());
    pFrame->DestroyWindow();
    backend.Yield();
}

// The collected messages of a file of 100,000 refused lines (about 5 MB) in a real box: the box is
// no taller than the screen, its text is the start of the messages, its button is inside it; a
// short text is shown whole.
TEST(WxMessageBox, TextTallerThanTheScreenIsCutAndTheButtonStaysOnIt)
{
    WxBackend& backend = *g_pBackend;
    CString strMessages;
    for (int i = 0; i < 100000; ++i)
        strMessages += "\nData Line Error ( no period delimiter for MNEM)";
    const CString strShort = "Failed to open\n /data/well.las";
    std::vector<WxUiHooks::BoxFacts> shown;
    {
        WxUiHooks hooks;
        hooks.m_onBoxShown = [&](void* pBox)
        {
            shown.push_back(WxUiHooks::InspectBox(pBox));
            if (shown.size() == 1)
            {
                EXPECT_TRUE(backend.SaveWidgetScreenshot(pBox, WELVETRIX_SCREENSHOT_DIR
                                                         "/framework-ui-tall-box.png"));
            }
            WxUiHooks::EndBox(pBox, IDOK);
        };
        EXPECT_EQ(hooks.MessageBox(strMessages, "Error reading file", MB_OK | MB_ICONWARNING),
                  IDOK);
        EXPECT_EQ(hooks.MessageBox(strShort, "Failed to open LAS File", MB_ICONERROR), IDOK);
    }
    ASSERT_EQ(shown.size(), 2u);
    const CRect rWork = backend.WorkArea();
    const WxUiHooks::BoxFacts& tall = shown[0];
    EXPECT_LE(tall.size.cy, rWork.Height());
    EXPECT_GT(tall.size.cy, rWork.Height() / 2) << "the box does not use the screen";
    EXPECT_LT(tall.strText.GetLength(), 10000);
    EXPECT_GT(tall.strText.GetLength(), 480);
    EXPECT_EQ(strMessages.Left(tall.strText.GetLength()), tall.strText);
    ASSERT_EQ(tall.buttons.size(), 1u);
    EXPECT_LE(tall.buttons[0].bottom, tall.size.cy);
    EXPECT_EQ(shown[1].strText, strShort);
}

// A driver's error that holds a whole statement without blanks, under a long caption: the box
// stays within the screen's width and its text keeps every character.
TEST(WxMessageBox, LongStatementAndCaptionStayWithinTheScreenWidth)
{
    WxBackend& backend = *g_pBackend;
    CString strStatement = "Failed to send 'SELECT ";
    for (int i = 0; i < 120; ++i)
        strStatement.AppendFormat("%s\"COLUMN_%d\"", i ? "," : "", i);
    strStatement += " FROM \"KV_WELL\"'";
    CString strCaption = "State:57P01,Native:26,Origin:";
    for (int i = 0; i < 20; ++i)
        strCaption += "[a driver's long origin]";
    std::vector<WxUiHooks::BoxFacts> shown;
    {
        WxUiHooks hooks;
        hooks.m_onBoxShown = [&](void* pBox)
        {
            shown.push_back(WxUiHooks::InspectBox(pBox));
            WxUiHooks::EndBox(pBox, IDOK);
        };
        EXPECT_EQ(hooks.MessageBox(strStatement, strCaption, MB_OK), IDOK);
    }
    ASSERT_EQ(shown.size(), 1u);
    const CRect rWork = backend.WorkArea();
    EXPECT_LE(shown[0].size.cx, rWork.Width());
    CString strShown = shown[0].strText;
    strShown.Remove('\n');
    EXPECT_EQ(strShown, strStatement) << "only line breaks are added";
}
// The toolkit's file chooser opens at about 1100 x 820; on a smaller screen with no window manager
// (this test also runs on a 1024 x 600 display) its Open and Cancel buttons fell below the edge.
// It lies within the work area, on any screen.
TEST(WxFileDialog, ChooserLiesWithinTheWorkArea)
{
    WxBackend& backend = *g_pBackend;
    const CRect rWork = backend.WorkArea();
    CRect rShown;
    bool bShown = false;
    WxUiHooks hooks;
    hooks.m_onChooserShown = [&](void* pChooser)
    {
        bShown = true;
        // The display server answers a resize in its own time.
        for (int i = 0; i < 100; ++i)
        {
            rShown = WxUiHooks::ChooserScreenRect(pChooser);
            if (rShown.bottom <= rWork.bottom && rShown.right <= rWork.right)
                break;
            wxMilliSleep_for_test(20);
        }
        WxUiHooks::EndChooser(pChooser);
    };
    UiHooks::FileDialogRequest request;
    request.strFilter = "LAS Files (*.las)|*.las|All Files (*.*)|*.*||";
    CString strPath;
    EXPECT_EQ(hooks.FileDialog(request, strPath), IDCANCEL);
    ASSERT_TRUE(bShown);
    EXPECT_FALSE(rShown.IsRectEmpty());
    EXPECT_GE(rShown.left, rWork.left);
    EXPECT_GE(rShown.top, rWork.top);
    EXPECT_LE(rShown.right, rWork.right) << "screen " << rWork.Width() << " x " << rWork.Height();
    EXPECT_LE(rShown.bottom, rWork.bottom)
        << "chooser " << rShown.Width() << " x " << rShown.Height();
}

// The chooser opens in the folder it is asked to (the mapping files' dialogs ask for the folder of
// the file chosen last); a folder that has gone since is not offered, and nothing is said of it.
TEST(WxFileDialog, ChooserOpensInTheFolderAskedFor)
{
    namespace fs = std::filesystem;
    const fs::path root =
        fs::path(::testing::TempDir()) / ("chooser_folder_" + std::to_string(::getpid()));
    fs::create_directories(root / "maps");
    const struct
    {
        const char* pszName;
        fs::path folder; // asked for
        bool bThere;     // and shown
    } cases[] = {
        {"a folder", root / "maps", true},
        {"a folder that has gone", root / "gone", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CString strShown;
        bool bShown = false;
        ScriptedWxHooks hooks;
        hooks.m_onChooserShown = [&](void* pChooser)
        {
            bShown = true;
            strShown = WxUiHooks::ChooserFolder(pChooser);
            WxUiHooks::EndChooser(pChooser);
        };
        UiHooks::FileDialogRequest request;
        request.strFilter = "Formation Top Map files (*.ftm) |*.ftm||";
        request.strFileName = "*.ftm";
        request.strInitialDir = c.folder.c_str();
        CString strPath;
        EXPECT_EQ(hooks.FileDialog(request, strPath), IDCANCEL);
        ASSERT_TRUE(bShown);
        if (c.bThere)
            EXPECT_EQ(strShown, CString(c.folder.c_str()));
        else
            EXPECT_NE(strShown, CString(c.folder.c_str()));
        EXPECT_TRUE(hooks.boxes.empty());
    }
    fs::remove_all(root);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    WxBackend backend(argc, argv);
    g_pBackend = &backend;
    return RUN_ALL_TESTS();
}
