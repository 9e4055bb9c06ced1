#pragma once
// The import screen in the program's own window on the headless backend, on one back end: a LAS
// file is opened, a section clicked in the tree, the data type and the combos chosen, LAS columns
// dragged onto the fields, and Import pressed. What the record and statement import screen tests
// share.

#include "TablesTestSupport.h"
#include "ViewTestsFrame.h"

#include "app/CMainFrame.h"
#include "app/PaneViews.h"
#include "import/CImportView.h"
#include "tests/support/QueryRows.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace screentests
{

inline constexpr const char kWell[] = "100010200304W500";

inline std::string Fixture(const char* pszName)
{
    return std::string(WELVETRIX_IMPORT_FIXTURES) + "/" + pszName;
}

inline std::string Corpus(const char* pszName)
{
    return std::string(WELVETRIX_CORPUS_DIR) + "/" + pszName;
}

// The headless backend, telling the test of each change of a window's state (a new status text
// among them) as it happens.
class ScreenBackend : public HeadlessBackend
{
public:
    void StateChanged(HWND hWnd) override
    {
        HeadlessBackend::StateChanged(hWnd);
        if (onStateChanged)
            onStateChanged(hWnd);
    }
    std::function<void(HWND)> onStateChanged;
};

// The program's window over a private database of one back end, with every table and the well.
class ImportScreenFixture : public testing::Test
{
protected:
    void SetUpFor(Backend backend)
    {
        m_backend = backend;
        std::string strWhyNot;
        if (!m_test.Connect(backend, strWhyNot))
            GTEST_SKIP() << strWhyNot;
        m_test.CreateAllTables();
        db().ExecuteSQL("INSERT INTO \"KV_WELL\" (\"UWI\") VALUES ('100010200304W500')");
        viewtests::RegisterViewTestResources();
        app.m_pDatabase = &db();
        app.m_strUwi = kWell;
        app.m_strLog = "1";
    }

    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        // The connection belongs to the test database, not to the program.
        app.m_pDatabase = nullptr;
    }

    void Start(const std::string& strFile)
    {
        ASSERT_TRUE(std::filesystem::exists(strFile)) << "missing test fixture: " << strFile;
        hooks.filePaths.push_back(strFile.c_str());
        app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CWelvetrixDoc),
                                                  RUNTIME_CLASS(CMainFrame), LeftPaneViewClass()));
        CCommandLineInfo cmdInfo;
        ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
        pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(pFrame, nullptr);
        ASSERT_NE(app.m_pImportView, nullptr);
    }

    CImportView& View() { return *app.m_pImportView; }
    CTreeCtrl& Tree()
    {
        return dynamic_cast<CTreeView*>(pFrame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    }

    void ClickSection(const char* pszName)
    {
        CTreeCtrl& tree = Tree();
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        {
            if (tree.GetItemText(h) == pszName)
            {
                backend.Click(HeadlessBackend::TreeItemPoint(tree.m_hWnd, h));
                return;
            }
        }
        ADD_FAILURE() << "no section " << pszName;
    }

    static int Row(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        ADD_FAILURE() << "no row " << pszText;
        return -1;
    }

    // Drags a LAS column onto a field with the mouse, as the user maps it.
    void Map(const char* pszField, const char* pszColumn)
    {
        CListCtrl& columns = View().m_listLasColumns;
        CListCtrl& fields = View().m_listFields;
        const int nColumn = Row(columns, pszColumn);
        const int nField = Row(fields, pszField);
        ASSERT_GE(nColumn, 0);
        ASSERT_GE(nField, 0);
        fields.EnsureVisible(nField, FALSE);
        backend.Drag(HeadlessBackend::ListItemPoint(columns.m_hWnd, nColumn),
                     HeadlessBackend::ListItemPoint(fields.m_hWnd, nField), 50);
        ASSERT_EQ(fields.GetItemText(nField, 1), pszColumn) << pszField;
    }

    // Every row of a query on the program's connection, or on another one.
    Table Rows(const char* pszSQL, CDatabase* pDatabase = nullptr)
    {
        return QueryRows(pDatabase ? *pDatabase : db(), pszSQL);
    }

    // Clicks the section, picks the data type and the combo items and drags the mapping.
    void PrepareAndImport(const char* pszSection, int nDataType,
                          const std::vector<std::pair<const char*, const char*>>& mapping,
                          int nGroupItem, int nTestItem)
    {
        ClickSection(pszSection);
        ASSERT_EQ(app.m_strSectionKey, pszSection);
        backend.SelectComboItem(View().m_comboDataType.m_hWnd, nDataType);
        ASSERT_EQ(View().GetDataType(), nDataType);
        if (nGroupItem >= 0)
            backend.SelectComboItem(View().m_comboGroup.m_hWnd, nGroupItem);
        if (nTestItem >= 0)
            backend.SelectComboItem(View().m_comboTestNo.m_hWnd, nTestItem);
        for (const auto& [pszField, pszColumn] : mapping)
            ASSERT_NO_FATAL_FAILURE(Map(pszField, pszColumn));
    }

    // The boxes of the press are left in hooks.
    void PressImport()
    {
        hooks.boxes.clear();
        backend.ClickControl(View().GetDlgItem(IDC_IMPORT)->m_hWnd);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : hooks.boxes)
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    CDynaDatabase& db() { return m_test.db; }

    TestDatabase m_test;
    ScreenBackend backend;
    RecordingUiHooks hooks;
    CWelvetrixApp app;
    CMainFrame* pFrame = nullptr;
    Backend m_backend = Backend::SQLite;
};

} // namespace screentests
