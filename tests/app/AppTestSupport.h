#pragma once
// The application run on the headless backend against real SQLite and PostgreSQL databases.
//
// Each test process gets its own folder with an ODBC configuration built on the one
// scripts/test-env provides: user data sources for a sample database (set-up row 2018), a database
// whose set-up row says 2017, a source named only through its driver's description, a source
// without "KORVELIN", and the test environment's PostgreSQL source. The runtime folders of the
// single-instance guard and of DDE are private to the process too.

#include "RecordingUiHooks.h"
#include "app/CWelvetrixApp.h"
#include "framework/ui/CDC.h"
#include "framework/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

void RegisterWelvetrixResources();

inline constexpr const char kSampleDsn[] = "KORVELIN_APP_SAMPLE";
inline constexpr const char kOldVersionDsn[] = "KORVELIN_APP_2017";
inline constexpr const char kDescribedDsn[] = "KVDATA"; // driver "Korvelin SQLite"
inline constexpr const char kOtherDsn[] = "OTHER_SOURCE";

// The folder and ODBC set-up of this test process; empty reason when usable.
struct AppTestWorld
{
    std::string folder;
    std::string whyNot;
    std::string pgDsn; // from the test environment, may be empty
    std::string pgUser;
    std::string pgPassword;
    std::string mariaDbDsn; // from the test environment, may be empty
    std::string mariaDbUser;
    std::string mariaDbPassword;
};
const AppTestWorld& World();

// A backend that also records which windows were brought to the front and repaints.
class RecordingBackend : public HeadlessBackend
{
public:
    void BringToFront(HWND hWnd) override { raised.push_back(hWnd); }
    void UpdateWindow(HWND hWnd) override;
    void StateChanged(HWND hWnd) override;
    void WindowDestroyed(HWND hWnd) override;
    BOOL WatchReadable(int fd, std::function<void()>) override
    {
        watched.insert(fd);
        return TRUE;
    }
    void UnwatchReadable(int fd) override { watched.erase(fd); }
    std::set<int> watched; // descriptors the event loop watches now
    std::vector<HWND> raised;
    std::vector<HWND> repaints;
    std::vector<CString> pictureTexts; // every text a picture window painted, in order
    std::vector<HWND> pictures;        // picture windows alive now
    std::vector<CString> statusTexts;  // each new text of a status bar's first pane, in order
    BOOL bFrameShownUnderPicture = FALSE;
};

// The application with the command line a test gives it.
class TestApp : public CWelvetrixApp
{
public:
    void SetCommandLine(const char* psz)
    {
        m_strCmdLine = psz;
        m_lpCmdLine = m_strCmdLine;
    }
    const CString& CommandLine() const { return m_strCmdLine; }
};

class AppTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file the program reads (KORVELIN_INI points at it).
    void WriteSettings(const std::string& text);
    std::string ReadSettings() const;
    // What AfxWinMain does before InitInstance, then InitInstance itself.
    BOOL Start(const char* pszCommandLine);
    // Settings for a direct open of a data source with a user.
    void SettingsForDirectOpen(const char* pszDsn, const char* pszUser, const char* pszExtra = "");

    RecordingBackend backend;
    RecordingUiHooks hooks;
    std::unique_ptr<TestApp> app;
    std::string settingsPath;
};

#define SKIP_WITHOUT_DATABASES()                                                                   \
    do                                                                                             \
    {                                                                                              \
        if (!World().whyNot.empty())                                                               \
            GTEST_SKIP() << World().whyNot;                                                        \
    } while (0)

// What AfxWinMain does before InitInstance, then InitInstance itself.
BOOL StartApp(TestApp& app, const char* pszCommandLine);
// Settings text for a direct open of a data source with a user.
std::string DirectOpenSettings(const char* pszDsn, const char* pszUser, const char* pszExtra = "");

// A whole file as text (empty when it cannot be read), and the lines of one [section] of an INI
// text, header included (empty when absent).
std::string ReadFile(const std::string& path);
std::string SectionText(const std::string& ini, const std::string& name);

// The path of a corpus file.
std::string CorpusFile(const char* pszRelative);
