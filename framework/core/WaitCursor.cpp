/*
 * Each CCoreWaitCursor sends 1 when built and -1 when destroyed to the single registered listener,
 * so nested cursors send balanced pairs. With no listener, both calls do nothing.
 */
#include "framework/core/WaitCursor.h"

namespace
{
// Only the user-interface thread shows the cursor.
AfxWaitCursorListener g_pfnWaitCursorListener = nullptr;

void NotifyWaitCursor(int nCode)
{
    if (g_pfnWaitCursorListener != nullptr)
        g_pfnWaitCursorListener(nCode);
}
} // namespace

AfxWaitCursorListener AfxSetWaitCursorListener(AfxWaitCursorListener pfnListener)
{
    AfxWaitCursorListener pfnPrevious = g_pfnWaitCursorListener;
    g_pfnWaitCursorListener = pfnListener;
    return pfnPrevious;
}

CCoreWaitCursor::CCoreWaitCursor()
{
    NotifyWaitCursor(1);
}

CCoreWaitCursor::~CCoreWaitCursor()
{
    NotifyWaitCursor(-1);
}
