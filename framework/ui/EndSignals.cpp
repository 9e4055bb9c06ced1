#include "framework/ui/EndSignals.h"

#include "framework/ui/UiBackend.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Written by the handler on any thread. Never closed: a handler running late must not write
// into a descriptor number that was given to something else meanwhile.
volatile sig_atomic_t g_nWriteFd = -1;
int g_nReadFd = -1;

void OnEndSignal(int)
{
    const int nSavedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request to end: nothing is lost when this byte is not written.
    [[maybe_unused]] ssize_t n = ::write(g_nWriteFd, &byte, 1);
    errno = nSavedErrno;
}

void DrainAndEnd()
{
    char buffer[64];
    while (::read(g_nReadFd, buffer, sizeof buffer) > 0)
    {
    }
    UiBackend::Get().EndRequested();
}
} // namespace

int AfxCatchEndSignals()
{
    if (g_nReadFd < 0)
    {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            return -1;
        g_nReadFd = fds[0];
        g_nWriteFd = fds[1];
    }
    if (!UiBackend::Get().WatchReadable(g_nReadFd, DrainAndEnd))
        return -1;
    for (int nSignal : kEndSignals)
    {
        struct sigaction previous
        {
        };
        if (::sigaction(nSignal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // Calls the signal interrupts (a database driver's read) go on as if nothing happened.
        action.sa_flags = SA_RESTART;
        ::sigaction(nSignal, &action, nullptr);
    }
    return g_nReadFd;
}

void AfxReleaseEndSignals(int fd)
{
    if (fd >= 0)
        UiBackend::Get().UnwatchReadable(fd);
}
