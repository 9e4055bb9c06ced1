// The program's own main frame with the section tree and the section table in its panes.

#include "ViewTestsFrame.h"
#include "app/CMainFrame.h"
#include "app/PaneViews.h"

using namespace viewtests;

namespace
{
TEST(MainFrameViews, TheFramesPanesAreTheSectionTreeAndTheSectionTable)
{
    RegisterViewTestResources();
    HeadlessBackend backend;
    RecordingUiHooks hooks;
    CWelvetrixApp app;
    app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CWelvetrixDoc),
                                              RUNTIME_CLASS(CMainFrame), LeftPaneViewClass()));
    CCommandLineInfo cmdInfo;
    // The import form asks for a file at its first update; cancelled here.
    hooks.filePaths.push_back("");
    ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
    auto* pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    auto* pTree = dynamic_cast<CLeftView*>(pFrame->m_wndSplitter.GetPane(0, 0));
    auto* pTable = dynamic_cast<CWelvetrixView*>(pFrame->m_wndSplitterRight.GetPane(0, 0));
    ASSERT_NE(pTree, nullptr);
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(AsSectionTable(pTable), pTable);
    EXPECT_EQ(app.m_pSectionView, pTable);

    hooks.filePaths.push_back(CorpusFile("3.0/las-30a-revised-2010.las"));
    app.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr);
    EXPECT_EQ(pTree->GetTreeCtrl().GetItemText(pTree->GetTreeCtrl().GetSelectedItem()), "log_data");
    EXPECT_EQ(app.m_strSectionKey, "log_data");
    EXPECT_EQ(pTable->GetListCtrl().GetItemCount(), 3);
    EXPECT_EQ(pTable->GetListCtrl().GetColumnCount(), 15);
    pFrame->DestroyWindow();
}
} // namespace
