#pragma once
// The program started against the sample database (its well 100091604920W300 and log MAIN are the
// defaults of the settings file), with a LAS file open; the import form is the lower right pane.

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"
#include "import/CImportView.h"
#include "resources/Resource.h"

#include <vector>

inline constexpr const char kSampleWell[] = "100091604920W300";
inline constexpr const char kOtherWell[] = "100123401234W500";

class ImportScreen : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!World().whyNot.empty())
            GTEST_SKIP() << World().whyNot;
        SettingsForDirectOpen(kSampleDsn, "korvelin");
        ASSERT_TRUE(Start("secret|"));
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = app->m_pImportView;
        ASSERT_NE(view, nullptr);
        OpenFile("3.0/las-30a-revised-2010.las");
        hooks.boxes.clear();
        hooks.fileRequests.clear();
    }

    void OpenFile(const char* pszCorpusFile)
    {
        hooks.filePaths.push_back(CorpusFile(pszCorpusFile).c_str());
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    }
    // What the section tree does when a section is chosen.
    void SelectSection(const char* pszKey)
    {
        app->m_strSectionKey = pszKey;
        app->m_pFormView->ReloadLists(pszKey);
    }
    // Picks a data type in the list as the user does.
    void ChooseDataType(int nDataType)
    {
        backend.SelectComboItem(view->m_comboDataType.m_hWnd, nDataType);
    }
    // Drags a LAS column onto a field-list row with the pointer.
    void DragColumn(int nLasRow, int nFieldRow)
    {
        backend.Drag(HeadlessBackend::ListItemPoint(view->m_listLasColumns.m_hWnd, nLasRow),
                     HeadlessBackend::ListItemPoint(view->m_listFields.m_hWnd, nFieldRow));
    }
    void RightClickField(int nRow, UINT nCommand)
    {
        hooks.menuChoices.push_back(nCommand);
        backend.RightClick(HeadlessBackend::ListItemPoint(view->m_listFields.m_hWnd, nRow));
    }

    static std::vector<CString> Column(CListCtrl& list, int nColumn)
    {
        std::vector<CString> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, nColumn));
        return texts;
    }
    static std::vector<CString> Titles(CListCtrl& list)
    {
        std::vector<CString> titles;
        for (int i = 0; i < list.GetColumnCount(); ++i)
        {
            char sz[256] = {};
            LVCOLUMN column;
            column.mask = LVCF_TEXT;
            column.pszText = sz;
            column.cchTextMax = sizeof sz;
            list.GetColumn(i, &column);
            titles.push_back(sz);
        }
        return titles;
    }
    static int RowOf(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        return -1;
    }
    static BOOL Ticked(CListCtrl& list, int nRow)
    {
        return list.GetItemState(nRow, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    }
    // A point of the screen in the import form's client coordinates, and back.
    CPoint FormClient(CPoint ptScreen) const
    {
        view->ScreenToClient(&ptScreen);
        return ptScreen;
    }
    CPoint FormScreen(CPoint ptClient) const
    {
        view->ClientToScreen(&ptClient);
        return ptClient;
    }
    // The timer of a drag's scrolling at the form's edge runs.
    bool DragScrollTimerRuns()
    {
        return backend.HasTimer(view->m_hWnd, CExtFormView::kDragScrollTimer) != FALSE;
    }
    BOOL Shown(UINT nID) const
    {
        CWnd* pWnd = view->GetDlgItem(nID);
        return pWnd && pWnd->IsWindowVisible() && pWnd->IsWindowEnabled();
    }

    CMainFrame* frame = nullptr;
    CImportView* view = nullptr;
};
