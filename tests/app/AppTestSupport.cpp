/*
 * Builds, once per test process, a private folder with its own ODBC driver and source files,
 * runtime folders and sample SQLite databases, and points the environment at them; a global gtest
 * environment deletes that folder after the run. AppTest gives each test a fresh TestApp with a
 * settings file named after the test. RecordingBackend logs repaints, popup pictures with their
 * painted texts, and status-bar texts. Start answers the start-up file dialog with a cancel unless
 * the test queued an answer.
 */
#include "AppTestSupport.h"

#include "TestFixtures.h"
#include "framework/db/CDatabase.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A file that cannot be opened leaves the stream empty, so the result is empty text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SectionText(const std::string& ini, const std::string& name)
{
    std::istringstream in(ini);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line))
    {
        // Each "[" line starts a new section and switches copying on only when it begins with
        // "[name]"; lines before the first header are never copied.
        if (!line.empty() && line[0] == '[')
            inside = line.rfind("[" + name + "]", 0) == 0;
        if (inside)
            out += line + "\n";
    }
    return out;
}

namespace
{
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Only lines written exactly "key=value", with no space before '=', match; the first one wins, and
// no match gives empty text.
std::string ValueIn(const std::string& section, const std::string& key)
{
    std::istringstream in(section);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

std::string Env(const char* name)
{
    const char* p = std::getenv(name);
    return p != nullptr ? p : "";
}

void MakePrivateFolder(const std::string& path)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), 0700);
}

void MakeSampleDatabase(const char* pszDsn, const char* pszVersion)
{
    CDatabase db;
    // Throws when the source cannot be opened; MakeWorld catches it into whyNot.
    if (!db.Open(nullptr, FALSE, FALSE, CString("ODBC;DSN=") + pszDsn + ";"))
        throw std::runtime_error(std::string("cannot open ") + pszDsn);
    CreateSchema(db, SchemaDialect::SQLite, false);
    FillSampleRows(db);
    // With a version given, every row of KV_SYSTEM_SETUP gets it, as the UPDATE has no WHERE.
    if (pszVersion != nullptr)
    {
        CDBParamList params;
        params.AddText(pszVersion);
        db.ExecuteSQL("UPDATE KV_SYSTEM_SETUP SET KVDM_VERSION_NO = ?", params);
    }
    db.Close();
}

AppTestWorld MakeWorld()
{
    AppTestWorld w;
    const std::string sysIni = Env("ODBCSYSINI");
    // Without both variables no folder is made: SetUp then writes settings under /tmp and cleanup
    // has nothing to remove.
    if (sysIni.empty() || Env("WELVETRIX_TEST_DSN_SQLITE").empty())
    {
        w.whyNot = "no ODBC test environment (scripts/test-env sets it up)";
        return w;
    }
    std::string base = Env("WELVETRIX_TEST_DIR");
    if (base.empty())
        base = "/tmp";
    // mkdtemp replaces the six X's in place, which is why the template is a writable string.
    std::string templ = base + "/app-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr)
    {
        w.whyNot = "cannot make a test folder";
        return w;
    }
    w.folder = templ;

    // Drivers: the environment's, plus the SQLite driver once more under a name that says
    // KORVELIN, so that a source can be found through its description alone.
    const std::string drivers = ReadFile(sysIni + "/odbcinst.ini");
    const std::string sqliteDriver = ValueIn(SectionText(drivers, "SQLite3"), "Driver");
    MakePrivateFolder(w.folder + "/sys");
    // The added driver points at the library that the SQLite3 section names; with no Driver line
    // there, that value is empty.
    WriteFile(w.folder + "/sys/odbcinst.ini",
              drivers + "\n[Korvelin SQLite]\nDescription=SQLite for KORVELIN\nDriver=" +
                  sqliteDriver + "\n");

    std::string sources;
    auto sqliteSource = [&](const char* name, const char* driver, const char* file)
    {
        sources += std::string("[") + name + "]\nDriver=" + driver + "\nDatabase=" + w.folder +
                   "/" + file + "\nTimeout=10000\n\n";
    };
    sqliteSource(kSampleDsn, "SQLite3", "sample.sqlite");
    sqliteSource(kOldVersionDsn, "SQLite3", "v2017.sqlite");
    sqliteSource(kDescribedDsn, "Korvelin SQLite", "sample.sqlite");
    sqliteSource(kOtherDsn, "SQLite3", "other.sqlite");
    const std::string pgDsn = Env("WELVETRIX_TEST_DSN_PG");
    if (!pgDsn.empty())
    {
        // ODBCINI still names the environment's file here, since it is redirected only after the
        // sources are written.
        const std::string pg = SectionText(ReadFile(Env("ODBCINI")), pgDsn);
        if (!pg.empty())
        {
            sources += pg + "\n";
            w.pgDsn = pgDsn;
            w.pgUser = Env("WELVETRIX_TEST_PG_LOGIN_USER");
            w.pgPassword = Env("WELVETRIX_TEST_PG_LOGIN_PASSWORD");
        }
    }
    const std::string mariaDbDsn = Env("WELVETRIX_TEST_DSN_MARIADB");
    if (!mariaDbDsn.empty())
    {
        const std::string mariaDb = SectionText(ReadFile(Env("ODBCINI")), mariaDbDsn);
        if (!mariaDb.empty())
        {
            sources += mariaDb + "\n";
            w.mariaDbDsn = mariaDbDsn;
            w.mariaDbUser = Env("WELVETRIX_TEST_MARIADB_LOGIN_USER");
            w.mariaDbPassword = Env("WELVETRIX_TEST_MARIADB_LOGIN_PASSWORD");
        }
    }
    WriteFile(w.folder + "/odbc.ini", sources);
    ::setenv("ODBCSYSINI", (w.folder + "/sys").c_str(), 1);
    ::setenv("ODBCINI", (w.folder + "/odbc.ini").c_str(), 1);

    MakePrivateFolder(w.folder + "/run");
    MakePrivateFolder(w.folder + "/dde");
    ::setenv("XDG_RUNTIME_DIR", (w.folder + "/run").c_str(), 1);
    ::setenv("WELVETRIX_DDE_DIR", (w.folder + "/dde").c_str(), 1);

    // The databases are made after the redirect, so the DSNs open this folder's files; a failure
    // keeps the folder, which cleanup still removes.
    try
    {
        MakeSampleDatabase(kSampleDsn, nullptr);
        MakeSampleDatabase(kOldVersionDsn, "2017");
    }
    catch (const std::exception& e)
    {
        w.whyNot = std::string("cannot make the sample databases: ") + e.what();
    }
    return w;
}

class WorldCleanup : public testing::Environment
{
public:
    void TearDown() override
    {
        if (!World().folder.empty())
        {
            std::error_code error;
            fs::remove_all(World().folder, error);
        }
    }
};
// Registered during static initialisation; gtest owns the environment and runs its TearDown after
// every test.
[[maybe_unused]] testing::Environment* const g_pCleanup =
    testing::AddGlobalTestEnvironment(new WorldCleanup);
} // namespace

const AppTestWorld& World()
{
    // Built on the first call only, so the environment changes and database files happen once per
    // process.
    static const AppTestWorld world = MakeWorld();
    return world;
}

void RecordingBackend::UpdateWindow(HWND hWnd)
{
    HeadlessBackend::UpdateWindow(hWnd);
    repaints.push_back(hWnd);
    // Every repaint is logged, but only popup windows count as pictures.
    if (hWnd->kind != WndKind::Popup)
        return;
    if (std::find(pictures.begin(), pictures.end(), hWnd) == pictures.end())
        pictures.push_back(hWnd);
    // A text is added only when it differs from the last one recorded, so repeated repaints of a
    // picture add nothing.
    if (const PaintList* pList = AfxPaintList(hWnd))
        for (const PaintOp& op : pList->ops)
            if (op.kind == PaintOp::Text &&
                (pictureTexts.empty() || pictureTexts.back() != op.strText))
                pictureTexts.push_back(op.strText);
}

void RecordingBackend::StateChanged(HWND hWnd)
{
    HeadlessBackend::StateChanged(hWnd);
    // Set once a visible frame appears while any picture is alive, and never cleared.
    if (hWnd->kind == WndKind::Frame && (hWnd->dwStyle & WS_VISIBLE) && !pictures.empty())
        bFrameShownUnderPicture = TRUE;
    // The first pane's text is recorded only when it differs from the last recorded text.
    if (auto* pBar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(hWnd)))
    {
        const CString strText = pBar->GetPaneText(0);
        if (statusTexts.empty() || statusTexts.back() != strText)
            statusTexts.push_back(strText);
    }
}

void RecordingBackend::WindowDestroyed(HWND hWnd)
{
    HeadlessBackend::WindowDestroyed(hWnd);
    // Removing the window keeps pictures to those still alive, which the frame check in
    // StateChanged relies on.
    pictures.erase(std::remove(pictures.begin(), pictures.end(), hWnd), pictures.end());
}

void AppTest::SetUp()
{
    RegisterWelvetrixResources();
    const std::string folder = World().folder.empty() ? "/tmp" : World().folder;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Example: folder /tmp/app-Ab12Cd, suite Databases/Journey and test Run/sqlite give
    // /tmp/app-Ab12Cd/Databases_Journey.Run_sqlite.INI.
    settingsPath = folder + "/" + info->test_suite_name() + "." + info->name() + ".INI";
    // Slashes after the folder's own separator are replaced, as parameterised suite and test names
    // contain them.
    for (char& c : settingsPath)
        if (c == '/' && &c > settingsPath.data() + folder.size())
            c = '_';
    std::error_code error;
    // A file left by an earlier run is removed, so each test starts without settings.
    fs::remove(settingsPath, error);
    ::setenv("KORVELIN_INI", settingsPath.c_str(), 1);
    AfxTakeQuitMessage();
    app = std::make_unique<TestApp>();
}

void AppTest::TearDown()
{
    if (HasFailure())
        for (const RecordedBox& box : hooks.boxes)
            std::fprintf(stderr, "box [%s]: %s\n", box.caption.GetString(), box.text.GetString());
    if (app)
    {
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
    }
    AfxTakeQuitMessage();
}

void AppTest::WriteSettings(const std::string& text)
{
    WriteFile(settingsPath, text);
}

std::string AppTest::ReadSettings() const
{
    return ReadFile(settingsPath);
}

std::string DirectOpenSettings(const char* pszDsn, const char* pszUser, const char* pszExtra)
{
    // pszExtra is appended as it stands, so it must carry its own line breaks.
    return std::string("[Las Transfer Parameters]\nDSN=") + pszDsn + "\nUserID=" + pszUser +
           "\nUWI=100091604920W300\nProject=MAIN\n" + pszExtra;
}

void AppTest::SettingsForDirectOpen(const char* pszDsn, const char* pszUser, const char* pszExtra)
{
    WriteSettings(DirectOpenSettings(pszDsn, pszUser, pszExtra));
}

BOOL StartApp(TestApp& app, const char* pszCommandLine)
{
    app.SetCommandLine(pszCommandLine);
    app.m_pszExeName = "welvetrix";
    // Falls back to "Welvetrix" when the title string is not registered.
    if (!AfxLoadString(AFX_IDS_APP_TITLE, app.m_strAppName))
        app.m_strAppName = "Welvetrix";
    app.m_pszAppName = app.m_strAppName;
    AfxSetAppName(app.m_pszAppName);
    return app.InitInstance();
}

BOOL AppTest::Start(const char* pszCommandLine)
{
    // The import form asks for a LAS file at its first update; unless the test answers that
    // itself, the dialog is cancelled, and an answer the start did not use is taken back.
    const bool bCancelStartFile = hooks.filePaths.empty();
    if (bCancelStartFile)
        hooks.filePaths.push_back("");
    const BOOL bResult = StartApp(*app, pszCommandLine);
    // If the start used the empty answer, the queue is empty again; otherwise the unused answer is
    // removed so it cannot answer a later dialog.
    if (bCancelStartFile && !hooks.filePaths.empty())
        hooks.filePaths.pop_front();
    return bResult;
}

std::string CorpusFile(const char* pszRelative)
{
    return CorpusFilePath(pszRelative);
}
