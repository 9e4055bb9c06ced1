// The depth column list of the curve import: refilled from the section shown whenever the import
// lists are rebuilt, so the import never reads depths from a column of another section.

#include "ImportViewTestsFixture.h"
#include "import/CChooseLogDlg.h"

namespace
{
class DepthColumn : public ImportScreen
{
protected:
    // Runs "Choose Well/Log" and picks the sample well's log MAIN.
    void ChooseMainLog()
    {
        hooks.dialogScripts.push_back(
            [](CDialog& dlg) -> INT_PTR
            {
                auto* pChooser = dynamic_cast<CChooseLogDlg*>(&dlg);
                EXPECT_NE(pChooser, nullptr);
                if (!pChooser)
                    return IDCANCEL;
                CTreeCtrl& tree = pChooser->m_wellList;
                for (HTREEITEM hWell = tree.GetChildItem(tree.GetRootItem()); hWell;
                     hWell = tree.GetNextSiblingItem(hWell))
                    if (tree.GetItemText(hWell) == kSampleWell)
                        for (HTREEITEM hLog = tree.GetChildItem(hWell); hLog;
                             hLog = tree.GetNextSiblingItem(hLog))
                            if (tree.GetItemText(hLog) == "MAIN")
                                tree.SelectItem(hLog);
                pChooser->OnOK();
                return IDCANCEL;
            });
        frame->SendMessage(WM_COMMAND, ID_CHOOSE_WELL_LOG, 0);
    }
    std::vector<CString> DepthItems() const
    {
        std::vector<CString> items;
        for (int i = 0; i < view->m_comboDepthColumn.GetCount(); ++i)
        {
            CString s;
            view->m_comboDepthColumn.GetLBText(i, s);
            items.push_back(s);
        }
        return items;
    }
    CString DepthChoice() const
    {
        const int nSel = view->m_comboDepthColumn.GetCurSel();
        CString s;
        if (nSel >= 0)
            view->m_comboDepthColumn.GetLBText(nSel, s);
        return s;
    }
};
} // namespace

TEST_F(DepthColumn, ChooserKeepsTheDepthListOfTheOpenFile)
{
    std::fprintf(stderr, "key=%s type=%d n=%d\n", app->m_strSectionKey.GetString(), view->m_comboDataType.GetCurSel(), view->m_comboDepthColumn.GetCount());
    ChooseMainLog();
    EXPECT_EQ(app->m_strLog, "MAIN");
    EXPECT_TRUE(Shown(IDC_DEPTH_COLUMN));
    EXPECT_GT(view->m_comboDepthColumn.GetCount(), 0);
    EXPECT_EQ(DepthChoice(), "DEPT");
}
