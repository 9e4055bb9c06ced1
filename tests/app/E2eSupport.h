#pragma once
// The program on a real (virtual) display: the wx backend, modal steps answered by the test,
// and sample databases on SQLite and on the PostgreSQL server of the test environment.

#include "AppTestSupport.h"
#include "framework/ui/wx/WxBackend.h"
#include "tests/support/QueryRows.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDatabase;
class CMainFrame;

// Real windows; message boxes, file dialogs, modal dialogs and pop-up menus are answered from
// scripts the test queues (first in, first out). A box that asks a question nobody scripted, or a
// file dialog or modal dialog without a script, fails the test instead of waiting for a person.
class ScriptedWxHooks : public WxUiHooks
{
public:
    int MessageBox(const CString& strText, const CString& strCaption, UINT nType) override;
    int FileDialog(const FileDialogRequest& request, CString& rPath) override;
    // The script runs with the dialog created and shown; it ends the dialog (EndDialog or a
    // simulated click on a button) and the modal loop then returns its result.
    INT_PTR DoModal(CDialog& dialog) override;
    void Delay(UINT) override {}
    UINT TrackPopupMenu(const PopupMenuRequest& request) override;

    std::deque<int> boxAnswers;    // for boxes with a choice; plain OK boxes need none
    std::deque<CString> filePaths; // an empty path means Cancel
    // Runs while a file dialog waits for the user, before its scripted answer is given.
    std::function<void(const FileDialogRequest&)> onFileDialog;
    std::deque<std::function<void(CDialog&)>> dialogScripts;
    std::deque<UINT> menuChoices; // 0 dismisses the menu
    // Boxes for which this says yes are recorded and then shown on the screen for real; the test
    // ends them from m_onBoxShown.
    std::function<bool(const CString& strText, const CString& strCaption)> showOnScreen;

    std::vector<RecordedBox> boxes;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<PopupMenuRequest> menus;

    // "caption: text" of every box so far, one per line, for failure messages.
    std::string BoxesText() const;
};

// The toolkit of the test program: one for the whole process (a second one in the same process
// is not safe), made before the first test and ended after the last.
WxBackend& E2eBackend();

// Runs the event loop for about nMillis milliseconds.
void Settle(WxBackend& backend, int nMillis);

// Ends a program a test started: its main window, then the application; then lets the toolkit take
// the top windows down, which it does when it is idle, before the next test starts.
void EndProgram(WxBackend& backend, CMainFrame*& frame, std::unique_ptr<TestApp>& app);

// Saves a picture of a top-level window as <build folder>/<pszName>.png; returns the path, or an
// empty string when the picture could not be taken.
std::string SaveShot(WxBackend& backend, HWND hTopLevel, const std::string& name);

// A sample database of its own on the test environment's PostgreSQL server (schema and sample
// rows as on SQLite), reachable through a user data source added to this process's ODBC set-up.
// The login needs its password: the program is started with "<password>|". The database is
// dropped when the object goes.
struct PgSampleSource
{
    std::string dsn;
    std::string user;
    std::string password;
    std::string database;
    std::string whyNot;    // empty when usable
    bool bMariaDB = false; // on the MariaDB server instead (MakeMariaDbSampleSource)

    PgSampleSource() = default;
    PgSampleSource(const PgSampleSource&) = delete;
    PgSampleSource& operator=(const PgSampleSource&) = delete;
    ~PgSampleSource();
};
// Makes one; pszName becomes part of the database and source names (letters and digits).
std::unique_ptr<PgSampleSource> MakePgSampleSource(const char* pszName);
// The same on the test environment's MariaDB server.
std::unique_ptr<PgSampleSource> MakeMariaDbSampleSource(const char* pszName);
