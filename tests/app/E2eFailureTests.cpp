// What the user meets when things go wrong, in the program's real window on a virtual display:
// a wrapped LAS file, a LAS file whose data block is dropped, a row the database refuses, and the
// database going away while an import runs. Every journey ends by showing that the window is still
// usable; pictures of the main window at the moment of each failure go to the build folder as
// e2e-fail-<database>-<what>.png.

#include "E2eSupport.h"
#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"
#include "database/tables/LogTables.h"
#include "framework/db/CDatabase.h"
#include "framework/db/CRecordset.h"
#include "import/CImportView.h"
#include "resources/Resource.h"
#include "tests/lasfile/LasCraftedFiles.h"
#include "tools/kvschema/KvSchema.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char kWell[] = "100091604920W300"; // the sample well the settings choose

std::string Fixture(const char* pszName)
{
    return std::string(WELVETRIX_E2E_FIXTURES) + "/" + pszName;
}

// The boxes are answered as ScriptedWxHooks does; a test may also act at the moment a box comes
// up, while the operation that raised it is still under way.
class FailureHooks : public ScriptedWxHooks
{
public:
    int MessageBox(const CString& strText, const CString& strCaption, UINT nType) override
    {
        if (onBox)
            onBox(strText, strCaption);
        return ScriptedWxHooks::MessageBox(strText, strCaption, nType);
    }
    std::function<void(const CString&, const CString&)> onBox;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : boxes)
            texts.emplace_back(box.text.GetString());
        return texts;
    }
};

// The sample database on one back end, reached through a data source of its own.
enum class Db
{
    SQLite,
    PostgreSQL
};

std::string DbName(Db db)
{
    return db == Db::SQLite ? "sqlite" : "pg";
}

struct Source
{
    Db db = Db::SQLite;
    std::string dsn;
    std::string user;
    std::string password;
    std::unique_ptr<PgSampleSource> pg;
    std::string whyNot;

    // A connection that can change the schema: the environment's own login on PostgreSQL.
    CString AdminConnect() const
    {
        if (db == Db::SQLite)
            return CString("ODBC;DSN=") + CDatabase::QuoteConnectValue(dsn.c_str()) + ";";
        return CString("ODBC;DSN=") + CDatabase::QuoteConnectValue(World().pgDsn.c_str()) +
               ";Database=" + CDatabase::QuoteConnectValue(pg->database.c_str()) + ";";
    }
};

// SQLite: a sample database file of the test's own, waiting only half a second for a lock, so a
// write that another connection blocks fails soon with "database is locked".
std::unique_ptr<Source> MakeSource(Db db, const std::string& name)
{
    auto source = std::make_unique<Source>();
    source->db = db;
    if (!World().whyNot.empty())
    {
        source->whyNot = World().whyNot;
        return source;
    }
    if (db == Db::PostgreSQL)
    {
        source->pg = MakePgSampleSource(name.c_str());
        source->whyNot = source->pg->whyNot;
        source->dsn = source->pg->dsn;
        source->user = source->pg->user;
        source->password = source->pg->password;
        return source;
    }
    const std::string file = World().folder + "/" + name + ".sqlite";
    std::error_code error;
    fs::remove(file, error);
    source->dsn = "KORVELIN_E2E_FAIL_" + name;
    source->user = "korvelin";
    source->password = "sample";
    std::ofstream(std::getenv("ODBCINI"), std::ios::app)
        << "\n[" << source->dsn << "]\nDriver=SQLite3\nDatabase=" << file << "\nTimeout=500\n";
    try
    {
        CDatabase sample;
        if (!sample.Open(nullptr, FALSE, FALSE, source->AdminConnect()))
            throw std::runtime_error("cannot open " + file);
        CreateSchema(sample, SchemaDialect::SQLite, false);
        FillSampleRows(sample);
        sample.Close();
    }
    catch (const std::exception& e)
    {
        source->whyNot = std::string("cannot make the SQLite sample: ") + e.what();
    }
    return source;
}

// The samples of a stored curve as (depth, value) pairs in stored order; no value when the well
// has no such curve.
using Points = std::vector<std::pair<double, double>>;
std::optional<Points> StoredCurve(CDatabase& db, const char* pszId)
{
    CDigitalCurveSet set(nullptr);
    set.m_pDatabase = &db;
    set.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
    set.m_params.AddText(kWell);
    set.m_params.AddText(pszId);
    set.Open(CRecordset::snapshot);
    if (set.IsEOF())
        return std::nullopt;
    Points points;
    for (int i = 0; i < set.m_DIGITS.GetPointCount(); ++i)
        points.emplace_back(set.m_DIGITS.GetX(i), set.m_DIGITS.GetY(i));
    set.Close();
    return points;
}

// The program as the user has it: started on a data source, driven by input through the display
// server, with its modal steps answered from the hooks.
class FailureJourney : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!World().whyNot.empty())
            GTEST_SKIP() << World().whyNot;
        RegisterWelvetrixResources();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::fprintf(stderr, "boxes:\n%s", hooks.BoxesText().c_str());
        hooks.onBox = nullptr;
        CloseProgram();
    }

    WxBackend& Backend() { return E2eBackend(); }

    // Starts the program with the password on its command line and the source in its settings;
    // the file dialog the import form opens at start is answered with strFirstFile ("" cancels).
    void StartProgram(const Source& source, const std::string& strFirstFile)
    {
        const std::string settings = World().folder + "/failures.ini";
        std::ofstream(settings, std::ios::trunc)
            << DirectOpenSettings(source.dsn.c_str(), source.user.c_str());
        ::setenv("KORVELIN_INI", settings.c_str(), 1);
        AfxTakeQuitMessage();
        hooks.filePaths.push_back(strFirstFile.c_str());
        app = std::make_unique<TestApp>();
        ASSERT_TRUE(StartApp(*app, (source.password + "|").c_str())) << hooks.BoxesText();
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = app->m_pImportView;
        ASSERT_NE(view, nullptr);
        Settle(Backend(), 300);
        ASSERT_TRUE(hooks.filePaths.empty());
    }

    void CloseProgram()
    {
        if (!app)
            return;
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
        frame = nullptr;
        view = nullptr;
        AfxTakeQuitMessage();
        Backend().Yield();
    }

    CWelvetrixDoc& Document() { return *dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument()); }

    CTreeCtrl& Tree()
    {
        return dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    }

    std::vector<std::string> TreeSections()
    {
        std::vector<std::string> names;
        CTreeCtrl& tree = Tree();
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
            names.emplace_back(tree.GetItemText(h).GetString());
        return names;
    }

    // A button of the toolbar: Open LAS, Choose Well/Log, Open Map file, Save Map file.
    void ClickToolbarButton(int nButton)
    {
        const CRect rBar = Backend().WidgetScreenRect(frame->m_wndToolBar.m_hWnd);
        Backend().SimulateClick(CPoint(rBar.left + 21 + 37 * nButton, rBar.CenterPoint().y));
        Settle(Backend(), 200);
    }

    // The toolbar's Open LAS, as the user opens a file.
    void OpenWithToolbar(const std::string& path)
    {
        hooks.filePaths.push_back(path.c_str());
        ClickToolbarButton(0);
        EXPECT_TRUE(hooks.filePaths.empty()) << "the toolbar did not open the file dialog";
    }

    // Types the section's name into the tree, which selects the first item it begins.
    void ChooseSection(const char* pszKey)
    {
        Tree().SetFocus();
        Backend().Yield();
        Backend().SimulateText(pszKey);
        Settle(Backend(), 100);
        ASSERT_EQ(app->m_strSectionKey, pszKey);
    }

    // Steps through the data-type list with the arrow keys.
    void ChooseDataType(int nDataType)
    {
        view->m_comboDataType.SetFocus();
        Backend().Yield();
        for (int i = 0; i < 12 && view->GetDataType() != nDataType; ++i)
            Backend().SimulateKey(view->GetDataType() < nDataType ? VK_DOWN : VK_UP);
        Settle(Backend(), 100);
        ASSERT_EQ(view->GetDataType(), nDataType);
    }

    // Maps the LAS columns onto the fields from a mapping file, through the toolbar's Open Map
    // file and its file dialog.
    void LoadMapping(const char* pszFixture, const char* pszTitle)
    {
        hooks.fileRequests.clear();
        hooks.filePaths.push_back(Fixture(pszFixture).c_str());
        ClickToolbarButton(2);
        ASSERT_EQ(hooks.fileRequests.size(), 1u) << "Open Map file did not ask for a file";
        EXPECT_EQ(hooks.fileRequests[0].strTitle, pszTitle);
        EXPECT_TRUE(hooks.filePaths.empty());
    }

    static int RowOf(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        return -1;
    }

    // Drags a LAS column by its name onto a field with the pointer.
    void Map(const char* pszField, const char* pszColumn)
    {
        CListCtrl& columns = view->m_listLasColumns;
        CListCtrl& fields = view->m_listFields;
        const int nColumn = RowOf(columns, pszColumn);
        const int nField = RowOf(fields, pszField);
        ASSERT_GE(nColumn, 0) << pszColumn;
        ASSERT_GE(nField, 0) << pszField;
        Backend().Yield();
        const CRect rFrom = Backend().ListRowScreenRect(columns.m_hWnd, nColumn);
        const CRect rTo = Backend().ListRowScreenRect(fields.m_hWnd, nField);
        ASSERT_FALSE(rFrom.IsRectEmpty());
        ASSERT_FALSE(rTo.IsRectEmpty());
        Backend().SimulateDrag(CPoint(rFrom.left + 60, rFrom.CenterPoint().y),
                               CPoint(rTo.left + 30, rTo.CenterPoint().y));
        const int nMapped = view->GetDataType() == IMPORT_CURVES ? 2 : 1;
        ASSERT_EQ(fields.GetItemText(nField, nMapped), pszColumn) << pszField;
    }

    // The LAS column each field-list row is mapped to, for the rows that have one.
    std::vector<std::pair<std::string, std::string>> Mapped()
    {
        CListCtrl& fields = view->m_listFields;
        const int nColumn = view->GetDataType() == IMPORT_CURVES ? 2 : 1;
        std::vector<std::pair<std::string, std::string>> mapped;
        for (int i = 0; i < fields.GetItemCount(); ++i)
            if (!fields.GetItemText(i, nColumn).IsEmpty())
                mapped.emplace_back(fields.GetItemText(i, 0).GetString(),
                                    fields.GetItemText(i, nColumn).GetString());
        return mapped;
    }

    void ClickControl(UINT nId)
    {
        Backend().SimulateClick(
            Backend().WidgetScreenRect(view->GetDlgItemHwnd(nId)).CenterPoint());
    }

    // Presses Import; the import runs to its end inside the click.
    void PressImport()
    {
        hooks.boxes.clear();
        ClickControl(IDC_IMPORT);
        Settle(Backend(), 100);
    }

    void Shot(const Source& source, const char* pszWhat)
    {
        const std::string name = "e2e-fail-" + DbName(source.db) + "-" + pszWhat;
        EXPECT_FALSE(SaveShot(Backend(), frame->GetSafeHwnd(), name).empty()) << name;
    }

    // The window closes the way the window manager closes it, and the program ends cleanly.
    void CloseLikeTheUser()
    {
        frame->SendMessage(WM_CLOSE, 0, 0);
        Backend().Yield();
        EXPECT_EQ(app->m_pMainWnd, nullptr) << "the main window did not close";
        app->m_pMainWnd = nullptr;
        EXPECT_EQ(app->ExitInstance(), 0);
        app.reset();
        frame = nullptr;
        view = nullptr;
        AfxTakeQuitMessage();
    }

    FailureHooks hooks;
    std::unique_ptr<TestApp> app;
    CMainFrame* frame = nullptr;
    CImportView* view = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Files the reader refuses or reads only in part.

TEST_F(FailureJourney, WrappedFilesAreRefusedAndTheWindowKeepsItsFile)
{
    auto source = MakeSource(Db::SQLite, "wrapped");
    ASSERT_TRUE(source->whyNot.empty()) << source->whyNot;
    const std::string first = CorpusFile("2.0/sample_2.0.las");
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, first));
    ASSERT_EQ(Document().m_las.GetFilePath(), first.c_str());
    const std::vector<std::string> firstSections = TreeSections();
    ASSERT_FALSE(firstSections.empty());
    const CString strFirstSection = app->m_strSectionKey;

    for (const char* pszWrapped : {"2.0/sample_2.0_wrapped.las", "1.2/sample_wrapped.las"})
    {
        SCOPED_TRACE(pszWrapped);
        const std::string wrapped = CorpusFile(pszWrapped);
        hooks.boxes.clear();
        hooks.onBox = [&](const CString&, const CString&) { Shot(*source, "wrapped"); };
        OpenWithToolbar(wrapped);
        hooks.onBox = nullptr;
        ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
        EXPECT_EQ(
            hooks.boxes[0].text,
            ("This file is in WRAPPED format, you must unwrap it first\n " + wrapped).c_str());
        EXPECT_EQ(hooks.boxes[0].caption, "Failed to parse LAS File");
        EXPECT_EQ(hooks.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        // Nothing of the refused file reached the window: the open file is still the first one.
        EXPECT_EQ(Document().m_las.GetFilePath(), first.c_str());
        EXPECT_EQ(TreeSections(), firstSections);
        EXPECT_EQ(app->m_strSectionKey, strFirstSection);
        EXPECT_GT(view->m_listLasColumns.GetItemCount(), 0);
    }

    // Another file opens as usual afterwards.
    const std::string next = CorpusFile("3.0/las-30a-revised-2010.las");
    hooks.boxes.clear();
    OpenWithToolbar(next);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
    EXPECT_EQ(Document().m_las.GetFilePath(), next.c_str());
    const std::vector<std::string> sections = TreeSections();
    EXPECT_NE(std::find(sections.begin(), sections.end(), "log_data"), sections.end());
    EXPECT_EQ(app->m_strSectionKey, "log_data");
    Shot(*source, "wrapped-then-opened");
}

// A file made of little but header lines would take many times its size in memory: the reader
// stops part way and refuses it, and the window keeps the file it had.
TEST_F(FailureJourney, AHeaderTooLargeForItsFileIsRefusedAndTheWindowKeepsItsFile)
{
    auto source = MakeSource(Db::SQLite, "toolarge");
    ASSERT_TRUE(source->whyNot.empty()) << source->whyNot;
    const std::string first = CorpusFile("2.0/sample_2.0.las");
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, first));
    const std::vector<std::string> firstSections = TreeSections();
    ASSERT_FALSE(firstSections.empty());

    const std::string path = World().folder + "/header-too-large.las";
    std::ofstream(path, std::ios::binary) << LasCrafted::ManyParameters(400000);
    hooks.boxes.clear();
    OpenWithToolbar(path);
    ASSERT_EQ(hooks.boxes.size(), 2u) << hooks.BoxesText();
    EXPECT_EQ(hooks.boxes[0].caption, "Error reading file");
    EXPECT_EQ(hooks.boxes[0].text, "Failed to parse the LAS file:\n\nCritical: Too many header "
                                   "lines and sections for the size of the file");
    EXPECT_EQ(hooks.boxes[1].text, ("Failed to open\n " + path).c_str());
    EXPECT_EQ(Document().m_las.GetFilePath(), first.c_str());
    EXPECT_EQ(TreeSections(), firstSections);
    EXPECT_GT(view->m_listLasColumns.GetItemCount(), 0);
    std::error_code error;
    fs::remove(path, error);
}

TEST_F(FailureJourney, DroppedDataBlockWarnsAndTheFileIsStillShown)
{
    auto source = MakeSource(Db::SQLite, "dropped");
    ASSERT_TRUE(source->whyNot.empty()) << source->whyNot;
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, ""));

    const std::string path = Fixture("dropped_block.las");
    hooks.onBox = [&](const CString&, const CString&) { Shot(*source, "dropped-block-box"); };
    OpenWithToolbar(path);
    hooks.onBox = nullptr;
    ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
    EXPECT_EQ(hooks.boxes[0].text,
              "\nCritical: Curve Definitions and values in ASCII block do not match");
    EXPECT_EQ(hooks.boxes[0].caption, "Error reading file");
    EXPECT_EQ(hooks.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));

    // The read succeeded: the file is open and shown, without the rows of its data block.
    EXPECT_EQ(Document().m_las.GetFilePath(), path.c_str());
    EXPECT_EQ(TreeSections(), (std::vector<std::string>{"version", "w", "c", "a"}));
    EXPECT_EQ(app->m_strSectionKey, "a");
    ASSERT_NE(Document().m_las.m_pCurves, nullptr);
    EXPECT_EQ(Document().m_las.m_pCurves->m_dataSets.GetSize(), 0);
    Shot(*source, "dropped-block");
}

// ---------------------------------------------------------------------------------------------
// Imports the database stops part way.

class ImportFailureJourney : public FailureJourney, public testing::WithParamInterface<Db>
{
protected:
    void MakeSourceOrSkip(const char* pszName)
    {
        source = MakeSource(GetParam(), pszName);
        if (!source->whyNot.empty())
            GTEST_SKIP() << source->whyNot;
        ASSERT_TRUE(admin.Open(nullptr, FALSE, FALSE, source->AdminConnect()));
    }

    void TearDown() override
    {
        FailureJourney::TearDown();
        if (admin.IsOpen())
            admin.Close();
    }

    Table Rows(const char* pszSQL) { return QueryRows(admin, pszSQL); }

    void PrepareTopsImport()
    {
        ASSERT_NO_FATAL_FAILURE(ChooseSection("tops_data"));
        ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_FORMATIONS));
        ASSERT_NO_FATAL_FAILURE(LoadMapping("tops.ftm", "Open Formation Top Mapping File"));
        ASSERT_EQ(Mapped(), (std::vector<std::pair<std::string, std::string>>{
                                {"FORMATION", "TOPN"}, {"LOG_TOP_MD", "TOPT"}}));
    }

    void PrepareSurveyGroupImport()
    {
        ASSERT_NO_FATAL_FAILURE(ChooseSection("inclinometry_data"));
        ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_SURVEY_GROUP));
        ASSERT_NO_FATAL_FAILURE(
            LoadMapping("survey-groups.sgc", "Open Inclinometry Group Mapping File"));
        ASSERT_EQ(Mapped().size(), 3u);
    }

    Table StoredTops()
    {
        return Rows("SELECT \"FORMATION\", \"LOG_TOP_MD\" FROM \"KV_FORMATION\" WHERE \"UWI\" = "
                    "'100091604920W300' AND \"FORMATION\" IN ('Viking', 'Colony', 'Basal Quartz') "
                    "ORDER BY \"ID\"");
    }

    Table StoredSurveyGroups()
    {
        return Rows("SELECT \"ID\", \"SURVEY_COMPANY\", \"REMARK\" FROM \"KV_DIRECTIONAL_SURVEY\" "
                    "WHERE \"UWI\" = '100091604920W300' AND \"ID\" IN ('A', 'B', 'C') "
                    "ORDER BY \"ID\"");
    }

    static bool IsDeleteBox(const CString& strText, const CString& strCaption)
    {
        return strCaption.IsEmpty() && strText.Find("DELETE FROM KV_DIRECTIONAL_SURVEY ") == 0;
    }

    // The program's own sessions on the PostgreSQL sample end, as when the server goes away;
    // the call waits until they have ended.
    void EndProgramSessions()
    {
        CDBParamList params;
        params.AddText(source->user.c_str());
        admin.ExecuteSQL("SELECT pg_terminate_backend(\"pid\", 10000) FROM pg_stat_activity "
                         "WHERE \"datname\" = current_database() AND \"usename\" = ?",
                         params);
    }

    // A connection of its own that holds the SQLite file locked for writing.
    void LockSqliteFile()
    {
        ASSERT_TRUE(locker.Open(nullptr, FALSE, FALSE, source->AdminConnect()));
        locker.ExecuteSQL("BEGIN EXCLUSIVE");
    }
    // A connection of its own that reads the SQLite file inside a transaction: a writer that
    // already holds the file may go on writing, but cannot commit.
    void HoldSqliteFileForReading()
    {
        ASSERT_TRUE(locker.Open(nullptr, FALSE, FALSE, source->AdminConnect()));
        locker.ExecuteSQL("BEGIN");
        CRecordset read(&locker);
        read.Open(CRecordset::snapshot, "SELECT \"UWI\" FROM \"KV_WELL\"", CRecordset::readOnly);
        read.Close();
    }
    void UnlockSqliteFile()
    {
        if (!locker.IsOpen())
            return;
        locker.ExecuteSQL("COMMIT");
        locker.Close();
    }

    // After the database went away the window still answers: another Import says in one box that
    // it failed because the connection is lost; a data type that lists the well's survey groups
    // says once that the connection is lost, not that the well has none; the window closes.
    void ExpectUsableAfterDisconnect(const char* pszLastBox)
    {
        PressImport();
        // One box: the import failed, and the reason after its first line.
        ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
        EXPECT_EQ(hooks.boxes[0].text.SpanExcluding("\n"), pszLastBox) << hooks.BoxesText();
        EXPECT_NE(hooks.boxes[0].text.Find("The connection to the database was lost.\n"), -1)
            << hooks.BoxesText();

        // One box for each data type the arrow keys pass through on their way, however many
        // lists each one fills.
        hooks.boxes.clear();
        const int nSteps = std::abs(view->GetDataType() - IMPORT_SURVEYS);
        ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_SURVEYS));
        ASSERT_EQ(hooks.boxes.size(), static_cast<size_t>(nSteps)) << hooks.BoxesText();
        for (const RecordedBox& box : hooks.boxes)
        {
            EXPECT_EQ(box.caption, "Database Message");
            EXPECT_EQ(box.text.SpanExcluding("\n"), "The connection to the database was lost.")
                << hooks.BoxesText();
        }
        EXPECT_EQ(view->m_comboGroup.GetCount(), 0);
        Shot(*source, "after-disconnect");
        CloseLikeTheUser();
    }

    std::unique_ptr<Source> source;
    CDatabase admin;
    CDatabase locker;
};

TEST_P(ImportFailureJourney, RefusedRowKeepsEarlierRowsAndTheScreenImportsAgain)
{
    ASSERT_NO_FATAL_FAILURE(MakeSourceOrSkip("refused"));
    if (GetParam() == Db::SQLite)
        admin.ExecuteSQL("CREATE TRIGGER refuse_colony BEFORE INSERT ON \"KV_FORMATION\" WHEN "
                         "NEW.\"FORMATION\" = 'Colony' BEGIN SELECT RAISE(ABORT, 'Colony is not "
                         "a formation of this well'); END");
    else
        admin.ExecuteSQL("ALTER TABLE \"KV_FORMATION\" ADD CONSTRAINT no_colony CHECK "
                         "(\"FORMATION\" <> 'Colony')");
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, Fixture("failures.las")));
    // Mapped by hand this time: the columns dragged onto the fields.
    ASSERT_NO_FATAL_FAILURE(ChooseSection("tops_data"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_FORMATIONS));
    ASSERT_NO_FATAL_FAILURE(Map("FORMATION", "TOPN"));
    ASSERT_NO_FATAL_FAILURE(Map("LOG_TOP_MD", "TOPT"));
    ASSERT_EQ(Mapped(), (std::vector<std::pair<std::string, std::string>>{{"FORMATION", "TOPN"},
                                                                          {"LOG_TOP_MD", "TOPT"}}));

    hooks.onBox = [&](const CString&, const CString& strCaption)
    {
        if (strCaption != "Database Message")
            Shot(*source, "refused-row");
    };
    PressImport();
    hooks.onBox = nullptr;
    ASSERT_EQ(hooks.boxes.size(), 2u) << hooks.BoxesText();
    const RecordedBox& error = hooks.boxes[0];
    if (GetParam() == Db::SQLite)
    {
        EXPECT_NE(error.text.Find("Colony is not a formation of this well"), -1) << error.text;
        EXPECT_EQ(error.caption.Find("State:"), 0) << error.caption;
    }
    else
    {
        EXPECT_NE(error.text.Find("no_colony"), -1) << error.text;
        EXPECT_EQ(error.caption.Find("State:23514,"), 0) << error.caption;
    }
    EXPECT_EQ(error.type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(hooks.boxes[1].text, "Import Failed.");
    EXPECT_EQ(hooks.boxes[1].caption, "Database Message");
    EXPECT_EQ(StoredTops(), (Table{{"Viking", "1500.5"}}));

    // Once the database takes the row, the same screen imports the whole section.
    if (GetParam() == Db::SQLite)
        admin.ExecuteSQL("DROP TRIGGER refuse_colony");
    else
        admin.ExecuteSQL("ALTER TABLE \"KV_FORMATION\" DROP CONSTRAINT no_colony");
    PressImport();
    EXPECT_EQ(hooks.Texts(), (std::vector<std::string>{"Imported Successfully."}));
    EXPECT_EQ(StoredTops(), (Table{{"Viking", "1500.5"},
                                   {"Viking", "1500.5"},
                                   {"Colony", "1510"},
                                   {"Basal Quartz", "1520"}}));
    Shot(*source, "refused-row-then-imported");
    CloseLikeTheUser();
}

// The database goes away between two rows of a statement import: on PostgreSQL the program's
// session ends itself when the second group is inserted (a trigger); SQLite has no server to lose,
// and its nearest event is another connection holding the file, which leaves the import unable to
// commit ("database is locked"). The import replaces stored groups, so it is kept whole or not at
// all: nothing of it stays. Its delete boxes all come before it writes, and its closing box alone
// tells the error.
TEST_P(ImportFailureJourney, DatabaseGoneBetweenRowsKeepsNothingOfTheImport)
{
    ASSERT_NO_FATAL_FAILURE(MakeSourceOrSkip("gone"));
    const Table before = StoredSurveyGroups();
    if (GetParam() == Db::PostgreSQL)
    {
        admin.ExecuteSQL("CREATE FUNCTION end_own_session() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; "
                         "END $$");
        admin.ExecuteSQL("CREATE TRIGGER end_at_b BEFORE INSERT ON \"KV_DIRECTIONAL_SURVEY\" FOR "
                         "EACH ROW WHEN (NEW.\"ID\" = 'B') EXECUTE FUNCTION end_own_session()");
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, Fixture("failures.las")));
    ASSERT_NO_FATAL_FAILURE(PrepareSurveyGroupImport());

    int nDeletes = 0;
    hooks.onBox = [&](const CString& strText, const CString& strCaption)
    {
        // The last delete box: the import writes when it is closed.
        if (IsDeleteBox(strText, strCaption) && ++nDeletes == 3 && GetParam() == Db::SQLite)
            HoldSqliteFileForReading();
        else if (!IsDeleteBox(strText, strCaption))
            Shot(*source, "database-gone");
    };
    PressImport();
    hooks.onBox = nullptr;
    ASSERT_EQ(hooks.boxes.size(), 4u) << hooks.BoxesText();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(IsDeleteBox(hooks.boxes[i].text, hooks.boxes[i].caption));
    const RecordedBox& closing = hooks.boxes.back();
    EXPECT_EQ(closing.text.SpanExcluding("\n"), "Import Failed") << closing.text;
    if (GetParam() == Db::SQLite)
        EXPECT_NE(closing.text.Find("database is locked"), -1) << closing.text;
    else
        EXPECT_NE(closing.text.Find("The connection to the database was lost.\n"), -1)
            << closing.text;
    EXPECT_NE(closing.text.Find("Nothing was changed"), -1) << closing.text;
    EXPECT_EQ(closing.caption, "Import Message");
    UnlockSqliteFile();
    EXPECT_EQ(StoredSurveyGroups(), before);

    if (GetParam() == Db::SQLite)
    {
        // The file is free again: the same screen imports every group.
        PressImport();
        ASSERT_EQ(hooks.boxes.size(), 4u) << hooks.BoxesText();
        EXPECT_EQ(hooks.boxes[3].text, "Imported Successfully");
        EXPECT_EQ(StoredSurveyGroups(), (Table{{"A", "Acme Surveys", "first group"},
                                               {"B", "Bolt Surveys", "second group"},
                                               {"C", "Core Surveys", "third group"}}));
        CloseLikeTheUser();
    }
    else
        ExpectUsableAfterDisconnect("Import Failed");
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportFailureJourney,
                         testing::Values(Db::SQLite, Db::PostgreSQL),
                         [](const testing::TestParamInfo<Db>& info) { return DbName(info.param); });

// Another connection holds the SQLite file locked through a whole curve import: every curve is
// refused as a whole, and once the lock is gone the same screen stores them all.
class LockedFileJourney : public ImportFailureJourney
{
};

TEST_P(LockedFileJourney, CurveImportLeavesEveryCurveAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(MakeSourceOrSkip("locked"));
    const std::optional<Points> oldDt = StoredCurve(admin, "DT");
    const std::optional<Points> oldRhob = StoredCurve(admin, "RHOB");
    ASSERT_TRUE(oldDt && oldRhob);
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, Fixture("failures.las")));
    ClickControl(IDC_APPEND_CHECK); // Replace instead of Append
    Settle(Backend(), 100);
    ASSERT_FALSE(view->m_bAppend);
    ASSERT_NO_FATAL_FAILURE(LoadMapping("curves.cvm", "Open Curve Mapping File"));

    ASSERT_NO_FATAL_FAILURE(LockSqliteFile());
    hooks.onBox = [&](const CString&, const CString& strCaption)
    {
        if (strCaption == "System Information")
            Shot(*source, "locked-curves");
    };
    PressImport();
    hooks.onBox = nullptr;
    UnlockSqliteFile();
    ASSERT_EQ(hooks.boxes.size(), 4u) << hooks.BoxesText();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(hooks.boxes[i].caption, "System Information");
        EXPECT_NE(hooks.boxes[i].text.Find("database is locked"), -1) << hooks.boxes[i].text;
    }
    EXPECT_EQ(hooks.boxes[3].text,
              "Import Failed.\nCurves stored: none\nCurves not stored: DT, RHOB, NPHI");
    EXPECT_EQ(StoredCurve(admin, "DT"), oldDt);
    EXPECT_EQ(StoredCurve(admin, "RHOB"), oldRhob);
    EXPECT_FALSE(StoredCurve(admin, "NPHI"));

    PressImport();
    EXPECT_EQ(hooks.Texts(), (std::vector<std::string>{"Finished Import"}));
    const Points newDt = {
        {1669.5, 140}, {1669.625, 141}, {1669.75, 142}, {1669.875, 143}, {1670, 144}};
    EXPECT_EQ(StoredCurve(admin, "DT"), newDt);
    const std::optional<Points> newRhob = StoredCurve(admin, "RHOB");
    ASSERT_TRUE(newRhob);
    EXPECT_EQ(newRhob->size(), 5u);
    const std::optional<Points> newNphi = StoredCurve(admin, "NPHI");
    ASSERT_TRUE(newNphi);
    EXPECT_EQ(newNphi->size(), 5u);
    CloseLikeTheUser();
}

INSTANTIATE_TEST_SUITE_P(Databases, LockedFileJourney, testing::Values(Db::SQLite),
                         [](const testing::TestParamInfo<Db>& info) { return DbName(info.param); });

// The server ends the program's session from inside the import: a trigger on one row has the
// session end itself. PostgreSQL only.
class SessionEndsJourney : public ImportFailureJourney
{
protected:
    void SetUp() override
    {
        ImportFailureJourney::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(MakeSourceOrSkip("ends"));
        admin.ExecuteSQL("CREATE FUNCTION end_own_session() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; "
                         "END $$");
    }
};

// The tops import keeps the rows before the one the session ends in, and ends with one box, as the
// curve import does: the import failed, the connection was lost and why, and to restart. Each row
// asks for its ID first, and a helper that reads it must not tell the lost connection on its own.
TEST_P(SessionEndsJourney, RecordImportKeepsTheRowsBeforeIt)
{
    enum class Way
    {
        TriggerInTheInsert,    // the session ends itself while the second row is inserted
        OtherConnectionAtTheID // another connection ends it once the first row is stored, as
                               // the second row asks for its ID
    };
    const struct
    {
        Way way;
        const char* pszSource;
    } ways[] = {{Way::TriggerInTheInsert, "ends"}, {Way::OtherConnectionAtTheID, "ends2"}};
    for (const auto& w : ways)
    {
        SCOPED_TRACE(w.pszSource);
        hooks.boxes.clear();
        if (w.way == Way::TriggerInTheInsert)
        {
            admin.ExecuteSQL("CREATE TRIGGER end_at_colony BEFORE INSERT ON \"KV_FORMATION\" FOR "
                             "EACH ROW WHEN (NEW.\"FORMATION\" = 'Colony') EXECUTE FUNCTION "
                             "end_own_session()");
        }
        else
        {
            admin.Close();
            ASSERT_NO_FATAL_FAILURE(MakeSourceOrSkip(w.pszSource));
            // The program's reads of the tops pass a policy that, for the stored first row, waits
            // for a lock this test holds: the second row's ID query waits there until another
            // connection ends the program's session.
            admin.ExecuteSQL("CREATE FUNCTION hold_at_viking(uwi text, formation text) RETURNS "
                             "boolean LANGUAGE plpgsql AS $$ BEGIN IF uwi = '100091604920W300' "
                             "AND formation = 'Viking' THEN PERFORM "
                             "pg_advisory_lock_shared(4242); END IF; RETURN true; END $$");
            admin.ExecuteSQL("ALTER TABLE \"KV_FORMATION\" ENABLE ROW LEVEL SECURITY");
            admin.ExecuteSQL("CREATE POLICY read_tops ON \"KV_FORMATION\" FOR SELECT USING "
                             "(hold_at_viking(\"UWI\", \"FORMATION\"))");
            admin.ExecuteSQL("CREATE POLICY add_tops ON \"KV_FORMATION\" FOR INSERT WITH CHECK "
                             "(true)");
            Rows("SELECT pg_advisory_lock(4242)");
        }
        ASSERT_NO_FATAL_FAILURE(StartProgram(*source, Fixture("failures.las")));
        ASSERT_NO_FATAL_FAILURE(PrepareTopsImport());
        hooks.onBox = [&](const CString&, const CString&) { Shot(*source, "session-ends-tops"); };
        std::thread ender;
        if (w.way == Way::OtherConnectionAtTheID)
        {
            ender = std::thread(
                [this]
                {
                    // The program's session waits for the lock; the wait is bounded, and the
                    // lock is given up either way, so that the import always ends.
                    for (int i = 0; i < 1500; ++i)
                    {
                        const Table waiting =
                            Rows("SELECT \"pid\" FROM pg_locks WHERE \"locktype\" = "
                                 "'advisory' AND NOT \"granted\"");
                        if (!waiting.empty())
                        {
                            Rows(("SELECT pg_terminate_backend(" + waiting.at(0).at(0) + ", 10000)")
                                     .c_str());
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                    Rows("SELECT pg_advisory_unlock(4242)");
                });
        }
        PressImport();
        if (ender.joinable())
            ender.join();
        hooks.onBox = nullptr;
        // One box, as the curve import ends: the import failed, the connection was lost and why.
        ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
        const RecordedBox& closing = hooks.boxes[0];
        EXPECT_EQ(closing.caption, "Database Message");
        EXPECT_EQ(closing.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(closing.text.Left(56),
                  "Import Failed.\nThe connection to the database was lost.\n")
            << closing.text;
        EXPECT_NE(closing.text.Find("terminat"), -1) << closing.text;
        EXPECT_EQ(closing.text.Right(38), "\nRestart the program to connect again.")
            << closing.text;
        // The driver's text as the user reads it: each line says something, and says it once.
        std::vector<std::string> lines;
        for (int nStart = 0; nStart <= closing.text.GetLength();)
        {
            int nEnd = closing.text.Find('\n', nStart);
            if (nEnd < 0)
                nEnd = closing.text.GetLength();
            const std::string line = closing.text.Mid(nStart, nEnd - nStart).GetString();
            EXPECT_TRUE(std::any_of(line.begin(), line.end(),
                                    [](unsigned char c) { return std::isalnum(c) != 0; }))
                << "a line without a word in:\n"
                << closing.text;
            EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end())
                << "a line said twice in:\n"
                << closing.text;
            lines.push_back(line);
            nStart = nEnd + 1;
        }
        EXPECT_EQ(StoredTops(), (Table{{"Viking", "1500.5"}}));
        ExpectUsableAfterDisconnect("Import Failed.");
    }
}

TEST_P(SessionEndsJourney, CurveImportLeavesEachCurveOldOrNew)
{
    // RHOB is replaced in one statement; the session ends inside it.
    admin.ExecuteSQL("CREATE TRIGGER end_at_rhob BEFORE UPDATE ON \"KV_DIGITAL_CURVE\" FOR EACH "
                     "ROW WHEN (NEW.\"ID\" = 'RHOB') EXECUTE FUNCTION end_own_session()");
    const std::optional<Points> oldRhob = StoredCurve(admin, "RHOB");
    ASSERT_TRUE(oldRhob);
    ASSERT_EQ(oldRhob->size(), 3u);

    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, Fixture("failures.las")));
    ASSERT_EQ(app->m_strSectionKey, "log_data");
    ASSERT_EQ(view->GetDataType(), IMPORT_CURVES);
    ClickControl(IDC_APPEND_CHECK); // Replace instead of Append
    Settle(Backend(), 100);
    ASSERT_FALSE(view->m_bAppend);
    ASSERT_NO_FATAL_FAILURE(LoadMapping("curves.cvm", "Open Curve Mapping File"));
    ASSERT_EQ(Mapped(), (std::vector<std::pair<std::string, std::string>>{
                            {"DT", "DT"}, {"RHOB", "RHOB"}, {"NPHI", "NPHI"}}));

    hooks.onBox = [&](const CString&, const CString& strCaption)
    {
        if (strCaption == "Import Curves")
            Shot(*source, "session-ends-curves");
    };
    PressImport();
    hooks.onBox = nullptr;
    // The session ends inside RHOB: the import ends there, with one box.
    ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
    const CString& strText = hooks.boxes[0].text;
    EXPECT_EQ(strText.Left(56), "Import Failed.\nThe connection to the database was lost.\n")
        << strText;
    EXPECT_NE(strText.Find("terminat"), -1) << strText;
    EXPECT_EQ(strText.Right(86),
              "\nRestart the program to connect again.\nCurves stored: DT\nCurves not "
              "stored: RHOB, NPHI")
        << strText;
    EXPECT_EQ(hooks.boxes[0].caption, "Import Curves");
    EXPECT_EQ(hooks.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));

    const Points newDt = {
        {1669.5, 140}, {1669.625, 141}, {1669.75, 142}, {1669.875, 143}, {1670, 144}};
    EXPECT_EQ(StoredCurve(admin, "DT"), newDt);
    EXPECT_EQ(StoredCurve(admin, "RHOB"), oldRhob);
    EXPECT_FALSE(StoredCurve(admin, "NPHI"));
    ExpectUsableAfterDisconnect("Import Failed.");
}

// The server ends the program's session while the program waits for the user (its idle-session
// time-out; a restarted server or a dropped network leave the user in the same place). Each later
// action that needs the database says in one box, in plain words, that the connection was lost:
// the same words each time, never a statement's text nor a line about sending one, and within the
// screen's width. The first wait is the Open dialog that the import form shows at the start: the
// file chosen there is opened, and every view built for it, in one step of the user's.
TEST_P(SessionEndsJourney, EachActionAfterAWaitSaysOnceThatTheConnectionWasLost)
{
    admin.ExecuteSQL(("ALTER ROLE \"" + source->user + "\" IN DATABASE \"" + source->pg->database +
                      "\" SET idle_session_timeout = 500")
                         .c_str());
    // The user waits until the server has ended the session.
    CDBParamList params;
    params.AddText(source->user.c_str());
    const auto waitForTheEnd = [&]
    {
        for (int i = 0; i < 100; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            CRecordset sessions(&admin);
            sessions.m_strFilter = "\"usename\" = ? AND \"datname\" = current_database()";
            sessions.m_params = params;
            sessions.Open(CRecordset::snapshot, "SELECT \"pid\" FROM pg_stat_activity",
                          CRecordset::readOnly);
            if (sessions.IsEOF())
                return true;
        }
        return false;
    };
    bool bEnded = false;
    hooks.onFileDialog = [&](const UiHooks::FileDialogRequest&) { bEnded = waitForTheEnd(); };
    ASSERT_NO_FATAL_FAILURE(StartProgram(*source, Fixture("failures.las")));
    hooks.onFileDialog = nullptr;
    ASSERT_TRUE(bEnded) << "the server kept the program's session";
    ASSERT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(Document().m_las.GetFilePath(), Fixture("failures.las").c_str());
    std::vector<CString> texts;
    {
        SCOPED_TRACE("the file chosen in the dialog of the start");
        ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
        texts.push_back(hooks.boxes[0].text);
    }

    std::vector<WxUiHooks::BoxFacts> shown;
    hooks.showOnScreen = [](const CString&, const CString&) { return true; };
    hooks.m_onBoxShown = [&](void* pBox)
    {
        shown.push_back(WxUiHooks::InspectBox(pBox));
        if (shown.size() == 1)
        {
            EXPECT_FALSE(
                SaveShot(Backend(), frame->GetSafeHwnd(), "e2e-fail-pg-after-a-wait").empty());
        }
        WxUiHooks::EndBox(pBox, IDOK);
    };
    const int nScreenWidth = Backend().WindowScreenRect(frame->GetSafeHwnd()).Width();
    // Actions that read the curve layers of the log: the section above in the tree and back,
    // each with one key, and the file opened again.
    Tree().SetFocus();
    Backend().Yield();
    const CString strSection = app->m_strSectionKey;
    const struct
    {
        const char* pszWhat;
        std::function<void()> act;
    } actions[] = {
        {"the section above",
         [&]
         {
             Backend().SimulateKey(VK_UP);
             Settle(Backend(), 100);
             EXPECT_NE(app->m_strSectionKey, strSection);
         }},
        {"back",
         [&]
         {
             Backend().SimulateKey(VK_DOWN);
             Settle(Backend(), 100);
             EXPECT_EQ(app->m_strSectionKey, strSection);
         }},
        {"the file again", [&] { OpenWithToolbar(Fixture("failures.las")); }},
        {"the file from the recent-file list",
         [&]
         {
             frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
             Settle(Backend(), 200);
         }},
        {"File New, whose form asks for a file",
         [&]
         {
             hooks.filePaths.push_back(Fixture("failures.las").c_str());
             Backend().SimulateKey('N', FCONTROL);
             Settle(Backend(), 300);
             EXPECT_TRUE(hooks.filePaths.empty()) << "File New did not ask for a file";
         }},
    };
    for (const auto& action : actions)
    {
        SCOPED_TRACE(action.pszWhat);
        hooks.boxes.clear();
        shown.clear();
        action.act();
        ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.BoxesText();
        const RecordedBox& box = hooks.boxes[0];
        EXPECT_EQ(box.caption, "Database Message");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(box.text.SpanExcluding("\n"), "The connection to the database was lost.");
        EXPECT_EQ(box.text.Right(37), "Restart the program to connect again.") << box.text;
        // Nor a line that only said the driver could not send a statement.
        for (const char* pszStatementText :
             {"SELECT", "FROM", "KV_", "unable due to", "Failed to send", "'...'"})
            EXPECT_EQ(box.text.Find(pszStatementText), -1) << box.text;
        texts.push_back(box.text);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_LE(shown[0].size.cx, nScreenWidth);
    }
    for (const CString& strText : texts)
        EXPECT_EQ(strText, texts[0]) << "a later action told it in other words";
    hooks.showOnScreen = nullptr;
    hooks.m_onBoxShown = nullptr;
    CloseLikeTheUser();
}

INSTANTIATE_TEST_SUITE_P(Databases, SessionEndsJourney, testing::Values(Db::PostgreSQL),
                         [](const testing::TestParamInfo<Db>& info) { return DbName(info.param); });
} // namespace
