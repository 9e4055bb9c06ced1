/*
 * Runs the UI with no display: the backend makes itself the installed UiBackend for its lifetime
 * and turns pretend pointer and key input into the messages a real platform would deliver. Each
 * mouse call passes through SendMouse, which records the pointer position, sends the button mask
 * in m_nButtons as WPARAM, and picks the capture window or else the window under the pointer.
 * DefControlProc then plays the controls' built-in behaviour. A press stores m_hPressed,
 * m_ptPressed and the pressed item, and the following moves and release read them back to choose
 * between a click and a drag. Because the constructor saves the previous backend and the
 * destructor restores it, nested backends must be destroyed in reverse order.
 */
#include "framework/ui/headless/HeadlessBackend.h"

#include <cstdlib>
#include <sstream>

namespace
{
// How far the pointer must move with the button down before a control starts a drag.
constexpr int kDragDistance = 4;
// The list box has fixed-height rows, so a press at client y = 30 picks row 30 / 13 = 2.
constexpr int kListBoxRowHeight = 13;

// Used only by Describe; a kind not listed prints as "window".
const char* KindName(WndKind kind)
{
    switch (kind)
    {
    case WndKind::Frame:
        return "frame";
    case WndKind::Dialog:
        return "dialog";
    case WndKind::Popup:
        return "popup";
    case WndKind::View:
        return "view";
    case WndKind::FormView:
        return "form";
    case WndKind::Splitter:
        return "splitter";
    case WndKind::Static:
        return "static";
    case WndKind::Button:
        return "button";
    case WndKind::CheckBox:
        return "checkbox";
    case WndKind::Edit:
        return "edit";
    case WndKind::ComboBox:
        return "combobox";
    case WndKind::ListBox:
        return "listbox";
    case WndKind::ListCtrl:
        return "listctrl";
    case WndKind::TreeCtrl:
        return "treectrl";
    case WndKind::ToolBar:
        return "toolbar";
    case WndKind::StatusBar:
        return "statusbar";
    default:
        return "window";
    }
}

// Goes through GET_X_LPARAM and GET_Y_LPARAM, so a point left of or above the control comes back
// negative rather than near 65535.
CPoint ClientPoint(LPARAM lParam)
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// These are the kinds that take focus when pressed; statics, bars, frames and views are left as
// they are.
bool Focusable(HWND h)
{
    switch (h->kind)
    {
    case WndKind::Edit:
    case WndKind::ComboBox:
    case WndKind::ListBox:
    case WndKind::ListCtrl:
    case WndKind::TreeCtrl:
    case WndKind::Button:
    case WndKind::CheckBox:
        return true;
    default:
        return false;
    }
}
} // namespace

// Install returns the backend that was active before, which the destructor puts back.
HeadlessBackend::HeadlessBackend()
{
    m_pPrevious = UiBackend::Install(this);
}

HeadlessBackend::~HeadlessBackend()
{
    UiBackend::Install(m_pPrevious);
}

// The count goes up on each begin and never goes down, so a test can see that a wait cursor was
// shown even after it has ended.
void HeadlessBackend::WaitCursor(BOOL bBegin)
{
    m_bWait = bBegin;
    if (bBegin)
        ++m_nWaitShown;
}

CPoint HeadlessBackend::ScreenPoint(HWND hWnd, CPoint ptClient)
{
    ClientToScreen(hWnd, &ptClient);
    return ptClient;
}

// Works from the window's own width and height as client size: a rect from (100,50) to (180,74)
// gives client point (40,12), then converts it to the screen.
CPoint HeadlessBackend::CenterOf(HWND hWnd)
{
    CRect r = hWnd->rect;
    return ScreenPoint(hWnd, CPoint(r.Width() / 2, r.Height() / 2));
}

// Aims 4 px inside the label's left edge at its vertical middle, so a click there hits the item's
// label.
CPoint HeadlessBackend::ListItemPoint(HWND hList, int nItem)
{
    CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(hList));
    CRect r;
    pList->GetItemRect(nItem, &r, LVIR_LABEL);
    return ScreenPoint(hList, CPoint(r.left + 4, (r.top + r.bottom) / 2));
}

CPoint HeadlessBackend::TreeItemPoint(HWND hTree, HTREEITEM hItem)
{
    CTreeCtrl* pTree = static_cast<CTreeCtrl*>(CWnd::FromHandle(hTree));
    CRect r;
    pTree->GetItemRect(hItem, &r, TRUE);
    return ScreenPoint(hTree, CPoint(r.left + 2, (r.top + r.bottom) / 2));
}

// The pointer position is stored first, so handlers that ask for it see the new place. A window
// holding capture receives the message even when the pointer is outside it, which keeps a drag
// going to the window that started it. The window is checked again after WM_SETCURSOR, in case
// that handler destroyed it.
void HeadlessBackend::SendMouse(UINT message, CPoint ptScreen)
{
    SetCursorPosState(ptScreen);
    HWND hTarget = GetCapture();
    const bool bCaptured = hTarget != nullptr;
    if (!hTarget)
        hTarget = WindowFromPoint(ptScreen);
    if (!hTarget)
        return;
    // A pointer no window holds takes the shape the window under it sets, or the arrow.
    if (!bCaptured &&
        !::SendMessage(hTarget, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget),
                       MAKELPARAM(static_cast<int>(HTCLIENT), static_cast<int>(message))))
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (!IsWindow(hTarget))
        return;
    CPoint pt = ptScreen;
    ScreenToClient(hTarget, &pt);
    ::SendMessage(hTarget, message, m_nButtons, MAKELPARAM(pt.x, pt.y));
}

void HeadlessBackend::MouseMove(CPoint ptScreen)
{
    SendMouse(WM_MOUSEMOVE, ptScreen);
}

void HeadlessBackend::LButtonDown(CPoint ptScreen)
{
    // The button bit is set before the press is sent and cleared before the release is sent, so
    // WM_LBUTTONUP carries no MK_LBUTTON in its WPARAM.
    m_nButtons |= MK_LBUTTON;
    SendMouse(WM_LBUTTONDOWN, ptScreen);
}

void HeadlessBackend::LButtonUp(CPoint ptScreen)
{
    m_nButtons &= ~MK_LBUTTON;
    SendMouse(WM_LBUTTONUP, ptScreen);
}

void HeadlessBackend::Click(CPoint ptScreen)
{
    MouseMove(ptScreen);
    LButtonDown(ptScreen);
    LButtonUp(ptScreen);
}

// Sends down, up, double-click, up: the double-click message takes the place of the second press,
// as on the platform.
void HeadlessBackend::DoubleClick(CPoint ptScreen)
{
    Click(ptScreen);
    m_nButtons |= MK_LBUTTON;
    SendMouse(WM_LBUTTONDBLCLK, ptScreen);
    LButtonUp(ptScreen);
}

void HeadlessBackend::RightClick(CPoint ptScreen)
{
    MouseMove(ptScreen);
    m_nButtons |= MK_RBUTTON;
    SendMouse(WM_RBUTTONDOWN, ptScreen);
    m_nButtons &= ~MK_RBUTTON;
    SendMouse(WM_RBUTTONUP, ptScreen);
}

// Each step is an integer fraction of the way and the last step lands exactly on to: from (0,0) to
// (10,0) in 4 steps moves to x = 2, 5, 7 and 10. A step count below 1 is treated as 1.
void HeadlessBackend::Drag(CPoint from, CPoint to, int nSteps)
{
    MouseMove(from);
    LButtonDown(from);
    nSteps = std::max(1, nSteps);
    for (int i = 1; i <= nSteps; ++i)
        MouseMove(
            CPoint(from.x + (to.x - from.x) * i / nSteps, from.y + (to.y - from.y) * i / nSteps));
    LButtonUp(to);
}

void HeadlessBackend::ClickControl(HWND hCtrl)
{
    Click(CenterOf(hCtrl));
}

// Focus moves first so focus handlers run before the change; the selection is then set directly
// and CBN_SELCHANGE is sent as if the user had picked it.
void HeadlessBackend::SelectComboItem(HWND hCombo, int nIndex)
{
    SetFocus(hCombo);
    static_cast<CComboBox*>(CWnd::FromHandle(hCombo))->SetCurSel(nIndex);
    AfxSendControlNotify(hCombo, CBN_SELCHANGE);
}

void HeadlessBackend::SelectListBoxItem(HWND hList, int nIndex)
{
    SetFocus(hList);
    static_cast<CListBox*>(CWnd::FromHandle(hList))->SetCurSel(nIndex);
    if (hList->dwStyle & LBS_NOTIFY)
        AfxSendControlNotify(hList, LBN_SELCHANGE);
}

// Replaces the whole text instead of appending. An edit control with a positive limit keeps only
// the first nLimit characters (limit 3 turns "abcdef" into "abc"). A combo box reports
// CBN_EDITCHANGE; every other kind reports EN_CHANGE.
void HeadlessBackend::TypeText(HWND hEdit, const char* pszText)
{
    SetFocus(hEdit);
    CString s = pszText;
    if (hEdit->kind == WndKind::Edit)
    {
        int nLimit = dynamic_cast<EditData&>(*hEdit->pData).nLimit;
        if (nLimit > 0 && s.GetLength() > nLimit)
            s = s.Left(nLimit);
    }
    hEdit->strText = s;
    AfxStateChanged(hEdit);
    AfxSendControlNotify(hEdit, hEdit->kind == WndKind::ComboBox ? CBN_EDITCHANGE : EN_CHANGE);
}

// Finds the nearest Frame among the focus window and its ancestors; with no focus or no frame it
// falls back to the main window's handle, or null.
HWND HeadlessBackend::TopFrame()
{
    HWND hFocus = GetFocus();
    for (HWND h = hFocus; h; h = h->hParent)
        if (h->kind == WndKind::Frame)
            return h;
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->m_hWnd : nullptr;
}

void HeadlessBackend::PressKey(UINT nVirtKey, BYTE fModifiers)
{
    if (AfxPreTranslateKey((fModifiers & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN, nVirtKey, 0))
        return;
    HWND hFocus = GetFocus();
    HWND hDialog = nullptr;
    // The loop runs to the top of the chain, so hDialog ends up as the outermost Dialog ancestor
    // of the focus.
    for (HWND h = hFocus; h; h = h->hParent)
        if (h->kind == WndKind::Dialog)
            hDialog = h;
    // The frame's accelerators are tried only when the focus is not inside a dialog.
    if (!hDialog)
    {
        if (HWND hFrame = TopFrame())
            if (auto* pFrame = dynamic_cast<CFrameWnd*>(hFrame->pWnd))
                if (pFrame->TranslateAccelerator(nVirtKey, fModifiers))
                    return;
    }
    if (nVirtKey == VK_F1)
    {
        HWND hTarget = hFocus ? hFocus : TopFrame();
        HELPINFO info{sizeof(HELPINFO),
                      HELPINFO_WINDOW,
                      hTarget ? static_cast<int>(hTarget->nID) : 0,
                      hTarget,
                      0,
                      CursorPos()};
        ::SendMessage(hTarget, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    if (nVirtKey == VK_TAB && !(fModifiers & (FCONTROL | FALT)) &&
        AfxTabFromFocus((fModifiers & FSHIFT) != 0))
        return;
    // Inside a dialog, Escape and Return are always consumed, even when AfxDialogKeyCommand gives
    // no command to send.
    if (hDialog && (nVirtKey == VK_ESCAPE || nVirtKey == VK_RETURN))
    {
        if (UINT nCommand = AfxDialogKeyCommand(hDialog, nVirtKey))
            ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(nCommand, BN_CLICKED), 0);
        return;
    }
    if (hFocus)
        ::SendMessage(hFocus, WM_KEYDOWN, nVirtKey, 0);
}

// Only mouse messages get default handling; every other message returns 0. The range WM_MOUSEMOVE
// to WM_RBUTTONUP also covers WM_LBUTTONDBLCLK.
LRESULT HeadlessBackend::DefControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CPoint pt = ClientPoint(lParam);
    bool bMouse = message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP;
    if (!bMouse)
        return 0;
    if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && Focusable(hWnd))
        AfxSetFocusByPress(hWnd);

    switch (hWnd->kind)
    {
    case WndKind::ListCtrl:
    {
        CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(hWnd));
        int nItem = pList->HitTest(pt);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        {
            // A right press on empty space keeps the selection; only a left press on empty space
            // clears the selected state of every item (index -1).
            if (nItem >= 0)
                pList->SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED,
                                    LVIS_SELECTED | LVIS_FOCUSED);
            else if (message == WM_LBUTTONDOWN)
                pList->SetItemState(-1, 0, LVIS_SELECTED);
            // Only a left press arms drag tracking; a right press never starts a drag.
            if (message == WM_LBUTTONDOWN)
            {
                m_hPressed = hWnd;
                m_ptPressed = pt;
                m_nPressedItem = nItem;
                m_bDragStarted = FALSE;
            }
        }
        else if (message == WM_MOUSEMOVE && m_hPressed == hWnd && (wParam & MK_LBUTTON) &&
                 !m_bDragStarted && m_nPressedItem >= 0 &&
                 (std::abs(pt.x - m_ptPressed.x) >= kDragDistance ||
                  std::abs(pt.y - m_ptPressed.y) >= kDragDistance))
        {
            m_bDragStarted = TRUE;
            m_hPressed = nullptr;
            NMLISTVIEW nm{};
            nm.hdr.code = LVN_BEGINDRAG;
            nm.iItem = m_nPressedItem;
            nm.ptAction = m_ptPressed;
            AfxSendNotify(hWnd, nm.hdr);
        }
        else if (message == WM_LBUTTONUP && m_hPressed == hWnd)
        {
            m_hPressed = nullptr;
            NMITEMACTIVATE nm{};
            nm.hdr.code = NM_CLICK;
            nm.iItem = nItem;
            nm.ptAction = pt;
            AfxSendNotify(hWnd, nm.hdr);
        }
        else if (message == WM_RBUTTONUP || message == WM_LBUTTONDBLCLK)
        {
            NMITEMACTIVATE nm{};
            nm.hdr.code = message == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK;
            nm.iItem = nItem;
            nm.ptAction = pt;
            AfxSendNotify(hWnd, nm.hdr);
        }
        return 0;
    }
    case WndKind::TreeCtrl:
    {
        CTreeCtrl* pTree = static_cast<CTreeCtrl*>(CWnd::FromHandle(hWnd));
        HTREEITEM hItem = pTree->HitTest(pt);
        if (message == WM_LBUTTONDOWN)
        {
            if (hItem)
            {
                HTREEITEM hOld = pTree->GetSelectedItem();
                pTree->SelectItem(hItem);
                // A single-expand tree opens what the user selects and closes what lost it.
                if ((hWnd->dwStyle & TVS_SINGLEEXPAND) && hOld != hItem)
                {
                    if (hOld)
                        CTreeCtrl::UserExpand(hWnd, hOld, TVE_COLLAPSE);
                    CTreeCtrl::UserExpand(hWnd, hItem, TVE_EXPAND);
                }
            }
            // Tracking is armed even when the press hits no item, but a null m_hPressedItem keeps
            // a drag from starting.
            m_hPressed = hWnd;
            m_ptPressed = pt;
            m_hPressedItem = hItem;
            m_bDragStarted = FALSE;
        }
        else if (message == WM_MOUSEMOVE && m_hPressed == hWnd && (wParam & MK_LBUTTON) &&
                 !m_bDragStarted && m_hPressedItem &&
                 (std::abs(pt.x - m_ptPressed.x) >= kDragDistance ||
                  std::abs(pt.y - m_ptPressed.y) >= kDragDistance))
        {
            m_bDragStarted = TRUE;
            m_hPressed = nullptr;
            NMTREEVIEW nm{};
            nm.hdr.code = TVN_BEGINDRAG;
            nm.itemNew.hItem = m_hPressedItem;
            nm.itemNew.mask = TVIF_HANDLE;
            nm.ptDrag = m_ptPressed;
            AfxSendNotify(hWnd, nm.hdr);
        }
        else if (message == WM_LBUTTONUP && m_hPressed == hWnd)
        {
            m_hPressed = nullptr;
            NMHDR nm{};
            nm.code = NM_CLICK;
            AfxSendNotify(hWnd, nm);
        }
        else if (message == WM_LBUTTONDBLCLK)
        {
            NMHDR nm{};
            nm.code = NM_DBLCLK;
            // If the notify handler returns nonzero, the default expand-or-collapse is skipped;
            // only an item with children is toggled.
            if (!AfxSendNotify(hWnd, nm) && hItem && !AfxTreeItem(hItem)->children.empty())
                CTreeCtrl::UserExpand(hWnd, hItem, TVE_TOGGLE);
        }
        else if (message == WM_RBUTTONUP)
        {
            NMHDR nm{};
            nm.code = NM_RCLICK;
            AfxSendNotify(hWnd, nm);
        }
        return 0;
    }
    case WndKind::Button:
    case WndKind::CheckBox:
        if (message == WM_LBUTTONDOWN)
            m_hPressed = hWnd;
        else if (message == WM_LBUTTONUP && m_hPressed == hWnd)
        {
            m_hPressed = nullptr;
            // A release outside the button's own bounds, measured from (0,0) to its width and
            // height, cancels the click.
            if (!CRect(0, 0, CRect(hWnd->rect).Width(), CRect(hWnd->rect).Height()).PtInRect(pt))
                return 0;
            if ((hWnd->dwStyle & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            {
                auto& d = dynamic_cast<ButtonData&>(*hWnd->pData);
                // Any nonzero state flips to 0, so a check state of 2 becomes unchecked rather
                // than checked.
                d.nCheck = d.nCheck ? 0 : 1;
                AfxStateChanged(hWnd);
            }
            AfxSendControlNotify(hWnd, BN_CLICKED);
        }
        return 0;
    case WndKind::ListBox:
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
        {
            auto& d = CListBox::Data(hWnd);
            // The row comes from y alone; a press below the last row or above the top selects
            // nothing. A double-click also sets the selection.
            int n = pt.y / kListBoxRowHeight;
            if (n >= 0 && n < static_cast<int>(d.items.size()))
            {
                d.nSel = n;
                AfxStateChanged(hWnd);
                if (hWnd->dwStyle & LBS_NOTIFY)
                    AfxSendControlNotify(hWnd,
                                         message == WM_LBUTTONDOWN ? LBN_SELCHANGE : LBN_DBLCLK);
            }
        }
        return 0;
    default:
        return 0;
    }
}

// Prints one line for the window, indented two spaces per level, then its children depth-first in
// their stored order.
std::string HeadlessBackend::Describe(HWND hWnd, int nIndent)
{
    std::ostringstream out;
    CRect r = hWnd->rect;
    out << std::string(static_cast<size_t>(nIndent) * 2, ' ') << KindName(hWnd->kind) << " "
        << hWnd->nID << " \"" << hWnd->strText.GetString() << "\" (" << r.left << "," << r.top
        << " " << r.Width() << "x" << r.Height() << ")"
        << ((hWnd->dwStyle & WS_VISIBLE) ? "" : " hidden")
        << ((hWnd->dwStyle & WS_DISABLED) ? " disabled" : "") << "\n";
    for (HWND h : hWnd->children)
        out << Describe(h, nIndent + 1);
    return out.str();
}
