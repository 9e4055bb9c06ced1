#pragma once
// The status window of a transfer archive shows the archive's progress text. The database layer
// knows no windows, so the window side installs this sink; the application does it when it is
// built.

void InstallArchiveStatusWindow();
