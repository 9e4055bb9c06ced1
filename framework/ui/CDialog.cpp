/*
 * Dialog behaviour on top of CWnd: modal and modeless creation from a template, Enter, Escape and
 * Tab key handling, and dialog data exchange. DoModal builds the window and sends WM_INITDIALOG,
 * which runs OnInitDialog. Unless the dialog has already ended, DoModal then runs the modal loop
 * through UiHooks. EndDialog records the result that DoModal returns. UpdateData calls
 * DoDataExchange, whose DDX_ and DDV_ calls move values one way, chosen by m_bSaveAndValidate. A
 * bad entry shows a message, focuses the last prepared control and throws CUserException, which
 * UpdateData turns into FALSE, so OnOK leaves the dialog open.
 */
#include "framework/ui/CDialog.h"

#include "framework/core/UiHooks.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

#include <charconv>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    // Reset so the same dialog object can run modally more than once.
    m_bEnded = FALSE;
    m_nResult = 0;
    CWnd* pParent = m_pParentWnd;
    AfxCreateFromTemplate(this, m_nIDTemplate, pParent ? pParent->m_hWnd : nullptr, nullptr);
    CenterWindow();
    SendMessage(WM_INITDIALOG, 0, 0);
    INT_PTR nResult = IDCANCEL;
    // OnInitDialog may already have called EndDialog; then the dialog is never shown and the loop
    // is skipped.
    if (!m_bEnded)
    {
        ShowWindow(SW_SHOW);
        nResult = UiHooks::Get().DoModal(*this);
    }
    // A result recorded by EndDialog overrides whatever the loop returned.
    if (m_bEnded)
        nResult = m_nResult;
    if (m_hWnd)
        DestroyWindow();
    return nResult;
}

// Maps a key to the command id it triggers, or 0 for none. For Enter, a focused push button in
// this dialog wins. Next comes the first default push button among the children, then the last
// child with id IDOK. With none of these IDOK is returned, and a disabled choice yields 0.
UINT AfxDialogKeyCommand(HWND hDialog, UINT nVirtKey)
{
    if (!hDialog)
        return 0;
    if (nVirtKey == VK_ESCAPE)
        return IDCANCEL;
    if (nVirtKey != VK_RETURN)
        return 0;
    auto isPushButton = [](HWND h)
    {
        const DWORD type = h->dwStyle & BS_TYPEMASK;
        return h->kind == WndKind::Button && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
    };
    HWND hButton = nullptr;
    HWND hFocus = ::GetFocus();
    if (hFocus && hFocus->hParent == hDialog && isPushButton(hFocus))
        hButton = hFocus;
    for (size_t i = 0; !hButton && i < hDialog->children.size(); ++i)
    {
        HWND h = hDialog->children[i];
        if (isPushButton(h) && (h->dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            hButton = h;
    }
    if (!hButton)
        for (HWND h : hDialog->children)
            if (h->nID == IDOK)
                hButton = h;
    if (!hButton)
        return IDOK;
    if (hButton->dwStyle & WS_DISABLED)
        return 0;
    return hButton->nID;
}

// Walks the children in order, wrapping around, to the next visible, enabled tab stop; with one
// such control it can return hCtrl itself. An unknown hCtrl makes a forward search start at index
// 0 and a backward one at the last child.
HWND AfxNextDlgTabItem(HWND hDialog, HWND hCtrl, BOOL bPrevious)
{
    if (!hDialog || hDialog->children.empty())
        return nullptr;
    const std::vector<HWND>& controls = hDialog->children;
    const int nCount = static_cast<int>(controls.size());
    int nAt = -1;
    for (int i = 0; i < nCount; ++i)
        if (controls[static_cast<size_t>(i)] == hCtrl)
            nAt = i;
    if (nAt < 0)
        nAt = bPrevious ? 0 : nCount - 1;
    for (int nStep = 1; nStep <= nCount; ++nStep)
    {
        // The double modulo keeps negative positions in range: with 4 controls, nAt 0 and step -1,
        // (-1 % 4 + 4) % 4 = 3.
        const int i = ((nAt + (bPrevious ? -nStep : nStep)) % nCount + nCount) % nCount;
        HWND h = controls[static_cast<size_t>(i)];
        if ((h->dwStyle & WS_TABSTOP) && (h->dwStyle & WS_VISIBLE) && !(h->dwStyle & WS_DISABLED))
            return h;
    }
    return nullptr;
}

// Returns TRUE whenever the focus is a child of a dialog or form view, even when no other control
// took the focus, so Tab counts as handled.
BOOL AfxTabFromFocus(BOOL bPrevious)
{
    HWND hFocus = ::GetFocus();
    if (!hFocus || !(hFocus->dwStyle & WS_CHILD) || !hFocus->hParent)
        return FALSE;
    HWND hDialog = hFocus->hParent;
    if (hDialog->kind != WndKind::Dialog && hDialog->kind != WndKind::FormView)
        return FALSE;
    if (HWND hNext = AfxNextDlgTabItem(hDialog, hFocus, bPrevious))
        ::SetFocus(hNext);
    return TRUE;
}

// Modeless: unlike DoModal there is no centring and no loop, and the result is always TRUE.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    AfxCreateFromTemplate(this, nIDTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
    SendMessage(WM_INITDIALOG, 0, 0);
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_INITDIALOG)
    {
        *pResult = OnInitDialog();
        return TRUE;
    }
    // Applies only when the message map has no WM_CLOSE entry; a mapped handler runs through CWnd
    // instead.
    if (message == WM_CLOSE && !FindMessageEntry(WM_CLOSE))
    {
        // The close box and Escape cancel a dialog.
        OnCancel();
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    // OK and Cancel reach the virtual handlers when no map entry took them.
    if (nCode == CN_COMMAND && (nID == IDOK || nID == IDCANCEL))
    {
        // A probe only asks whether the command is handled, so it must not run OnOK or OnCancel.
        if (pExtra == AFX_PROBE)
            return TRUE;
        if (nID == IDOK)
            OnOK();
        else
            OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When validation fails the dialog stays open, and focus is already on the bad control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    m_bEnded = TRUE;
    m_nResult = nResult;
    // Only records the result and notifies the backend; DoModal destroys the window afterwards, a
    // modeless dialog is not destroyed here.
    UiBackend::Get().StateChanged(m_hWnd);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        pWndCtrl->SetFocus();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // A CUserException stops the remaining exchange steps; other exceptions, such as logic_error
    // for a missing control, propagate to the caller.
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const CUserException&)
    {
        return FALSE;
    }
    return TRUE;
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = m_pDlgWnd->GetDlgItemHwnd(nIDC);
    if (!h)
        throw std::logic_error("dialog data exchange with a control the template does not hold: " +
                               std::to_string(nIDC));
    // Remembered so that Fail and DDV_MaxChars act on the control of the latest exchange step.
    m_hLastCtrl = h;
    return h;
}

void CDataExchange::Fail()
{
    if (m_hLastCtrl)
        SetFocus(m_hLastCtrl);
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An object already attached is skipped, so repeated UpdateData calls never attach it twice.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.Attach(h))
        throw std::logic_error("control already attached to another object: " +
                               std::to_string(nIDC));
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = h->strText;
    else
        SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
}

namespace
{
template <class T> void DDX_Integer(CDataExchange* pDX, int nIDC, T& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        CString s = h->strText;
        s.Trim();
        T v{};
        auto r = std::from_chars(s.GetString(), s.GetString() + s.GetLength(), v);
        // Empty text, a value out of range for T or trailing characters all fail, e.g. "12a". A
        // leading '+' also fails, because from_chars does not accept it for integers.
        if (s.IsEmpty() || r.ec != std::errc() || r.ptr != s.GetString() + s.GetLength())
        {
            AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = v;
    }
    else
    {
        std::string s = std::to_string(value);
        SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
}
} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    DDX_Integer(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    DDX_Integer(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    DDX_Integer(pDX, nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        CString s = h->strText;
        s.Trim();
        const char* p = s.GetString();
        const char* end = p + s.GetLength();
        // from_chars rejects a leading '+', so one is skipped here, unlike on the integer path.
        if (p != end && *p == '+')
            ++p;
        double v = 0;
        auto r = std::from_chars(p, end, v);
        if (s.IsEmpty() || r.ec != std::errc() || r.ptr != end)
        {
            AfxMessageBox("Please enter a number.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = v;
    }
    else
    {
        CString s;
        // %.15g keeps up to 15 significant digits, so 0.1 shows as 0.1 rather than as a long
        // binary expansion.
        s.Format("%.15g", value);
        SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.GetString()));
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    // The control must carry ButtonData; dynamic_cast to a reference throws std::bad_cast
    // otherwise.
    auto& data = dynamic_cast<ButtonData&>(*h->pData);
    if (pDX->m_bSaveAndValidate)
        value = data.nCheck;
    else
    {
        data.nCheck = value;
        AfxStateChanged(h);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    CComboBox* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(h));
    ComboData& d = CComboBox::Data(h);
    bool bDropList = (h->dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate)
    {
        if (bDropList)
            pCombo->GetLBText(d.nSel, value);
        else
            value = h->strText;
    }
    else
    {
        // The first item beginning with the text is selected; an editable box shows the text
        // itself when none does.
        if (pCombo->SelectString(-1, value) < 0 && !bDropList)
        {
            d.nSel = -1;
            h->strText = value;
            AfxStateChanged(h);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(h));
    if (pDX->m_bSaveAndValidate)
        index = pCombo->GetCurSel();
    else
        pCombo->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    auto* pList = static_cast<CListBox*>(CWnd::FromHandle(h));
    if (pDX->m_bSaveAndValidate)
    {
        int n = pList->GetCurSel();
        if (n >= 0)
            pList->GetText(n, value);
        else
            value.Empty();
    }
    else if (pList->SelectString(-1, value) < 0)
        pList->SetCurSel(-1);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    auto* pList = static_cast<CListBox*>(CWnd::FromHandle(h));
    if (pDX->m_bSaveAndValidate)
        index = pList->GetCurSel();
    else
        pList->SetCurSel(index);
}

// Works on the control of the preceding DDX call: saving checks the member's length, loading sets
// that edit's limit.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate)
    {
        if (value.GetLength() > nChars)
        {
            CString s;
            s.Format("Please enter no more than %d characters.", nChars);
            AfxMessageBox(s, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
    else
    {
        // The edit the previous exchange named stops taking text at the limit.
        HWND h = pDX->LastCtrl();
        // Only edit controls get a limit; any other kind of control is left alone.
        if (h && h->kind == WndKind::Edit)
            dynamic_cast<EditData&>(*h->pData).nLimit = nChars;
    }
}
