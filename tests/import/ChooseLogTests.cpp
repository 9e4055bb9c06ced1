// The well and log chooser on the sample database, run through the application's command as the
// user does.

#include "ImportViewTestsFixture.h"
#include "database/CDynaDatabase.h"
#include "import/CChooseLogDlg.h"

namespace
{
class ChooseLog : public ImportScreen
{
protected:
    // Runs "Choose Well/Log"; the script sees the open dialog.
    void RunChooser(std::function<INT_PTR(CChooseLogDlg&)> script)
    {
        // The script is queued in hooks.dialogScripts before the command is sent, so it is waiting
        // when the modal dialog opens, and its return value becomes the dialog's result. If the
        // dialog is not a CChooseLogDlg, the expectation fails and IDCANCEL is returned so the
        // command still ends.
        hooks.dialogScripts.push_back(
            [script](CDialog& dlg) -> INT_PTR
            {
                auto* pChooser = dynamic_cast<CChooseLogDlg*>(&dlg);
                EXPECT_NE(pChooser, nullptr);
                return pChooser ? script(*pChooser) : IDCANCEL;
            });
        // SendMessage returns only after the command and its modal dialog have finished, so the
        // checks after RunChooser see the outcome of the script.
        frame->SendMessage(WM_COMMAND, ID_CHOOSE_WELL_LOG, 0);
    }
    static std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM hParent)
    {
        // Gathers the texts of the direct children only, in tree order; a childless item gives an
        // empty vector.
        std::vector<CString> texts;
        for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h))
            texts.push_back(tree.GetItemText(h));
        return texts;
    }
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM hParent, const char* pszText)
    {
        // The first child with the exact text wins; nullptr when no child matches.
        for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == pszText)
                return h;
        return nullptr;
    }
    static int Image(CTreeCtrl& tree, HTREEITEM h)
    {
        // Only the normal image index is returned; if GetItemImage fails, the -1 it started with
        // comes back.
        int nImage = -1, nSelected = -1;
        tree.GetItemImage(h, nImage, nSelected);
        return nImage;
    }
    // Adds a well row and, unless pszLog is null, a project row whose PRIMARY_UWI ties the log to
    // that well.
    void AddWell(const char* pszUwi, const char* pszLog)
    {
        CDBParamList well;
        well.AddText(pszUwi);
        app->m_pDatabase->ExecuteSQL("INSERT INTO KV_WELL (UWI) VALUES (?)", well);
        if (!pszLog)
            return;
        CDBParamList project;
        project.AddText(pszLog);
        project.AddText(pszUwi);
        // Parameters bind in the order added: ID first, then PRIMARY_UWI.
        app->m_pDatabase->ExecuteSQL("INSERT INTO KV_PROJECT (ID, PRIMARY_UWI) VALUES (?, ?)",
                                     project);
    }
};
} // namespace

// The tree is expected to use image 0 for the root, 1 for a well and 2 for a log, to start with
// the root collapsed, and to list the sample well before the other well.
TEST_F(ChooseLog, ListsTheSampleWellsAndLogsAndSetsTheApplicationsChoice)
{
    RunChooser(
        [&](CChooseLogDlg& dlg) -> INT_PTR
        {
            CTreeCtrl& tree = dlg.m_wellList;
            EXPECT_EQ(dlg.GetTemplateId(), 151u);
            HTREEITEM hRoot = tree.GetRootItem();
            EXPECT_EQ(tree.GetItemText(hRoot), "Available wells");
            EXPECT_EQ(Image(tree, hRoot), 0);
            EXPECT_EQ(tree.GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
            EXPECT_EQ(Children(tree, hRoot), (std::vector<CString>{kSampleWell, kOtherWell}));
            HTREEITEM hWell = Child(tree, hRoot, kOtherWell);
            EXPECT_EQ(Image(tree, hWell), 1);
            EXPECT_EQ(Children(tree, hWell), (std::vector<CString>{"LAS3"}));
            HTREEITEM hLog = Child(tree, hWell, "LAS3");
            EXPECT_EQ(Image(tree, hLog), 2);
            // With the default fill, the sample well's MAIN log has no children.
            EXPECT_EQ(tree.GetChildItem(Child(tree, Child(tree, hRoot, kSampleWell), "MAIN")),
                      nullptr)
                << "layers are not shown";
            tree.SelectItem(hLog);
            // OnOK is called directly, with a log selected; it ends the modal loop, so the value
            // the script returns is never used as the result.
            dlg.OnOK();
            EXPECT_TRUE(dlg.IsModalEnded());
            return IDCANCEL; // not used: OK ended the dialog
        });
    // A valid choice raises no message box.
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(app->m_strLog, "LAS3");
    EXPECT_EQ(app->m_strUwi, kOtherWell);
    // The import form shows the new choice: its status text and the (empty) layers of LAS3.
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "LAS3");
    // LAS3 has no layers, so the field list is empty; after choosing MAIN it holds 4.
    EXPECT_EQ(view->m_listFields.GetItemCount(), 0);

    RunChooser(
        [&](CChooseLogDlg& dlg) -> INT_PTR
        {
            CTreeCtrl& tree = dlg.m_wellList;
            HTREEITEM hLog = Child(tree, Child(tree, tree.GetRootItem(), kSampleWell), "MAIN");
            // The root and the well are expanded first so the log item is visible and
            // TreeItemPoint finds a point on it.
            tree.Expand(tree.GetRootItem(), TVE_EXPAND);
            tree.Expand(tree.GetParentItem(hLog), TVE_EXPAND);
            // A double click on a log chooses it.
            backend.DoubleClick(HeadlessBackend::TreeItemPoint(tree.m_hWnd, hLog));
            EXPECT_TRUE(dlg.IsModalEnded());
            return IDCANCEL;
        });
    EXPECT_EQ(app->m_strLog, "MAIN");
    EXPECT_EQ(app->m_strUwi, kSampleWell);
    EXPECT_EQ(view->m_listFields.GetItemCount(), 4);
}

// Three OnOK calls (no selection, the root, a well) are each rejected with a box, which is why
// exactly three boxes are expected afterwards.
TEST_F(ChooseLog, OkWithoutALogSaysSoAndStaysOpenCancelKeepsTheChoice)
{
    RunChooser(
        [&](CChooseLogDlg& dlg) -> INT_PTR
        {
            CTreeCtrl& tree = dlg.m_wellList;
            HTREEITEM hRoot = tree.GetRootItem();
            HTREEITEM hWell = Child(tree, hRoot, kOtherWell);
            dlg.OnOK(); // nothing selected
            tree.SelectItem(hRoot);
            dlg.OnOK();
            tree.SelectItem(hWell);
            dlg.OnOK();
            EXPECT_FALSE(dlg.IsModalEnded());
            EXPECT_EQ(dlg.m_strUwi, kOtherWell) << "a well item names its well";
            // A double click on a well neither chooses nor complains.
            tree.Expand(hRoot, TVE_EXPAND);
            // The box count is taken here so that only boxes raised by the double click would
            // change it.
            const size_t nBoxes = hooks.boxes.size();
            backend.DoubleClick(HeadlessBackend::TreeItemPoint(tree.m_hWnd, hWell));
            EXPECT_EQ(hooks.boxes.size(), nBoxes);
            EXPECT_FALSE(dlg.IsModalEnded());
            return IDCANCEL;
        });
    ASSERT_EQ(hooks.boxes.size(), 3u);
    for (const RecordedBox& box : hooks.boxes)
    {
        EXPECT_EQ(box.text, "Please choose a Log from the list.");
        EXPECT_EQ(box.caption, "No Log Selected");
        // Other style bits are masked off; both the information icon and task-modal flags must be
        // set.
        EXPECT_EQ(box.type & (MB_ICONINFORMATION | MB_TASKMODAL),
                  MB_ICONINFORMATION | MB_TASKMODAL);
    }
    // Cancelling leaves the choice the screen started with, the sample well's MAIN.
    EXPECT_EQ(app->m_strLog, "MAIN");
    EXPECT_EQ(app->m_strUwi, kSampleWell);
}

TEST_F(ChooseLog, SystemWellsAreLeftOutAndEachLogNamesItsOwnWell)
{
    AddWell("SYSTEM", "SYS");
    AddWell("A-SYSTEM-WELL", nullptr);
    AddWell("MY System WELL", "SECOND");
    AddWell("NO LOGS", nullptr);
    RunChooser(
        [&](CChooseLogDlg& dlg) -> INT_PTR
        {
            CTreeCtrl& tree = dlg.m_wellList;
            HTREEITEM hRoot = tree.GetRootItem();
            // The expected list leaves out "SYSTEM" and "A-SYSTEM-WELL" but keeps "MY System
            // WELL", and keeps "NO LOGS" even though it has no log.
            EXPECT_EQ(Children(tree, hRoot),
                      (std::vector<CString>{kSampleWell, kOtherWell, "MY System WELL", "NO LOGS"}));
            EXPECT_EQ(tree.GetChildItem(Child(tree, hRoot, "NO LOGS")), nullptr);
            // The chosen log names its own parent as the well.
            tree.SelectItem(Child(tree, Child(tree, hRoot, "MY System WELL"), "SECOND"));
            dlg.OnOK();
            return IDCANCEL;
        });
    EXPECT_EQ(app->m_strLog, "SECOND");
    EXPECT_EQ(app->m_strUwi, "MY System WELL");
}

TEST_F(ChooseLog, LayersWhenAskedAndHelp)
{
    RunChooser(
        [&](CChooseLogDlg& dlg) -> INT_PTR
        {
            CWellListCtrl& tree = dlg.m_wellList;
            // Refilled with the second argument TRUE, the tree shows a log's layers; image 3 marks
            // a layer.
            tree.FillWellTree(FALSE, TRUE);
            HTREEITEM hLog = Child(tree, Child(tree, tree.GetRootItem(), kSampleWell), "MAIN");
            EXPECT_EQ(Children(tree, hLog), (std::vector<CString>{"DT", "ILD", "NPHI", "RHOB"}));
            HTREEITEM hLayer = tree.GetChildItem(hLog);
            EXPECT_EQ(Image(tree, hLayer), 3);
            tree.SelectItem(hLayer);
            CString strWell = "before";
            // With a layer selected, GetSelectedLog gives an empty log and also clears the well
            // text, which starts as "before" to show it is overwritten.
            EXPECT_EQ(tree.GetSelectedLog(strWell), "");
            EXPECT_EQ(strWell, "");

            // Wells only.
            tree.FillWellTree(TRUE, FALSE);
            EXPECT_EQ(tree.GetChildItem(Child(tree, tree.GetRootItem(), kSampleWell)), nullptr);

            // Cleared so that only the topic requested by WM_HELP is compared.
            hooks.helpTopics.clear();
            dlg.SendMessage(WM_HELP, 0, 0);
            EXPECT_EQ(hooks.helpTopics,
                      (std::vector<CString>{"::/Chapter One-File Menu.htm#p>Brindlecap Help"}));
            return IDCANCEL;
        });
    // The script cancels, so the starting choice stays.
    EXPECT_EQ(app->m_strLog, "MAIN");
}
