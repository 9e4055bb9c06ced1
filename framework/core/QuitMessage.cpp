/*
 * Holds at most one pending quit request with its exit code. PostQuitMessage sets it and calls the
 * listener, if one is set. AfxTakeQuitMessage reports the request and clears it, so each request
 * is taken once, and a second post before that overwrites the code.
 */
#include "framework/core/QuitMessage.h"

namespace
{
// Only the user-interface thread posts or takes the request.
bool g_bQuitPosted = false;
int g_nQuitExitCode = 0;
AfxQuitListener g_pfnQuitListener = nullptr;
} // namespace

AfxQuitListener AfxSetQuitListener(AfxQuitListener pfnListener)
{
    AfxQuitListener pfnPrevious = g_pfnQuitListener;
    g_pfnQuitListener = pfnListener;
    return pfnPrevious;
}

void PostQuitMessage(int nExitCode)
{
    g_bQuitPosted = true;
    g_nQuitExitCode = nExitCode;
    if (g_pfnQuitListener != nullptr)
        g_pfnQuitListener(nExitCode);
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
