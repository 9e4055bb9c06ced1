#include "app/InstanceGuard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaisedAnswer = 'Y';
constexpr char kNoWindowAnswer = 'N';

bool FillAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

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
    if (m_nListenFd >= 0)
    {
        ::close(m_nListenFd);
        ::unlink(m_strSocketPath.c_str());
        m_nListenFd = -1;
    }
    if (m_nLockFd >= 0)
    {
        ::close(m_nLockFd); // drops the lock
        m_nLockFd = -1;
    }
}

BOOL CInstanceGuard::PrepareFolder(std::string& rPath)
{
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = pszRuntime != nullptr && *pszRuntime != '\0'
                           ? std::string(pszRuntime) + "/welvetrix"
                           : "/tmp/welvetrix-" + std::to_string(::geteuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return FALSE;
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return FALSE;
    rPath = path;
    return TRUE;
}

BOOL CInstanceGuard::Acquire(const char* pszName)
{
    std::string folder;
    if (!PrepareFolder(folder))
        return TRUE; // no safe place to meet: run unguarded rather than not at all
    const std::string base = folder + "/" + pszName;
    m_strSocketPath = base + ".sock";

    m_nLockFd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_nLockFd < 0)
        return TRUE;
    if (::flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(m_nLockFd);
        m_nLockFd = -1;
        return AskRunningInstance() ? FALSE : TRUE;
    }

    // First instance: a socket left by one that died goes, then ours listens.
    sockaddr_un addr{};
    if (!FillAddress(m_strSocketPath, addr))
        return TRUE;
    ::unlink(m_strSocketPath.c_str());
    m_nListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_nListenFd < 0)
        return TRUE;
    if (::bind(m_nListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_nListenFd, 4) != 0)
    {
        ::close(m_nListenFd);
        m_nListenFd = -1;
    }
    return TRUE;
}

BOOL CInstanceGuard::AskRunningInstance() const
{
    sockaddr_un addr{};
    if (!FillAddress(m_strSocketPath, addr))
        return FALSE;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return FALSE;
    BOOL bRaised = FALSE;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && PeerIsSameUser(fd) &&
        ::send(fd, kRaiseRequest, sizeof kRaiseRequest - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kRaiseRequest - 1))
    {
        char answer = 0;
        // A first instance too busy to answer still has its window: this start ends.
        if (!WaitReadable(fd, kAnswerTimeoutMs))
            bRaised = TRUE;
        else
            bRaised = ::recv(fd, &answer, 1, 0) == 1 && answer == kRaisedAnswer;
    }
    ::close(fd);
    return bRaised;
}

void CInstanceGuard::ServiceRequests()
{
    if (m_nListenFd < 0)
        return;
    for (;;)
    {
        int fd = ::accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return; // nothing more waiting (the socket does not block)
        char request[sizeof kRaiseRequest] = {};
        if (PeerIsSameUser(fd) && WaitReadable(fd, 1000) &&
            ::recv(fd, request, sizeof request - 1, 0) ==
                static_cast<ssize_t>(sizeof request - 1) &&
            std::strcmp(request, kRaiseRequest) == 0)
        {
            const char answer = m_onRaise && m_onRaise() ? kRaisedAnswer : kNoWindowAnswer;
            ::send(fd, &answer, 1, MSG_NOSIGNAL);
        }
        ::close(fd);
    }
}
