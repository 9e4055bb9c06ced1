#pragma once
// "Choose a Log": the wells of the database with their logs; OK gives the chosen log and the UWI
// of its well.

#include "import/CWellListCtrl.h"

inline constexpr UINT IDD_CHOOSE_LOG = 151;
inline constexpr UINT IDC_WELL_TREE = 1029;

class CChooseLogDlg : public CDialog
{
    DECLARE_DYNAMIC(CChooseLogDlg)
    DECLARE_MESSAGE_MAP()
public:
    explicit CChooseLogDlg(CWnd* pParent = nullptr);
    ~CChooseLogDlg() override;

    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnDblClkTree(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    CWellListCtrl m_wellList;
    CString m_strUwi;
    CString m_strLog;
};
