#pragma once
// The request to leave the message loop. PostQuitMessage only records it; the message loop (or a
// test) takes it with AfxTakeQuitMessage.

#include "framework/core/WinTypes.h"

void PostQuitMessage(int nExitCode);

// TRUE when a quit request is pending; gives its exit code (when pExitCode is not NULL) and clears
// it.
BOOL AfxTakeQuitMessage(int* pExitCode = nullptr);

// Called by PostQuitMessage after it recorded the request: the window framework's message loop
// listens here. Returns the previous listener.
using AfxQuitListener = void (*)(int nExitCode);
AfxQuitListener AfxSetQuitListener(AfxQuitListener pfnListener);
