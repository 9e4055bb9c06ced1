/*
 * Routes archive progress text into a window by installing a sink that sets that window's text.
 */
#include "database/ArchiveStatusWindow.h"

#include "database/Archive.h"
#include "framework/ui/CWnd.h"

namespace
{
void SetStatusWindowText(CWnd* pWnd, const char* lpszText)
{
    pWnd->SetWindowText(lpszText);
}
} // namespace

void InstallArchiveStatusWindow()
{
    SetArchiveStatusSink(SetStatusWindowText);
}
