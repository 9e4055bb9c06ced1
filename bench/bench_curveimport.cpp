// Speed of the curve import on SQLite and on PostgreSQL: 100 curves of 100,000 samples from a LAS
// file, imported as new curves, then appended onto themselves shifted by half a step, then
// replaced. Each run does what the import does per column (the column's value texts from the
// model, the samples collected, the stored null value read, the row written) beside its floor:
// the DIGITS values that run stores, written with one prepared ODBC statement in one loop over a
// table in the state the run starts from.
//
//   BM_ImportBesideFloor/New             INSERT of the new curves into an empty table.
//   BM_ImportBesideFloor/AppendHalfStep  per curve, the stored samples read back (one prepared
//                       SELECT, one SQLGetData into a buffer of their size), then UPDATE ... WHERE
//                       UWI = ? AND ID = ? of the row to the merged curve (about 200,000 points,
//                       twice the bytes). The import cannot merge without reading what is stored.
//   BM_ImportBesideFloor/Replace         the same UPDATE of the rows holding the merged curves
//                       back to the new ones.
//   BM_Floor/AppendInsert  the merged curves inserted into an empty table, for comparison.
//
// Every run and floor is named after its database: SQLite, and PostgreSQL three times: with DIGITS
// stored compressed (the server's default for a BYTEA column, STORAGE EXTENDED) and without
// (STORAGE EXTERNAL, as kvschema makes it): curve samples are doubles, which hardly compress; and
// without compression on a server that syncs its commits to disk (fsync and synchronous_commit
// on, as on a user's server; the test server runs with fsync off, and the benchmark turns it on
// for these runs with ALTER SYSTEM and off again for the others). The floor commits as often as
// the import: each curve's write is a transaction of its own in both (the import's reads commit
// nothing).
//
// Each run and its floor are timed in pairs, one after the other (the floor first in one pair, the
// import first in the next), so that both see the same load on the shared machine; a run reports
// the median time of each and the median of the pairs' ratios (import / floor). Before every timed
// part the PostgreSQL server writes its dirty pages out (CHECKPOINT), so that no part pays for the
// writes of the one before it.
//
// BM_ReadNumbers and BM_CollectSamples show the part of every run that needs no database: the
// value texts read as numbers (beside plain std::from_chars), and each curve's samples collected.
//
// Append and Replace are measured against an UPDATE because that is the least any import has to
// do there: the rows exist, so the database must free their old storage (SQLite journals the pages
// it changes, PostgreSQL leaves dead rows and their out-of-line values) besides writing the new
// ones, which an INSERT into an empty table never does.
//
// Needs the data sources of the test set-up (a PostgreSQL server of its own included):
//   bash -c 'source scripts/test-env && build/bench/bench_curveimport'
// (test-env stops its server when that shell ends).
// Without WELVETRIX_TEST_DSN_PG only the SQLite runs are made. WELVETRIX_BENCH_ITERATIONS sets
// the pairs of each run (3). The LAS files are written once into WELVETRIX_BENCH_DIR
// (default /tmp/welvetrix-bench).

// The floor talks to ODBC itself; the framework's ODBC header has to come first.
#include "framework/db/OdbcApi.h"

#include "database/CDynaDatabase.h"
#include "import/CurveImportCore.h"
#include "lasfile/CLas3.h"
#include "tools/kvschema/KvSchema.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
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

// A database the runs are made on.
struct Backend
{
    const char* pszName;
    bool bPostgreSQL;
    bool bCompressed; // PostgreSQL: DIGITS stored compressed (STORAGE EXTENDED), else EXTERNAL
    bool bSynced;     // PostgreSQL: fsync on (commits wait for the disk), else off
};

const Backend kSQLite{"SQLite", false, false, false};
const Backend kPostgreSQLCompressed{"PostgreSQL_compressed", true, true, false};
const Backend kPostgreSQLExternal{"PostgreSQL_uncompressed", true, false, false};
const Backend kPostgreSQLSynced{"PostgreSQL_synced", true, false, true};

const char* RequireEnv(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    if (!psz || !*psz)
        throw std::runtime_error(std::string(pszName) + " is not set (source scripts/test-env)");
    return psz;
}

const fs::path& SqliteFile()
{
    static const fs::path file = BenchDir() / "curveimport.sqlite";
    return file;
}

// The first column of the first row a query returns, as text.
std::string QueryText(CDatabase& db, const char* pszSQL)
{
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(db.GetConnectionHandle()), &hstmt);
    char szValue[256] = {0};
    SQLLEN nLength = 0;
    const bool bRead =
        SQL_SUCCEEDED(
            SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(pszSQL)), SQL_NTS)) &&
        SQL_SUCCEEDED(SQLFetch(hstmt)) &&
        SQL_SUCCEEDED(SQLGetData(hstmt, 1, SQL_C_CHAR, szValue, sizeof(szValue), &nLength));
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
    if (!bRead)
        throw std::runtime_error(std::string("query failed: ") + pszSQL);
    return szValue;
}

// Turns the test server's fsync on or off (it is off in the server's configuration file) and
// waits until this session runs with it; synchronous_commit must be on (the server's default).
void SetServerSync(CDatabase& db, bool bSynced)
{
    db.ExecuteSQL(bSynced ? "ALTER SYSTEM SET fsync = on" : "ALTER SYSTEM RESET fsync");
    QueryText(db, "SELECT pg_reload_conf()");
    const char* pszWanted = bSynced ? "on" : "off";
    // The server rereads its configuration on a signal; a session takes it between statements.
    for (int nTry = 0; QueryText(db, "SHOW fsync") != pszWanted; ++nTry)
    {
        if (nTry == 100)
            throw std::runtime_error(std::string("the server does not take fsync = ") + pszWanted +
                                     " (is it set on its command line?)");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (QueryText(db, "SHOW synchronous_commit") != "on")
        throw std::runtime_error("the server does not run with synchronous_commit on");
}

// Fresh curve and project tables. SQLite: a new database file. PostgreSQL: the tables dropped and
// made again in the test database (the connection stays open), DIGITS stored as the run asks.
void MakeDatabase(CDynaDatabase& db, const Backend& backend)
{
    if (!backend.bPostgreSQL)
    {
        if (db.IsOpen())
            db.Close();
        fs::remove(SqliteFile());
        const CString strConnect =
            CString("ODBC;DSN=") +
            CDatabase::QuoteConnectValue(RequireEnv("WELVETRIX_TEST_DSN_SQLITE")) +
            ";Database=" + CDatabase::QuoteConnectValue(SqliteFile().c_str()) + ";";
        if (!db.Open(nullptr, FALSE, FALSE, strConnect))
            throw std::runtime_error("no connection");
    }
    else if (!db.IsOpen())
    {
        const CString strConnect =
            CString("ODBC;DSN=") +
            CDatabase::QuoteConnectValue(RequireEnv("WELVETRIX_TEST_DSN_PG")) + ";";
        if (!db.Open(nullptr, FALSE, FALSE, strConnect))
            throw std::runtime_error("no connection");
    }
    const SchemaDialect dialect =
        backend.bPostgreSQL ? SchemaDialect::PostgreSQL : SchemaDialect::SQLite;
    for (const TableSchema& table : ListSchemaTables())
    {
        if (table.strTable != "KV_DIGITAL_CURVE" && table.strTable != "KV_PROJECT")
            continue;
        if (backend.bPostgreSQL)
            db.ExecuteSQL("DROP TABLE IF EXISTS " + QuoteIdentifier(table.strTable));
        for (const CString& strStatement : BuildTableStatements(table, dialect))
            db.ExecuteSQL(strStatement);
    }
    if (backend.bPostgreSQL)
    {
        db.ExecuteSQL(
            CString("ALTER TABLE \"KV_DIGITAL_CURVE\" ALTER COLUMN \"DIGITS\" SET STORAGE ") +
            (backend.bCompressed ? "EXTENDED" : "EXTERNAL"));
        SetServerSync(db, backend.bSynced);
    }
}

// Before a timed part: the server's dirty pages written out, so that none of them is written
// during it.
void SettleDatabase(CDatabase& db, const Backend& backend)
{
    if (backend.bPostgreSQL)
        db.ExecuteSQL("CHECKPOINT");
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
    Insert,     // new rows
    Update,     // rows that exist, found by their key
    ReadUpdate, // the same, each row's stored samples read back first
};

class CFloorStatement
{
public:
    CFloorStatement(CDatabase& db, const char* pszSQL)
    {
        SQLHDBC hdbc = static_cast<SQLHDBC>(db.GetConnectionHandle());
        SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &m_hstmt);
        if (!SQL_SUCCEEDED(SQLPrepare(
                m_hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(pszSQL)), SQL_NTS)))
            throw std::runtime_error("prepare failed");
    }
    ~CFloorStatement() { SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt); }
    CFloorStatement(const CFloorStatement&) = delete;
    CFloorStatement& operator=(const CFloorStatement&) = delete;
    SQLHSTMT Get() const { return m_hstmt; }

private:
    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;
};

// The floor: DIGITS values written with one prepared statement in one loop; curve c is the row of
// ID "C<c + 1>". With ReadUpdate, pStored gives the sizes of the stored curves read back.
void WriteFloor(CDatabase& db, const std::vector<std::vector<XYPoint>>& curves,
                FloorStatement statement,
                const std::vector<std::vector<XYPoint>>* pStored = nullptr)
{
    CFloorStatement write(
        db,
        statement == FloorStatement::Insert
            ? "INSERT INTO \"KV_DIGITAL_CURVE\" (\"DIGITS\", \"UWI\", \"ID\") VALUES (?, ?, ?)"
            : "UPDATE \"KV_DIGITAL_CURVE\" SET \"DIGITS\" = ? WHERE \"UWI\" = ? AND \"ID\" = ?");
    std::unique_ptr<CFloorStatement> read;
    if (statement == FloorStatement::ReadUpdate)
        read = std::make_unique<CFloorStatement>(
            db, "SELECT \"DIGITS\" FROM \"KV_DIGITAL_CURVE\" WHERE \"UWI\" = ? AND \"ID\" = ?");
    char szUwi[] = "W1";
    char szId[32];
    SQLLEN nUwi = SQL_NTS;
    SQLLEN nId = SQL_NTS;
    SQLLEN nDigits = 0;
    SQLHSTMT hstmt = write.Get();
    SQLBindParameter(hstmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, szUwi, 0, &nUwi);
    SQLBindParameter(hstmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, szId, 0, &nId);
    std::vector<XYPoint> buffer;
    if (read)
    {
        SQLBindParameter(read->Get(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, szUwi, 0,
                         &nUwi);
        SQLBindParameter(read->Get(), 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, szId, 0,
                         &nId);
    }
    for (size_t c = 0; c < curves.size(); ++c)
    {
        std::snprintf(szId, sizeof(szId), "C%zu", c + 1);
        if (read)
        {
            const std::vector<XYPoint>& stored = pStored->at(c);
            buffer.resize(stored.size());
            const SQLLEN nBytes = static_cast<SQLLEN>(stored.size() * sizeof(XYPoint));
            SQLLEN nRead = 0;
            if (!SQL_SUCCEEDED(SQLExecute(read->Get())) || !SQL_SUCCEEDED(SQLFetch(read->Get())) ||
                !SQL_SUCCEEDED(
                    SQLGetData(read->Get(), 1, SQL_C_BINARY, buffer.data(), nBytes, &nRead)) ||
                nRead != nBytes)
                throw std::runtime_error("reading the stored curve back failed");
            SQLCloseCursor(read->Get());
            benchmark::DoNotOptimize(buffer.data());
        }
        nDigits = static_cast<SQLLEN>(curves[c].size() * sizeof(XYPoint));
        SQLBindParameter(hstmt, 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                         static_cast<SQLULEN>(nDigits), 0, const_cast<XYPoint*>(curves[c].data()),
                         nDigits, &nDigits);
        if (!SQL_SUCCEEDED(SQLExecute(hstmt)))
            throw std::runtime_error("writing the floor failed");
        SQLLEN nRows = 0;
        if (statement != FloorStatement::Insert &&
            (!SQL_SUCCEEDED(SQLRowCount(hstmt, &nRows)) || nRows != 1))
            throw std::runtime_error("the floor's update found no row");
    }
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

// The tables in the state a run starts from, written the way the imports before it wrote them.
void PrepareFloor(CDynaDatabase& db, const Backend& backend, Run run, FloorStatement statement)
{
    Setup& setup = GetSetup();
    MakeDatabase(db, backend);
    if (statement != FloorStatement::Insert)
        WriteFloor(db, setup.curves, FloorStatement::Insert);
    if (run == Run::Replace)
        WriteFloor(db, setup.merged, FloorStatement::Update);
    SettleDatabase(db, backend);
}

void TimedFloor(CDynaDatabase& db, Run run, FloorStatement statement)
{
    Setup& setup = GetSetup();
    WriteFloor(db, run == Run::Append ? setup.merged : setup.curves, statement, &setup.curves);
}

void PrepareImport(CDynaDatabase& db, const Backend& backend, Run run)
{
    Setup& setup = GetSetup();
    MakeDatabase(db, backend);
    if (run != Run::New)
        ImportCurves(*setup.las, db, "Append");
    if (run == Run::Replace)
        ImportCurves(*setup.shifted, db, "Append");
    SettleDatabase(db, backend);
}

void TimedImport(CDynaDatabase& db, Run run)
{
    Setup& setup = GetSetup();
    if (run == Run::Replace)
        ImportCurves(*setup.las, db, "Replace");
    else
        ImportCurves(run == Run::New ? *setup.las : *setup.shifted, db, "Append");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

template <class F> double SecondsOf(F&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One pair per iteration: the floor and the import, each from the state its run starts from,
// in turns first. The iteration's time is the import's; the counters give the medians (ms) and
// the median ratio.
void BM_ImportBesideFloor(benchmark::State& state, const Backend& backend, Run run,
                          FloorStatement statement)
{
    CDynaDatabase db;
    std::vector<double> floors;
    std::vector<double> imports;
    std::vector<double> ratios;
    for (auto _ : state)
    {
        auto floor = [&]
        {
            PrepareFloor(db, backend, run, statement);
            return SecondsOf([&] { TimedFloor(db, run, statement); });
        };
        auto import = [&]
        {
            PrepareImport(db, backend, run);
            return SecondsOf([&] { TimedImport(db, run); });
        };
        double dFloor = 0.0;
        double dImport = 0.0;
        if (floors.size() % 2 == 0)
        {
            dFloor = floor();
            dImport = import();
        }
        else
        {
            dImport = import();
            dFloor = floor();
        }
        floors.push_back(dFloor);
        imports.push_back(dImport);
        ratios.push_back(dImport / dFloor);
        state.SetIterationTime(dImport);
    }
    state.counters["floor_ms"] = Median(floors) * 1000.0;
    state.counters["import_ms"] = Median(imports) * 1000.0;
    state.counters["ratio"] = Median(ratios);
    state.SetItemsProcessed(state.iterations() * kCurves * kRows);
}

// A floor alone, for comparison.
void BM_Floor(benchmark::State& state, const Backend& backend, Run run, FloorStatement statement)
{
    CDynaDatabase db;
    for (auto _ : state)
    {
        state.PauseTiming();
        PrepareFloor(db, backend, run, statement);
        state.ResumeTiming();
        TimedFloor(db, run, statement);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kRows);
}

int Iterations()
{
    const char* psz = std::getenv("WELVETRIX_BENCH_ITERATIONS");
    const int n = psz ? std::atoi(psz) : 0;
    return n > 0 ? n : 3;
}

// Each run beside its floor, in pairs, so that both see the same load on the machine.
void RegisterRuns(const Backend& backend)
{
    const int nIterations = Iterations();
    const Backend* pBackend = &backend;
    auto add = [&](const char* pszRun, Run run, FloorStatement statement)
    {
        benchmark::RegisterBenchmark(
            (std::string("BM_ImportBesideFloor/") + pszRun + "/" + backend.pszName).c_str(),
            [=](benchmark::State& s) { BM_ImportBesideFloor(s, *pBackend, run, statement); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(nIterations);
    };
    add("New", Run::New, FloorStatement::Insert);
    add("AppendHalfStep", Run::Append, FloorStatement::ReadUpdate);
    add("Replace", Run::Replace, FloorStatement::Update);
    benchmark::RegisterBenchmark((std::string("BM_Floor/AppendInsert/") + backend.pszName).c_str(),
                                 [=](benchmark::State& s)
                                 { BM_Floor(s, *pBackend, Run::Append, FloorStatement::Insert); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(nIterations);
}
} // namespace

BENCHMARK_CAPTURE(BM_ReadNumbers, FromChars, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadNumbers, LasNumber, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CollectSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterRuns(kSQLite);
    const char* pszPg = std::getenv("WELVETRIX_TEST_DSN_PG");
    if (pszPg && *pszPg)
    {
        RegisterRuns(kPostgreSQLCompressed);
        RegisterRuns(kPostgreSQLExternal);
        RegisterRuns(kPostgreSQLSynced);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
