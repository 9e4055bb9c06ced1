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

#include <memory>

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
    if (wxGetLocalTimeMillis() - g_begin >= kLongOperationMs)
    {
        g_bDropUntilIdle = true;
        wxWakeUpIdle();
    }
}

void Shutdown()
{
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
