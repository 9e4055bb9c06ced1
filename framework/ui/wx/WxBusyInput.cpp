#include "framework/ui/wx/WxBusyInput.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <memory>

namespace
{
class DropInput : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType t = event.GetEventType();
        const bool bInput =
            t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DOWN ||
            t == wxEVT_RIGHT_DCLICK || t == wxEVT_MIDDLE_DOWN || t == wxEVT_MIDDLE_DCLICK ||
            t == wxEVT_AUX1_DOWN || t == wxEVT_AUX2_DOWN || t == wxEVT_MOUSEWHEEL ||
            t == wxEVT_KEY_DOWN || t == wxEVT_CHAR || t == wxEVT_CHAR_HOOK ||
            t == wxEVT_MENU || t == wxEVT_BUTTON || t == wxEVT_CONTEXT_MENU;
        if (!bInput)
            return Event_Skip;
        auto* pWindow = wxDynamicCast(event.GetEventObject(), wxWindow);
        wxWindow* pTop = pWindow ? wxGetTopLevelParent(pWindow) : nullptr;
        if (pTop && wxDynamicCast(pTop, wxDialog))
            return Event_Skip;
        return Event_Ignore;
    }
};

int g_nDepth = 0;
std::unique_ptr<DropInput> g_pFilter;

// Runs the toolkit's pending painting and input (the filter drops the input) once; nothing when
// the toolkit is already inside such a pass further up the stack.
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
    pLoop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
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
    if (g_nDepth++ > 0 || !wxTheApp)
        return;
    g_pFilter = std::make_unique<DropInput>();
    wxEvtHandler::AddFilter(g_pFilter.get());
}

void End()
{
    if (g_nDepth == 0 || --g_nDepth > 0)
        return;
    if (!g_pFilter)
        return;
    // What the user did meanwhile is waiting in the toolkit's queue: it goes now, through the
    // filter.
    PaintPass();
    wxEvtHandler::RemoveFilter(g_pFilter.get());
    g_pFilter.reset();
}

bool Active()
{
    return g_nDepth > 0;
}

void Paint(wxWindow* pWindow, bool bUntilPainted)
{
    if (!bUntilPainted || !pWindow)
    {
        PaintPass();
        return;
    }
    // A window just shown is mapped and exposed by the display server a moment later.
    PaintWatch watch;
    pWindow->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
    const wxMilliClock_t end = wxGetLocalTimeMillis() + 250;
    do
    {
        PaintPass();
        if (watch.bPainted)
            break;
        wxMilliSleep(2);
    } while (wxGetLocalTimeMillis() < end);
    pWindow->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
}
} // namespace WxBusyInput
