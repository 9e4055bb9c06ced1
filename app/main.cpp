// The program's entry point: the application object, the resources, the window backend, and the
// message loop.

#include "app/CWelvetrixApp.h"

#include <cstring>
#include <string>
#include <vector>

#ifdef WELVETRIX_WITH_WX
#include "framework/ui/wx/WxBackend.h"
#else
#include "framework/ui/headless/HeadlessBackend.h"
#endif

void RegisterWelvetrixResources();

CWelvetrixApp theApp;

int main(int argc, char** argv)
{
    // The command line may carry the database password. Keep a private copy and blank the
    // arguments the system shows to other processes (/proc/<pid>/cmdline, ps).
    std::vector<std::string> args(argv, argv + argc);
    for (int i = 1; i < argc; ++i)
        std::memset(argv[i], 0, std::strlen(argv[i]));
    std::vector<char*> argp;
    for (std::string& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);
    int nArgs = argc;

    RegisterWelvetrixResources();
#ifdef WELVETRIX_WITH_WX
    WxBackend backend(nArgs, argp.data());
    WxUiHooks hooks;
#else
    HeadlessBackend backend;
#endif
    const int nExitCode = AfxWinMain(nArgs, argp.data());
    // The password in the private copy goes before the process ends.
    for (std::string& s : args)
        std::fill(s.begin(), s.end(), '\0');
    return nExitCode;
}
