/*
 * Runs the login dialog. OnInitDialog lists the data sources whose entry contains KORVELIN in any
 * case, and restores the last chosen entry and the backup flag from the profile. OnConnect reads
 * the fields, derives the DSN and server kind from the chosen entry, then opens a new
 * CDynaDatabase with profile-driven dynaset and cursor-library switches. A failed connect deletes
 * that object and shows a message. Success saves the entry and the quick-load choice, then ends
 * the dialog with IDC_CONNECT, leaving m_pDatabase to the caller.
 */
#include "database/CConnectDatabaseDlg.h"

#include "database/DatabaseErrors.h"

#include "framework/core/Profile.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CConnectDatabaseDlg, CDialog)
ON_BN_CLICKED(IDC_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_CHANGE_PASSWORD, OnChangePassword)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace
{
constexpr int kLoginTimeoutSeconds = 30;
constexpr int kMaxLoginChars = 20;

void ShowStringBox(UINT nID)
{
    CString strText;
    AfxLoadString(nID, strText);
    AfxMessageBox(strText);
}
} // namespace

CConnectDatabaseDlg::CConnectDatabaseDlg(CWnd* pParent) : CDialog(IDD_CONNECT_DATABASE, pParent) {}

CConnectDatabaseDlg::~CConnectDatabaseDlg() = default;

// Upper-cases first and tests SYBASE before ORACLE, so "Main (Oracle driver)" gives "ORACLE". An
// entry naming neither is taken as Jet.
CString CConnectDatabaseDlg::ServerKindOf(const CString& strEntry)
{
    CString strUpper = strEntry;
    strUpper.MakeUpper();
    if (strUpper.Find("SYBASE") >= 0)
        return "SYBASE";
    if (strUpper.Find("ORACLE") >= 0)
        return "ORACLE";
    return "MICROSOFT JET";
}

void CConnectDatabaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DATA_SOURCES, m_listDataSources);
    DDX_LBString(pDX, IDC_DATA_SOURCES, m_strSelectedSource);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, kMaxLoginChars);
    DDX_Text(pDX, IDC_USER_ID, m_strUserId);
    DDV_MaxChars(pDX, m_strUserId, kMaxLoginChars);
    DDX_Check(pDX, IDC_BACKUP_DATABASE, m_bBackupDatabase);
    // Unless the box is offered, m_bQuickDictionaryLoad keeps the FALSE set in OnInitDialog.
    if (m_bOfferQuickLoad)
        DDX_Check(pDX, IDC_QUICK_DICTIONARY_LOAD, m_bQuickDictionaryLoad);
}

BOOL CConnectDatabaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow(GetDesktopWindow());

    m_listDataSources.ResetContent();
    CString strEntry;
    for (BOOL bMore = m_dataSources.GetFirstDataSource(strEntry); bMore;
         bMore = m_dataSources.GetNextDataSource(strEntry))
    {
        CString strUpper = strEntry;
        strUpper.MakeUpper();
        if (strUpper.Find("KORVELIN") >= 0)
            m_listDataSources.AddString(strEntry);
    }

    m_bQuickDictionaryLoad = FALSE;
    // With no saved value the backup box starts checked; any saved value other than "y" unchecks
    // it.
    m_bBackupDatabase = AfxGetProfileString("General", "Backup Database", "y") == "y";

    const CString strLast = AfxGetProfileString("General", "Database Name", "");
    // If the saved entry is not found, the selection is cleared to LB_ERR. The next test then
    // picks the first entry, and an empty list stays unselected.
    if (!strLast.IsEmpty())
        m_listDataSources.SetCurSel(m_listDataSources.FindString(-1, strLast));
    if (m_listDataSources.GetCurSel() == LB_ERR)
        m_listDataSources.SetCurSel(0);
    // The exchange below selects the member's text: make it the entry chosen here, or the list
    // would fall back to its first entry.
    if (m_listDataSources.GetCurSel() != LB_ERR)
        m_listDataSources.GetText(m_listDataSources.GetCurSel(), m_strSelectedSource);

    UpdateData(FALSE);
    return TRUE;
}

void CConnectDatabaseDlg::OnCancel()
{
    CDialog::OnCancel();
}

void CConnectDatabaseDlg::OnConnect()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strSelectedSource.IsEmpty() || m_strUserId.IsEmpty() || m_strPassword.IsEmpty())
    {
        ShowStringBox(IDS_CONNECT_MISSING_LOGIN);
        return;
    }
    // Entries read "<name> (<description>)". The DSN is the text before '(' minus its last
    // character, the space, so "KORVELIN Main (x)" gives "KORVELIN Main". An entry with no '('
    // ends the click silently.
    const int nOpen = m_strSelectedSource.Find('(');
    if (nOpen < 0)
        return;
    m_strDsn = m_strSelectedSource.Left(nOpen);
    m_strDsn = m_strDsn.Left(m_strDsn.GetLength() - 1);
    m_strDbms = ServerKindOf(m_strSelectedSource);

    // Values are braced so that ';' or '}' in them cannot add or break connect attributes.
    const CString strConnect = "ODBC;UID=" + CDatabase::QuoteConnectValue(m_strUserId) +
                               ";PWD=" + CDatabase::QuoteConnectValue(m_strPassword);

    m_pDatabase = new CDynaDatabase;
    // Dynasets default on for Jet and the cursor library defaults on for Oracle. Only a saved "y"
    // turns either on.
    m_pDatabase->m_bForceDynaset =
        AfxGetProfileString("General", "Dynaset", m_strDbms == "MICROSOFT JET" ? "y" : "n") == "y";
    const BOOL bUseCursorLib =
        AfxGetProfileString("General", "CursorLib", m_strDbms == "ORACLE" ? "y" : "n") == "y";
    m_pDatabase->SetLoginTimeout(kLoginTimeoutSeconds);

    UINT nFailure = 0;
    CString strReason; // the driver's reason, on a line of its own under the program's text
    try
    {
        if (!m_pDatabase->Open(m_strDsn, FALSE, FALSE, strConnect, bUseCursorLib))
            nFailure = IDS_CONNECT_REFUSED;
    }
    catch (const CException& e)
    {
        nFailure = IDS_CONNECT_ERROR;
        // The exception's reason is appended below the string-table text.
        strReason = LoginFailureText("", e, m_strPassword);
    }
    if (nFailure != 0)
    {
        // Freed on every failure, so m_pDatabase is non-null only after a successful open.
        delete m_pDatabase;
        m_pDatabase = nullptr;
        CString strText;
        AfxLoadString(nFailure, strText);
        strText += strReason;
        // The string table holds no text under these ids: where nothing of the driver's reason
        // is left to show either, the box still says what failed.
        if (strText.IsEmpty())
            strText = "Failed to connect to database.";
        AfxMessageBox(strText);
        return;
    }

    AfxWriteProfileString("General", "Database Name", m_strSelectedSource);
    AfxWriteProfileString("General", "Quick Dictionary Load", m_bQuickDictionaryLoad ? "y" : "n");
    EndDialog(static_cast<int>(IDC_CONNECT));
}

// The button is hidden; nothing changes a password from here.
void CConnectDatabaseDlg::OnChangePassword() {}

BOOL CConnectDatabaseDlg::OnHelpInfo(HELPINFO*)
{
    CWinApp* pApp = AfxGetApp();
    const CString strHelp =
        pApp != nullptr && pApp->m_pszHelpFilePath != nullptr ? pApp->m_pszHelpFilePath : "";
    // An empty path is used when there is no application object or help path.
    HtmlHelp(GetDesktopWindow()->GetSafeHwnd(),
             strHelp + "::/Chapter One-File Menu.htm#a>Brindlecap Help", HH_DISPLAY_TOPIC, 0);
    return TRUE;
}
