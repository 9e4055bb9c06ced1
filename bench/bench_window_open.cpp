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
//   peak_MB      the program's peak resident size over the whole run;
//   empty_MB     its peak after the same steps on a LAS file of one data row (the empty-file
//                footprint).
// Goals: open_s <= 2 x reader_s + 0.5; away_s, back_s <= 0.3; peak_MB <= 2 x file_MB + empty_MB.
// Each counter *_goal holds the bound beside its figure.

#include "BenchFiles.h"

#include "app/CLeftView.h"
#include "app/CMainFrame.h"
#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "app/CWelvetrixView.h"
#include "framework/db/CDatabase.h"
#include "framework/ui/wx/WxBackend.h"
#include "lasfile/CLas3.h"
#include "tools/kvschema/KvSchema.h"
#include "tests/support/ProcessMemory.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
        for (int c = 0; c < kCurves; ++c)
        {
            seed = seed * 1103515245u + 12345u;
            row += ' ';
            if ((seed >> 8) % 97 == 0)
                row += " -999.2500";
            else
                AppendFixed(row, static_cast<double>((seed >> 8) % 1000000) / 1000.0 - 100.0);
        }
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
    int MessageBox(const CString& strText, const CString& strCaption, UINT) override
    {
        std::fprintf(stderr, "box [%s]: %s\n", strCaption.GetString(), strText.GetString());
        return IDOK;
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

HTREEITEM FindSection(CTreeCtrl& tree, const char* pszName)
{
    for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h).CompareNoCase(pszName) == 0)
            return h;
    return nullptr;
}

// Selects a section in the tree (as a click does) and waits until the table shows it: its key
// set, its rows in the widget, every event handled. Returns the seconds it took, -1 on failure.
double ShowSection(WxBackend& backend, CWelvetrixApp& app, CTreeCtrl& tree, const char* pszName,
                   int nRows)
{
    HTREEITEM h = FindSection(tree, pszName);
    if (!h)
        return -1;
    const auto t0 = Clock::now();
    tree.SelectItem(h);
    Answer(backend);
    CListCtrl& list = app.m_pSectionView->GetListCtrl();
    if (app.m_strSectionKey.CompareNoCase(pszName) != 0 || list.GetItemCount() != nRows ||
        backend.ListRowScreenRect(list.m_hWnd, 0).IsRectEmpty())
        return -1;
    return Seconds(t0);
}

int Measure(const char* pszBig, const char* pszTiny)
{
    std::string whyNot;
    const std::string folder = MakeWorld(whyNot);
    if (!whyNot.empty())
    {
        std::printf("error %s\n", whyNot.c_str());
        return 1;
    }
    RegisterWelvetrixResources();
    static char arg0[] = "welvetrix";
    static char* argv[] = {arg0, nullptr};
    int argc = 1;
    WxBackend backend(argc, argv);
    BenchHooks hooks;
    BenchApp app;
    // The start asks for a LAS file: the file of one row, whose footprint is the floor.
    hooks.paths.push_back(pszTiny);
    if (!app.Start("sample|") || !app.m_pMainWnd)
    {
        std::printf("error the program did not start\n");
        return 1;
    }
    auto* pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    for (int i = 0; i < 20; ++i)
        Answer(backend);
    CTreeCtrl& tree = dynamic_cast<CTreeView*>(pFrame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    // The footprint of the same steps on the file of one row: File > Open, another section and
    // back.
    hooks.paths.push_back(pszTiny);
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    Answer(backend);
    if (ShowSection(backend, app, tree, "c", kCurves + 1) < 0 ||
        ShowSection(backend, app, tree, "a", 1) < 0)
    {
        std::printf("error the file of one row is not shown\n");
        return 1;
    }
    const long nEmptyKb = ProcessStatusKb("VmHWM:");

    hooks.paths.push_back(pszBig);
    const auto t0 = Clock::now();
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    Answer(backend);

    const double dOpen = Seconds(t0);
    auto* pDoc = dynamic_cast<CWelvetrixDoc*>(pFrame->GetActiveDocument());
    CString strData = "a";
    const int nRows = pDoc ? pDoc->m_las.GetRowCount(strData) : 0;
    CListCtrl& table = app.m_pSectionView->GetListCtrl();
    if (!pDoc || pDoc->m_las.GetFilePath() != pszBig || nRows <= 0 ||
        table.GetItemCount() != nRows || backend.ListRowScreenRect(table.m_hWnd, 0).IsRectEmpty())
    {
        std::printf("error the data section is not shown after the open\n");
        return 1;
    }
    // The curve definitions (one row per curve and the depth), then the data again.
    const double dAway = ShowSection(backend, app, tree, "c", kCurves + 1);
    const double dBack = ShowSection(backend, app, tree, "a", nRows);
    const long nPeakKb = ProcessStatusKb("VmHWM:");
    std::printf("open_s %.6f\naway_s %.6f\nback_s %.6f\nempty_kb %ld\npeak_kb %ld\nrows %d\n",
                dOpen, dAway, dBack, nEmptyKb, nPeakKb, nRows);
    std::fflush(stdout);

    pFrame->DestroyWindow();
    app.ExitInstance();
    std::error_code error;
    fs::remove_all(folder, error);
    return 0;
}

// ---- The benchmark, in the parent process

std::string g_self;

// Runs the measuring process on the file; returns its figures by name.
std::map<std::string, double> RunProgram(const fs::path& big, const fs::path& tiny,
                                         std::string& error)
{
    std::map<std::string, double> figures;
    const std::string command =
        "'" + g_self + "' --measure '" + big.string() + "' '" + tiny.string() + "'";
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
    if (error.empty() && status != 0)
        error = "the program failed (status " + std::to_string(status) + ")";
    return figures;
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
        state.counters["switch_goal_s"] = 0.3;
        state.counters["empty_MB"] = figures["empty_kb"] * 1024 / 1e6;
        state.counters["peak_MB"] = figures["peak_kb"] * 1024 / 1e6;
        state.counters["peak_goal_MB"] = 2 * fileMB + figures["empty_kb"] * 1024 / 1e6;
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
    g_self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
