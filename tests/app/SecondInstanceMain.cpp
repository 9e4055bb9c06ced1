// A second start of the program for the single-instance tests: runs the application's start-up
// on the headless backend and says how it ended.

#include "app/CWelvetrixApp.h"
#include "framework/ui/headless/HeadlessBackend.h"

#include <cstdio>

void RegisterWelvetrixResources();

namespace
{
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
    ProbeApp app;
    return AfxWinMain(argc, argv);
}
