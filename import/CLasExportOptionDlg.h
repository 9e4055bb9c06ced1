#pragma once
// "Curve Export Options": the depth interval and step of the well export's log. A change of either
// depth looks for a step that divides the interval; Check STEP tells whether the step typed does.
// The dialog has no Cancel button: Escape or the close box cancel.

#include "framework/ui/AfxWin.h"

inline constexpr UINT IDD_LAS_EXPORT_OPTIONS = 159;
inline constexpr UINT IDC_EXPORT_START_DEPTH = 1034;
inline constexpr UINT IDC_EXPORT_STOP_DEPTH = 1035;
inline constexpr UINT IDC_EXPORT_STEP = 1049;
inline constexpr UINT IDC_EXPORT_STEP_LABEL = 1050;
inline constexpr UINT IDC_EXPORT_UNEVEN = 1053;
inline constexpr UINT IDC_EXPORT_CHECK_STEP = 1054;

class CLasExportOptionDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CLasExportOptionDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Asks before accepting a step below 0.1; any answer but Yes keeps the dialog open.
    void OnOK() override;

    void OnIntervalChange();
    void OnIntervalKillFocus();
    void OnCheckStep();

    double m_dStartDepth = 0.0;
    double m_dStopDepth = 0.0;
    double m_dDepthStep = 0.0;
    BOOL m_bUnevenStep = FALSE;

private:
    void ShowUnevenMark();
};
