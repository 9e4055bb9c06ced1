/*
 * Implements the end-to-end test helpers. ScriptedWxHooks answers message boxes, file dialogs,
 * modal dialogs and pop-up menus from queues the test fills, and records each request as it comes.
 * A global gtest environment makes the single WxBackend before the first test and destroys it
 * after the last. Settle, EndProgram and SaveShot drive that backend's event loop around a running
 * program. The sample-source makers create a fresh database on the test world's PostgreSQL or
 * MariaDB server, fill it with the schema and sample rows, and append a matching user data source
 * to the ODBC ini file, which the destructor later undoes by dropping the database.
 */
#include "E2eSupport.h"

#include "app/CMainFrame.h"
#include "framework/db/CDatabase.h"
#include "tools/kvschema/KvSchema.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

int ScriptedWxHooks::MessageBox(const CString& strText, const CString& strCaption, UINT nType)
{
    // The box is recorded before anything else, so boxes shown on screen or answered from the
    // queue all appear in BoxesText.
    boxes.push_back({strText, strCaption, nType});
    if (showOnScreen && showOnScreen(strText, strCaption))
        return WxUiHooks::MessageBox(strText, strCaption, nType);
    // Queued answers are used first in, first out, whatever the box's buttons are.
    if (!boxAnswers.empty())
    {
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    // MB_TYPEMASK keeps only the button set, so icon flags do not matter: MB_OKCANCEL|MB_ICONERROR
    // masks to MB_OKCANCEL and returns IDOK without a failure.
    const UINT kind = nType & MB_TYPEMASK;
    if (kind == MB_OK || kind == MB_OKCANCEL)
        return IDOK;
    // Throwing here would cross the toolkit's event dispatch; the safe refusal is the answer.
    ADD_FAILURE() << "unscripted message box: " << strText.GetString();
    // For example, MB_YESNO gets IDNO and MB_RETRYCANCEL gets IDCANCEL.
    return kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDNO : IDCANCEL;
}

int ScriptedWxHooks::FileDialog(const FileDialogRequest& request, CString& rPath)
{
    fileRequests.push_back(request);
    // The callback runs before the queue check, so it sees the request even when no path is
    // queued.
    if (onFileDialog)
        onFileDialog(request);
    if (filePaths.empty())
    {
        ADD_FAILURE() << "unscripted file dialog";
        return IDCANCEL;
    }
    rPath = filePaths.front();
    filePaths.pop_front();
    // An empty queued path is the scripted Cancel; rPath is still set to it.
    return rPath.IsEmpty() ? IDCANCEL : IDOK;
}

INT_PTR ScriptedWxHooks::DoModal(CDialog& dialog)
{
    if (dialogScripts.empty())
    {
        ADD_FAILURE() << "unscripted modal dialog";
        return IDCANCEL;
    }
    // The script leaves the queue before it runs, so a dialog it opens in turn takes the next
    // script, not this one.
    auto script = std::move(dialogScripts.front());
    dialogScripts.pop_front();
    if (dialog.m_hWnd != nullptr)
        dialog.ShowWindow(SW_SHOW);
    // Pending events run here so the dialog is shown before the script acts on it; this happens
    // only when the current backend is a WxBackend.
    if (auto* pBackend = dynamic_cast<WxBackend*>(&UiBackend::Get()))
        pBackend->Yield();
    script(dialog);
    return WxUiHooks::DoModal(dialog);
}

UINT ScriptedWxHooks::TrackPopupMenu(const PopupMenuRequest& request)
{
    menus.push_back(request);
    // With no queued choice, 0 dismisses the menu; unlike the other hooks, this is not a test
    // failure.
    if (menuChoices.empty())
        return 0;
    const UINT n = menuChoices.front();
    menuChoices.pop_front();
    return n;
}

std::string ScriptedWxHooks::BoxesText() const
{
    std::string s;
    for (const RecordedBox& box : boxes)
        s += std::string(box.caption.GetString()) + ": " + box.text.GetString() + "\n";
    return s;
}

namespace
{
// Owned here, set by the environment's SetUp and cleared by its TearDown; E2eBackend dereferences
// it, so it may be called only between the two.
std::unique_ptr<WxBackend> g_pE2eBackend;

class WxEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // These are static so that argc and argv stay alive for the whole run after being handed
        // to the backend.
        static int argc = 1;
        static char arg0[] = "welvetrix";
        static char* argv[] = {arg0, nullptr};
        g_pE2eBackend = std::make_unique<WxBackend>(argc, argv);
    }
    void TearDown() override { g_pE2eBackend.reset(); }
};
// Registering at static initialisation makes gtest run SetUp before the first test and TearDown
// after the last; gtest takes ownership of the environment.
[[maybe_unused]] testing::Environment* const g_pWxEnvironment =
    testing::AddGlobalTestEnvironment(new WxEnvironment);
} // namespace

WxBackend& E2eBackend()
{
    return *g_pE2eBackend;
}

void Settle(WxBackend& backend, int nMillis)
{
    // The do-while always yields at least once, even for 0; with nMillis of 300 it runs about 30
    // rounds of a yield plus a 10 ms sleep.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMillis);
    do
    {
        backend.Yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
}

void EndProgram(WxBackend& backend, CMainFrame*& frame, std::unique_ptr<TestApp>& app)
{
    // The window goes before the application, and the caller's pointer is nulled so it cannot be
    // used again.
    if (frame)
        frame->DestroyWindow();
    frame = nullptr;
    if (app)
    {
        app->ExitInstance();
        app.reset();
    }
    // 200 ms of event loop lets the toolkit finish taking the top windows down while idle.
    Settle(backend, 200);
}

std::string SaveShot(WxBackend& backend, HWND hTopLevel, const std::string& name)
{
    const std::string path = std::string(WELVETRIX_SCREENSHOT_DIR) + "/" + name + ".png";
    std::error_code error;
    // An old picture is removed first, so the exists check below cannot pass on an earlier run's
    // file; the error_code keeps a missing file from throwing.
    fs::remove(path, error);
    backend.Yield();
    if (!backend.SaveScreenshot(hTopLevel, path.c_str()) || !fs::exists(path))
        return {};
    return path;
}

namespace
{
CString AdminConnect(const std::string& dsn, const std::string& database)
{
    // With an empty database only the DSN part is given; otherwise a Database= part follows, each
    // value quoted by QuoteConnectValue.
    CString s = CString("ODBC;DSN=") + CDatabase::QuoteConnectValue(dsn.c_str()) + ";";
    if (!database.empty())
        s += CString("Database=") + CDatabase::QuoteConnectValue(database.c_str()) + ";";
    return s;
}
} // namespace

// A user data source like the environment's one, on another database, without its user name.
void AddSourceLike(const std::string& environmentDsn, const std::string& dsn,
                   const std::string& database)
{
    // Copies the environment's section from the file named by ODBCINI; its first line is the old
    // header, which the new one replaces.
    std::string section = SectionText(ReadFile(std::getenv("ODBCINI")), environmentDsn);
    std::istringstream in(section);
    std::string line, text = "\n[" + dsn + "]\n";
    std::getline(in, line); // the old header
    while (std::getline(in, line))
    {
        // The Database line is rewritten and the credential lines and blank lines are dropped; a
        // section without a Database line gets none.
        if (line.rfind("Database=", 0) == 0)
            line = "Database=" + database;
        else if (line.rfind("Username=", 0) == 0 || line.rfind("User=", 0) == 0 ||
                 line.rfind("Password=", 0) == 0 || line.empty())
            continue;
        text += line + "\n";
    }
    // Appended to the same ini file; the text starts with a newline so the new section stands
    // apart.
    std::ofstream(std::getenv("ODBCINI"), std::ios::app) << text;
}

PgSampleSource::~PgSampleSource()
{
    // The MariaDB branch always returns here and drops without WITH (FORCE); every failure is
    // swallowed, so the destructor never throws.
    if (bMariaDB)
    {
        try
        {
            CDatabase admin;
            if (!database.empty() && !World().mariaDbDsn.empty() &&
                admin.Open(nullptr, FALSE, FALSE, AdminConnect(World().mariaDbDsn, "")))
                admin.ExecuteSQL(CString("DROP DATABASE IF EXISTS \"") + database.c_str() + "\"");
        }
        catch (const std::exception&)
        {
            // The server and everything on it go at the end of the test run anyway.
        }
        return;
    }
    // An empty database means creation never succeeded, so there is nothing to drop.
    if (database.empty() || World().pgDsn.empty())
        return;
    try
    {
        CDatabase admin;
        if (admin.Open(nullptr, FALSE, FALSE, AdminConnect(World().pgDsn, "")))
            admin.ExecuteSQL(CString("DROP DATABASE IF EXISTS \"") + database.c_str() +
                             "\" WITH (FORCE)");
    }
    catch (const std::exception&)
    {
        // The server and everything on it go at the end of the test run anyway.
    }
}

std::unique_ptr<PgSampleSource> MakePgSampleSource(const char* pszName)
{
    auto source = std::make_unique<PgSampleSource>();
    const AppTestWorld& world = World();
    // A reason the whole world is unusable is passed on unchanged; the returned object is never
    // null, so callers check whyNot.
    if (!world.whyNot.empty())
    {
        source->whyNot = world.whyNot;
        return source;
    }
    if (world.pgDsn.empty() || world.pgUser.empty())
    {
        source->whyNot = "no PostgreSQL data source in the test environment";
        return source;
    }
    // The process id keeps concurrent test processes apart: pszName "Grid" in process 4242 gives
    // the database korvelin_e2e_grid_4242 and the DSN KORVELIN_E2E_PG_Grid_4242.
    const std::string suffix = std::string(pszName) + "_" + std::to_string(::getpid());
    std::string database = "korvelin_e2e_" + suffix;
    // Only the database name is lowercased; the DSN keeps the given case.
    for (char& c : database)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    source->dsn = "KORVELIN_E2E_PG_" + suffix;
    source->user = world.pgUser;
    source->password = world.pgPassword;
    try
    {
        CDatabase admin;
        if (!admin.Open(nullptr, FALSE, FALSE, AdminConnect(world.pgDsn, "")))
            throw std::runtime_error("cannot open " + world.pgDsn);
        // A database left with the same name is dropped first, even if sessions are still open on
        // it.
        admin.ExecuteSQL(CString("DROP DATABASE IF EXISTS \"") + database.c_str() +
                         "\" WITH (FORCE)");
        admin.ExecuteSQL(CString("CREATE DATABASE \"") + database.c_str() + "\"");
        // Set only after CREATE succeeds, so the destructor drops only a database this call made.
        source->database = database;
        admin.Close();

        CDatabase db;
        // The schema and rows are made through the environment's own login, on the new database.
        if (!db.Open(nullptr, FALSE, FALSE, AdminConnect(world.pgDsn, database)))
            throw std::runtime_error("cannot open the new database");
        CreateSchema(db, SchemaDialect::PostgreSQL, false);
        FillSampleRows(db);
        // The program logs in as the password login, with rights on the tables only.
        const CString strLogin = CString("\"") + world.pgUser.c_str() + "\"";
        db.ExecuteSQL("GRANT CONNECT ON DATABASE \"" + CString(database.c_str()) + "\" TO " +
                      strLogin);
        db.ExecuteSQL("GRANT USAGE ON SCHEMA public TO " + strLogin);
        db.ExecuteSQL("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " +
                      strLogin);
        db.Close();

        // The data source is added only once the database is filled; if anything throws, whyNot is
        // set and the destructor still drops whatever database was created.
        AddSourceLike(world.pgDsn, source->dsn, database);
    }
    catch (const std::exception& e)
    {
        source->whyNot = std::string("cannot make the PostgreSQL sample: ") + e.what();
    }
    return source;
}

std::unique_ptr<PgSampleSource> MakeMariaDbSampleSource(const char* pszName)
{
    auto source = std::make_unique<PgSampleSource>();
    // Set before any early return, so the destructor always takes the MariaDB path for this
    // object.
    source->bMariaDB = true;
    const AppTestWorld& world = World();
    if (!world.whyNot.empty())
    {
        source->whyNot = world.whyNot;
        return source;
    }
    if (world.mariaDbDsn.empty() || world.mariaDbUser.empty())
    {
        source->whyNot = "no MariaDB data source in the test environment";
        return source;
    }
    const std::string suffix = std::string(pszName) + "_" + std::to_string(::getpid());
    std::string database = "korvelin_e2e_" + suffix;
    for (char& c : database)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // As long as the PostgreSQL one: a data-source name has at most 32 characters.
    source->dsn = "KORVELIN_E2E_MA_" + suffix;
    source->user = world.mariaDbUser;
    source->password = world.mariaDbPassword;
    try
    {
        CDatabase admin;
        if (!admin.Open(nullptr, FALSE, FALSE, AdminConnect(world.mariaDbDsn, "")))
            throw std::runtime_error("cannot open " + world.mariaDbDsn);
        const CString strDatabase = CString("\"") + database.c_str() + "\"";
        admin.ExecuteSQL("DROP DATABASE IF EXISTS " + strDatabase);
        admin.ExecuteSQL("CREATE DATABASE " + strDatabase);
        source->database = database;
        // The program logs in as the password login, with rights on the tables only.
        admin.ExecuteSQL("GRANT SELECT, INSERT, UPDATE, DELETE ON " + strDatabase + ".* TO '" +
                         CString(world.mariaDbUser.c_str()) + "'@'localhost'");
        admin.Close();

        CDatabase db;
        if (!db.Open(nullptr, FALSE, FALSE, AdminConnect(world.mariaDbDsn, database)))
            throw std::runtime_error("cannot open the new database");
        CreateSchema(db, SchemaDialect::MariaDB, false);
        FillSampleRows(db);
        db.Close();
        AddSourceLike(world.mariaDbDsn, source->dsn, database);
    }
    catch (const std::exception& e)
    {
        source->whyNot = std::string("cannot make the MariaDB sample: ") + e.what();
    }
    return source;
}
