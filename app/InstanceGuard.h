#pragma once
// One running program per user. The first start holds a lock file in the folder where the user's
// programs meet (the DDE services' folder, with its rules) and listens on a local socket beside it.
// A later start that finds the lock taken waits a few seconds for that socket (the holder may be a
// moment away from making it), asks the holder to come to the front, and ends whatever the
// answer, so exactly one program runs whatever the timing. When the holder ends while the later
// start waits, the later start takes the lock and runs.

#include "framework/core/WinTypes.h"
#include "framework/ddeml/RuntimeFolder.h"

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

    // TRUE when this process may run: it took the lock, or there is no safe folder to meet in
    // (the DDE start then says why). FALSE when another program holds the lock: it was asked to
    // come to the front, or did not make its socket in time.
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

    // The folder of the lock and the socket; open once Acquire found a safe one.
    const CRuntimeFolder& GetFolder() const { return m_folder; }

    // How long a later start waits for the holder's socket, and then for its answer.
    static constexpr int kHolderWaitMs = 5000;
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

    enum class Asked
    {
        NoOneListening,
        Yes
    };
    Asked AskRunningInstance() const;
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
    CRuntimeFolder m_folder;
    std::string m_strSocketName;
    std::function<BOOL()> m_onRaise;
};
