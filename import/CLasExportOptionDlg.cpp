/*
 * Edits of either depth read the fields and ask FindIntervalStep for a step that fits the new
 * interval; without one the uneven flag is set. Check STEP sets the flag from the typed step
 * through IsUnevenStep. After each of these the mark label is refreshed from m_bUnevenStep.
 */
#include "import/CLasExportOptionDlg.h"

#include "import/WellExportCore.h"

BEGIN_MESSAGE_MAP(CLasExportOptionDlg, CDialog)
ON_EN_CHANGE(IDC_EXPORT_START_DEPTH, OnIntervalChange)
ON_EN_CHANGE(IDC_EXPORT_STOP_DEPTH, OnIntervalChange)
ON_EN_KILLFOCUS(IDC_EXPORT_START_DEPTH, OnIntervalKillFocus)
ON_EN_KILLFOCUS(IDC_EXPORT_STOP_DEPTH, OnIntervalKillFocus)
ON_BN_CLICKED(IDC_EXPORT_CHECK_STEP, OnCheckStep)
END_MESSAGE_MAP()

CLasExportOptionDlg::CLasExportOptionDlg(CWnd* pParent) : CDialog(IDD_LAS_EXPORT_OPTIONS, pParent)
{
}

void CLasExportOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXPORT_START_DEPTH, m_dStartDepth);
    DDX_Text(pDX, IDC_EXPORT_STOP_DEPTH, m_dStopDepth);
    DDX_Text(pDX, IDC_EXPORT_STEP, m_dDepthStep);
}

BOOL CLasExportOptionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowUnevenMark();
    return TRUE;
}

void CLasExportOptionDlg::ShowUnevenMark()
{
    SetDlgItemText(IDC_EXPORT_UNEVEN, m_bUnevenStep ? "*Uneven Depth Step" : "");
}

void CLasExportOptionDlg::OnIntervalChange()
{
    // Text that does not parse makes UpdateData fail, and the flag and mark then stay as they
    // were.
    if (!UpdateData(TRUE))
        return;
    // The search works on a copy, so when it fails m_dDepthStep keeps the step the user typed.
    double dStep = m_dDepthStep;
    if (FindIntervalStep(m_dStopDepth - m_dStartDepth, dStep))
    {
        m_dDepthStep = dStep;
        m_bUnevenStep = FALSE;
    }
    else
    {
        m_bUnevenStep = TRUE;
    }
    // The step edit takes the new step when the focus leaves the depth edits.
    ShowUnevenMark();
}

void CLasExportOptionDlg::OnIntervalKillFocus()
{
    // Writing the fields back here rather than on every keystroke keeps the edit being typed in
    // from being rewritten.
    UpdateData(FALSE);
    ShowUnevenMark();
}

void CLasExportOptionDlg::OnCheckStep()
{
    if (!UpdateData(TRUE))
        return;
    m_bUnevenStep = IsUnevenStep(m_dStopDepth - m_dStartDepth, m_dDepthStep);
    ShowUnevenMark();
}

void CLasExportOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_dDepthStep < 0.1 &&
        ::MessageBox(nullptr,
                     "Warning: Step value is very small and could produce a very large ASCII "
                     "output.\nYou may override the step manually.\n\nContinue?\n",
                     "System Message", MB_YESNOCANCEL) != IDYES)
        return;
    CDialog::OnOK();
}
