// Speed of the record imports (formation tops, cores) and of a statement import (survey points) on
// SQLite, on the tables as kvschema makes them, whose number columns carry a CHECK that refuses
// text, beside the same tables without those checks. The checks are what SQLite needs to refuse a
// word in a number column, which the servers refuse by the column's type; this shows what they
// cost the imports. The SQLite driver keeps compiled only what it takes for a query and compiles
// any other statement anew at every execution; the database layer sends its statements that write
// rows in a form the driver keeps (framework/db/ConnectionCache.h), so each import compiles its
// INSERT once and the rows pay for running the checks only. Were that lost, every row would pay
// for compiling the table's checks again, which the instructions below show at once.
//
//   BM_ImportBesideUnchecked/<import>  one pair per iteration: the import into fresh tables with
//                       the checks and into fresh tables without them, in turns first, so that both
//                       see the same load on the shared machine. Counters, on the clock (wall) and
//                       in the processor (cpu): the median time of each (checked_*_ms,
//                       unchecked_*_ms) and the median of the pairs' ratios (*_ratio, checked /
//                       unchecked). The record imports commit every row, so both times hold the
//                       disk's syncs, which vary from run to run; the instructions counted below
//                       show the checks' cost most steadily.
//   BM_Import/<import>/<Checked|Unchecked>  one import alone, for a profiler; the instructions of
//                       the imports alone, for instance:
//     WELVETRIX_BENCH_ITERATIONS=1 valgrind --tool=callgrind --toggle-collect='RunRecordImport*'
//       --toggle-collect='RunStatementImport*' build/bench/bench_recordimport
//       --benchmark_filter='BM_Import/Tops/Checked/'
//
// Each import reads kRows rows of a generated LAS 3.0 file and runs through the import's own code:
// tops and cores add rows through their record classes, each row committed on its own; survey
// points are one transaction of inserts. Every import starts from a new database file holding one
// well and empty tables.
//
// Needs the SQLite data source of the test set-up:
//   bash -c 'source scripts/test-env && build/bench/bench_recordimport'
// WELVETRIX_BENCH_ITERATIONS sets the pairs of each run (5). The LAS file and the database are
// written into WELVETRIX_BENCH_DIR (default /tmp/welvetrix-bench).

#include "BenchFiles.h"

#include "framework/core/UiHooks.h"
#include "framework/db/CDatabase.h"
#include "import/RecordImportCore.h"
#include "import/StatementImportCore.h"
#include "lasfile/CLas3.h"
#include "tools/kvschema/KvSchema.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>

namespace
{
namespace fs = std::filesystem;

constexpr int kRows = 2000;
constexpr const char kWell[] = "100010200304W500";

// A LAS 3.0 file with kRows tops, cores and survey points of one well.
void WriteLasFile(const fs::path& path)
{
    std::ofstream f(path, std::ios::binary);
    f << "~VERSION INFORMATION\n VERS. 3.0 : CWLS LOG ASCII STANDARD -VERSION 3.0\n"
         " WRAP. NO : ONE LINE PER DEPTH STEP\n DLM . COMMA : DELIMITING CHARACTER\n"
         "~Well Information\n STRT.M 1000.0 : START\n STOP.M 3000.0 : STOP\n STEP.M 0 : STEP\n"
         " NULL. -999.25 : NULL VALUE\n CTRY. CA : COUNTRY\n UWI . "
      << kWell
      << " : UNIQUE WELL ID\n"
         "~Tops_Definition\n TOPN . : Top Name {S}\n TOPT .M : Top Depth {F}\n"
         " TOPV .M : Top Vertical Depth {F}\n TOPH .M : Thickness {F}\n"
         "~Tops_Data | Tops_Definition\n";
    char line[160];
    for (int r = 0; r < kRows; ++r)
    {
        const double dTop = 1000.0 + r;
        std::snprintf(line, sizeof(line), " Top %d,%.2f,%.2f,%.2f\n", r + 1, dTop, dTop - 12.5,
                      0.75 + r % 7);
        f << line;
    }
    f << "~Core_Definition\n CID . : Core ID {S}\n CORET.M : Core Top Depth {F}\n"
         " COREB.M : Core Bottom Depth {F}\n CREC .M : Recovered Amount {F}\n"
         " CDIA .MM : Core Diameter {F}\n CREM . : Core Remark {S}\n"
         "~Core_Data | Core_Definition\n";
    for (int r = 0; r < kRows; ++r)
    {
        const double dTop = 1000.0 + r;
        std::snprintf(line, sizeof(line), " C%d,%.2f,%.2f,%.2f,101.6,Core %d\n", r + 1, dTop,
                      dTop + 0.9, 0.5 + (r % 4) * 0.1, r + 1);
        f << line;
    }
    f << "~Inclinometry_Definition\n MD. M : Measured Depth {F}\n TVD. M : True Vertical Depth "
         "{F}\n"
         " AZIM.DEG : Borehole Azimuth {F}\n DEVI.DEG : Borehole Deviation {F}\n"
         "~Inclinometry_Data | Inclinometry_Definition\n";
    for (int r = 0; r < kRows; ++r)
    {
        std::snprintf(line, sizeof(line), " %.2f,%.2f,%.2f,%.2f\n", 10.0 * r, 9.9 * r,
                      (r * 7) % 360 + 0.25, (r % 90) * 0.5);
        f << line;
    }
}

// The boxes the imports show, answered with OK; the last one's text says how the import ended.
class CBenchUiHooks : public UiHooks
{
public:
    CBenchUiHooks() { m_pPrevious = UiHooks::Install(this); }
    ~CBenchUiHooks() override { UiHooks::Install(m_pPrevious); }
    CBenchUiHooks(const CBenchUiHooks&) = delete;
    CBenchUiHooks& operator=(const CBenchUiHooks&) = delete;

    int MessageBox(const CString& strText, const CString&, UINT) override
    {
        strLastBox = strText;
        return IDOK;
    }
    int FileDialog(const FileDialogRequest&, CString&) override { throw Unexpected(); }
    INT_PTR DoModal(CDialog&) override { throw Unexpected(); }
    void ShowHelp(const CString&, const CString&) override { throw Unexpected(); }
    void Delay(UINT) override {}
    UINT TrackPopupMenu(const PopupMenuRequest&) override { throw Unexpected(); }

    CString strLastBox;

private:
    static std::runtime_error Unexpected()
    {
        return std::runtime_error("the import asked for more than a box");
    }
    UiHooks* m_pPrevious = nullptr;
};

enum class Import
{
    Tops,
    Cores,
    SurveyPoints
};

const char* RequireEnv(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    if (!psz || !*psz)
        throw std::runtime_error(std::string(pszName) + " is not set (source scripts/test-env)");
    return psz;
}

// A new database file with the import's tables, with or without the number checks, and the well.
void MakeDatabase(CDatabase& db, bool bChecks)
{
    static const fs::path file = BenchDir() / "recordimport.sqlite";
    if (db.IsOpen())
        db.Close();
    fs::remove(file);
    const CString strConnect =
        CString("ODBC;DSN=") +
        CDatabase::QuoteConnectValue(RequireEnv("WELVETRIX_TEST_DSN_SQLITE")) +
        ";Database=" + CDatabase::QuoteConnectValue(file.c_str()) + ";";
    if (!db.Open(nullptr, FALSE, FALSE, strConnect))
        throw std::runtime_error("no connection");
    for (const TableSchema& table : ListSchemaTables())
    {
        if (table.strTable != "KV_WELL" && table.strTable != "KV_FORMATION" &&
            table.strTable != "KV_WELL_CORE" && table.strTable != "KV_DIRECTIONAL_SURVEY_POINT")
            continue;
        CString strCreate = BuildCreateTable(table, SchemaDialect::SQLite);
        if (!bChecks)
        {
            for (const ColumnDesc& column : table.columns)
                if (column.kind == ColumnKind::Number)
                    strCreate.Replace(" " + NumberCheck(column.pszName), "");
            if (strCreate.Find("CHECK") >= 0)
                throw std::runtime_error("a number check was left in " + table.strTable.Str());
        }
        db.ExecuteSQL(strCreate);
    }
    db.ExecuteSQL(CString("INSERT INTO \"KV_WELL\" (\"UWI\") VALUES ('") + kWell + "')");
}

CLas3& GetLas()
{
    static const std::unique_ptr<CLas3> las = []
    {
        auto l = std::make_unique<CLas3>();
        l->InitSections();
        const fs::path path = EnsureGeneratedFile("recordimport_2000.las", WriteLasFile);
        if (!l->ReadLasFile(path.c_str()))
            throw std::runtime_error("the LAS file was not read: " + l->m_strErrors.Str());
        return l;
    }();
    return *las;
}

// The LAS column list of a data section: the MNEM of each column, in column order.
std::vector<CString> LasColumns(CLas3& las, const char* pszSection)
{
    std::vector<CString> names;
    const CString strDefinition = las.GetDefinitionName(pszSection);
    las.m_strSection = strDefinition;
    for (int i = 0;; ++i)
    {
        CString strName = strDefinition;
        const Clas3Definition* pDef = las.GetDefinition(strName, i);
        if (pDef == nullptr)
            break;
        names.push_back(pDef->m_strMnem);
    }
    return names;
}

// One import, as the import form runs it; throws unless every row was stored.
void RunImport(CDatabase& db, Import import)
{
    CBenchUiHooks hooks;
    CLas3& las = GetLas();
    if (import == Import::SurveyPoints)
    {
        StatementImportRequest request;
        request.pDatabase = &db;
        request.pLas = &las;
        request.strSection = "inclinometry_data";
        request.strUwi = kWell;
        request.strTargetTable = "KV_DIRECTIONAL_SURVEY_POINT";
        GetStatementKeyColumns(2, request.keyColumns);
        request.fields = {{"DIR_SURVEY_ID", ""},
                          {"MEASURED_DEPTH", "MD"},
                          {"TV_DEPTH", "TVD"},
                          {"DEVIATION_ANGLE", "DEVI"},
                          {"DEVIATION_AZIMUTH", "AZIM"}};
        CString strGroup = "G1";
        CString strTestNo;
        const StatementImportResult result = RunStatementImport(request, strGroup, strTestNo);
        if (result.outcome != StatementImportOutcome::Succeeded || result.nInserted != kRows)
            throw std::runtime_error("the survey point import failed: " + hooks.strLastBox.Str());
        return;
    }
    RecordImportRequest request;
    request.pDatabase = &db;
    request.pLas = &las;
    request.strUwi = kWell;
    if (import == Import::Tops)
    {
        request.kind = RecordImportKind::FormationTops;
        request.strSection = "tops_data";
        request.fields = {{"FORMATION", "TOPN"},
                          {"LOG_TOP_MD", "TOPT"},
                          {"LOG_TOP_TVD", "TOPV"},
                          {"THICKNESS", "TOPH"}};
    }
    else
    {
        request.kind = RecordImportKind::Cores;
        request.strSection = "core_data";
        request.fields = {{"ID", "CID"},           {"TOP_DEPTH", "CORET"},
                          {"BASE_DEPTH", "COREB"}, {"RECOVERED_AMOUNT", "CREC"},
                          {"DIAMETER", "CDIA"},    {"REMARK", "CREM"}};
    }
    request.lasColumns = LasColumns(las, request.strSection);
    const RecordImportResult result = RunRecordImport(request);
    if (result.bFailed || result.nStored != kRows)
        throw std::runtime_error("the record import failed: " + hooks.strLastBox.Str());
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The time one import takes, on the clock and in the processor (the record imports commit each
// row, so their clock time holds the disk's syncs, which vary from run to run).
struct ImportTime
{
    double dWall = 0.0;
    double dCpu = 0.0;
};

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

ImportTime TimedImport(CDatabase& db, Import import, bool bChecks)
{
    MakeDatabase(db, bChecks);
    const double dCpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    RunImport(db, import);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            CpuSeconds() - dCpuStart};
}

// One pair per iteration, in turns first. The iteration's time is the checked import's.
void BM_ImportBesideUnchecked(benchmark::State& state, Import import)
{
    CDatabase db;
    std::vector<ImportTime> checked;
    std::vector<ImportTime> unchecked;
    for (auto _ : state)
    {
        ImportTime checkedTime;
        ImportTime uncheckedTime;
        if (checked.size() % 2 == 0)
        {
            checkedTime = TimedImport(db, import, true);
            uncheckedTime = TimedImport(db, import, false);
        }
        else
        {
            uncheckedTime = TimedImport(db, import, false);
            checkedTime = TimedImport(db, import, true);
        }
        checked.push_back(checkedTime);
        unchecked.push_back(uncheckedTime);
        state.SetIterationTime(checkedTime.dWall);
    }
    auto medians = [&](const char* pszName, double ImportTime::*time)
    {
        std::vector<double> checkedTimes;
        std::vector<double> uncheckedTimes;
        std::vector<double> ratios;
        for (size_t i = 0; i < checked.size(); ++i)
        {
            checkedTimes.push_back(checked[i].*time * 1000.0);
            uncheckedTimes.push_back(unchecked[i].*time * 1000.0);
            ratios.push_back(checked[i].*time / unchecked[i].*time);
        }
        state.counters[std::string("checked_") + pszName + "_ms"] = Median(checkedTimes);
        state.counters[std::string("unchecked_") + pszName + "_ms"] = Median(uncheckedTimes);
        state.counters[std::string(pszName) + "_ratio"] = Median(ratios);
    };
    medians("wall", &ImportTime::dWall);
    medians("cpu", &ImportTime::dCpu);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One import alone.
void BM_Import(benchmark::State& state, Import import, bool bChecks)
{
    CDatabase db;
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeDatabase(db, bChecks);
        state.ResumeTiming();
        RunImport(db, import);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

int Iterations()
{
    const char* psz = std::getenv("WELVETRIX_BENCH_ITERATIONS");
    const int n = psz ? std::atoi(psz) : 0;
    return n > 0 ? n : 5;
}

void RegisterRuns()
{
    const int nIterations = Iterations();
    const std::pair<const char*, Import> imports[] = {
        {"Tops", Import::Tops}, {"Cores", Import::Cores}, {"SurveyPoints", Import::SurveyPoints}};
    for (const auto& [pszName, import] : imports)
    {
        const Import i = import;
        benchmark::RegisterBenchmark((std::string("BM_ImportBesideUnchecked/") + pszName).c_str(),
                                     [=](benchmark::State& s) { BM_ImportBesideUnchecked(s, i); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(nIterations);
        for (const bool bChecks : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_Import/") + pszName + (bChecks ? "/Checked" : "/Unchecked"))
                    .c_str(),
                [=](benchmark::State& s) { BM_Import(s, i, bChecks); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(nIterations);
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterRuns();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
