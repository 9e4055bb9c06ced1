/*
 * Keeps a tree of window records (HWND__) and binds them to CWnd objects, emulating the platform's
 * window API in-process. Each record sits either in the global top-level list or in its parent's
 * children vector. A record's pWnd points at its permanent object, FromHandle hands out temporary
 * objects kept in a map, and alias objects are listed on the record so their handles can be
 * cleared. Messages go through SendMessage to the object's WindowProc, which pushes the message so
 * that Default can reach it, then tries commands, notifications and the message map before falling
 * back to AfxDefWindowProc. Capture, focus and cursor live in file-wide globals, and state changes
 * are reported to UiBackend.
 */
#include "framework/ui/CWnd.h"

#include "framework/core/UiHooks.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/Controls.h"
#include "framework/ui/DocView.h"
#include "framework/ui/OwnerDraw.h"
#include "framework/ui/UiBackend.h"

#include <algorithm>
#include <map>

namespace
{
// Top-level records in creation order. WindowFromPoint walks this list from the back, so later
// entries win hit tests, and IsWindow treats any record not reachable from here as gone.
std::vector<HWND> g_topLevel;
// Window holding the mouse capture; it is changed only through SetCapture and ReleaseCapture, so
// the old holder gets told.
HWND g_hCapture = nullptr;
// Keyboard focus record; AfxDestroyRecord clears it when that record dies, so it never points at a
// freed record.
HWND g_hFocus = nullptr;
// Cursor last passed to SetCursor and returned by GetCursor.
HCURSOR g_hCursor = nullptr;

// One entry per WindowProc call in progress, with the innermost last. Nested sends made from a
// handler stack up, and Default reads the top entry.
struct CurrentMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<CurrentMessage> g_messageStack;

// Temporary objects for windows without a permanent one; they die with their window.
std::map<HWND, std::unique_ptr<CWnd>> g_temporaries;

// Builds the per-kind control state stored in the record's pData. Combo and list boxes share one
// layout, as do buttons and check boxes; kinds not listed get null.
std::unique_ptr<CtrlData> MakeCtrlData(WndKind kind)
{
    switch (kind)
    {
    case WndKind::ListCtrl:
        return std::make_unique<ListCtrlData>();
    case WndKind::TreeCtrl:
        return std::make_unique<TreeCtrlData>();
    case WndKind::ComboBox:
    case WndKind::ListBox:
        return std::make_unique<ComboData>();
    case WndKind::Button:
    case WndKind::CheckBox:
        return std::make_unique<ButtonData>();
    case WndKind::Edit:
        return std::make_unique<EditData>();
    case WndKind::StatusBar:
        return std::make_unique<StatusBarData>();
    case WndKind::ToolBar:
        return std::make_unique<ToolBarData>();
    case WndKind::FormView:
        return std::make_unique<FormScrollData>();
    default:
        return nullptr;
    }
}

// Chooses the wrapper class FromHandle gives out for a record with no permanent object, so that
// list, tree or edit calls on the temporary reach the matching class. Any other kind gets a plain
// CWnd.
std::unique_ptr<CWnd> MakeTemporary(WndKind kind)
{
    switch (kind)
    {
    case WndKind::ListCtrl:
        return std::make_unique<CListCtrl>();
    case WndKind::TreeCtrl:
        return std::make_unique<CTreeCtrl>();
    case WndKind::ComboBox:
        return std::make_unique<CComboBox>();
    case WndKind::ListBox:
        return std::make_unique<CListBox>();
    case WndKind::Button:
    case WndKind::CheckBox:
        return std::make_unique<CButton>();
    case WndKind::Edit:
        return std::make_unique<CEdit>();
    case WndKind::Static:
        return std::make_unique<CStatic>();
    default:
        return std::make_unique<CWnd>();
    }
}

// Default handling for a record, used when no object answers a message or a handler falls through
// to Default. Text, help, close, owner-drawn report painting and four list messages are handled
// here; everything else goes to the backend's control procedure.
LRESULT AfxDefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETTEXT:
        // lParam must point to a NUL-terminated string; SetWindowText and SetDlgItemText
        // substitute an empty string for null before sending.
        hWnd->strText = reinterpret_cast<const char*>(lParam);
        AfxStateChanged(hWnd);
        return TRUE;
    case WM_HELP:
        // Help goes up to the parent of a child window that did not answer it.
        if ((hWnd->dwStyle & WS_CHILD) && hWnd->hParent)
            return SendMessage(hWnd->hParent, WM_HELP, wParam, lParam);
        return FALSE;
    // Closing destroys the record only through its permanent object; a record with no object just
    // returns 0 and stays.
    case WM_CLOSE:
        if (hWnd->pWnd)
            hWnd->pWnd->DestroyWindow();
        return 0;
    case WM_PAINT:
        // An owner-drawn report list leaves its rows to its view.
        if (hWnd->kind == WndKind::ListCtrl && (hWnd->dwStyle & LVS_OWNERDRAWFIXED) &&
            (hWnd->dwStyle & LVS_TYPEMASK) == LVS_REPORT)
        {
            AfxDrawOwnerDrawnRows(hWnd);
            return 0;
        }
        return UiBackend::Get().DefControlProc(hWnd, message, wParam, lParam);
    // These list messages reach CListCtrl's default list handler only for list records; on any
    // other kind they do nothing and return 0.
    case LVM_SETBKCOLOR:
    case LVM_SETIMAGELIST:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
        if (hWnd->kind == WndKind::ListCtrl)
            return CListCtrl::DefListMessage(hWnd, message, wParam, lParam);
        return 0;
    default:
        return UiBackend::Get().DefControlProc(hWnd, message, wParam, lParam);
    }
}

// Erases every occurrence, so a duplicated entry cannot survive removal.
void RemoveFrom(std::vector<HWND>& v, HWND h)
{
    v.erase(std::remove(v.begin(), v.end(), h), v.end());
}
void RemoveFrom(std::vector<CWnd*>& v, CWnd* p)
{
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// Static texts are transparent to the pointer, as they are on the platform.
bool HitsPointer(HWND h)
{
    return (h->dwStyle & WS_VISIBLE) && !(h->dwStyle & WS_DISABLED) && h->kind != WndKind::Static;
}

// Finds the deepest child under a point given in hParent's client coordinates, converting to each
// child's own coordinates on the way down. The first match in children order wins, so overlapping
// siblings resolve to the earliest created. Example: a child at (10,10)-(110,60) hit at (30,20) is
// searched again at (20,10).
HWND ChildFromPoint(HWND hParent, POINT ptClient)
{
    for (HWND h : hParent->children)
    {
        if (!HitsPointer(h) || !CRect(h->rect).PtInRect(ptClient))
            continue;
        POINT inner{ptClient.x - h->rect.left, ptClient.y - h->rect.top};
        HWND hDeeper = ChildFromPoint(h, inner);
        return hDeeper ? hDeeper : h;
    }
    return nullptr;
}
} // namespace

void AfxForgetPaintList(HWND hWnd);

// Tears down a record and its whole subtree. bDestroying makes re-entry a no-op, so a WM_DESTROY
// handler that calls DestroyWindow again does not free twice. WM_DESTROY reaches the parent before
// its children go, and the permanent object hears of the end through OnNcDestroy only after the
// record is deleted, with m_hWnd already null.
void AfxDestroyRecord(HWND hWnd)
{
    if (!hWnd || hWnd->bDestroying)
        return;
    hWnd->bDestroying = true;
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    // Copied because destroying each child removes it from this very vector.
    std::vector<HWND> kids = hWnd->children;
    for (HWND h : kids)
        AfxDestroyRecord(h);
    // Capture and focus are dropped so that neither global keeps a pointer to the freed record.
    if (g_hCapture == hWnd)
        ReleaseCapture();
    if (g_hFocus == hWnd)
        g_hFocus = nullptr;
    UiBackend::Get().WindowTimersGone(hWnd);
    UiBackend::Get().WindowDestroyed(hWnd);
    // Must mirror the branch in CreateRecord: a record with a parent but without WS_CHILD lives in
    // g_topLevel.
    if (hWnd->hParent && (hWnd->dwStyle & WS_CHILD))
        RemoveFrom(hWnd->hParent->children, hWnd);
    else
        RemoveFrom(g_topLevel, hWnd);
    // Alias objects survive but lose their handle, so their later calls see no window.
    for (CWnd* pAlias : hWnd->aliases)
        pAlias->m_hWnd = nullptr;
    hWnd->aliases.clear();
    // The temporary object for this record is freed here; pointers FromHandle returned for it must
    // not be used after destruction.
    g_temporaries.erase(hWnd);
    AfxForgetPaintList(hWnd);
    // The object pointer is taken before the record is freed. OnNcDestroy runs last, so a
    // PostNcDestroy that deletes the object finds m_hWnd null and the destructor returns at once.
    CWnd* pWnd = hWnd->pWnd;
    hWnd->pWnd = nullptr;
    delete hWnd;
    if (pWnd)
    {
        pWnd->m_hWnd = nullptr;
        pWnd->OnNcDestroy();
    }
}

// Destroying a permanent object destroys its window too; an alias only unregisters itself, and a
// temporary or detached object leaves the record alone.
CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    if (m_hWnd->pWnd == this)
    {
        // The object dies first: the window goes with it but no handler of ours runs any more.
        m_hWnd->pWnd = nullptr;
        AfxDestroyRecord(m_hWnd);
    }
    else
        RemoveFrom(m_hWnd->aliases, this);
    m_hWnd = nullptr;
}

// Built once as a function-local static and chained to CCmdTarget's runtime class.
const CRuntimeClass* CWnd::GetThisClass()
{
    static const CRuntimeClass rc = {"CWnd", nullptr, CCmdTarget::GetThisClass()};
    return &rc;
}
const CRuntimeClass* CWnd::GetRuntimeClass() const
{
    return GetThisClass();
}
// CWnd's own table holds only the end marker, so every lookup continues to CCmdTarget's map
// through the base link.
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryKind::End, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Never creates a temporary, so null means no object has been attached.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? hWnd->pWnd : nullptr;
}

// Returns the permanent object if any; otherwise it reuses or creates a temporary of the class
// MakeTemporary picks. The temporary lives until the record is destroyed or an object attaches to
// it, so callers must not hold it past those points. A null handle yields null.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (hWnd->pWnd)
        return hWnd->pWnd;
    // operator[] inserts an empty slot, which is filled just below on first use.
    auto& pTemp = g_temporaries[hWnd];
    if (!pTemp)
    {
        pTemp = MakeTemporary(hWnd->kind);
        pTemp->m_hWnd = hWnd;
    }
    return pTemp.get();
}

// Allocates a bare record and links it into the tree without sending any message; the tree owns it
// until AfxDestroyRecord deletes it. The parent's children list is used only with WS_CHILD, so an
// owned popup joins g_topLevel while still keeping hParent.
HWND CWnd::CreateRecord(WndKind kind, DWORD dwStyle, const char* lpszText, const RECT& rect,
                        HWND hParent, UINT nID, DWORD dwExStyle)
{
    auto* h = new HWND__;
    h->kind = kind;
    h->dwStyle = dwStyle;
    h->dwExStyle = dwExStyle;
    h->strText = lpszText;
    h->rect = rect;
    h->nID = nID;
    h->hParent = hParent;
    h->pData = MakeCtrlData(kind);
    if (hParent && (dwStyle & WS_CHILD))
        hParent->children.push_back(h);
    else
        g_topLevel.push_back(h);
    return h;
}

// Creates the record, attaches this object as permanent, tells the backend, then sends WM_CREATE.
// The object must be attached first so that WM_CREATE reaches its handlers. A handler returning -1
// destroys the new window and the call fails.
BOOL CWnd::CreateEx(WndKind kind, DWORD dwStyle, const char* lpszText, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    HWND hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    HWND h = CreateRecord(kind, dwStyle, lpszText, rect, hParent, nID, dwExStyle);
    Attach(h);
    UiBackend::Get().WindowCreated(h);
    // Fields go height, width, top, left; for rect (10,20)-(110,70) that is 50, 100, 20, 10.
    CREATESTRUCT cs{nullptr,  hParent,   rect.bottom - rect.top,     rect.right - rect.left,
                    rect.top, rect.left, static_cast<LONG>(dwStyle), lpszText,
                    dwExStyle};
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// The class name and the create parameter are ignored; WS_CHILD selects a generic child, otherwise
// a popup.
BOOL CWnd::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*)
{
    return CreateEx(dwStyle & WS_CHILD ? WndKind::Generic : WndKind::Popup, dwStyle, lpszWindowName,
                    rect, pParentWnd, nID);
}

// Returns FALSE only when there is no window; destruction itself is handed to AfxDestroyRecord.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    AfxDestroyRecord(m_hWnd);
    return TRUE;
}

// Last hook of destruction, reached after the record is gone, so PostNcDestroy must not use
// m_hWnd.
void CWnd::OnNcDestroy()
{
    PostNcDestroy();
}

// Makes this the permanent object for hWnd. It refuses a record that already has another permanent
// object, while attaching twice to the same one succeeds. Any temporary for the record is
// discarded first, so pointers FromHandle handed out earlier must no longer be used.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd)
        return FALSE;
    if (hWnd->pWnd && hWnd->pWnd != this)
        return FALSE;
    auto it = g_temporaries.find(hWnd);
    if (it != g_temporaries.end())
        g_temporaries.erase(it);
    m_hWnd = hWnd;
    hWnd->pWnd = this;
    // Runs after the binding, so PreSubclassWindow can already use m_hWnd and messages reach this
    // object.
    PreSubclassWindow();
    return TRUE;
}

// Unbinds without destroying. If this was not the permanent object, the record's pWnd is left as
// it is.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && h->pWnd == this)
        h->pWnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

// Lets a second object share a record without owning it; destruction clears m_hWnd on every alias.
// Unlike Attach there is no check and no PreSubclassWindow call, and hWnd must be non-null.
void CWnd::AttachAlias(HWND hWnd)
{
    m_hWnd = hWnd;
    hWnd->aliases.push_back(this);
}

// Looks only among pParent's direct children, and fails if the id is missing or another object
// already owns the control.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = pParent->GetDlgItemHwnd(static_cast<int>(nID));
    return h ? Attach(h) : FALSE;
}

// Synchronous dispatch: it calls the permanent object's WindowProc if one is bound, otherwise goes
// straight to the default procedure, so temporaries never see messages. A null handle returns 0.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return 0;
    if (hWnd->pWnd)
        return hWnd->pWnd->WindowProc(message, wParam, lParam);
    return AfxDefWindowProc(hWnd, message, wParam, lParam);
}

// Queues the message with the backend and reports success even for a null handle.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UiBackend::Get().Post({hWnd, message, wParam, lParam});
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Iterates a copy of children and rechecks IsWindow before each step, because a handler may
// destroy the child or its siblings. With bOnlyPerm only records with a permanent object receive
// the message, but recursion still descends through the others via temporaries.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    if (!m_hWnd)
        return;
    std::vector<HWND> kids = m_hWnd->children;
    for (HWND h : kids)
    {
        if (!IsWindow(h))
            continue;
        if (!bOnlyPerm || h->pWnd)
            ::SendMessage(h, message, wParam, lParam);
        if (bDeep && IsWindow(h))
            CWnd::FromHandle(h)->SendMessageToDescendants(message, wParam, lParam, bDeep,
                                                          bOnlyPerm);
    }
}

// Pop's destructor removes the entry on every exit path, including an exception thrown by a
// handler.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    g_messageStack.push_back({message, wParam, lParam});
    struct Pop
    {
        ~Pop() { g_messageStack.pop_back(); }
    } pop;
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Routing order: WM_COMMAND goes to OnCommand (result 1 when handled), WM_NOTIFY to OnNotify, and
// anything else to the message map. FALSE means not handled, and WindowProc then calls
// DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        LRESULT lResult = 0;
        if (!OnNotify(wParam, lParam, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message);
    if (!e)
        return FALSE;
    AFX_MSGCALL call;
    call.nMessage = message;
    call.wParam = wParam;
    call.lParam = lParam;
    *pResult = e->pfn(this, call);
    return TRUE;
}

// An object without a record gets 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? AfxDefWindowProc(m_hWnd, message, wParam, lParam) : 0;
}

// Gives the innermost message being dispatched (the top of g_messageStack) to this window's
// default procedure. Outside any WindowProc it returns 0.
LRESULT CWnd::Default()
{
    if (g_messageStack.empty())
        return 0;
    CurrentMessage m = g_messageStack.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Example: wParam MAKEWPARAM(1001, BN_CLICKED) with the button in lParam gives id 1001 and that
// code; the same wParam with lParam 0 gives CN_COMMAND.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    // Menus and accelerators carry no control; their code is not a notification.
    int nCode = lParam ? HIWORD(wParam) : CN_COMMAND;
    return OnCmdMsg(nID, nCode, nullptr);
}

// Reflection: a control gets the first say over the WM_NOTIFY it sent its parent, through a
// reflect entry keyed by the notification code. Other messages are never reflected. The entry's
// return value is ignored; it answers through pResult.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
        return FALSE;
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    const AFX_MSGMAP_ENTRY* e = FindReflectEntry(pHdr->code);
    if (!e)
        return FALSE;
    AFX_MSGCALL call;
    call.nMessage = message;
    call.pExtra = pHdr;
    call.pResult = pResult;
    e->pfn(this, call);
    return TRUE;
}

// First offers the notification back to the sending control, if that control has a permanent
// object other than this window. Otherwise it routes through the command targets with code
// MAKELONG(notification code, WM_NOTIFY), carrying the result pointer and the header in
// AFX_NOTIFY.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    CWnd* pChild = FromHandlePermanent(pHdr->hwndFrom);
    if (pChild && pChild != this && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pHdr};
    return OnCmdMsg(static_cast<UINT>(pHdr->idFrom),
                    static_cast<int>(MAKELONG(LOWORD(pHdr->code), WM_NOTIFY)), &notify);
}

// Follows hParent whatever the style, so an owned popup returns its owner; the result may be a
// temporary.
CWnd* CWnd::GetParent() const
{
    return m_hWnd && m_hWnd->hParent ? FromHandle(m_hWnd->hParent) : nullptr;
}

// Climbs only through WS_CHILD links, so it stops at the first popup even if that popup has an
// owner. No record gives null.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    while (h && (h->dwStyle & WS_CHILD) && h->hParent)
        h = h->hParent;
    return FromHandle(h);
}

// Searches direct children only and returns the first match in creation order.
HWND CWnd::GetDlgItemHwnd(int nID) const
{
    if (!m_hWnd)
        return nullptr;
    for (HWND h : m_hWnd->children)
        if (h->nID == static_cast<UINT>(nID))
            return h;
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(GetDlgItemHwnd(nID));
}

void CWnd::SetDlgCtrlID(int nID)
{
    if (m_hWnd)
        m_hWnd->nID = static_cast<UINT>(nID);
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    // GW_CHILD (5) is the only relation the system walks.
    if (nCmd == 5 && m_hWnd && !m_hWnd->children.empty())
        return FromHandle(m_hWnd->children.front());
    return nullptr;
}

// Depth-first in child order: each child is tested before its subtree is searched. With bOnlyPerm
// a matching id without a permanent object is skipped, but its subtree is still searched through a
// temporary.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    if (!m_hWnd)
        return nullptr;
    for (HWND h : m_hWnd->children)
    {
        if (h->nID == static_cast<UINT>(nID) && (!bOnlyPerm || h->pWnd))
            return FromHandle(h);
        if (CWnd* p = FromHandle(h)->GetDescendantWindow(nID, bOnlyPerm))
            return p;
    }
    return nullptr;
}

// True for any descendant, not only a direct child, because it walks pWnd's whole hParent chain;
// owned popups count too. A null pWnd gives FALSE.
BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    for (HWND h = pWnd ? pWnd->m_hWnd : nullptr; h; h = h->hParent)
        if (h->hParent == m_hWnd)
            return TRUE;
    return FALSE;
}

// An object with no record; the methods that check m_hWnd return empty results for it.
CWnd* CWnd::GetDesktopWindow()
{
    static CWnd desktop;
    return &desktop;
}

// Goes through WM_SETTEXT so handlers can react; null becomes an empty string.
void CWnd::SetWindowText(const char* lpszString)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

void CWnd::GetWindowText(CString& rString) const
{
    // Reads the record directly without sending a message, so handlers cannot change what is
    // returned.
    rString = m_hWnd ? m_hWnd->strText : CString();
}

int CWnd::GetWindowTextLength() const
{
    return m_hWnd ? m_hWnd->strText.GetLength() : 0;
}

void CWnd::SetDlgItemText(int nID, const char* lpszString)
{
    if (HWND h = GetDlgItemHwnd(nID))
        ::SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

// Returns the length, or 0 with an empty string when no direct child has that id.
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND h = GetDlgItemHwnd(nID);
    rString = h ? h->strText : CString();
    return rString.GetLength();
}

// Returns TRUE only when the style actually changed, and only then tells the backend. The flags
// argument is ignored.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!m_hWnd)
        return FALSE;
    DWORD old = m_hWnd->dwStyle;
    m_hWnd->dwStyle = (old & ~dwRemove) | dwAdd;
    if (old == m_hWnd->dwStyle)
        return FALSE;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!m_hWnd)
        return FALSE;
    DWORD old = m_hWnd->dwExStyle;
    m_hWnd->dwExStyle = (old & ~dwRemove) | dwAdd;
    if (old == m_hWnd->dwExStyle)
        return FALSE;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

// Returns the previous visibility. Any command other than SW_HIDE shows the window; maximise,
// minimise and restore change the maximised and minimised style bits of top-level windows only.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd)
        return FALSE;
    constexpr DWORD kMaximized = 0x01000000, kMinimized = 0x20000000;
    BOOL bWasVisible = (m_hWnd->dwStyle & WS_VISIBLE) != 0;
    if (nCmdShow == SW_HIDE)
        m_hWnd->dwStyle &= ~WS_VISIBLE;
    else
        m_hWnd->dwStyle |= WS_VISIBLE;
    bool bTopLevel = !(m_hWnd->dwStyle & WS_CHILD);
    if (bTopLevel && nCmdShow == SW_SHOWMAXIMIZED)
    {
        // A maximised window fills the work area, its menu bar and frame included; the backend's
        // real window follows.
        m_hWnd->dwStyle = (m_hWnd->dwStyle | kMaximized) & ~kMinimized;
        // Example: work area (0,0)-(1280,1000) with margins 8, 31, 8, 8 (left, top, right, bottom)
        // gives a move to 8,31 sized 1264 by 961.
        CRect area = UiBackend::Get().WorkArea();
        const CRect margins = UiBackend::Get().NonClientMargins(m_hWnd);
        area.left += margins.left;
        area.top += margins.top;
        area.right -= margins.right;
        area.bottom -= margins.bottom;
        MoveWindow(area.left, area.top, area.Width(), area.Height());
    }
    else if (bTopLevel && nCmdShow == SW_MINIMIZE)
        m_hWnd->dwStyle |= kMinimized;
    else if (bTopLevel && (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL))
        m_hWnd->dwStyle &= ~(kMaximized | kMinimized);
    AfxStateChanged(m_hWnd);
    return bWasVisible;
}

// Visible only if this window and every ancestor reached through WS_CHILD links carry WS_VISIBLE;
// an owner is not consulted. No record gives FALSE.
BOOL CWnd::IsWindowVisible() const
{
    for (HWND h = m_hWnd; h; h = (h->dwStyle & WS_CHILD) ? h->hParent : nullptr)
        if (!(h->dwStyle & WS_VISIBLE))
            return FALSE;
    return m_hWnd != nullptr;
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    BOOL bWasDisabled = (m_hWnd->dwStyle & WS_DISABLED) != 0;
    if (bEnable)
        m_hWnd->dwStyle &= ~WS_DISABLED;
    else
        m_hWnd->dwStyle |= WS_DISABLED;
    AfxStateChanged(m_hWnd);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && !(m_hWnd->dwStyle & WS_DISABLED);
}

// The returned previous focus holder may be a temporary object.
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

// Id 0 is refused and returns 0, so 0 signals failure; otherwise the same id is returned.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    if (!m_hWnd || nIDEvent == 0)
        return 0;
    UiBackend::Get().TimerSet(m_hWnd, nIDEvent, nElapse);
    return nIDEvent;
}

// FALSE when there is no record or the backend reports no such timer.
BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (!m_hWnd || !UiBackend::Get().HasTimer(m_hWnd, nIDEvent))
        return FALSE;
    UiBackend::Get().TimerKilled(m_hWnd, nIDEvent);
    return TRUE;
}

// The client rect is the whole record size at origin (0,0); no non-client area is subtracted.
void CWnd::GetClientRect(LPRECT lpRect) const
{
    *lpRect =
        m_hWnd ? CRect(0, 0, CRect(m_hWnd->rect).Width(), CRect(m_hWnd->rect).Height()) : CRect();
}

// Because of that, the window rect is the client rect moved to screen coordinates.
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    CRect r;
    GetClientRect(&r);
    ClientToScreen(&r);
    *lpRect = r;
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    POINT pt{0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    CRect r(*lpRect);
    r.OffsetRect(pt.x, pt.y);
    *lpRect = r;
}

// Subtracts the screen position of the client origin, which makes it the inverse of ClientToScreen
// for rectangles.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    POINT pt{0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    CRect r(*lpRect);
    r.OffsetRect(-pt.x, -pt.y);
    *lpRect = r;
}

// Stores the new rect and tells the backend; WM_SIZE follows only when the size changed. The
// repaint flag is ignored. Example: moving (0,0)-(100,50) with MoveWindow(10,10,100,50) sends no
// WM_SIZE.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (!m_hWnd)
        return;
    CRect old = m_hWnd->rect;
    m_hWnd->rect = CRect(x, y, x + nWidth, y + nHeight);
    AfxStateChanged(m_hWnd);
    if (old.Width() != nWidth || old.Height() != nHeight)
        SendMessage(WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

// Only the move and size flags are honoured; the insert-after window and every other flag are
// ignored.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_hWnd)
        return FALSE;
    CRect r = m_hWnd->rect;
    constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002;
    if (nFlags & SWP_NOMOVE)
    {
        x = r.left;
        y = r.top;
    }
    if (nFlags & SWP_NOSIZE)
    {
        cx = r.Width();
        cy = r.Height();
    }
    MoveWindow(x, y, cx, cy);
    return TRUE;
}

// Centres on the parent's client area for a child, otherwise on the work area; the argument is
// ignored. Example: a 200 by 100 window in an 800 by 600 parent lands at (300,250).
void CWnd::CenterWindow(CWnd*)
{
    if (!m_hWnd)
        return;
    CRect r = m_hWnd->rect;
    CRect area;
    if ((m_hWnd->dwStyle & WS_CHILD) && m_hWnd->hParent)
        area = CRect(0, 0, CRect(m_hWnd->hParent->rect).Width(),
                     CRect(m_hWnd->hParent->rect).Height());
    else
        area = UiBackend::Get().WorkArea();
    int x = area.left + (area.Width() - r.Width()) / 2;
    int y = area.top + (area.Height() - r.Height()) / 2;
    MoveWindow(x, y, r.Width(), r.Height());
}

// Converts dialog units to pixels with the base units of the nearest record up the hParent chain
// that names a font, or of a fixed default font: x times base cx over 4, y times base cy over 8.
// Example: base 6 by 13 turns (0,0)-(40,16) into (0,0)-(60,26).
void CWnd::MapDialogRect(LPRECT lpRect) const
{
    HWND h = m_hWnd;
    while (h && h->strFontFace.IsEmpty())
        h = h->hParent;
    CSize base = h ? UiBackend::Get().DialogBaseUnits(h->strFontFace, h->nFontSize)
                   : UiBackend::Get().DialogBaseUnits("MS Sans Serif", 8);
    lpRect->left = lpRect->left * base.cx / 4;
    lpRect->right = lpRect->right * base.cx / 4;
    lpRect->top = lpRect->top * base.cy / 8;
    lpRect->bottom = lpRect->bottom * base.cy / 8;
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

// Unlike WindowFromPoint, it checks direct children only and only WS_VISIBLE, so disabled and
// static children count. It returns this window itself when no child contains the point, which is
// in this window's client coordinates.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    if (!m_hWnd)
        return nullptr;
    for (HWND h : m_hWnd->children)
        if ((h->dwStyle & WS_VISIBLE) && CRect(h->rect).PtInRect(point))
            return FromHandle(h);
    return const_cast<CWnd*>(this);
}

// Both ignore the area and the erase flag and report a state change for the whole window.
void CWnd::Invalidate(BOOL)
{
    AfxStateChanged(m_hWnd);
}
void CWnd::InvalidateRect(LPCRECT, BOOL)
{
    AfxStateChanged(m_hWnd);
}
void CWnd::UpdateWindow()
{
    if (m_hWnd)
        UiBackend::Get().UpdateWindow(m_hWnd);
}

// A null caption falls back to the application name; the box itself is shown through UiHooks.
int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType)
{
    return UiHooks::Get().MessageBox(
        lpszText, lpszCaption ? lpszCaption : AfxGetAppName().GetString(), nType);
}

// Base handlers reached through the message map each pass the current message to the default
// procedure via Default, so an override can call the base to keep that behaviour.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
// Answers HTCLIENT directly, without consulting the default procedure.
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return HTCLIENT;
}

// Platform-shaped overload: turns x, y, width and height into a rect and the parent handle into an
// object (possibly a temporary), then uses the kind-based CreateEx. The id-or-menu argument is
// kept as the control id for children and dropped for top-level windows.
BOOL CWnd::CreateEx(DWORD dwExStyle, const char*, const char* lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, void*)
{
    bool bChild = (dwStyle & WS_CHILD) != 0;
    return CreateEx(bChild ? WndKind::Generic : WndKind::Popup, dwStyle, lpszWindowName,
                    CRect(x, y, x + nWidth, y + nHeight), FromHandle(hWndParent),
                    bChild ? static_cast<UINT>(nIDorHMenu) : 0, dwExStyle);
}

namespace
{
// Names given to AfxRegisterClass, kept in a function-local static so the list exists before its
// first use.
std::vector<CString>& RegisteredClasses()
{
    static std::vector<CString> names;
    return names;
}
} // namespace

// Stores each name once; registering a duplicate still succeeds. Only the name is kept, not the
// other WNDCLASS fields.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName)
        return FALSE;
    if (!GetClassInfo(nullptr, lpWndClass->lpszClassName, nullptr))
        RegisteredClasses().push_back(lpWndClass->lpszClassName);
    return TRUE;
}

// Matches by name only and ignores the instance; on a hit only lpszClassName is filled in.
BOOL GetClassInfo(HINSTANCE, LPCSTR lpClassName, WNDCLASS* lpWndClass)
{
    for (const CString& s : RegisteredClasses())
        if (s == lpClassName)
        {
            if (lpWndClass)
                lpWndClass->lpszClassName = lpClassName;
            return TRUE;
        }
    return FALSE;
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

BOOL CWnd::SetForegroundWindow()
{
    if (!m_hWnd)
        return FALSE;
    UiBackend::Get().BringToFront(m_hWnd);
    return TRUE;
}
BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    return static_cast<BOOL>(Default());
}

namespace
{
// A window on its way out is not told: its children and their objects may be gone already.
void TellCaptureLost(HWND hOld, HWND hNew)
{
    if (hOld && IsWindow(hOld) && !hOld->bDestroying)
        SendMessage(hOld, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hNew));
}
} // namespace

// Swaps the capture holder and returns the previous one. The backend is told first, then the old
// holder receives WM_CAPTURECHANGED with the new holder in lParam; setting the same window again
// sends nothing.
HWND SetCapture(HWND hWnd)
{
    HWND hOld = g_hCapture;
    g_hCapture = hWnd;
    if (hOld != hWnd)
    {
        UiBackend::Get().CaptureChanged(hWnd, hOld);
        TellCaptureLost(hOld, hWnd);
    }
    return hOld;
}

// Always returns TRUE, even when nothing held the capture.
BOOL ReleaseCapture()
{
    HWND hOld = g_hCapture;
    g_hCapture = nullptr;
    if (hOld)
    {
        UiBackend::Get().CaptureChanged(nullptr, hOld);
        TellCaptureLost(hOld, nullptr);
    }
    return TRUE;
}

// Offers a key message to the PreTranslateMessage of each permanent object, first from the focus
// window up its hParent chain, then from the capture window up until that chain meets one already
// offered, so no object is asked twice. The first TRUE stops the walk.
BOOL AfxPreTranslateKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto offer = [&](HWND h)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        return pWnd && pWnd->PreTranslateMessage(message, wParam, lParam);
    };
    std::vector<HWND> offered;
    for (HWND h = ::GetFocus(); h; h = h->hParent)
    {
        if (offer(h))
            return TRUE;
        offered.push_back(h);
    }
    for (HWND h = ::GetCapture(); h; h = h->hParent)
    {
        if (std::find(offered.begin(), offered.end(), h) != offered.end())
            break;
        if (offer(h))
            return TRUE;
    }
    return FALSE;
}

HWND GetCapture()
{
    return g_hCapture;
}

namespace
{
// True while a focus change comes from a pointer press; SetFocus reads it to decide whether to
// scroll.
bool g_bFocusByPress = false;
} // namespace

// Restores the outer value instead of clearing it, so a nested call made from focus handlers keeps
// the outer setting.
HWND AfxSetFocusByPress(HWND hWnd)
{
    const bool bOuter = g_bFocusByPress;
    g_bFocusByPress = true;
    HWND hOld = ::SetFocus(hWnd);
    g_bFocusByPress = bOuter;
    return hOld;
}

// Moves focus and returns the previous holder. The global changes before any message, so handlers
// see the new focus. The old window gets WM_KILLFOCUS (and an edit also sends EN_KILLFOCUS to its
// parent); the new one gets WM_SETFOCUS only if no handler moved focus elsewhere meanwhile.
HWND SetFocus(HWND hWnd)
{
    HWND hOld = g_hFocus;
    if (hOld == hWnd)
        return hOld;
    g_hFocus = hWnd;
    UiBackend::Get().FocusChanged(hWnd);
    if (hOld)
    {
        SendMessage(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
        // Rechecked because the kill-focus handler may have destroyed the old window.
        if (hOld->kind == WndKind::Edit && IsWindow(hOld))
            AfxSendControlNotify(hOld, EN_KILLFOCUS);
    }
    if (hWnd && g_hFocus == hWnd)
    {
        // A control the keyboard reaches on a scrolled form comes into view; one pressed stays
        // where it is, under the pointer.
        if (!g_bFocusByPress)
            CFormView::ScrollIntoView(hWnd);
        SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
        if (hWnd->kind == WndKind::Edit && g_hFocus == hWnd)
            AfxSendControlNotify(hWnd, EN_SETFOCUS);
    }
    return hOld;
}

HWND GetFocus()
{
    return g_hFocus;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    *lpPoint = UiBackend::Get().CursorPos();
    return TRUE;
}

// Reports only the toggled state, as 1 or 0, taken from the backend.
std::int16_t GetKeyState(int nVirtKey)
{
    return UiBackend::Get().IsKeyToggled(static_cast<UINT>(nVirtKey)) ? 1 : 0;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR hOld = g_hCursor;
    g_hCursor = hCursor;
    UiBackend::Get().CursorChanged(AfxCursorId(hCursor));
    return hOld;
}

// The handle is the name pointer itself, so an integer id passed as a pointer comes back out of
// AfxCursorId.
HCURSOR LoadCursor(HINSTANCE, LPCSTR lpCursorName)
{
    return reinterpret_cast<HCURSOR>(const_cast<char*>(lpCursorName));
}

HCURSOR GetCursor()
{
    return g_hCursor;
}

// Keeps only the low bits of the pointer that fit in a UINT.
UINT AfxCursorId(HCURSOR hCursor)
{
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(hCursor));
}

// Each call walks the whole tree, so cost grows with the number of windows. A deleted record is
// never found, because AfxDestroyRecord unlinks it before deleting it.
BOOL IsWindow(HWND hWnd)
{
    if (!hWnd)
        return FALSE;
    // A handle is valid while it is reachable from a top-level window.
    std::vector<HWND> stack(g_topLevel.begin(), g_topLevel.end());
    while (!stack.empty())
    {
        HWND h = stack.back();
        stack.pop_back();
        if (h == hWnd)
            return TRUE;
        stack.insert(stack.end(), h->children.begin(), h->children.end());
    }
    return FALSE;
}

// Searches top-level windows from the most recently added, then descends with ChildFromPoint. A
// top-level window only needs WS_VISIBLE, while children are also skipped when disabled or static.
HWND WindowFromPoint(POINT point)
{
    for (auto it = g_topLevel.rbegin(); it != g_topLevel.rend(); ++it)
    {
        HWND h = *it;
        if (!(h->dwStyle & WS_VISIBLE) || !CRect(h->rect).PtInRect(point))
            continue;
        POINT client{point.x - h->rect.left, point.y - h->rect.top};
        HWND hChild = ChildFromPoint(h, client);
        return hChild ? hChild : h;
    }
    return nullptr;
}

// Adds the origin of each record up the WS_CHILD chain and stops after the first top-level one.
// Example: a child at (5,5) inside a top-level at (100,200) maps point (1,1) to (106,206).
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    for (HWND h = hWnd; h; h = (h->dwStyle & WS_CHILD) ? h->hParent : nullptr)
    {
        lpPoint->x += h->rect.left;
        lpPoint->y += h->rect.top;
    }
    return hWnd != nullptr;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return hWnd != nullptr;
}

BOOL SystemParametersInfoWorkArea(LPRECT lpRect)
{
    *lpRect = UiBackend::Get().WorkArea();
    return TRUE;
}

// Splits the argument at the first "::" into file and topic, and the topic keeps the separator:
// "guide::/intro" gives "guide" and "::/intro". Always returns null.
HWND HtmlHelp(HWND, LPCSTR pszFile, UINT, DWORD_PTR)
{
    CString strAll = pszFile ? pszFile : "";
    int nSep = strAll.Find("::");
    CString strFile = nSep >= 0 ? strAll.Left(nSep) : strAll;
    CString strTopic = nSep >= 0 ? strAll.Mid(nSep) : CString();
    UiHooks::Get().ShowHelp(strFile, strTopic);
    return nullptr;
}

// Returns a reference to the live list, which changes as windows are created and destroyed.
const std::vector<HWND>& AfxTopLevelWindows()
{
    return g_topLevel;
}

// Fills in the sender fields of hdr, then sends WM_NOTIFY to the control's hParent with the id in
// wParam. hCtrl must be non-null; a control without a parent gets 0.
LRESULT AfxSendNotify(HWND hCtrl, NMHDR& hdr)
{
    hdr.hwndFrom = hCtrl;
    hdr.idFrom = hCtrl->nID;
    return SendMessage(hCtrl->hParent, WM_NOTIFY, hCtrl->nID, reinterpret_cast<LPARAM>(&hdr));
}

// Packs the id and code into 16 bits each and passes the control in lParam; that non-zero lParam
// is what makes OnCommand keep the code.
LRESULT AfxSendControlNotify(HWND hCtrl, UINT nCode)
{
    return SendMessage(hCtrl->hParent, WM_COMMAND,
                       MAKEWPARAM(static_cast<WORD>(hCtrl->nID), static_cast<WORD>(nCode)),
                       reinterpret_cast<LPARAM>(hCtrl));
}

// Single point through which changes reach the backend; a null handle is ignored, so callers
// without a record need no check.
void AfxStateChanged(HWND hWnd)
{
    if (hWnd)
        UiBackend::Get().StateChanged(hWnd);
}
