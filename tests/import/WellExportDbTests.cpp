// The well export against seeded databases on both back ends: the file's sections, lines and
// values, and the sample well's file read back through the LAS reader.
//
// Each test has a database of its own. On PostgreSQL that is a whole database rather than a schema,
// because the export lists the catalogue's tables without naming a schema, and tests running beside
// this one have tables of the same names. MariaDB gives each test a database too.

#include "import/WellExportCore.h"

#include "database/CDynaDatabase.h"
#include "database/tables/AllTables.h"
#include "framework/core/CStdioFile.h"
#include "lasfile/CLas3.h"
#include "tools/kvschema/KvSchema.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include "RecordingUiHooks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Combined with the process id, this counter keeps names unique both within one process and across
// test processes running side by side.
std::atomic<int> g_nCount{0};

// For a prefix of "export", process 4242 and a count of 0, the name is "export_4242_0". It is used
// both as a database name, where it appears unquoted in SQL, and as a file name.
CString UniqueName(const char* pszPrefix)
{
    CString strName;
    strName.Format("%s_%d_%d", pszPrefix, static_cast<int>(getpid()), g_nCount++);
    return strName;
}

std::string ScratchDir()
{
    // An unset or empty WELVETRIX_TEST_DIR falls back to /tmp.
    const char* pszDir = std::getenv("WELVETRIX_TEST_DIR");
    return pszDir != nullptr && *pszDir != '\0' ? pszDir : "/tmp";
}

// Splits only on CR LF, so a bare LF stays inside its line. Empty lines in the middle are kept as
// empty strings, which SectionLines relies on. A final CR LF adds no empty last line, because the
// loop ends once nStart reaches the end; "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::string::size_type nStart = 0;
    while (nStart < strText.size())
    {
        std::string::size_type nEnd = strText.find("\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        lines.push_back(strText.substr(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& strLine)
{
    // Matches whole lines exactly, so a line that only contains the text does not count.
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

// The lines of a data section: those after its header up to the next empty line or header.
std::vector<std::string> SectionLines(const std::vector<std::string>& lines,
                                      const std::string& strHeader)
{
    std::vector<std::string> section;
    // Only the header's first occurrence is used, and a missing header gives an empty list.
    auto it = std::find(lines.begin(), lines.end(), strHeader);
    if (it == lines.end())
        return section;
    for (++it; it != lines.end() && !it->empty() && (*it)[0] != '~'; ++it)
        section.push_back(*it);
    return section;
}

enum class Server
{
    SQLite,
    PostgreSQL,
    MariaDB
};

// Runs each test once per back end. SetUp gives the test a fresh database and a fresh LAS path,
// and TearDown removes both.
class WellExportDbTest : public testing::TestWithParam<Server>
{
protected:
    void SetUp() override
    {
        // The DSN comes from a per-back-end environment variable. When it is missing, the test is
        // skipped rather than failed.
        const char* pszVariable = GetParam() == Server::SQLite       ? "WELVETRIX_TEST_DSN_SQLITE"
                                  : GetParam() == Server::PostgreSQL ? "WELVETRIX_TEST_DSN_PG"
                                                                     : "WELVETRIX_TEST_DSN_MARIADB";
        const char* pszDsn = std::getenv(pszVariable);
        if (pszDsn == nullptr || *pszDsn == '\0')
            GTEST_SKIP() << pszVariable << " is not set (scripts/test-env sets it)";
        // m_strConnect keeps only the DSN, so the PostgreSQL and MariaDB tests can add any
        // database name to it.
        m_strConnect = "ODBC;DSN=" + CDatabase::QuoteConnectValue(pszDsn) + ";";
        CString strConnect = m_strConnect;
        // Server back ends use the admin connection to create the test's own database, then
        // connect to it. SQLite gets a new file in the scratch folder instead.
        if (GetParam() != Server::SQLite)
        {
            ASSERT_TRUE(m_admin.Open(nullptr, FALSE, FALSE, m_strConnect));
            m_strDatabase = UniqueName("export");
            m_admin.ExecuteSQL("CREATE DATABASE " + m_strDatabase);
            strConnect += "Database=" + m_strDatabase + ";";
        }
        else
        {
            m_strSqliteFile = ScratchDir() + "/" + std::string(UniqueName("export")) + ".sqlite";
            strConnect += "Database=" + CDatabase::QuoteConnectValue(m_strSqliteFile.c_str()) + ";";
        }
        ASSERT_TRUE(m_db.Open(nullptr, FALSE, FALSE, strConnect));
        // Builds the empty tables in the dialect of this back end. Each test fills them itself.
        CreateSchema(m_db, Dialect(), false);
        m_strLasFile = ScratchDir() + "/" + std::string(UniqueName("export")) + ".las";
    }

    SchemaDialect Dialect() const
    {
        return GetParam() == Server::SQLite       ? SchemaDialect::SQLite
               : GetParam() == Server::PostgreSQL ? SchemaDialect::PostgreSQL
                                                  : SchemaDialect::MariaDB;
    }

    void TearDown() override
    {
        // The test's own connections are closed before the drops, because PostgreSQL refuses to
        // drop a database that still has connections.
        if (m_db.IsOpen())
            m_db.Close();
        if (m_other.IsOpen())
            m_other.Close();
        // The second database of the MariaDB test goes first. Failed drops are swallowed, so
        // TearDown never throws.
        if (!m_strOtherDatabase.IsEmpty() && m_admin.IsOpen())
        {
            try
            {
                m_admin.ExecuteSQL("DROP DATABASE " + m_strOtherDatabase);
            }
            catch (const CException&)
            {
                // Dropped with the test server at the latest.
            }
        }
        if (!m_strDatabase.IsEmpty() && m_admin.IsOpen())
        {
            try
            {
                m_admin.ExecuteSQL("DROP DATABASE " + m_strDatabase);
            }
            catch (const CException&)
            {
                // Dropped with the test server at the latest.
            }
        }
        // The error_code overload keeps remove from throwing when a file was never written.
        std::error_code error;
        if (!m_strSqliteFile.empty())
            std::filesystem::remove(m_strSqliteFile, error);
        // Setting WELVETRIX_KEEP_EXPORT keeps the exported file for inspection.
        if (std::getenv("WELVETRIX_KEEP_EXPORT") == nullptr)
            std::filesystem::remove(m_strLasFile, error);
    }

    // Writes one row with quoted column names and ? markers; for KV_WELL_CASING_STRING it builds
    // INSERT INTO "KV_WELL_CASING_STRING" ("UWI","OBJ_TYPE") VALUES (?,?). values must have at
    // least as many entries as columns. An empty value is bound as NULL, so this helper cannot
    // store an empty string.
    void Insert(const char* pszTable, const std::vector<const char*>& columns,
                const std::vector<CString>& values)
    {
        CString strColumns;
        CString strMarkers;
        CDBParamList params;
        for (size_t i = 0; i < columns.size(); ++i)
        {
            strColumns += CString(i ? "," : "") + "\"" + columns[i] + "\"";
            strMarkers += i ? ",?" : "?";
            if (values[i].IsEmpty())
                params.AddNull();
            else
                params.AddText(values[i]);
        }
        m_db.ExecuteSQL(CString("INSERT INTO \"") + pszTable + "\" (" + strColumns + ") VALUES (" +
                            strMarkers + ")",
                        params);
    }

    // Only the UWI and the country vary between wells. The province or state is always AB, which
    // is why the US case below expects STAT AB.
    void AddWell(const char* pszUwi, const char* pszCountry)
    {
        CWellSet well;
        well.m_pDatabase = &m_db;
        well.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        well.AddNew();
        well.m_UWI = pszUwi;
        well.m_WELL_NAME = "TEST WELL";
        well.m_LICENSEE = "TEST OIL";
        well.m_PROVINCE_STATE = "AB";
        well.m_COUNTY = "COUNTY X";
        well.m_WELL_NO = "L-1";
        well.m_COUNTRY = pszCountry;
        well.Update();
        well.Close();
    }

    // Each point is a depth and a value, and every curve is stored with units of API.
    void AddCurve(const char* pszUwi, const char* pszId, const char* pszDepthUnits,
                  double dNullValue, const std::vector<std::pair<double, double>>& points)
    {
        CDigitalCurveSet curves;
        curves.m_pDatabase = &m_db;
        curves.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        curves.AddNew();
        curves.m_UWI = pszUwi;
        curves.m_ID = pszId;
        curves.m_UNITS = "API";
        curves.m_DEPTH_UNITS = pszDepthUnits;
        curves.m_NULL_VALUE.SetValue(dNullValue);
        for (const auto& [x, y] : points)
            curves.m_DIGITS.InsertPoint(x, y);
        // Marks the binary points column as not null and changed, so Update writes the points.
        curves.SetFieldNull(&curves.m_DIGITS, FALSE);
        curves.SetFieldDirty(&curves.m_DIGITS);
        curves.Update();
        curves.Close();
    }

    // Exports the well as the view does (interval from its curves, then the file) and returns the
    // file's text.
    std::string Export(const char* pszUwi, CWellExport* pExporter = nullptr)
    {
        // A caller-supplied exporter is used with the interval fields the caller set. Otherwise
        // the interval is first computed from the curves, as the view does.
        CWellExport local(&m_db, pszUwi);
        CWellExport& exporter = pExporter != nullptr ? *pExporter : local;
        if (pExporter == nullptr)
        {
            double dFirst, dLast, dStep, dNull;
            exporter.ComputeExportInterval(dFirst, dLast, dStep, dNull);
        }
        EXPECT_TRUE(exporter.ExportToFile(m_strLasFile.c_str()));
        // The file is read in binary, so its CR LF endings reach the tests unchanged.
        std::ifstream in(m_strLasFile, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    // m_admin is the server-level connection used only to create and drop databases.
    CDatabase m_admin;
    CDynaDatabase m_db;
    CString m_strConnect; // the data source, without a database
    CString m_strDatabase;
    CDynaDatabase m_other; // MariaDB: a second KORVELIN database on the same server
    CString m_strOtherDatabase;
    std::string m_strSqliteFile;
    std::string m_strLasFile;
    // Records message boxes. Tests expect none to appear while exporting or reading back.
    RecordingUiHooks m_hooks;
};

TEST_P(WellExportDbTest, SampleWellReadsBackThroughTheLasReader)
{
    FillSampleRows(m_db);
    const std::string strText = Export(kSampleUwi);
    // Text mode: every line ends with CR LF.
    EXPECT_EQ(strText.find("\r\r"), std::string::npos);
    for (std::string::size_type n = strText.find('\n'); n != std::string::npos;
         n = strText.find('\n', n + 1))
        ASSERT_TRUE(n > 0 && strText[n - 1] == '\r') << "bare line feed at " << n;
    const std::vector<std::string> lines = SplitLines(strText);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "~VERSION INFORMATION");
    // The sample curves span a single 0.25 step, from 1669.75 to 1670.00.
    EXPECT_EQ(lines[8], "STRT .M              1669.75  : First Index Value");
    EXPECT_EQ(lines[9], "STOP .M              1670.00  : Last Index Value");
    EXPECT_EQ(lines[10], "STEP .M              0.25  : STEP");
    EXPECT_EQ(lines[11], "NULL .M              -999.25  : NULL VALUE");
    EXPECT_TRUE(Has(lines, "CTRY .                CA                             : COUNTRY"));
    EXPECT_TRUE(Has(lines, "~RIGSITE_Definition"));
    EXPECT_TRUE(Has(lines, "~RIGSITE_CORE_Data | RIGSITE_CORE_Definition"));
    EXPECT_TRUE(
        Has(lines, "DEPT .M                                       : DEPTH               {F}"));
    EXPECT_TRUE(Has(lines, "DT .US/M         :   "));
    // Both depths carry DT 123.45 and RHOB 2550.00, in the column order checked below.
    EXPECT_EQ(SectionLines(lines, "~Log_Data | Log_Definition"),
              (std::vector<std::string>{"1669.75,123.45,2550.00", "1670.00,123.45,2550.00"}));
    // Layout rows of the sample log are written per project.
    EXPECT_TRUE(Has(lines, "~LOG_TRACK_Data | LOG_TRACK_Definition"));

    CLas3 las;
    las.InitSections();
    // ReadLasFile returns 1 on success. On failure, the reader's messages are shown.
    ASSERT_EQ(las.ReadLasFile(m_strLasFile.c_str()), 1) << las.m_strErrors.GetString();
    EXPECT_TRUE(m_hooks.boxes.empty());
    const std::string strErrors(las.m_strErrors);
    EXPECT_EQ(strErrors.find("Critical"), std::string::npos) << strErrors;
    EXPECT_EQ(strErrors.find("Critial"), std::string::npos) << strErrors;

    std::vector<std::string> sections;
    // The reader names sections in lower case, with _definition and _data suffixes.
    for (int i = 0; i < las.GetSectionCount(); ++i)
        sections.emplace_back(las.GetSectionName(i));
    for (const char* psz : {"version", "well", "rigsite_definition", "rigsite_data",
                            "rigsite_core_definition", "rigsite_core_data", "formation_data",
                            "directional_survey_point_data", "log_definition", "log_data"})
        EXPECT_NE(std::find(sections.begin(), sections.end(), psz), sections.end()) << psz;
    EXPECT_EQ(las.GetUwi(), kSampleUwi);

    CString strLog = "log_data";
    ASSERT_EQ(las.GetColumnCount(strLog), 3);
    EXPECT_EQ(las.GetColumnMnemonic(strLog, 0), "DEPT");
    EXPECT_EQ(las.GetColumnMnemonic(strLog, 1), "DT");
    EXPECT_EQ(las.GetColumnMnemonic(strLog, 2), "RHOB");
    ASSERT_EQ(las.GetRowCount(strLog), 2);
    // GetValue takes the section, then the row, then the column. Values are compared as numbers to
    // within half a hundredth.
    EXPECT_NEAR(std::atof(las.GetValue(strLog, 0, 0)), 1669.75, 0.005);
    EXPECT_NEAR(std::atof(las.GetValue(strLog, 1, 0)), 1670.0, 0.005);
    EXPECT_NEAR(std::atof(las.GetValue(strLog, 1, 1)), 123.45, 0.005);
    EXPECT_NEAR(std::atof(las.GetValue(strLog, 1, 2)), 2550, 0.005);

    // The core row: its described columns and its values.
    CString strCore = "rigsite_core_data";
    EXPECT_EQ(las.GetRowCount(strCore), 1);
    const int nCoreColumns = las.GetColumnCount(strCore);
    ASSERT_GT(nCoreColumns, 3);
    EXPECT_EQ(las.GetColumnMnemonic(strCore, 0), "UWI");
    std::vector<std::string> coreValues;
    for (int c = 0; c < nCoreColumns; ++c)
        coreValues.emplace_back(las.GetValue(strCore, 0, c));
    // WASECA is the formation of the sample core row.
    EXPECT_NE(std::find(coreValues.begin(), coreValues.end(), "WASECA"), coreValues.end());
    CString strTops = "formation_data";
    EXPECT_EQ(las.GetRowCount(strTops), 2);
}

TEST_P(WellExportDbTest, StepsFoundFromTheCurves)
{
    struct
    {
        const char* pszUwi;
        double dFirst;
        double dLast;
        const char* pszStepLine;
        size_t nRows;
        const char* pszLastDepth;
    } const kCases[] = {
        {"W100", 0, 100, "STEP .M              0.50  : STEP", 201, "100.00"},
        {"W1003", 0, 100.3, "STEP .M              0.34  : STEP", 296, "100.30"},
        {"W1234", 1000, 1234.56, "STEP .M              0.32  : STEP", 734, "1234.56"},
    };
    // Every case adds its own well to the same database, so their UWIs must differ. Each curve's
    // last sample has the value 2, so the last row ends in ",2.00".
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszUwi);
        AddWell(c.pszUwi, "CA");
        AddCurve(c.pszUwi, "GR", "M", -999.25, {{c.dFirst, 1}, {c.dLast, 2}});
        const std::vector<std::string> lines = SplitLines(Export(c.pszUwi));
        EXPECT_TRUE(Has(lines, c.pszStepLine));
        const std::vector<std::string> data = SectionLines(lines, "~Log_Data | Log_Definition");
        // 200, 295 and 733 steps plus the first depth give 201, 296 and 734 rows.
        ASSERT_EQ(data.size(), c.nRows);
        EXPECT_EQ(data.back(), std::string(c.pszLastDepth) + ",2.00");
    }
}

TEST_P(WellExportDbTest, UnevenIntervalEndsAtStop)
{
    AddWell("W1", "CA");
    AddCurve("W1", "GR", "M", -999.25, {{0, 10}, {1.3, 23}});
    CWellExport exporter(&m_db, "W1");
    double dFirst, dLast, dStep, dNull;
    exporter.ComputeExportInterval(dFirst, dLast, dStep, dNull);
    // What the options dialog hands back after Check STEP on a step of 0.5.
    exporter.m_dExportStep = 0.5;
    exporter.m_bExportUneven = TRUE;
    std::vector<std::string> lines = SplitLines(Export("W1", &exporter));
    // With the uneven flag the file shows a step of 0.00.
    EXPECT_TRUE(Has(lines, "STEP .M              0.00  : STEP"));
    // Values run linearly from 10 at 0 to 23 at 1.3, which is 10 per metre: 15 at 0.5, 18 at 0.8
    // and 23 at 1.3.
    EXPECT_EQ(SectionLines(lines, "~Log_Data | Log_Definition"),
              (std::vector<std::string>{"0.00,10.00", "0.50,15.00", "0.80,18.00", "1.30,23.00"}));

    exporter.m_bExportUneven = FALSE;
    lines = SplitLines(Export("W1", &exporter));
    EXPECT_TRUE(Has(lines, "STEP .M              0.50  : STEP"));
    EXPECT_EQ(SectionLines(lines, "~Log_Data | Log_Definition"),
              (std::vector<std::string>{"0.00,10.00", "0.50,15.00", "1.00,20.00"}));

    // A step of zero is refused: the file has no log rather than an endless one.
    exporter.m_dExportStep = 0;
    lines = SplitLines(Export("W1", &exporter));
    EXPECT_FALSE(Has(lines, "~Log_Data | Log_Definition"));
}

TEST_P(WellExportDbTest, NullsBeyondSamplesAndBesideNullSamples)
{
    AddWell("W1", "CA");
    // GR has a null sample at 1.5 and ends at 2. SP uses 0 as its null, which none of its samples
    // hold.
    AddCurve("W1", "GR", "FT", -999.25, {{0, 1}, {1, 2}, {1.5, -999.25}, {2, 4}});
    AddCurve("W1", "SP", "FT", 0, {{0, 5}, {3, 8}});
    std::vector<std::string> lines = SplitLines(Export("W1"));
    // The index lines and DEPT carry the curves' own depth unit.
    EXPECT_TRUE(Has(lines, "STRT .FT             0.00  : First Index Value"));
    EXPECT_TRUE(Has(lines, "STOP .FT             3.00  : Last Index Value"));
    EXPECT_TRUE(
        Has(lines, "DEPT .FT                                      : DEPTH               {F}"));
    // The interval spans both curves, from 0 to 3. GR is null at its null sample and below its
    // last sample at 2. SP runs linearly from 5 to 8, adding 0.5 for every half metre.
    EXPECT_EQ(SectionLines(lines, "~Log_Data | Log_Definition"),
              (std::vector<std::string>{"0.00,1.00,5.00", "0.50,1.50,5.50", "1.00,2.00,6.00",
                                        "1.50,-999.25,6.50", "2.00,4.00,7.00", "2.50,-999.25,7.50",
                                        "3.00,-999.25,8.00"}));

    // An interval given without the search still finds the curves' depth unit.
    CWellExport given(&m_db, "W1");
    given.m_dExportStart = 1;
    given.m_dExportStop = 2;
    given.m_dExportStep = 1;
    given.m_dExportNull = -1;
    lines = SplitLines(Export("W1", &given));
    EXPECT_TRUE(Has(lines, "STEP .FT             1.00  : STEP"));
    EXPECT_EQ(SectionLines(lines, "~Log_Data | Log_Definition"),
              (std::vector<std::string>{"1.00,2.00,6.00", "2.00,4.00,7.00"}));
}

TEST_P(WellExportDbTest, WellLinesFollowTheCountry)
{
    struct
    {
        const char* pszUwi;
        const char* pszCountry;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } const kCases[] = {
        {"100010100101W400",
         "Canada",
         {"CTRY .                CA                             : COUNTRY",
          "PROV .             AB                         : PROVINCE",
          "UWI  .                100010100101W400                 : UNIQUE WELL ID",
          "LIC  .               L-1                         : LICENSE NUMBER"},
         {"STAT", "CNTY", "API"}},
        {"4212345678",
         "usa",
         {"CTRY .                US                             : COUNTRY",
          "STAT .                AB                          : State",
          "CNTY .                COUNTY X                         : County",
          "API  .                4212345678                 : API Number"},
         {"PROV", "UWI  .", "LIC"}},
        {"MX1", "Mexico", {}, {"CTRY", "PROV", "STAT", "CNTY", "UWI  .", "LIC", "API"}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszCountry);
        AddWell(c.pszUwi, c.pszCountry);
        const std::vector<std::string> lines = SplitLines(Export(c.pszUwi));
        for (const std::string& strLine : c.present)
            EXPECT_TRUE(Has(lines, strLine)) << strLine;
        // The well items stand between the NULL line and the first empty line after it.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& s) { return s.starts_with("NULL ."); });
        ASSERT_NE(it, lines.end());
        // Absent items are checked only inside the well block, so a UWI column in a definition
        // section elsewhere does not fail the case. The "UWI  ." prefix with its blanks keeps the
        // check apart from such lines.
        for (++it; it != lines.end() && !it->empty(); ++it)
            for (const std::string& strAbsent : c.absent)
                EXPECT_FALSE(it->starts_with(strAbsent)) << *it;
        // Every country, including Mexico, gets the datum line.
        EXPECT_TRUE(Has(lines, "GDAT .                NAD83  : Geodetic Datum"));
    }
}

TEST_P(WellExportDbTest, WellWithoutRowEndsAfterTheIndexLines)
{
    AddCurve("NOWELL", "GR", "M", -999.25, {{0, 1}, {10, 2}});
    const std::vector<std::string> lines = SplitLines(Export("NOWELL"));
    // With no well row, the file holds only the twelve header lines, from the version header
    // through the NULL line.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.back(), "NULL .M              -999.25  : NULL VALUE");
}

TEST_P(WellExportDbTest, ValuesWithCommasQuotesBreaksAndRichText)
{
    AddWell("W1", "CA");
    Insert("KV_WELL_CORE", {"UWI", "ID", "FORMATION", "REMARK"},
           {"W1", "1", "WASECA, \"UPPER\"", "cut\r\nrecovered, 3.8 m"});
    Insert("KV_RTF_ANNOTATION", {"UWI", "GROUP_ID", "ID", "TEXT_DESC"},
           {"W1", "G1", "1",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Oil "
            "\\b show\\b0 , good\\par}"});
    const std::vector<std::string> lines = SplitLines(Export("W1"));
    const std::vector<std::string> core =
        SectionLines(lines, "~RIGSITE_CORE_Data | RIGSITE_CORE_Definition");
    ASSERT_EQ(core.size(), 1u);
    // The comma, the blank and the first quote become three blanks, and the closing quote becomes
    // a trailing blank.
    EXPECT_NE(core[0].find("WASECA   UPPER "), std::string::npos) << core[0];
    // CR LF becomes two blanks, and the comma plus its blank become two more.
    EXPECT_NE(core[0].find("cut  recovered  3.8 m"), std::string::npos) << core[0];
    const std::vector<std::string> notes =
        SectionLines(lines, "~RTF_ANNOTATION_Data | RTF_ANNOTATION_Definition");
    ASSERT_EQ(notes.size(), 1u);
    // The leading comma separates the cleaned text from the field before it.
    EXPECT_NE(notes[0].find(",Oil show  good"), std::string::npos) << notes[0];

    CLas3 las;
    las.InitSections();
    ASSERT_EQ(las.ReadLasFile(m_strLasFile.c_str()), 1) << las.m_strErrors.GetString();
    CString strCore = "rigsite_core_data";
    // The four columns are those inserted; column 2 is FORMATION.
    ASSERT_EQ(las.GetColumnCount(strCore), 4);
    // The reader collapses runs of blanks.
    EXPECT_EQ(las.GetValue(strCore, 0, 2), "WASECA UPPER ");
}

TEST_P(WellExportDbTest, EmptyColumnsAndCommaPlacement)
{
    AddWell("W1", "CA");
    // Not filtered by well: every favourite is written.
    Insert("KV_FAVORITES", {"LONG_FORM", "SHORT_FORM", "CATEGORY"}, {"", "SS", "ROCK"});
    Insert("KV_FAVORITES", {"LONG_FORM", "SHORT_FORM", "CATEGORY"}, {"LIMESTONE", "", ""});
    Insert("KV_FAVORITES", {"LONG_FORM", "SHORT_FORM", "CATEGORY"}, {"SHALE", "SH", ""});
    // Columns empty in every row of the well are neither described nor written.
    Insert("KV_WELL_CASING_STRING", {"UWI", "OBJ_TYPE"}, {"W1", "SURFACE"});
    const std::vector<std::string> lines = SplitLines(Export("W1"));
    EXPECT_EQ(SectionLines(lines, "~FAVORITES_Definition"),
              (std::vector<std::string>{"LONG_FORM. :   {S}", "SHORT_FORM. :   {S}",
                                        "CATEGORY. :   {S}"}));
    std::vector<std::string> rows = SectionLines(lines, "~FAVORITES_Data | FAVORITES_Definition");
    // The rows are sorted because their order is not checked.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{",SS,ROCK", "LIMESTONE,,", "SHALE,SH,"}));
    // Every other casing column is empty for this well, so only UWI and OBJ_TYPE are described.
    EXPECT_EQ(SectionLines(lines, "~RIGSITE_CASING_STRING_Definition"),
              (std::vector<std::string>{"UWI. :   {S}", "OBJ_TYPE. :   {S}"}));
    EXPECT_EQ(SectionLines(lines, "~RIGSITE_CASING_STRING_Data | RIGSITE_CASING_STRING_Definition"),
              (std::vector<std::string>{"W1,SURFACE"}));
}

TEST_P(WellExportDbTest, WellsVisitedByTheAllWellsExport)
{
    FillSampleRows(m_db);
    AddWell("NOLOG", "CA");
    std::vector<std::pair<std::string, std::string>> visited;
    // The callback receives each well's UWI and a log name. A well without a log gets an empty
    // name, and the list is sorted because the visit order is not checked.
    ForEachExportWell(&m_db, [&](const CString& strUwi, const CString& strLog)
                      { visited.emplace_back(strUwi, strLog); });
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited,
              (std::vector<std::pair<std::string, std::string>>{
                  {"100091604920W300", "MAIN"}, {"100123401234W500", "LAS3"}, {"NOLOG", ""}}));
}

// Another KORVELIN database on the same MariaDB server, or the tables once more in another schema
// of the PostgreSQL database: the catalogue lists their tables too, but the export reads only what
// its own connection reads, each table once. On MariaDB one table is only in the other database.
TEST_P(WellExportDbTest, TablesOfAnotherDatabaseOrSchemaAreNotExported)
{
    FillSampleRows(m_db);
    // On MariaDB a second database gets the full schema, and KV_MUD_TYPE is dropped from the
    // test's own database, so that table exists only in the other one. On SQLite nothing is added,
    // but the same checks still run.
    if (GetParam() == Server::MariaDB)
    {
        m_strOtherDatabase = UniqueName("other");
        m_admin.ExecuteSQL("CREATE DATABASE " + m_strOtherDatabase);
        ASSERT_TRUE(m_other.Open(nullptr, FALSE, FALSE,
                                 m_strConnect + "Database=" + m_strOtherDatabase + ";"));
        CreateSchema(m_other, SchemaDialect::MariaDB, false);
        m_db.ExecuteSQL("DROP TABLE \"KV_MUD_TYPE\"");
    }
    else if (GetParam() == Server::PostgreSQL)
    {
        m_db.ExecuteSQL("CREATE SCHEMA other_tables");
        // The search path makes CreateSchema build its tables in the new schema. RESET returns the
        // connection to the default schema afterwards.
        m_db.ExecuteSQL("SET search_path TO other_tables");
        CreateSchema(m_db, SchemaDialect::PostgreSQL, false);
        m_db.ExecuteSQL("RESET search_path");
    }
    const std::vector<std::string> lines = SplitLines(Export(kSampleUwi));
    EXPECT_TRUE(m_hooks.boxes.empty());
    for (const char* pszHeader :
         {"~RIGSITE_Definition", "~RIGSITE_CORE_Data | RIGSITE_CORE_Definition",
          "~LOG_TRACK_Data | LOG_TRACK_Definition", "~Log_Data | Log_Definition"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), pszHeader), 1) << pszHeader;
}

INSTANTIATE_TEST_SUITE_P(Backends, WellExportDbTest,
                         testing::Values(Server::SQLite, Server::PostgreSQL, Server::MariaDB),
                         [](const testing::TestParamInfo<Server>& info)
                         {
                             // Names the test instances after their back end.
                             return info.param == Server::SQLite       ? "SQLite"
                                    : info.param == Server::PostgreSQL ? "PostgreSQL"
                                                                       : "MariaDB";
                         });

} // namespace
