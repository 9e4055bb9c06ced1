#pragma once
// The wait cursor for code below the window framework (the LAS reader shows it while it parses).
// The window framework listens here and shows the cursor as its own CWaitCursor does; without a
// listener nothing is shown.

#include "framework/core/WinTypes.h"

// Called with 1 when a wait begins and -1 when it ends. Returns the previous listener.
using AfxWaitCursorListener = void (*)(int nCode);
AfxWaitCursorListener AfxSetWaitCursorListener(AfxWaitCursorListener pfnListener);

// Shows the wait cursor for its lifetime.
class CCoreWaitCursor
{
public:
    CCoreWaitCursor();
    ~CCoreWaitCursor();
    CCoreWaitCursor(const CCoreWaitCursor&) = delete;
    CCoreWaitCursor& operator=(const CCoreWaitCursor&) = delete;
};
