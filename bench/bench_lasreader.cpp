// Speed and memory of the LAS reader on generated files, beside a floor: a plain pass over the
// same bytes that only splits tokens and converts them with std::from_chars.
//
// The files are written once into WELVETRIX_BENCH_DIR (default /tmp/welvetrix-bench) and reused.
// las20_utf8 is las20_50MB saved as UTF-8 (its well's name beyond ASCII): the reader weighs the
// whole file for its encoding before it takes that line.
//
// Counters: MB/s (bytes_per_second), peak_over_file = the rise of the peak resident size during
// one read divided by the file size.
//
// The crafted shapes (many curves, many data sections, many associations, short values, lines
// ending in a lone CR, wide rows of short cells, one far wider row among them) run at two sizes,
// the second twice the first: the reader's time must grow linearly with the count (at most 2.5
// times on a doubling), and its memory stay within twice the file plus 64 MB (within_bound = 1).
// The *_refused shapes are files whose header would cost far more than the file, and a line over
// the reader's limit: they are refused part way, within the same bound, and in no more time at the
// larger size.

#include "BenchFiles.h"

#include "framework/core/UiHooks.h"
#include "lasfile/CLas3.h"
#include "tests/lasfile/LasCraftedFiles.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct FileShape
{
    const char* name;
    long rows;
    int curves;
    bool las3Comma;
    bool utf8 = false; // the well's name holds letters beyond ASCII, in UTF-8
};

const FileShape kSmall{"las20_100k_x50.las", 100000, 50, false};
const FileShape kLarge{"las20_1m_x100.las", 1000000, 100, false};
const FileShape kComma{"las30_comma_100k_x50.las", 100000, 50, true};
// As kSmall, saved as UTF-8 without the mark: the whole file is weighed once for its encoding.
const FileShape kUtf8{"las20_utf8_100k_x50.las", 100000, 50, false, true};

void WriteFile(const fs::path& path, const FileShape& shape)
{
    std::ofstream f(path, std::ios::binary);
    std::string head;
    if (shape.las3Comma)
        head = "~Version\nVERS. 3.0 : CWLS LOG ASCII STANDARD -VERSION 3.0\nWRAP. NO : one line\n"
               "DLM . COMMA : delimiter\n~Well\nSTRT.M 1000.0 : start\nSTOP.M 2000.0 : stop\n"
               "STEP.M 0.1 : step\nNULL. -999.25 : null\nCTRY. CA : country\n"
               "~Log_Parameter\nBHT.DEGC 35.5 : bottom hole temperature\n~Log_Definition\n";
    else
        head = "~VERSION INFORMATION\n VERS. 2.0 : CWLS LOG ASCII STANDARD -VERSION 2.0\n"
               " WRAP. NO : ONE LINE PER DEPTH STEP\n~WELL INFORMATION\n STRT.M 1000.0 : START\n"
               " STOP.M 2000.0 : STOP\n STEP.M 0.1 : STEP\n NULL. -999.25 : NULL VALUE\n"
               " WELL. BENCH WELL : WELL\n~CURVE INFORMATION\n";
    if (shape.utf8)
        head.replace(head.find("BENCH WELL"), 10, "J\xC3\xBCRGEN \xE2\x80\x93 1");
    head += "DEPT.M : depth\n";
    for (int c = 1; c < shape.curves; ++c)
    {
        const std::string number = std::to_string(c);
        head.append("C").append(number).append(".UNIT : curve ").append(number).append("\n");
    }
    head += shape.las3Comma ? "~Log_Data | Log_Definition\n" : "~A\n";
    f << head;
    std::string row;
    unsigned seed = 12345;
    for (long r = 0; r < shape.rows; ++r)
    {
        row.clear();
        AppendFixed(row, 1000.0 + 0.1 * static_cast<double>(r));
        AppendValues(row, shape.curves - 1, seed, shape.las3Comma ? "," : "", "   -999.2500");
        row += '\n';
        f << row;
    }
}

fs::path EnsureFile(const FileShape& shape)
{
    return EnsureGeneratedFile(shape.name, [&](const fs::path& path) { WriteFile(path, shape); });
}

// Boxes would otherwise print to standard error in the middle of the report.
class QuietHooks : public ConsoleUiHooks
{
public:
    int MessageBox(const CString&, const CString&, UINT) override { return IDOK; }
};

void SetCounters(benchmark::State& state, double fileBytes, long peakRiseKb)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_rise_MB"] = static_cast<double>(peakRiseKb) * 1024 / 1e6;
    state.counters["peak_over_file"] = static_cast<double>(peakRiseKb) * 1024 / fileBytes;
}

// Reads the file once per iteration, timing only the read, and returns the largest rise of the
// resident peak over a read (kB). A file that is read (bRefused false) or refused (true) otherwise
// is an error of the benchmark, which then stops: the timing calls after it would abort the run.
long TimeReads(benchmark::State& state, const fs::path& path, bool bRefused = false)
{
    QuietHooks hooks;
    UiHooks* previous = UiHooks::Install(&hooks);
    long peakRise = 0;
    for (auto _ : state)
    {
        auto las = std::make_unique<CLas3>();
        ResetPeakResident();
        long before = ProcessStatusKb("VmRSS:");
        int ok = las->ReadLasFile(path.c_str());
        peakRise = std::max(peakRise, ProcessStatusKb("VmHWM:") - before);
        if ((ok == 1) == bRefused)
        {
            state.SkipWithError(bRefused ? "read, not refused" : "read failed");
            break;
        }
        benchmark::DoNotOptimize(las);
        state.PauseTiming();
        las.reset();
        state.ResumeTiming();
    }
    UiHooks::Install(previous);
    return peakRise;
}

void BM_ReadLasFile(benchmark::State& state, const FileShape* shape)
{
    fs::path path = EnsureFile(*shape);
    double bytes = static_cast<double>(fs::file_size(path));
    const long peakRise = TimeReads(state, path);
    SetCounters(state, bytes, peakRise);
}

// The floor: read blocks, split each line into blank- or comma-separated tokens and convert each
// token with from_chars. No storage, no header handling.
void BM_FromCharsFloor(benchmark::State& state, const FileShape* shape)
{
    fs::path path = EnsureFile(*shape);
    double bytes = static_cast<double>(fs::file_size(path));
    std::vector<char> buf(1 << 20);
    long peakRise = 0;
    for (auto _ : state)
    {
        ResetPeakResident();
        long before = ProcessStatusKb("VmRSS:");
        FILE* f = std::fopen(path.c_str(), "rb");
        double sum = 0;
        long tokens = 0;
        size_t keep = 0;
        for (;;)
        {
            size_t got = std::fread(buf.data() + keep, 1, buf.size() - keep, f);
            const bool eof = got == 0;
            const char* const e = buf.data() + keep + got;
            const char* line = buf.data();
            while (line < e)
            {
                const char* nl = static_cast<const char*>(
                    std::memchr(line, '\n', static_cast<size_t>(e - line)));
                if (!nl)
                {
                    if (!eof)
                        break; // a partial line: keep it for the next block
                    nl = e;
                }
                for (const char* q = line; q < nl;)
                {
                    while (q < nl && (*q == ' ' || *q == ','))
                        ++q;
                    const char* t = q;
                    while (q < nl && *q != ' ' && *q != ',')
                        ++q;
                    if (q > t)
                    {
                        double v;
                        if (std::from_chars(t, q, v).ec == std::errc())
                            sum += v;
                        ++tokens;
                    }
                }
                line = nl + 1;
            }
            if (eof)
                break;
            keep = line < e ? static_cast<size_t>(e - line) : 0;
            std::memmove(buf.data(), line, keep);
        }
        std::fclose(f);
        peakRise = std::max(peakRise, ProcessStatusKb("VmHWM:") - before);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(tokens);
    }
    SetCounters(state, bytes, peakRise);
}

struct CraftedShape
{
    const char* name;
    std::string (*make)(int);
    bool refused = false; // refused for its size at both counts
};

std::string CurvesWithRows(int n)
{
    return LasCrafted::ManyCurves(n, 10, true);
}
std::string CurvesThenShortRows(int n)
{
    return LasCrafted::ManyCurves(n, 10, false);
}
std::string LogDataSections(int n)
{
    return LasCrafted::ManyLogDataSections(n, 10000);
}
std::string DataSections(int n)
{
    return LasCrafted::ManyDataSections(n, 10000);
}
std::string Associations(int n)
{
    return LasCrafted::ManyAssociations(n);
}

// Rows of 100,000 one-character values, n rows.
std::string WideRows(int n)
{
    return LasCrafted::WideRows(100000, n);
}
// Rows of 20,000 empty cells between commas, n rows: one byte of the file a cell, less than its
// offset takes; refused for its size once the model would pass the bound.
std::string WideEmptyCells(int n)
{
    return LasCrafted::WideRows(20000, n, true);
}
// Rows of 70,000 one-character values, n rows, the middle one with 64 neighbouring cells of 1,100
// characters: one row far wider than the others.
std::string WideRowsLongCells(int n)
{
    return LasCrafted::WideRowsWithLongCells(70000, n, 64, 1100);
}
// One line of n MB without an end: refused once it passes the reader's limit on a line.
std::string LongLine(int n)
{
    return std::string(static_cast<size_t>(n) << 20, 'x');
}

const CraftedShape kCurves{"curves", CurvesWithRows};
const CraftedShape kCurvesShortRows{"curves_short_rows", CurvesThenShortRows};
const CraftedShape kLogSections{"log_sections", LogDataSections};
const CraftedShape kSections{"sections_own_definitions", DataSections};
const CraftedShape kAssociations{"associations", Associations};
const CraftedShape kShortValues{"short_values", LasCrafted::ShortValues};
const CraftedShape kLoneCr{"lone_cr_lines", LasCrafted::LoneCrLines};
const CraftedShape kParameters{"parameters_refused", LasCrafted::ManyParameters, true};
const CraftedShape kComments{"comments_refused", LasCrafted::ManyComments, true};
const CraftedShape kRefusedLines{"refused_lines_refused", LasCrafted::ManyRefusedLines, true};
const CraftedShape kSectionsRefused{"sections_own_definitions_refused", DataSections, true};
const CraftedShape kWideRows{"wide_rows", WideRows};
const CraftedShape kWideRowsLongCells{"wide_rows_long_cells", WideRowsLongCells};
const CraftedShape kWideEmptyCells{"wide_empty_cells_refused", WideEmptyCells, true};
const CraftedShape kLongLine{"long_line_refused", LongLine, true};

// A crafted file of count n, read again and again; the file is written once.
void BM_ReadCrafted(benchmark::State& state, const CraftedShape* shape)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path path = EnsureGeneratedFile(
        std::string("crafted_") + shape->name + "_" + std::to_string(n) + ".las",
        [&](const fs::path& file) { std::ofstream(file, std::ios::binary) << shape->make(n); });
    double bytes = static_cast<double>(fs::file_size(path));
    const long peakRise = TimeReads(state, path, shape->refused);
    SetCounters(state, bytes, peakRise);
    state.counters["within_bound"] =
        static_cast<double>(peakRise) * 1024 <= 2 * bytes + 64.0 * 1024 * 1024 ? 1 : 0;
}

// One column of a million rows handed to an import as a string array.
void BM_GetColumnValues1M(benchmark::State& state)
{
    static const FileShape shape{"las20_1m_x10.las", 1000000, 10, false};
    fs::path path = EnsureFile(shape);
    QuietHooks hooks;
    UiHooks* previous = UiHooks::Install(&hooks);
    CLas3 las;
    if (las.ReadLasFile(path.c_str()) != 1)
        state.SkipWithError("read failed");
    UiHooks::Install(previous);
    las.m_strSection = "a";
    for (auto _ : state)
    {
        std::unique_ptr<CStringArray> values(las.GetColumnValues(3));
        if (!values || values->GetSize() != shape.rows)
            state.SkipWithError("wrong column");
        benchmark::DoNotOptimize(values);
    }
}
} // namespace

BENCHMARK_CAPTURE(BM_ReadLasFile, las20_50MB, &kSmall)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FromCharsFloor, las20_50MB, &kSmall)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadLasFile, las20_utf8, &kUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadLasFile, las30_comma, &kComma)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FromCharsFloor, las30_comma, &kComma)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadLasFile, las20_1GB, &kLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_FromCharsFloor, las20_1GB, &kLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadCrafted, curves, &kCurves)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, curves_short_rows, &kCurvesShortRows)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, log_sections, &kLogSections)
    ->Arg(35000)
    ->Arg(70000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, sections_own_definitions, &kSections)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, associations, &kAssociations)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, short_values, &kShortValues)
    ->Arg(25000000)
    ->Arg(50000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, lone_cr_lines, &kLoneCr)
    ->Arg(1000000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Files whose header would make the model too large for them: refused part way, at both sizes.
BENCHMARK_CAPTURE(BM_ReadCrafted, parameters_refused, &kParameters)
    ->Arg(1000000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, comments_refused, &kComments)
    ->Arg(5000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, refused_lines_refused, &kRefusedLines)
    ->Arg(5000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, sections_own_definitions_refused, &kSectionsRefused)
    ->Arg(200000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, wide_rows, &kWideRows)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, wide_rows_long_cells, &kWideRowsLongCells)
    ->Arg(252)
    ->Arg(504)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, wide_empty_cells_refused, &kWideEmptyCells)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadCrafted, long_line_refused, &kLongLine)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GetColumnValues1M)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
