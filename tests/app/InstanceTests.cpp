// Only one program runs per user: a second start asks the first to come to the front and ends.
// The second start is a real second process (app_second_instance) on the same runtime folder.

#include "AppTestSupport.h"
#include "app/InstanceGuard.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
struct SecondRun
{
    int nExitCode = -1;
    std::string output;
};

// Runs the second process while serving the guard's socket, as the first program's event loop does.
SecondRun RunSecondInstance(CInstanceGuard* pServing)
{
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string program = SECOND_INSTANCE_PROGRAM;
    char arg0[] = "app_second_instance";
    char arg1[] = "secret|";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);

    SecondRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the second instance did not end";
            break;
        }
        pollfd p{pServing != nullptr ? pServing->GetEventFd() : -1, POLLIN, 0};
        if (pServing != nullptr && ::poll(&p, 1, 10) > 0)
            pServing->ServiceRequests();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    run.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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

TEST_F(AppTest, FirstInstanceWithoutMainWindowLetsTheSecondRun)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    // A first program still at its connection dialog has no main window to show.
    CInstanceGuard first;
    first.SetRaiseHandler([] { return FALSE; });
    ASSERT_TRUE(first.Acquire("CWelvetrixApp_PreventSecondInstance"));

    SecondRun run = RunSecondInstance(&first);

    EXPECT_EQ(run.output, "started\n");
    EXPECT_TRUE(backend.raised.empty());
}

TEST_F(AppTest, LockOfAnEndedProgramIsTakenOver)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    {
        CInstanceGuard ended;
        ASSERT_TRUE(ended.Acquire("CWelvetrixApp_PreventSecondInstance"));
    }
    SecondRun run = RunSecondInstance(nullptr);
    EXPECT_EQ(run.output, "started\n");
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
    ASSERT_TRUE(first.Acquire("CWelvetrixApp_PreventSecondInstance"));
    std::string folder;
    ASSERT_TRUE(CInstanceGuard::PrepareFolder(folder));
    const std::string path = folder + "/CWelvetrixApp_PreventSecondInstance.sock";

    std::vector<int> silent;
    for (int i = 0; i < 3; ++i)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        silent.push_back(fd);
    }
    ASSERT_EQ(::send(silent[0], "rai", 3, MSG_NOSIGNAL), 3);

    const auto start = std::chrono::steady_clock::now();
    first.ServiceRequests();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::all_of(silent.begin(), silent.end(), closed) &&
           std::chrono::steady_clock::now() < deadline)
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
