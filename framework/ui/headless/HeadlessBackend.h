#pragma once
// A backend without a display. Windows exist only as records laid out from their templates, and
// a test moves a pretend pointer and presses pretend keys: the backend delivers the same messages
// the platform would (to the capture window or the window under the pointer) and plays the
// controls' own part (selecting rows, detecting a drag, ticking a check box), so the system's
// real handlers run.

#include "framework/ui/AfxWin.h"

#include <string>

class HeadlessBackend : public UiBackend
{
public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // The pointer, in screen pixels.
    void MouseMove(CPoint ptScreen);
    void LButtonDown(CPoint ptScreen);
    void LButtonUp(CPoint ptScreen);
    void Click(CPoint ptScreen);
    void DoubleClick(CPoint ptScreen);
    void RightClick(CPoint ptScreen);
    // Press at from, move in steps, release at to.
    void Drag(CPoint from, CPoint to, int nSteps = 4);

    // Controls.
    void ClickControl(HWND hCtrl);
    void SelectComboItem(HWND hCombo, int nIndex);
    void SelectListBoxItem(HWND hList, int nIndex);
    void TypeText(HWND hEdit, const char* pszText);
    // A key with FCONTROL / FSHIFT / FALT: offered to the windows first (AfxPreTranslateKey),
    // then accelerators of the frame, F1 asks for help, Tab moves through a dialog's or form's
    // controls, Escape and Return give a dialog its command, anything else goes to the focus
    // window.
    void PressKey(UINT nVirtKey, BYTE fModifiers = 0);

    // Where things are on the pretend screen.
    static CPoint ScreenPoint(HWND hWnd, CPoint ptClient);
    static CPoint CenterOf(HWND hWnd);
    static CPoint ListItemPoint(HWND hList, int nItem);
    static CPoint TreeItemPoint(HWND hTree, HTREEITEM hItem);

    // What the pointer and the screen show.
    UINT CurrentCursor() const { return m_nCursor; }
    BOOL IsWaitCursorShown() const { return m_bWait; }
    int WaitCursorCount() const { return m_nWaitShown; }
    // A readable dump of a window and its children (kind, id, text, rectangle), for failures.
    static std::string Describe(HWND hWnd, int nIndent = 0);

    LRESULT DefControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void CursorChanged(UINT nCursorId) override { m_nCursor = nCursorId; }
    void WaitCursor(BOOL bBegin) override;

private:
    void SendMouse(UINT message, CPoint ptScreen);
    static HWND TopFrame();

    UiBackend* m_pPrevious = nullptr;
    UINT m_nButtons = 0;
    UINT m_nCursor = 0;
    BOOL m_bWait = FALSE;
    int m_nWaitShown = 0;
    // The control that saw a button go down and may start a drag.
    HWND m_hPressed = nullptr;
    CPoint m_ptPressed;
    int m_nPressedItem = -1;
    HTREEITEM m_hPressedItem = nullptr;
    BOOL m_bDragStarted = FALSE;
};
