// The whole journey of a user through the program's main window on a real (virtual) display, on
// the SQLite sample database and on PostgreSQL and MariaDB copies of it: the program starts with a
// password and a settings file, a LAS 2.0 file is opened, a well and log are chosen in the chooser,
// curves are mapped by dragging with the pointer and imported as new, replaced and appended curves,
// the mapping is saved and loaded onto another file, and LAS 3.0 formation tops, cores, survey
// points and DST jobs are imported through the same form. Every row the journey writes is read
// back through a connection of the test's own; the host suite's stand-in must hear of the curves.

#include "E2eSupport.h"
#include "../framework_ddeml/DdeTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "database/CDynaDatabase.h"
#include "database/tables/LogTables.h"
#include "framework/core/GlobalMemory.h"
#include "framework/db/CRecordset.h"
#include "import/CChooseLogDlg.h"
#include "import/CImportView.h"
#include "resources/Resource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

constexpr const char kSampleWell[] = "100091604920W300";
constexpr const char kOtherWell[] = "100123401234W500";

struct Point
{
    double x;
    double y;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

// DIGITS as stored: 16 bytes per sample, the depth then the value, each a little-endian double.
std::vector<Point> DecodeDigits(const unsigned char* p, size_t nBytes)
{
    auto read = [](const unsigned char* q)
    {
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | q[i];
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    };
    std::vector<Point> points;
    for (size_t i = 0; i + 16 <= nBytes; i += 16)
        points.push_back({read(p + i), read(p + i + 8)});
    return points;
}

struct StoredCurve
{
    std::string units;
    std::string depthUnits;
    std::string nullValue;
    std::string remark;
    std::vector<Point> points;
    size_t nBytes = 0;
};

// The database a journey runs on: its data source, the login the program uses, and the
// PostgreSQL or MariaDB copy when it is one.
struct JourneyDatabase
{
    std::string name; // for pictures and files
    std::string dsn;
    std::string user;
    std::string password;
    std::unique_ptr<PgSampleSource> pg;
};

class Journey : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DATABASES();
        db.name = GetParam();
        if (db.name == "sqlite")
        {
            db.dsn = kSampleDsn;
            db.user = "korvelin";
            db.password = "sample";
        }
        else
        {
            const bool bMariaDB = db.name == "mariadb";
            if ((bMariaDB ? World().mariaDbDsn : World().pgDsn).empty())
                GTEST_SKIP() << "no " << (bMariaDB ? "MariaDB" : "PostgreSQL")
                             << " data source in the test environment";
            db.pg = bMariaDB ? MakeMariaDbSampleSource("journey") : MakePgSampleSource("journey");
            ASSERT_TRUE(db.pg->whyNot.empty()) << db.pg->whyNot;
            db.dsn = db.pg->dsn;
            db.user = db.pg->user;
            db.password = db.pg->password;
        }
        CString strConnect = CString("ODBC;DSN=") + CDatabase::QuoteConnectValue(db.dsn.c_str()) +
                             ";UID=" + CDatabase::QuoteConnectValue(db.user.c_str()) +
                             ";PWD=" + CDatabase::QuoteConnectValue(db.password.c_str()) + ";";
        ASSERT_TRUE(check.Open(nullptr, FALSE, FALSE, strConnect));
    }

    void TearDown() override
    {
        EndProgram(backend(), frame, app);
        if (check.IsOpen())
            check.Close();
        host.Stop();
    }

    WxBackend& backend() { return E2eBackend(); }

    // ---- The program

    void StartProgram()
    {
        RegisterWelvetrixResources();
        // The settings name the other sample well and its log: the journey chooses its own.
        const std::string settings = World().folder + "/journey-" + db.name + ".ini";
        std::ofstream(settings) << "[Las Transfer Parameters]\nDSN=" << db.dsn
                                << "\nUserID=" << db.user << "\nUWI=" << kOtherWell
                                << "\nProject=LAS3\n";
        ::setenv("KORVELIN_INI", settings.c_str(), 1);

        app = std::make_unique<TestApp>();
        hooks.filePaths.push_back(""); // the start asks for a LAS file: Cancel
        ASSERT_TRUE(StartApp(*app, (db.password + "|").c_str())) << hooks.BoxesText();
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = app->m_pImportView;
        ASSERT_NE(view, nullptr);
        ASSERT_NE(app->m_pDatabase, nullptr);
        EXPECT_TRUE(hooks.filePaths.empty()) << "the start did not ask for a LAS file";
        Settle(backend(), 300);
    }

    void Shot(const char* pszStage)
    {
        Settle(backend(), 100);
        const std::string path =
            SaveShot(backend(), frame->GetSafeHwnd(), "e2e-" + db.name + "-" + pszStage);
        EXPECT_FALSE(path.empty()) << pszStage;
    }

    // File > Open with the file dialog answered.
    void OpenLas(const std::string& path)
    {
        hooks.filePaths.push_back(path.c_str());
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        Settle(backend(), 200);
        ASSERT_TRUE(hooks.filePaths.empty());
        auto* pDoc = dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument());
        ASSERT_NE(pDoc, nullptr);
        ASSERT_EQ(pDoc->m_las.GetFilePath(), path.c_str());
    }

    CTreeCtrl& SectionTree()
    {
        return dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    }

    static HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM hParent, const char* pszText)
    {
        for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h).CompareNoCase(pszText) == 0)
                return h;
        return nullptr;
    }

    // A click with the pointer on a tree item's label.
    void ClickTreeItem(CTreeCtrl& tree, HTREEITEM hItem)
    {
        ASSERT_NE(hItem, nullptr);
        tree.EnsureVisible(hItem);
        backend().Yield();
        const CRect r = backend().TreeItemScreenRect(tree.m_hWnd, hItem);
        ASSERT_FALSE(r.IsRectEmpty()) << tree.GetItemText(hItem).GetString();
        backend().SimulateClick(r.CenterPoint());
    }

    // Clicks a section of the open file in the section tree.
    void ClickSection(const char* pszSection)
    {
        CTreeCtrl& tree = SectionTree();
        ASSERT_NO_FATAL_FAILURE(ClickTreeItem(tree, FindItem(tree, tree.GetRootItem(), pszSection)));
        ASSERT_EQ(app->m_strSectionKey.CompareNoCase(pszSection), 0) << pszSection;
    }

    // What the toolkit's choice does when the user picks an item.
    void ChooseComboItem(CComboBox& combo, int nIndex)
    {
        combo.SetCurSel(nIndex);
        AfxSendControlNotify(combo.m_hWnd, CBN_SELCHANGE);
        backend().Yield();
    }

    void ChooseDataType(int nDataType)
    {
        ChooseComboItem(view->m_comboDataType, nDataType);
        ASSERT_EQ(view->GetDataType(), nDataType);
    }

    void ClickControl(UINT nID)
    {
        CWnd* pWnd = view->GetDlgItem(nID);
        ASSERT_NE(pWnd, nullptr);
        backend().SimulateClick(backend().WidgetScreenRect(pWnd->m_hWnd).CenterPoint());
    }

    // Clears an edit box of the form with the keyboard and types a new value.
    void TypeInto(UINT nID, const char* pszText)
    {
        ASSERT_NO_FATAL_FAILURE(ClickControl(nID));
        backend().SimulateKey(VK_END);
        for (int i = 0; i < 16; ++i)
            backend().SimulateKey(VK_BACK);
        backend().SimulateText(pszText);
        CString strShown;
        view->GetDlgItemText(nID, strShown);
        ASSERT_EQ(strShown, pszText);
    }

    static int RowOf(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        return -1;
    }

    bool RowInView(HWND hList, int nRow)
    {
        const CRect rList = backend().WidgetScreenRect(hList);
        const CRect r = backend().ListRowScreenRect(hList, nRow);
        return !r.IsRectEmpty() && r.top >= rList.top && r.bottom <= rList.bottom;
    }

    // Scrolls a list as a user does from the keyboard: a click on the first row shown, then End.
    // (The toolkit's scroll bars show only while the pointer moves over the list.)
    void ScrollIntoView(HWND hList, int nRow)
    {
        if (RowInView(hList, nRow))
            return;
        CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(hList));
        int nShown = 0;
        while (nShown < pList->GetItemCount() && !RowInView(hList, nShown))
            ++nShown;
        ASSERT_LT(nShown, pList->GetItemCount());
        backend().SimulateClick(backend().ListRowScreenRect(hList, nShown).CenterPoint());
        backend().SimulateKey(VK_END);
        ASSERT_TRUE(RowInView(hList, nRow)) << "row " << nRow << " is not in view";
    }

    // A point of a list row, inside the list, near its left end (past the check box and the
    // picture).
    CPoint RowPoint(HWND hList, int nRow)
    {
        ScrollIntoView(hList, nRow);
        const CRect rList = backend().WidgetScreenRect(hList);
        const CRect r = backend().ListRowScreenRect(hList, nRow);
        return CPoint(std::max<int>(r.left, rList.left) + 60, r.CenterPoint().y);
    }

    // Drags a LAS column onto a field-list row with the pointer; the row then names the column
    // (curve layers in their third column, record fields in their second).
    void DragColumn(const char* pszColumn, const char* pszField)
    {
        CListCtrl& columns = view->m_listLasColumns;
        CListCtrl& fields = view->m_listFields;
        const int nColumn = RowOf(columns, pszColumn);
        const int nField = RowOf(fields, pszField);
        ASSERT_GE(nColumn, 0) << pszColumn;
        ASSERT_GE(nField, 0) << pszField;
        const CPoint from = RowPoint(columns.m_hWnd, nColumn);
        const CPoint to = RowPoint(fields.m_hWnd, nField);
        backend().SimulateDrag(from, to);
        const int nShown = view->GetDataType() == IMPORT_CURVES ? 2 : 1;
        if (fields.GetItemText(nField, nShown) != pszColumn)
            SaveShot(backend(), frame->GetSafeHwnd(), "e2e-" + db.name + "-failed-drag");
        ASSERT_EQ(fields.GetItemText(nField, nShown), pszColumn)
            << pszField << ": dragged from " << from.x << "," << from.y << " to " << to.x << ","
            << to.y;
    }

    // A right click on a field-list row with a command of its menu chosen.
    void RightClickField(const char* pszField, UINT nCommand)
    {
        const int nField = RowOf(view->m_listFields, pszField);
        ASSERT_GE(nField, 0) << pszField;
        hooks.menuChoices.push_back(nCommand);
        backend().SimulateRightClick(RowPoint(view->m_listFields.m_hWnd, nField));
        EXPECT_TRUE(hooks.menuChoices.empty()) << "no menu for " << pszField;
    }

    // Presses Import; returns the texts of the boxes it showed.
    std::vector<std::string> PressImport()
    {
        hooks.boxes.clear();
        ClickControl(IDC_IMPORT);
        Settle(backend(), 100);
        std::vector<std::string> texts;
        for (const RecordedBox& box : hooks.boxes)
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    // ---- The database, through the test's own connection

    Table Rows(const std::string& sql) { return QueryRows(check, sql.c_str()); }

    std::optional<StoredCurve> ReadCurve(const char* pszId)
    {
        CDigitalCurveSet set(&check);
        set.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
        set.m_params.AddText(kSampleWell);
        set.m_params.AddText(pszId);
        set.Open(CRecordset::snapshot);
        if (set.IsEOF())
            return std::nullopt;
        StoredCurve curve{set.m_UNITS.GetString(), set.m_DEPTH_UNITS.GetString(),
                          TidyValue(set.m_NULL_VALUE.m_strText.GetString()),
                          set.m_REMARK.GetString(), {}, set.m_DIGITS.m_dwDataLength};
        if (set.m_DIGITS.m_hData)
        {
            const auto* p = static_cast<const unsigned char*>(GlobalLock(set.m_DIGITS.m_hData));
            curve.points = DecodeDigits(p, set.m_DIGITS.m_dwDataLength);
            GlobalUnlock(set.m_DIGITS.m_hData);
        }
        set.Close();
        return curve;
    }

    void ExpectCurve(const char* pszId, const char* pszUnits, const char* pszRemark,
                     const std::vector<Point>& points)
    {
        SCOPED_TRACE(pszId);
        const auto curve = ReadCurve(pszId);
        ASSERT_TRUE(curve);
        EXPECT_EQ(curve->units, pszUnits);
        EXPECT_EQ(curve->depthUnits, "M");
        EXPECT_EQ(curve->nullValue, "-999.25");
        EXPECT_EQ(curve->remark, pszRemark);
        EXPECT_EQ(curve->nBytes, 16 * points.size());
        EXPECT_EQ(curve->points, points);
    }

    // Waits (a bounded while, serving the display) until the host has logged the refresh of the
    // sample well n times; returns how often it has.
    size_t WaitForHostRefreshes(size_t n)
    {
        const std::string request = std::string("request\tREFRESH\tUWI ") + kSampleWell + "\t1";
        size_t nHeard = 0;
        for (int i = 0; i < 100; ++i)
        {
            const auto lines = ddetest::ReadLines(hostLog);
            nHeard = static_cast<size_t>(std::count(lines.begin(), lines.end(), request));
            if (nHeard >= n)
                break;
            Settle(backend(), 50);
        }
        return nHeard;
    }

    // ---- The stages

    void ChooseSampleWellAndLog();
    void ImportCurves();
    void MappingOntoAnotherFile();
    void ImportTopsAndSurveys();
    void ImportCores();
    void ImportDstJobs();

    JourneyDatabase db;
    CDynaDatabase check;
    ScriptedWxHooks hooks;
    std::unique_ptr<TestApp> app;
    CMainFrame* frame = nullptr;
    CImportView* view = nullptr;
    ddetest::ChildProcess host;
    std::string hostLog;
};

std::string Fixture(const char* pszName)
{
    return std::string(WELVETRIX_IMPORT_FIXTURES) + "/" + pszName;
}

void Journey::ChooseSampleWellAndLog()
{
    EXPECT_EQ(app->m_strUwi, kOtherWell);
    EXPECT_EQ(app->m_strLog, "LAS3");
    // The chooser through its controls: the well list opens closed, so the root and then the
    // well are opened from the keyboard, the log is clicked, then OK.
    auto choose = [this](CDialog& dlg)
    {
        auto* pChooser = dynamic_cast<CChooseLogDlg*>(&dlg);
        ASSERT_NE(pChooser, nullptr);
        CTreeCtrl& tree = pChooser->m_wellList;
        HTREEITEM hRoot = tree.GetRootItem();
        ASSERT_NO_FATAL_FAILURE(ClickTreeItem(tree, hRoot));
        backend().SimulateKey('+');
        HTREEITEM hWell = FindItem(tree, hRoot, kSampleWell);
        ASSERT_NE(hWell, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickTreeItem(tree, hWell));
        backend().SimulateKey('+');
        HTREEITEM hLog = FindItem(tree, hWell, "MAIN");
        ASSERT_NO_FATAL_FAILURE(ClickTreeItem(tree, hLog));
        EXPECT_EQ(tree.GetSelectedItem(), hLog);
        EXPECT_FALSE(SaveShot(backend(), dlg.GetSafeHwnd(), "e2e-" + db.name + "-chooser").empty());
        CWnd* pOk = dlg.GetDlgItem(IDOK);
        ASSERT_NE(pOk, nullptr);
        backend().SimulateClick(backend().WidgetScreenRect(pOk->m_hWnd).CenterPoint());
        EXPECT_TRUE(dlg.IsModalEnded());
    };
    hooks.dialogScripts.push_back(
        [choose](CDialog& dlg)
        {
            choose(dlg);
            // A step that failed leaves the dialog open; the journey must not wait on it.
            if (!dlg.IsModalEnded())
                dlg.EndDialog(IDCANCEL);
        });
    frame->SendMessage(WM_COMMAND, ID_CHOOSE_WELL_LOG, 0);
    EXPECT_TRUE(hooks.dialogScripts.empty());
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
    ASSERT_EQ(app->m_strUwi, kSampleWell);
    ASSERT_EQ(app->m_strLog, "MAIN");
}

void Journey::ImportCurves()
{
    // The host suite's stand-in, listening on this process's DDE folder.
    hostLog = World().folder + "/journey-host-" + db.name + ".log";
    const std::string ready = World().folder + "/journey-host-" + db.name + ".ready";
    fs::remove(hostLog);
    fs::remove(ready);
    ASSERT_TRUE(host.Start({DDE_TEST_HOST, "--log", hostLog, "--ready", ready}));
    ASSERT_TRUE(ddetest::WaitForFile(ready, 10000)) << "the test host did not start";

    ASSERT_NO_FATAL_FAILURE(OpenLas(CorpusFile("2.0/sample_2.0.las")));
    Shot("las20-open");
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();

    // The curve data section, chosen with the pointer after a look at the well section.
    ASSERT_NO_FATAL_FAILURE(ClickSection("w"));
    ASSERT_NO_FATAL_FAILURE(ClickSection("a"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_CURVES));
    ASSERT_EQ(view->m_listFields.GetItemCount(), 4); // the layers of MAIN
    EXPECT_GT(view->m_comboDepthColumn.GetCount(), 0);
    EXPECT_EQ(view->m_listLasColumns.GetItemCount(), 8);
    Shot("curve-section");

    // New curves: the layers NPHI and ILD have none stored.
    ASSERT_NO_FATAL_FAILURE(DragColumn("NPHI", "NPHI"));
    ASSERT_NO_FATAL_FAILURE(DragColumn("ILD", "ILD"));
    Shot("curves-mapped");
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Finished Import"}));
    EXPECT_EQ(hooks.boxes.at(0).caption, "Import Curves");
    Shot("curves-new");
    const std::vector<Point> nphi = {{1669.75, 0.45}, {1669.875, 0.45}, {1670.0, 0.45}};
    const std::vector<Point> ild = {{1669.75, 105.6}, {1669.875, 105.6}, {1670.0, 105.6}};
    const std::vector<Point> sampleDt = {{1669.75, 123.45}, {1669.875, 123.45}, {1670.0, 123.45}};
    ExpectCurve("NPHI", "V/V", "N/A", nphi);
    ExpectCurve("ILD", "OHMM", "N/A", ild);
    ExpectCurve("DT", "US/M", "Sample curve", sampleDt);
    ExpectCurve("RHOB", "K/M3", "Sample curve",
                {{1669.75, 2550}, {1669.875, 2550}, {1670.0, 2550}});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"KV_DIGITAL_CURVE\""), (Table{{"4"}}));

    // The host suite hears of the well whose curves changed.
    EXPECT_EQ(WaitForHostRefreshes(1), 1u) << ReadFile(hostLog);

    // Replace, over the interval from 1669.8 on: DT keeps only the file's two rows in it; the
    // curves still mapped with Append take the same rows again and keep their third.
    ASSERT_NO_FATAL_FAILURE(DragColumn("DT", "DT"));
    ASSERT_NO_FATAL_FAILURE(RightClickField("DT", ID_SWITCH_ACTION));
    ASSERT_EQ(view->m_listFields.GetItemText(RowOf(view->m_listFields, "DT"), 3), "Replace");
    ASSERT_NO_FATAL_FAILURE(TypeInto(IDC_TOP_DEPTH, "1669.8"));
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Finished Import"}));
    Shot("curves-replaced");
    ExpectCurve("DT", "US/M", "Sample curve", {{1669.875, 123.45}, {1670.0, 123.45}});
    ExpectCurve("NPHI", "V/V", "N/A", nphi);
    ExpectCurve("ILD", "OHMM", "N/A", ild);

    // Append over the whole file: DT gets its deepest row back.
    ASSERT_NO_FATAL_FAILURE(RightClickField("DT", ID_SWITCH_ACTION));
    ASSERT_EQ(view->m_listFields.GetItemText(RowOf(view->m_listFields, "DT"), 3), "Append");
    ASSERT_NO_FATAL_FAILURE(TypeInto(IDC_TOP_DEPTH, "1669.75"));
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Finished Import"}));
    Shot("curves-appended");
    ExpectCurve("DT", "US/M", "Sample curve", sampleDt);
    ExpectCurve("NPHI", "V/V", "N/A", nphi);
    ExpectCurve("RHOB", "K/M3", "Sample curve",
                {{1669.75, 2550}, {1669.875, 2550}, {1670.0, 2550}});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"KV_DIGITAL_CURVE\""), (Table{{"4"}}));
}

void Journey::MappingOntoAnotherFile()
{
    const std::string map = World().folder + "/journey-" + db.name + ".cvm";
    fs::remove(map);
    hooks.filePaths.push_back(map.c_str());
    frame->SendMessage(WM_COMMAND, ID_SAVE_MAP_FILE, 0);
    const std::string text = ReadFile(map);
    for (const char* pszEntry : {"DT=DT", "NPHI=NPHI", "ILD=ILD"})
        EXPECT_NE(text.find(pszEntry), std::string::npos) << pszEntry << " in\n" << text;
    EXPECT_EQ(text.find("RHOB="), std::string::npos) << text;

    // Another LAS 2.0 file: far shallower rows, no DT, and NPHI in other units.
    ASSERT_NO_FATAL_FAILURE(OpenLas(CorpusFile("2.0/sample_2.0_minimal.las")));
    ASSERT_NO_FATAL_FAILURE(ClickSection("a"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_CURVES));
    CListCtrl& fields = view->m_listFields;
    for (const char* pszLayer : {"DT", "NPHI", "ILD"})
        EXPECT_EQ(fields.GetItemText(RowOf(fields, pszLayer), 2), "") << pszLayer;

    hooks.boxes.clear();
    hooks.filePaths.push_back(map.c_str());
    frame->SendMessage(WM_COMMAND, ID_OPEN_MAP_FILE, 0);
    Settle(backend(), 100);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
    EXPECT_EQ(fields.GetItemText(RowOf(fields, "DT"), 2), "") << "the file has no DT";
    EXPECT_EQ(fields.GetItemText(RowOf(fields, "NPHI"), 2), "NPHI");
    EXPECT_EQ(fields.GetItemText(RowOf(fields, "ILD"), 2), "ILD");
    EXPECT_EQ(fields.GetItemText(RowOf(fields, "RHOB"), 2), "");
    Shot("mapping-loaded");

    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Finished Import"}));
    Shot("mapping-imported");
    EXPECT_EQ(WaitForHostRefreshes(4), 4u) << "one refresh per curve import\n" << ReadFile(hostLog);
    ExpectCurve("NPHI", "VOL/VOL", "N/A",
                {{634.875, 0.4033}, {635.0, 0.4033}, {1669.75, 0.45}, {1669.875, 0.45},
                 {1670.0, 0.45}});
    ExpectCurve("ILD", "OHMM", "N/A",
                {{634.875, 3.666}, {635.0, 3.666}, {1669.75, 105.6}, {1669.875, 105.6},
                 {1670.0, 105.6}});
    ExpectCurve("DT", "US/M", "Sample curve",
                {{1669.75, 123.45}, {1669.875, 123.45}, {1670.0, 123.45}});
    ExpectCurve("RHOB", "K/M3", "Sample curve",
                {{1669.75, 2550}, {1669.875, 2550}, {1670.0, 2550}});
}

void Journey::ImportTopsAndSurveys()
{
    ASSERT_NO_FATAL_FAILURE(OpenLas(CorpusFile("3.0/las-30a-revised-2010.las")));
    Shot("las30-open");

    // Formation tops, numbered on after the well's two.
    ASSERT_NO_FATAL_FAILURE(ClickSection("tops_data"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_FORMATIONS));
    ASSERT_NO_FATAL_FAILURE(DragColumn("TOPN", "FORMATION"));
    ASSERT_NO_FATAL_FAILURE(DragColumn("TOPT", "LOG_TOP_MD"));
    Shot("tops-mapped");
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Imported Successfully."}));
    Shot("tops-imported");
    EXPECT_EQ(Rows("SELECT \"UWI\", \"ID\", \"FORMATION\", \"LOG_TOP_MD\" FROM \"KV_FORMATION\" "
                   "ORDER BY \"UWI\", \"ID\""),
              (Table{{kSampleWell, "1", "MANNVILLE", "1661.5"},
                     {kSampleWell, "2", "WASECA", "1666"},
                     {kSampleWell, "3", "Viking", "545.5"},
                     {kSampleWell, "4", "Colony", "602"},
                     {kSampleWell, "5", "Basal Quartz", "615"}}));

    // Survey points into the well's survey group, which loses its old points.
    ASSERT_NO_FATAL_FAILURE(ClickSection("inclinometry_data"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_SURVEYS));
    ASSERT_EQ(view->m_comboGroup.GetCount(), 1);
    ASSERT_NO_FATAL_FAILURE(ChooseComboItem(view->m_comboGroup, 0));
    ASSERT_NO_FATAL_FAILURE(DragColumn("MD", "MEASURED_DEPTH"));
    ASSERT_NO_FATAL_FAILURE(DragColumn("TVD", "TV_DEPTH"));
    ASSERT_NO_FATAL_FAILURE(DragColumn("AZIM", "DEVIATION_AZIMUTH"));
    ASSERT_NO_FATAL_FAILURE(DragColumn("DEVI", "DEVIATION_ANGLE"));
    Shot("surveys-mapped");
    EXPECT_EQ(PressImport(),
              (std::vector<std::string>{
                  std::string("DELETE FROM KV_DIRECTIONAL_SURVEY_POINT WHERE UWI = '") +
                      kSampleWell + "' AND DIR_SURVEY_ID = 'SURVEY 1'",
                  "Imported Successfully"}));
    Shot("surveys-imported");
    EXPECT_EQ(Rows("SELECT \"UWI\", \"DIR_SURVEY_ID\", \"MEASURED_DEPTH\", \"TV_DEPTH\", "
                   "\"DEVIATION_AZIMUTH\", \"DEVIATION_ANGLE\" FROM \"KV_DIRECTIONAL_SURVEY_POINT\" "
                   "ORDER BY \"MEASURED_DEPTH\""),
              (Table{{kSampleWell, "SURVEY 1", "0", "0", "290", "0"},
                     {kSampleWell, "SURVEY 1", "100", "100", "234", "0"},
                     {kSampleWell, "SURVEY 1", "200", "198.34", "284.86", "1.43"},
                     {kSampleWell, "SURVEY 1", "300", "295.44", "234.21", "2.04"},
                     {kSampleWell, "SURVEY 1", "400", "390.71", "224.04", "3.93"},
                     {kSampleWell, "SURVEY 1", "500", "482.85", "224.64", "5.88"},
                     {kSampleWell, "SURVEY 1", "600", "571.9", "204.39", "7.41"}}));
    EXPECT_EQ(Rows("SELECT \"ID\", \"SURVEY_TYPE\" FROM \"KV_DIRECTIONAL_SURVEY\""),
              (Table{{"SURVEY 1", "MWD"}}));
}

void Journey::ImportCores()
{
    ASSERT_NO_FATAL_FAILURE(OpenLas(Fixture("record_import.las")));
    ASSERT_NO_FATAL_FAILURE(ClickSection("core_data[1]"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_CORES));
    for (const auto& [pszColumn, pszField] :
         {std::pair{"CID", "ID"}, std::pair{"CORET", "TOP_DEPTH"}, std::pair{"COREB", "BASE_DEPTH"},
          std::pair{"CREC", "RECOVERED_AMOUNT"}, std::pair{"CREM", "REMARK"}})
        ASSERT_NO_FATAL_FAILURE(DragColumn(pszColumn, pszField));
    Shot("cores-mapped");
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Imported Successfully."}));
    Shot("cores-imported");
    EXPECT_EQ(Rows("SELECT \"UWI\", \"ID\", \"FORMATION\", \"TOP_DEPTH\", \"BASE_DEPTH\", "
                   "\"RECOVERED_AMOUNT\", \"REMARK\" FROM \"KV_WELL_CORE\" ORDER BY \"ID\""),
              (Table{{kSampleWell, "1", "WASECA", "1664", "1668", "3.8", ""},
                     {kSampleWell, "C1", "", "1000.5", "1010", "9.5", "Good recovery"},
                     {kSampleWell, "C2", "", "1010", "1020", "8", "O'Brien; DROP TABLE KV_WELL; --"},
                     {kSampleWell, "C3", "", "1020", "1030", "10", "Broken"}}));
}

void Journey::ImportDstJobs()
{
    ASSERT_NO_FATAL_FAILURE(OpenLas(Fixture("statement_import.las")));
    ASSERT_NO_FATAL_FAILURE(ClickSection("test_data"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_DST_JOB));
    for (const auto& [pszColumn, pszField] :
         {std::pair{"RUN", "RUN_NO"}, std::pair{"TNO", "TEST_NO"}, std::pair{"TTYP", "TEST_TYPE"},
          std::pair{"TDAT", "TEST_DATE"}, std::pair{"TTOP", "TOP_DEPTH"},
          std::pair{"TREM", "GENERAL_REMARK"}})
        ASSERT_NO_FATAL_FAILURE(DragColumn(pszColumn, pszField));
    Shot("dst-mapped");
    const std::string where = std::string("DELETE FROM KV_WELL_FORMATION_TEST WHERE UWI = '") +
                              kSampleWell + "' AND ";
    EXPECT_EQ(PressImport(),
              (std::vector<std::string>{where + "RUN_NO = '1' AND TEST_NO = '1'",
                                        where + "RUN_NO = '1' AND TEST_NO = '2'",
                                        where + "RUN_NO = '2' AND TEST_NO = '1'",
                                        "Imported Successfully"}));
    Shot("dst-imported");
    // The well's test 1 of run 1 is written anew from the file: its other columns go.
    EXPECT_EQ(Rows("SELECT \"UWI\", \"RUN_NO\", \"TEST_NO\", \"TEST_TYPE\", \"TEST_DATE\", "
                   "\"TOP_DEPTH\", \"TESTING_COMPANY\", \"GENERAL_REMARK\" FROM "
                   "\"KV_WELL_FORMATION_TEST\" ORDER BY \"RUN_NO\", \"TEST_NO\""),
              (Table{{kSampleWell, "1", "1", "DST", "2020-03-04 00:00:00", "1500", "",
                      "O'Brien; DROP TABLE KV_WELL; --"},
                     {kSampleWell, "1", "2", "DST", "2020-03-05 00:00:00", "1510", "",
                      "second test"},
                     {kSampleWell, "2", "1", "DST", "", "1520", "", ""}}));
    EXPECT_EQ(Rows("SELECT \"RUN_NO\", \"TEST_NO\", \"PERIOD_OBS_NO\", \"PERIOD_TYPE\" FROM "
                   "\"KV_WELL_TEST_PERIOD\""),
              (Table{{"1", "1", "1", "INITIAL FLOW"}}));
}
} // namespace

TEST_P(Journey, FromStartToEveryImport)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Shot("started");
    ASSERT_NO_FATAL_FAILURE(ChooseSampleWellAndLog());
    ASSERT_NO_FATAL_FAILURE(ImportCurves());
    ASSERT_NO_FATAL_FAILURE(MappingOntoAnotherFile());
    ASSERT_NO_FATAL_FAILURE(ImportTopsAndSurveys());
    ASSERT_NO_FATAL_FAILURE(ImportCores());
    ASSERT_NO_FATAL_FAILURE(ImportDstJobs());
    // Other wells and tables are left alone.
    EXPECT_EQ(Rows("SELECT \"UWI\" FROM \"KV_WELL\" ORDER BY \"UWI\""),
              (Table{{kSampleWell}, {kOtherWell}}));
    EXPECT_EQ(Rows("SELECT \"ID\", \"PRIMARY_UWI\" FROM \"KV_PROJECT\" ORDER BY \"ID\""),
              (Table{{"LAS3", kOtherWell}, {"MAIN", kSampleWell}}));
    EXPECT_TRUE(hooks.boxAnswers.empty() && hooks.filePaths.empty() && hooks.menuChoices.empty());
}

// The window as a desktop user expects it: the caption names the open file, the File menu lists
// it, the toolbar goes and comes back with its check mark, a log chosen while a file is open
// imports at once, and the boxes show their icon, normal buttons and their whole caption.
TEST_P(Journey, WindowAsADesktopUserExpectsIt)
{
    if (db.name != "sqlite")
        GTEST_SKIP() << "the window does not depend on the database";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const HWND hFrame = frame->GetSafeHwnd();
    EXPECT_EQ(backend().WidgetTextUtf8(hFrame), " - Welvetrix");
    ASSERT_NO_FATAL_FAILURE(OpenLas(CorpusFile("2.0/sample_2.0.las")));
    EXPECT_EQ(backend().WidgetTextUtf8(hFrame), "sample_2.0.las - Welvetrix");
    const WxBackend::MenuItemState recent = backend().FrameMenuItem(hFrame, ID_FILE_MRU_FILE1);
    EXPECT_TRUE(recent.bFound);
    EXPECT_EQ(recent.label.rfind("&1 ", 0), 0u) << recent.label;
    EXPECT_NE(recent.label.find("sample_2.0.las"), std::string::npos) << recent.label;

    // The toolbar, off and on again through its View item.
    const CRect rPanes = backend().WidgetScreenRect(frame->m_wndSplitter.m_hWnd);
    WxBackend::MenuItemState toggle = backend().FrameMenuItem(hFrame, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toggle.bCheckable);
    EXPECT_TRUE(toggle.bChecked);
    // With the pointer, as the toolkit's own menu handles it: "View" on the menu bar above the
    // client area, then its first item, Toolbar, just below the bar.
    const CRect rClient = backend().WidgetScreenRect(hFrame);
    auto chooseToolbarItem = [&]
    {
        backend().SimulateClick(CPoint(rClient.left + 63, rClient.top - 10));
        Settle(backend(), 300);
        backend().SimulateClick(CPoint(rClient.left + 90, rClient.top + 16));
        Settle(backend(), 300);
    };
    chooseToolbarItem();
    EXPECT_FALSE(frame->m_wndToolBar.IsWindowVisible());
    EXPECT_TRUE(backend().WidgetScreenRect(frame->m_wndToolBar.m_hWnd).IsRectEmpty() ||
                !static_cast<bool>(frame->m_wndToolBar.GetStyle() & WS_VISIBLE));
    toggle = backend().FrameMenuItem(hFrame, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toggle.bCheckable);
    EXPECT_FALSE(toggle.bChecked);
    EXPECT_LT(backend().WidgetScreenRect(frame->m_wndSplitter.m_hWnd).top, rPanes.top);
    Shot("window-toolbar-off");
    chooseToolbarItem();
    EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
    toggle = backend().FrameMenuItem(hFrame, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toggle.bChecked);
    EXPECT_EQ(backend().WidgetScreenRect(frame->m_wndSplitter.m_hWnd), rPanes);
    Shot("window-toolbar-on");

    // A log chosen with the chooser while the file is open: the curve screen keeps its depth
    // column and imports without the file being opened again.
    // The user looks at the well section first, and goes back to the curves after choosing.
    ASSERT_EQ(view->GetDataType(), IMPORT_CURVES);
    ASSERT_NO_FATAL_FAILURE(ClickSection("w"));
    ASSERT_NO_FATAL_FAILURE(ChooseSampleWellAndLog());
    ASSERT_NO_FATAL_FAILURE(ClickSection("a"));
    Settle(backend(), 100);
    EXPECT_TRUE(view->m_comboDepthColumn.IsWindowVisible());
    EXPECT_TRUE(view->m_comboDepthColumn.IsWindowEnabled());
    ASSERT_EQ(view->m_comboDepthColumn.GetCount(), 8);
    CString strDepth;
    view->m_comboDepthColumn.GetLBText(view->m_comboDepthColumn.GetCurSel(), strDepth);
    EXPECT_EQ(strDepth, "DEPT");
    Shot("window-after-chooser");
    ASSERT_EQ(view->m_listFields.GetItemCount(), 4); // the layers of MAIN
    ASSERT_NO_FATAL_FAILURE(DragColumn("NPHI", "NPHI"));

    // "Finished Import" on the screen: its caption fits, its one button keeps its size.
    std::vector<WxUiHooks::BoxFacts> shown;
    std::vector<std::string> shots;
    hooks.showOnScreen = [](const CString&, const CString&) { return true; };
    hooks.m_onBoxShown = [&](void* pBox)
    {
        shown.push_back(WxUiHooks::InspectBox(pBox));
        const std::string path = std::string(WELVETRIX_SCREENSHOT_DIR) + "/e2e-" + db.name +
                                 "-box-" + std::to_string(shown.size()) + ".png";
        shots.push_back(backend().SaveWidgetScreenshot(pBox, path.c_str()) ? path : "");
        WxUiHooks::EndBox(pBox, IDOK);
    };
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Finished Import"}));
    const auto nphi = ReadCurve("NPHI");
    ASSERT_TRUE(nphi);
    for (const Point& p : {Point{1669.75, 0.45}, Point{1669.875, 0.45}, Point{1670.0, 0.45}})
        EXPECT_NE(std::find(nphi->points.begin(), nphi->points.end(), p), nphi->points.end()) << p;

    // A warning: a top that is not a number.
    ASSERT_NO_FATAL_FAILURE(TypeInto(IDC_TOP_DEPTH, "abc"));
    hooks.boxes.clear();
    ClickControl(IDC_IMPORT);
    Settle(backend(), 100);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
    hooks.showOnScreen = nullptr;
    hooks.m_onBoxShown = nullptr;

    ASSERT_EQ(shown.size(), 2u);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE(i);
        const WxUiHooks::BoxFacts& box = shown[i];
        EXPECT_TRUE(box.bIcon);
        EXPECT_GE(box.iconSize.cx, 16);
        EXPECT_GE(box.size.cx, box.nCaptionWidth) << "the caption is cut";
        ASSERT_EQ(box.buttons.size(), 1u);
        EXPECT_LT(box.buttons[0].Width(), box.size.cx / 2) << "the button is stretched";
        EXPECT_FALSE(shots[i].empty()) << "no picture of box " << i;
    }
    std::cout << "message box pictures: " << shots[0] << " " << shots[1] << std::endl;
}

// A real-size file of the corpus (about 30,000 rows) in the real window: the data section shows
// every row, another section and back, a curve dragged onto its layer is imported.
TEST_P(Journey, RealSizeFileIsShownBrowsedAndImported)
{
    // NPHI starts without a stored curve (another journey may have run on this database), and
    // DT keeps whatever it has.
    {
        CDBParamList params;
        params.AddText(kSampleWell);
        check.ExecuteSQL("DELETE FROM \"KV_DIGITAL_CURVE\" WHERE \"UWI\" = ? AND \"ID\" = 'NPHI'",
                         params);
    }
    const auto storedDt = ReadCurve("DT");
    ASSERT_TRUE(storedDt);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(ChooseSampleWellAndLog());
    ASSERT_NO_FATAL_FAILURE(OpenLas(CorpusFile("1.2/sample_big.las")));
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.BoxesText();
    auto* pDoc = dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument());
    ASSERT_NE(pDoc, nullptr);
    CString strData = "a";
    const int nRows = pDoc->m_las.GetRowCount(strData);
    ASSERT_EQ(nRows, 29897); // the file's data lines

    // The data section is shown with every row, first to last, in the widget too.
    ASSERT_EQ(app->m_strSectionKey, "a");
    CListCtrl& table = app->m_pSectionView->GetListCtrl();
    EXPECT_EQ(table.GetItemCount(), nRows);
    EXPECT_EQ(table.GetItemText(0, 0), "1670.000");
    EXPECT_EQ(table.GetItemText(nRows - 1, 0), "1669.875");
    EXPECT_EQ(table.GetItemText(nRows - 1, 7), "105.600");
    EXPECT_FALSE(backend().ListRowScreenRect(table.m_hWnd, 0).IsRectEmpty());
    Shot("big-file-open");

    // The curve definitions, then the data again, with the pointer.
    ASSERT_NO_FATAL_FAILURE(ClickSection("c"));
    EXPECT_EQ(table.GetItemCount(), 8);
    EXPECT_EQ(table.GetItemText(3, 0), "NPHI");
    ASSERT_NO_FATAL_FAILURE(ClickSection("a"));
    EXPECT_EQ(table.GetItemCount(), nRows);
    EXPECT_EQ(table.GetItemText(1, 3), "0.450");

    // NPHI onto its layer and imported: the file repeats three depths, each repeat replacing
    // the one before, so three points are stored.
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_CURVES));
    EXPECT_EQ(view->m_listLasColumns.GetItemCount(), 8);
    ASSERT_NO_FATAL_FAILURE(DragColumn("NPHI", "NPHI"));
    EXPECT_EQ(PressImport(), (std::vector<std::string>{"Finished Import"}));
    EXPECT_EQ(hooks.boxes.at(0).caption, "Import Curves");
    Shot("big-file-imported");
    ExpectCurve("NPHI", "V/V", "N/A", {{1669.75, 0.45}, {1669.875, 0.45}, {1670.0, 0.45}});
    const auto dt = ReadCurve("DT");
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->points, storedDt->points);
}

INSTANTIATE_TEST_SUITE_P(Databases, Journey, testing::Values("sqlite", "pg", "mariadb"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

// File New (Ctrl+N) in the real window, with a file open, another data type chosen and the form
// scrolled to its bottom: every view shows the empty document as after the start, the dialog for a
// file comes up where the file was, and Import says why there is nothing to import. Before that,
// the second Open dialog opens in the folder of the file opened first.
TEST_P(Journey, FileNewShowsTheEmptyDocumentInEveryView)
{
    if (db.name != "sqlite")
        GTEST_SKIP() << "the window does not depend on the database";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const HWND hFrame = frame->GetSafeHwnd();
    const std::string first = CorpusFile("2.0/sample_2.0.las");
    const std::string second = CorpusFile("3.0/las-30a-revised-2010.las");
    ASSERT_NO_FATAL_FAILURE(OpenLas(first));
    ASSERT_NO_FATAL_FAILURE(OpenLas(second));
    ASSERT_EQ(hooks.fileRequests.size(), 3u); // the start's, then the two
    EXPECT_EQ(hooks.fileRequests[2].strInitialDir, CString(fs::path(first).parent_path().c_str()));

    ASSERT_NO_FATAL_FAILURE(ClickSection("tops_data"));
    ASSERT_NO_FATAL_FAILURE(ChooseDataType(IMPORT_FORMATIONS));
    ASSERT_NO_FATAL_FAILURE(DragColumn("TOPN", "FORMATION"));
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 60, 1024, 600);
    Settle(backend(), 300);
    // Scrolled down with the pointer: the scroll bar's thumb dragged to the bar's end.
    const CRect rForm = backend().WidgetScreenRect(view->m_hWnd);
    backend().SimulateDrag(CPoint(rForm.right - 6, rForm.top + 40),
                           CPoint(rForm.right - 6, rForm.bottom + 40));
    Settle(backend(), 200);
    ASSERT_GT(view->GetScrollPosition().y, 0) << "the form does not scroll at this size";
    Shot("new-before");

    hooks.filePaths.push_back(""); // the form asks for a file, as at the start: Cancel
    backend().SimulateKey('N', FCONTROL);
    Settle(backend(), 300);
    Shot("new-after");
    EXPECT_TRUE(hooks.filePaths.empty()) << "File New did not ask for a file";
    ASSERT_EQ(hooks.fileRequests.size(), 4u);
    EXPECT_EQ(hooks.fileRequests[3].strInitialDir, CString(fs::path(second).parent_path().c_str()));

    EXPECT_EQ(backend().WidgetTextUtf8(hFrame), " - Welvetrix");
    CTreeCtrl& tree = SectionTree();
    ASSERT_NE(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Las File Name Missing");
    EXPECT_EQ(tree.GetChildItem(tree.GetRootItem()), nullptr);
    EXPECT_EQ(app->m_pSectionView->GetListCtrl().GetItemCount(), 0);
    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(view->m_listFields.GetColumnCount(), 4) << "not the curve layers' columns";
    EXPECT_EQ(view->m_listLasColumns.GetItemCount(), 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(PressImport(),
              (std::vector<std::string>{"Open a LAS file before importing curves."}));
}
