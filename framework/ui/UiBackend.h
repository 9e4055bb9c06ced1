#pragma once
// The seam between the framework's window records and a toolkit. The base class is a complete
// backend without a display: it answers geometry from the records (laid out from the templates in
// dialog units), keeps the pointer position, the cursor, the capture and the drag image as plain
// state, and queues posted messages. The headless backend adds input simulation on top; the wx
// backend mirrors records into widgets and turns widget input into the same notifications.

#include "framework/core/CString.h"
#include "framework/ui/WinUser.h"

#include <deque>
#include <functional>
#include <set>
#include <utility>

class CImageList;
struct FontSpec;

class UiBackend
{
public:
    virtual ~UiBackend() = default;

    static UiBackend& Get();
    // Installs a backend (nullptr restores the built-in one) and returns the previous one.
    static UiBackend* Install(UiBackend* pBackend);

    // Window life and state: a backend creates, updates and destroys its widget here.
    virtual void WindowCreated(HWND hWnd) {}
    virtual void WindowDestroyed(HWND hWnd) {}
    virtual void StateChanged(HWND hWnd) {}
    // Paints a window at once: the built-in backend lets the window record its picture.
    virtual void UpdateWindow(HWND hWnd);
    // What a control does with a message its object left to the default (clicks select rows,
    // dragging starts a drag, ...). The built-in backend's controls do nothing by themselves.
    virtual LRESULT DefControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return 0;
    }

    // Pixels per dialog unit come from the template's font: x = du * cx / 4, y = du * cy / 8.
    virtual CSize DialogBaseUnits(const CString& strFace, int nPointSize) const;
    virtual CRect WorkArea() const { return CRect(0, 0, 1280, 1024); }
    // What a top-level window shows around its client area (menu bar, caption, borders), as
    // margins: left, top, right, bottom. The window's record holds its client area only.
    virtual CRect NonClientMargins(HWND hWnd) const { return CRect(0, 0, 0, 0); }
    // The thickness of a scroll bar: what a scrolled form's page loses on the side of each bar.
    virtual int ScrollBarSize() const { return 0; }
    // Size of a text in a font; the built-in measure gives each character the font's width.
    virtual CSize TextExtent(const CString& strText, const FontSpec& font) const;
    // The system version GetVersion reports (major number in the low byte): a current system.
    virtual DWORD SystemVersion() const { return 10; }

    // Geometry of items; the built-in answers follow the layout the headless backend draws.
    virtual int ListHeaderHeight(HWND hList) const { return 20; }
    virtual int ListRowHeight(HWND hList) const { return 17; }
    virtual int TreeRowHeight(HWND hTree) const { return 18; }
    virtual BOOL ListHitTest(HWND hList, POINT ptClient, int& nItem) const { return FALSE; }

    // Pointer, capture, cursor.
    virtual CPoint CursorPos() const { return m_ptCursor; }
    void SetCursorPosState(CPoint pt) { m_ptCursor = pt; }
    // Whether a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) is on. Here the state a test set; a
    // backend with a keyboard asks it.
    virtual BOOL IsKeyToggled(UINT nVirtKey) const { return m_toggledKeys.count(nVirtKey) != 0; }
    void SetKeyToggledState(UINT nVirtKey, BOOL bOn)
    {
        if (bOn)
            m_toggledKeys.insert(nVirtKey);
        else
            m_toggledKeys.erase(nVirtKey);
    }
    virtual void CaptureChanged(HWND hNew, HWND hOld) {}
    virtual void FocusChanged(HWND hNew) {}
    virtual void BringToFront(HWND hWnd) {}

    // Calls onReadable from the event loop whenever the descriptor has data (the DDE sockets).
    // FALSE when this backend has no event loop to watch with (the caller then polls itself).
    virtual BOOL WatchReadable(int fd, std::function<void()> onReadable) { return FALSE; }
    virtual void UnwatchReadable(int fd) {}
    virtual void CursorChanged(UINT nCursorId) {}
    virtual void WaitCursor(BOOL bBegin) {}

    // The image being dragged (one at a time, as the system has it).
    struct DragState
    {
        BOOL bActive = FALSE;
        BOOL bShown = FALSE;
        CString strText; // what the image shows
        int nImage = -1; // the row image of the dragged item
        CPoint ptHotSpot;
        CPoint ptScreen; // last position given (screen)
        HWND hLock = nullptr;
    };
    DragState& DragImage() { return m_drag; }
    virtual void DragChanged() {}

    // Timers (SetTimer): the window gets WM_TIMER with the timer's id every nElapse milliseconds
    // until the timer is killed or the window goes. A backend with an event loop runs them; the
    // built-in one only keeps them, and a test fires them itself (FireTimers).
    virtual void TimerSet(HWND hWnd, UINT_PTR nIDEvent, UINT /*nElapse*/)
    {
        m_timers.insert({hWnd, nIDEvent});
    }
    virtual void TimerKilled(HWND hWnd, UINT_PTR nIDEvent) { m_timers.erase({hWnd, nIDEvent}); }
    void WindowTimersGone(HWND hWnd);
    BOOL HasTimer(HWND hWnd, UINT_PTR nIDEvent) const
    {
        return m_timers.count({hWnd, nIDEvent}) != 0;
    }
    // Sends each timer's WM_TIMER once, as if its time had come; returns how many were sent.
    int FireTimers();

    // Posted messages run later, in order, when the loop pumps them.
    struct PostedMessage
    {
        HWND hWnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    virtual void Post(const PostedMessage& msg);
    // Runs the posted messages; returns how many ran.
    int PumpPosted();
    virtual int RunMessageLoop();
    virtual void QuitRequested(int nExitCode)
    {
        m_bQuit = TRUE;
        m_nExitCode = nExitCode;
    }
    BOOL QuitPosted() const { return m_bQuit; }
    // The program is asked from outside (a signal) to end as closing its main window ends it:
    // the message loop ends, modal loops end as if cancelled, and no box or dialog waits for an
    // answer any more.
    virtual void EndRequested();
    BOOL EndPending() const { return m_bEnding; }

protected:
    CPoint m_ptCursor;
    std::set<UINT> m_toggledKeys;
    DragState m_drag;
    std::deque<PostedMessage> m_posted;
    std::set<std::pair<HWND, UINT_PTR>> m_timers;
    BOOL m_bQuit = FALSE;
    BOOL m_bEnding = FALSE;
    int m_nExitCode = 0;
};
