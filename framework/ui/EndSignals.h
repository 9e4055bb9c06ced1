#pragma once
// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a closed terminal, a logout) end the program as
// closing its main window does: its services' sockets go and its settings are saved. A signal
// handler can safely do almost nothing, so it only writes a byte to a pipe; the event loop
// watches the pipe and, outside the handler, asks the backend to end (UiBackend::EndRequested).

// Catches the signals while the installed backend's event loop watches the pipe. Returns the
// descriptor watched, or -1 when the backend has no event loop (the signals then keep their
// default action). A signal that was ignored when the program started (nohup) stays ignored.
int AfxCatchEndSignals();
// Stops watching the pipe; a signal that comes later, while the program is ending anyway, is
// dropped.
void AfxReleaseEndSignals(int fd);
