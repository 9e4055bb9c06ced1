/*
 * Builds the document/view layer on a tree of window records, where each HWND has a parent,
 * children, a kind, an ID, a style and its owning CWnd. Documents own a list of views, and views
 * are deleted with their windows and leave their document as they go. Frames lay out bars and one
 * pane and route commands to the active view, its document, themselves and then the application. A
 * menu or accelerator command first passes an update-UI test. AfxWinMain builds the command line
 * and runs InitInstance, then the message loop runs while a main window exists; ExitInstance saves
 * the recent-file list.
 */
#include "framework/ui/DocView.h"

#include "framework/core/Profile.h"
#include "framework/core/UiHooks.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

#include <algorithm>

namespace
{
// The single application object, set by the CWinApp constructor and cleared by its destructor only
// while it still points to that object; AfxGetApp, AfxGetMainWnd and AfxGetInstanceHandle read it.
CWinApp* g_pApp = nullptr;

CString FirstLine(const CString& s)
{
    // Frames take the first field of a multi-field resource string as their title and status text,
    // so "Ready\nIdle" gives "Ready".
    int n = s.Find('\n');
    return n >= 0 ? s.Left(n) : s;
}

// Depth-first over permanent windows.
CView* FirstView(HWND h)
{
    // Preorder: a child that is a view is returned before any view nested inside it, and earlier
    // children are searched before later ones.
    for (HWND k : h->children)
    {
        if (auto* pView = dynamic_cast<CView*>(k->pWnd))
            return pView;
        if (CView* p = FirstView(k))
            return p;
    }
    return nullptr;
}

// The name a recent file shows under in a menu: the whole path when it is short, else the first
// folder, "..." and the file name, or the file name alone when that is still too long; '&' doubled
// so that it does not become a mnemonic.
CString RecentFileMenuName(const CString& strPath)
{
    // For example, "/data/projects/reports/archive/quarterly/summary.doc" has 52 characters, which
    // is over 40, so it shows as "/data/.../summary.doc".
    constexpr int kMaxShown = 40;
    CString strName = strPath;
    if (strName.GetLength() > kMaxShown)
    {
        const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
        const CString strFile = strPath.Mid(nSlash + 1);
        int nFirst = -1;
        // The search starts at index 1, so a leading separator is not taken as the end of the
        // first folder. When there is no further separator, nFirst stays -1 and the file name
        // alone is used.
        for (int i = 1; i < strPath.GetLength(); ++i)
            if (strPath[i] == '/' || strPath[i] == '\\')
            {
                nFirst = i;
                break;
            }
        // strShort keeps the first folder with its separator, then "...", then the last separator
        // and the file name. In the example, Left(6) is "/data/" and Mid(40) is "/summary.doc".
        const CString strShort = strPath.Left(nFirst + 1) + "..." + strPath.Mid(nSlash);
        strName =
            nFirst > 0 && nFirst < nSlash && strShort.GetLength() <= kMaxShown ? strShort : strFile;
    }
    strName.Replace("&", "&&");
    return strName;
}

bool IsRecentFileItem(const CMenu::Item& item)
{
    // Entries are recognised only by their command ID range, which lets UpdateRecentFileMenu find
    // and remove the ones it inserted earlier.
    return !item.pPopup && !(item.nFlags & MF_SEPARATOR) && item.nID >= ID_FILE_MRU_FILE1 &&
           item.nID <= ID_FILE_MRU_FILE16;
}

// The pop-up of a menu bar that holds a command.
CMenu* PopupHolding(CMenu& menu, UINT nID)
{
    // Only one level of pop-ups is searched, so a command inside a nested sub-menu is not found.
    for (const CMenu::Item& item : menu.Items())
        if (item.pPopup)
            for (const CMenu::Item& sub : item.pPopup->Items())
                if (!sub.pPopup && !(sub.nFlags & MF_SEPARATOR) && sub.nID == nID)
                    return item.pPopup.get();
    return nullptr;
}

void CollectViews(HWND h, std::vector<CView*>& out)
{
    // Same order as FirstView, but the search goes on into a view's own children. OnNextPane
    // cycles through views in this order.
    for (HWND k : h->children)
    {
        if (auto* pView = dynamic_cast<CView*>(k->pWnd))
            out.push_back(pView);
        CollectViews(k, out);
    }
}

// Asks update-UI whether a command is enabled before it runs from a menu or an accelerator.
class CTestCmdUI : public CCmdUI
{
public:
    // Stays TRUE when no update handler calls Enable, so a command without such a handler still
    // runs.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Check marks, radio marks and text are ignored, because only the enabled state decides
    // whether the command runs.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
};
} // namespace

BOOL AfxLoadString(UINT nID, CString& rString)
{
    return AfxResources().FindString(nID, rString);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString s;
    AfxLoadString(nIDPrompt, s);
    return AfxMessageBox(s.GetString(), nType);
}

// ---- CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views that outlive the document lose their back pointer, so their destructors do not call
    // RemoveView on a deleted document.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle;
    // Every frame that holds one of the views rebuilds its caption at once, so the caption follows
    // the title.
    for (CView* pView : m_views)
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    CString strName = m_strPathName;
    // The title is the last path component after either kind of separator. For example,
    // "C:\docs\a.txt" gives "a.txt", and a path with no separator (nSlash -1) is used whole.
    int nSlash = std::max(strName.ReverseFind('/'), strName.ReverseFind('\\'));
    SetTitle(strName.Mid(nSlash + 1));
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(lpszPathName);
}

BOOL CDocument::OnNewDocument()
{
    // DeleteContents runs while the old path is still set. Afterwards the document has no path and
    // is unmodified, and TRUE lets the template go on.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*)
{
    // Documents here read their files themselves; the framework's part only resets the state.
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char*)
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnFileSave()
{
    // Passes the current path; the base OnSaveDocument writes nothing and only clears the modified
    // flag.
    OnSaveDocument(m_strPathName);
}

void CDocument::OnCloseDocument()
{
    // Iterates a copy because destroying a frame deletes its views, whose destructors call
    // RemoveView and so change m_views.
    std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (CWnd* pFrame = pView->GetParentFrame())
            pFrame->DestroyWindow();
    DeleteContents();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra);
}

void CDocument::AddView(CView* pView)
{
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const
{
    // A position is a 1-based index cast to POSITION, so nullptr can stand for the end. With two
    // views, this gives 1; GetNextView then returns view 0 and sets 2, then returns view 1 and
    // sets nullptr.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    auto n = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition));
    // The position is read back as that index, and at() throws for one beyond the current list.
    CView* pView = m_views.at(n - 1);
    rPosition =
        n < m_views.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(n + 1)) : nullptr;
    return pView;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Iterates a copy, since an OnUpdate may add or remove views. The sender is skipped because it
    // made the change itself.
    std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

// ---- CView and the control views

IMPLEMENT_DYNAMIC(CView, CWnd)
BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, void* pContext)
{
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwStyle);
    // PreCreateWindow may change the style and extended style. The view joins the context's
    // document before its window exists, so handlers that run during creation already see it, and
    // the m_pDocument test keeps a view already attached from being added twice.
    if (!PreCreateWindow(cs))
        return FALSE;
    auto* pCtx = static_cast<CCreateContext*>(pContext);
    if (pCtx && pCtx->m_pCurrentDoc && !m_pDocument)
        pCtx->m_pCurrentDoc->AddView(this);
    return CreateEx(ViewKind(), static_cast<DWORD>(cs.style) | WS_CHILD | WS_VISIBLE,
                    lpszWindowName, rect, pParentWnd, nID, cs.dwExStyle);
}

void CView::PostNcDestroy()
{
    // Views belong to their windows: one is deleted when its window is destroyed, so it must be
    // made with new and not deleted by hand.
    delete this;
}

BOOL CView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Handled here rather than in a message map so that every view class gets OnInitialUpdate; the
    // frame sends this message in InitialUpdateFrame.
    if (message == WM_INITIALUPDATE)
    {
        OnInitialUpdate();
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CView::OnInitialUpdate()
{
    // By default the first update is a full OnUpdate with no sender or hint, which repaints the
    // view.
    OnUpdate(nullptr, 0, nullptr);
}
void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    // A view handles a command itself first and then through its document; the frame tries this
    // before its own map.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

IMPLEMENT_DYNAMIC(CListView, CView)
CListCtrl& CListView::GetListCtrl() const
{
    return m_ctrl;
}
BOOL CListView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}
void CListView::PreSubclassWindow()
{
    // The embedded control is attached to the view's own window rather than to a child, so calls
    // made through GetListCtrl act on the view.
    m_ctrl.AttachAlias(m_hWnd);
}

IMPLEMENT_DYNAMIC(CTreeView, CView)
CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    return m_ctrl;
}
BOOL CTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}
void CTreeView::PreSubclassWindow()
{
    // Same as the list view: GetTreeCtrl acts on the view's own window.
    m_ctrl.AttachAlias(m_hWnd);
}

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

BOOL CFormView::Create(const char*, const char*, DWORD, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    // Unlike CView::Create, this builds the window from the dialog template m_nIDTemplate; the
    // name and style arguments are not used and PreCreateWindow is not called.
    auto* pCtx = static_cast<CCreateContext*>(pContext);
    if (pCtx && pCtx->m_pCurrentDoc && !m_pDocument)
        pCtx->m_pCurrentDoc->AddView(this);
    HWND h = AfxCreateFromTemplate(this, m_nIDTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                   &rect);
    // The ID is set after creation so the frame finds the form by it, for example as
    // AFX_IDW_PANE_FIRST for its pane.
    h->nID = nID;
    CREATESTRUCT cs{};
    // WM_CREATE is sent by hand here, and a result of -1 fails the call.
    return SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
}

void CFormView::OnInitialUpdate()
{
    // UpdateData(FALSE) moves member values into the controls before the base update repaints.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

// ---- Control bars

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    // The position and extended style are ignored: the bar starts empty at 0,0 and the frame's
    // RecalcLayout places it.
    return CWnd::CreateEx(WndKind::ToolBar, dwStyle | WS_CHILD, "", CRect(0, 0, 0, 0), pParentWnd,
                          nID);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(), nID);
}

ToolBarData& CToolBar::Data() const
{
    // The window's data record must be a ToolBarData, or the reference cast throws std::bad_cast,
    // so this works only after CreateEx has made a toolbar window.
    return dynamic_cast<ToolBarData&>(*m_hWnd->pData);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarTemplate* pTmpl = AfxResources().FindToolBar(nIDResource);
    // When the toolbar or its bitmap resource is missing, the call fails without touching the bar.
    if (!pTmpl || !AfxResources().FindBitmap(pTmpl->nBitmapId))
        return FALSE;
    ToolBarData& d = Data();
    d.nResourceId = nIDResource;
    d.nBitmapId = pTmpl->nBitmapId;
    d.buttonSize = pTmpl->buttonSize;
    d.buttons = pTmpl->buttons;
    // Every button, separators included, starts enabled and unchecked, and AfxStateChanged follows
    // the change to the record.
    d.states.assign(d.buttons.size(), TBSTATE_ENABLED);
    AfxStateChanged(m_hWnd);
    return TRUE;
}

UINT CToolBar::GetButtonCount() const
{
    return static_cast<UINT>(Data().buttons.size());
}
UINT CToolBar::GetItemID(int nIndex) const
{
    return Data().buttons.at(static_cast<size_t>(nIndex));
}
UINT CToolBar::GetButtonState(int nIndex) const
{
    return Data().states.at(static_cast<size_t>(nIndex));
}
int CToolBar::BarHeight() const
{
    // The bar is 11 pixels taller than a button, so 15-pixel buttons give a 26-pixel bar.
    return Data().buttonSize.cy + 11;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    const ToolBarData& d = Data();
    // Separators are skipped. Each button gets a CCmdUI that carries its index and this bar as
    // m_pOther, and DoUpdate routes it through pTarget's handlers.
    for (size_t i = 0; i < d.buttons.size(); ++i)
    {
        if (d.buttons[i] == ID_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = d.buttons[i];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)
BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

StatusBarData& CStatusBar::Data() const
{
    return dynamic_cast<StatusBarData&>(*m_hWnd->pData);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CWnd::CreateEx(WndKind::StatusBar, dwStyle | WS_CHILD, "", CRect(0, 0, 0, 0), pParentWnd,
                          nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    StatusBarData& d = Data();
    d.ids.assign(lpIDArray, lpIDArray + nIDCount);
    d.texts.clear();
    for (UINT nID : d.ids)
    {
        CString s;
        // An ID with no string falls back to the standard key names. Separators and any other
        // unknown IDs get an empty text, and texts stays parallel to ids, so an index from
        // CommandToIndex is valid in both.
        if (nID != ID_SEPARATOR && !AfxLoadString(nID, s))
            s = nID == ID_INDICATOR_CAPS   ? "CAP"
                : nID == ID_INDICATOR_NUM  ? "NUM"
                : nID == ID_INDICATOR_SCRL ? "SCRL"
                                           : "";
        d.texts.push_back(s);
    }
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate)
{
    StatusBarData& d = Data();
    // An index outside the panes is refused. With bUpdate set, the window is updated at once.
    if (nIndex < 0 || nIndex >= static_cast<int>(d.texts.size()))
        return FALSE;
    d.texts[static_cast<size_t>(nIndex)] = lpszNewText;
    AfxStateChanged(m_hWnd);
    if (bUpdate)
        UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    const StatusBarData& d = Data();
    // An index outside the panes reads as an empty string.
    return nIndex >= 0 && nIndex < static_cast<int>(d.texts.size())
               ? d.texts[static_cast<size_t>(nIndex)]
               : CString();
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    const auto& ids = Data().ids;
    auto it = std::find(ids.begin(), ids.end(), nIDFind);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(Data().ids.size());
}
UINT CStatusBar::GetItemID(int nIndex) const
{
    return Data().ids.at(static_cast<size_t>(nIndex));
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // SetWindowText on the bar, as CFrameWnd::SetMessageText does, arrives here and sets pane 0,
    // the message pane.
    SetPaneText(0, reinterpret_cast<const char*>(lParam));
    return TRUE;
}

// ---- CSplitterWnd

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    m_nRows = nRows;
    m_nCols = nCols;
    // Ideal sizes start at zero, so every row and column but the last collapses until CreateView,
    // SetRowInfo or SetColumnInfo sets it; the splitter fills the parent's client area.
    m_rowIdeal.assign(static_cast<size_t>(nRows), 0);
    m_colIdeal.assign(static_cast<size_t>(nCols), 0);
    CRect r;
    pParentWnd->GetClientRect(&r);
    return CreateEx(WndKind::Splitter, dwStyle | WS_CHILD, "", r, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    auto* pView = dynamic_cast<CView*>(pViewClass->CreateObject());
    if (!pView)
        return FALSE;
    // sizeInit becomes the ideal width of column col and the ideal height of row row, so a later
    // view in the same row or column overrides it. The pane's control ID from IdFromRowCol is the
    // key GetPane looks up.
    m_colIdeal.at(static_cast<size_t>(col)) = sizeInit.cx;
    m_rowIdeal.at(static_cast<size_t>(row)) = sizeInit.cy;
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                       CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                       static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int)
{
    m_rowIdeal.at(static_cast<size_t>(row)) = cyIdeal;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int)
{
    m_colIdeal.at(static_cast<size_t>(col)) = cxIdeal;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // Every row and column but the last keeps its ideal size; the last takes the rest.
    auto sizes = [](const std::vector<int>& ideal, int total)
    {
        std::vector<int> out(ideal.size());
        int used = 0;
        for (size_t i = 0; i + 1 < ideal.size(); ++i)
        {
            // Each size is clamped to what is left, and never below 0. For example, ideal column
            // widths {200, 0} in a 500-pixel client with gap g give 200 and 500 - 200 - g.
            out[i] = std::max(0, std::min(ideal[i], total - used));
            used += out[i] + kSplitterGap;
        }
        out.back() = std::max(0, total - used);
        return out;
    };
    std::vector<int> widths = sizes(m_colIdeal, client.Width());
    std::vector<int> heights = sizes(m_rowIdeal, client.Height());
    int y = 0;
    // Panes are placed row by row, with the gap after each width and height. A missing pane still
    // moves x on, so the other panes keep their places.
    for (int r = 0; r < m_nRows; ++r)
    {
        int x = 0;
        for (int c = 0; c < m_nCols; ++c)
        {
            if (CWnd* pPane = GetPane(r, c))
                pPane->MoveWindow(x, y, widths[static_cast<size_t>(c)],
                                  heights[static_cast<size_t>(r)]);
            x += widths[static_cast<size_t>(c)] + kSplitterGap;
        }
        y += heights[static_cast<size_t>(r)] + kSplitterGap;
    }
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        RecalcLayout();
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CFrameWnd

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPane)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    // One resource ID names the frame's string, its menu and its accelerators; the title is the
    // first field of the string.
    m_nIDResource = nIDResource;
    CString strDoc;
    if (AfxLoadString(nIDResource, strDoc))
        m_strTitle = FirstLine(strDoc);
    m_menu.LoadMenu(nIDResource);
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwDefaultStyle);
    if (!PreCreateWindow(cs))
        return FALSE;
    // The context is held only during CreateEx, because OnCreate runs inside it and passes the
    // context to OnCreateClient to build the view. Afterwards it is cleared.
    m_pContext = pContext;
    CRect r = UiBackend::Get().WorkArea();
    // The frame is created hidden over the work area, and ActivateFrame shows it later from
    // InitialUpdateFrame.
    BOOL bOk = CreateEx(WndKind::Frame, static_cast<DWORD>(cs.style) & ~WS_VISIBLE, m_strTitle, r,
                        pParentWnd, 0);
    m_pContext = nullptr;
    if (bOk)
        RecalcLayout();
    return bOk;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 aborts creation of the frame when its view cannot be made.
    if (!OnCreateClient(lpCreateStruct, m_pContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // The first view gets AFX_IDW_PANE_FIRST, the ID that RecalcLayout sizes into the space
    // between the bars.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    auto* pView = dynamic_cast<CView*>(pContext->m_pNewViewClass->CreateObject());
    if (!pView)
        return nullptr;
    CRect r;
    GetClientRect(&r);
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* pApp = AfxGetApp();
    // When the main frame goes, the application loses its main window and a quit is posted, which
    // ends Run's message loop.
    if (pApp && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // The template is told before the frame deletes itself, so it drops its pointer.
    if (m_pTemplate)
        m_pTemplate->FrameDestroyed(this);
    delete this;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    // Routing order: active view (and through it the document), then the frame's own map, then the
    // application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam is 0 for menu and accelerator commands; TranslateAccelerator sends commands that way.
    // Control notifications carry a nonzero lParam and skip the test.
    if (lParam == 0)
    {
        // A menu item or accelerator whose update handler disables it does not run.
        CTestCmdUI state;
        state.m_nID = LOWORD(wParam);
        OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state);
        // A disabled command is reported as handled, so nothing else routes it.
        if (!state.m_bEnabled)
            return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
    // The bars and the pane follow the frame's size.
    if (message == WM_SIZE && m_hWnd)
        RecalcLayout();
    return lResult;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL)
{
    m_pViewActive = pViewNew;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    // Only direct children are searched. The first child with the ID decides, and nullptr comes
    // back if that child is not a control bar.
    for (HWND h : m_hWnd->children)
        if (h->nID == nID)
            return dynamic_cast<CControlBar*>(h->pWnd);
    return nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Visible bars stack in child order: status bars from the bottom up, other bars from the top
    // down; hidden bars take no space. In a 400-pixel client with a 26-pixel toolbar and a
    // 20-pixel status bar, the status bar sits at 380 and the pane from 26 with height 354.
    int top = 0, bottom = client.Height();
    for (HWND h : m_hWnd->children)
    {
        auto* pBar = dynamic_cast<CControlBar*>(h->pWnd);
        if (!pBar || !(h->dwStyle & WS_VISIBLE))
            continue;
        int nHeight = pBar->BarHeight();
        if (h->kind == WndKind::StatusBar)
        {
            bottom -= nHeight;
            pBar->MoveWindow(0, bottom, client.Width(), nHeight);
        }
        else
        {
            pBar->MoveWindow(0, top, client.Width(), nHeight);
            top += nHeight;
        }
    }
    // The pane's height is clamped at 0 when the bars take more than the client area.
    if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pPane->MoveWindow(0, top, client.Width(), std::max(0, bottom - top));
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // Without an active view, the first view found depth-first becomes active, so commands reach a
    // view and its document.
    if (!m_pViewActive)
        m_pViewActive = FirstView(m_hWnd);
    // Views take this message in CView::OnWndMsg, which calls OnInitialUpdate.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    // The menu shows its check marks and recent files from the start: a toolkit that builds
    // check items only once must know them before the menu first opens.
    if (CMenu* pMenu = GetMenu())
        OnInitMenuPopup(pMenu);
    if (bMakeVisible)
        ActivateFrame();
    // The caption comes last, once the active view and its document are known.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL)
{
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc)
    {
        SetWindowText(m_strTitle);
        return;
    }
    // With a document the caption is "<document name> - <application title>", even when the
    // name is empty. A document that keeps no title of its own is named after its file.
    CString strName = pDoc->GetTitle();
    if (strName.IsEmpty())
    {
        const CString& strPath = pDoc->GetPathName();
        // For example, "/a/b/report.txt" gives "report.txt".
        strName = strPath.Mid(std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\')) + 1);
    }
    SetWindowText(strName + " - " + m_strTitle);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    RecalcLayout();
}

void CFrameWnd::SetMessageText(const char* lpszText)
{
    // Goes through the status bar's WM_SETTEXT, which CStatusBar::OnSetText puts in pane 0.
    // Without a status bar the text is dropped.
    if (CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR))
        pBar->SetWindowText(lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString s;
    // The idle message falls back to "Ready" when it has no string, while another ID with no
    // string leaves s empty. In both cases only the string's first line is shown.
    if (nID == AFX_IDS_IDLEMESSAGE && !AfxLoadString(nID, s))
        s = "Ready";
    else if (nID != AFX_IDS_IDLEMESSAGE)
        AfxLoadString(nID, s);
    SetMessageText(FirstLine(s));
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // Iterates a copy of the children, since an update handler may add or remove windows. Only
    // toolbars get m_bAutoMenuEnable, so they disable buttons that have no handler; other bars get
    // FALSE.
    for (HWND h : std::vector<HWND>(m_hWnd->children))
        if (auto* pBar = dynamic_cast<CControlBar*>(h->pWnd))
            pBar->OnUpdateCmdUI(this, h->kind == WndKind::ToolBar ? m_bAutoMenuEnable : FALSE);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu)
{
    // Opening the top menu rebuilds the recent-file entries before update-UI runs, so the new
    // items get their states too.
    if (pPopupMenu == GetMenu())
        UpdateRecentFileMenu();
    AfxUpdateMenu(pPopupMenu, this, m_bAutoMenuEnable);
}

void CFrameWnd::UpdateRecentFileMenu()
{
    CMenu* pMenu = GetMenu();
    CWinApp* pApp = AfxGetApp();
    if (!pMenu || !pApp)
        return;
    // The entries go in the pop-up that already holds them, else in the one that holds Exit; with
    // neither, nothing changes.
    CMenu* pFile = PopupHolding(*pMenu, ID_FILE_MRU_FILE1);
    if (!pFile)
        pFile = PopupHolding(*pMenu, ID_APP_EXIT);
    if (!pFile)
        return;
    // The entries shown now, with the separator put before them, go first; the new ones take
    // their place.
    bool bShown = false;
    UINT nAt = 0;
    // i moves on only past other items, because a deletion shifts the next item into i. With
    // [Open, Sep, MRU1, MRU2, Sep, Exit], the separator at 1 goes first, nAt becomes 1 and both
    // entries go, leaving [Open, Sep, Exit].
    for (UINT i = 0; i < pFile->GetMenuItemCount();)
    {
        if (!IsRecentFileItem(pFile->Items()[i]))
        {
            ++i;
            continue;
        }
        if (!bShown)
        {
            bShown = true;
            if (i > 0 && (pFile->Items()[i - 1].nFlags & MF_SEPARATOR))
                pFile->DeleteMenu(--i, MF_BYPOSITION);
            nAt = i;
        }
        pFile->DeleteMenu(i, MF_BYPOSITION);
    }
    // The first time, they go before Exit and the separator that sets Exit apart.
    if (!bShown)
    {
        // The last Exit item found wins. When a separator precedes it, the block goes before that
        // separator, so the block's own separator and that one frame the entries; with no Exit
        // item it goes at the end.
        nAt = pFile->GetMenuItemCount();
        for (UINT i = 0; i < pFile->GetMenuItemCount(); ++i)
            if (pFile->Items()[i].nID == ID_APP_EXIT && !pFile->Items()[i].pPopup)
                nAt = i > 0 && (pFile->Items()[i - 1].nFlags & MF_SEPARATOR) ? i - 1 : i;
    }
    const std::vector<CString>& files = pApp->GetRecentFiles();
    if (!files.empty())
    {
        pFile->InsertMenu(nAt++, MF_BYPOSITION | MF_SEPARATOR);
        // No more entries than the MRU ID range holds. Each one is "&1 name", "&2 name" and so on,
        // so its number is its mnemonic.
        for (size_t i = 0; i < files.size() && i <= ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1; ++i)
        {
            CString strText;
            strText.Format("&%u ", static_cast<unsigned>(i + 1));
            pFile->InsertMenu(nAt++, MF_BYPOSITION | MF_STRING,
                              ID_FILE_MRU_FILE1 + static_cast<UINT>(i),
                              strText + RecentFileMenuName(files[i]));
        }
    }
    if (m_hWnd)
        AfxStateChanged(m_hWnd);
}

BOOL CFrameWnd::TranslateAccelerator(UINT nVirtKey, BYTE fModifiers)
{
    const std::vector<AccelTemplate>* pTable = AfxResources().FindAccelerators(m_nIDResource);
    if (!pTable)
        return FALSE;
    // Only Ctrl, Shift and Alt are compared, and they must match exactly: Ctrl+Shift+S does not
    // match an entry for Ctrl+S. The first match sends WM_COMMAND with lParam 0, so OnCommand runs
    // the update-UI test first.
    BYTE mods = fModifiers & (FCONTROL | FSHIFT | FALT);
    for (const AccelTemplate& a : *pTable)
    {
        if (a.key == nVirtKey && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == mods)
        {
            SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return TRUE;
        }
    }
    return FALSE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    // The command ID doubles as the bar's control ID, so ID_VIEW_TOOLBAR finds only a bar created
    // with that ID. Without one, routing continues.
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar)
    {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    if (CControlBar* pBar = GetControlBar(nID))
    {
        // Toggles the bar's visibility, then re-lays out, because RecalcLayout gives hidden bars
        // no space.
        pBar->ShowWindow((pBar->GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
        RecalcLayout();
    }
}

void CFrameWnd::OnNextPane(UINT nID)
{
    std::vector<CView*> views;
    CollectViews(m_hWnd, views);
    if (views.empty())
        return;
    auto it = std::find(views.begin(), views.end(), m_pViewActive);
    // An active view not among those found counts as index 0. With 3 views and the active one at
    // 2, Next gives (2+1)%3 = 0 and Previous gives (2+3-1)%3 = 1.
    size_t n = it == views.end() ? 0 : static_cast<size_t>(it - views.begin());
    n = nID == ID_NEXT_PANE ? (n + 1) % views.size() : (n + views.size() - 1) % views.size();
    SetActiveView(views[n]);
    views[n]->SetFocus();
}

// ---- Document templates

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

// The same field layout as the template's resource string: docName, filterName and filterExt are
// positions in the newline-separated list, and an empty field counts as missing.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    CString all;
    AfxLoadString(m_nIDResource, all);
    int n = static_cast<int>(index);
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        int nl = all.Find('\n', start);
        if (nl < 0)
        {
            rString.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    int nl = all.Find('\n', start);
    rString = nl < 0 ? all.Mid(start) : all.Mid(start, nl - start);
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* pDoc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDoc)
        pDoc->m_pDocTemplate = this;
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // The frame owns itself once it has a window, because PostNcDestroy deletes it; only a frame
    // that got no window is deleted here.
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame)
        return nullptr;
    pFrame->m_pTemplate = this;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    {
        // A frame whose window failed is deleted with its window, or here when none was made.
        if (!pFrame->m_hWnd)
            delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAll();
}

void CSingleDocTemplate::FrameDestroyed(CFrameWnd* pFrame)
{
    if (m_pFrame == pFrame)
        m_pFrame = nullptr;
}

void CSingleDocTemplate::CloseAll()
{
    // The window goes before the document is deleted, because the views' destructors call
    // RemoveView on it.
    if (m_pFrame && m_pFrame->m_hWnd)
        m_pFrame->DestroyWindow(); // the frame deletes itself and tells us
    m_pFrame = nullptr;
    delete m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = m_pOnlyDoc;
    BOOL bCreated = FALSE;
    if (pDocument)
    {
        if (!pDocument->SaveModified())
            return nullptr;
    }
    else
    {
        pDocument = CreateNewDocument();
        if (!pDocument)
            return nullptr;
        // The template owns its only document from here on, and CloseAll deletes it.
        m_pOnlyDoc = pDocument;
    }
    if (!m_pFrame)
    {
        bCreated = TRUE;
        m_pFrame = CreateNewFrame(pDocument, nullptr);
        if (!m_pFrame)
        {
            delete m_pOnlyDoc;
            m_pOnlyDoc = nullptr;
            return nullptr;
        }
    }
    CFrameWnd* pFrame = m_pFrame;
    CWinApp* pApp = AfxGetApp();
    if (!lpszPathName)
    {
        CString strName;
        if (!GetDocString(strName, docName))
            strName = "Untitled";
        pDocument->SetTitle(strName);
        if (!pDocument->OnNewDocument())
        {
            if (bCreated)
                CloseAll();
            return nullptr;
        }
    }
    else
    {
        CWaitCursor wait;
        BOOL bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName))
        {
            // The user has been told what failed; an untouched document keeps its state.
            if (bCreated)
                CloseAll();
            else if (!pDocument->IsModified())
                pDocument->SetModifiedFlag(bWasModified);
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    // Only the first frame this template makes becomes the main window, and only when the
    // application has none yet.
    if (bCreated && pApp && !pApp->m_pMainWnd)
        pApp->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame is never its own parent frame; the nearest frame
    // ancestor wins.
    for (HWND h = m_hWnd ? m_hWnd->hParent : nullptr; h; h = h->hParent)
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
            return pFrame;
    return nullptr;
}

// ---- CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName)
    {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The application owns the templates added to it and deletes them.
    for (CDocTemplate* p : m_templates)
        delete p;
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}
CWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}
HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp ? g_pApp->m_hInstance : nullptr;
}

int CWinApp::ExitInstance()
{
    // Recent files are written back only when LoadStdProfileSettings enabled them with a nonzero
    // count.
    if (m_nMaxMRU)
        SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // Without a main window there is nothing to run: the program ends at once.
    if (m_pMainWnd != nullptr)
        UiBackend::Get().RunMessageLoop();
    return ExitInstance();
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName)
{
    // Only the first template is used, and with none registered nothing opens.
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    return pTemplate ? pTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::WinHelp(DWORD_PTR, UINT)
{
    // dwData and nCmd are ignored: the help file path, or an empty string, goes to the hooks.
    UiHooks::Get().ShowHelp(m_pszHelpFilePath ? m_pszHelpFilePath : "", "");
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(dwData, nCmd);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.push_back(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // The whole trimmed command line, spaces included, is taken as one file name. Arguments my and
    // file.txt, joined by AfxWinMain, open "my file.txt"; an empty line leaves rCmdInfo unchanged.
    CString s = m_lpCmdLine;
    s.Trim();
    if (!s.IsEmpty())
    {
        rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
        rCmdInfo.m_strFileName = s;
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand)
    {
    case CCommandLineInfo::FileNew:
        // A handler for ID_FILE_NEW in the application's map takes precedence over OnFileNew.
        // Success means a main window now exists.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
        return TRUE;
    }
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry,
                                  const char* lpszDefault)
{
    // The profile file is m_pszProfileName when set, else AfxGetProfileName().
    return GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "",
                                   m_pszProfileName ? m_pszProfileName
                                                    : AfxGetProfileName().GetString());
}

UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault)
{
    return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault,
                                m_pszProfileName ? m_pszProfileName
                                                 : AfxGetProfileName().GetString());
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry,
                                 const char* lpszValue)
{
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue,
                                     m_pszProfileName ? m_pszProfileName
                                                      : AfxGetProfileName().GetString());
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue)
{
    CString s;
    // Written as decimal text, which GetProfileInt reads back.
    s.Format("%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, s);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Reads keys File1 to FileN of the section "Recent File List" and skips empty ones, so a gap
    // closes up: with only File1 and File3 set, the list has two entries.
    m_nMaxMRU = nMaxMRU;
    m_recentFiles.clear();
    for (UINT i = 1; i <= nMaxMRU; ++i)
    {
        CString key;
        key.Format("File%u", i);
        CString s = GetProfileString("Recent File List", key, "");
        if (!s.IsEmpty())
            m_recentFiles.push_back(s);
    }
}

void CWinApp::SaveStdProfileSettings()
{
    for (UINT i = 1; i <= m_nMaxMRU; ++i)
    {
        CString key;
        key.Format("File%u", i);
        WriteProfileString("Recent File List", key,
                           i <= m_recentFiles.size() ? m_recentFiles[i - 1].GetString() : nullptr);
    }
}

void CWinApp::AddToRecentFileList(const char* lpszPathName)
{
    // Nothing is kept while the list is off (m_nMaxMRU 0) or the path is empty. A path already
    // present in any letter case moves to the front, and the oldest entry drops off past the
    // limit: with limit 4 and [a, B, c, d], adding b gives [b, a, c, d].
    if (!m_nMaxMRU || !lpszPathName || !*lpszPathName)
        return;
    CString s = lpszPathName;
    m_recentFiles.erase(std::remove_if(m_recentFiles.begin(), m_recentFiles.end(),
                                       [&](const CString& x) { return x.CompareNoCase(s) == 0; }),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), s);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
    // The main frame rebuilds its File menu entries at once.
    RecentFilesChanged();
}

void CWinApp::RemoveFromRecentFileList(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_recentFiles.size()))
        return;
    m_recentFiles.erase(m_recentFiles.begin() + nIndex);
    RecentFilesChanged();
}

void CWinApp::RecentFilesChanged()
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        pFrame->UpdateRecentFileMenu();
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    // An ID past the current list, as after entries were removed, is refused with FALSE.
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_recentFiles.size()))
        return FALSE;
    // The path is copied and searched for again by value, because opening calls SetPathName, which
    // reorders the list, so the index may no longer point at it.
    const CString strPath = m_recentFiles[static_cast<size_t>(nIndex)];
    if (!OpenDocumentFile(strPath))
    {
        // The user has been told why; the entry would only fail again.
        for (size_t i = 0; i < m_recentFiles.size(); ++i)
            if (m_recentFiles[i] == strPath)
            {
                RemoveFromRecentFileList(static_cast<int>(i));
                break;
            }
    }
    return TRUE;
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    return ::LoadCursor(nullptr, lpszCursorName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDResource));
}

void CWinApp::DoWaitCursor(int nCode)
{
    int nOld = m_nWaitCount;
    // The count of nested waits is clamped at 0, and the backend switches only between zero and
    // nonzero. Two nested CWaitCursors take it 0→1→2→1→0, and only the first and last steps change
    // the cursor.
    m_nWaitCount = std::max(0, m_nWaitCount + nCode);
    if ((nOld == 0) != (m_nWaitCount == 0))
        UiBackend::Get().WaitCursor(m_nWaitCount > 0);
}

void CWinApp::OnFileNew()
{
    // New goes through the first template, which reuses its single document and frame.
    if (CDocTemplate* p = GetFirstDocTemplate())
        p->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    CString strFilter, strExt, strPattern;
    // With template fields "Text Files (*.txt)" and ".txt", the pattern is "Text Files
    // (*.txt)|*.txt|All Files (*.*)|*.*||"; when either field is missing, only All Files is
    // offered.
    if (pTemplate && pTemplate->GetDocString(strFilter, CDocTemplate::filterName) &&
        pTemplate->GetDocString(strExt, CDocTemplate::filterExt))
        strPattern = strFilter + "|*" + strExt + "|";
    strPattern += "All Files (*.*)|*.*||";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strPattern);
    dlg.m_ofn.lpstrTitle = "Open";
    if (dlg.DoModal() != IDOK)
        return;
    OpenDocumentFile(dlg.GetPathName());
}

void CWinApp::OnAppExit()
{
    // Closing the main window leads to its PostNcDestroy, which posts the quit; without a main
    // window the quit is posted here.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        PostQuitMessage(0);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 1;
    pApp->m_pszExeName = argc > 0 ? argv[0] : "";
    // Arguments after the program name are joined with single spaces, and ParseCommandLine later
    // reads the result as one path.
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            pApp->m_strCmdLine += ' ';
        pApp->m_strCmdLine += argv[i];
    }
    pApp->m_lpCmdLine = pApp->m_strCmdLine;
    // A name given to the constructor wins, then the AFX_IDS_APP_TITLE string, then AfxGetAppName.
    if (!pApp->m_pszAppName)
    {
        if (!AfxLoadString(AFX_IDS_APP_TITLE, pApp->m_strAppName))
            pApp->m_strAppName = AfxGetAppName();
        pApp->m_pszAppName = pApp->m_strAppName;
    }
    AfxSetAppName(pApp->m_pszAppName);
    // When InitInstance fails, a main window it already made is destroyed, and ExitInstance gives
    // the exit code without entering the loop.
    if (!pApp->InitInstance())
    {
        if (pApp->m_pMainWnd)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

// ---- CFileDialog and CWaitCursor

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                         DWORD dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpen(bOpenFileDialog), m_strDefExt(lpszDefExt),
      m_strFileName(lpszFileName), m_strFilter(lpszFilter)
{
    m_ofn.Flags = dwFlags;
}

INT_PTR CFileDialog::DoModal()
{
    UiHooks::FileDialogRequest request;
    request.bOpenFileDialog = m_bOpen;
    request.strDefExt = m_strDefExt;
    request.strFileName = m_strFileName;
    request.strFilter = m_strFilter;
    request.strTitle = m_ofn.lpstrTitle;
    request.dwFlags = m_ofn.Flags;
    CString strPath;
    int nResult = UiHooks::Get().FileDialog(request, strPath);
    // Any result but IDOK counts as cancel and leaves m_strPath as it was.
    if (nResult != IDOK)
        return IDCANCEL;
    m_strPath = strPath;
    // A save dialog adds the default extension to a name typed without one.
    if (!m_bOpen && !m_strDefExt.IsEmpty() && GetFileExt().IsEmpty())
    {
        CString ext = m_strDefExt;
        // TrimLeft strips leading '*' and '.' characters, so "txt", ".txt" and "*.txt" all add
        // ".txt": typing "notes" with default "*.txt" gives "notes.txt".
        ext.TrimLeft("*.");
        if (!ext.IsEmpty())
            m_strPath += "." + ext;
    }
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    // The part after the last separator of either kind; a path without separators is used whole.
    int n = std::max(m_strPath.ReverseFind('/'), m_strPath.ReverseFind('\\'));
    return m_strPath.Mid(n + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // Only the file name is searched, so dots in folder names do not count: "archive.tar.gz" gives
    // "gz", and a name with no dot gives an empty string.
    int n = name.ReverseFind('.');
    return n < 0 ? CString() : name.Mid(n + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    // Everything before the last dot, so "archive.tar.gz" gives "archive.tar".
    int n = name.ReverseFind('.');
    return n < 0 ? name : name.Left(n);
}

CWaitCursor::CWaitCursor()
{
    // Goes through the application's count when there is one, so nested waits share one cursor;
    // without an application the backend is switched directly.
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
    else
        UiBackend::Get().WaitCursor(TRUE);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
    else
        UiBackend::Get().WaitCursor(FALSE);
}

void CWaitCursor::Restore() {}
