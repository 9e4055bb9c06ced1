#include "framework/core/QuitMessage.h"

namespace
{
// Only the user-interface thread posts or takes the request.
bool g_bQuitPosted = false;
int g_nQuitExitCode = 0;
} // namespace

void PostQuitMessage(int nExitCode)
{
    g_bQuitPosted = true;
    g_nQuitExitCode = nExitCode;
}

BOOL AfxTakeQuitMessage(int* pExitCode)
{
    if (!g_bQuitPosted)
        return FALSE;
    if (pExitCode != nullptr)
        *pExitCode = g_nQuitExitCode;
    g_bQuitPosted = false;
    return TRUE;
}
