#pragma once
// The wxWidgets backend. Nothing in this header names a wx type, so the program's main and the
// tests include it without seeing the toolkit.
//
// Each window record gets a widget laid out at the record's pixel rectangle (from the template's
// dialog units, as the headless backend lays it out, so positions and hit-testing agree). Records
// stay the truth: changes are mirrored into the widgets, and widget input comes back as the
// notifications and mouse messages the system's windows handle. Text crosses the widget edge as
// Windows-1252.

#include "framework/core/UiHooks.h"
#include "framework/ui/UiBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WxBackend : public UiBackend
{
public:
    // Starts the toolkit (once per process) and installs this backend.
    WxBackend(int& argc, char** argv);
    ~WxBackend() override;
    WxBackend(const WxBackend&) = delete;
    WxBackend& operator=(const WxBackend&) = delete;

    void WindowCreated(HWND hWnd) override;
    void WindowDestroyed(HWND hWnd) override;
    void StateChanged(HWND hWnd) override;
    void UpdateWindow(HWND hWnd) override;
    CRect WorkArea() const override;
    CRect NonClientMargins(HWND hWnd) const override;
    int ScrollBarSize() const override;
    CSize TextExtent(const CString& strText, const FontSpec& font) const override;
    BOOL ListHitTest(HWND hList, POINT ptClient, int& nItem) const override;
    CPoint CursorPos() const override;
    // The keyboard's own lock state, asked of the display when update-UI runs after an event.
    BOOL IsKeyToggled(UINT nVirtKey) const override;
    void CaptureChanged(HWND hNew, HWND hOld) override;
    void FocusChanged(HWND hNew) override;
    void CursorChanged(UINT nCursorId) override;
    void WaitCursor(BOOL bBegin) override;
    void DragChanged() override;
    void TimerSet(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) override;
    void TimerKilled(HWND hWnd, UINT_PTR nIDEvent) override;
    void Post(const PostedMessage& msg) override;
    int RunMessageLoop() override;
    void QuitRequested(int nExitCode) override;
    // Also ends the toolkit's own modal loops (message boxes, file dialogs) as if cancelled.
    void EndRequested() override;

    BOOL WatchReadable(int fd, std::function<void()> onReadable) override;
    void UnwatchReadable(int fd) override;
    void BringToFront(HWND hWnd) override;

    // Runs pending events and mirrors what changed, without waiting.
    void Yield();
    // Writes what a top-level window shows to a PNG file; FALSE when it could not be read back.
    BOOL SaveScreenshot(HWND hTopLevel, const char* pszPath);
    // The same for a top-level window that has no record (a message box).
    BOOL SaveWidgetScreenshot(void* pWidget, const char* pszPath);
    // The widget of a window, as an opaque pointer (wxWindow*).
    void* Widget(HWND hWnd) const;

    // Real input through the display server (XTest under Xvfb), for the window tests. Each call
    // waits until the toolkit has handled what it caused.
    void SimulateMouseMove(CPoint ptScreen);
    void SimulateClick(CPoint ptScreen);
    void SimulateRightClick(CPoint ptScreen);
    void SimulateDrag(CPoint from, CPoint to);
    // The left button pressed (or let go) where the pointer is moved first: a drag of a test's
    // own path is a press, SimulateMouseMove at each step and a release.
    void SimulateLeftButton(CPoint ptScreen, BOOL bDown);
    void SimulateText(const char* pszText);
    // A key, with FSHIFT / FCONTROL / FALT held when given.
    void SimulateKey(UINT nVirtKey, BYTE fModifiers = 0);
    // The same input left waiting in the queue, as input given during an operation waits: the
    // toolkit handles it when its loop next runs. FALSE when the display cannot take it.
    BOOL QueueText(const char* pszText);
    BOOL QueueClick(CPoint ptScreen);
    // The wheel turned by notches over a point: up when positive, down when negative.
    BOOL SimulateWheel(CPoint ptScreen, int nNotches);
    // The on-screen rectangle of a window's widget, and of a row of a list control (screen pixels).
    CRect WidgetScreenRect(HWND hWnd) const;
    // The whole window on the screen: for a top-level window its menu bar and frame included.
    CRect WindowScreenRect(HWND hWnd) const;
    CRect ListRowScreenRect(HWND hList, int nItem) const;
    // The on-screen rectangle of a tree item's label; empty when the item is not shown.
    CRect TreeItemScreenRect(HWND hTree, HTREEITEM hItem) const;
    // Whether a list shows a cell's text (or a column's title, nItem -1) whole, at the width its
    // column has on the screen; and that width.
    BOOL ListTextShownWhole(HWND hList, int nItem, int nColumn) const;
    int ListColumnScreenWidth(HWND hList, int nColumn) const;
    // The pointer shape a window's widget has of its own, as the number of the standard cursor
    // (IDC_NO's 32648, ...): 0 when it has none and shows the normal pointer.
    UINT WidgetCursor(HWND hWnd) const;
    // What a widget shows, as UTF-8.
    std::string WidgetTextUtf8(HWND hWnd) const;
    // What a pane of a status bar shows, as UTF-8.
    std::string StatusPaneTextUtf8(HWND hBar, int nPane) const;
    // The size a window's text takes at its widget's own font (a mnemonic's '&' left out).
    CSize WidgetTextExtent(HWND hWnd) const;
    // An item of a frame's menu bar as the toolkit shows it (after update-UI has run on the
    // menus, as when one opens).
    struct MenuItemState
    {
        BOOL bFound = FALSE;
        BOOL bCheckable = FALSE;
        BOOL bChecked = FALSE;
        BOOL bEnabled = FALSE;
        std::string label; // UTF-8, with its mnemonic
    };
    MenuItemState FrameMenuItem(HWND hFrame, UINT nID);

    struct Impl;

private:
    std::unique_ptr<Impl> m_pImpl;
    UiBackend* m_pPrevious = nullptr;
};

// The modal door answered with real dialogs: message boxes, file dialogs, modal dialog loops,
// pop-up menus, help pages.
class WxUiHooks : public UiHooks
{
public:
    WxUiHooks();
    ~WxUiHooks() override;
    int MessageBox(const CString& strText, const CString& strCaption, UINT nType) override;
    int FileDialog(const FileDialogRequest& request, CString& rPath) override;
    INT_PTR DoModal(CDialog& dialog) override;
    void ShowHelp(const CString& strHelpFile, const CString& strTopic) override;
    void Delay(UINT nMilliseconds) override;
    UINT TrackPopupMenu(const PopupMenuRequest& request) override;

    // Called with the message box (an opaque window) once it is on the screen, from inside its
    // modal loop; window tests take its picture and end it there.
    std::function<void(void* pBox)> m_onBoxShown;
    // What a shown message box holds, in its own pixels.
    struct BoxFacts
    {
        BOOL bIcon = FALSE;
        CSize iconSize;
        CSize size;
        int nCaptionWidth = 0; // the width the caption needs
        std::vector<CRect> buttons;
        CString strText; // the text shown: the box's text, or what of it fits the screen
    };
    static BoxFacts InspectBox(void* pBox);
    // Ends a shown message box as if the button with that result had been pressed.
    static void EndBox(void* pBox, int nResult);
    // Called with the file chooser once it has been fitted to the screen, from inside its loop.
    std::function<void(void* pChooser)> m_onChooserShown;
    // Where a shown file chooser lies on the screen, the folder it shows, and ending it as if
    // cancelled.
    static CRect ChooserScreenRect(void* pChooser);
    static CString ChooserFolder(void* pChooser);
    static void EndChooser(void* pChooser);

private:
    UiHooks* m_pPrevious = nullptr;
};
