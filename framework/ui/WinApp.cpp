/*
 * Implements the application object and its run cycle. AfxWinMain fills in the program name, the
 * command line joined from the arguments and the application name, and catches the end signals. It
 * then runs InitInstance and either Run or, on failure, destroys any main window and calls
 * ExitInstance. The constructor registers the object in a global that AfxGetApp and the other
 * accessors read. It also routes profile access to the application's profile file, keeps the
 * recent file list and its menu in step, opens documents through the first template, and counts
 * nested waits so the backend hears only when waiting begins and ends.
 */
#include "framework/ui/DocView.h"

#include "framework/core/Profile.h"
#include "framework/core/UiHooks.h"
#include "framework/ui/EndSignals.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

#include <algorithm>

namespace
{
// Set by the CWinApp constructor, the last one built winning; its destructor clears it only while
// it still points at that object.
CWinApp* g_pApp = nullptr;
} // namespace

BOOL AfxLoadString(UINT nID, CString& rString)
{
    return AfxResources().FindString(nID, rString);
}

// The third argument is not used; the prompt comes from the string table.
int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString s;
    AfxLoadString(nIDPrompt, s);
    return AfxMessageBox(s.GetString(), nType);
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName)
    {
        m_strAppName = lpszAppName;
        // m_pszAppName points at the object's own copy of the name.
        m_pszAppName = m_strAppName;
    }
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The templates handed to AddDocTemplate belong to the application and are deleted here.
    for (CDocTemplate* p : m_templates)
        delete p;
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}
CWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}
HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp ? g_pApp->m_hInstance : nullptr;
}

int CWinApp::ExitInstance()
{
    // The recent file list is written at exit, so an override should call this one.
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // Without a main window there is nothing to run: the program ends at once.
    if (m_pMainWnd != nullptr)
        UiBackend::Get().RunMessageLoop();
    // A loop ended from outside (a signal) leaves the main window: it is closed as its close box
    // would close it, before the exit processing.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->DestroyWindow();
    // The exit code is ExitInstance's; the loop's own return value is not used.
    return ExitInstance();
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName)
{
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    return pTemplate ? pTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::WinHelp(DWORD_PTR, UINT)
{
    UiHooks::Get().ShowHelp(m_pszHelpFilePath ? m_pszHelpFilePath : "", "");
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(dwData, nCmd);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.push_back(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // The whole trimmed line, spaces included, is taken as one file name; an empty line leaves
    // rCmdInfo as it was.
    CString s = m_lpCmdLine;
    s.Trim();
    if (!s.IsEmpty())
    {
        rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
        rCmdInfo.m_strFileName = s;
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand)
    {
    case CCommandLineInfo::FileNew:
        // A handler for ID_FILE_NEW found by routing wins; only when none answers does OnFileNew
        // open a blank document. Success means a main window exists afterwards.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
        // Other shell commands succeed without doing anything.
        return TRUE;
    }
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry,
                                  const char* lpszDefault)
{
    // Each profile accessor uses m_pszProfileName when set, otherwise the file AfxGetProfileName
    // names.
    return GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "",
                                   m_pszProfileName ? m_pszProfileName
                                                    : AfxGetProfileName().GetString());
}

UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault)
{
    return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault,
                                m_pszProfileName ? m_pszProfileName
                                                 : AfxGetProfileName().GetString());
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry,
                                 const char* lpszValue)
{
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue,
                                     m_pszProfileName ? m_pszProfileName
                                                      : AfxGetProfileName().GetString());
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue)
{
    CString s;
    // Stored as decimal text: -5 becomes "-5".
    s.Format("%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, s);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The list is rebuilt for nMaxMRU entries and then read from the profile.
    m_recentFileList = CRecentFileList("Recent File List", "File", static_cast<int>(nMaxMRU));
    m_recentFileList.ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    m_recentFileList.WriteList();
}

void CWinApp::AddToRecentFileList(const char* lpszPathName)
{
    // A list whose GetSize is zero records nothing, and neither does a null or empty path.
    if (m_recentFileList.GetSize() == 0 || !lpszPathName || !*lpszPathName)
        return;
    m_recentFileList.Add(lpszPathName);
    // Each change also rebuilds the recent-file menu of a main frame.
    RecentFilesChanged();
}

void CWinApp::RemoveFromRecentFileList(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(GetRecentFiles().size()))
        return;
    m_recentFileList.Remove(nIndex);
    RecentFilesChanged();
}

void CWinApp::RecentFilesChanged()
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        pFrame->UpdateRecentFileMenu();
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    // ID_FILE_MRU_FILE1 + 2 gives index 2, the third entry.
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= static_cast<int>(GetRecentFiles().size()))
        return FALSE;
    // Copied so that the path survives changes to the list.
    const CString strPath = GetRecentFiles()[static_cast<size_t>(nIndex)];
    if (!OpenDocumentFile(strPath))
    {
        // The user has been told why; the entry would only fail again.
        for (size_t i = 0; i < GetRecentFiles().size(); ++i)
            if (GetRecentFiles()[i] == strPath)
            {
                RemoveFromRecentFileList(static_cast<int>(i));
                break;
            }
    }
    // TRUE even when the open fails: the command was handled.
    return TRUE;
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    return ::LoadCursor(nullptr, lpszCursorName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    // Both cursor loaders ask the global LoadCursor with no instance.
    return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDResource));
}

void CWinApp::DoWaitCursor(int nCode)
{
    int nOld = m_nWaitCount;
    // The count never drops below zero; a surplus -1 is ignored.
    m_nWaitCount = std::max(0, m_nWaitCount + nCode);
    // The backend hears only of changes between zero and nonzero: 0 to 1 begins the wait, 2 to 1
    // says nothing, 1 to 0 ends it.
    if ((nOld == 0) != (m_nWaitCount == 0))
        UiBackend::Get().WaitCursor(m_nWaitCount > 0);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* p = GetFirstDocTemplate())
        p->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    CString strFilter, strExt, strPattern;
    if (pTemplate && pTemplate->GetDocString(strFilter, CDocTemplate::filterName) &&
        pTemplate->GetDocString(strExt, CDocTemplate::filterExt))
        strPattern = strFilter + "|*" + strExt + "|";
    strPattern += "All Files (*.*)|*.*||";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strPattern);
    dlg.m_ofn.lpstrTitle = "Open";
    // The dialog opens where the user last took a file from, also after a restart: the recent
    // file list holds that file first.
    const CString strFolder = m_recentFileList.GetFolderOfLast();
    if (!strFolder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = strFolder;
    if (dlg.DoModal() != IDOK)
        return;
    OpenDocumentFile(dlg.GetPathName());
}

void CWinApp::OnAppExit()
{
    // With a main window, exiting goes through WM_CLOSE, which that window's handler can refuse;
    // without one the quit is posted directly.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        PostQuitMessage(0);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 1;
    pApp->m_pszExeName = argc > 0 ? argv[0] : "";
    // Arguments are joined with single spaces, so "a b" as one argument reads the same as a and b.
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            pApp->m_strCmdLine += ' ';
        pApp->m_strCmdLine += argv[i];
    }
    pApp->m_lpCmdLine = pApp->m_strCmdLine;
    // The name given to the constructor wins, then AFX_IDS_APP_TITLE from the string table, then
    // AfxGetAppName.
    if (!pApp->m_pszAppName)
    {
        if (!AfxLoadString(AFX_IDS_APP_TITLE, pApp->m_strAppName))
            pApp->m_strAppName = AfxGetAppName();
        pApp->m_pszAppName = pApp->m_strAppName;
    }
    AfxSetAppName(pApp->m_pszAppName);
    const int nEndFd = AfxCatchEndSignals();
    int nExitCode = 0;
    if (!pApp->InitInstance())
    {
        if (pApp->m_pMainWnd)
            pApp->m_pMainWnd->DestroyWindow();
        nExitCode = pApp->ExitInstance();
    }
    else
        nExitCode = pApp->Run();
    // The end signals are released on both paths.
    AfxReleaseEndSignals(nEndFd);
    return nExitCode;
}

CWaitCursor::CWaitCursor()
{
    // With an application the waits are counted; without one each object switches the backend
    // directly, with no nesting.
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
    else
        UiBackend::Get().WaitCursor(TRUE);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
    else
        UiBackend::Get().WaitCursor(FALSE);
}

// Restoring does nothing here.
void CWaitCursor::Restore() {}
