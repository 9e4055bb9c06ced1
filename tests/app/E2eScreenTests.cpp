// The main window on a virtual display without a window manager, used from the keyboard and at
// sizes smaller than its import form: where the window lies, what an open shows, Escape in the
// chooser, Tab through the import form and a form pane that scrolls.

#include "E2eSupport.h"

#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "import/CImportView.h"
#include "resources/Resource.h"

#include <fstream>
#include <sstream>

namespace
{
class ScreenUse : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DATABASES();
        RegisterWelvetrixResources();
        const std::string settings = World().folder + "/screen.ini";
        std::ofstream(settings) << DirectOpenSettings(kSampleDsn, "korvelin");
        ::setenv("KORVELIN_INI", settings.c_str(), 1);
        app = std::make_unique<TestApp>();
        hooks.filePaths.push_back(""); // the start asks for a LAS file: Cancel
        ASSERT_TRUE(StartApp(*app, "sample|")) << hooks.BoxesText();
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = app->m_pImportView;
        ASSERT_NE(view, nullptr);
        Settle(backend(), 300);
    }

    void TearDown() override { EndProgram(backend(), frame, app); }

    WxBackend& backend() { return E2eBackend(); }

    void Open(const std::string& path)
    {
        hooks.filePaths.push_back(path.c_str());
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        Settle(backend(), 300);
        ASSERT_TRUE(hooks.filePaths.empty());
        auto* pDoc = dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument());
        ASSERT_NE(pDoc, nullptr);
        ASSERT_EQ(pDoc->m_las.GetFilePath(), path.c_str());
    }

    // The main window restored and given a size (client area) at the top left of the screen.
    void Resize(int cx, int cy)
    {
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 60, cx, cy);
        Settle(backend(), 300);
    }

    // What has the keyboard focus: the control's id on the import form, or a description.
    std::string FocusName() const
    {
        HWND h = ::GetFocus();
        if (!h)
            return "(none)";
        std::ostringstream s;
        if (h->hParent == view->m_hWnd)
            s << h->nID;
        else
            s << "outside:" << static_cast<int>(h->kind) << "/" << h->nID;
        if (!(h->dwStyle & WS_VISIBLE))
            s << "(hidden)";
        if (h->dwStyle & WS_DISABLED)
            s << "(disabled)";
        return s.str();
    }

    ScriptedWxHooks hooks;
    std::unique_ptr<TestApp> app;
    CMainFrame* frame = nullptr;
    CImportView* view = nullptr;
};

std::string Joined(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& name : names)
        s += (s.empty() ? "" : " ") + name;
    return s;
}
} // namespace

// Maximised at start, with nothing to place it, the window lies within the screen's work area: its
// menu bar is on the screen.
TEST_F(ScreenUse, MaximisedWindowLiesWithinTheWorkArea)
{
    const CRect work = backend().WorkArea();
    const CRect outer = backend().WindowScreenRect(frame->m_hWnd);
    EXPECT_GE(outer.top, work.top);
    EXPECT_GE(outer.left, work.left);
    EXPECT_LE(outer.bottom, work.bottom);
    EXPECT_LE(outer.right, work.right);
    // The menu bar sits above the client area, inside the window.
    EXPECT_LT(outer.top, backend().WidgetScreenRect(frame->m_hWnd).top);
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-maximised");
}

// A LAS 3.0 file with core sections only, opened after a LAS 1.2 file, leaves none of the first
// file's columns in the section table or the LAS column list.
TEST_F(ScreenUse, CoreOnlyFileAfterSampleShowsNoColumnOfSample)
{
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("1.2/sample.las")));
    ASSERT_EQ(view->m_listLasColumns.GetItemText(0, 0), "DEPT");
    ASSERT_NO_FATAL_FAILURE(Open(std::string(WELVETRIX_IMPORT_FIXTURES) + "/empty_core_data.las"));
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();

    CListCtrl& table = app->m_pSectionView->GetListCtrl();
    for (int i = 0; i < table.GetColumnCount(); ++i)
    {
        char sz[64] = {};
        LVCOLUMN column;
        column.mask = LVCF_TEXT;
        column.pszText = sz;
        column.cchTextMax = sizeof sz;
        table.GetColumn(i, &column);
        for (const char* pszSample : {"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD"})
            EXPECT_STRNE(sz, pszSample);
    }
    EXPECT_EQ(table.GetItemCount(), 0);
    EXPECT_EQ(view->m_listLasColumns.GetItemCount(), 0);
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-core-only-after-sample");
}

// Escape closes the well and log chooser as its Cancel button does.
TEST_F(ScreenUse, EscapeClosesChooseALog)
{
    const CString strLog = app->m_strLog;
    bool bEnded = false;
    INT_PTR nResult = 0;
    hooks.dialogScripts.push_back(
        [&](CDialog& d)
        {
            Settle(backend(), 200);
            backend().SimulateKey(VK_ESCAPE);
            bEnded = d.IsModalEnded() != FALSE;
            nResult = d.GetModalResult();
            if (!bEnded)
                d.EndDialog(IDOK); // so the test goes on
        });
    frame->SendMessage(WM_COMMAND, ID_CHOOSE_WELL_LOG, 0);
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(app->m_strLog, strLog);
}

// Tab and Shift+Tab on the Curves form stop only on controls that show and are enabled, in the
// template's order.
TEST_F(ScreenUse, TabVisitsOnlyTheControlsShown)
{
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("1.2/sample.las")));
    ASSERT_EQ(view->GetDataType(), IMPORT_CURVES);
    view->m_comboDataType.SetFocus();
    Settle(backend(), 100);
    ASSERT_EQ(FocusName(), std::to_string(IDC_DATA_TYPE));

    std::vector<std::string> forward;
    for (int i = 0; i < 10; ++i)
    {
        backend().SimulateKey(VK_TAB);
        forward.push_back(FocusName());
    }
    const std::vector<std::string> expected = {std::to_string(IDC_DEPTH_COLUMN),
                                               std::to_string(IDC_IMPORT),
                                               std::to_string(IDC_TOP_DEPTH),
                                               std::to_string(IDC_BASE_DEPTH),
                                               std::to_string(IDC_STEP),
                                               std::to_string(IDC_APPEND_CHECK),
                                               std::to_string(IDC_LAS_COLUMN_LIST),
                                               std::to_string(IDC_FIELD_LIST)};
    EXPECT_EQ(Joined(std::vector<std::string>(forward.begin(), forward.begin() + 8)),
              Joined(expected));

    // Back from the Import button to the data type.
    view->GetDlgItem(IDC_IMPORT)->SetFocus();
    Settle(backend(), 100);
    std::vector<std::string> backward;
    for (int i = 0; i < 2; ++i)
    {
        backend().SimulateKey(VK_TAB, FSHIFT);
        backward.push_back(FocusName());
    }
    EXPECT_EQ(Joined(backward),
              Joined({std::to_string(IDC_DEPTH_COLUMN), std::to_string(IDC_DATA_TYPE)}));
}

// In a window smaller than the import form the form scrolls: the Import button, cut off at first,
// comes into view when the keyboard reaches it and is pressed with the pointer.
TEST_F(ScreenUse, SmallWindowScrollsTheFormToTheImportButton)
{
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("1.2/sample.las")));
    Resize(800, 550);
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    CWnd* pImport = view->GetDlgItem(IDC_IMPORT);
    CRect button = backend().WidgetScreenRect(pImport->m_hWnd);
    ASSERT_GT(button.right, pane.right) << "the button is not cut off at this size";
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-small-before");

    view->GetDlgItem(IDC_DATA_TYPE)->SetFocus();
    Settle(backend(), 100);
    for (int i = 0; i < 3 && ::GetFocus() != pImport->m_hWnd; ++i)
        backend().SimulateKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), pImport->m_hWnd);
    Settle(backend(), 200);
    button = backend().WidgetScreenRect(pImport->m_hWnd);
    EXPECT_LE(button.right, pane.right);
    EXPECT_GE(button.left, pane.left);
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-small-scrolled");

    hooks.boxes.clear();
    backend().SimulateClick(button.CenterPoint());
    Settle(backend(), 300);
    ASSERT_FALSE(hooks.boxes.empty()) << "Import was not pressed";
    EXPECT_EQ(hooks.boxes.back().caption, "Import Curves");
}

// In a window the height of one maximised on 1366 x 768 the Cores field list runs past the bottom
// of its pane: its REMARK row is not shown, and a drop at the pane's edge lands outside the list.
// The form scrolls with the wheel until the row shows, and the drop then maps it.
TEST_F(ScreenUse, FieldBelowThePaneIsScrolledIntoViewAndTakesADrop)
{
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("3.0/las-30a-revised-2010.las")));
    Resize(1270, 683); // about what a maximised window keeps on 1366 x 768
    CTreeCtrl& tree = dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    HTREEITEM hCore = nullptr;
    for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h).CompareNoCase("core_data[1]") == 0)
            hCore = h;
    ASSERT_NE(hCore, nullptr);
    tree.EnsureVisible(hCore);
    backend().Yield();
    backend().SimulateClick(backend().TreeItemScreenRect(tree.m_hWnd, hCore).CenterPoint());
    view->m_comboDataType.SetCurSel(IMPORT_CORES);
    AfxSendControlNotify(view->m_comboDataType.m_hWnd, CBN_SELCHANGE);
    Settle(backend(), 300);

    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const auto rowOf = [](CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        return -1;
    };
    const int nCdes = rowOf(columns, "CDES");
    const int nRemark = rowOf(fields, "REMARK");
    ASSERT_GE(nCdes, 0);
    ASSERT_GE(nRemark, 0);
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    ASSERT_GT(backend().ListRowScreenRect(fields.m_hWnd, nRemark).bottom, pane.bottom)
        << "the row shows at this size";
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-remark-hidden");

    // The wheel over the form's empty right part, down until the row shows.
    const CPoint ptEmpty(pane.right - 40, pane.CenterPoint().y);
    for (int i = 0;
         i < 10 && backend().ListRowScreenRect(fields.m_hWnd, nRemark).bottom > pane.bottom; ++i)
        ASSERT_TRUE(backend().SimulateWheel(ptEmpty, -1));
    const CRect row = backend().ListRowScreenRect(fields.m_hWnd, nRemark);
    ASSERT_LE(row.bottom, pane.bottom) << "the wheel did not scroll the form";
    const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nCdes);
    backend().SimulateDrag(CPoint(source.left + 60, source.CenterPoint().y),
                           CPoint(row.left + 60, row.CenterPoint().y));
    EXPECT_EQ(fields.GetItemText(nRemark, 1), "CDES");
    EXPECT_EQ(columns.GetItemImage(nCdes), 1);
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-remark-mapped");
}
