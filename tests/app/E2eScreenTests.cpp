// The main window on a virtual display without a window manager, used from the keyboard and at
// sizes smaller than its import form: where the window lies, what an open shows, Escape in the
// chooser, Tab through the import form, a form pane that scrolls (with a drag held at its edge,
// the wheel over its lists, and from its top after an open), a drag pressed at the form's edge,
// Escape during a drag, the pointer after a drag, a press on a list the form cuts off, names whole
// in its lists and the section table at the toolkit's font (and a column the user narrowed kept
// so), lists refilled while scrolled, the section tree after a drag, and drags of a quick hand.

#include "E2eSupport.h"

#include "app/CLeftView.h"
#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "import/CImportView.h"
#include "resources/Resource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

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

    // The main window as it is when maximised on a screen of that size: the whole screen, its
    // menu bar included (no window manager here to take room of its own).
    void MaximiseOn(int cxScreen, int cyScreen)
    {
        frame->ShowWindow(SW_RESTORE);
        Settle(backend(), 100);
        const CRect m = backend().NonClientMargins(frame->m_hWnd);
        frame->MoveWindow(m.left, m.top, cxScreen - m.left - m.right, cyScreen - m.top - m.bottom);
        Settle(backend(), 300);
    }

    void ChooseDataType(int nDataType)
    {
        view->m_comboDataType.SetCurSel(nDataType);
        AfxSendControlNotify(view->m_comboDataType.m_hWnd, CBN_SELCHANGE);
        Settle(backend(), 200);
    }

    // The file with core sections open, core_data[1] chosen in the tree and the form on Cores.
    void ShowCoreSection()
    {
        ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("3.0/las-30a-revised-2010.las")));
        ASSERT_NO_FATAL_FAILURE(ClickSection("core_data[1]"));
        ChooseDataType(IMPORT_CORES);
    }

    // A section chosen in the tree with a click, as the user does.
    void ClickSection(const char* pszSection)
    {
        CTreeCtrl& tree =
            dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
        HTREEITEM hSection = nullptr;
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h).CompareNoCase(pszSection) == 0)
                hSection = h;
        ASSERT_NE(hSection, nullptr) << pszSection;
        tree.EnsureVisible(hSection);
        backend().Yield();
        backend().SimulateClick(backend().TreeItemScreenRect(tree.m_hWnd, hSection).CenterPoint());
        Settle(backend(), 300);
    }

    // Moves the pointer from ptFrom to ptTo in nSteps even steps, the button as it is; the event
    // loop runs nSettleMillis after each step.
    void MoveInSteps(CPoint ptFrom, CPoint ptTo, int nSteps, int nSettleMillis = 0)
    {
        for (int i = 1; i <= nSteps; ++i)
        {
            backend().SimulateMouseMove(CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps,
                                               ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps));
            if (nSettleMillis > 0)
                Settle(backend(), nSettleMillis);
        }
    }

    static int RowOf(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        return -1;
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
    Resize(1270, 683); // about what a maximised window keeps on 1366 x 768
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());

    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const int nCdes = RowOf(columns, "CDES");
    const int nRemark = RowOf(fields, "REMARK");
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

// Names that differ only at their ends show whole in the import form's lists at the toolkit's font
// (with widths made for a smaller font the LAS columns NMR[1] to NMR[5] all showed "NMR...", the
// Formations fields LOG_TOP_MD and LOG_TOP_TVD both "LOG_TOP_..."), on the screens the program
// meets: every title and every cell of the LAS column list (of a definition section, a parameter
// section, the well and a core data section) and of the field list of each data type, and no
// column narrower than the form asks (90 pixels, the LAS description 200). The section table
// shows its titles and the cells of the rows it first shows whole too, with room to spare in its
// pane (fitted to its titles alone it showed "ANY OIL COMP..." and "Long cylindrica...").
TEST_F(ScreenUse, ListNamesShowWholeAtTheToolkitsFont)
{
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("3.0/las-30a-revised-2010.las")));
    struct Screen
    {
        int cx;
        int cy;
    };
    struct Named
    {
        int nDataType; // the form's data type when the field list is looked at
        const char* pszList;
        const char* pszName;
    };
    const Named named[] = {
        {IMPORT_CURVES, "columns", "NMR[1]"},
        {IMPORT_CURVES, "columns", "NMR[2]"},
        {IMPORT_FORMATIONS, "fields", "LOG_TOP_MD"},
        {IMPORT_FORMATIONS, "fields", "LOG_TOP_TVD"},
    };
    for (const Screen screen : {Screen{1366, 768}, Screen{1024, 600}})
    {
        const std::string strScreen = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
        SCOPED_TRACE(strScreen);
        MaximiseOn(screen.cx, screen.cy);
        // Every title, and the cells of the first nRows rows.
        const auto expectWhole = [this](CListCtrl& list, const char* pszList, int nRows)
        {
            SCOPED_TRACE(pszList);
            for (int c = 0; c < list.GetColumnCount(); ++c)
            {
                EXPECT_GE(backend().ListColumnScreenWidth(list.m_hWnd, c), list.GetColumnWidth(c))
                    << "column " << c << " narrower than the form asks";
                EXPECT_TRUE(backend().ListTextShownWhole(list.m_hWnd, -1, c))
                    << "title " << c << " is cut";
                for (int i = 0; i < nRows; ++i)
                    EXPECT_TRUE(backend().ListTextShownWhole(list.m_hWnd, i, c))
                        << list.GetItemText(i, c) << " is cut";
            }
        };
        CListCtrl& table = app->m_pSectionView->GetListCtrl();
        // The rows of the section table in its pane (it shows a section from its top).
        const auto rowsShown = [&]
        {
            const int nBottom = backend().WidgetScreenRect(table.m_hWnd).bottom;
            int n = 0;
            while (n < table.GetItemCount() &&
                   backend().ListRowScreenRect(table.m_hWnd, n).bottom <= nBottom)
                ++n;
            return n;
        };
        // The column list of a definition section, of a parameter section and of the well; the
        // section table of each section chosen.
        for (const char* pszSection : {"log_parameter", "well", "core_data[1]", "log_data"})
        {
            SCOPED_TRACE(pszSection);
            ASSERT_NO_FATAL_FAILURE(ClickSection(pszSection));
            ASSERT_GT(view->m_listLasColumns.GetItemCount(), 0);
            expectWhole(view->m_listLasColumns, "columns", view->m_listLasColumns.GetItemCount());
            ASSERT_GT(rowsShown(), 0);
            expectWhole(table, "section table", rowsShown());
            if (std::string(pszSection) == "well")
                SaveShot(backend(), frame->m_hWnd, "e2e-screen-well-whole-" + strScreen);
        }
        ASSERT_EQ(view->m_listLasColumns.GetColumnWidth(1), 200);
        for (int nType = IMPORT_CURVES; nType < IMPORT_DATA_TYPE_COUNT; ++nType)
        {
            SCOPED_TRACE(nType);
            ChooseDataType(nType);
            ASSERT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
            expectWhole(view->m_listFields, "fields", view->m_listFields.GetItemCount());
            for (const Named& n : named)
            {
                if (n.nDataType != nType)
                    continue;
                CListCtrl& list = n.pszList[0] == 'c' ? view->m_listLasColumns : view->m_listFields;
                const int nRow = RowOf(list, n.pszName);
                ASSERT_GE(nRow, 0) << n.pszName;
                EXPECT_TRUE(backend().ListTextShownWhole(list.m_hWnd, nRow, 0))
                    << n.pszName << " is cut";
            }
            if (nType == IMPORT_FORMATIONS)
                SaveShot(backend(), frame->m_hWnd, "e2e-screen-names-whole-" + strScreen);
        }
        ChooseDataType(IMPORT_CURVES);
    }
}

// A column of the section table that the user narrowed keeps the user's width when another
// section with the same columns is shown, though its texts would have it wider.
TEST_F(ScreenUse, SectionTableColumnTheUserNarrowedKeepsItsWidth)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    CListCtrl& table = app->m_pSectionView->GetListCtrl();
    ASSERT_EQ(table.GetItemText(0, 2), "Long cylindrical hunk of rock");
    ASSERT_TRUE(backend().ListTextShownWhole(table.m_hWnd, 0, 2));
    // The border at the right of the description's title, dragged to the left.
    const CRect r = backend().WidgetScreenRect(table.m_hWnd);
    const int nTitles = backend().ListRowScreenRect(table.m_hWnd, 0).top - r.top;
    int nRight = r.left;
    for (int c = 0; c <= 2; ++c)
        nRight += backend().ListColumnScreenWidth(table.m_hWnd, c);
    const int nWidth = backend().ListColumnScreenWidth(table.m_hWnd, 2);
    const CPoint ptBorder(nRight - 1, r.top + nTitles / 2);
    backend().SimulateLeftButton(ptBorder, TRUE);
    for (int i = 1; i <= 6; ++i)
        backend().SimulateMouseMove(ptBorder - CPoint(10 * i, 0));
    backend().SimulateLeftButton(ptBorder - CPoint(60, 0), FALSE);
    const int nNarrowed = backend().ListColumnScreenWidth(table.m_hWnd, 2);
    ASSERT_LT(nNarrowed, nWidth) << "the column was not narrowed";

    ASSERT_NO_FATAL_FAILURE(ClickSection("core_data[2]"));
    ASSERT_GT(table.GetItemCount(), 0);
    EXPECT_EQ(backend().ListColumnScreenWidth(table.m_hWnd, 2), nNarrowed);
}

// On a 1024 x 600 screen the Cores field list runs past the pane's lower edge. A drag held there
// scrolls the form, on and on while it is held, until a field that was out of view comes under the
// pointer; moved onto it and let go, it maps the column.
TEST_F(ScreenUse, DragHeldAtTheFormsLowerEdgeReachesAFieldBelow)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    const CRect fieldList = backend().WidgetScreenRect(fields.m_hWnd);
    ASSERT_GT(fieldList.bottom, pane.bottom) << "the field list is whole at this size";
    // The lowest field the list itself shows; the pane's edge hides it.
    int nField = -1;
    for (int i = 0; i < fields.GetItemCount(); ++i)
    {
        const CRect r = backend().ListRowScreenRect(fields.m_hWnd, i);
        if (!r.IsRectEmpty() && r.bottom <= fieldList.bottom)
            nField = i;
    }
    ASSERT_GE(nField, 0);
    ASSERT_GT(backend().ListRowScreenRect(fields.m_hWnd, nField).top, pane.bottom - 30)
        << "the field shows";
    const int nCdes = RowOf(columns, "CDES");
    ASSERT_GE(nCdes, 0);
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-1024-cores-clipped");

    const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nCdes);
    const CPoint ptFrom(source.left + 40, source.CenterPoint().y);
    const CPoint ptEdge(fieldList.left + 60, pane.bottom - 6);
    backend().SimulateLeftButton(ptFrom, TRUE);
    MoveInSteps(ptFrom, ptEdge, 10);
    ASSERT_TRUE(view->m_bDragActive) << "no drag began";
    // Held still at the edge.
    for (int i = 0; i < 50 && backend().ListRowScreenRect(fields.m_hWnd, nField).bottom >
                                  pane.bottom - CExtFormView::kDragScrollBand;
         ++i)
        Settle(backend(), 100);
    EXPECT_LE(backend().ListRowScreenRect(fields.m_hWnd, nField).bottom,
              pane.bottom - CExtFormView::kDragScrollBand)
        << "the form did not scroll while the drag was held at its edge";
    // Off the edge the form stays; onto the field, and let go.
    backend().SimulateMouseMove(pane.CenterPoint());
    Settle(backend(), 200);
    const CRect row = backend().ListRowScreenRect(fields.m_hWnd, nField);
    const CPoint ptField(row.left + 60, row.CenterPoint().y);
    backend().SimulateMouseMove(ptField);
    Settle(backend(), 200);
    EXPECT_EQ(backend().ListRowScreenRect(fields.m_hWnd, nField), row) << "the form went on";
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-1024-drag-scrolled");
    backend().SimulateLeftButton(ptField, FALSE);
    EXPECT_EQ(fields.GetItemText(nField, 1), "CDES");
    EXPECT_EQ(columns.GetItemImage(nCdes), 1);
}

// At 1024 x 600 the LAS column row nearest the form's lower edge lies in the band along that edge.
// A drag pressed there, held a moment where it began, and moved up to a field maps the field aimed
// at, the form unscrolled: the edge scrolls a form only once a drag has come to it.
TEST_F(ScreenUse, DragPressedAtTheFormsLowerEdgeMapsTheFieldAimedAt)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("3.0/las-30a-revised-2010.las")));
    ASSERT_NO_FATAL_FAILURE(ClickSection("log_data"));
    ChooseDataType(IMPORT_FORMATIONS);
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    int nColumn = -1;
    for (int i = 0; i < columns.GetItemCount(); ++i)
    {
        const CRect r = backend().ListRowScreenRect(columns.m_hWnd, i);
        if (!r.IsRectEmpty() && r.top >= pane.top && r.bottom <= pane.bottom)
            nColumn = i;
    }
    ASSERT_GE(nColumn, 0);
    const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nColumn);
    const CPoint ptFrom(source.left + 40, source.CenterPoint().y);
    ASSERT_GE(ptFrom.y, pane.bottom - CExtFormView::kDragScrollBand)
        << "the row is not at the edge at this size";
    const int nField = RowOf(fields, "FORMATION");
    ASSERT_GE(nField, 0);
    const CRect target = backend().ListRowScreenRect(fields.m_hWnd, nField);
    ASSERT_LT(target.bottom, pane.bottom - CExtFormView::kDragScrollBand) << "the field is low";
    ASSERT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    const CString strColumn = columns.GetItemText(nColumn, 0);

    // Pressed, set off along the row and held there a moment, then up to the field.
    backend().SimulateLeftButton(ptFrom, TRUE);
    for (int i = 1; i <= 3; ++i)
        backend().SimulateMouseMove(ptFrom + CPoint(4 * i, 0));
    ASSERT_TRUE(view->m_bDragActive) << "no drag began";
    Settle(backend(), 600);
    const CPoint ptStart = ptFrom + CPoint(12, 0);
    const CPoint ptField(target.left + 60, target.CenterPoint().y);
    MoveInSteps(ptStart, ptField, 12, 30);
    Settle(backend(), 200);
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-1024-drag-from-the-edge");
    backend().SimulateLeftButton(ptField, FALSE);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0)) << "the form scrolled";
    EXPECT_EQ(fields.GetItemText(nField, 1), strColumn);
    for (int i = 0; i < fields.GetItemCount(); ++i)
        EXPECT_TRUE(i == nField || fields.GetItemText(i, 1).IsEmpty())
            << "landed on " << fields.GetItemText(i, 0);
}

// Escape during a drag ends it as a drop on nothing does: held at the form's edge, the form stops
// scrolling, the drag picture and the row highlighted go, and the button let go later over a field
// maps nothing.
TEST_F(ScreenUse, EscapeDuringADragMapsNothing)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    const CRect fieldList = backend().WidgetScreenRect(fields.m_hWnd);
    const int nCdes = RowOf(columns, "CDES");
    ASSERT_GE(nCdes, 0);
    const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nCdes);
    const CPoint ptFrom(source.left + 40, source.CenterPoint().y);
    const CPoint ptOver(fieldList.left + 60, pane.CenterPoint().y);
    const CPoint ptEdge(fieldList.left + 60, pane.bottom - 6);
    backend().SimulateLeftButton(ptFrom, TRUE);
    MoveInSteps(ptFrom, ptOver, 10);
    ASSERT_TRUE(view->m_bDragActive) << "no drag began";
    backend().SimulateMouseMove(ptEdge);
    for (int i = 0; i < 30 && view->GetScrollPosition().y == 0; ++i)
        Settle(backend(), 100);
    ASSERT_GT(view->GetScrollPosition().y, 0) << "the form did not scroll at its edge";
    ASSERT_NE(fields.GetNextItem(-1, LVNI_DROPHILITED), -1);

    backend().SimulateKey(VK_ESCAPE);
    EXPECT_FALSE(view->m_bDragActive) << "Escape did not end the drag";
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(backend().DragImage().bActive);
    EXPECT_EQ(fields.GetNextItem(-1, LVNI_DROPHILITED), -1);
    const CPoint ptStopped = view->GetScrollPosition();
    Settle(backend(), 500);
    EXPECT_EQ(view->GetScrollPosition(), ptStopped) << "the form went on scrolling";
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-1024-drag-escaped");

    // Onto a field that takes a drop, and let go.
    int nField = -1;
    for (int i = 0; i < fields.GetItemCount() && nField < 0; ++i)
    {
        const CRect r = backend().ListRowScreenRect(fields.m_hWnd, i);
        if (!r.IsRectEmpty() && r.top >= pane.top + 30 && r.bottom <= pane.bottom - 30)
            nField = i;
    }
    ASSERT_GE(nField, 0);
    const CRect row = backend().ListRowScreenRect(fields.m_hWnd, nField);
    backend().SimulateMouseMove(CPoint(row.left + 60, row.CenterPoint().y));
    backend().SimulateLeftButton(CPoint(row.left + 60, row.CenterPoint().y), FALSE);
    Settle(backend(), 200);
    for (int i = 0; i < fields.GetItemCount(); ++i)
        EXPECT_EQ(fields.GetItemText(i, 1), "") << fields.GetItemText(i, 0);
    EXPECT_EQ(columns.GetItemImage(nCdes), 6);
    EXPECT_FALSE(view->m_bDragActive);
}

// The "no" pointer a drag shows over the blank form goes with the drag, however it ends: let go
// there, Escape, or the capture taken by another window. The form then shows the normal pointer.
TEST_F(ScreenUse, EveryWayADragEndsGivesTheFormItsPointerBack)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    // A point of the form itself, no control there, away from its edges.
    CPoint ptBlank(-1, -1);
    for (int y = pane.bottom - 40; y > pane.top + 40 && ptBlank.y < 0; y -= 8)
        for (int x = pane.right - 40; x > pane.left + 40 && ptBlank.y < 0; x -= 8)
            if (::WindowFromPoint(CPoint(x, y)) == view->m_hWnd)
                ptBlank = CPoint(x, y);
    ASSERT_GE(ptBlank.y, 0) << "no blank part of the form shows";
    enum class End
    {
        Release,
        Escape,
        CaptureTaken,
    };
    for (const End end : {End::Release, End::Escape, End::CaptureTaken})
    {
        SCOPED_TRACE(testing::Message() << "ended by " << static_cast<int>(end));
        ASSERT_EQ(view->GetScrollPosition(), CPoint(0, 0));
        EXPECT_EQ(backend().WidgetCursor(view->m_hWnd), 0u) << "before the drag";
        const int nCdes = RowOf(columns, "CDES");
        const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nCdes);
        const CPoint ptFrom(source.left + 40, source.CenterPoint().y);
        backend().SimulateLeftButton(ptFrom, TRUE);
        MoveInSteps(ptFrom, ptBlank, 10);
        Settle(backend(), 100);
        ASSERT_TRUE(view->m_bDragActive) << "no drag began";
        EXPECT_EQ(backend().WidgetCursor(view->m_hWnd), 32648u) << "no \"no\" pointer";
        switch (end)
        {
        case End::Release:
            break;
        case End::Escape:
            backend().SimulateKey(VK_ESCAPE);
            break;
        case End::CaptureTaken:
            ::SetCapture(fields.m_hWnd);
            Settle(backend(), 100);
            ::ReleaseCapture();
            break;
        }
        backend().SimulateLeftButton(ptBlank, FALSE);
        Settle(backend(), 200);
        EXPECT_FALSE(view->m_bDragActive);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(backend().WidgetCursor(view->m_hWnd), 0u) << "the \"no\" pointer stayed";
        backend().SimulateMouseMove(ptBlank + CPoint(-20, 0));
        Settle(backend(), 100);
        EXPECT_EQ(backend().WidgetCursor(view->m_hWnd), 0u);
        for (int i = 0; i < fields.GetItemCount(); ++i)
            EXPECT_EQ(fields.GetItemText(i, 1), "") << fields.GetItemText(i, 0);
    }
}

// A press on a row of the LAS column list, while the focus is elsewhere and the form cuts the list
// off, leaves the form where it is: the row pressed stays under the pointer, and dragged from
// there to a field it maps that field. At 1024 x 600 the list is taller than the pane; in a window
// 860 high it fits the pane, and the form at its top cuts off its lower part (the focus taken by
// the press scrolled the list into view, the rows moving up under the pointer).
TEST_F(ScreenUse, PressOnAListTheFormCutsOffLeavesTheFormWhereItIs)
{
    struct Case
    {
        int cyWindow; // 0: maximised on 1024 x 600
        int nScrolled;
    };
    const Case cases[] = {{0, 0}, {0, 80}, {860, 0}};
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    CTreeCtrl& tree = dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "window " << c.cyWindow << ", scrolled " << c.nScrolled);
        if (c.cyWindow)
            Resize(1024, c.cyWindow);
        else
            MaximiseOn(1024, 600);
        ChooseDataType(IMPORT_CORES); // the lists anew, nothing mapped
        const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
        const auto placeForm = [&]
        {
            tree.SetFocus();
            view->ScrollToPosition(CPoint(0, c.nScrolled));
            Settle(backend(), 100);
            ASSERT_EQ(::GetFocus(), tree.m_hWnd);
            ASSERT_EQ(view->GetScrollPosition(), CPoint(0, c.nScrolled));
        };
        ASSERT_NO_FATAL_FAILURE(placeForm());
        const CRect list = backend().WidgetScreenRect(columns.m_hWnd);
        ASSERT_TRUE(list.top < pane.top || list.bottom > pane.bottom) << "the list shows whole";
        for (int i = 0; i < columns.GetItemCount(); ++i)
        {
            ASSERT_NO_FATAL_FAILURE(placeForm());
            const CRect r = backend().ListRowScreenRect(columns.m_hWnd, i);
            if (r.IsRectEmpty() || r.top < pane.top || r.bottom > pane.bottom)
                continue;
            const CPoint pt(r.left + 40, r.CenterPoint().y);
            backend().SimulateLeftButton(pt, TRUE);
            Settle(backend(), 100);
            CPoint ptInList = pt;
            columns.ScreenToClient(&ptInList);
            EXPECT_EQ(::GetFocus(), columns.m_hWnd);
            EXPECT_EQ(view->GetScrollPosition(), CPoint(0, c.nScrolled))
                << "the press on " << columns.GetItemText(i, 0) << " scrolled the form";
            EXPECT_EQ(columns.HitTest(ptInList), i)
                << "another row under the pointer pressed on " << columns.GetItemText(i, 0);
            backend().SimulateLeftButton(pt, FALSE);
            Settle(backend(), 100);
        }

        // The last column shown, dragged to the field nearest the pane's middle.
        ASSERT_NO_FATAL_FAILURE(placeForm());
        int nColumn = -1;
        for (int i = 0; i < columns.GetItemCount(); ++i)
        {
            const CRect r = backend().ListRowScreenRect(columns.m_hWnd, i);
            if (!r.IsRectEmpty() && r.top >= pane.top && r.bottom <= pane.bottom)
                nColumn = i;
        }
        ASSERT_GE(nColumn, 0);
        int nField = -1;
        CPoint ptField;
        for (int i = 0; i < fields.GetItemCount(); ++i)
        {
            const CRect r = backend().ListRowScreenRect(fields.m_hWnd, i);
            const CPoint pt(r.left + 60, r.CenterPoint().y);
            if (!r.IsRectEmpty() && r.top >= pane.top + 30 && r.bottom <= pane.bottom - 30 &&
                (nField < 0 || std::abs(pt.y - pane.CenterPoint().y) <
                                   std::abs(ptField.y - pane.CenterPoint().y)))
            {
                nField = i;
                ptField = pt;
            }
        }
        ASSERT_GE(nField, 0) << "no field shows off the edges";
        const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nColumn);
        const CPoint ptFrom(source.left + 40, source.CenterPoint().y);
        backend().SimulateLeftButton(ptFrom, TRUE);
        MoveInSteps(ptFrom, ptField, 10);
        Settle(backend(), 100);
        backend().SimulateLeftButton(ptField, FALSE);
        Settle(backend(), 200);
        EXPECT_EQ(view->GetScrollPosition(), CPoint(0, c.nScrolled));
        EXPECT_EQ(fields.GetItemText(nField, 1), columns.GetItemText(nColumn, 0))
            << "aimed " << columns.GetItemText(nColumn, 0) << " at "
            << fields.GetItemText(nField, 0);
        for (int i = 0; i < fields.GetItemCount(); ++i)
            EXPECT_TRUE(i == nField || fields.GetItemText(i, 1).IsEmpty())
                << "landed on " << fields.GetItemText(i, 0);
    }
}

// The wheel over a list with nothing to scroll that way (all its rows show, or it is at its end)
// scrolls the form it lies on; over a list with rows hidden that way it scrolls the list first.
TEST_F(ScreenUse, WheelOverAListWithNothingToScrollScrollsTheForm)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    struct Case
    {
        const char* pszList;
        CListCtrl& list;
    };
    const Case cases[] = {{"LAS columns", view->m_listLasColumns}, {"fields", view->m_listFields}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszList);
        view->SendMessage(WM_VSCROLL, SB_TOP, 0);
        Settle(backend(), 100);
        const CRect r = backend().WidgetScreenRect(c.list.m_hWnd);
        const CPoint ptOver(r.left + 40, r.top + 60);
        for (int i = 0; i < 30 && view->GetScrollPosition().y == 0; ++i)
            ASSERT_TRUE(backend().SimulateWheel(ptOver, -1));
        EXPECT_GT(view->GetScrollPosition().y, 0) << "the form did not scroll";
        // Back up: the list, at its top now or when it has no more, gives the wheel back too.
        for (int i = 0; i < 30 && view->GetScrollPosition().y > 0; ++i)
            ASSERT_TRUE(backend().SimulateWheel(
                backend().WidgetScreenRect(c.list.m_hWnd).TopLeft() + CPoint(40, 60), 1));
        EXPECT_EQ(view->GetScrollPosition().y, 0);
    }
}

// A file opened while the form is scrolled to its lower right shows the form from its top left:
// the data type and the Import button are in view again.
TEST_F(ScreenUse, AnotherFileOpenedShowsTheFormFromItsTop)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    view->SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
    Settle(backend(), 200);
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    const auto shows = [&](UINT nID)
    {
        const CRect r = backend().WidgetScreenRect(view->GetDlgItem(static_cast<int>(nID))->m_hWnd);
        return r.top >= pane.top && r.bottom <= pane.bottom && r.left >= pane.left &&
               r.right <= pane.right;
    };
    ASSERT_FALSE(shows(IDC_DATA_TYPE)) << "the form does not scroll at this size";
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("1.2/sample.las")));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_TRUE(shows(IDC_DATA_TYPE));
    EXPECT_TRUE(shows(IDC_IMPORT));
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-1024-second-file");
}

// A section dragged out of the tree (the drag only moves its picture) leaves the tree as it was:
// not scrolled sideways, the file's item and its icon whole at the tree's left. Let go, or ended
// with Escape while the button is still down, the drag and its picture are gone.
TEST_F(ScreenUse, SectionDraggedOutOfTheTreeLeavesTheTreeUnscrolled)
{
    MaximiseOn(1024, 600);
    ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("3.0/las-30a-revised-2010.las")));
    auto* pTreeView = dynamic_cast<CLeftView*>(frame->m_wndSplitter.GetPane(0, 0));
    ASSERT_NE(pTreeView, nullptr);
    CTreeCtrl& tree = pTreeView->GetTreeCtrl();
    const HTREEITEM hRoot = tree.GetRootItem();
    HTREEITEM hSection = nullptr;
    for (HTREEITEM h = tree.GetChildItem(hRoot); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == "core_data[1]")
            hSection = h;
    ASSERT_NE(hSection, nullptr);
    const CRect rootBefore = backend().TreeItemScreenRect(tree.m_hWnd, hRoot);
    ASSERT_FALSE(rootBefore.IsRectEmpty());
    for (const bool bEscape : {false, true})
    {
        SCOPED_TRACE(bEscape ? "ended by Escape" : "let go");
        const CRect item = backend().TreeItemScreenRect(tree.m_hWnd, hSection);
        const CRect form = backend().WidgetScreenRect(view->m_hWnd);
        // Out to the right over the form, held there a while, and let go.
        std::vector<CPoint> path;
        for (int i = 0; i <= 12; ++i)
            path.emplace_back(item.CenterPoint().x +
                                  (form.CenterPoint().x - item.CenterPoint().x) * i / 12,
                              item.CenterPoint().y);
        backend().SimulateLeftButton(path.front(), TRUE);
        for (size_t i = 1; i < path.size(); ++i)
            backend().SimulateMouseMove(path[i]);
        Settle(backend(), 600);
        ASSERT_TRUE(pTreeView->m_bDragging) << "no drag began";
        if (bEscape)
        {
            backend().SimulateKey(VK_ESCAPE);
            EXPECT_FALSE(pTreeView->m_bDragging) << "Escape did not end the drag";
            EXPECT_EQ(::GetCapture(), nullptr);
            EXPECT_FALSE(backend().DragImage().bActive);
            backend().SimulateMouseMove(path.back() + CPoint(0, 30));
            Settle(backend(), 100);
            EXPECT_FALSE(backend().DragImage().bActive);
        }
        backend().SimulateLeftButton(path.back(), FALSE);
        Settle(backend(), 300);
        EXPECT_FALSE(pTreeView->m_bDragging);
        EXPECT_EQ(pTreeView->m_pDragImage, nullptr);
        EXPECT_FALSE(backend().DragImage().bActive);
        EXPECT_EQ(::GetCapture(), nullptr);
        // The normal pointer over the tree and over the form the drag ended on.
        EXPECT_EQ(backend().WidgetCursor(tree.m_hWnd), 0u);
        EXPECT_EQ(backend().WidgetCursor(view->m_hWnd), 0u);
        EXPECT_EQ(backend().TreeItemScreenRect(tree.m_hWnd, hRoot), rootBefore)
            << "the tree stays scrolled";
        SaveShot(backend(), frame->m_hWnd,
                 bEscape ? "e2e-screen-tree-after-escape" : "e2e-screen-tree-after-drag");
    }
}

// A quick hand drags with coarse steps of about 20 pixels and need not set off along the row it
// pressed: the last column of a section straight towards a field below and to the right of it,
// and a column first straight down into the empty part of its list, then onto a field. Each drag
// maps the column it pressed. A click only selects its row, also when the hand trembles by a pixel
// or two while the button is down.
TEST_F(ScreenUse, ColumnDraggedWithCoarseStepsFromItsRowIsMapped)
{
    ASSERT_NO_FATAL_FAILURE(ShowCoreSection());
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const CRect pane = backend().WidgetScreenRect(view->m_hWnd);
    const CRect columnList = backend().WidgetScreenRect(columns.m_hWnd);
    enum class Route
    {
        Click,     // pressed, moved by a pixel or two, let go
        Straight,  // from the row straight to the field
        DownFirst, // straight down into the list's empty part, then to the field
    };
    struct Case
    {
        const char* pszColumn;
        const char* pszField; // none for a click
        Route route;
    };
    const Case cases[] = {
        {"COREB", nullptr, Route::Click},
        {"CDES", "REMARK", Route::Straight},
        {"CORET", "TOP_DEPTH", Route::DownFirst},
    };
    // Points about 20 pixels apart from the path's last point to pt.
    const auto stepTo = [](std::vector<CPoint>& path, CPoint pt)
    {
        const CPoint from = path.back();
        const int n = std::max(1, static_cast<int>(std::hypot(pt.x - from.x, pt.y - from.y) / 20));
        for (int i = 1; i <= n; ++i)
            path.emplace_back(from.x + (pt.x - from.x) * i / n, from.y + (pt.y - from.y) * i / n);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszColumn);
        const int nColumn = RowOf(columns, c.pszColumn);
        ASSERT_GE(nColumn, 0);
        const CRect source = backend().ListRowScreenRect(columns.m_hWnd, nColumn);
        std::vector<CPoint> path = {CPoint(source.left + 60, source.CenterPoint().y)};
        int nField = -1;
        if (c.route == Route::Click)
            path.insert(path.end(), {path[0] + CPoint(1, 0), path[0] + CPoint(1, 1),
                                     path[0] + CPoint(2, 1), path[0] + CPoint(1, 2)});
        else
        {
            nField = RowOf(fields, c.pszField);
            ASSERT_GE(nField, 0);
            const CRect target = backend().ListRowScreenRect(fields.m_hWnd, nField);
            ASSERT_LE(target.bottom, pane.bottom) << "the field shows";
            ASSERT_GT(target.top, source.bottom);
            ASSERT_GT(target.left, source.left);
            if (c.route == Route::DownFirst)
            {
                ASSERT_LT(
                    backend().ListRowScreenRect(columns.m_hWnd, columns.GetItemCount() - 1).bottom,
                    columnList.bottom - 40)
                    << "the list has an empty part below its rows";
                stepTo(path, CPoint(path[0].x, columnList.bottom - 20));
            }
            stepTo(path, CPoint(target.left + 60, target.CenterPoint().y));
        }

        backend().SimulateLeftButton(path.front(), TRUE);
        for (size_t i = 1; i < path.size(); ++i)
            backend().SimulateMouseMove(path[i]);
        const bool bDragging = ::GetCapture() != nullptr;
        backend().SimulateLeftButton(path.back(), FALSE);
        if (c.route == Route::Click)
        {
            EXPECT_FALSE(bDragging) << "a click began a drag";
            EXPECT_EQ(columns.GetNextItem(-1, LVNI_SELECTED), nColumn);
            EXPECT_EQ(columns.GetItemImage(nColumn), 6);
            continue;
        }
        EXPECT_TRUE(bDragging) << "no drag began";
        EXPECT_EQ(fields.GetItemText(nField, 1), c.pszColumn);
        EXPECT_EQ(columns.GetItemImage(nColumn), 1);
        if (fields.GetItemText(nField, 1) != c.pszColumn)
            SaveShot(backend(), frame->m_hWnd,
                     std::string("e2e-screen-coarse-drag-") + c.pszColumn + "-lost");
    }
    SaveShot(backend(), frame->m_hWnd, "e2e-screen-coarse-drags-mapped");
}

// A list scrolled down and then refilled with fewer rows than it was scrolled past shows its first
// row at its top, whatever refilled it: the form's data type (the field list), a section chosen in
// the tree (the LAS column list, the section table) or another file opened. A column the user has
// narrowed keeps the user's width through the refill. (The toolkit's list kept its scroll position
// past the new end and drew the first row, ERA of Formations, below three blank rows.)
TEST_F(ScreenUse, ListRefilledWhileScrolledShowsItsFirstRowAtTheTop)
{
    MaximiseOn(1024, 600);
    enum class Which
    {
        Fields,
        Columns,
        Table,
    };
    struct Case
    {
        const char* pszName;
        const char* pszSection; // chosen in the tree first
        int nDataType;          // the form's data type first
        Which which;
        bool bNarrow; // column 0 narrowed by the user before the list is scrolled
        std::function<void()> refill;
        const char* pszFirst; // the first row's text after the refill
    };
    const std::string other = CorpusFile("1.2/sample.las");
    const Case cases[] = {
        {"data type", "core_data[1]", IMPORT_DST_JOB, Which::Fields, true,
         [&] { ChooseDataType(IMPORT_FORMATIONS); }, "ERA"},
        {"tree, LAS columns", "log_parameter", IMPORT_CURVES, Which::Columns, true,
         [&] { ClickSection("log_definition"); }, "DEPT"},
        {"tree, section table", "log_parameter", IMPORT_CURVES, Which::Table, false,
         [&] { ClickSection("log_definition"); }, "DEPT"},
        {"another file, LAS columns", "log_parameter", IMPORT_CURVES, Which::Columns, true,
         [&] { Open(other); }, "DEPT"},
        {"another file, section table", "log_parameter", IMPORT_CURVES, Which::Table, false,
         [&] { Open(other); }, "1670.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_NO_FATAL_FAILURE(Open(CorpusFile("3.0/las-30a-revised-2010.las")));
        ASSERT_NO_FATAL_FAILURE(ClickSection(c.pszSection));
        ChooseDataType(c.nDataType);
        view->SendMessage(WM_VSCROLL, SB_TOP, 0);
        Settle(backend(), 100);
        CListCtrl& list = c.which == Which::Fields    ? view->m_listFields
                          : c.which == Which::Columns ? view->m_listLasColumns
                                                      : app->m_pSectionView->GetListCtrl();
        // Where the first row stands below the column titles, seen before any scrolling.
        const auto firstRowOffset = [&]
        {
            return backend().ListRowScreenRect(list.m_hWnd, 0).top -
                   backend().WidgetScreenRect(list.m_hWnd).top;
        };
        const int nFirstRow = firstRowOffset();
        ASSERT_GT(nFirstRow, 0);

        int nNarrowed = 0;
        if (c.bNarrow)
        {
            // The border between the first two titles, dragged to the left.
            const CRect r = backend().WidgetScreenRect(list.m_hWnd);
            const int nWidth = backend().ListColumnScreenWidth(list.m_hWnd, 0);
            const CPoint ptBorder(r.left + nWidth - 1, r.top + nFirstRow / 2);
            backend().SimulateLeftButton(ptBorder, TRUE);
            for (int i = 1; i <= 6; ++i)
                backend().SimulateMouseMove(ptBorder - CPoint(5 * i, 0));
            backend().SimulateLeftButton(ptBorder - CPoint(30, 0), FALSE);
            nNarrowed = backend().ListColumnScreenWidth(list.m_hWnd, 0);
            ASSERT_LT(nNarrowed, nWidth) << "the column was not narrowed";
        }
        // The wheel over the list (where the pane shows it), down to its last rows.
        const CRect pane = backend().WidgetScreenRect(list.GetParent()->m_hWnd);
        for (int i = 0, nBefore = 1; i < 80 && firstRowOffset() != nBefore; ++i)
        {
            nBefore = firstRowOffset();
            const CRect r = backend().WidgetScreenRect(list.m_hWnd);
            const CPoint ptOver(r.left + 40, std::max(r.top, pane.top) + 2 * nFirstRow);
            ASSERT_TRUE(backend().SimulateWheel(ptOver, -1));
        }
        ASSERT_LT(firstRowOffset(), 0) << "the list did not scroll";

        ASSERT_NO_FATAL_FAILURE(c.refill());
        ASSERT_GT(list.GetItemCount(), 0);
        EXPECT_EQ(list.GetItemText(0, 0), c.pszFirst);
        EXPECT_EQ(firstRowOffset(), nFirstRow) << "the first row is not at the list's top";
        if (c.bNarrow)
        {
            EXPECT_EQ(backend().ListColumnScreenWidth(list.m_hWnd, 0), nNarrowed);
        }
        if (firstRowOffset() != nFirstRow)
            SaveShot(backend(), frame->m_hWnd,
                     std::string("e2e-screen-refilled-scrolled-") + c.pszName);
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
    }
}

// Both splitter bars drag with the mouse: the resize pointer over each (and the normal one again
// off it), the panes following the drag and staying where it was let go, the sizes kept when the
// window is made smaller, and a drag given up with Escape putting the panes back.
TEST_F(ScreenUse, SplitterBarsDragAndTheWindowKeepsTheSizesDragged)
{
    MaximiseOn(1366, 768);
    CWnd* pTree = frame->m_wndSplitter.GetPane(0, 0);
    CWnd* pTable = frame->m_wndSplitterRight.GetPane(0, 0);
    const auto rectOf = [this](CWnd* pWnd) { return backend().WidgetScreenRect(pWnd->m_hWnd); };
    // The middle of each bar: between the panes on its sides.
    const auto columnBar = [&] {
        return CPoint((rectOf(pTree).right + rectOf(pTable).left) / 2,
                      rectOf(pTree).CenterPoint().y);
    };
    const auto rowBar = [&] {
        return CPoint(rectOf(pTable).CenterPoint().x,
                      (rectOf(pTable).bottom + rectOf(view).top) / 2);
    };
    const int nTree = rectOf(pTree).Width(), nTable = rectOf(pTable).Height();
    const int nFormRight = rectOf(view).right, nFormBottom = rectOf(view).bottom;
    ASSERT_GT(nTree, 150);
    ASSERT_GT(nTable, 150);

    backend().SimulateMouseMove(columnBar());
    EXPECT_EQ(backend().WidgetCursor(frame->m_wndSplitter.m_hWnd), 32644u) << "no resize pointer";
    backend().SimulateMouseMove(rowBar());
    EXPECT_EQ(backend().WidgetCursor(frame->m_wndSplitterRight.m_hWnd), 32645u)
        << "no resize pointer";
    EXPECT_EQ(backend().WidgetCursor(frame->m_wndSplitter.m_hWnd), 0u);
    backend().SimulateMouseMove(rectOf(pTable).CenterPoint());
    EXPECT_EQ(backend().WidgetCursor(frame->m_wndSplitterRight.m_hWnd), 0u)
        << "the resize pointer stayed over the pane";

    backend().SimulateDrag(columnBar(), columnBar() + CPoint(180, 30));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(rectOf(pTree).Width(), nTree + 180);
    EXPECT_EQ(rectOf(view).right, nFormRight);
    EXPECT_EQ(rectOf(view).left, rectOf(pTable).left);
    backend().SimulateDrag(rowBar(), rowBar() + CPoint(-40, -90));
    EXPECT_EQ(rectOf(pTable).Height(), nTable - 90);
    EXPECT_EQ(rectOf(view).bottom, nFormBottom);
    EXPECT_EQ(rectOf(pTree).Width(), nTree + 180);

    // Given up with Escape, a drag leaves the panes as they were; the panes followed it meanwhile.
    for (const bool bColumns : {true, false})
    {
        SCOPED_TRACE(bColumns ? "column bar" : "row bar");
        const CPoint ptFrom = bColumns ? columnBar() : rowBar();
        backend().SimulateLeftButton(ptFrom, TRUE);
        MoveInSteps(ptFrom, ptFrom + CPoint(60, 60), 4);
        EXPECT_EQ(bColumns ? rectOf(pTree).Width() : rectOf(pTable).Height(),
                  bColumns ? nTree + 240 : nTable - 30)
            << "the panes did not follow the drag";
        backend().SimulateKey(VK_ESCAPE);
        backend().SimulateLeftButton(ptFrom + CPoint(60, 60), FALSE);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(rectOf(pTree).Width(), nTree + 180);
        EXPECT_EQ(rectOf(pTable).Height(), nTable - 90);
    }

    MaximiseOn(1024, 600);
    EXPECT_EQ(rectOf(pTree).Width(), nTree + 180);
    EXPECT_EQ(rectOf(pTable).Height(), nTable - 90);
    EXPECT_EQ(rectOf(view).left, rectOf(pTable).left);
    EXPECT_GT(rectOf(view).Height(), 100);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
}
