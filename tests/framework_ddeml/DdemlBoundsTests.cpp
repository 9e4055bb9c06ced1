// Partners that misbehave: they never read, never say Connect, open connections past the
// descriptor limit, or send frames too big or never finished. Each test keeps a service in this
// process and checks that it stays bounded and that a well-behaved client in another process is
// still answered in time. A session without a runtime folder must find a private folder that
// another user cannot take first.

#include "DdeTestSupport.h"
#include "framework/ddeml/DdeInternal.h"
#include "framework/ddeml/DdeWire.h"
#include "framework/ddeml/Ddeml.h"
#include "framework/ddeml/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <vector>

using namespace ddetest;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr const char* kService = "Bounds";
constexpr size_t kBigAnswer = 256 * 1024;

DWORD g_idServer = 0;
int g_nDisconnects = 0;

std::string Text(HSZ hsz)
{
    char buf[256];
    DWORD n = DdeQueryStringA(0, hsz, buf, sizeof(buf), CP_WINANSI);
    return std::string(buf, n);
}

// Topic "Data"; item "Small" is answered "ok", item "Big" with kBigAnswer bytes.
HDDEDATA ServerCallback(UINT type, UINT fmt, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA, ULONG_PTR,
                        ULONG_PTR)
{
    static const std::string big(kBigAnswer, 'b');
    switch (type)
    {
    case XTYP_CONNECT:
        return Text(hsz1) == "Data" ? reinterpret_cast<HDDEDATA>(1) : nullptr;
    case XTYP_DISCONNECT:
        ++g_nDisconnects;
        return nullptr;
    case XTYP_REQUEST:
    {
        const std::string answer = Text(hsz2) == "Big" ? big : "ok";
        return DdeCreateDataHandle(g_idServer, (LPBYTE)answer.data(),
                                   static_cast<DWORD>(answer.size()), 0, hsz2, fmt, 0);
    }
    default:
        return nullptr;
    }
}

HDDEDATA QuietCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

bool StartService(DWORD& rId, const char* pszService = kService)
{
    g_nDisconnects = 0;
    if (DdeInitialize(&rId, ServerCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return false;
    g_idServer = rId;
    HSZ hsz = DdeCreateStringHandleA(rId, pszService, CP_WINANSI);
    bool ok = DdeNameService(rId, hsz, nullptr, DNS_REGISTER) != nullptr;
    DdeFreeStringHandle(rId, hsz);
    return ok;
}

// A well-behaved client, as a child process body: connects and asks for "Small" with the time-out
// given. 0 when answered "ok".
int AskSmall(int nTimeoutMs)
{
    DWORD id = 0;
    if (DdeInitialize(&id, QuietCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return 10;
    HSZ service = DdeCreateStringHandleA(id, kService, CP_WINANSI);
    HSZ topic = DdeCreateStringHandleA(id, "Data", CP_WINANSI);
    HSZ item = DdeCreateStringHandleA(id, "Small", CP_WINANSI);
    HCONV hConv = DdeConnect(id, service, topic, nullptr);
    if (!hConv)
        return 11;
    DWORD result = 0;
    HDDEDATA h = DdeClientTransaction(nullptr, 0, hConv, item, CF_TEXT, XTYP_REQUEST,
                                      static_cast<DWORD>(nTimeoutMs), &result);
    if (!h)
        return 12;
    DWORD n = 0;
    LPBYTE p = DdeAccessData(h, &n);
    std::string answer(reinterpret_cast<const char*>(p), n);
    return answer == "ok" ? 0 : 13;
}

std::string ServiceSocket(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("bounds@", 0) == 0)
            return entry.path();
    return {};
}

// A raw connection to the service socket; blocking unless told.
int RawConnect(const std::string& path, bool bNonBlocking = false)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | (bNonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendBytes(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string ConnectFrame()
{
    ddeml_detail::Frame frame;
    frame.type = ddeml_detail::FrameType::Connect;
    frame.strName1 = kService;
    frame.strName2 = "Data";
    return ddeml_detail::EncodeFrame(frame);
}

std::string RequestFrame(const char* pszItem, std::uint32_t nXid)
{
    ddeml_detail::Frame frame;
    frame.type = ddeml_detail::FrameType::Request;
    frame.nXid = nXid;
    frame.nFormat = CF_TEXT;
    frame.strName1 = pszItem;
    return ddeml_detail::EncodeFrame(frame);
}

// TRUE once the service has hung up on the raw connection (what it sent before is read away).
bool HungUp(int fd)
{
    char buf[65536];
    for (;;)
    {
        ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
        if (n < 0)
            return false;
    }
}

// Serves as the event loop does, until done() or the time is up, and keeps what the turns cost.
struct Loop
{
    Clock::duration longestTurn{};
    int nWakeups = 0;
    size_t nMostHeld = 0;

    bool Serve(const std::function<bool()>& done, int nTimeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (!done())
        {
            if (Clock::now() >= deadline)
                return false;
            pollfd pfd{DdeGetEventFd(), POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            ++nWakeups;
            const auto start = Clock::now();
            DdeProcessEvents();
            longestTurn = std::max(longestTurn, Clock::now() - start);
            nMostHeld = std::max(nMostHeld, ddeml_detail::HeldBytes());
        }
        return true;
    }
};

class DdemlBoundsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_idServer)
            DdeUninitialize(m_idServer);
    }

    // A client child that waits for the word to go; forked before this process starts DDE.
    void ForkWaitingClient(ChildProcess& child, int nTimeoutMs)
    {
        ASSERT_EQ(::pipe(m_go), 0);
        ASSERT_TRUE(child.Fork(
            [this, nTimeoutMs]
            {
                char c;
                ::close(m_go[1]);
                if (::read(m_go[0], &c, 1) != 1)
                    return 20;
                return AskSmall(nTimeoutMs);
            }));
        ::close(m_go[0]);
    }
    void Go() { ASSERT_EQ(::write(m_go[1], "g", 1), 1); }

    PrivateDdeFolder m_folder;
    DWORD m_idServer = 0;
    int m_go[2] = {-1, -1};
};
} // namespace

TEST_F(DdemlBoundsTest, PartnerThatNeverReadsIsDroppedWhileOthersAreAnswered)
{
    ChildProcess good;
    ForkWaitingClient(good, 2000);
    ASSERT_TRUE(StartService(m_idServer));
    int fd = RawConnect(ServiceSocket(m_folder.Path()));
    ASSERT_GE(fd, 0);
    // 64 requests for a big item, whose answers (16 MB) it never reads.
    std::string flood = ConnectFrame();
    for (std::uint32_t i = 1; i <= 64; ++i)
        flood += RequestFrame("Big", i);
    ASSERT_TRUE(SendBytes(fd, flood));

    Loop loop;
    ASSERT_TRUE(loop.Serve([] { return g_nDisconnects > 0; }, 5000))
        << "the partner that does not read is dropped";
    Go();
    ASSERT_TRUE(loop.Serve([&] { return good.TryWait() >= 0; }, 5000));
    EXPECT_EQ(good.TryWait(), 0) << "the well-behaved client was answered";
    EXPECT_LT(loop.longestTurn, std::chrono::milliseconds(1000))
        << "no turn of the event loop waits on a partner";
    EXPECT_LE(loop.nMostHeld, 2 * ddeml_detail::kMaxFrameBody + 4096 + 65536);
    EXPECT_TRUE(HungUp(fd));
    ::close(fd);
}

TEST_F(DdemlBoundsTest, ConnectionThatNeverSaysConnectIsClosed)
{
    ASSERT_TRUE(StartService(m_idServer));
    const size_t nBefore = ddeml_detail::OpenConnections();
    int silent = RawConnect(ServiceSocket(m_folder.Path()));
    int partial = RawConnect(ServiceSocket(m_folder.Path()));
    ASSERT_GE(silent, 0);
    ASSERT_GE(partial, 0);
    ASSERT_TRUE(SendBytes(partial, ConnectFrame().substr(0, 10)));

    Loop loop;
    ASSERT_TRUE(loop.Serve([&] { return ddeml_detail::OpenConnections() == nBefore + 2; }, 2000));
    const auto start = Clock::now();
    ASSERT_TRUE(loop.Serve([&] { return ddeml_detail::OpenConnections() == nBefore; }, 10000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000)) << "given a little time";
    EXPECT_TRUE(HungUp(silent));
    EXPECT_TRUE(HungUp(partial));
    EXPECT_LT(loop.nWakeups, 200) << "waiting for them costs no busy turns";
    ::close(silent);
    ::close(partial);
}

// A crowded service closes connections that have not said Connect yet; a client that was slow to
// say it must try again rather than fail. The service here is a raw socket that hangs up on the
// first connection and accepts the second.
TEST_F(DdemlBoundsTest, AClientClosedBeforeItsAnswerTriesAgain)
{
    const std::string path = m_folder.File("bounds@1-raw.sock");
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    ChildProcess client;
    ASSERT_TRUE(client.Fork(
        [&]
        {
            ::close(listener);
            DWORD id = 0;
            if (DdeInitialize(&id, QuietCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
                return 10;
            HSZ service = DdeCreateStringHandleA(id, kService, CP_WINANSI);
            HSZ topic = DdeCreateStringHandleA(id, "Data", CP_WINANSI);
            return DdeConnect(id, service, topic, nullptr) ? 0 : 11;
        }));

    auto acceptWithin = [&](int nMs)
    {
        pollfd p{listener, POLLIN, 0};
        return ::poll(&p, 1, nMs) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
    };
    int first = acceptWithin(3000);
    ASSERT_GE(first, 0);
    ::close(first);

    int second = acceptWithin(3000);
    ASSERT_GE(second, 0) << "the client came back";
    std::string input;
    ddeml_detail::Frame hello;
    char buf[4096];
    while (ddeml_detail::DecodeFrame(input, hello) == ddeml_detail::DecodeResult::Incomplete)
    {
        pollfd p{second, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 3000), 1);
        ssize_t n = ::recv(second, buf, sizeof(buf), 0);
        ASSERT_GT(n, 0);
        input.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(hello.type, ddeml_detail::FrameType::Connect);
    ddeml_detail::Frame ack;
    ack.type = ddeml_detail::FrameType::ConnectAck;
    ack.nStatus = 1;
    ASSERT_TRUE(SendBytes(second, ddeml_detail::EncodeFrame(ack)));

    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client.TryWait() < 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(client.TryWait(), 0) << "the second try was answered and taken";
    ::close(second);
    ::close(listener);
}

TEST_F(DdemlBoundsTest, IdleConnectionsPastTheDescriptorLimitNeitherSpinNorLockOut)
{
    ChildProcess good;
    ForkWaitingClient(good, 3000);
    int flooded[2];
    ASSERT_EQ(::pipe(flooded), 0);
    ASSERT_TRUE(StartService(m_idServer));
    const std::string path = ServiceSocket(m_folder.Path());

    // The flood comes from a child with the usual limit: it keeps opening connections that say
    // nothing, far more than this process may hold.
    ChildProcess flood;
    ASSERT_TRUE(flood.Fork(
        [&]
        {
            std::vector<int> fds;
            const auto until = Clock::now() + std::chrono::seconds(20);
            bool bTold = false;
            while (Clock::now() < until)
            {
                int fd = fds.size() < 600 ? RawConnect(path, true) : -1;
                if (fd >= 0)
                    fds.push_back(fd);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (!bTold && fds.size() >= 150)
                {
                    bTold = true;
                    ::write(flooded[1], "f", 1);
                }
            }
            return 0;
        }));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    int nOpen = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++nOpen;
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(nOpen + 12);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    Loop loop;
    char c;
    bool bFlooded = false;
    loop.Serve(
        [&]
        {
            pollfd p{flooded[0], POLLIN, 0};
            bFlooded = ::poll(&p, 1, 0) > 0 && ::read(flooded[0], &c, 1) == 1;
            return bFlooded;
        },
        10000);
    EXPECT_TRUE(bFlooded) << "the flood got past the limit";
    Go();
    EXPECT_TRUE(loop.Serve([&] { return good.TryWait() >= 0; }, 8000));
    EXPECT_EQ(good.TryWait(), 0) << "a well-formed client is answered while the flood goes on";

    // With the flood still there, a listener left readable while accept fails would wake the
    // loop thousands of times a second.
    loop.nWakeups = 0;
    loop.Serve([] { return false; }, 1000);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_LT(loop.nWakeups, 300);
    ::close(flooded[0]);
    ::close(flooded[1]);
}

TEST_F(DdemlBoundsTest, OversizedAndUnfinishedFramesKeepMemoryBounded)
{
    ChildProcess good;
    ForkWaitingClient(good, 3000);
    ASSERT_TRUE(StartService(m_idServer));
    const std::string path = ServiceSocket(m_folder.Path());
    const size_t nBefore = ddeml_detail::OpenConnections();

    // A frame that says it is larger than any frame may be: refused before its body comes.
    int oversized = RawConnect(path);
    ASSERT_GE(oversized, 0);
    std::string header(4, '\0');
    const std::uint32_t nTooBig = ddeml_detail::kMaxFrameBody + 1;
    std::memcpy(header.data(), &nTooBig, 4);
    ASSERT_TRUE(SendBytes(oversized, ConnectFrame() + header));
    Loop loop;
    EXPECT_TRUE(loop.Serve([&] { return HungUp(oversized); }, 3000));
    ::close(oversized);

    // Twelve conversations each begin a frame of the largest size and never finish it: 11 MB
    // together, more than all connections may hold.
    ChildProcess senders;
    ASSERT_TRUE(senders.Fork(
        [&]
        {
            std::vector<int> fds;
            std::string partial(4, '\0');
            const std::uint32_t nBody = ddeml_detail::kMaxFrameBody;
            std::memcpy(partial.data(), &nBody, 4);
            partial += std::string(900 * 1024, 'x');
            for (int i = 0; i < 12; ++i)
            {
                int fd = RawConnect(path);
                if (fd < 0)
                    return 1;
                fds.push_back(fd);
                SendBytes(fd, ConnectFrame() + partial); // may be cut off: that is the point
            }
            std::this_thread::sleep_for(std::chrono::seconds(30));
            return 0;
        }));
    // While they are held, a well-behaved client is answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Go();
    EXPECT_TRUE(loop.Serve([&] { return good.TryWait() >= 0; }, 5000));
    EXPECT_EQ(good.TryWait(), 0);
    // The unfinished frames run out of time and their conversations end.
    EXPECT_TRUE(loop.Serve([&] { return ddeml_detail::OpenConnections() == nBefore; }, 15000));
    EXPECT_LE(loop.nMostHeld, 8 * ddeml_detail::kMaxFrameBody);
    EXPECT_EQ(ddeml_detail::HeldBytes(), 0u);
}

// Without a safe runtime folder the sockets go to a folder in the user's private home, whatever
// the home's length: a folder another user made first at the old shared place in /tmp does not
// keep the service from starting, and a client finds the service the same way. When no private
// place exists, nothing in /tmp is used and the reason names the home. Each case runs in a child
// with a /tmp of its own (a private mount), so the machine's /tmp is never touched; it needs the
// rights to make one, else it is skipped.
TEST(DdeRuntimeFolder, NeverFallsBackToAFolderAnotherUserCanMakeFirst)
{
    struct Case
    {
        const char* pszName;
        size_t nHomeNameLength; // a folder name of this length inside the home
        mode_t homeMode;
        const char* pszRuntime; // XDG_RUNTIME_DIR, or none
        bool bStarts;
    };
    const Case cases[] = {
        {"short home", 0, 0700, nullptr, true},
        {"home too long for a socket address", 150, 0700, nullptr, true},
        {"runtime folder that others can write to", 0, 0700, "/tmp", true},
        {"home open to others", 0, 0777, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ChildProcess child;
        ASSERT_TRUE(child.Fork(
            [&c]
            {
                if (::unshare(CLONE_NEWNS) != 0 ||
                    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
                    return 77;
                // Another user's folder where the sockets used to go.
                const std::string squat = "/tmp/welvetrix-dde-" + std::to_string(::geteuid());
                if (::mkdir(squat.c_str(), 0755) != 0 || ::chown(squat.c_str(), 65534, 65534) != 0)
                    return 77;
                char szHome[] = "/tmp/home-XXXXXX";
                if (!::mkdtemp(szHome))
                    return 2;
                std::string home = szHome;
                if (c.nHomeNameLength > 0)
                {
                    home += "/" + std::string(c.nHomeNameLength, 'h');
                    if (::mkdir(home.c_str(), 0700) != 0)
                        return 2;
                }
                ::chmod(home.c_str(), c.homeMode);
                ::setenv("HOME", home.c_str(), 1);
                if (c.pszRuntime)
                    ::setenv("XDG_RUNTIME_DIR", c.pszRuntime, 1);
                else
                    ::unsetenv("XDG_RUNTIME_DIR");
                ::unsetenv("WELVETRIX_DDE_DIR");

                DWORD id = 0;
                if (!c.bStarts)
                {
                    CRuntimeFolder folder;
                    const bool bSaysWhy =
                        !folder.Open() &&
                        folder.GetProblem().find(home + " can be changed by other users") !=
                            std::string::npos;
                    return !StartService(id) && bSaysWhy ? 0 : 8;
                }
                if (!StartService(id))
                    return 3;
                bool bInHome = false;
                for (const auto& entry : std::filesystem::directory_iterator(home))
                {
                    struct stat st
                    {
                    };
                    if (::lstat(entry.path().c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                        st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700 &&
                        !ServiceSocket(entry.path()).empty())
                        bInHome = true;
                }
                if (!bInHome)
                    return 4;
                ChildProcess client;
                if (!client.Fork([] { return AskSmall(3000); }))
                    return 5;
                if (!ServeDdeUntil([&] { return client.TryWait() >= 0; }, 8000))
                    return 6;
                return client.TryWait() == 0 ? 0 : 7;
            }));
        int nExit = -1;
        for (int i = 0; i < 1000 && (nExit = child.TryWait()) < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (nExit == 77)
            GTEST_SKIP() << "no private /tmp can be made here";
        EXPECT_EQ(nExit, 0);
    }
}
