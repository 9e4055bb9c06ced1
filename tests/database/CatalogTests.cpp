// Catalogue mode and the column helpers on both back ends, and the table factory over the tables a
// database of the full schema lists.

#include "TablesTestSupport.h"

#include "database/TableFactory.h"
#include "database/tables/AllTables.h"
#include "framework/core/GlobalMemory.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <unistd.h>

#include <atomic>
#include <set>
#include <string>

namespace
{

// Numbers the PostgreSQL schemas; together with the process id it keeps names apart across tests
// and across test processes.
std::atomic<int> g_nSchemaCount{0};

// Runs once per back end; on PostgreSQL each test makes, uses and drops a schema of its own.
class CatalogTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the base set-up skipped the test, no schema is made and no qualifier is set.
        if (IsSkipped())
            return;
        // On PostgreSQL every test has a schema of its own, and on MariaDB a database of its own,
        // and the catalogue is asked for that one only: tests running beside this one have tables
        // of the same names.
        m_strQualifier = m_test.GetDatabaseName();
        if (GetParam() == Backend::PostgreSQL)
        {
            m_strOwner.Format("catalog_%d_%d", static_cast<int>(getpid()), g_nSchemaCount++);
            db().ExecuteSQL("CREATE SCHEMA " + m_strOwner);
            // With the search path set, the tables the test then creates go into the new schema.
            db().ExecuteSQL("SET search_path TO " + m_strOwner);
        }
    }

    void TearDown() override
    {
        // Only PostgreSQL sets an owner, so only there is a schema dropped.
        if (m_strOwner.IsEmpty())
            return;
        try
        {
            // CASCADE also drops every table the test made in the schema.
            db().ExecuteSQL("DROP SCHEMA " + m_strOwner + " CASCADE");
        }
        catch (const CException&)
        {
            // Dropped with the test server at the latest.
        }
    }

    // The catalogue rows for the request, as table names; the type of each is checked.
    std::vector<std::string> ListTables(const CString& strTable = "")
    {
        // InitTableCatalog empties m_strTableParam, so the filters are set only after it is
        // called.
        CExtRecordset catalog(nullptr);
        catalog.m_pDatabase = &db();
        catalog.InitTableCatalog();
        catalog.m_strQualifierParam = m_strQualifier;
        catalog.m_strOwnerParam = m_strOwner;
        catalog.m_strTableParam = strTable;
        EXPECT_TRUE(catalog.OpenTableCatalog(CRecordset::forwardOnly));
        std::vector<std::string> names;
        while (!catalog.IsEOF())
        {
            names.emplace_back(catalog.m_strCatalogTable);
            EXPECT_EQ(std::string(catalog.m_strCatalogType), "TABLE") << names.back();
            // On back ends with no owner set, the owner column is not checked.
            if (!m_strOwner.IsEmpty())
            {
                EXPECT_EQ(std::string(catalog.m_strCatalogOwner), std::string(m_strOwner));
            }
            if (!m_strQualifier.IsEmpty())
            {
                EXPECT_EQ(std::string(catalog.m_strCatalogQualifier), std::string(m_strQualifier));
            }
            catalog.MoveNext();
        }
        // Closed before returning, so each call opens a fresh catalogue.
        catalog.Close();
        return names;
    }

    CString m_strOwner;
    CString m_strQualifier;
};

// KV_ALL_TABLES expands the given macro once per table with its name, class and columns; only the
// name is used here.
std::set<std::string> AllTableNames()
{
    std::set<std::string> names;
#define KV_TABLE_NAME(name, cls, columns) names.insert(name);
    KV_ALL_TABLES(KV_TABLE_NAME)
#undef KV_TABLE_NAME
    return names;
}

TEST(CatalogModeTests, InitSwitchesToCatalogueModeWithFiveFields)
{
    CExtRecordset catalog(nullptr);
    catalog.m_strCatalogTable = "old";
    catalog.m_strTableParam = "old";
    catalog.InitTableCatalog();
    EXPECT_TRUE(catalog.m_bCatalog);
    // Catalogue mode binds five fields, and InitTableCatalog empties earlier results and filters.
    EXPECT_EQ(catalog.m_nFields, 5u);
    EXPECT_TRUE(catalog.m_strCatalogTable.IsEmpty());
    EXPECT_TRUE(catalog.m_strTableParam.IsEmpty());
    // No connection: nothing is opened.
    EXPECT_FALSE(catalog.OpenTableCatalog(CRecordset::forwardOnly));
    EXPECT_FALSE(catalog.IsOpen());
}

TEST_P(CatalogTest, ListsEveryTableOfTheSchema)
{
    m_test.CreateAllTables();
    std::vector<std::string> names = ListTables();
    std::set<std::string> listed(names.begin(), names.end());
    // The set being as large as the list means no table was listed twice.
    EXPECT_EQ(listed.size(), names.size());
    EXPECT_EQ(listed, AllTableNames());
    EXPECT_EQ(listed.size(), 80u);
}

TEST_P(CatalogTest, TableRequestListsThatTableOnly)
{
    m_test.CreateAllTables();
    EXPECT_EQ(ListTables("KV_WELL"), std::vector<std::string>{"KV_WELL"});
}

// Only KV_WELL exists, so asking for another table gives an empty result.
TEST_P(CatalogTest, EmptyCatalogueIsBeforeFirstAndAfterLast)
{
    m_test.CreateTable("KV_WELL");
    CExtRecordset catalog(nullptr);
    catalog.m_pDatabase = &db();
    catalog.InitTableCatalog();
    catalog.m_strQualifierParam = m_strQualifier;
    catalog.m_strOwnerParam = m_strOwner;
    catalog.m_strTableParam = "KV_NO_SUCH_TABLE";
    ASSERT_TRUE(catalog.OpenTableCatalog(CRecordset::snapshot));
    // An empty result is both before the first row and after the last one.
    EXPECT_TRUE(catalog.IsBOF());
    EXPECT_TRUE(catalog.IsEOF());
}

TEST_P(CatalogTest, FactoryMakesAnOpenableObjectForEveryListedTable)
{
    m_test.CreateAllTables();
    FillSampleRows(db());
    int nMade = 0;
    long nRows = 0;
    for (const std::string& strTable : ListTables())
    {
        SCOPED_TRACE(strTable);
        std::unique_ptr<CExtRecordset> pSet(CreateRecordsetForTable(strTable.c_str()));
        // The factory has no class for these two tables and returns nullptr for them.
        if (strTable == "KV_SYSTEM_SETUP" || strTable == "KV_DIGITAL_CURVE_DIGIT")
        {
            EXPECT_EQ(pSet, nullptr);
            continue;
        }
        ASSERT_NE(pSet, nullptr);
        ++nMade;
        // The factory's object has no connection; the caller points it at one before Open.
        EXPECT_EQ(pSet->m_pDatabase, nullptr);
        pSet->m_pDatabase = &db();
        ASSERT_TRUE(pSet->Open(CRecordset::snapshot));
        while (!pSet->IsEOF())
        {
            ++nRows;
            pSet->MoveNext();
        }
        pSet->Close();
    }
    // 78 is the 80 listed tables less the two without a class.
    EXPECT_EQ(nMade, 78);
    // FillSampleRows gives at least one table rows to read through.
    EXPECT_GT(nRows, 0);
}

// The index of a column among the class's bound columns (the result columns of its query).
short IndexOf(const CExtRecordset& rs, const char* pszColumn)
{
    // The position in GetColumnDescs is the field index that GetFieldValueText and DescribeField
    // take; when no column matches, the failure is recorded and 0 is returned, so the checks go on
    // against the first column.
    auto descs = rs.GetColumnDescs();
    for (size_t i = 0; i < descs.size(); ++i)
    {
        if (std::string(descs[i].pszName) == pszColumn)
            return static_cast<short>(i);
    }
    ADD_FAILURE() << "no column " << pszColumn;
    return 0;
}

TEST_P(CatalogTest, ValueTextsAndDefinitionLinesOfARow)
{
    m_test.CreateTable("KV_LITH_LOG");
    // Zero-initialised, so fraction and every field not set below are 0.
    TIMESTAMP_STRUCT logged{};
    logged.year = 2019;
    logged.month = 3;
    logged.day = 5;
    logged.hour = 14;
    logged.minute = 30;
    logged.second = 45;
    // Values follow the order of the markers; the two AddNull calls leave SOURCE and BASE_DEPTH
    // NULL.
    CDBParamList params;
    params.AddText("W1");
    params.AddText("L1");
    params.AddNull();
    params.AddDouble(100.5);
    params.AddNull();
    params.AddTimestamp(logged);
    db().ExecuteSQL("INSERT INTO \"KV_LITH_LOG\" (\"UWI\", \"ID\", \"SOURCE\", \"TOP_DEPTH\", "
                    "\"BASE_DEPTH\", \"LOGGED_DATE\") VALUES (?, ?, ?, ?, ?, ?)",
                    params);

    CLithLogSet log(nullptr);
    log.m_pDatabase = &db();
    ASSERT_TRUE(log.Open(CRecordset::snapshot));
    ASSERT_FALSE(log.IsEOF());

    EXPECT_EQ(std::string(log.GetFieldValueText(IndexOf(log, "UWI"))), "W1");
    // A NULL value reads as empty text.
    EXPECT_EQ(std::string(log.GetFieldValueText(IndexOf(log, "SOURCE"))), "");
    EXPECT_EQ(std::string(log.GetFieldValueText(IndexOf(log, "TOP_DEPTH"))), "100.5");
    // The seconds are not read back: the month-first form carries hours and minutes.
    EXPECT_EQ(std::string(log.GetFieldValueText(IndexOf(log, "LOGGED_DATE"))),
              " 3/ 5/2019 14:30:00");

    EXPECT_EQ(std::string(log.DescribeField(IndexOf(log, "UWI"))), "UWI. :   {S}\n");
    // A column that is NULL in this row gets no definition line.
    EXPECT_EQ(std::string(log.DescribeField(IndexOf(log, "SOURCE"))), "");
    EXPECT_EQ(std::string(log.DescribeField(IndexOf(log, "LOGGED_DATE"))),
              "LOGGED_DATE. :   {MM/DD/YYYY H:M:S}\n");
    // Numbers are double precision columns here, which carry no fixed format.
    EXPECT_EQ(std::string(log.DescribeField(IndexOf(log, "TOP_DEPTH"))), "TOP_DEPTH. :\n");

    CStringArray exclude;
    exclude.Add("uwi");
    // The exclude list matches regardless of case: "uwi" drops UWI, while ID is still described.
    EXPECT_EQ(std::string(log.DescribeField(IndexOf(log, "UWI"), &exclude)), "");
    EXPECT_EQ(std::string(log.DescribeField(IndexOf(log, "ID"), &exclude)), "ID. :   {S}\n");
}

TEST_P(CatalogTest, BinaryColumnsAreNeitherShownNorDescribed)
{
    m_test.CreateTable("KV_DIGITAL_CURVE");
    CLongBinary digits;
    // 32 zeroed bytes stand as the binary value.
    digits.m_hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 32);
    digits.m_dwDataLength = 32;
    CDBParamList params;
    params.AddText("W1");
    params.AddText("GR");
    params.AddBinary(digits);
    db().ExecuteSQL(
        "INSERT INTO \"KV_DIGITAL_CURVE\" (\"UWI\", \"ID\", \"DIGITS\") VALUES (?, ?, ?)", params);

    CDigitalCurveSet curve(nullptr);
    curve.m_pDatabase = &db();
    ASSERT_TRUE(curve.Open(CRecordset::snapshot));
    ASSERT_FALSE(curve.IsEOF());
    // A binary column gives neither value text nor a definition line, while a text column of the
    // same row is still described.
    EXPECT_EQ(std::string(curve.GetFieldValueText(IndexOf(curve, "DIGITS"))), "");
    EXPECT_EQ(std::string(curve.DescribeField(IndexOf(curve, "DIGITS"))), "");
    EXPECT_EQ(std::string(curve.DescribeField(IndexOf(curve, "ID"))), "ID. :   {S}\n");
}

TEST_P(CatalogTest, DefinitionLinesCarryTheClassLabels)
{
    m_test.CreateTable("KV_WELL");
    CDBParamList params;
    params.AddText("W1");
    params.AddText("Drill Co");
    db().ExecuteSQL("INSERT INTO \"KV_WELL\" (\"UWI\", \"AGENT\") VALUES (?, ?)", params);
    CWellSet well(nullptr);
    well.m_pDatabase = &db();
    ASSERT_TRUE(well.Open(CRecordset::snapshot));
    ASSERT_FALSE(well.IsEOF());
    // The label between ". :" and the format comes from the class, not from the database.
    EXPECT_EQ(std::string(well.DescribeField(IndexOf(well, "AGENT"))),
              "AGENT. :Drilling Contractor   {S}\n");
}

TEST_P(CatalogTest, FixedPointColumnsAreDescribedWithTheirPrecisionAndScale)
{
    // Made with plain SQL rather than the schema helpers, so the column type is what the driver
    // reports for NUMERIC(15,2).
    db().ExecuteSQL("CREATE TABLE \"KV_FIXED\" (\"DEPTH\" NUMERIC(15,2), \"NOTE\" VARCHAR(20))");
    db().ExecuteSQL("INSERT INTO \"KV_FIXED\" (\"DEPTH\", \"NOTE\") VALUES (1234.5, 'x')");
    CExtRecordset fixed(nullptr);
    fixed.m_pDatabase = &db();
    // A base CExtRecordset opened on a SELECT of its own, with no table class behind it.
    ASSERT_TRUE(fixed.Open(CRecordset::snapshot, "SELECT \"DEPTH\", \"NOTE\" FROM \"KV_FIXED\""));
    ASSERT_FALSE(fixed.IsEOF());
    CODBCFieldInfo info;
    // The described form depends on the SQL type the driver reports, so that type picks the
    // expected line.
    fixed.GetODBCFieldInfo(short{0}, info);
    if (info.m_nSQLType == SQL_NUMERIC) // psqlODBC
    {
        EXPECT_EQ(std::string(fixed.DescribeField(0)), "DEPTH. :   {F15.2}\n");
    }
    else // SQLite's driver reports a double, MariaDB's a SQL_DECIMAL: no fixed format then
    {
        EXPECT_EQ(std::string(fixed.DescribeField(0)), "DEPTH. :\n") << info.m_nSQLType;
    }
    EXPECT_EQ(std::string(fixed.DescribeField(1)), "NOTE. :   {S}\n");
}

// One instance of each CatalogTest per back end in kAllBackends.
INSTANTIATE_TEST_SUITE_P(Backends, CatalogTest, kAllBackends, BackendParamName());

} // namespace
