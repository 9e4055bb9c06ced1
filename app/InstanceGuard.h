#pragma once
// One running program per user. The first start holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later start finds the lock taken, asks the first over the
// socket to bring its main window to the front and, when the first answers that it did, ends.
// A first instance without a main window (still at the connection dialog) answers so, and the
// later start then runs on, as it would when no window of the program can be found.

#include "framework/core/WinTypes.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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

    // What the event loop watches in the first instance (-1 when it has none): readable whenever
    // the guard has something to serve, when it calls ServiceRequests.
    int GetEventFd() const { return m_nEventFd; }
    // Serves later starts without waiting on any of them: takes new connections, answers each
    // complete request by calling onRaise (TRUE when it raised a window), and closes those that
    // said nothing in time. A start that is slow to ask is served on a later call.
    void ServiceRequests();
    void SetRaiseHandler(std::function<BOOL()> onRaise) { m_onRaise = std::move(onRaise); }
    BOOL HoldsLock() const { return m_nLockFd >= 0; }

    // The folder of the lock and socket: $XDG_RUNTIME_DIR/welvetrix, or /tmp/welvetrix-<uid>;
    // made private to the user, and refused when someone else owns or can enter it.
    static BOOL PrepareFolder(std::string& rPath);

    static constexpr int kAnswerTimeoutMs = 5000;
    // How long a later start may take to say what it wants, and how many may wait at once.
    static constexpr int kRequestTimeoutMs = 2000;
    static constexpr size_t kMaxWaitingPeers = 8;

private:
    using Clock = std::chrono::steady_clock;
    struct Peer
    {
        int fd = -1;
        std::string strRequest;
        Clock::time_point tAskBy;
    };

    BOOL AskRunningInstance() const;
    BOOL StartListening();
    void AcceptPeers();
    // TRUE when the peer is done with (answered, gone, or out of time) and can be closed.
    bool ServePeer(Peer& peer, Clock::time_point now);
    void DropOldestPeer();
    void ArmTimer();
    void Release();

    int m_nLockFd = -1;
    int m_nListenFd = -1;
    int m_nEventFd = -1; // epoll set: the listener, the waiting peers and the timer
    int m_nTimerFd = -1;
    bool m_bListenerResting = false;
    Clock::time_point m_tListenAgain;
    std::vector<Peer> m_peers;
    std::string m_strSocketPath;
    std::function<BOOL()> m_onRaise;
};
