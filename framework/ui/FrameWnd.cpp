/*
 * A frame window creates itself from a resource ID: the first line of its string becomes the
 * title, the menu is loaded, and the window is made hidden over the work area, with its first view
 * made during OnCreate from the creation context. RecalcLayout stacks visible control bars at the
 * top, status bars at the bottom and the pane between, and runs again on each WM_SIZE. Commands go
 * to the active view, then the frame's own map, then the application; a command from a menu or
 * accelerator first asks update-UI whether it is enabled. The File menu's recent-file entries are
 * rebuilt from the application's list, and the caption follows the active document.
 */
#include "framework/ui/DocView.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

#include <algorithm>

namespace
{
// "App\nDoc" gives "App"; a string without '\n' is returned whole.
CString FirstLine(const CString& s)
{
    int n = s.Find('\n');
    return n >= 0 ? s.Left(n) : s;
}

// Depth-first over permanent windows.
CView* FirstView(HWND h)
{
    // Each child is checked before its own children, so a view closer to the top is found before
    // one nested deeper in an earlier branch.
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
    // Example: "C:\Projects\Client\Archive\Old\Reports\summary.txt" has 50 characters, so it is
    // shown as "C:\...\summary.txt".
    constexpr int kMaxShown = 40;
    CString strName = strPath;
    if (strName.GetLength() > kMaxShown)
    {
        const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
        const CString strFile = strPath.Mid(nSlash + 1);
        int nFirst = -1;
        // Starting at 1 skips a leading separator, so for "/home/x/y" the first folder is
        // "/home/".
        for (int i = 1; i < strPath.GetLength(); ++i)
            if (strPath[i] == '/' || strPath[i] == '\\')
            {
                nFirst = i;
                break;
            }
        const CString strShort = strPath.Left(nFirst + 1) + "..." + strPath.Mid(nSlash);
        // Without a folder between the first and the last separator, or when the short form is
        // still too long, only the file name is kept.
        strName =
            nFirst > 0 && nFirst < nSlash && strShort.GetLength() <= kMaxShown ? strShort : strFile;
    }
    strName.Replace("&", "&&");
    return strName;
}

bool IsRecentFileItem(const CMenu::Item& item)
{
    return !item.pPopup && !(item.nFlags & MF_SEPARATOR) && item.nID >= ID_FILE_MRU_FILE1 &&
           item.nID <= ID_FILE_MRU_FILE16;
}

// The pop-up of a menu bar that holds a command.
CMenu* PopupHolding(CMenu& menu, UINT nID)
{
    // Only one level of pop-ups is searched.
    for (const CMenu::Item& item : menu.Items())
        if (item.pPopup)
            for (const CMenu::Item& sub : item.pPopup->Items())
                if (!sub.pPopup && !(sub.nFlags & MF_SEPARATOR) && sub.nID == nID)
                    return item.pPopup.get();
    return nullptr;
}

void CollectViews(HWND h, std::vector<CView*>& out)
{
    // Every view is collected, a parent before its children, in the same order FirstView searches.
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
    // Stays TRUE when no handler calls Enable, so a command without an update handler runs.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
};
} // namespace

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPane)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    CString strDoc;
    if (AfxLoadString(nIDResource, strDoc))
        m_strTitle = FirstLine(strDoc);
    m_menu.LoadMenu(nIDResource);
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwDefaultStyle);
    if (!PreCreateWindow(cs))
        return FALSE;
    // The context is only set during CreateEx, where OnCreate passes it on to OnCreateClient.
    m_pContext = pContext;
    CRect r = UiBackend::Get().WorkArea();
    // WS_VISIBLE is removed so the frame stays hidden until ActivateFrame shows it.
    BOOL bOk = CreateEx(WndKind::Frame, static_cast<DWORD>(cs.style) & ~WS_VISIBLE, m_strTitle, r,
                        pParentWnd, 0);
    m_pContext = nullptr;
    if (bOk)
        RecalcLayout();
    return bOk;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 reports that the client view could not be made.
    if (!OnCreateClient(lpCreateStruct, m_pContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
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
    // The view starts with the whole client area; RecalcLayout later moves it between the bars.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* pApp = AfxGetApp();
    // Losing the main window ends the message loop and clears the application's pointer to it.
    if (pApp && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    if (m_pTemplate)
        m_pTemplate->FrameDestroyed(this);
    // The object is gone after this; nothing may touch it afterwards.
    delete this;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam is how TranslateAccelerator and menu items arrive here.
    if (lParam == 0)
    {
        // A menu item or accelerator whose update handler disables it does not run.
        CTestCmdUI state;
        state.m_nID = LOWORD(wParam);
        // Only the command's own ID is asked; when a handler disables it, the command is swallowed
        // and TRUE is returned.
        OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state);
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
    // Only direct children are searched, and the first with the ID decides, even when it is not a
    // control bar.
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
    int top = 0, bottom = client.Height();
    // Example: a client of 800 by 600 with a toolbar of 28 and a status bar of 22 puts the toolbar
    // at 0, the status bar at 578 and the pane at 28 with height 550. Toolbars stack down in child
    // order, status bars up from the bottom, and hidden bars take no room.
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
    if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pPane->MoveWindow(0, top, client.Width(), std::max(0, bottom - top));
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // A view already made active is kept; otherwise the first view found depth-first becomes
    // active.
    if (!m_pViewActive)
        m_pViewActive = FirstView(m_hWnd);
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    // The menu shows its check marks and recent files from the start: a toolkit that builds
    // check items only once must know them before the menu first opens.
    if (CMenu* pMenu = GetMenu())
        OnInitMenuPopup(pMenu);
    if (bMakeVisible)
        ActivateFrame();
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
        // Example: the path "/data/report.txt" with the title "App" gives the caption "report.txt
        // - App".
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
    if (CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR))
        pBar->SetWindowText(lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString s;
    // Only the idle message falls back to "Ready"; another ID whose string is missing clears the
    // status bar.
    if (nID == AFX_IDS_IDLEMESSAGE && !AfxLoadString(nID, s))
        s = "Ready";
    else if (nID != AFX_IDS_IDLEMESSAGE)
        AfxLoadString(nID, s);
    SetMessageText(FirstLine(s));
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const UINT nVirtKey = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
                          : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                              : VK_SCROLL;
    // The low bit of GetKeyState is the key's toggle state. Any ID other than the Caps Lock and
    // Num Lock indicators reads Scroll Lock.
    pCmdUI->Enable((::GetKeyState(static_cast<int>(nVirtKey)) & 1) != 0);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // The loop runs over a copy of the children, so a bar's update that adds or removes windows
    // does not disturb it.
    for (HWND h : std::vector<HWND>(m_hWnd->children))
        if (auto* pBar = dynamic_cast<CControlBar*>(h->pWnd))
            pBar->OnUpdateCmdUI(this, h->kind == WndKind::ToolBar ? m_bAutoMenuEnable : FALSE);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu)
{
    // The recent files are rebuilt only when the menu bar itself is prepared, not each of its
    // pop-ups.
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
    // The File pop-up is the one holding the first recent file, or else the one holding Exit.
    CMenu* pFile = PopupHolding(*pMenu, ID_FILE_MRU_FILE1);
    if (!pFile)
        pFile = PopupHolding(*pMenu, ID_APP_EXIT);
    if (!pFile)
        return;
    // The entries shown now, with the separator put before them, go first; the new ones take
    // their place.
    bool bShown = false;
    UINT nAt = 0;
    // After a deletion i is not advanced, since later items move down into its place. The
    // separator right before the first recent entry is removed too, and nAt keeps where that block
    // started.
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
        nAt = pFile->GetMenuItemCount();
        // The loop does not stop, so the last Exit item found decides. When no Exit item is found,
        // the entries go at the end.
        for (UINT i = 0; i < pFile->GetMenuItemCount(); ++i)
            if (pFile->Items()[i].nID == ID_APP_EXIT && !pFile->Items()[i].pPopup)
                nAt = i > 0 && (pFile->Items()[i - 1].nFlags & MF_SEPARATOR) ? i - 1 : i;
    }
    const std::vector<CString>& files = pApp->GetRecentFiles();
    if (!files.empty())
    {
        pFile->InsertMenu(nAt++, MF_BYPOSITION | MF_SEPARATOR);
        // No more files are shown than the IDs from ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16 can
        // hold.
        for (size_t i = 0; i < files.size() && i <= ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1; ++i)
        {
            CString strText;
            // The number is the mnemonic: "&1 " underlines 1, and "&10 " underlines only the 1 of
            // 10.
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
    // Only Ctrl, Shift and Alt are compared; other modifier bits do not matter. The first table
    // entry whose key and modifiers match wins.
    BYTE mods = fModifiers & (FCONTROL | FSHIFT | FALT);
    for (const AccelTemplate& a : *pTable)
    {
        if (a.key == nVirtKey && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == mods)
        {
            // lParam 0 sends the command through OnCommand's update-UI check, so a disabled
            // command is not run.
            SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return TRUE;
        }
    }
    // FALSE, also when the frame has no accelerator table, leaves the key to be handled elsewhere.
    return FALSE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar)
    {
        // A command with no bar of its ID passes on, so another handler can set its state.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    if (CControlBar* pBar = GetControlBar(nID))
    {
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
    // When the active view is not among the views, index 0 counts as current.
    size_t n = it == views.end() ? 0 : static_cast<size_t>(it - views.begin());
    // With three views, Next from index 2 gives 0 and Previous from 0 gives 2.
    n = nID == ID_NEXT_PANE ? (n + 1) % views.size() : (n + views.size() - 1) % views.size();
    SetActiveView(views[n]);
    views[n]->SetFocus();
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame never finds itself; the nearest frame above
    // wins.
    for (HWND h = m_hWnd ? m_hWnd->hParent : nullptr; h; h = h->hParent)
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
            return pFrame;
    return nullptr;
}
