#pragma once
// The main window as the program builds it, for screen tests of the section tree, the section
// table and the form view base: the tree on the left, the table above a mapping form on the
// right, one document with the LAS model. The mapping form is a small import form built on the
// form view base: a LAS column list (the drag source) and a field list (the drop target) that
// shows either table fields or curve layers.

#include "RecordingUiHooks.h"
#include "app/CLeftView.h"
#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "framework/ui/headless/HeadlessBackend.h"
#include "import/CExtFormView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace viewtests
{
inline constexpr UINT IDR_VIEWTEST = 9600; // document strings only: the frame has no menu
inline constexpr UINT IDD_MAPPING = 9610;
inline constexpr UINT IDC_FIELDS = 1045;
inline constexpr UINT IDC_LAS_COLUMNS = 11015;
inline constexpr UINT IDC_APPEND = 1043;

// Everything that happened to the mapping form, in order.
extern std::vector<CString> g_events;

CString CorpusFile(const char* pszRelative);
// Registers the templates and bitmaps the screen tests use (once per process).
void RegisterViewTestResources();

class CMappingForm : public CExtFormView
{
    DECLARE_DYNCREATE(CMappingForm)
    DECLARE_MESSAGE_MAP()
public:
    CMappingForm();
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL IsCurveType() override { return m_bCurves; }
    void ReloadLists(const CString& strSectionKey) override;
    void ResetIntervalFromLas() override { g_events.push_back("reset interval"); }

    // Fills the LAS column list from the current section and the field list for the layout.
    void FillLists();
    void OnBeginDragLasColumn(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    CListCtrl m_listFields;
    CListCtrl m_listLasColumns;
    CImageList m_imagesSmall, m_imagesState;
    BOOL m_bCurves = FALSE;
};

class CTestMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CTestMainFrame)
    DECLARE_MESSAGE_MAP()
public:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitterRight;
};

// The ways a drag under way ends: the button let go, Escape (with the focus where the press put
// it, or in the section table), and the capture taken by another window (the section table, which
// then lets it go).
enum class DragEnd
{
    Release,
    Escape,
    EscapeFocusElsewhere,
    CaptureTaken,
};

// Starts the program's window with no file; the file dialog that opens first gets strStartFile
// (empty: cancelled).
class ViewScreen : public ::testing::Test
{
protected:
    void StartWith(const CString& strStartFile);
    void TearDown() override;
    // Opens a file the way the File menu does.
    void Open(const CString& strPath);

    CLeftView* Tree() const;
    CWelvetrixView* Table() const;
    CMappingForm* Form() const;
    CTreeCtrl& TreeCtrl() const { return Tree()->GetTreeCtrl(); }
    CListCtrl& TableCtrl() const { return Table()->GetListCtrl(); }
    CWelvetrixDoc* Doc() const;

    // Texts of the tree's items under the root, in order.
    std::vector<CString> SectionItems() const;
    HTREEITEM FindSection(const char* pszName) const;
    std::vector<CString> ColumnTitles(CListCtrl& list) const;
    std::vector<CString> RowTexts(CListCtrl& list, int nRow) const;
    // Selects a section with a click, as the user does.
    void ClickSection(const char* pszName);
    // Ends the drag under way that way, the button let go at ptRelease for DragEnd::Release.
    // whileTaken runs while the section table holds the capture it took from the drag.
    void EndDrag(DragEnd end, CPoint ptRelease, const std::function<void()>& whileTaken = {});

    HeadlessBackend backend;
    RecordingUiHooks hooks;
    CWelvetrixApp app;
    CTestMainFrame* pFrame = nullptr;
};
} // namespace viewtests
