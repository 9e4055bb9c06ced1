// The program in its real window opening real-size LAS files, beside the reader alone.
//
// Needs a display (xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_window_open) and the
// SQLite ODBC driver (libsqliteodbc). Generated LAS 2.0 files of 2, 50 and 200 MB are written once
// into WELVETRIX_BENCH_DIR (default /tmp/welvetrix-bench) and reused.
//
// For each size the benchmark times the reader alone on the file (the floor), then starts the
// program in a process of its own (wx backend, real windows, the sample database on SQLite, the
// file dialog answered with the file) and measures there:
//   open_s       File > Open until the main window answers again with the data section shown
//                (every pending event handled, the section table's widget holding its rows);
//   away_s       another section (the curve definitions) selected in the tree and shown;
//   back_s       the data section selected again and shown;
//   back_median_s  the median of nine more times away and back (the back alone timed): the cost
//                of showing the data section, steadier than one time on a busy machine;
//   peak_MB      the program's peak resident size over the whole run;
//   empty_MB     its peak after the same steps on a LAS file of one data row (the empty-file
//                footprint).
// Goals: open_s <= 2 x reader_s + 0.5; away_s, back_s, back_median_s <= 0.3;
// peak_MB <= 2 x file_MB + empty_MB.
// Each counter *_goal holds the bound beside its figure.
//
// BM_OpenCraftedInWindow does the same for the crafted shapes of the reader's benchmark (a file
// made of thousands to tens of thousands of sections, curves or parameters, each at a size the
// reader still reads rather than refuses) and for a file of 100,000 refused lines, whose warning
// box carries about 5 MB of collected messages and is shown for real. The reader alone runs in a
// process of its own too, for its peak (reader_MB). Figures: open_s (including the box, when one
// shows), box_s (the box's call until it is on the screen), box_fits (1 when the box is no taller
// than the screen's work area), show1_s, show2_s,
// ... (each a section selected in the tree and shown; the sections visited are listed per shape)
// and peak_MB. Goals: open_s <= 2 x reader_s + 0.5 (the box included), each show <= 0.3,
// box_fits = 1, peak_MB <= empty_MB + 2 x reader_MB (the views cost at most the model once more).

#include "BenchFiles.h"

#include "app/CLeftView.h"
#include "app/CMainFrame.h"
#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "framework/db/CDatabase.h"
#include "framework/ui/wx/WxBackend.h"
#include "lasfile/CLas3.h"
#include "tests/lasfile/LasCraftedFiles.h"
#include "tests/support/ProcessMemory.h"
#include "tools/kvschema/KvSchema.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

void RegisterWelvetrixResources();

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCurves = 16; // besides the depth

// A LAS 2.0 file of about nBytes: the depth and kCurves curves, one row per 0.1 m.
void WriteLas(const fs::path& path, long nBytes)
{
    std::ofstream f(path, std::ios::binary);
    const long nRowBytes = 10 + kCurves * 11 + 1;
    const long nRows = std::max(1L, nBytes / nRowBytes);
    std::string head = "~VERSION INFORMATION\n VERS.   2.0 : CWLS LOG ASCII STANDARD -VERSION 2.0\n"
                       " WRAP.   NO  : ONE LINE PER DEPTH STEP\n~WELL INFORMATION\n";
    std::string stop;
    AppendFixed(stop, 1000.0 + 0.1 * static_cast<double>(nRows - 1));
    head += " STRT.M   1000.0000 : START DEPTH\n STOP.M " + stop +
            " : STOP DEPTH\n STEP.M      0.1000 : STEP\n NULL.    -999.2500 : NULL VALUE\n"
            " COMP.  BENCH COMPANY : COMPANY\n WELL.  BENCH WELL : WELL\n"
            " FLD .  BENCH FIELD : FIELD\n LOC .  BENCH LOCATION : LOCATION\n"
            " PROV.  SASKATCHEWAN : PROVINCE\n SRVC.  BENCH SERVICE : SERVICE COMPANY\n"
            " DATE.  25-DEC-1988 : LOG DATE\n UWI .  " +
            std::string(kSampleUwi) +
            " : UNIQUE WELL ID\n"
            "~CURVE INFORMATION\n DEPT.M : 1 DEPTH\n";
    for (int c = 1; c <= kCurves; ++c)
        head += " C" + std::to_string(c) + " .UNIT : curve " + std::to_string(c) + "\n";
    head += "~PARAMETER INFORMATION\n BHT .DEGC   35.5000 : BOTTOM HOLE TEMPERATURE\n~A\n";
    f << head;
    std::string row;
    unsigned seed = 12345;
    for (long r = 0; r < nRows; ++r)
    {
        row.clear();
        AppendFixed(row, 1000.0 + 0.1 * static_cast<double>(r));
        AppendValues(row, kCurves, seed, " ", " -999.2500");
        row += '\n';
        f << row;
    }
}

fs::path EnsureLas(const std::string& name, long nBytes)
{
    return EnsureGeneratedFile(name, [&](const fs::path& path) { WriteLas(path, nBytes); });
}

double Seconds(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// ---- The program, in the measuring process

// Real windows; the file dialog is answered with the file to open, boxes are printed.
class BenchHooks : public WxUiHooks
{
public:
    int MessageBox(const CString& strText, const CString& strCaption, UINT nType) override
    {
        if (!bShowBoxes)
        {
            std::fprintf(stderr, "box [%s]: %s\n", strCaption.GetString(), strText.GetString());
            return IDOK;
        }
        // The real box, ended by a press on its first button once it is on the screen.
        const auto t0 = Clock::now();
        m_onBoxShown = [this, t0](void* pBox)
        {
            dBoxSeconds += Seconds(t0);
            const WxUiHooks::BoxFacts facts = WxUiHooks::InspectBox(pBox);
            nBoxHeight = std::max(nBoxHeight, facts.size.cy);
            ++nBoxes;
            WxUiHooks::EndBox(pBox, IDOK);
        };
        const int nResult = WxUiHooks::MessageBox(strText, strCaption, nType);
        m_onBoxShown = nullptr;
        return nResult;
    }
    int FileDialog(const FileDialogRequest&, CString& rPath) override
    {
        if (paths.empty())
            return IDCANCEL;
        rPath = paths.front();
        paths.pop_front();
        return IDOK;
    }
    void Delay(UINT) override {}
    std::deque<CString> paths;
    bool bShowBoxes = false;
    int nBoxes = 0;
    double dBoxSeconds = 0;
    int nBoxHeight = 0;
};

class BenchApp : public CWelvetrixApp
{
public:
    BOOL Start(const char* pszCommandLine)
    {
        m_strCmdLine = pszCommandLine;
        m_lpCmdLine = m_strCmdLine;
        m_pszExeName = "welvetrix";
        m_strAppName = "Welvetrix";
        m_pszAppName = m_strAppName;
        AfxSetAppName(m_pszAppName);
        return InitInstance();
    }
};

std::string SqliteDriver()
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                            "/usr/lib64", "/usr/lib/odbc", "/usr/local/lib"})
    {
        fs::path p = fs::path(dir) / "libsqlite3odbc.so";
        if (fs::exists(p))
            return p.string();
    }
    return {};
}

// A private folder with the ODBC set-up, the sample database and the settings of a direct open.
std::string MakeWorld(std::string& whyNot)
{
    std::string folder = (fs::temp_directory_path() / "welvetrix-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
    {
        whyNot = "cannot make a folder";
        return {};
    }
    const std::string driver = SqliteDriver();
    if (driver.empty())
    {
        whyNot = "no SQLite ODBC driver (libsqliteodbc)";
        return folder;
    }
    std::ofstream(folder + "/odbcinst.ini") << "";
    std::ofstream(folder + "/odbc.ini")
        << "[KORVELIN_BENCH]\nDriver=" << driver << "\nDatabase=" << folder << "/sample.sqlite\n";
    std::ofstream(folder + "/KORVELIN32.INI")
        << "[Las Transfer Parameters]\nDSN=KORVELIN_BENCH\nUserID=korvelin\nUWI=" << kSampleUwi
        << "\nProject=" << kSampleLog << "\n";
    for (const char* sub : {"/run", "/dde"})
    {
        fs::create_directories(folder + sub);
        fs::permissions(folder + sub, fs::perms::owner_all);
    }
    ::setenv("ODBCSYSINI", folder.c_str(), 1);
    ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
    ::setenv("KORVELIN_INI", (folder + "/KORVELIN32.INI").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    ::setenv("WELVETRIX_DDE_DIR", (folder + "/dde").c_str(), 1);
    CDatabase db;
    if (!db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=KORVELIN_BENCH;"))
    {
        whyNot = "cannot open the sample database";
        return folder;
    }
    CreateSchema(db, SchemaDialect::SQLite, false);
    FillSampleRows(db);
    db.Close();
    return folder;
}

// Runs the event loop until every pending event is handled.
void Answer(WxBackend& backend)
{
    backend.Yield();
}

// The tree item of the section at index i of the file (negative: from the end). The items are
// reached through the tree's record: walking a long list of siblings one by one would cost the
// benchmark more than the program.
HTREEITEM SectionItem(CTreeCtrl& tree, int i)
{
    const TreeCtrlData& d = CTreeCtrl::Data(tree.m_hWnd);
    if (d.root.children.empty())
        return nullptr;
    const auto& sections = d.root.children.front()->children;
    const long n = static_cast<long>(sections.size());
    const long at = i < 0 ? n + i : i;
    return at >= 0 && at < n ? AfxTreeHandle(sections[static_cast<size_t>(at)].get()) : nullptr;
}

HTREEITEM FindSection(CTreeCtrl& tree, const char* pszName)
{
    for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h).CompareNoCase(pszName) == 0)
            return h;
    return nullptr;
}

// Whether the table shows section strName with nRows rows, in the widget too (nRows < 0: any
// number of rows).
bool TableShows(WxBackend& backend, CWelvetrixApp& app, const CString& strName, int nRows)
{
    CListCtrl& list = app.m_pSectionView->GetListCtrl();
    if (app.m_strSectionKey.CompareNoCase(strName) != 0)
        return false;
    if (nRows >= 0 && list.GetItemCount() != nRows)
        return false;
    return list.GetItemCount() == 0 || !backend.ListRowScreenRect(list.m_hWnd, 0).IsRectEmpty();
}

// Selects a section in the tree as a click does, and waits until the table shows it: its key
// set, its rows in the widget, every event handled. Returns the seconds it took, -1 on failure.
// A click on a tree of single expansion (the section tree) also collapses the item that had the
// selection and expands the one clicked, as the toolkit's selection handler does.
double ShowItem(WxBackend& backend, CWelvetrixApp& app, CTreeCtrl& tree, HTREEITEM h, int nRows)
{
    if (!h)
        return -1;
    const CString strName = tree.GetItemText(h);
    const auto t0 = Clock::now();
    HTREEITEM hOld = tree.GetSelectedItem();
    tree.SelectItem(h);
    if (tree.GetStyle() & TVS_SINGLEEXPAND)
    {
        if (hOld && hOld != h)
            CTreeCtrl::UserExpand(tree.m_hWnd, hOld, TVE_COLLAPSE);
        CTreeCtrl::UserExpand(tree.m_hWnd, h, TVE_EXPAND);
    }
    Answer(backend);
    if (!TableShows(backend, app, strName, nRows))
        return -1;
    return Seconds(t0);
}

double ShowSection(WxBackend& backend, CWelvetrixApp& app, CTreeCtrl& tree, const char* pszName,
                   int nRows)
{
    return ShowItem(backend, app, tree, FindSection(tree, pszName), nRows);
}

// The program started in this process on the sample database, the file of one row open.
struct Program
{
    std::string folder;
    std::unique_ptr<WxBackend> backend;
    BenchHooks hooks;
    BenchApp app;
    CMainFrame* pFrame = nullptr;
    CTreeCtrl* pTree = nullptr;

    // FALSE (and the reason printed) when the program did not start.
    BOOL Start(const char* pszTiny)
    {
        std::string whyNot;
        folder = MakeWorld(whyNot);
        if (!whyNot.empty())
        {
            std::printf("error %s\n", whyNot.c_str());
            return FALSE;
        }
        RegisterWelvetrixResources();
        static char arg0[] = "welvetrix";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        backend = std::make_unique<WxBackend>(argc, argv);
        // The start asks for a LAS file: the file of one row, whose footprint is the floor.
        hooks.paths.push_back(pszTiny);
        if (!app.Start("sample|") || !app.m_pMainWnd)
        {
            std::printf("error the program did not start\n");
            return FALSE;
        }
        pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        for (int i = 0; i < 20; ++i)
            Answer(*backend);
        pTree = &dynamic_cast<CTreeView*>(pFrame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
        return TRUE;
    }

    // The footprint of File > Open, another section and back on the file of one row, in kB.
    long EmptyFootprintKb(const char* pszTiny)
    {
        hooks.paths.push_back(pszTiny);
        pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        Answer(*backend);
        if (ShowSection(*backend, app, *pTree, "c", kCurves + 1) < 0 ||
            ShowSection(*backend, app, *pTree, "a", 1) < 0)
        {
            std::printf("error the file of one row is not shown\n");
            return -1;
        }
        return ProcessStatusKb("VmHWM:");
    }

    // File > Open on the file; the seconds until every event is handled.
    double Open(const char* pszPath)
    {
        hooks.paths.push_back(pszPath);
        const auto t0 = Clock::now();
        pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        Answer(*backend);
        return Seconds(t0);
    }

    CWelvetrixDoc* Document() const
    {
        return dynamic_cast<CWelvetrixDoc*>(pFrame->GetActiveDocument());
    }

    ~Program()
    {
        if (pFrame)
        {
            pFrame->DestroyWindow();
            app.ExitInstance();
        }
        std::error_code error;
        if (!folder.empty())
            fs::remove_all(folder, error);
    }
};

int Measure(const char* pszBig, const char* pszTiny)
{
    Program program;
    if (!program.Start(pszTiny))
        return 1;
    WxBackend& backend = *program.backend;
    const long nEmptyKb = program.EmptyFootprintKb(pszTiny);
    if (nEmptyKb < 0)
        return 1;

    const double dOpen = program.Open(pszBig);
    CWelvetrixDoc* pDoc = program.Document();
    CString strData = "a";
    const int nRows = pDoc ? pDoc->m_las.GetRowCount(strData) : 0;
    CListCtrl& table = program.app.m_pSectionView->GetListCtrl();
    if (!pDoc || pDoc->m_las.GetFilePath() != pszBig || nRows <= 0 ||
        table.GetItemCount() != nRows || backend.ListRowScreenRect(table.m_hWnd, 0).IsRectEmpty())
    {
        std::printf("error the data section is not shown after the open\n");
        return 1;
    }
    // The curve definitions (one row per curve and the depth), then the data again.
    const double dAway = ShowSection(backend, program.app, *program.pTree, "c", kCurves + 1);
    const double dBack = ShowSection(backend, program.app, *program.pTree, "a", nRows);
    std::vector<double> backs;
    for (int i = 0; i < 9; ++i)
    {
        if (ShowSection(backend, program.app, *program.pTree, "c", kCurves + 1) < 0)
            break;
        backs.push_back(ShowSection(backend, program.app, *program.pTree, "a", nRows));
    }
    if (backs.size() < 9 || *std::min_element(backs.begin(), backs.end()) < 0)
    {
        std::printf("error a section is not shown\n");
        return 1;
    }
    std::nth_element(backs.begin(), backs.begin() + 4, backs.end());
    const long nPeakKb = ProcessStatusKb("VmHWM:");
    std::printf("open_s %.6f\naway_s %.6f\nback_s %.6f\nback_median_s %.6f\nempty_kb %ld\n"
                "peak_kb %ld\nrows %d\n",
                dOpen, dAway, dBack, backs[4], nEmptyKb, nPeakKb, nRows);
    std::fflush(stdout);
    return 0;
}

// A section of a crafted file to visit: its index in the file (negative: from the end; kNoSection
// for none) and the rows the table shows for it (negative: not checked).
struct Visit
{
    int nIndex;
    int nRows;
};

constexpr int kNoSection = std::numeric_limits<int>::min();

// Reads "index:rows", or "none" (for the open: no section selected).
Visit ParseVisit(const char* psz)
{
    Visit visit{0, -1};
    if (std::strcmp(psz, "none") == 0)
        return Visit{kNoSection, -1};
    const char* end = psz + std::strlen(psz);
    auto r = std::from_chars(psz, end, visit.nIndex);
    if (r.ptr < end && *r.ptr == ':')
        std::from_chars(r.ptr + 1, end, visit.nRows);
    return visit;
}

// The crafted file opened with its boxes shown for real; the section the open selects must be
// the first visit, the others are then selected in turn.
int MeasureCrafted(const char* pszFile, const char* pszTiny, const std::vector<Visit>& visits)
{
    Program program;
    if (!program.Start(pszTiny))
        return 1;
    WxBackend& backend = *program.backend;
    const long nEmptyKb = program.EmptyFootprintKb(pszTiny);
    if (nEmptyKb < 0)
        return 1;

    program.hooks.bShowBoxes = true;
    const double dOpen = program.Open(pszFile);
    program.hooks.bShowBoxes = false;
    CWelvetrixDoc* pDoc = program.Document();
    if (!pDoc || pDoc->m_las.GetFilePath() != pszFile || visits.empty())
    {
        std::printf("error the file is not open\n");
        return 1;
    }
    const bool bNone = visits[0].nIndex == kNoSection;
    HTREEITEM hOpened = bNone ? nullptr : SectionItem(*program.pTree, visits[0].nIndex);
    if ((!bNone && !hOpened) || program.pTree->GetSelectedItem() != hOpened ||
        (!bNone &&
         !TableShows(backend, program.app, program.pTree->GetItemText(hOpened), visits[0].nRows)))
    {
        HTREEITEM hSelected = program.pTree->GetSelectedItem();
        std::printf("error the section the open selects is not shown (selected %s, shown %s with "
                    "%d rows)\n",
                    hSelected ? program.pTree->GetItemText(hSelected).GetString() : "nothing",
                    program.app.m_strSectionKey.GetString(),
                    program.app.m_pSectionView->GetListCtrl().GetItemCount());
        return 1;
    }
    std::printf("open_s %.6f\nboxes %d\nbox_s %.6f\nbox_height %d\nscreen_height %d\n", dOpen,
                program.hooks.nBoxes, program.hooks.dBoxSeconds, program.hooks.nBoxHeight,
                backend.WorkArea().Height());
    for (size_t i = 1; i < visits.size(); ++i)
    {
        const double dShow =
            ShowItem(backend, program.app, *program.pTree,
                     SectionItem(*program.pTree, visits[i].nIndex), visits[i].nRows);
        if (dShow < 0)
        {
            std::printf("error section %d is not shown\n", visits[i].nIndex);
            return 1;
        }
        std::printf("show%zu_s %.6f\n", i, dShow);
    }
    std::printf("empty_kb %ld\npeak_kb %ld\n", nEmptyKb, ProcessStatusKb("VmHWM:"));
    std::fflush(stdout);
    return 0;
}

// The reader alone on the file, in a fresh process: its time and the rise of its peak.
int MeasureReader(const char* pszFile)
{
    class Quiet : public ConsoleUiHooks
    {
    public:
        int MessageBox(const CString&, const CString&, UINT) override { return IDOK; }
    } hooks;
    UiHooks::Install(&hooks);
    ResetPeakResident();
    const long nBeforeKb = ProcessStatusKb("VmHWM:");
    auto las = std::make_unique<CLas3>();
    const auto t0 = Clock::now();
    const int nResult = las->ReadLasFile(pszFile);
    const double dRead = Seconds(t0);
    std::printf("result %d\nread_s %.6f\nreader_kb %ld\nmessages_bytes %d\n", nResult, dRead,
                ProcessStatusKb("VmHWM:") - nBeforeKb, las->m_strErrors.GetLength());
    std::fflush(stdout);
    return 0;
}

// ---- The benchmark, in the parent process

std::string g_self;

// A program that has not answered in this time is taken as frozen.
constexpr int kChildSeconds = 300;

// Runs this program again with the arguments; returns the figures it printed, by name.
std::map<std::string, double> RunChild(const std::vector<std::string>& args, std::string& error)
{
    std::map<std::string, double> figures;
    std::string command = "timeout -k 5 " + std::to_string(kChildSeconds) + " '" + g_self + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
    {
        error = "cannot start the program";
        return figures;
    }
    char line[512];
    while (std::fgets(line, sizeof line, p))
    {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "error")
            error = std::string(line).substr(6);
        double value = 0;
        if (in >> value)
            figures[key] = value;
    }
    const int status = ::pclose(p);
    if (error.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 124)
        error = "no answer within " + std::to_string(kChildSeconds) + " s";
    else if (error.empty() && status != 0)
        error = "the program failed (status " + std::to_string(status) + ")";
    return figures;
}

std::map<std::string, double> RunProgram(const fs::path& big, const fs::path& tiny,
                                         std::string& error)
{
    return RunChild({"--measure", big.string(), tiny.string()}, error);
}

double ReaderSeconds(const fs::path& path, int nTimes)
{
    class Quiet : public ConsoleUiHooks
    {
    public:
        int MessageBox(const CString&, const CString&, UINT) override { return IDOK; }
    } hooks;
    UiHooks* previous = UiHooks::Install(&hooks);
    double best = 1e9;
    for (int i = 0; i < nTimes; ++i)
    {
        auto las = std::make_unique<CLas3>();
        const auto t0 = Clock::now();
        las->ReadLasFile(path.c_str());
        best = std::min(best, Seconds(t0));
    }
    UiHooks::Install(previous);
    return best;
}

void BM_OpenInWindow(benchmark::State& state)
{
    const long nMegabytes = state.range(0);
    const fs::path big =
        EnsureLas("window_las20_" + std::to_string(nMegabytes) + "mb.las", nMegabytes * 1000000);
    const fs::path tiny = EnsureLas("window_las20_1row.las", 1);
    const double fileMB = static_cast<double>(fs::file_size(big)) / 1e6;
    for (auto _ : state)
    {
        const double reader = ReaderSeconds(big, nMegabytes > 50 ? 1 : 3);
        std::string error;
        auto figures = RunProgram(big, tiny, error);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(figures["open_s"]);
        state.counters["file_MB"] = fileMB;
        state.counters["rows"] = figures["rows"];
        state.counters["reader_s"] = reader;
        state.counters["open_s"] = figures["open_s"];
        state.counters["open_goal_s"] = 2 * reader + 0.5;
        state.counters["away_s"] = figures["away_s"];
        state.counters["back_s"] = figures["back_s"];
        state.counters["back_median_s"] = figures["back_median_s"];
        state.counters["switch_goal_s"] = 0.3;
        state.counters["empty_MB"] = figures["empty_kb"] * 1024 / 1e6;
        state.counters["peak_MB"] = figures["peak_kb"] * 1024 / 1e6;
        state.counters["peak_goal_MB"] = 2 * fileMB + figures["empty_kb"] * 1024 / 1e6;
    }
}

// A crafted file, how it is made, and the sections visited: the first is the one the open
// selects, the others are selected in the tree in turn ("index:rows", index from the end when
// negative).
struct CraftedWindowShape
{
    const char* name;
    std::string (*make)();
    std::vector<std::string> visits;
};

// 4,000 curves with ten matching rows: the data section has 4,000 columns, the curve definitions
// 4,000 rows. (The toolkit's list and combo box take time quadratic in their columns and items:
// 100,000 curves do not open in five minutes.)
std::string CraftedCurves()
{
    return LasCrafted::ManyCurves(4000, 10, true);
}
// 70,000 log data sections of one row on one definition section.
std::string CraftedLogSections()
{
    return LasCrafted::ManyLogDataSections(70000, 10000);
}
// 20,000 data sections, each with a definition section of its own (40,000 sections; the reader
// refuses such a file from about 30,000 on, as its model would pass twice the file plus 56 MB).
std::string CraftedSections()
{
    return LasCrafted::ManyDataSections(20000, 10000);
}
// 80,000 parameters, each with an association (the reader refuses twice as many).
std::string CraftedAssociations()
{
    return LasCrafted::ManyAssociations(80000);
}
// 100,000 refused parameter lines and a dropped data block: a warning box of about 5 MB.
std::string CraftedRefusedLines()
{
    return LasCrafted::ManyRefusedLinesThenADroppedBlock(100000);
}

// Sections: v, w, c, a. Open on a (10 rows); c (4,000 definitions); a again.
const CraftedWindowShape kWindowCurves{"curves_4k", CraftedCurves, {"3:10", "2:4000", "3:10"}};
// Sections: version, well, log_parameter, log_definition, 70,000 x log_data. Open on the last
// log_data; log_definition; the first log_data; log_parameter; the last log_data again.
const CraftedWindowShape kWindowLogSections{
    "log_sections_70k", CraftedLogSections, {"-1:1", "3:2", "4:1", "2:1", "-1:1"}};
// Sections: version, well, log_parameter, s0_definition, s0_data, ... The open selects nothing
// (no name of a log or ASCII data section); the first definition section; the first data
// section; the last definition section; the last data section.
const CraftedWindowShape kWindowSections{
    "sections_own_definitions_20k", CraftedSections, {"none", "3:2", "4:1", "-2:2", "-1:1"}};
// Sections: version, well, log_parameter, log_definition, log_data. Open on log_data;
// log_parameter (80,000 rows); log_data again.
const CraftedWindowShape kWindowAssociations{
    "associations_80k", CraftedAssociations, {"4:1", "2:80000", "4:1"}};
// Sections: v, w, c, p, a. Open on a (its block dropped: no rows); c (one row); p (every line
// refused: no rows); a again.
const CraftedWindowShape kWindowRefused{
    "refused_lines_100k", CraftedRefusedLines, {"4:0", "2:1", "3:0", "4:0"}};

void BM_OpenCraftedInWindow(benchmark::State& state, const CraftedWindowShape* shape)
{
    const fs::path file = EnsureGeneratedFile(
        std::string("window_crafted_") + shape->name + ".las",
        [&](const fs::path& path) { std::ofstream(path, std::ios::binary) << shape->make(); });
    const fs::path tiny = EnsureLas("window_las20_1row.las", 1);
    const double fileMB = static_cast<double>(fs::file_size(file)) / 1e6;
    for (auto _ : state)
    {
        std::string error;
        auto reader = RunChild({"--read", file.string()}, error);
        std::vector<std::string> args{"--measure-crafted", file.string(), tiny.string()};
        args.insert(args.end(), shape->visits.begin(), shape->visits.end());
        auto figures = error.empty() ? RunChild(args, error) : decltype(reader)();
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(figures["open_s"]);
        const double emptyMB = figures["empty_kb"] * 1024 / 1e6;
        const double readerMB = reader["reader_kb"] * 1024 / 1e6;
        state.counters["file_MB"] = fileMB;
        state.counters["messages_MB"] = reader["messages_bytes"] / 1e6;
        state.counters["reader_s"] = reader["read_s"];
        state.counters["reader_MB"] = readerMB;
        state.counters["open_s"] = figures["open_s"];
        state.counters["open_goal_s"] = 2 * reader["read_s"] + 0.5;
        state.counters["boxes"] = figures["boxes"];
        if (figures["boxes"] > 0)
        {
            state.counters["box_s"] = figures["box_s"];
            state.counters["box_fits"] = figures["box_height"] <= figures["screen_height"];
        }
        for (size_t i = 1; i < shape->visits.size(); ++i)
        {
            const std::string key = "show" + std::to_string(i) + "_s";
            state.counters[key] = figures[key];
        }
        state.counters["show_goal_s"] = 0.3;
        state.counters["empty_MB"] = emptyMB;
        state.counters["peak_MB"] = figures["peak_kb"] * 1024 / 1e6;
        state.counters["peak_goal_MB"] = emptyMB + 2 * readerMB;
    }
}
} // namespace

BENCHMARK(BM_OpenInWindow)
    ->Arg(2)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(argv[2], argv[3]);
    if (argc >= 5 && std::strcmp(argv[1], "--measure-crafted") == 0)
    {
        std::vector<Visit> visits;
        for (int i = 4; i < argc; ++i)
            visits.push_back(ParseVisit(argv[i]));
        return MeasureCrafted(argv[2], argv[3], visits);
    }
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return MeasureReader(argv[2]);
    g_self = fs::canonical("/proc/self/exe").string();
    // Each crafted shape is opened once, timed by the measuring program's own clock.
    const std::pair<const char*, const CraftedWindowShape*> crafted[] = {
        {"curves", &kWindowCurves},
        {"log_sections", &kWindowLogSections},
        {"sections_own_definitions", &kWindowSections},
        {"associations", &kWindowAssociations},
        {"refused_lines", &kWindowRefused},
    };
    for (const auto& [pszName, pShape] : crafted)
        benchmark::RegisterBenchmark((std::string("BM_OpenCraftedInWindow/") + pszName).c_str(),
                                     BM_OpenCraftedInWindow, pShape)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
