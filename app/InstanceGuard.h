#pragma once
// One running program per user. The first start holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later start finds the lock taken, asks the first over the
// socket to bring its main window to the front and, when the first answers that it did, ends.
// A first instance without a main window (still at the connection dialog) answers so, and the
// later start then runs on, as it would when no window of the program can be found.

#include "framework/core/WinTypes.h"

#include <functional>
#include <string>

class CInstanceGuard
{
public:
    CInstanceGuard() = default;
    ~CInstanceGuard();
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    // TRUE when this process may run: it took the lock, or no running instance raised a window.
    // FALSE when another instance brought its window to the front.
    BOOL Acquire(const char* pszName);

    // The first instance's listening socket (-1 when it has none); the event loop calls
    // ServiceRequests when it becomes readable.
    int GetListenFd() const { return m_nListenFd; }
    // Answers waiting requests: each calls onRaise, which returns TRUE when it raised a window.
    void ServiceRequests();
    void SetRaiseHandler(std::function<BOOL()> onRaise) { m_onRaise = std::move(onRaise); }
    BOOL HoldsLock() const { return m_nLockFd >= 0; }

    // The folder of the lock and socket: $XDG_RUNTIME_DIR/welvetrix, or /tmp/welvetrix-<uid>;
    // made private to the user, and refused when someone else owns or can enter it.
    static BOOL PrepareFolder(std::string& rPath);

    static constexpr int kAnswerTimeoutMs = 5000;

private:
    BOOL AskRunningInstance() const;
    void Release();

    int m_nLockFd = -1;
    int m_nListenFd = -1;
    std::string m_strSocketPath;
    std::function<BOOL()> m_onRaise;
};
