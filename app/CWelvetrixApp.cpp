#include "app/CWelvetrixApp.h"

#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"
#include "app/PaneViews.h"
#include "database/ArchiveStatusWindow.h"
#include "database/CConnectDatabaseDlg.h"
#include "database/CDynaDatabase.h"
#include "database/DatabaseErrors.h"
#include "database/tables/CheckDatabaseSetup.h"
#include "dde/HostNotice.h"
#include "framework/core/Profile.h"
#include "framework/ddeml/Ddeml.h"
#include "framework/ddeml/RuntimeFolder.h"
#include "resources/Resource.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

BEGIN_MESSAGE_MAP(CWelvetrixApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_CHOOSE_WELL_LOG, OnChooseWellLog)
ON_COMMAND(ID_OPEN_MAP_FILE, OnOpenMapFile)
ON_COMMAND(ID_SAVE_MAP_FILE, OnSaveMapFile)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

namespace
{
constexpr const char* kSettingsFileName = "KORVELIN32.INI";
constexpr const char* kHelpFileName = "Manual.chm";
constexpr const char* kHelpTopic = "::/Chapter One-File Menu.htm#p>Brindlecap Help";
constexpr const char* kTransferSection = "Las Transfer Parameters";
constexpr const char* kServiceName = "WELVETRIX";
constexpr const char* kHostTopic = "REFRESH";
constexpr const char* kInstanceName = "CWelvetrixApp_PreventSecondInstance";

class CAboutDlg : public CDialog
{
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

// The program file's full path; the settings and help files live beside it.
CString ProgramPath(const char* pszExeName)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty())
        path = std::filesystem::absolute(pszExeName != nullptr ? pszExeName : "", error);
    return path.string().c_str();
}

CString FolderOf(const CString& strPath)
{
    const int nSlash = strPath.ReverseFind('/');
    return nSlash >= 0 ? strPath.Left(nSlash + 1) : CString("./");
}
} // namespace

CWelvetrixApp::CWelvetrixApp()
{
    // A transfer archive given a status window shows its progress there.
    InstallArchiveStatusWindow();
}

CWelvetrixApp::~CWelvetrixApp()
{
    // The event loop must stop watching the guard's socket before the guard closes it: the loop
    // may outlive this object, and the number may be reused by a descriptor that is always
    // readable, which would call a handler of a destroyed application forever.
    if (m_instanceGuard.GetEventFd() >= 0)
        UiBackend::Get().UnwatchReadable(m_instanceGuard.GetEventFd());
    delete m_pDatabase;
    m_pDatabase = nullptr;
}

CString CWelvetrixApp::SettingsFilePath(const char* pszProgramPath)
{
    const char* pszOverride = std::getenv("KORVELIN_INI");
    if (pszOverride != nullptr && *pszOverride != '\0')
        return pszOverride;
    return FolderOf(pszProgramPath != nullptr ? pszProgramPath : "") + kSettingsFileName;
}

BOOL CWelvetrixApp::PasswordFromCommandLine(const CString& strCommandLine, CString& rPassword)
{
    const int nBar = strCommandLine.Find('|');
    if (nBar < 0)
    {
        rPassword.Empty();
        return FALSE;
    }
    rPassword = strCommandLine.Left(nBar);
    return TRUE;
}

BOOL CWelvetrixApp::InitInstance()
{
    if (!PreventSecondInstance())
        return FALSE;
    EnableControlContainer();

    const CString strProgram = ProgramPath(m_pszExeName);
    m_strProfileName = SettingsFilePath(strProgram);
    m_pszProfileName = m_strProfileName;
    AfxSetProfileName(m_strProfileName);
    m_strHelpFilePath = FolderOf(strProgram) + kHelpFileName;
    m_pszHelpFilePath = m_strHelpFilePath;

    if (!OpenDatabase())
    {
        AfxMessageBox("Failed to connect to database." + m_strLoginFailure, MB_ICONERROR);
        PostQuitMessage(0);
        return TRUE;
    }
    if (!CheckDatabaseSetup(m_pDatabase))
        return FALSE;

    LoadStdProfileSettings(4);
    m_mapFileList.ReadList();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CWelvetrixDoc),
                                          RUNTIME_CLASS(CMainFrame), LeftPaneViewClass()));

    // The command line carries the host suite's login, never a file to open.
    CCommandLineInfo cmdInfo;
    if (!InitDDE())
        return TRUE;
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_nCmdShow = SW_SHOWMAXIMIZED;
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

// Opens m_pDatabase from the command line and the settings, or through the connection dialog.
// FALSE when no connection was made.
BOOL CWelvetrixApp::OpenDatabase()
{
    if (m_strCmdLine.IsEmpty())
        return OpenDatabaseWithDialog();

    const CString strDsn = GetProfileString(kTransferSection, "DSN", "");
    const CString strServer = GetProfileString(kTransferSection, "Database Server", "");
    const CString strUser = GetProfileString(kTransferSection, "UserID", "");
    m_strIniProject = GetProfileString(kTransferSection, "Project", "");
    m_strIniUwi = GetProfileString(kTransferSection, "UWI", "");

    CString strPassword;
    PasswordFromCommandLine(m_strCmdLine, strPassword);
    // The login has been read: the process keeps no copy of the command line.
    m_strCmdLine.Empty();
    m_lpCmdLine = "";
    if (strDsn.IsEmpty() || strUser.IsEmpty() || strPassword.IsEmpty())
        return OpenDatabaseWithDialog();

    CString strServerLower = strServer;
    strServerLower.MakeLower();
    m_pDatabase = new CDynaDatabase;
    m_pDatabase->m_bForceDynaset =
        GetProfileString("General", "Dynaset", strServerLower.Find("jet") >= 0 ? "y" : "n") == "y";
    const BOOL bUseCursorLib =
        GetProfileString("General", "CursorLib", strServer == "ORACLE" ? "y" : "n") == "y";
    // Values are braced so that ';' or '}' in them cannot add or break connect attributes.
    const CString strConnect = "ODBC;UID=" + CDatabase::QuoteConnectValue(strUser) +
                               ";PWD=" + CDatabase::QuoteConnectValue(strPassword);
    BOOL bOpen = FALSE;
    try
    {
        bOpen = m_pDatabase->Open(strDsn, FALSE, FALSE, strConnect, bUseCursorLib);
    }
    catch (const CException& e)
    {
        // Refused or unreachable: reported as a failed connection, with the driver's reason.
        bOpen = FALSE;
        m_strLoginFailure = LoginFailureText("", e, strPassword);
    }
    if (!bOpen)
    {
        delete m_pDatabase;
        m_pDatabase = nullptr;
    }
    return bOpen;
}

BOOL CWelvetrixApp::OpenDatabaseWithDialog()
{
    try
    {
        CConnectDatabaseDlg dlg;
        if (dlg.DoModal() != static_cast<INT_PTR>(IDC_CONNECT) || dlg.m_pDatabase == nullptr)
            return FALSE;
        m_pDatabase = dlg.m_pDatabase;
        dlg.m_pDatabase = nullptr;
        return TRUE;
    }
    catch (const CException&)
    {
        return FALSE; // no ODBC environment, or the data-source list failed
    }
}

int CWelvetrixApp::ExitInstance()
{
    delete m_pDatabase;
    m_pDatabase = nullptr;
    m_mapFileList.WriteList();
    return CWinApp::ExitInstance();
}

// An open refills every view, each of which reads the database, the import form's lists more
// than once: a connection found gone is told once for the whole open. Every way an open comes
// holds the scope from the user's step to the last view refilled: File New and the start re-create
// the views, whose first update asks for a file; File Open's dialog; the recent-file list and the
// command line.
CDocument* CWelvetrixApp::OpenDocumentFile(const char* lpszFileName)
{
    CSingleLostConnectionBox oneBox;
    return CWinApp::OpenDocumentFile(lpszFileName);
}

void CWelvetrixApp::OnFileNew()
{
    CSingleLostConnectionBox oneBox;
    CWinApp::OnFileNew();
}

void CWelvetrixApp::WinHelp(DWORD_PTR, UINT)
{
    const CString strHelp = m_pszHelpFilePath != nullptr ? m_pszHelpFilePath : "";
    HtmlHelp(CWnd::GetDesktopWindow()->GetSafeHwnd(), strHelp + kHelpTopic, HH_DISPLAY_TOPIC, 0);
}

BOOL CWelvetrixApp::PreventSecondInstance()
{
    m_instanceGuard.SetRaiseHandler([this] { return RaiseMainWindow(); });
    if (!m_instanceGuard.Acquire(kInstanceName))
        return FALSE;
    // The event loop answers later starts while this one runs.
    if (m_instanceGuard.GetEventFd() >= 0)
        UiBackend::Get().WatchReadable(m_instanceGuard.GetEventFd(),
                                       [this] { m_instanceGuard.ServiceRequests(); });
    return TRUE;
}

BOOL CWelvetrixApp::RaiseMainWindow()
{
    if (m_pMainWnd == nullptr || m_pMainWnd->GetSafeHwnd() == nullptr)
    {
        // Still starting (the connection dialog): the window shown last comes forward.
        const std::vector<HWND>& windows = AfxTopLevelWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (((*it)->dwStyle & WS_VISIBLE) != 0)
            {
                UiBackend::Get().BringToFront(*it);
                return TRUE;
            }
        return FALSE;
    }
    CWnd* pPopup = m_pMainWnd->GetLastActivePopup();
    m_pMainWnd->SetForegroundWindow();
    if (m_pMainWnd->IsIconic())
        m_pMainWnd->ShowWindow(SW_RESTORE);
    if (pPopup != nullptr && pPopup != m_pMainWnd)
        pPopup->SetForegroundWindow();
    return TRUE;
}

BOOL CWelvetrixApp::InitDDE()
{
    if (!m_server.Create(kServiceName))
    {
        // Most often there is no safe folder for the sockets; the user is told which and why.
        CString strText = "Failed to initialize DDE client";
        CRuntimeFolder folder;
        if (!folder.Open())
            strText += CString("\n") + folder.GetProblem().c_str();
        ::MessageBox(nullptr, strText, "", MB_OK);
        return FALSE;
    }
    m_strServiceName = kServiceName;
    m_strHostTopic = kHostTopic;
    // Conversations the host suite opens are served from the event loop.
    if (DdeGetEventFd() >= 0)
        UiBackend::Get().WatchReadable(DdeGetEventFd(), [] { DdeProcessEvents(); });
    return TRUE;
}

BOOL CWelvetrixApp::ConnectToHost()
{
    return ConnectHostConversation(m_server, m_strHostTopic, m_pHostConv);
}

BOOL CWelvetrixApp::NotifyHost(const char* lpszUwi)
{
    return SendHostNotice(m_server, m_strHostTopic, lpszUwi, m_pHostConv);
}

void CWelvetrixApp::OnFileOpen()
{
    // Called from the import form's first update too, whose own refills follow the open: the
    // form holds a scope of its own around both.
    CSingleLostConnectionBox oneBox;
    CWinApp::OnFileOpen();
}

void CWelvetrixApp::OnChooseWellLog()
{
    CString strLog, strUwi;
    if (!RunChooseWellLogDialog(strLog, strUwi))
        return;
    m_strLog = strLog;
    m_strUwi = strUwi;
    ImportViewUpdateAndRefresh(m_pImportView);
}

void CWelvetrixApp::OnOpenMapFile()
{
    ImportViewLoadMappingFile(m_pImportView);
}

void CWelvetrixApp::OnSaveMapFile()
{
    ImportViewSaveMappingFile(m_pImportView);
}

void CWelvetrixApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
