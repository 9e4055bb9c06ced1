/*
 * Runs the modal "Choose a Log" dialog. On start it fills the well tree from the database, and it
 * closes as cancelled if that fill fails. OK or a double-click on a log reads the selected log and
 * its well's UWI into m_strLog and m_strUwi. A selection that yields no log keeps the dialog open.
 */
#include "import/CChooseLogDlg.h"

#include "app/CWelvetrixApp.h"

IMPLEMENT_DYNAMIC(CChooseLogDlg, CDialog)

BEGIN_MESSAGE_MAP(CChooseLogDlg, CDialog)
ON_NOTIFY(NM_DBLCLK, IDC_WELL_TREE, OnDblClkTree)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CChooseLogDlg::CChooseLogDlg(CWnd* pParent) : CDialog(IDD_CHOOSE_LOG, pParent) {}

CChooseLogDlg::~CChooseLogDlg() = default;

void CChooseLogDlg::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // Help goes to the application object rather than to this dialog's own help handling.
    AfxGetApp()->WinHelp(dwData, nCmd);
}

void CChooseLogDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WELL_TREE, m_wellList);
}

BOOL CChooseLogDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // Without a connection the tree would look like a database without wells: the dialog
    // closes once the lost connection has been told.
    if (!m_wellList.FillWellTree(FALSE, FALSE))
        EndDialog(IDCANCEL);
    return TRUE;
}

void CChooseLogDlg::OnOK()
{
    // GetSelectedLog also fills m_strUwi. An empty result leaves the dialog open behind the prompt
    // below.
    m_strLog = m_wellList.GetSelectedLog(m_strUwi);
    if (!m_strLog.IsEmpty())
    {
        CDialog::OnOK();
        return;
    }
    ::MessageBox(nullptr, "Please choose a Log from the list.", "No Log Selected",
                 MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void CChooseLogDlg::OnDblClkTree(NMHDR*, LRESULT* pResult)
{
    // The selection is checked here first, so a double-click on a row with no log does nothing
    // instead of raising the prompt that OnOK would show.
    m_strLog = m_wellList.GetSelectedLog(m_strUwi);
    if (!m_strLog.IsEmpty())
        OnOK();
    if (pResult)
        *pResult = 0;
}

BOOL CChooseLogDlg::OnHelpInfo(HELPINFO*)
{
    // F1 opens the help context with data 0.
    WinHelp(0, HELP_CONTEXT);
    return TRUE;
}
