#include "framework/ui/wx/WxBackend.h"

#include "framework/ui/wx/WxBackendImpl.h"
#include "framework/ui/wx/WxBusyInput.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
class BridgeApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};
} // namespace

// While a widget holds the mouse capture the toolkit sends no key hook (it takes the keyboard as
// captured too) and a key goes to the focus widget alone: a key pressed then is offered to the
// system's windows here, once, where it reaches the focus (a list passes it on to itself).
class WxBackend::Impl::CaptureKeys : public wxEventFilter
{
public:
    explicit CaptureKeys(const Impl& impl) : m_impl(impl) {}
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_KEY_DOWN || m_impl.nGuard || !wxWindow::GetCapture() ||
            event.GetEventObject() != wxWindow::FindFocus())
            return Event_Skip;
        auto& key = static_cast<wxKeyEvent&>(event);
        const UINT nVirtKey = VirtKeyOf(key);
        if (nVirtKey && AfxPreTranslateKey(key.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, nVirtKey, 0))
            return Event_Processed;
        return Event_Skip;
    }

private:
    const Impl& m_impl;
};

// A mouse button pressed anywhere in the program, until a button is let go or a key pressed: the
// focus a widget takes meanwhile is the press's (the toolkit gives it while handling the press).
class WxBackend::Impl::Presses : public wxEventFilter
{
public:
    explicit Presses(Impl& impl) : m_impl(impl) {}
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
            type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK)
            m_impl.bPressing = true;
        else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP ||
                 type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN)
            m_impl.bPressing = false;
        return Event_Skip;
    }

private:
    Impl& m_impl;
};

WxBackend::WxBackend(int& argc, char** argv) : m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->self = this;
    if (!wxTheApp)
    {
        wxApp::SetInstance(new BridgeApp);
        wxEntryStart(argc, argv);
        wxTheApp->CallOnInit();
    }
    m_pImpl->pCaptureKeys = std::make_unique<Impl::CaptureKeys>(*m_pImpl);
    wxEvtHandler::AddFilter(m_pImpl->pCaptureKeys.get());
    m_pImpl->pPresses = std::make_unique<Impl::Presses>(*m_pImpl);
    wxEvtHandler::AddFilter(m_pImpl->pPresses.get());
    m_pPrevious = UiBackend::Install(this);
}

WxBackend::~WxBackend()
{
    wxEvtHandler::RemoveFilter(m_pImpl->pPresses.get());
    wxEvtHandler::RemoveFilter(m_pImpl->pCaptureKeys.get());
    for (auto& [fd, source] : m_pImpl->sources)
        delete source.first;
    WxBusyInput::Shutdown();
    UiBackend::Install(m_pPrevious);
}

void WxBackend::WindowCreated(HWND hWnd)
{
    m_pImpl->Create(hWnd);
}

void WxBackend::WindowDestroyed(HWND hWnd)
{
    WxDialogLoop::EndFinished(hWnd);
    wxWindow* pWidget = Impl::Peer(hWnd);
    m_pImpl->dirtyTrees.erase(hWnd);
    m_pImpl->treesShown.erase(hWnd);
    m_pImpl->dirtyLists.erase(hWnd);
    m_pImpl->dirtyItems.erase(hWnd);
    m_pImpl->itemsShown.erase(hWnd);
    m_pImpl->formBars.erase(hWnd);
    if (!pWidget)
        return;
    m_pImpl->byWidget.erase(pWidget);
    hWnd->pPeer = nullptr;
    if (pWidget->HasCapture())
        pWidget->ReleaseMouse();
    if (auto* pList = dynamic_cast<RecordList*>(pWidget))
        pList->Unlink();
    // Children go with their parent's widget; a child record destroyed alone takes its widget.
    bool bParentGoing = hWnd->hParent && hWnd->hParent->bDestroying && (hWnd->dwStyle & WS_CHILD);
    if (!bParentGoing)
        pWidget->Destroy();
}

void WxBackend::StateChanged(HWND hWnd)
{
    // A dialog ended (EndDialog) says so here: its loop is told to return.
    if (hWnd && hWnd->kind == WndKind::Dialog)
        WxDialogLoop::EndFinished();
    if (m_pImpl->nGuard)
        return;
    if (auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hWnd)))
    {
        m_pImpl->ListChanged(hWnd, pList);
        return;
    }
    m_pImpl->Sync(hWnd);
}

void WxBackend::UpdateWindow(HWND hWnd)
{
    m_pImpl->FlushLists();
    wxWindow* pWidget = Impl::Peer(hWnd);
    if (!pWidget)
        return;
    // Inside an operation nothing else paints: the toolkit paints here what is pending, on every
    // window, and a progress window waits for its picture to reach the screen.
    if (WxBusyInput::Active())
    {
        WxBusyInput::Paint(pWidget, hWnd->kind == WndKind::Popup && pWidget->IsShown());
        return;
    }
    pWidget->Refresh();
    pWidget->Update();
}

CRect WxBackend::WorkArea() const
{
    wxRect r = wxDisplay(0u).GetClientArea();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect WxBackend::NonClientMargins(HWND hWnd) const
{
    wxWindow* pWidget = Impl::Peer(hWnd);
    if (!pWidget || !pWidget->IsTopLevel())
        return CRect(0, 0, 0, 0);
    // The menu bar always; the window manager's frame once it is known (none without one).
    const wxPoint outer = pWidget->GetScreenPosition();
    const wxPoint client = pWidget->ClientToScreen(wxPoint(0, 0));
    const wxSize extra = pWidget->GetSize() - pWidget->GetClientSize();
    const int nLeft = std::max(0, client.x - outer.x);
    const int nTop = std::max(0, client.y - outer.y);
    return CRect(nLeft, nTop, std::max(0, extra.x - nLeft), std::max(0, extra.y - nTop));
}

int WxBackend::ScrollBarSize() const
{
    return std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
}

BOOL WxBackend::ListHitTest(HWND hList, POINT ptClient, int& nItem) const
{
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (!pList)
        return FALSE;
    m_pImpl->FlushList(hList);
    // The record's point counts from the widget's outer corner; the rows count from its client
    // area.
    CPoint ptScreen = ptClient;
    ClientToScreen(hList, &ptScreen);
    nItem = static_cast<int>(pList->RowAtScreen(wxPoint(ptScreen.x, ptScreen.y)));
    return TRUE;
}

CPoint WxBackend::CursorPos() const
{
    wxPoint p = wxGetMousePosition();
    return CPoint(p.x, p.y);
}

void WxBackend::CaptureChanged(HWND hNew, HWND hOld)
{
    // A tree holding the capture (a section dragged out of it: the drag only moves a picture)
    // would be scrolled by the toolkit while the pointer is outside it, and stay so, the file's
    // icon cut at its left: it is put back where it was when the capture ends.
    Impl::ScrollKept& kept = m_pImpl->scrollAtCapture;
    if (wxWindow* pOld = Impl::Peer(hOld))
    {
        if (pOld->HasCapture())
            pOld->ReleaseMouse();
        // A shape set while the window held the capture (the "no" pointer of a drag) is the
        // widget's own and would stay over it: with the capture it goes, however the capture
        // ended (let go at the drop, at Escape, or taken away), as on the desktop the pointer
        // is the window's normal one again at the next move.
        if (m_pImpl->IsStockCursor(pOld->GetCursor()))
            pOld->SetCursor(wxNullCursor);
        if (kept.hWnd == hOld)
            if (auto* pTree = dynamic_cast<wxTreeCtrl*>(pOld))
                pTree->Scroll(kept.ptStart);
    }
    if (kept.hWnd == hOld)
        kept = Impl::ScrollKept{};
    if (wxWindow* pNew = Impl::Peer(hNew))
    {
        if (auto* pTree = dynamic_cast<wxTreeCtrl*>(pNew))
            kept = Impl::ScrollKept{hNew, pTree->GetViewStart()};
        if (!pNew->HasCapture())
            pNew->CaptureMouse();
    }
}

void WxBackend::FocusChanged(HWND hNew)
{
    wxWindow* p = Impl::Peer(hNew);
    if (!p || m_pImpl->nGuard || wxWindow::FindFocus() == p)
        return;
    Impl::Guard guard(*m_pImpl);
    p->SetFocus();
}

const wxCursor& WxBackend::Impl::StockCursor(UINT nCursorId)
{
    auto it = stockCursors.find(nCursorId);
    if (it == stockCursors.end())
    {
        const wxStockCursor id = nCursorId == 32648   ? wxCURSOR_NO_ENTRY
                                 : nCursorId == 32514 ? wxCURSOR_WAIT
                                 : nCursorId == 32644 ? wxCURSOR_SIZEWE
                                 : nCursorId == 32645 ? wxCURSOR_SIZENS
                                                      : wxCURSOR_ARROW;
        it = stockCursors.emplace(nCursorId, wxCursor(id)).first;
    }
    return it->second;
}

void WxBackend::CursorChanged(UINT nCursorId)
{
    const wxCursor& cursor = m_pImpl->StockCursor(nCursorId);
    HWND hCapture = GetCapture();
    if (wxWindow* p = Impl::Peer(hCapture))
        p->SetCursor(cursor);
    else if (wxWindow* pAsked = Impl::Peer(m_pImpl->hCursorAsked))
        pAsked->SetCursor(cursor);
    else
        wxSetCursor(cursor);
}

void WxBackend::Impl::AskCursor(HWND h, UINT nMouseMessage)
{
    wxWindow* pWidget = Peer(h);
    if (!pWidget || nGuard || GetCapture())
        return;
    hCursorAsked = h;
    const LRESULT bSet =
        ::SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                      MAKELPARAM(static_cast<int>(HTCLIENT), static_cast<int>(nMouseMessage)));
    hCursorAsked = nullptr;
    if (!bSet && IsWindow(h) && IsStockCursor(pWidget->GetCursor()))
        pWidget->SetCursor(wxNullCursor);
}

void WxBackend::WaitCursor(BOOL bBegin)
{
    if (bBegin)
    {
        wxBeginBusyCursor();
        WxBusyInput::Begin();
    }
    else
    {
        // The rows filled meanwhile are shown before the input queued meanwhile is dropped.
        m_pImpl->FlushLists();
        WxBusyInput::End();
        if (wxIsBusy())
            wxEndBusyCursor();
    }
}

void WxBackend::DragChanged()
{
    const DragState& drag = DragImage();
    Impl& impl = *m_pImpl;
    if (!drag.bActive || !drag.bShown)
    {
        if (impl.pDragWindow)
            impl.pDragWindow->Hide();
        return;
    }
    if (!impl.pDragWindow)
    {
        wxWindow* pTop = wxTheApp->GetTopWindow();
        impl.pDragWindow = new wxPopupWindow(pTop ? pTop : nullptr, wxBORDER_SIMPLE);
        impl.pDragText = new wxStaticText(impl.pDragWindow, wxID_ANY, wxString(), wxPoint(4, 2));
    }
    impl.pDragText->SetLabel(W(drag.strText));
    impl.pDragWindow->SetClientSize(impl.pDragText->GetBestSize() + wxSize(8, 4));
    impl.pDragWindow->Move(drag.ptScreen.x - drag.ptHotSpot.x, drag.ptScreen.y - drag.ptHotSpot.y);
    impl.pDragWindow->Show();
}

void WxBackend::TimerSet(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse)
{
    UiBackend::TimerSet(hWnd, nIDEvent, nElapse);
    std::unique_ptr<wxTimer>& pTimer = m_pImpl->timers[{hWnd, nIDEvent}];
    if (!pTimer)
    {
        pTimer = std::make_unique<wxTimer>();
        pTimer->Bind(wxEVT_TIMER,
                     [hWnd, nIDEvent](wxTimerEvent&)
                     {
                         if (IsWindow(hWnd))
                             ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0);
                     });
    }
    pTimer->Start(static_cast<int>(std::max(1U, nElapse)));
}

void WxBackend::TimerKilled(HWND hWnd, UINT_PTR nIDEvent)
{
    UiBackend::TimerKilled(hWnd, nIDEvent);
    auto it = m_pImpl->timers.find({hWnd, nIDEvent});
    if (it == m_pImpl->timers.end())
        return;
    it->second->Stop();
    m_pImpl->timersKilled.push_back(std::move(it->second));
    m_pImpl->timers.erase(it);
    if (wxTheApp)
        wxTheApp->CallAfter([pImpl = m_pImpl.get()] { pImpl->timersKilled.clear(); });
}

void WxBackend::Post(const PostedMessage& msg)
{
    wxTheApp->CallAfter(
        [msg]
        {
            if (IsWindow(msg.hWnd))
                ::SendMessage(msg.hWnd, msg.message, msg.wParam, msg.lParam);
        });
}

int WxBackend::RunMessageLoop()
{
    if (m_bQuit || AfxTopLevelWindows().empty())
        return m_nExitCode;
    m_pImpl->bLoopRunning = true;
    wxTheApp->OnRun();
    m_pImpl->bLoopRunning = false;
    return m_nExitCode;
}

void WxBackend::QuitRequested(int nExitCode)
{
    UiBackend::QuitRequested(nExitCode);
    if (!m_pImpl->bLoopRunning)
        return;
    // The toolkit's ExitMainLoop ends the main loop only while that loop is the active one: asked
    // from inside a message box or a modal dialog, it did nothing, and the program went on once
    // the box had closed. The main loop is told to end when control comes back to it, as a quit
    // posted inside a modal loop ends the program once that loop has unwound. While the main loop
    // runs, a loop that is active is the main loop or one nested in it.
    wxEventLoopBase* pMain = wxTheApp->GetMainLoop();
    if (pMain && wxEventLoopBase::GetActive())
        pMain->ScheduleExit(nExitCode);
}

std::vector<wxDialog*>& WxModalDialogs()
{
    static std::vector<wxDialog*> dialogs;
    return dialogs;
}

void WxBackend::EndRequested()
{
    UiBackend::EndRequested();
    WxDialogLoop::EndFinished();
    for (wxDialog* pDialog : WxModalDialogs())
        if (pDialog->IsModal())
            pDialog->EndModal(wxID_CANCEL);
}

BOOL WxBackend::WatchReadable(int fd, std::function<void()> onReadable)
{
    UnwatchReadable(fd);
    auto pHandler = std::make_unique<FdHandler>(std::move(onReadable));
    wxEventLoopSource* pSource =
        wxEventLoopBase::AddSourceForFD(fd, pHandler.get(), wxEVENT_SOURCE_INPUT);
    if (!pSource)
        return FALSE;
    m_pImpl->sources[fd] = {pSource, std::move(pHandler)};
    return TRUE;
}

void WxBackend::BringToFront(HWND hWnd)
{
    if (wxWindow* p = Impl::Peer(hWnd))
    {
        if (auto* pTop = dynamic_cast<wxTopLevelWindow*>(p))
            if (pTop->IsIconized())
                pTop->Iconize(false);
        p->Raise();
    }
}

void WxBackend::UnwatchReadable(int fd)
{
    auto it = m_pImpl->sources.find(fd);
    if (it == m_pImpl->sources.end())
        return;
    delete it->second.first;
    m_pImpl->sources.erase(it);
}

void WxBackend::Yield()
{
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        m_pImpl->RunDeferred();
    }
}

bool WxBackend::Impl::IsStockCursor(const wxCursor& cursor) const
{
    return cursor.IsOk() &&
           std::any_of(stockCursors.begin(), stockCursors.end(),
                       [&](const auto& stock) { return cursor.IsSameAs(stock.second); });
}

UINT WxBackend::WidgetCursor(HWND hWnd) const
{
    const wxWindow* p = Impl::Peer(hWnd);
    if (!p || !p->GetCursor().IsOk())
        return 0;
    for (const auto& [nCursorId, cursor] : m_pImpl->stockCursors)
        if (p->GetCursor().IsSameAs(cursor))
            return nCursorId;
    return static_cast<UINT>(-1); // a shape of the toolkit's own
}

void* WxBackend::Widget(HWND hWnd) const
{
    return Impl::Peer(hWnd);
}
