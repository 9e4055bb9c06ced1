/*
 * Drives the program's windows from outside, as a user would, and reads back what they show. The
 * Simulate methods send pointer and key input through wxUIActionSimulator, then run the event loop
 * for a while so the input is handled before they return. QueueText, QueueClick and SimulateWheel
 * send X test-extension input over a display connection of their own; that input waits until the
 * event loop runs. The remaining methods report screen rectangles and texts of widgets, list rows,
 * tree items and status panes. The list methods first flush any deferred list update so the answer
 * matches the record.
 */
#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace
{
// Runs the event loop for at least nMillis milliseconds, yielding every 5 ms. The do-while yields
// at least once even when nMillis is 0.
void Settle(WxBackend& backend, int nMillis = 60)
{
    wxMilliClock_t end = wxGetLocalTimeMillis() + nMillis;
    do
    {
        backend.Yield();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}
} // namespace

void WxBackend::SimulateMouseMove(CPoint ptScreen)
{
    // The pointer is moved and the loop settled after each step: the short wait lets the move be
    // handled, and the longer waits after clicks and releases give their handlers time to run.
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
}

void WxBackend::SimulateClick(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    // The click comes only after the move has been handled, so it arrives where the pointer
    // already is.
    sim.MouseClick();
    Settle(*this, 150);
}

void WxBackend::SimulateRightClick(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle(*this, 150);
}

void WxBackend::SimulateDrag(CPoint from, CPoint to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(from.x, from.y);
    Settle(*this);
    sim.MouseDown();
    Settle(*this);
    // The drag passes eight evenly spaced points, waiting 40 ms at each, so it arrives as a series
    // of moves rather than one jump. From (0,0) to (80,40) the steps are (10,5), (20,10) and so on
    // up to (80,40).
    const int nSteps = 8;
    for (int i = 1; i <= nSteps; ++i)
    {
        sim.MouseMove(from.x + (to.x - from.x) * i / nSteps, from.y + (to.y - from.y) * i / nSteps);
        Settle(*this, 40);
    }
    sim.MouseUp();
    Settle(*this, 150);
}

void WxBackend::SimulateLeftButton(CPoint ptScreen, BOOL bDown)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    if (bDown)
        sim.MouseDown();
    else
        sim.MouseUp();
    // A release waits 150 ms, as after a click; a press waits only the default 60 ms.
    Settle(*this, bDown ? 60 : 150);
}

namespace
{
// Input sent through a display connection of its own, which the toolkit does not read: the events
// wait in the toolkit's connection until its loop runs, as input given during a busy operation
// does. The test extension is loaded when first needed (its library is part of the display's
// client libraries; its header need not be installed).
class QueuedInput
{
public:
    QueuedInput()
    {
        // Both libraries are loaded by name at run time. If either one or any of the seven
        // functions is missing, m_pDisplay stays null and Ok() is false.
        m_pX11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_pXtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_pX11 || !m_pXtst)
            return;
        m_open = reinterpret_cast<OpenFn>(dlsym(m_pX11, "XOpenDisplay"));
        m_close = reinterpret_cast<CloseFn>(dlsym(m_pX11, "XCloseDisplay"));
        m_sync = reinterpret_cast<SyncFn>(dlsym(m_pX11, "XSync"));
        m_keycode = reinterpret_cast<KeycodeFn>(dlsym(m_pX11, "XKeysymToKeycode"));
        m_key = reinterpret_cast<FakeKeyFn>(dlsym(m_pXtst, "XTestFakeKeyEvent"));
        m_button = reinterpret_cast<FakeButtonFn>(dlsym(m_pXtst, "XTestFakeButtonEvent"));
        m_motion = reinterpret_cast<FakeMotionFn>(dlsym(m_pXtst, "XTestFakeMotionEvent"));
        // The display is opened only when every function needed later was found, so the other
        // members can call them without checks once Ok() is true.
        if (m_open && m_close && m_sync && m_keycode && m_key && m_button && m_motion)
            m_pDisplay = m_open(nullptr);
    }
    ~QueuedInput()
    {
        // The display is closed only if it was opened, and it is closed before the libraries that
        // provide the close function are unloaded.
        if (m_pDisplay)
            m_close(m_pDisplay);
        if (m_pXtst)
            dlclose(m_pXtst);
        if (m_pX11)
            dlclose(m_pX11);
    }
    // Copying is forbidden because the destructor closes the display and unloads the libraries; a
    // copy would do both twice.
    QueuedInput(const QueuedInput&) = delete;
    QueuedInput& operator=(const QueuedInput&) = delete;

    bool Ok() const { return m_pDisplay != nullptr; }
    // Digits, letters, '.', '-' and blanks: what a text box of the program takes; '\n' is Enter.
    void Text(const char* psz)
    {
        for (; *psz; ++psz)
        {
            const char ch = *psz;
            // By default the keysym is the character's code, which for digits, lowercase letters
            // and space is the Latin-1 keysym. An uppercase letter sends its lowercase keysym with
            // Shift held.
            unsigned long keysym = static_cast<unsigned char>(ch);
            bool bShift = false;
            if (ch >= 'A' && ch <= 'Z')
            {
                keysym = static_cast<unsigned long>(ch - 'A' + 'a');
                bShift = true;
            }
            else if (ch == '.')
                keysym = 0x2e; // period
            else if (ch == '-')
                keysym = 0x2d; // minus
            else if (ch == '\n')
                keysym = 0xff0d; // Return
            // Keycodes come from the display's current keyboard map, so the same keysym may map to
            // different keys on different maps.
            const unsigned char code = m_keycode(m_pDisplay, keysym);
            const unsigned char shift = m_keycode(m_pDisplay, 0xffe1); // Shift_L
            // Shift goes down before the key and up after it, so the key is read in its shifted
            // form.
            if (bShift)
                m_key(m_pDisplay, shift, 1, 0);
            m_key(m_pDisplay, code, 1, 0);
            m_key(m_pDisplay, code, 0, 0);
            if (bShift)
                m_key(m_pDisplay, shift, 0, 0);
        }
        // XSync sends the fake events to the server and waits until it has processed them, so they
        // are queued before Text returns.
        m_sync(m_pDisplay, 0);
    }
    // Button 1 is the left button; 4 and 5 are the wheel turned up and down by a notch.
    void Click(int x, int y, unsigned int nButton = 1)
    {
        // A screen of -1 moves the pointer on the current screen. Each click is a press and a
        // release with no delay between them.
        m_motion(m_pDisplay, -1, x, y, 0);
        m_button(m_pDisplay, nButton, 1, 0);
        m_button(m_pDisplay, nButton, 0, 0);
        m_sync(m_pDisplay, 0);
    }

private:
    using OpenFn = void* (*)(const char*);
    using CloseFn = int (*)(void*);
    using SyncFn = int (*)(void*, int);
    using KeycodeFn = unsigned char (*)(void*, unsigned long);
    using FakeKeyFn = int (*)(void*, unsigned int, int, unsigned long);
    using FakeButtonFn = int (*)(void*, unsigned int, int, unsigned long);
    using FakeMotionFn = int (*)(void*, int, int, int, unsigned long);
    void* m_pX11 = nullptr;
    void* m_pXtst = nullptr;
    void* m_pDisplay = nullptr;
    OpenFn m_open = nullptr;
    CloseFn m_close = nullptr;
    SyncFn m_sync = nullptr;
    KeycodeFn m_keycode = nullptr;
    FakeKeyFn m_key = nullptr;
    FakeButtonFn m_button = nullptr;
    FakeMotionFn m_motion = nullptr;
};
} // namespace

BOOL WxBackend::QueueText(const char* pszText)
{
    // Each call opens a connection and closes it on return. Its events have already reached the
    // server through the sync in Text or Click.
    QueuedInput input;
    if (!input.Ok())
        return FALSE;
    input.Text(pszText);
    return TRUE;
}

BOOL WxBackend::QueueClick(CPoint ptScreen)
{
    QueuedInput input;
    if (!input.Ok())
        return FALSE;
    input.Click(ptScreen.x, ptScreen.y);
    return TRUE;
}

BOOL WxBackend::SimulateWheel(CPoint ptScreen, int nNotches)
{
    QueuedInput input;
    if (!input.Ok())
        return FALSE;
    // A positive count turns the wheel up (button 4) and a negative count turns it down (button
    // 5), one press and release per notch with a 40 ms settle between notches. A count of 0 sends
    // nothing but still settles for 150 ms and returns TRUE.
    for (int i = 0; i < std::abs(nNotches); ++i)
    {
        input.Click(ptScreen.x, ptScreen.y, nNotches > 0 ? 4 : 5);
        Settle(*this, 40);
    }
    Settle(*this, 150);
    return TRUE;
}

void WxBackend::SimulateText(const char* pszText)
{
    wxUIActionSimulator sim;
    // The loop settles for 150 ms once after the whole text, not after each character.
    sim.Text(pszText);
    Settle(*this, 150);
}

void WxBackend::SimulateKey(UINT nVirtKey, BYTE fModifiers)
{
    // The virtual key is turned into the wx key code. Each of FSHIFT, FCONTROL and FALT adds its
    // wx modifier; other flag bits are ignored.
    const int key = WxKeyOf(nVirtKey);
    const int modifiers = (fModifiers & FSHIFT ? wxMOD_SHIFT : 0) |
                          (fModifiers & FCONTROL ? wxMOD_CONTROL : 0) |
                          (fModifiers & FALT ? wxMOD_ALT : 0);
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Settle(*this, 150);
}

CRect WxBackend::WindowScreenRect(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return CRect();
    // This is the whole window's rectangle on screen, where WidgetScreenRect below gives only the
    // client area; right and bottom lie one past the last pixel.
    const wxRect r = p->GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect WxBackend::WidgetScreenRect(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return CRect();
    wxPoint o = p->ClientToScreen(wxPoint(0, 0));
    wxSize sz = p->GetClientSize();
    return CRect(o.x, o.y, o.x + sz.x, o.y + sz.y);
}

CRect WxBackend::ListRowScreenRect(HWND hList, int nItem) const
{
    // A pending deferred row update is applied first, so the rectangle matches the record's
    // current rows. A handle without a RecordList widget gives an empty rectangle.
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (pList)
        m_pImpl->FlushList(hList);
    wxRect r;
    if (!pList || !pList->GetItemRect(nItem, r))
        return CRect();
    wxPoint o = pList->ClientToScreen(r.GetPosition());
    return CRect(o.x, o.y, o.x + r.width, o.y + r.height);
}

BOOL WxBackend::ListTextShownWhole(HWND hList, int nItem, int nColumn) const
{
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (!pList)
        return FALSE;
    m_pImpl->FlushList(hList);
    // A negative item asks about the column's header title instead of a cell.
    return nItem < 0 ? pList->HeaderTextWhole(nColumn) : pList->CellTextWhole(nItem, nColumn);
}

int WxBackend::ListColumnScreenWidth(HWND hList, int nColumn) const
{
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (!pList)
        return 0;
    m_pImpl->FlushList(hList);
    // A column outside the widget's columns gives 0.
    return nColumn >= 0 && nColumn < pList->GetColumnCount() ? pList->GetColumnWidth(nColumn) : 0;
}

CRect WxBackend::TreeItemScreenRect(HWND hTree, HTREEITEM hItem) const
{
    auto* pTree = dynamic_cast<wxTreeCtrl*>(Impl::Peer(hTree));
    if (!pTree || !hItem)
        return CRect();
    // A depth-first search over every item, matching each item's TreeLink against the record's
    // handle. An item without a link is not matched, but its children are still searched.
    struct Find
    {
        static wxTreeItemId Run(wxTreeCtrl* pTree, const wxTreeItemId& parent, HTREEITEM hItem)
        {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId id = pTree->GetFirstChild(parent, cookie); id.IsOk();
                 id = pTree->GetNextChild(parent, cookie))
            {
                auto* pLink = dynamic_cast<TreeLink*>(pTree->GetItemData(id));
                if (pLink && AfxTreeHandle(pLink->m_p) == hItem)
                    return id;
                wxTreeItemId found = Run(pTree, id, hItem);
                if (found.IsOk())
                    return found;
            }
            return wxTreeItemId();
        }
    };
    wxTreeItemId id = Find::Run(pTree, pTree->GetRootItem(), hItem);
    wxRect r;
    // An item that is not found, or whose text rectangle cannot be had, gives an empty rectangle.
    if (!id.IsOk() || !pTree->GetBoundingRect(id, r, true))
        return CRect();
    // The widget keeps the place an item had before its parent was collapsed.
    for (wxTreeItemId parent = pTree->GetItemParent(id);
         parent.IsOk() && parent != pTree->GetRootItem(); parent = pTree->GetItemParent(parent))
        if (!pTree->IsExpanded(parent))
            return CRect();
    wxPoint o = pTree->ClientToScreen(r.GetPosition());
    return CRect(o.x, o.y, o.x + r.width, o.y + r.height);
}

std::string WxBackend::WidgetTextUtf8(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return std::string();
    // A text control reports its current value; any other widget reports its label.
    if (auto* pEdit = dynamic_cast<wxTextCtrl*>(p))
        return pEdit->GetValue().utf8_string();
    return p->GetLabel().utf8_string();
}

std::string WxBackend::StatusPaneTextUtf8(HWND hBar, int nPane) const
{
    auto* pBar = dynamic_cast<wxStatusBar*>(Impl::Peer(hBar));
    // A pane index outside the bar's fields gives an empty string.
    if (!pBar || nPane < 0 || nPane >= pBar->GetFieldsCount())
        return std::string();
    return pBar->GetStatusText(nPane).utf8_string();
}
