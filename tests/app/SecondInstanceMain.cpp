// A second start of the program for the single-instance tests: runs the application's start-up
// on the headless backend and says how it ended.

#include "app/CWelvetrixApp.h"
#include "framework/ui/headless/HeadlessBackend.h"

#include <cstdio>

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

class ProbeApp : public CWelvetrixApp
{
public:
    BOOL InitInstance() override
    {
        const BOOL bResult = CWelvetrixApp::InitInstance();
        if (!bResult && !GetInstanceGuard().HoldsLock() && m_pDatabase == nullptr)
            std::printf("handed over\n");
        else if (bResult && m_pMainWnd != nullptr)
            std::printf("started\n");
        else
            std::printf("failed\n");
        std::fflush(stdout);
        return bResult;
    }
};
} // namespace

int main(int argc, char** argv)
{
    RegisterWelvetrixResources();
    HeadlessBackend backend;
    static ProbeHooks hooks;
    UiHooks::Install(&hooks);
    ProbeApp app;
    return AfxWinMain(argc, argv);
}
