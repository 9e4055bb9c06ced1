#include "framework/ui/wx/WxBusyInput.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <dlfcn.h>
#include <memory>
#include <vector>

namespace
{
// An operation shorter than this is not felt as a wait: what the user typed or clicked meanwhile
// (typing ahead in the section tree, say) runs after it, in order.
constexpr long kLongOperationMs = 500;

int g_nDepth = 0;
wxMilliClock_t g_begin = 0;
// After a long operation, the input queued meanwhile is dropped until the loop is idle again.
bool g_bDropUntilIdle = false;

bool IsInput(wxEventType t)
{
    return t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DOWN ||
           t == wxEVT_RIGHT_DCLICK || t == wxEVT_MIDDLE_DOWN || t == wxEVT_MIDDLE_DCLICK ||
           t == wxEVT_AUX1_DOWN || t == wxEVT_AUX2_DOWN || t == wxEVT_MOUSEWHEEL ||
           t == wxEVT_KEY_DOWN || t == wxEVT_CHAR || t == wxEVT_CHAR_HOOK || t == wxEVT_MENU ||
           t == wxEVT_BUTTON || t == wxEVT_CONTEXT_MENU;
}

// A key typed into a text box (an edit, or the text of a combo box): kept after an operation, so
// that what was typed ahead arrives in order. A key that makes a command (an accelerator) gives
// a menu event, which is still dropped.
bool IsTypedIntoTextBox(const wxEvent& event)
{
    const wxEventType t = event.GetEventType();
    if (t != wxEVT_KEY_DOWN && t != wxEVT_CHAR && t != wxEVT_CHAR_HOOK)
        return false;
    auto* pWindow = wxDynamicCast(event.GetEventObject(), wxWindow);
    return pWindow && (wxDynamicCast(pWindow, wxTextCtrl) || wxDynamicCast(pWindow, wxComboBox));
}

// The toolkit's event queue, reached through the toolkit's own library, which the process has
// already loaded (its headers need not be installed). A modal loop hands a key typed at the main
// window to the modal window instead; only here can such a key be told from one typed at the modal
// window. Each function is looked up once; without any of them nothing is held.
class GdkQueue
{
public:
    static GdkQueue& Get()
    {
        static GdkQueue queue;
        return queue;
    }
    bool Ok() const { return m_bOk; }

    // Every event waiting now, the display's own included, oldest first.
    std::vector<void*> TakeAll() const
    {
        std::vector<void*> events;
        m_sync(m_displayDefault());
        while (void* pEvent = m_get())
            events.push_back(pEvent);
        return events;
    }
    // Puts events back at the end of the queue, in order, and frees them.
    void PutBack(const std::vector<void*>& events) const
    {
        for (void* pEvent : events)
        {
            m_put(pEvent);
            m_free(pEvent);
        }
    }
    void Free(void* pEvent) const { m_free(pEvent); }

    bool IsKey(void* pEvent, bool& bPress) const
    {
        const int nType = m_type(pEvent);
        bPress = nType == kKeyPress;
        return nType == kKeyPress || nType == kKeyRelease;
    }
    // The widget of the top-level window the event is aimed at.
    void* TopWidget(void* pEvent) const
    {
        void* pWindow = m_window(pEvent);
        if (!pWindow)
            return nullptr;
        void* pWidget = nullptr;
        m_userData(m_toplevel(pWindow), &pWidget);
        return pWidget;
    }
    bool FocusIsTextBox(void* pTopWidget) const
    {
        void* pFocus = m_focus(pTopWidget);
        return pFocus && (m_isA(pFocus, m_entryType()) || m_isA(pFocus, m_textViewType()));
    }
    // What a text box takes as typing: a character, or a key that moves or deletes in the text,
    // with Shift at most; a modifier key alone is neither typing nor a command.
    enum class Key
    {
        Typing,
        Modifier,
        Other
    };
    Key KindOf(void* pEvent) const
    {
        unsigned int nKeyval = 0, nState = 0;
        if (!m_keyval(pEvent, &nKeyval) || !m_state(pEvent, &nState))
            return Key::Other;
        if ((nKeyval >= 0xffe1 && nKeyval <= 0xffee) || (nKeyval >= 0xfe01 && nKeyval <= 0xfe0f))
            return Key::Modifier;
        constexpr unsigned int kCommandModifiers = 0x4 | 0x8 | (1u << 26) | (1u << 27) | (1u << 28);
        if (nState & kCommandModifiers)
            return Key::Other;
        switch (nKeyval)
        {
        case 0xff08: // BackSpace
        case 0xffff: // Delete
        case 0xff50: // Home
        case 0xff51: // Left
        case 0xff53: // Right
        case 0xff57: // End
        case 0xff95: // KP_Home
        case 0xff96: // KP_Left
        case 0xff98: // KP_Right
        case 0xff9c: // KP_End
        case 0xff9f: // KP_Delete
            return Key::Typing;
        default:
            break;
        }
        const unsigned int ch = m_unicode(nKeyval);
        return ch >= 0x20 && ch != 0x7f ? Key::Typing : Key::Other;
    }

private:
    static constexpr int kKeyPress = 8;
    static constexpr int kKeyRelease = 9;

    GdkQueue()
    {
        m_bOk =
            Find(m_get, "gdk_event_get") && Find(m_put, "gdk_event_put") &&
            Find(m_free, "gdk_event_free") && Find(m_type, "gdk_event_get_event_type") &&
            Find(m_window, "gdk_event_get_window") && Find(m_keyval, "gdk_event_get_keyval") &&
            Find(m_state, "gdk_event_get_state") && Find(m_toplevel, "gdk_window_get_toplevel") &&
            Find(m_userData, "gdk_window_get_user_data") &&
            Find(m_displayDefault, "gdk_display_get_default") && Find(m_sync, "gdk_display_sync") &&
            Find(m_focus, "gtk_window_get_focus") && Find(m_entryType, "gtk_entry_get_type") &&
            Find(m_textViewType, "gtk_text_view_get_type") &&
            Find(m_isA, "g_type_check_instance_is_a") && Find(m_unicode, "gdk_keyval_to_unicode");
    }
    template <typename Fn> static bool Find(Fn& fn, const char* pszName)
    {
        fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, pszName));
        return fn != nullptr;
    }

    bool m_bOk = false;
    void* (*m_get)() = nullptr;
    void (*m_put)(void*) = nullptr;
    void (*m_free)(void*) = nullptr;
    int (*m_type)(void*) = nullptr;
    void* (*m_window)(void*) = nullptr;
    int (*m_keyval)(void*, unsigned int*) = nullptr;
    int (*m_state)(void*, unsigned int*) = nullptr;
    void* (*m_toplevel)(void*) = nullptr;
    void (*m_userData)(void*, void**) = nullptr;
    void* (*m_displayDefault)() = nullptr;
    void (*m_sync)(void*) = nullptr;
    void* (*m_focus)(void*) = nullptr;
    unsigned long (*m_entryType)() = nullptr;
    unsigned long (*m_textViewType)() = nullptr;
    int (*m_isA)(void*, unsigned long) = nullptr;
    unsigned int (*m_unicode)(unsigned int) = nullptr;
};

// The keys typed into a main window's text box during the operation, taken out of the queue
// before a modal window of the operation runs its loop, and put back, first, once it ends. After a
// key that is not typing (Enter, Tab, an accelerator), the rest is dropped too: it was meant for
// whatever that key would have led to.
std::vector<void*> g_held;
bool g_bHoldingStopped = false;

bool IsMainWindowWidget(void* pWidget)
{
    if (!pWidget)
        return false;
    for (wxWindow* pTop : wxTopLevelWindows)
        if (pTop->GetHandle() == pWidget)
            return !wxDynamicCast(pTop, wxDialog);
    return false;
}

void HoldTypedKeys()
{
    const GdkQueue& gdk = GdkQueue::Get();
    if (!gdk.Ok())
        return;
    std::vector<void*> others;
    for (void* pEvent : gdk.TakeAll())
    {
        bool bPress = false;
        void* pTop = nullptr;
        if (!gdk.IsKey(pEvent, bPress) || !IsMainWindowWidget(pTop = gdk.TopWidget(pEvent)))
        {
            others.push_back(pEvent);
            continue;
        }
        if (!g_bHoldingStopped && bPress &&
            (gdk.KindOf(pEvent) == GdkQueue::Key::Other || !gdk.FocusIsTextBox(pTop)))
            g_bHoldingStopped = true;
        if (g_bHoldingStopped)
            gdk.Free(pEvent);
        else
            g_held.push_back(pEvent);
    }
    gdk.PutBack(others);
}

void ReleaseHeldKeys()
{
    g_bHoldingStopped = false;
    if (g_held.empty())
        return;
    const GdkQueue& gdk = GdkQueue::Get();
    std::vector<void*> later = gdk.TakeAll();
    gdk.PutBack(g_held);
    g_held.clear();
    gdk.PutBack(later);
}

class DropInput : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType t = event.GetEventType();
        if (t == wxEVT_IDLE)
        {
            if (g_nDepth == 0)
                g_bDropUntilIdle = false;
            return Event_Skip;
        }
        if (g_nDepth == 0 && !g_bDropUntilIdle)
            return Event_Skip;
        // A window closed by the window manager in the middle of an operation would take the
        // operation's windows with it: the request is dropped, as the user can ask again.
        const bool bClose = t == wxEVT_CLOSE_WINDOW && g_nDepth > 0;
        if (!bClose && !IsInput(t))
            return Event_Skip;
        if (g_nDepth == 0 && IsTypedIntoTextBox(event))
            return Event_Skip;
        // A message box or a modal dialog of the operation itself still takes its input.
        auto* pWindow = wxDynamicCast(event.GetEventObject(), wxWindow);
        wxWindow* pTop = pWindow ? wxGetTopLevelParent(pWindow) : nullptr;
        if (pTop && wxDynamicCast(pTop, wxDialog))
            return Event_Skip;
        return Event_Ignore;
    }
};

// Installed at the first operation, until the backend goes; it lets everything through while
// not busy.
std::unique_ptr<DropInput> g_pFilter;

void InstallFilter()
{
    if (g_pFilter || !wxTheApp)
        return;
    g_pFilter = std::make_unique<DropInput>();
    wxEvtHandler::AddFilter(g_pFilter.get());
}

// Runs the toolkit's pending painting once. Input is left queued (the toolkit keeps it for
// later), so no handler of the program runs inside the operation; nothing either when the toolkit
// is already inside such a pass further up the stack.
void PaintPass()
{
    wxEventLoopBase* pLoop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> pTemporary;
    if (!pLoop && wxTheApp)
    {
        pTemporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
        pLoop = pTemporary.get();
    }
    if (!pLoop || pLoop->IsYielding())
        return;
    pLoop->YieldFor(wxEVT_CATEGORY_UI);
}

struct PaintWatch : wxEvtHandler
{
    bool bPainted = false;
    void OnPaint(wxPaintEvent& e)
    {
        bPainted = true;
        e.Skip();
    }
};
} // namespace

namespace WxBusyInput
{
void Begin()
{
    if (g_nDepth++ > 0)
        return;
    InstallFilter();
    g_begin = wxGetLocalTimeMillis();
}

void End()
{
    if (g_nDepth == 0 || --g_nDepth > 0)
        return;
    ReleaseHeldKeys();
    if (wxGetLocalTimeMillis() - g_begin >= kLongOperationMs)
    {
        g_bDropUntilIdle = true;
        wxWakeUpIdle();
    }
}

void BeforeModal()
{
    if (g_nDepth > 0)
        HoldTypedKeys();
}

void Shutdown()
{
    if (GdkQueue::Get().Ok())
        for (void* pEvent : g_held)
            GdkQueue::Get().Free(pEvent);
    g_held.clear();
    if (!g_pFilter)
        return;
    wxEvtHandler::RemoveFilter(g_pFilter.get());
    g_pFilter.reset();
}

bool Active()
{
    return g_nDepth > 0;
}
void Paint(wxWindow* pWindow, bool bUntilPainted)
{
    if (!pWindow)
    {
        PaintPass();
        return;
    }
    // The toolkit may paint at once (a window on screen) or once the display server has mapped
    // and exposed it (a window just shown): the watch sees either.
    PaintWatch watch;
    pWindow->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
    pWindow->Refresh();
    pWindow->Update();
    const wxMilliClock_t end = wxGetLocalTimeMillis() + 250;
    for (;;)
    {
        PaintPass();
        if (!bUntilPainted || watch.bPainted || wxGetLocalTimeMillis() >= end)
            break;
        wxMilliSleep(2);
    }
    pWindow->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
}
} // namespace WxBusyInput
