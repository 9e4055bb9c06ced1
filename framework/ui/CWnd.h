#pragma once
// Windows. A window is a record owned by the framework (its HWND); a CWnd is the C++ object that
// receives its messages. Control classes (CListCtrl, CTreeCtrl, ...) add no data of their own: a
// control's items, texts, images, selection and check marks live in its window record, so several
// CWnd objects can name one window (a view and its control, a dialog member attached by DDX) and
// a backend can mirror the record into a real widget.

#include "framework/core/QuitMessage.h"
#include "framework/ui/CCmdTarget.h"

#include <memory>
#include <vector>

class CDataExchange;
class CFrameWnd;
class CMenu;
class CScrollBar;

// What a window is; backends pick their widget by it.
enum class WndKind
{
    Generic,
    Frame,
    Dialog,
    Popup,
    View,
    FormView,
    Splitter,
    Static,
    Button,
    CheckBox,
    Edit,
    ComboBox,
    ListBox,
    ListCtrl,
    TreeCtrl,
    ToolBar,
    StatusBar,
};

// Control-specific state; each control kind derives its own.
struct CtrlData
{
    virtual ~CtrlData() = default;
};

struct HWND__
{
    CWnd* pWnd = nullptr;   // permanent object receiving the window's messages
    HWND hParent = nullptr; // parent of a child window, owner of a pop-up
    std::vector<HWND> children;
    WndKind kind = WndKind::Generic;
    UINT nID = 0;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    CString strText;
    CRect rect;          // pixels; relative to the parent's client area, screen for top level
    CString strFontFace; // from the template (dialogs and forms)
    int nFontSize = 0;
    std::unique_ptr<CtrlData> pData;
    void* pPeer = nullptr;      // the backend's widget
    std::vector<CWnd*> aliases; // other objects naming this window (control views, temporaries)
    bool bDestroying = false;
};

class CWnd : public CCmdTarget
{
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The permanent object of a window, or a temporary one that lives until the window dies.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Creates the window record. Child windows are placed in pixels relative to the parent.
    BOOL CreateEx(WndKind kind, DWORD dwStyle, const char* lpszText, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);
    // The platform's form: a pop-up (WS_POPUP) becomes a top-level window, anything else a child.
    BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                  DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                  UINT_PTR nIDorHMenu, void* lpParam = nullptr);
    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL DestroyWindow();
    // Makes this object the permanent owner of an existing window (a control of a dialog).
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Names a window without receiving its messages (a view's control object).
    void AttachAlias(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    BOOL SubclassWindow(HWND hWnd) { return Attach(hWnd); }

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam) { return FALSE; }
    virtual void PostNcDestroy() {}
    virtual void PreSubclassWindow() {}
    virtual void DoDataExchange(CDataExchange* pDX) {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Tree of windows.
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return GetParent(); }
    CFrameWnd* GetParentFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    HWND GetDlgItemHwnd(int nID) const;
    int GetDlgCtrlID() const { return m_hWnd ? static_cast<int>(m_hWnd->nID) : 0; }
    void SetDlgCtrlID(int nID);
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    BOOL IsChild(const CWnd* pWnd) const;
    static CWnd* GetDesktopWindow();

    // Text.
    void SetWindowText(const char* lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, const char* lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetFont(void*, BOOL = TRUE) {}

    // Style and state.
    DWORD GetStyle() const { return m_hWnd ? m_hWnd->dwStyle : 0; }
    DWORD GetExStyle() const { return m_hWnd ? m_hWnd->dwExStyle : 0; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const { return (GetStyle() & 0x20000000) != 0; }
    BOOL IsZoomed() const { return (GetStyle() & 0x01000000) != 0; }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    // WM_TIMER with nIDEvent every nElapse milliseconds (a timer of that id set again restarts);
    // no callback: the window's OnTimer runs.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    BOOL SetForegroundWindow();
    CWnd* GetLastActivePopup() { return this; }
    void BringWindowToTop() {}

    // Geometry (pixels).
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void MapDialogRect(LPRECT lpRect) const;
    static CWnd* WindowFromPoint(POINT point);
    CWnd* ChildWindowFromPoint(POINT point) const;

    // Painting: the backend repaints from the state; these only tell it to.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    void RedrawWindow() { UpdateWindow(); }
    BOOL LockWindowUpdate() { return TRUE; }
    void UnlockWindowUpdate() {}
    void SetRedraw(BOOL bRedraw = TRUE) {}

    int MessageBox(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = MB_OK);

    // Default handlers the message-map entries call; each passes the message to DefWindowProc.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnNcHitTest(CPoint point);
    void OnClose();
    void OnPaint() { Default(); }
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnTimer(UINT_PTR nIDEvent) { Default(); }
    void OnCaptureChanged(CWnd* pWnd) { Default(); }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        return static_cast<BOOL>(Default());
    }

    // Set when the window record is created from a template or by a backend; used by Create.
    static HWND CreateRecord(WndKind kind, DWORD dwStyle, const char* lpszText, const RECT& rect,
                             HWND hParent, UINT nID, DWORD dwExStyle = 0);

protected:
    // Called for WM_NCDESTROY: detaches the record; the record is freed after.
    virtual void OnNcDestroy();

private:
    friend void AfxDestroyRecord(HWND hWnd);
};

// The free functions of the window system, working on handles.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window losing the capture hears of it (WM_CAPTURECHANGED), whether it let go itself or
// another window took it.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
// A key pressed (WM_KEYDOWN, or WM_SYSKEYDOWN with Alt) is offered to PreTranslateMessage of the
// focus window and each of its parents in turn, and then of the window that holds the mouse
// capture and its parents not asked yet: a gesture under way (a drag) hears of the key even when
// the focus is elsewhere. TRUE when one of them took it; the backend then drops the key.
BOOL AfxPreTranslateKey(UINT message, WPARAM wParam, LPARAM lParam);
HWND GetCapture();
HWND SetFocus(HWND hWnd);
// The focus given by a press of a mouse button on the window (the backends call it): as SetFocus,
// but the form it lies on is not scrolled to show it, so that what lies under the pointer stays
// there (the row pressed is the row dragged). The keyboard's focus still brings a control into
// view.
HWND AfxSetFocusByPress(HWND hWnd);
HWND GetFocus();
BOOL GetCursorPos(LPPOINT lpPoint);
// The low bit is set while a lock key is on; the pressed state (the high bit) is not tracked.
std::int16_t GetKeyState(int nVirtKey);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
HCURSOR GetCursor();
BOOL IsWindow(HWND hWnd);
HWND WindowFromPoint(POINT point);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL SystemParametersInfoWorkArea(LPRECT lpRect);
HWND HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);

BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASS* lpWndClass);

// Which standard cursor a cursor handle stands for (IDC_ARROW's number, ...).
UINT AfxCursorId(HCURSOR hCursor);
// Every top-level window, in creation order.
const std::vector<HWND>& AfxTopLevelWindows();
// Sends WM_NOTIFY from a control to its parent with the header filled in.
LRESULT AfxSendNotify(HWND hCtrl, NMHDR& hdr);
// Sends a control notification (WM_COMMAND with a code) from a control to its parent.
LRESULT AfxSendControlNotify(HWND hCtrl, UINT nCode);
// Tells the installed backend that a window's state changed, so it mirrors it.
void AfxStateChanged(HWND hWnd);
