#include "app/InstanceGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaisedAnswer = 'Y';
constexpr char kNoWindowAnswer = 'N';
constexpr size_t kRequestLength = sizeof kRaiseRequest - 1;
// How often a later start looks again for the holder's socket or a free lock.
constexpr int kRetryMs = 50;
// A listener that cannot accept for want of descriptors rests this long instead of spinning.
constexpr int kAcceptRestMs = 250;
// Epoll tags: peers are tagged with their descriptor, which is never negative.
constexpr std::uint64_t kListenerTag = ~std::uint64_t{0};
constexpr std::uint64_t kTimerTag = ~std::uint64_t{0} - 1;

// Only a process of the same user may ask us anything.
bool PeerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

bool WaitReadable(int fd, int nTimeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, nTimeoutMs);
    while (n < 0 && errno == EINTR);
    return n > 0;
}
} // namespace

CInstanceGuard::~CInstanceGuard()
{
    Release();
}

void CInstanceGuard::Release()
{
    for (Peer& peer : m_peers)
        ::close(peer.fd);
    m_peers.clear();
    if (m_nEventFd >= 0)
        ::close(m_nEventFd);
    if (m_nTimerFd >= 0)
        ::close(m_nTimerFd);
    m_nEventFd = m_nTimerFd = -1;
    if (m_nListenFd >= 0)
    {
        // The socket goes before the lock, so a start that takes the lock next never meets it.
        ::close(m_nListenFd);
        m_folder.RemoveFile(m_strSocketName);
        m_nListenFd = -1;
    }
    if (m_nLockFd >= 0)
    {
        ::close(m_nLockFd); // drops the lock
        m_nLockFd = -1;
    }
}

BOOL CInstanceGuard::Acquire(const char* pszName)
{
    if (!m_folder.Open())
        return TRUE; // no safe place to meet: the DDE start says why and ends the program
    m_strSocketName = std::string(pszName) + ".sock";
    const std::string lockName = std::string(pszName) + ".lock";
    const int fd = ::openat(m_folder.GetFd(), lockName.c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return TRUE;
    // The holder binds its socket just after taking the lock, or is ending and has just closed
    // it: a start that comes between waits, trying both again.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kHolderWaitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (AskRunningInstance() == Asked::Yes || Clock::now() >= deadline)
        {
            ::close(fd);
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    m_nLockFd = fd;
    StartListening();
    return TRUE;
}

// First instance: a socket left by one that died goes, then ours listens. Without a socket the
// program still runs; later starts then wait for it in vain and end.
BOOL CInstanceGuard::StartListening()
{
    sockaddr_un addr{};
    if (!m_folder.SocketAddress(m_strSocketName, addr))
        return FALSE;
    m_folder.RemoveFile(m_strSocketName);
    m_nListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_nListenFd < 0)
        return FALSE;
    m_nEventFd = ::epoll_create1(EPOLL_CLOEXEC);
    m_nTimerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    epoll_event listen{};
    listen.events = EPOLLIN;
    listen.data.u64 = kListenerTag;
    epoll_event timer{};
    timer.events = EPOLLIN;
    timer.data.u64 = kTimerTag;
    if (::bind(m_nListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_nListenFd, 16) != 0 || m_nEventFd < 0 || m_nTimerFd < 0 ||
        ::epoll_ctl(m_nEventFd, EPOLL_CTL_ADD, m_nListenFd, &listen) != 0 ||
        ::epoll_ctl(m_nEventFd, EPOLL_CTL_ADD, m_nTimerFd, &timer) != 0)
    {
        for (int* pFd : {&m_nListenFd, &m_nEventFd, &m_nTimerFd})
        {
            if (*pFd >= 0)
                ::close(*pFd);
            *pFd = -1;
        }
        return FALSE;
    }
    return TRUE;
}

CInstanceGuard::Asked CInstanceGuard::AskRunningInstance() const
{
    sockaddr_un addr{};
    if (!m_folder.SocketAddress(m_strSocketName, addr))
        return Asked::NoOneListening;
    // Without blocking: a holder that has not made its socket, or whose queue is full, is tried
    // again later.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Asked::NoOneListening;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !PeerIsSameUser(fd) ||
        ::send(fd, kRaiseRequest, kRequestLength, MSG_NOSIGNAL) !=
            static_cast<ssize_t>(kRequestLength))
    {
        ::close(fd);
        return Asked::NoOneListening;
    }
    // The answer (whether a window came to the front) changes nothing here; waiting for it lets
    // the holder read the request before this start goes.
    if (WaitReadable(fd, kAnswerTimeoutMs))
    {
        char answer = 0;
        [[maybe_unused]] ssize_t n = ::recv(fd, &answer, 1, 0);
    }
    ::close(fd);
    return Asked::Yes;
}

void CInstanceGuard::ServiceRequests()
{
    if (m_nEventFd < 0)
        return;
    std::uint64_t nExpired = 0;
    [[maybe_unused]] ssize_t nRead = ::read(m_nTimerFd, &nExpired, sizeof nExpired);
    const Clock::time_point now = Clock::now();
    if (m_bListenerResting && now >= m_tListenAgain)
    {
        epoll_event listen{};
        listen.events = EPOLLIN;
        listen.data.u64 = kListenerTag;
        ::epoll_ctl(m_nEventFd, EPOLL_CTL_MOD, m_nListenFd, &listen);
        m_bListenerResting = false;
    }
    if (!m_bListenerResting)
        AcceptPeers();
    // onRaise may run a nested event loop that calls in here again: the list is only touched
    // between calls, never while one of its entries is being served.
    for (size_t i = 0; i < m_peers.size();)
    {
        Peer peer = m_peers[i];
        m_peers.erase(m_peers.begin() + static_cast<std::ptrdiff_t>(i));
        if (ServePeer(peer, now))
            ::close(peer.fd);
        else
            m_peers.insert(m_peers.begin() + static_cast<std::ptrdiff_t>(i++), peer);
    }
    ArmTimer();
}

void CInstanceGuard::AcceptPeers()
{
    for (int nAccepted = 0; nAccepted < 8;)
    {
        int fd = ::accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            {
                // Rare: out of descriptors. The listener stays readable while accept fails, so
                // room is made from a waiting peer, or else the listener rests a moment.
                if (!m_peers.empty())
                {
                    DropOldestPeer();
                    continue;
                }
                epoll_event none{};
                none.data.u64 = kListenerTag;
                ::epoll_ctl(m_nEventFd, EPOLL_CTL_MOD, m_nListenFd, &none);
                m_bListenerResting = true;
                m_tListenAgain = Clock::now() + std::chrono::milliseconds(kAcceptRestMs);
            }
            return; // nothing more waiting (the socket does not block)
        }
        ++nAccepted;
        if (!PeerIsSameUser(fd))
        {
            ::close(fd);
            continue;
        }
        if (m_peers.size() >= kMaxWaitingPeers)
            DropOldestPeer();
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = static_cast<std::uint64_t>(fd);
        ::epoll_ctl(m_nEventFd, EPOLL_CTL_ADD, fd, &ev);
        m_peers.push_back({fd, {}, Clock::now() + std::chrono::milliseconds(kRequestTimeoutMs)});
    }
}

bool CInstanceGuard::ServePeer(Peer& peer, Clock::time_point now)
{
    char buffer[kRequestLength];
    const size_t nWanted = kRequestLength - peer.strRequest.size();
    const ssize_t n = ::recv(peer.fd, buffer, nWanted, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return true; // it went away
    if (n > 0)
        peer.strRequest.append(buffer, static_cast<size_t>(n));
    if (peer.strRequest.size() < kRequestLength)
        return now >= peer.tAskBy; // a start that says nothing is not waited for
    if (peer.strRequest == kRaiseRequest)
    {
        const char answer = m_onRaise && m_onRaise() ? kRaisedAnswer : kNoWindowAnswer;
        ::send(peer.fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return true;
}

void CInstanceGuard::DropOldestPeer()
{
    ::close(m_peers.front().fd); // closing also takes it out of the epoll set
    m_peers.erase(m_peers.begin());
}

// Wakes the event loop when the first waiting peer runs out of time or the listener may try again.
void CInstanceGuard::ArmTimer()
{
    Clock::time_point next{};
    auto consider = [&next](Clock::time_point t)
    {
        if (next == Clock::time_point{} || t < next)
            next = t;
    };
    for (const Peer& peer : m_peers)
        consider(peer.tAskBy);
    if (m_bListenerResting)
        consider(m_tListenAgain);
    itimerspec spec{};
    if (next != Clock::time_point{})
    {
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count() + 1;
        ms = std::max<long long>(ms, 1);
        spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
        spec.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    }
    ::timerfd_settime(m_nTimerFd, 0, &spec, nullptr);
}
