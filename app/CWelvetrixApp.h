#pragma once
// The application object: the single-instance guard, the settings file, the one database connection
// of the run, the document template, the DDE server, the shared state of the screen (chosen well
// and log, selected section, registered views) and the application-level commands.

#include "app/InstanceGuard.h"
#include "dde/CMyClient.h"
#include "dde/CMyConv.h"
#include "framework/ui/AfxWin.h"

class CDynaDatabase;
class CExtFormView;
class CImportView;
class CWelvetrixView;

class CWelvetrixApp : public CWinApp
{
public:
    CWelvetrixApp();
    ~CWelvetrixApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(const char* lpszFileName) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    BOOL PreventSecondInstance();
    BOOL InitDDE();
    BOOL ConnectToHost();
    // Tells the host suite that the well's data changed; FALSE only when no conversation opened.
    BOOL NotifyHost(const char* lpszUwi);

    // Brings the main window (and a dialog it shows) to the front: another start asked.
    BOOL RaiseMainWindow();
    CInstanceGuard& GetInstanceGuard() { return m_instanceGuard; }

    // The settings file: KORVELIN_INI when set, else KORVELIN32.INI beside the program.
    static CString SettingsFilePath(const char* pszProgramPath);
    // The command line's password: the text before its first '|', none without one.
    static BOOL PasswordFromCommandLine(const CString& strCommandLine, CString& rPassword);

    CMyClient m_server;
    CMyConv* m_pHostConv = nullptr;
    CString m_strHostTopic;
    CString m_strServiceName;
    CString m_strUwi;
    CString m_strLog;
    CString m_strWellName;
    CString m_strSectionKey;
    CImportView* m_pImportView = nullptr;
    CDynaDatabase* m_pDatabase = nullptr;
    CString m_strIniUwi;
    CString m_strIniProject;
    CExtFormView* m_pFormView = nullptr;
    CWelvetrixView* m_pSectionView = nullptr;
    // The mapping file chosen last, of any data type: the mapping dialogs open in its folder,
    // also after a restart, as the Open dialog opens in the folder of the file opened last.
    CRecentFileList m_mapFileList{"Recent Mapping File List", "File", 1};

    // File / Open LAS; the import view also calls it when no file is loaded.
    void OnFileOpen();
    // File New (also the start): new views, whose first update asks for a file.
    void OnFileNew();

protected:
    void OnChooseWellLog();
    void OnOpenMapFile();
    void OnSaveMapFile();
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    BOOL OpenDatabase();
    BOOL OpenDatabaseWithDialog();

    CInstanceGuard m_instanceGuard;
    // The driver's reason why the login of the command line failed, on a line of its own ("" when
    // there is none): shown under the program's own text.
    CString m_strLoginFailure;
    CString m_strProfileName;
    CString m_strHelpFilePath;
};
