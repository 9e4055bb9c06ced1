// Only one program runs per user: a later start asks the running one to come to the front and
// ends. The later starts are real processes (app_second_instance) on the same runtime folder.

#include "AppTestSupport.h"
#include "app/InstanceGuard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr char kGuardName[] = "CWelvetrixApp_PreventSecondInstance";
using Clock = std::chrono::steady_clock;

// One start of the program in a process of its own, and what it printed. Uses no test macros, so
// that a forked child can run it too.
class ProbeRun
{
public:
    ProbeRun() = default;
    ProbeRun(const ProbeRun&) = delete;
    ProbeRun& operator=(const ProbeRun&) = delete;
    ~ProbeRun()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_outFd >= 0)
            ::close(m_outFd);
    }

    // extraEnv entries ("NAME=value") are added to this process's environment; with goFd >= 0
    // the program waits until that pipe is closed before it starts.
    bool Start(const std::vector<std::string>& extraEnv = {}, int goFd = -1)
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> env = extraEnv;
        if (goFd >= 0)
            env.push_back("WELVETRIX_PROBE_GO_FD=3");
        for (char** p = environ; *p != nullptr; ++p)
            env.push_back(*p);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        if (goFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, goFd, 3);
        char arg0[] = "app_second_instance";
        char arg1[] = "secret|";
        char* argv[] = {arg0, arg1, nullptr};
        const int nError =
            posix_spawn(&m_pid, SECOND_INSTANCE_PROGRAM, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        m_outFd = pipeFds[0];
        if (nError != 0)
            m_pid = -1;
        return nError == 0;
    }

    // Reads what the program prints until the text shows or the time is up.
    bool WaitFor(const std::string& text, int nTimeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (output.find(text) == std::string::npos && Clock::now() < deadline)
            if (!ReadSome(20))
                break;
        return output.find(text) != std::string::npos;
    }

    // Waits for the end, serving the guard as the first program's event loop would; a program
    // that does not end in time is killed. The exit code, or -1.
    int Finish(CInstanceGuard* pServing = nullptr, int nTimeoutMs = 30000)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(nTimeoutMs);
        int status = 0;
        while (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0)
        {
            if (Clock::now() > deadline)
            {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                m_pid = -1;
                return -1;
            }
            pollfd p{pServing != nullptr ? pServing->GetEventFd() : -1, POLLIN, 0};
            if (pServing != nullptr && ::poll(&p, 1, 10) > 0)
                pServing->ServiceRequests();
            ReadSome(pServing != nullptr ? 0 : 10);
        }
        m_pid = -1;
        while (ReadSome(0))
        {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;

private:
    // FALSE once the program's output has ended.
    bool ReadSome(int nWaitMs)
    {
        pollfd p{m_outFd, POLLIN, 0};
        if (::poll(&p, 1, nWaitMs) <= 0)
            return true;
        char buffer[256];
        const ssize_t n = ::read(m_outFd, buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<size_t>(n));
        return n > 0;
    }

    pid_t m_pid = -1;
    int m_outFd = -1;
};

struct SecondRun
{
    int nExitCode = -1;
    std::string output;
};

SecondRun RunSecondInstance(CInstanceGuard* pServing)
{
    ProbeRun probe;
    EXPECT_TRUE(probe.Start());
    SecondRun run;
    run.nExitCode = probe.Finish(pServing);
    run.output = probe.output;
    return run;
}

std::string GuardFolder()
{
    CRuntimeFolder folder;
    EXPECT_TRUE(folder.Open()) << folder.GetProblem();
    return folder.GetPath();
}

int ConnectTo(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

TEST_F(AppTest, SecondInstanceHandsOverToTheFirstAndEnds)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    ASSERT_TRUE(Start("secret|"));
    ASSERT_TRUE(app->GetInstanceGuard().HoldsLock());
    ASSERT_GE(app->GetInstanceGuard().GetEventFd(), 0);

    SecondRun run = RunSecondInstance(&app->GetInstanceGuard());

    EXPECT_EQ(run.nExitCode, 0);
    EXPECT_EQ(run.output, "handed over\n");
    ASSERT_EQ(backend.raised.size(), 1u);
    EXPECT_EQ(backend.raised[0], app->m_pMainWnd->GetSafeHwnd());
}

// A first program still at its connection dialog has no main window; the later start ends all the
// same, and the first brings forward what it shows.
TEST_F(AppTest, FirstInstanceWithoutMainWindowStillEndsTheSecond)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(WndKind::Dialog, WS_POPUP | WS_VISIBLE, "Connect",
                                CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(app->GetInstanceGuard().Acquire(kGuardName));
    app->GetInstanceGuard().SetRaiseHandler([this] { return app->RaiseMainWindow(); });

    SecondRun run = RunSecondInstance(&app->GetInstanceGuard());

    EXPECT_EQ(run.output, "handed over\n");
    ASSERT_EQ(backend.raised.size(), 1u);
    EXPECT_EQ(backend.raised[0], dialog.GetSafeHwnd());
    dialog.DestroyWindow();
}

// The holder of the lock may be a moment away from its socket, or ending: a later start waits for
// the socket and asks, or takes the lock once it is free.
TEST_F(AppTest, LaterStartWaitsForTheHolderOfTheLock)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    const std::string folder = GuardFolder();
    const std::string lockPath = folder + "/" + kGuardName + ".lock";
    const std::string socketPath = folder + "/" + kGuardName + ".sock";
    struct Case
    {
        const char* pszName;
        bool bHolderEnds; // else it makes its socket late and answers
        const char* pszOutput;
    };
    const Case cases[] = {
        {"the holder makes its socket late", false, "handed over\n"},
        {"the holder ends", true, "started\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
        ::unlink(socketPath.c_str());
        ProbeRun probe;
        ASSERT_TRUE(probe.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(700));

        std::string request;
        if (c.bHolderEnds)
            ::close(lockFd);
        else
        {
            int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
            ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            ASSERT_EQ(::listen(listenFd, 4), 0);
            pollfd p{listenFd, POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the later start did not ask";
            const int peer = ::accept(listenFd, nullptr, nullptr);
            char buffer[16] = {};
            p = {peer, POLLIN, 0};
            if (::poll(&p, 1, 5000) == 1)
                request.assign(buffer, static_cast<size_t>(std::max<ssize_t>(
                                           ::recv(peer, buffer, sizeof buffer, 0), 0)));
            ::send(peer, "Y", 1, MSG_NOSIGNAL);
            ::close(peer);
            ::close(listenFd);
            ::unlink(socketPath.c_str());
        }
        EXPECT_EQ(probe.Finish(), 0);
        EXPECT_EQ(probe.output, c.pszOutput);
        if (!c.bHolderEnds)
        {
            EXPECT_EQ(request, "raise\n");
            ::close(lockFd);
        }
    }
}

// Two starts at the same moment, ten times: exactly one runs each time, and the other asked it
// to come forward.
TEST_F(AppTest, OfTwoSimultaneousStartsExactlyOneRuns)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    for (int nPair = 0; nPair < 10; ++nPair)
    {
        SCOPED_TRACE("pair " + std::to_string(nPair));
        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        ProbeRun a, b;
        ASSERT_TRUE(a.Start({"WELVETRIX_PROBE_STAY_MS=8000"}, go[0]));
        ASSERT_TRUE(b.Start({"WELVETRIX_PROBE_STAY_MS=8000"}, go[0]));
        ::close(go[0]);
        ::close(go[1]); // both start now
        EXPECT_EQ(a.Finish(), 0);
        EXPECT_EQ(b.Finish(), 0);
        std::vector<std::string> outputs = {a.output, b.output};
        std::sort(outputs.begin(), outputs.end());
        EXPECT_EQ(outputs, (std::vector<std::string>{"handed over\n", "started\nasked\n"}));
    }
}

TEST_F(AppTest, LockOfAnEndedProgramIsTakenOver)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    {
        CInstanceGuard ended;
        ASSERT_TRUE(ended.Acquire(kGuardName));
    }
    SecondRun run = RunSecondInstance(nullptr);
    EXPECT_EQ(run.output, "started\n");
}

// Without a runtime folder and with a home too long for a socket address, the program still meets
// its later starts in a folder of its own: folders another user made first in /tmp, where the
// guard and the DDE sockets used to go, change nothing. Runs in a child with a /tmp of its own (a
// private mount, with what the run needs from the machine's /tmp mounted back in: the test's
// folder, and the build tree when it lies there, as in a clone made in /tmp), so the machine's
// /tmp is never touched; it needs the rights to make one (and a /mnt to pass the old /tmp
// through), else it is skipped.
TEST_F(AppTest, SquattedTmpFoldersWithALongHomeDoNotKeepTheProgramFromStarting)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    const std::string world = World().folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The machine's /tmp is kept at /mnt while /tmp is replaced; the top folders of /tmp that
        // hold the test's folder or the program run are then mounted back in place.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("/tmp", "/mnt", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
            ::_exit(77);
        for (const std::filesystem::path& path :
             {std::filesystem::path(world), std::filesystem::path(SECOND_INSTANCE_PROGRAM)})
        {
            const std::filesystem::path relative = path.lexically_relative("/tmp");
            if (relative.empty() || *relative.begin() == "..")
                continue;
            const std::string top = *relative.begin();
            if (::mkdir(("/tmp/" + top).c_str(), 0700) != 0)
            {
                if (errno == EEXIST)
                    continue; // both lie in one top folder, mounted back already
                ::_exit(77);
            }
            if (::mount(("/mnt/" + top).c_str(), ("/tmp/" + top).c_str(), nullptr, MS_BIND,
                        nullptr) != 0)
                ::_exit(77);
        }
        const std::string uid = std::to_string(::geteuid());
        for (const std::string& squat : {"/tmp/welvetrix-dde-" + uid, "/tmp/welvetrix-" + uid})
            if (::mkdir(squat.c_str(), 0755) != 0 || ::chown(squat.c_str(), 65534, 65534) != 0)
                ::_exit(77);
        char szHome[] = "/tmp/home-XXXXXX";
        if (!::mkdtemp(szHome))
            ::_exit(2);
        const std::string home = std::string(szHome) + "/" + std::string(120, 'h');
        if (::mkdir(home.c_str(), 0700) != 0)
            ::_exit(2);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("WELVETRIX_DDE_DIR");

        // The probes end (or are killed) before the child does.
        auto run = []
        {
            ProbeRun first, second;
            if (!first.Start({"WELVETRIX_PROBE_STAY_MS=20000"}) ||
                !first.WaitFor("started\n", 30000))
                return 3;
            if (!second.Start() || second.Finish() != 0 || second.output != "handed over\n")
                return 4;
            if (first.Finish() != 0 || first.output != "started\nasked\n")
                return 5;
            return 0;
        };
        ::_exit(run());
    }
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (::waitpid(child, &status, WNOHANG) == 0)
    {
        if (Clock::now() > deadline)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const int nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (nExit == 77)
        GTEST_SKIP() << "no private /tmp can be made here";
    EXPECT_EQ(nExit, 0);
}

// The event loop outlives the application object in the window tests: a watch left on the guard's
// closed socket would call into the destroyed object whenever the number is reused.
TEST_F(AppTest, EndedProgramStopsWatchingItsGuardSocket)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    ASSERT_TRUE(Start("secret|"));
    const int fd = app->GetInstanceGuard().GetEventFd();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(backend.watched.count(fd), 1u);

    app->m_pMainWnd->DestroyWindow();
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(backend.watched.count(fd), 0u);
}

// A later start that connects and then says nothing (or half of its request) must not hold the
// first program's window thread: it is left waiting while others are answered, and closed once
// its time is up.
TEST_F(AppTest, SilentLaterStartIsNotWaitedFor)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    CInstanceGuard first;
    int nRaised = 0;
    first.SetRaiseHandler(
        [&nRaised]
        {
            ++nRaised;
            return TRUE;
        });
    ASSERT_TRUE(first.Acquire(kGuardName));
    const std::string path = first.GetFolder().GetPath() + "/" + kGuardName + ".sock";

    std::vector<int> silent;
    for (int i = 0; i < 3; ++i)
    {
        const int fd = ConnectTo(path);
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    ASSERT_EQ(::send(silent[0], "rai", 3, MSG_NOSIGNAL), 3);

    const auto start = Clock::now();
    first.ServiceRequests();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500))
        << "the window thread does not wait for them";

    SecondRun run = RunSecondInstance(&first);
    EXPECT_EQ(run.output, "handed over\n") << "a real later start is answered meanwhile";
    EXPECT_EQ(nRaised, 1);

    // Their time runs out on a timer, so the event loop is woken to close them.
    auto closed = [](int fd)
    {
        char c;
        return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
    };
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!std::all_of(silent.begin(), silent.end(), closed) && Clock::now() < deadline)
    {
        pollfd p{first.GetEventFd(), POLLIN, 0};
        if (::poll(&p, 1, 50) > 0)
            first.ServiceRequests();
    }
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), closed));
    EXPECT_EQ(nRaised, 1);
    for (int fd : silent)
        ::close(fd);
}
