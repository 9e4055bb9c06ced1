/*
 * Builds the program's main window for screen tests and drives it. StartWith loads the resources
 * once and queues the start file for the file dialog. It then adds a single-document template
 * whose frame, CTestMainFrame, splits into the tree on the left and the table above the mapping
 * form on the right, and processes an empty command line. CMappingForm fills its two lists from
 * the document's LAS model and the application's section key, and records in g_events what happens
 * to it. The ViewScreen helpers find panes by splitter position and read tree and list contents,
 * so StartWith must run before any of them.
 */
#include "ViewTestsFrame.h"

#include "TestFixtures.h"

// Declared here without a header; it registers the program's own resources, which the script below
// adds to.
void RegisterWelvetrixResources();

namespace viewtests
{
// Cleared by each StartWith; filled by the mapping form's init, reload, help and reset-interval
// handlers.
std::vector<CString> g_events;

// Converts the corpus helper's std::string path to a CString.
CString CorpusFile(const char* pszRelative)
{
    return CString(CorpusFilePath(pszRelative).c_str());
}

void RegisterViewTestResources()
{
    // Process-wide guard: each test calls StartWith, but the resources are loaded only once.
    static bool done = false;
    if (done)
        return;
    RegisterWelvetrixResources();
    // A small mapping form with the import form's two lists and its check box.
    AfxResources().LoadScriptText(R"(
strings
  9600 "Welvetrix\nLAS\n\nLAS (*.las)\n.las\nWelvetrix.Document\nLAS_DOC\n"
end
form 9610 "" 400 200 font 8 "MS Sans Serif"
  listctrl 1045 "" 7 7 200 150 report singlesel showselalways border tabstop
  listctrl 11015 "" 215 7 170 150 report singlesel showselalways border tabstop
  checkbox 1043 "Append Data To Curve" 7 165 100 10 tabstop
end
)",
                                  "viewtests.res");
    done = true;
}

// The runtime class lets the splitter create the form from RUNTIME_CLASS in OnCreateClient.
IMPLEMENT_DYNCREATE(CMappingForm, CExtFormView)

BEGIN_MESSAGE_MAP(CMappingForm, CExtFormView)
ON_NOTIFY(LVN_BEGINDRAG, IDC_LAS_COLUMNS, OnBeginDragLasColumn)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CMappingForm::CMappingForm() : CExtFormView(IDD_MAPPING) {}

// Binds the two list members to the form's listctrl resources 1045 and 11015, and moves the check
// box state to and from m_bAppend.
void CMappingForm::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FIELDS, m_listFields);
    DDX_Control(pDX, IDC_LAS_COLUMNS, m_listLasColumns);
    DDX_Check(pDX, IDC_APPEND, m_bAppend);
}

// Runs at the first update and again after each document open, because the open sends
// WM_INITIALUPDATE to every descendant of the main window.
void CMappingForm::OnInitialUpdate()
{
    CExtFormView::OnInitialUpdate();
    // Keeps the text after the last '/'. With no '/', ReverseFind gives -1 and Mid(0) keeps the
    // whole path, so "/data/a.las" records "form init a.las".
    g_events.push_back("form init " + GetDocument()->m_las.GetFilePath().Mid(
                                          GetDocument()->m_las.GetFilePath().ReverseFind('/') + 1));
    // Sets the drag roles used by the form view base: rows are dragged from the LAS list, and the
    // field list is both the target and the drop list.
    m_pSourceList = &m_listLasColumns;
    m_pTargetList = m_pDropList = &m_listFields;
    // The image lists are created only at the first update; later updates reuse them.
    if (!m_imagesSmall)
    {
        // 16-pixel images, with white as the mask colour for the small images and red for the
        // state images.
        m_imagesSmall.Create(26028, 16, 0, RGB(255, 255, 255));
        m_imagesState.Create(26020, 16, 0, RGB(255, 0, 0));
    }
    // Both lists share the same two image lists.
    for (CListCtrl* pList : {&m_listFields, &m_listLasColumns})
    {
        pList->SetImageList(&m_imagesSmall, LVSIL_SMALL);
        pList->SetImageList(&m_imagesState, LVSIL_STATE);
    }
    FillLists();
}

// The key is recorded but not used: FillLists reads the section from the application object.
void CMappingForm::ReloadLists(const CString& strSectionKey)
{
    g_events.push_back("reload " + strSectionKey);
    FillLists();
}

// Rebuilds both lists from scratch on every call, so it can run again after a reload or a new
// document.
void CMappingForm::FillLists()
{
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    CLas3& las = GetDocument()->m_las;
    // Removes the rows and then every column, so a refill never stacks columns from an earlier
    // layout.
    m_listLasColumns.DeleteAllItems();
    while (m_listLasColumns.GetColumnCount() > 0)
        m_listLasColumns.DeleteColumn(0);
    m_listLasColumns.InsertColumn(0, "LAS", LVCFMT_LEFT, 90);
    CString strSection = pApp->m_strSectionKey;
    // Writes the section key into the model before the model is asked for its definition.
    las.m_strSection = strSection;
    CString strDefinition = las.GetDefinitionName(strSection);
    // A section with no definition name gives no LAS rows and skips the count query.
    int nColumns = strDefinition.IsEmpty() ? 0 : las.GetDefinitionCount(strDefinition);
    for (int i = 0; i < nColumns; ++i)
        InsertListItem(&m_listLasColumns, las.GetColumnMnemonic(strSection, i), i, 6);

    m_listFields.DeleteAllItems();
    while (m_listFields.GetColumnCount() > 0)
        m_listFields.DeleteColumn(0);
    // m_bCurves, also returned by IsCurveType, picks the layout: four columns of curve layers, or
    // two columns of table fields.
    if (m_bCurves)
    {
        int n = 0;
        for (const char* title : {"Curve Layer ID", "Existing ID", "Mapped ID", "Action"})
            m_listFields.InsertColumn(n++, title, LVCFMT_LEFT, 90);
        // One layer with a stored curve, one without.
        InsertListItem(&m_listFields, "LAYER1", 0, 6);
        m_listFields.SetItemText(0, 1, "GR_OLD");
        InsertListItem(&m_listFields, "LAYER2", 1, 6);
    }
    else
    {
        m_listFields.InsertColumn(0, "Field", LVCFMT_LEFT, 90);
        m_listFields.InsertColumn(1, "LAS", LVCFMT_LEFT, 90);
        InsertListItem(&m_listFields, "ID", 0, 0);
        InsertListItem(&m_listFields, "TOP_DEPTH", 1, 0);
        InsertListItem(&m_listFields, "REMARK", 2, 6);
    }
}

// Resets the drag roles and the window under the cursor to the LAS list before the base starts the
// drag, so the drag does not depend on earlier state.
void CMappingForm::OnBeginDragLasColumn(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_pSourceList = &m_listLasColumns;
    m_pTargetList = m_pDropList = &m_listFields;
    m_pWndUnderCursor = &m_listLasColumns;
    BeginDragItem(&m_listLasColumns, pNMHDR, pResult);
}

// Records the request and returns TRUE, so the help is treated as handled.
BOOL CMappingForm::OnHelpInfo(HELPINFO*)
{
    g_events.push_back("form help");
    return TRUE;
}

IMPLEMENT_DYNCREATE(CTestMainFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestMainFrame, CFrameWnd)
END_MESSAGE_MAP()

BOOL CTestMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Outer splitter: one row and two columns; the tree fills the left pane at 200 by 100.
    if (!m_wndSplitter.CreateStatic(this, 1, 2))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CLeftView), CSize(200, 100), pContext))
        return FALSE;
    // The inner splitter is a child of the outer one and takes the id of its pane at row 0, column
    // 1, which makes it that right pane.
    if (!m_wndSplitterRight.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                         m_wndSplitter.IdFromRowCol(0, 1)))
        return FALSE;
    // Table on top (200 high), mapping form below; every pane gets pContext, so each view is
    // attached to the same document.
    if (!m_wndSplitterRight.CreateView(0, 0, RUNTIME_CLASS(CWelvetrixView), CSize(0, 200),
                                       pContext) ||
        !m_wndSplitterRight.CreateView(1, 0, RUNTIME_CLASS(CMappingForm), CSize(100, 100),
                                       pContext))
        return FALSE;
    // The outer splitter places the inner one only when asked.
    m_wndSplitter.RecalcLayout();
    return TRUE;
}

// The path must be queued before ProcessShellCommand, because the empty command line opens the
// file dialog, which takes it.
void ViewScreen::StartWith(const CString& strStartFile)
{
    RegisterViewTestResources();
    // Drops events left over from earlier tests.
    g_events.clear();
    hooks.filePaths.push_back(strStartFile);
    // The frame's OnCreateClient builds every pane itself, including the CLeftView.
    app.AddDocTemplate(new CSingleDocTemplate(IDR_VIEWTEST, RUNTIME_CLASS(CWelvetrixDoc),
                                              RUNTIME_CLASS(CTestMainFrame),
                                              RUNTIME_CLASS(CLeftView)));
    CCommandLineInfo cmdInfo;
    // A failed assertion here returns only from StartWith, not from the calling test.
    ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
    // dynamic_cast gives null for any other kind of main window, and the next assertion catches
    // that.
    pFrame = dynamic_cast<CTestMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(Tree(), nullptr);
    ASSERT_NE(Table(), nullptr);
    ASSERT_NE(Form(), nullptr);
}

void ViewScreen::TearDown()
{
    // If StartWith failed before a window existed, there is nothing to destroy.
    if (app.m_pMainWnd)
        app.m_pMainWnd->DestroyWindow();
}

void ViewScreen::Open(const CString& strPath)
{
    // Queues the answer for the file dialog, then routes ID_FILE_OPEN through the application's
    // command handling, as the menu would.
    hooks.filePaths.push_back(strPath);
    app.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr);
}

void ViewScreen::EndDrag(DragEnd end, CPoint ptRelease, const std::function<void()>& whileTaken)
{
    switch (end)
    {
    case DragEnd::Release:
        backend.LButtonUp(ptRelease);
        break;
    case DragEnd::EscapeFocusElsewhere:
        // Moves the focus to the section table, then presses the same Escape as the plain case.
        Table()->SetFocus();
        [[fallthrough]];
    case DragEnd::Escape:
        backend.PressKey(VK_ESCAPE);
        break;
    case DragEnd::CaptureTaken:
        // The table takes the capture while the drag holds it. The check confirms that the drag
        // did not take it back, and the release leaves no capture for later tests.
        Table()->SetCapture();
        if (whileTaken)
            whileTaken();
        EXPECT_EQ(CWnd::GetCapture(), Table()) << "the drag took the capture back";
        ::ReleaseCapture();
        break;
    }
}

CLeftView* ViewScreen::Tree() const
{
    // The tree is pane (0,0) of the outer splitter; the result is null if that pane is not a
    // CLeftView.
    return dynamic_cast<CLeftView*>(pFrame->m_wndSplitter.GetPane(0, 0));
}
CWelvetrixView* ViewScreen::Table() const
{
    return dynamic_cast<CWelvetrixView*>(pFrame->m_wndSplitterRight.GetPane(0, 0));
}
CMappingForm* ViewScreen::Form() const
{
    return dynamic_cast<CMappingForm*>(pFrame->m_wndSplitterRight.GetPane(1, 0));
}
CWelvetrixDoc* ViewScreen::Doc() const
{
    // The document is reached through the tree view; all the panes share it.
    return Tree()->GetDocument();
}

std::vector<CString> ViewScreen::SectionItems() const
{
    std::vector<CString> names;
    CTreeCtrl& tree = TreeCtrl();
    // Only the root's direct children are listed; deeper items are not visited.
    for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        names.push_back(tree.GetItemText(h));
    return names;
}

HTREEITEM ViewScreen::FindSection(const char* pszName) const
{
    CTreeCtrl& tree = TreeCtrl();
    // Returns the first direct child of the root whose text matches exactly, or null.
    for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == pszName)
            return h;
    return nullptr;
}

std::vector<CString> ViewScreen::ColumnTitles(CListCtrl& list) const
{
    std::vector<CString> titles;
    // Reads the titles from the control's stored column data.
    for (const ListColumnData& c : list.Data().columns)
        titles.push_back(c.strText);
    return titles;
}

std::vector<CString> ViewScreen::RowTexts(CListCtrl& list, int nRow) const
{
    std::vector<CString> texts;
    // One text per column of row nRow, from left to right.
    for (int c = 0; c < list.GetColumnCount(); ++c)
        texts.push_back(list.GetItemText(nRow, c));
    return texts;
}

void ViewScreen::ClickSection(const char* pszName)
{
    HTREEITEM hItem = FindSection(pszName);
    ASSERT_NE(hItem, nullptr) << pszName;
    // Clicks the point the backend computes for the item, so the selection goes through the tree's
    // own click handling; a missing section fails with its name.
    backend.Click(HeadlessBackend::TreeItemPoint(TreeCtrl().m_hWnd, hItem));
}
} // namespace viewtests
