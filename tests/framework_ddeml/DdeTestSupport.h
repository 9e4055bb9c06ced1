#pragma once
// Helpers for tests that talk DDE across processes: a private socket folder per test, child
// processes (forked or started from a program), and serving DDE while waiting for something.

#include "framework/ddeml/Ddeml.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ddetest
{
// Each test gets its own folder so tests running side by side never see each other's services.
class PrivateDdeFolder
{
public:
    PrivateDdeFolder()
    {
        char szTemplate[] = "/tmp/wvdde-XXXXXX";
        m_strPath = ::mkdtemp(szTemplate);
        ::setenv("WELVETRIX_DDE_DIR", m_strPath.c_str(), 1);
    }
    ~PrivateDdeFolder()
    {
        ::unsetenv("WELVETRIX_DDE_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    PrivateDdeFolder(const PrivateDdeFolder&) = delete;
    PrivateDdeFolder& operator=(const PrivateDdeFolder&) = delete;

    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& name) const { return m_strPath + "/" + name; }

private:
    std::string m_strPath;
};

// A child process; stopped (SIGTERM, then SIGKILL) and reaped by Stop or when the object goes.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Runs a program; with bCaptureOutput its standard output is read through OutputFd().
    bool Start(const std::vector<std::string>& args, bool bCaptureOutput = false)
    {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int fds[2] = {-1, -1};
        if (bCaptureOutput)
        {
            if (::pipe(fds) != 0)
                return false;
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            posix_spawn_file_actions_addclose(&actions, fds[1]);
        }
        int rc = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (bCaptureOutput)
        {
            ::close(fds[1]);
            m_outFd = fds[0];
        }
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }

    // Runs body in a forked copy of this process; its return value is the exit code. Fork before
    // this process starts DDE: the copy must not share the parent's sockets.
    bool Fork(const std::function<int()>& body)
    {
        m_pid = ::fork();
        if (m_pid == 0)
            ::_exit(body());
        return m_pid > 0;
    }

    int OutputFd() const { return m_outFd; }
    bool Running() const { return m_pid > 0 && !m_bReaped; }

    // Exit code once the child has ended by itself; -1 while it runs or when it was killed.
    int TryWait()
    {
        if (m_pid <= 0 || m_bReaped)
            return m_nExit;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_bReaped = true;
            m_nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_nExit;
    }

    void Stop()
    {
        if (m_pid > 0 && !m_bReaped)
        {
            ::kill(m_pid, SIGTERM);
            for (int i = 0; i < 100 && TryWait() < 0 && !m_bReaped; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!m_bReaped)
            {
                ::kill(m_pid, SIGKILL);
                int status = 0;
                ::waitpid(m_pid, &status, 0);
                m_bReaped = true;
            }
        }
        if (m_outFd >= 0)
            ::close(m_outFd);
        m_outFd = -1;
        m_pid = -1;
        m_bReaped = false;
        m_nExit = -1;
    }

private:
    pid_t m_pid = -1;
    int m_outFd = -1;
    bool m_bReaped = false;
    int m_nExit = -1;
};

// Serves this process's DDE sockets, as an event loop would, until done() or the time is up.
inline bool ServeDdeUntil(const std::function<bool()>& done, int nTimeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (DdeGetEventFd() >= 0)
        {
            pollfd pfd{DdeGetEventFd(), POLLIN, 0};
            if (::poll(&pfd, 1, 20) > 0)
                DdeProcessEvents();
        }
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline bool WaitForFile(const std::string& path, int nTimeoutMs)
{
    return ServeDdeUntil([&] { return std::filesystem::exists(path); }, nTimeoutMs);
}

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace ddetest
