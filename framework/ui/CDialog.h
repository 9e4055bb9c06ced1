#pragma once
// Dialogs from templates, and dialog data exchange.

#include "framework/core/CException.h"
#include "framework/ui/Controls.h"

// Thrown by a failed validation; UpdateData catches it after the user saw the message.
class CUserException : public CException
{
};

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);

    // Creates the window from the template, runs OnInitDialog, then hands the dialog to
    // UiHooks::DoModal (the real loop, or a test's script). The result is the code given to
    // EndDialog, or the hook's answer when nothing ended the dialog.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    BOOL IsModalEnded() const { return m_bEnded; }
    INT_PTR GetModalResult() const { return m_nResult; }
    UINT GetTemplateId() const { return m_nIDTemplate; }
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    void NextDlgCtrl() {}
    void GotoDlgCtrl(CWnd* pWndCtrl);

    UINT m_nIDHelp = 0;

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

private:
    BOOL m_bEnded = FALSE;
    INT_PTR m_nResult = 0;
};

// The command a dialog's keyboard gives, as the platform's dialog manager gives it: Escape is
// Cancel (IDCANCEL, with or without such a button); Enter presses the push button that has the
// focus, else the template's default button, else IDOK. 0 when the key gives none (not one of
// those keys, or the button it would press is disabled).
UINT AfxDialogKeyCommand(HWND hDialog, UINT nVirtKey);
// The control Tab (or Shift+Tab, bPrevious) moves to from hCtrl among the controls of a dialog or
// form: the next, or previous, in the template's order that is a tab stop, shows and is enabled,
// round the end. Null when there is none.
HWND AfxNextDlgTabItem(HWND hDialog, HWND hCtrl, BOOL bPrevious);
// Moves the focus as Tab or Shift+Tab does when it is on a control of a dialog or form; FALSE
// (nothing done) when the focus is elsewhere.
BOOL AfxTabFromFocus(BOOL bPrevious);

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control a failure will point at; throws when the template has no such control.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    [[noreturn]] void Fail();
    HWND LastCtrl() const { return m_hLastCtrl; }

private:
    HWND m_hLastCtrl = nullptr;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
// Numbers are read and written in the "C" locale; a text that is not a number shows "Please
// enter a number." and fails the exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
