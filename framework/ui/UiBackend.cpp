#include "framework/ui/UiBackend.h"

#include "framework/core/QuitMessage.h"
#include "framework/core/WaitCursor.h"

#include "framework/ui/CDC.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/DocView.h"

#include <vector>

namespace
{
UiBackend g_builtIn;
UiBackend* g_pBackend = &g_builtIn;
// The quit request is recorded by the core (the database layer posts it too); the installed
// backend's loop hears of it here.
[[maybe_unused]] const bool g_bQuitListened =
    (AfxSetQuitListener([](int nExitCode) { UiBackend::Get().QuitRequested(nExitCode); }), true);
// Layers below the window framework show the wait cursor through the core; it counts with the
// framework's own waits, as CWaitCursor does.
void ShowCoreWaitCursor(int nCode)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(nCode);
    else
        UiBackend::Get().WaitCursor(nCode > 0);
}
[[maybe_unused]] const bool g_bWaitCursorListened =
    (AfxSetWaitCursorListener(ShowCoreWaitCursor), true);
} // namespace

UiBackend& UiBackend::Get()
{
    return *g_pBackend;
}

UiBackend* UiBackend::Install(UiBackend* pBackend)
{
    UiBackend* pPrevious = g_pBackend;
    g_pBackend = pBackend ? pBackend : &g_builtIn;
    return pPrevious == &g_builtIn ? nullptr : pPrevious;
}

CSize UiBackend::DialogBaseUnits(const CString&, int nPointSize) const
{
    // The average character of an 8-point dialog font is 6 by 13 pixels; other sizes scale.
    int nSize = nPointSize > 0 ? nPointSize : 8;
    return CSize(6 * nSize / 8, 13 * nSize / 8);
}

CSize UiBackend::TextExtent(const CString& strText, const FontSpec& font) const
{
    int nWidth = font.nWidth > 0 ? font.nWidth : (font.nHeight > 0 ? font.nHeight / 2 : 6);
    return CSize(strText.GetLength() * nWidth, font.nHeight);
}

void UiBackend::WindowTimersGone(HWND hWnd)
{
    std::vector<UINT_PTR> ids;
    for (const auto& [hTimerWnd, nID] : m_timers)
        if (hTimerWnd == hWnd)
            ids.push_back(nID);
    for (UINT_PTR nID : ids)
        TimerKilled(hWnd, nID);
}

int UiBackend::FireTimers()
{
    // A timer's handler may set or kill timers: the ones due are taken first.
    const std::vector<std::pair<HWND, UINT_PTR>> due(m_timers.begin(), m_timers.end());
    int nSent = 0;
    for (const auto& [hWnd, nID] : due)
        if (m_timers.count({hWnd, nID}) && IsWindow(hWnd))
        {
            SendMessage(hWnd, WM_TIMER, nID, 0);
            ++nSent;
        }
    return nSent;
}

void UiBackend::UpdateWindow(HWND hWnd)
{
    if ((hWnd->dwStyle & WS_VISIBLE) && hWnd->pWnd)
        SendMessage(hWnd, WM_PAINT, 0, 0);
}

void UiBackend::Post(const PostedMessage& msg)
{
    m_posted.push_back(msg);
}

int UiBackend::PumpPosted()
{
    int nRan = 0;
    while (!m_posted.empty())
    {
        PostedMessage msg = m_posted.front();
        m_posted.pop_front();
        if (IsWindow(msg.hWnd))
            SendMessage(msg.hWnd, msg.message, msg.wParam, msg.lParam);
        ++nRan;
    }
    return nRan;
}

void UiBackend::EndRequested()
{
    m_bEnding = TRUE;
    PostQuitMessage(0);
}

int UiBackend::RunMessageLoop()
{
    // Without a display nothing arrives from outside: run what was posted and stop.
    PumpPosted();
    return m_nExitCode;
}
