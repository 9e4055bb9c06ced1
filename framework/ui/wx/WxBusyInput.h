#pragma once
// Input while the program is busy (inside the wx backend only: it names wx types).
//
// The system's long operations (opening a LAS file, filling a view) run on the user-interface
// thread under the wait cursor and process no messages, as on the platform it was made for. Two
// things must still hold there: windows stay painted (the progress window shows its line, a
// dialog that just closed leaves no ghost), and what the user clicked or typed meanwhile is
// dropped rather than run after the operation, on a screen that has changed under it.
//
// Paint() lets the toolkit paint what is pending while the input stays queued, so no handler runs
// inside the operation. When an operation took long enough to be felt as a wait, the button
// presses, wheel turns, keys and commands queued meanwhile are dropped once it ends, except those
// aimed at a dialog (a message box or a modal dialog of the operation still works) and the keys
// typed into a text box, which arrive in order; after a short one everything runs in order, as
// typed. Typed keys also wait out a message box that the operation shows: its loop would take
// them (Enter typed ahead would press its button), so they are held until the operation ends.

class wxWindow;

namespace WxBusyInput
{
void Begin();
void End();
bool Active();
// A modal window of the operation is about to run its loop: the keys typed meanwhile into a text
// box of a main window are held, so that the modal window does not take them, and arrive after the
// operation, first and in order. Other keys aimed at a main window meanwhile are dropped.
void BeforeModal();
// Takes the filter away (the backend ends).
void Shutdown();
// Paints pWindow again and what is pending on every window, without running anything the
// program posted, its timers or its idle work. With bUntilPainted the call waits (a bounded
// while) until pWindow was painted, for a window that has just been shown.
void Paint(wxWindow* pWindow, bool bUntilPainted);
} // namespace WxBusyInput
