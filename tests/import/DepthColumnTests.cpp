// The depth column list of the curve import: refilled from the section shown whenever the import
// lists are rebuilt, so the import never reads depths from a column of another section.

#include "ImportViewTestsFixture.h"
#include "import/CChooseLogDlg.h"

#include <map>
#include <string>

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

std::vector<CString> DefinitionsOf(const char* pszSection)
{
    static const std::map<std::string, std::vector<CString>> kCurves = {
        {"log_data",
         {"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD", "YME", "CDES", "NMR[1]",
          "NMR[2]", "NMR[3]", "NMR[4]", "NMR[5]"}},
        {"core_data[1]", {"CORET", "COREB", "CDES"}},
        {"drilling_data",
         {"DEPT", "DIST", "HRS", "ROP", "WOB", "RPM", "TQ", "PUMP", "TSPM", "GPM", "ECD", "TBR"}},
    };
    return kCurves.at(pszSection);
}

TEST_F(DepthColumn, ChooserKeepsTheDepthListOfTheOpenFile)
{
    SelectSection("log_data");
    ChooseDataType(IMPORT_CURVES);
    view->m_comboDepthColumn.SetCurSel(2); // RHOB
    ChooseMainLog();
    EXPECT_EQ(app->m_strLog, "MAIN");
    EXPECT_TRUE(Shown(IDC_DEPTH_COLUMN));
    EXPECT_EQ(DepthItems(), DefinitionsOf("log_data"));
    EXPECT_EQ(DepthChoice(), "RHOB");
}

// Each section shown brings its own curves; the curve chosen stays while the section has it,
// else the first curve is chosen, as when a file opens.
TEST_F(DepthColumn, AnotherSectionRefillsTheListAndKeepsTheChoiceWhileItIsThere)
{
    SelectSection("log_data");
    ChooseDataType(IMPORT_CURVES);
    ASSERT_EQ(DepthChoice(), "DEPT");
    view->m_comboDepthColumn.SetCurSel(9);
    ASSERT_EQ(DepthChoice(), "CDES");

    struct Step
    {
        const char* pszSection;
        const char* pszChoice;
    } steps[] = {{"core_data[1]", "CDES"}, {"drilling_data", "DEPT"}, {"log_data", "DEPT"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.pszSection);
        SelectSection(step.pszSection);
        EXPECT_EQ(DepthItems(), DefinitionsOf(step.pszSection));
        EXPECT_EQ(DepthChoice(), step.pszChoice);
        EXPECT_TRUE(Shown(IDC_DEPTH_COLUMN));
    }

    // A section without curves leaves the list empty and not to be used.
    SelectSection("log_parameter");
    EXPECT_TRUE(DepthItems().empty());
    EXPECT_FALSE(view->m_comboDepthColumn.IsWindowEnabled());
    SelectSection("core_data[1]");
    EXPECT_EQ(DepthChoice(), "CORET");
    EXPECT_TRUE(view->m_comboDepthColumn.IsWindowEnabled());
}

TEST_F(DepthColumn, AnotherFileBringsItsOwnCurves)
{
    ChooseDataType(IMPORT_CURVES);
    OpenFile("2.0/sample_2.0.las");
    ASSERT_EQ(app->m_strSectionKey, "a");
    EXPECT_EQ(DepthItems(),
              (std::vector<CString>{"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD"}));
    EXPECT_TRUE(Shown(IDC_DEPTH_COLUMN));
    OpenFile("3.0/las-30a-revised-2010.las");
    EXPECT_EQ(DepthItems(), DefinitionsOf(CString(app->m_strSectionKey).GetString()));
    SelectSection("core_data[1]");
    EXPECT_EQ(DepthItems(), DefinitionsOf("core_data[1]"));
}
