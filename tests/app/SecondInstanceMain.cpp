// A start of the program for the single-instance tests: runs the application's start-up on the
// headless backend and says how it ended ("started", "handed over" or "failed").
//
// WELVETRIX_PROBE_GO_FD names a descriptor to read until it ends before starting, so that a test
// can start several at the same moment. WELVETRIX_PROBE_STAY_MS keeps a started program answering
// later starts (as its event loop would) until one has asked it to come forward ("asked") or the
// time is up.

#include "app/CWelvetrixApp.h"
#include "framework/ui/headless/HeadlessBackend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

void RegisterWelvetrixResources();

namespace
{
// Boxes go to standard error as usual; the file dialog the import form opens at start-up is
// cancelled.
class ProbeHooks : public ConsoleUiHooks
{
public:
    int FileDialog(const FileDialogRequest&, CString&) override { return IDCANCEL; }
};

void Say(const char* pszLine)
{
    std::printf("%s\n", pszLine);
    std::fflush(stdout);
}

class ProbeApp : public CWelvetrixApp
{
public:
    BOOL InitInstance() override
    {
        const BOOL bResult = CWelvetrixApp::InitInstance();
        if (!bResult && !GetInstanceGuard().HoldsLock() && m_pDatabase == nullptr)
            Say("handed over");
        else if (bResult && m_pMainWnd != nullptr)
        {
            Say("started");
            Stay();
        }
        else
            Say("failed");
        return bResult;
    }

private:
    void Stay()
    {
        const char* pszStay = std::getenv("WELVETRIX_PROBE_STAY_MS");
        if (pszStay == nullptr)
            return;
        GetInstanceGuard().SetRaiseHandler(
            [this]
            {
                m_bAsked = true;
                Say("asked");
                return RaiseMainWindow();
            });
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(pszStay));
        while (!m_bAsked && std::chrono::steady_clock::now() < until)
        {
            pollfd p{GetInstanceGuard().GetEventFd(), POLLIN, 0};
            if (::poll(&p, 1, 20) > 0)
                GetInstanceGuard().ServiceRequests();
        }
    }

    bool m_bAsked = false;
};

void WaitForGo()
{
    const char* pszFd = std::getenv("WELVETRIX_PROBE_GO_FD");
    if (pszFd == nullptr)
        return;
    const int fd = std::atoi(pszFd);
    char buffer[16];
    while (::read(fd, buffer, sizeof buffer) > 0)
    {
    }
    ::close(fd);
}
} // namespace

int main(int argc, char** argv)
{
    RegisterWelvetrixResources();
    HeadlessBackend backend;
    static ProbeHooks hooks;
    UiHooks::Install(&hooks);
    ProbeApp app;
    WaitForGo();
    return AfxWinMain(argc, argv);
}
