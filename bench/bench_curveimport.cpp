// Speed of the curve import on SQLite: 100 curves of 100,000 samples from a LAS file, imported as
// new curves, then appended onto themselves shifted by half a step, then replaced. Each run does
// what the import does per column (the column's value texts from the model, the samples collected,
// the stored null value read, the row written) beside its floor: the DIGITS values that run stores,
// written with one prepared ODBC statement in one loop over a table in the state the run starts
// from.
//
//   BM_Floor/New        INSERT of the new curves into an empty table.
//   BM_Floor/Append     UPDATE ... WHERE UWI = ? AND ID = ? of the rows holding the new curves to
//                       the merged curves (about 200,000 points each, twice the bytes).
//   BM_Floor/Replace    the same UPDATE of the rows holding the merged curves back to the new ones.
//   BM_Floor/AppendInsert  the merged curves inserted into an empty table, for comparison.
//
// BM_ReadNumbers and BM_CollectSamples show the part of every run that needs no database: the
// value texts read as numbers (beside plain std::from_chars), and each curve's samples collected.
//
// Append and Replace are measured against an UPDATE because that is the least any import has to
// do there: the rows exist, so SQLite must free their old overflow pages (journalling the pages
// it changes) besides writing the new ones, which an INSERT into an empty table never does.
//
// Needs the SQLite data source of the test set-up:
//   bash -c 'source scripts/test-env && build/bench/bench_curveimport'
// The LAS files are written once into WELVETRIX_BENCH_DIR (default /tmp/welvetrix-bench).

// The floor talks to ODBC itself; the framework's ODBC header has to come first.
#include "framework/db/OdbcApi.h"

#include "database/CDynaDatabase.h"
#include "import/CurveImportCore.h"
#include "lasfile/CLas3.h"
#include "tools/kvschema/KvSchema.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int kCurves = 100;
constexpr long kRows = 100000;

fs::path BenchDir()
{
    const char* dir = std::getenv("WELVETRIX_BENCH_DIR");
    fs::path p = dir && *dir ? dir : "/tmp/welvetrix-bench";
    fs::create_directories(p);
    return p;
}

// A LAS 2.0 file with a depth column and kCurves curves; dShift moves every depth.
fs::path WriteLasFile(const char* pszName, double dShift)
{
    const fs::path path = BenchDir() / pszName;
    if (fs::exists(path))
        return path;
    std::ofstream f(path, std::ios::binary);
    char line[64];
    std::snprintf(line, sizeof(line), " STRT.M %.2f : START\n", 1000.0 + dShift);
    f << "~VERSION INFORMATION\n VERS. 2.0 : CWLS LOG ASCII STANDARD -VERSION 2.0\n"
         " WRAP. NO : ONE LINE PER DEPTH STEP\n~WELL INFORMATION\n"
      << line << " STOP.M 20000.0 : STOP\n STEP.M 0.1 : STEP\n NULL. -999.25 : NULL VALUE\n"
      << "~CURVE INFORMATION\nDEPT.M : depth\n";
    for (int c = 1; c <= kCurves; ++c)
        f << "C" << c << ".UNIT : curve " << c << "\n";
    f << "~A\n";
    unsigned seed = 12345;
    std::string row;
    for (long r = 0; r < kRows; ++r)
    {
        row.clear();
        std::snprintf(line, sizeof(line), "%.2f", 1000.0 + dShift + 0.1 * static_cast<double>(r));
        row += line;
        for (int c = 1; c <= kCurves; ++c)
        {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 8) % 97 == 0)
                row += " -999.25";
            else
            {
                std::snprintf(line, sizeof(line), " %.4f",
                              static_cast<double>((seed >> 8) % 1000000) / 1000.0 - 100.0);
                row += line;
            }
        }
        row += '\n';
        f << row;
    }
    return path;
}

std::unique_ptr<CLas3> LoadLas(const fs::path& path)
{
    auto las = std::make_unique<CLas3>();
    if (!las->ReadLasFile(path.c_str()))
        throw std::runtime_error("the LAS file was not read");
    return las;
}

CString SqliteConnect(const fs::path& file)
{
    const char* dsn = std::getenv("WELVETRIX_TEST_DSN_SQLITE");
    if (!dsn || !*dsn)
        throw std::runtime_error("WELVETRIX_TEST_DSN_SQLITE is not set (source scripts/test-env)");
    return CString("ODBC;DSN=") + CDatabase::QuoteConnectValue(dsn) +
           ";Database=" + CDatabase::QuoteConnectValue(file.c_str()) + ";";
}

// A fresh database file with the curve and project tables.
void MakeDatabase(CDynaDatabase& db, const fs::path& file)
{
    if (db.IsOpen())
        db.Close();
    fs::remove(file);
    if (!db.Open(nullptr, FALSE, FALSE, SqliteConnect(file)))
        throw std::runtime_error("no connection");
    for (const TableSchema& table : ListSchemaTables())
        if (table.strTable == "KV_DIGITAL_CURVE" || table.strTable == "KV_PROJECT")
            db.ExecuteSQL(BuildCreateTable(table, SchemaDialect::SQLite));
}

// What the import does for every column of the data section (each column's samples read while the
// curve before it is written, as the import does).
void ImportCurves(CLas3& las, CDatabase& db, const char* pszAction)
{
    const CString strSection = "a";
    las.m_strSection = strSection;
    const int nColumns = las.GetColumnCount(strSection);
    const std::vector<double> depths = ReadDepthColumn(CColumnTexts(las, 0));
    std::vector<int> columns;
    for (int c = 1; c < nColumns; ++c)
        columns.push_back(c);
    CCurveSampleReader reader(las, std::move(columns), depths, 0.0, 1e9, -999.25);
    for (int c = 1; c < nColumns; ++c)
    {
        CurveWrite curve;
        curve.strUwi = "W1";
        curve.strLasName = las.GetColumnMnemonic(strSection, c);
        curve.strCurveId = curve.strLasName;
        curve.strLasUnit = las.GetColumnAttribute(strSection, c, 5);
        curve.strAction = pszAction;
        curve.dNewCurveNull = -999.25;
        const double dNull = ReadStoredNullValue(&db, curve.strUwi, curve.strCurveId, -999.25);
        CXYBinary samples;
        reader.Next(dNull, samples);
        WriteCurve(&db, curve, samples, nullptr);
    }
}

enum class FloorStatement
{
    Insert, // new rows
    Update, // rows that exist, found by their key
};

// The floor: DIGITS values written with one prepared statement in one loop; curve c is the row of
// ID "C<c + 1>".
void WriteFloor(CDatabase& db, const std::vector<std::vector<XYPoint>>& curves,
                FloorStatement statement)
{
    SQLHDBC hdbc = static_cast<SQLHDBC>(db.GetConnectionHandle());
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &hstmt);
    SQLCHAR insert[] =
        "INSERT INTO \"KV_DIGITAL_CURVE\" (\"DIGITS\", \"UWI\", \"ID\") VALUES (?, ?, ?)";
    SQLCHAR update[] =
        "UPDATE \"KV_DIGITAL_CURVE\" SET \"DIGITS\" = ? WHERE \"UWI\" = ? AND \"ID\" = ?";
    if (!SQL_SUCCEEDED(SQLPrepare(hstmt, statement == FloorStatement::Insert ? insert : update,
                                  SQL_NTS)))
        throw std::runtime_error("prepare failed");
    char szUwi[] = "W1";
    char szId[32];
    SQLLEN nUwi = SQL_NTS;
    SQLLEN nId = SQL_NTS;
    SQLLEN nDigits = 0;
    SQLBindParameter(hstmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, szUwi, 0, &nUwi);
    SQLBindParameter(hstmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, szId, 0, &nId);
    for (size_t c = 0; c < curves.size(); ++c)
    {
        std::snprintf(szId, sizeof(szId), "C%zu", c + 1);
        nDigits = static_cast<SQLLEN>(curves[c].size() * sizeof(XYPoint));
        SQLBindParameter(hstmt, 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                         static_cast<SQLULEN>(nDigits), 0,
                         const_cast<XYPoint*>(curves[c].data()), nDigits, &nDigits);
        if (!SQL_SUCCEEDED(SQLExecute(hstmt)))
            throw std::runtime_error("writing the floor failed");
        SQLLEN nRows = 0;
        if (statement == FloorStatement::Update &&
            (!SQL_SUCCEEDED(SQLRowCount(hstmt, &nRows)) || nRows != 1))
            throw std::runtime_error("the floor's update found no row");
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
}

struct Setup
{
    std::unique_ptr<CLas3> las;
    std::unique_ptr<CLas3> shifted;
    std::vector<std::vector<XYPoint>> curves; // the samples of the first file, as stored new
    std::vector<std::vector<XYPoint>> merged; // the shifted file's samples merged into them
};

Setup& GetSetup()
{
    static Setup setup = []
    {
        Setup s;
        s.las = LoadLas(WriteLasFile("curves_100k_x100.las", 0.0));
        s.shifted = LoadLas(WriteLasFile("curves_100k_x100_half_step.las", 0.05));
        auto collect = [](CLas3& las, std::vector<std::vector<XYPoint>>& curves)
        {
            las.m_strSection = "a";
            std::unique_ptr<CStringArray> depthTexts(las.GetColumnValues(0));
            const std::vector<double> depths = ReadDepthColumn(*depthTexts);
            for (int c = 1; c <= kCurves; ++c)
            {
                std::unique_ptr<CStringArray> values(las.GetColumnValues(c));
                CXYBinary samples;
                CollectCurveSamples(depths, *values, 0.0, 1e9, -999.25, -999.25, samples);
                curves.push_back(GetPoints(samples));
            }
        };
        std::vector<std::vector<XYPoint>> shifted;
        collect(*s.las, s.curves);
        collect(*s.shifted, shifted);
        for (int c = 0; c < kCurves; ++c)
            s.merged.push_back(MergeCurvePoints(s.curves[c], shifted[c]));
        return s;
    }();
    return setup;
}

const fs::path& DatabaseFile()
{
    static const fs::path file = BenchDir() / "curveimport.sqlite";
    return file;
}

// The part of every run that needs no database: each column's samples collected from the model.
void BM_CollectSamples(benchmark::State& state)
{
    Setup& setup = GetSetup();
    CLas3& las = *setup.las;
    las.m_strSection = "a";
    for (auto _ : state)
    {
        const std::vector<double> depths = ReadDepthColumn(CColumnTexts(las, 0));
        for (int c = 1; c <= kCurves; ++c)
        {
            CXYBinary samples;
            CollectCurveSamples(depths, CColumnTexts(las, c), 0.0, 1e9, -999.25, -999.25, samples);
            benchmark::DoNotOptimize(samples.m_hData);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kRows);
}

// The value texts of every curve read as numbers: the import's reading beside the plain
// std::from_chars it stands for (which reads these texts alike).
void BM_ReadNumbers(benchmark::State& state, bool bPlain)
{
    Setup& setup = GetSetup();
    CLas3& las = *setup.las;
    las.m_strSection = "a";
    for (auto _ : state)
    {
        double dSum = 0.0;
        for (int c = 1; c <= kCurves; ++c)
        {
            CColumnTexts(las, c).ForEach(
                [&](size_t, std::string_view text)
                {
                    double value = 0.0;
                    if (bPlain)
                        std::from_chars(text.data(), text.data() + text.size(), value);
                    else
                        ReadLasNumber(text, value);
                    dSum += value;
                });
        }
        benchmark::DoNotOptimize(dSum);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kRows);
}

enum class Run
{
    New,     // into an empty table
    Append,  // the file shifted by half a step, onto the new curves
    Replace, // the file again, over the appended curves
};

void BM_Floor(benchmark::State& state, Run run, FloorStatement statement)
{
    Setup& setup = GetSetup();
    const auto& written = run == Run::Append ? setup.merged : setup.curves;
    CDynaDatabase db;
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeDatabase(db, DatabaseFile());
        // The rows the run starts from, written the way the imports before it wrote them.
        if (statement == FloorStatement::Update)
            WriteFloor(db, setup.curves, FloorStatement::Insert);
        if (run == Run::Replace)
            WriteFloor(db, setup.merged, FloorStatement::Update);
        state.ResumeTiming();
        WriteFloor(db, written, statement);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kRows);
}

void BM_Import(benchmark::State& state, Run run)
{
    Setup& setup = GetSetup();
    CDynaDatabase db;
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeDatabase(db, DatabaseFile());
        if (run != Run::New)
            ImportCurves(*setup.las, db, "Append");
        if (run == Run::Replace)
            ImportCurves(*setup.shifted, db, "Append");
        state.ResumeTiming();
        if (run == Run::Replace)
            ImportCurves(*setup.las, db, "Replace");
        else
            ImportCurves(run == Run::New ? *setup.las : *setup.shifted, db, "Append");
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kRows);
}
} // namespace

BENCHMARK_CAPTURE(BM_ReadNumbers, FromChars, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadNumbers, LasNumber, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CollectSamples)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each run beside its floor, so that both see the same load on the machine.
BENCHMARK_CAPTURE(BM_Floor, New, Run::New, FloorStatement::Insert)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, New, Run::New)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Floor, Append, Run::Append, FloorStatement::Update)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Floor, AppendInsert, Run::Append, FloorStatement::Insert)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, AppendHalfStep, Run::Append)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Floor, Replace, Run::Replace, FloorStatement::Update)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, Replace, Run::Replace)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
