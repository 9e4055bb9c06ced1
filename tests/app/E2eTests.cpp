// The program on a real display (Xvfb): it starts on the sample database, opens a LAS file from
// the corpus, leaves pictures of its main window in the build folder, and ends on a signal as when
// its window is closed.

#include "E2eSupport.h"
#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
// What a program's DDE socket names hold of its process: "@<pid>-". Appended piece by piece: the
// same string made with operator+ draws a false -Wrestrict warning from GCC 12.
std::string ProcessMarker(pid_t pid)
{
    std::string strMarker = "@";
    strMarker += std::to_string(pid);
    strMarker += '-';
    return strMarker;
}
} // namespace

TEST(ProgramOnDisplay, StartsOnTheSampleDatabaseAndOpensALasFile)
{
    SKIP_WITHOUT_DATABASES();
    RegisterWelvetrixResources();
    const std::string settings = World().folder + "/e2e.ini";
    std::ofstream(settings) << DirectOpenSettings(kSampleDsn, "korvelin");
    ::setenv("KORVELIN_INI", settings.c_str(), 1);

    WxBackend& backend = E2eBackend();
    ScriptedWxHooks hooks;
    auto app = std::make_unique<TestApp>();
    hooks.filePaths.push_back(""); // the file dialog the program opens at start: Cancel
    ASSERT_TRUE(StartApp(*app, "sample|"));
    ASSERT_NE(app->m_pDatabase, nullptr);
    auto* pFrame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    Settle(backend, 300);

    const std::string las = CorpusFile("1.2/sample.las");
    hooks.filePaths.push_back(las.c_str());
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    Settle(backend, 500);

    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
    auto* pDoc = dynamic_cast<CWelvetrixDoc*>(pFrame->GetActiveDocument());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_las.GetFilePath(), las.c_str());
    EXPECT_GT(pDoc->m_las.GetSectionCount(), 0);

    const std::string shot = SaveShot(backend, pFrame->GetSafeHwnd(), "welvetrix-main-window");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(fs::file_size(shot), 1000u);

    pFrame->DestroyWindow();
    app->ExitInstance();
    app.reset();
}

// The real program file: it starts past its DDE server (so connected and checked), and the
// password given on its command line no longer shows in the process's arguments.
TEST(ProgramOnDisplay, RealProgramStartsAndHidesThePassword)
{
    SKIP_WITHOUT_DATABASES();
    const std::string settings = World().folder + "/program.ini";
    std::ofstream(settings) << DirectOpenSettings(kSampleDsn, "korvelin");
    ::setenv("KORVELIN_INI", settings.c_str(), 1);

    char arg0[] = "welvetrix";
    char arg1[] = "topsecret|";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, WELVETRIX_PROGRAM, nullptr, nullptr, argv, environ), 0);

    const std::string marker = ProcessMarker(pid);
    bool bServing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!bServing && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the program ended during start-up";
        for (const auto& entry : fs::directory_iterator(World().folder + "/dde"))
            bServing =
                bServing || entry.path().filename().string().find(marker) != std::string::npos;
    }
    EXPECT_TRUE(bServing) << "the program did not reach its DDE server";
    const std::string cmdline = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    EXPECT_EQ(cmdline.find("topsecret"), std::string::npos);
    EXPECT_EQ(cmdline.find("welvetrix"), 0u);

    // A picture of the whole virtual screen once the start-up picture has gone, when the tool for
    // it is there.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const std::string shot = std::string(WELVETRIX_SCREENSHOT_DIR) + "/welvetrix-program.png";
    std::system(("command -v import >/dev/null && import -window root '" + shot + "'").c_str());

    // A second start hands over to this one through its event loop and ends at once.
    pid_t second = 0;
    ASSERT_EQ(posix_spawn(&second, WELVETRIX_PROGRAM, nullptr, nullptr, argv, environ), 0);
    int status = -1;
    const auto secondDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (::waitpid(second, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < secondDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (std::chrono::steady_clock::now() >= secondDeadline)
    {
        ::kill(second, SIGKILL);
        ::waitpid(second, &status, 0);
        ADD_FAILURE() << "the second start did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first program ended";

    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

namespace
{
// The program started in a folder of the test's when one is given (its file dialog opens there).
pid_t StartProgram(const char* pszCommandLine, const std::string& folder = std::string())
{
    char arg0[] = "welvetrix";
    std::string arg1 = pszCommandLine;
    char* argv[] = {arg0, arg1.empty() ? nullptr : arg1.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int nError = posix_spawn(&pid, WELVETRIX_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return nError == 0 ? pid : -1;
}

// The socket files in the folder where the programs meet: the guard's and the DDE services'.
std::vector<std::string> SocketFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(World().folder + "/dde"))
        if (entry.path().extension() == ".sock")
            names.push_back(entry.path().filename().string());
    return names;
}

bool HasFile(const std::vector<std::string>& names, const std::string& part)
{
    return std::any_of(names.begin(), names.end(),
                       [&part](const std::string& name)
                       { return name.find(part) != std::string::npos; });
}

// Waits until a socket file whose name holds part shows; false when the program ended first.
bool WaitForSocket(pid_t pid, const std::string& part)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (HasFile(SocketFiles(), part))
            return true;
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Whether a window of the program with this caption is on the display. The window is another
// process's: the display's own list of windows is asked.
bool ProgramWindowShown(const std::string& caption)
{
    std::string tree;
    if (FILE* pList = ::popen("xwininfo -root -tree 2>/dev/null", "r"))
    {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pList)) > 0;)
            tree.append(buffer, n);
        ::pclose(pList);
    }
    return tree.find("\"" + caption + "\": (\"welvetrix\"") != std::string::npos;
}

// Waits until the program shows (or no longer shows) a window with this caption; false when the
// program ended first or the wait was too long.
bool WaitForWindow(pid_t pid, const std::string& caption, bool bShown = true)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (ProgramWindowShown(caption) == bShown)
            return true;
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The exit status once the program ended by itself within a few seconds, or -1 when it had to be
// killed.
int WaitForEnd(pid_t pid)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status;
}

// Past the file dialog the program opens at start, at its main window: the dialog is cancelled
// with the key typed at it. Without a window manager the keys go to the window under the pointer:
// a click in the middle of the screen (the dialog's list) puts the pointer there, and later on the
// main window.
bool CancelStartDialog(WxBackend& backend, pid_t pid)
{
    if (!WaitForWindow(pid, "Open") || !backend.QueueClick(backend.WorkArea().CenterPoint()))
        return false;
    Settle(backend, 200);
    backend.SimulateKey(VK_ESCAPE);
    if (!WaitForWindow(pid, "Open", false) || !WaitForWindow(pid, " - Welvetrix"))
        return false;
    Settle(backend, 500);
    return true;
}
} // namespace

// A kill, Ctrl+C or a closed terminal ends the program as closing its window does: no socket is
// left behind and the settings are saved (the recent-file list is written back, closing the gap
// left in it here). A program killed outright leaves its sockets; the next start removes them.
// One signal ends it whatever box or dialog is open then: at start-up, before the main loop runs,
// and in front of the main window, from inside the modal loop of a box or a dialog.
TEST(ProgramOnDisplay, SignalsEndTheProgramAsClosingItsWindowDoes)
{
    SKIP_WITHOUT_DATABASES();
    WxBackend& backend = E2eBackend();
    const std::string settings = World().folder + "/signals.ini";
    ::setenv("KORVELIN_INI", settings.c_str(), 1);
    const std::string guardSocket = "CWelvetrixApp_PreventSecondInstance.sock";
    // A file the program refuses (it has no LAS sections), alone in its folder: the file dialog
    // opens there and shows it first.
    const std::string refusedFolder = World().folder + "/refused";
    fs::create_directories(refusedFolder);
    std::ofstream(refusedFolder + "/refused.las") << "not a LAS file\n";

    std::ofstream(settings) << DirectOpenSettings(kSampleDsn, "korvelin");
    const pid_t killed = StartProgram("sample|");
    ASSERT_GT(killed, 0);
    const std::string killedMarker = ProcessMarker(killed);
    ASSERT_TRUE(WaitForSocket(killed, killedMarker));
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ASSERT_TRUE(HasFile(SocketFiles(), killedMarker));
    ASSERT_TRUE(HasFile(SocketFiles(), guardSocket));

    enum class At
    {
        MainWindow,       // the program has started (its file dialog is open)
        ConnectionDialog, // it waits at its connection dialog
        SetupBox,         // start-up: the box of a database without its set-up row
        AboutBox,         // the About box, opened from the main window's menu
        RefusedFileBox    // the box of a LAS file refused, opened from the main window
    };
    struct Case
    {
        const char* pszName;
        int nSignal;
        At at;
    };
    const Case cases[] = {
        {"SIGTERM at the main window", SIGTERM, At::MainWindow},
        {"SIGHUP at the main window", SIGHUP, At::MainWindow},
        {"SIGINT at the connection dialog", SIGINT, At::ConnectionDialog},
        {"SIGTERM at the set-up check's box at start-up", SIGTERM, At::SetupBox},
        {"SIGTERM at the About box", SIGTERM, At::AboutBox},
        {"SIGTERM at the box of a refused LAS file", SIGTERM, At::RefusedFileBox},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);

        const bool bMainWindow = c.at != At::ConnectionDialog && c.at != At::SetupBox;
        std::ofstream(settings) << DirectOpenSettings(c.at == At::SetupBox ? kOtherDsn : kSampleDsn,
                                                      "korvelin",
                                                      "[Recent File List]\nFile2=/data/x.las\n");
        const pid_t pid = StartProgram(c.at == At::ConnectionDialog ? "" : "sample|",
                                       c.at == At::RefusedFileBox ? refusedFolder : "");
        ASSERT_GT(pid, 0);
        // Where the signal finds the program; false when it never got there.
        const auto bringUp = [&]() -> bool
        {
            switch (c.at)
            {
            case At::MainWindow:
                return WaitForSocket(pid, ProcessMarker(pid));
            case At::ConnectionDialog:
                if (!WaitForSocket(pid, guardSocket))
                    return false;
                std::this_thread::sleep_for(std::chrono::seconds(2));
                return true;
            case At::SetupBox:
                return WaitForWindow(pid, "Security Error");
            case At::AboutBox:
                if (!CancelStartDialog(backend, pid))
                    return false;
                backend.SimulateKey('h', FALT);
                backend.SimulateKey('a');
                return WaitForWindow(pid, "About Welvetrix");
            case At::RefusedFileBox:
                if (!CancelStartDialog(backend, pid))
                    return false;
                backend.SimulateKey('o', FCONTROL);
                if (!WaitForWindow(pid, "Open"))
                    return false;
                Settle(backend, 500);
                backend.SimulateKey(VK_DOWN);
                backend.SimulateKey(VK_RETURN);
                return WaitForWindow(pid, "Error reading file");
            }
            return false;
        };
        if (!bringUp())
        {
            ADD_FAILURE() << "the program did not get there";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            continue;
        }
        EXPECT_FALSE(HasFile(SocketFiles(), killedMarker)) << "left by the killed program";

        ::kill(pid, c.nSignal);
        const int status = WaitForEnd(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        std::string left;
        for (const std::string& name : SocketFiles())
            left += name + " ";
        EXPECT_EQ(left, "") << "sockets left behind";
        if (bMainWindow)
        {
            const std::string recent = SectionText(ReadFile(settings), "Recent File List");
            EXPECT_NE(recent.find("File1=/data/x.las"), std::string::npos) << recent;
            EXPECT_EQ(recent.find("File2="), std::string::npos) << recent;
        }
    }
}

// A dialog of the program's own waits as its main window does, asleep until something happens.
// Each time the program's main thread goes to sleep counts as a voluntary context switch of it:
// over the same stretch of waiting, the About box may not make it sleep (and so wake) more often
// than the idle main window does.
TEST(ProgramOnDisplay, TheAboutBoxWaitsAsIdleAsTheMainWindow)
{
    SKIP_WITHOUT_DATABASES();
    WxBackend& backend = E2eBackend();
    const std::string settings = World().folder + "/idle.ini";
    std::ofstream(settings) << DirectOpenSettings(kSampleDsn, "korvelin");
    ::setenv("KORVELIN_INI", settings.c_str(), 1);
    const pid_t pid = StartProgram("sample|");
    ASSERT_GT(pid, 0);
    const auto sleepsOver = [pid](std::chrono::milliseconds wait)
    {
        const auto count = [pid]
        {
            const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
            const std::string key = "voluntary_ctxt_switches:";
            const size_t at = status.find(key);
            return at == std::string::npos ? -1L : std::atol(status.c_str() + at + key.size());
        };
        const long nBefore = count();
        std::this_thread::sleep_for(wait);
        return count() - nBefore;
    };
    constexpr std::chrono::milliseconds kWait(2000);
    bool bThere = CancelStartDialog(backend, pid);
    EXPECT_TRUE(bThere) << "the main window did not show";
    if (bThere)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long nMainWindow = sleepsOver(kWait);
        backend.SimulateKey('h', FALT);
        backend.SimulateKey('a');
        bThere = WaitForWindow(pid, "About Welvetrix");
        EXPECT_TRUE(bThere) << "the About box did not show";
        if (bThere)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            const long nAboutBox = sleepsOver(kWait);
            // A loop that polls wakes about 40 times in the stretch; a few wakes more than the
            // main window's are the display's late answers on a loaded machine.
            EXPECT_LE(nAboutBox, nMainWindow + 10)
                << "the main window slept " << nMainWindow << " times, the About box " << nAboutBox;
            backend.SimulateKey(VK_ESCAPE);
            EXPECT_TRUE(WaitForWindow(pid, "About Welvetrix", false)) << "the About box stayed";
        }
    }
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitForEnd(pid), 0);
}
