// The mapping form on the wx backend under a real (virtual) display: a LAS column dragged with
// input sent through the display server, and a picture of the window left in the build folder.

#include "ViewTestsFrame.h"
#include "framework/ui/wx/WxBackend.h"

#include <deque>

using namespace viewtests;

namespace
{
WxBackend* g_pBackend = nullptr;

// Real windows; the file dialog and message boxes a test must not wait on are scripted.
class ScriptedWxHooks : public WxUiHooks
{
public:
    std::deque<CString> files;
    std::vector<CString> boxes;

    int FileDialog(const FileDialogRequest&, CString& rPath) override
    {
        if (files.empty())
            return IDCANCEL;
        rPath = files.front();
        files.pop_front();
        return IDOK;
    }
    int MessageBox(const CString& strText, const CString&, UINT) override
    {
        boxes.push_back(strText);
        return IDOK;
    }
    void Delay(UINT) override {}
    void ShowHelp(const CString&, const CString&) override {}
};

// Near the right end of a row: the column list is right of the field list, and the toolkit's list
// starts its drag only after several moves inside it, so the first steps must stay in that list.
// A row's rectangle runs over all its columns, which may reach past the list's right edge.
CPoint RowPoint(const CRect& r)
{
    return CPoint(r.right - 12, r.CenterPoint().y);
}

TEST(ExtFormViewWx, ColumnsDraggedWithTheRealPointerAreMapped)
{
    RegisterViewTestResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    hooks.files.push_back(CorpusFile("3.0/las-30a-revised-2010.las"));
    CWelvetrixApp app;
    app.AddDocTemplate(new CSingleDocTemplate(IDR_VIEWTEST, RUNTIME_CLASS(CWelvetrixDoc),
                                              RUNTIME_CLASS(CTestMainFrame),
                                              RUNTIME_CLASS(CLeftView)));
    CCommandLineInfo cmdInfo;
    ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
    auto* pFrame = dynamic_cast<CTestMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    backend.Yield();

    auto* pTree = dynamic_cast<CLeftView*>(pFrame->m_wndSplitter.GetPane(0, 0));
    auto* pForm = dynamic_cast<CMappingForm*>(pFrame->m_wndSplitterRight.GetPane(1, 0));
    ASSERT_NE(pTree, nullptr);
    ASSERT_NE(pForm, nullptr);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(app.m_strSectionKey, "log_data");

    // The curve layout: a layer with a stored curve and one without.
    pForm->m_bCurves = TRUE;
    pForm->FillLists();
    backend.Yield();
    CListCtrl& columns = pForm->m_listLasColumns;
    CListCtrl& fields = pForm->m_listFields;
    ASSERT_EQ(columns.GetItemText(1, 0), "DT");
    ASSERT_EQ(columns.GetItemText(2, 0), "RHOB");

    // DT onto the layer without a curve.
    CRect rFrom = backend.ListRowScreenRect(columns.m_hWnd, 1);
    const int nFieldsRight = backend.WidgetScreenRect(fields.m_hWnd).right - 30;
    CRect rTo = backend.ListRowScreenRect(fields.m_hWnd, 1);
    rTo.right = std::min<int>(rTo.right, nFieldsRight);
    ASSERT_FALSE(rFrom.IsRectEmpty());
    ASSERT_FALSE(rTo.IsRectEmpty());
    backend.SimulateDrag(RowPoint(rFrom), RowPoint(rTo));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(pForm->m_bDragActive);
    EXPECT_EQ(fields.GetItemText(1, 1), "DT");
    EXPECT_EQ(fields.GetItemText(1, 2), "DT");
    EXPECT_EQ(fields.GetItemText(1, 3), "Append");
    EXPECT_EQ(fields.GetItemImage(1), 4);
    EXPECT_EQ(columns.GetItemImage(1), 1);
    EXPECT_EQ(columns.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

    // RHOB below the layers: a new "no layer" row.
    rFrom = backend.ListRowScreenRect(columns.m_hWnd, 2);
    CRect rLast = backend.ListRowScreenRect(fields.m_hWnd, 1);
    backend.SimulateDrag(RowPoint(rFrom), CPoint(nFieldsRight, rLast.bottom + 60));
    ASSERT_EQ(fields.GetItemCount(), 3);
    EXPECT_EQ(fields.GetItemText(2, 0), "no layer");
    EXPECT_EQ(fields.GetItemText(2, 2), "RHOB");
    EXPECT_EQ(fields.GetItemImage(2), 2);

    // DEPT onto the layer DT now maps: refused.
    rFrom = backend.ListRowScreenRect(columns.m_hWnd, 0);
    rTo = backend.ListRowScreenRect(fields.m_hWnd, 1);
    rTo.right = std::min<int>(rTo.right, nFieldsRight);
    backend.SimulateDrag(RowPoint(rFrom), RowPoint(rTo));
    EXPECT_EQ(fields.GetItemText(1, 2), "DT");
    EXPECT_EQ(columns.GetItemImage(0), 6);
    backend.Yield();

    EXPECT_TRUE(
        backend.SaveScreenshot(pFrame->m_hWnd, WELVETRIX_SCREENSHOT_DIR "/views-mapping-drag.png"));
    pFrame->DestroyWindow();
    backend.Yield();
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    WxBackend backend(argc, argv);
    g_pBackend = &backend;
    return RUN_ALL_TESTS();
}
