#pragma once
// The connection dialog: lists the data sources whose entry holds "KORVELIN", takes the user ID
// and password and opens the connection. It ends with IDC_CONNECT (1000) when connected; the
// caller then takes m_pDatabase over.

#include "database/CDataSource.h"
#include "framework/ui/AfxWin.h"

class CConnectDatabaseDlg : public CDialog
{
public:
    // Throws CMemoryException when no ODBC environment can be had.
    explicit CConnectDatabaseDlg(CWnd* pParent = nullptr);
    ~CConnectDatabaseDlg() override;

    CListBox m_listDataSources;
    CString m_strSelectedSource;
    CString m_strDbms;
    CString m_strPassword;
    CString m_strUserId = "korvelin";
    BOOL m_bQuickDictionaryLoad = FALSE;
    BOOL m_bBackupDatabase = TRUE;
    CDataSource m_dataSources;
    CDynaDatabase* m_pDatabase = nullptr;
    CString m_strDsn;
    // When set, the "Quick Dictionary Load" box takes part in the data exchange.
    BOOL m_bOfferQuickLoad = FALSE;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The server kind an entry names: "SYBASE", "ORACLE" or "MICROSOFT JET".
    static CString ServerKindOf(const CString& strEntry);

protected:
    void OnConnect();
    void OnChangePassword();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()
};
