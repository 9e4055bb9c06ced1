// The schema made from the record classes: every class's bound columns are exactly the columns of
// the table the database reports, with matching kinds, on every back end; and the tables the
// program edits through record sets have their keys.

#include "TablesTestSupport.h"

#include "database/tables/AllTables.h"

#include "TablesOdbcCatalog.h"
#include "framework/db/CDBException.h"
#include "tests/support/QueryRows.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace
{
const char* KindName(ColumnKind kind)
{
    switch (kind)
    {
    case ColumnKind::Text:
        return "text";
    case ColumnKind::Number:
        return "number";
    case ColumnKind::NumberText:
        return "number text";
    case ColumnKind::Timestamp:
        return "timestamp";
    case ColumnKind::Samples:
        return "samples";
    case ColumnKind::LongBinary:
        return "long binary";
    }
    return "?";
}

bool IsTextType(short nType)
{
    // SQLite reports VARCHAR(40000) as SQL_LONGVARCHAR; the Unicode psqlODBC driver reports the
    // wide types.
    return nType == SQL_VARCHAR || nType == SQL_LONGVARCHAR || nType == kSqlWVarchar ||
           nType == kSqlWLongVarchar;
}

// Whether the driver's description of a column fits the kind the class binds it as.
void ExpectKindMatches(const ColumnDesc& desc, const TestDatabase::CatalogColumn& column,
                       Backend backend)
{
    SCOPED_TRACE(std::string(desc.pszName) + " (" + KindName(desc.kind) + ")");
    switch (desc.kind)
    {
    case ColumnKind::Text:
        EXPECT_TRUE(IsTextType(column.nSqlType)) << "SQL type " << column.nSqlType;
        // MariaDB's long texts are TEXT or MEDIUMTEXT, which report their type's own length.
        if (backend == Backend::MariaDB && desc.nSize > 255)
            EXPECT_GE(column.nColumnSize, desc.nSize);
        else
            EXPECT_EQ(column.nColumnSize, desc.nSize);
        break;
    case ColumnKind::NumberText:
        EXPECT_TRUE(IsTextType(column.nSqlType)) << "SQL type " << column.nSqlType;
        EXPECT_EQ(column.nColumnSize, 255);
        break;
    case ColumnKind::Number:
        // DOUBLE PRECISION: SQL_DOUBLE from SQLite and MariaDB, SQL_FLOAT from psqlODBC.
        EXPECT_TRUE(column.nSqlType == SQL_DOUBLE || column.nSqlType == SQL_FLOAT)
            << "SQL type " << column.nSqlType;
        break;
    case ColumnKind::Timestamp:
        EXPECT_TRUE(column.nSqlType == SQL_TYPE_TIMESTAMP || column.nSqlType == SQL_TIMESTAMP)
            << "SQL type " << column.nSqlType;
        break;
    case ColumnKind::Samples:
    case ColumnKind::LongBinary:
        EXPECT_EQ(column.nSqlType, SQL_LONGVARBINARY);
        break;
    }
}

std::vector<std::string> TableNames()
{
    std::vector<std::string> names;
    for (const TableSchema& table : ListSchemaTables())
        names.emplace_back(static_cast<const char*>(table.strTable));
    return names;
}

class SchemaTableTest : public TableDatabaseTest
{
};

TEST_P(SchemaTableTest, BoundColumnsAreTheTablesColumns)
{
    const CString strTable = std::get<1>(GetParam()).c_str();
    m_test.CreateTable(strTable);

    std::unique_ptr<CExtRecordset> pSet = MakeTableSet(strTable);
    ASSERT_NE(pSet, nullptr);
    const auto descs = pSet->GetColumnDescs();
    const auto columns = m_test.DescribeTable(strTable);
    ASSERT_EQ(columns.size(), descs.size());
    EXPECT_EQ(pSet->m_nFields, static_cast<int>(descs.size()));
    for (size_t i = 0; i < descs.size(); ++i)
    {
        EXPECT_EQ(columns[i].strName, descs[i].pszName) << "column " << i + 1;
        ExpectKindMatches(descs[i], columns[i], std::get<0>(GetParam()));
    }

    // The class's own statement runs against the table and returns its columns in bind order.
    pSet->m_pDatabase = &m_test.db;
    ASSERT_TRUE(pSet->Open(CRecordset::snapshot, nullptr, CRecordset::none));
    ASSERT_EQ(pSet->GetODBCFieldCount(), static_cast<short>(descs.size()));
    for (short i = 0; i < pSet->GetODBCFieldCount(); ++i)
    {
        CODBCFieldInfo info;
        pSet->GetODBCFieldInfo(i, info);
        EXPECT_EQ(info.m_strName, descs[static_cast<size_t>(i)].pszName);
    }
    EXPECT_TRUE(pSet->IsBOF() && pSet->IsEOF());
}

INSTANTIATE_TEST_SUITE_P(AllTables, SchemaTableTest,
                         testing::Combine(kAllBackends, testing::ValuesIn(TableNames())),
                         TableParamName());

class SchemaDatabaseTest : public DatabaseTest
{
};

TEST_P(SchemaDatabaseTest, KeyedTablesHaveTheirPrimaryKeys)
{
    m_test.CreateAllTables();
    struct Case
    {
        const char* pszTable;
        std::vector<CString> key;
    };
    const Case cases[] = {
        {"KV_WELL", {"UWI"}},
        {"KV_PROJECT", {"ID"}},
        {"KV_DIGITAL_CURVE", {"UWI", "ID"}},
        {"KV_FORMATION", {"UWI", "ID"}},
        {"KV_WELL_CORE", {"UWI", "ID"}},
        {"KV_LOG_LAYER", {}},
        {"KV_SYSTEM_SETUP", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTable);
        EXPECT_EQ(m_test.PrimaryKeyOf(c.pszTable), c.key);
    }
}

TEST_P(SchemaDatabaseTest, TheServerStoresSamplesUncompressed)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "only PostgreSQL compresses long values of its own accord";
    m_test.CreateAllTables();
    class CStorageSet : public CRecordset
    {
    public:
        using CRecordset::CRecordset;
        CString m_strTable;
        CString m_strColumn;
        CString m_strStorage;
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            pFX->SetFieldType(CFieldExchange::outputColumn);
            RFX_Text(pFX, "TABLE_NAME", m_strTable);
            RFX_Text(pFX, "COLUMN_NAME", m_strColumn);
            RFX_Text(pFX, "STORAGE", m_strStorage);
        }
    };
    // The long binaries of this test's tables as the server keeps them ('e' external, 'x'
    // extended: compressed).
    CStorageSet set(&db());
    set.Open(CRecordset::snapshot,
             "SELECT c.relname AS \"TABLE_NAME\", a.attname AS \"COLUMN_NAME\", "
             "a.attstorage::text AS \"STORAGE\" FROM pg_attribute a "
             "JOIN pg_class c ON c.oid = a.attrelid "
             "WHERE c.relnamespace = current_schema()::regnamespace "
             "AND a.atttypid = 'bytea'::regtype ORDER BY 1, 2");
    std::vector<std::tuple<CString, CString, CString>> found;
    for (; !set.IsEOF(); set.MoveNext())
        found.emplace_back(set.m_strTable, set.m_strColumn, set.m_strStorage);
    const std::vector<std::tuple<CString, CString, CString>> expected = {
        {"KV_DIGITAL_CURVE", "DIGITS", "e"},
        {"KV_DIGITAL_CURVE_DIGIT", "DIGITS", "e"},
        {"KV_GRAPHICS", "GRAPHIC", "x"},
    };
    EXPECT_EQ(found, expected);
}

// The script kvschema prints loads as a client sends it, statement by statement; on MariaDB also in
// a session whose sql_mode lacks ANSI_QUOTES (a server left at its defaults), since the script
// sets that for its own session first.
TEST_P(SchemaDatabaseTest, ThePrintedScriptLoadsStatementByStatement)
{
    if (GetParam() == Backend::MariaDB)
        db().ExecuteSQL("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                        "NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION'");
    const CString strScript = BuildSchemaScript(m_test.dialect);
    int nStatements = 0;
    for (int nStart = 0; nStart < strScript.GetLength();)
    {
        const int nEnd = strScript.Find(";\n\n", nStart);
        ASSERT_GT(nEnd, nStart) << "a statement without its end: " << strScript.Mid(nStart);
        db().ExecuteSQL(strScript.Mid(nStart, nEnd - nStart));
        ++nStatements;
        nStart = nEnd + 3;
    }
    EXPECT_EQ(nStatements, static_cast<int>(BuildSchema(m_test.dialect).size()) +
                               (GetParam() == Backend::MariaDB ? 1 : 0));
    for (const TableSchema& table : ListSchemaTables())
        EXPECT_EQ(m_test.DescribeTable(table.strTable).size(), table.columns.size())
            << static_cast<const char*>(table.strTable);
}

// A number column of the sample database takes numbers, number texts and NULL, and refuses a word,
// on every back end: the servers by the column's type, SQLite by the tables' own constraint, which
// names the column. The values are sent as the imports send them: as text,
// declared of the column's own SQL type. Text columns, those holding a number's text among them,
// keep any text as it stands.
TEST_P(SchemaDatabaseTest, NumberColumnsTakeNumberTextsAndRefuseWords)
{
    m_test.CreateAllTables();
    FillSampleRows(db());
    struct Case
    {
        const char* pszTable;
        const char* pszColumn;
        const char* pszValue;  // nullptr: NULL
        const char* pszStored; // nullptr: refused
    };
    const Case cases[] = {
        {"KV_FORMATION", "LOG_TOP_MD", "1.5", "1.5"},
        {"KV_FORMATION", "LOG_TOP_MD", " 2 ", "2"},
        {"KV_FORMATION", "LOG_TOP_MD", "1e3", "1000"},
        {"KV_FORMATION", "LOG_TOP_MD", "-999.25", "-999.25"},
        {"KV_FORMATION", "LOG_TOP_MD", nullptr, ""},
        {"KV_FORMATION", "LOG_TOP_MD", "Viking", nullptr},
        {"KV_FORMATION", "LOG_TOP_MD", "", nullptr},
        // Texts only partly a number: MariaDB's driver reports its server's refusal of these as a
        // success.
        {"KV_FORMATION", "LOG_TOP_MD", "12abc", nullptr},
        {"KV_FORMATION", "LOG_TOP_MD", "1,5", nullptr},
        {"KV_FORMATION", "LOG_TOP_MD", "642 m", nullptr},
        // A number column of no decimals.
        {"KV_FORMATION", "SEQ_NO", "3", "3"},
        {"KV_FORMATION", "SEQ_NO", "2.5", "2.5"},
        {"KV_FORMATION", "SEQ_NO", "Basal Quartz", nullptr},
        {"KV_FORMATION", "SEQ_NO", "7th", nullptr},
        {"KV_FORMATION", "FORMATION", "Viking", "Viking"},
        {"KV_FORMATION", "FORMATION", "1.5e0", "1.5e0"},
        {"KV_FORMATION", "ALIGNMENT", "Colony", "Colony"},
        {"KV_DIGITAL_CURVE", "NULL_VALUE", "-999.25", "-999.25"},
        {"KV_DIGITAL_CURVE", "NULL_VALUE", "none", nullptr},
        {"KV_DIRECTIONAL_SURVEY_POINT", "MEASURED_DEPTH", "deep", nullptr},
        {"KV_WELL", "KB_ELEV", "high", nullptr},
    };
    for (const Case& c : cases)
    {
        CString strTrace;
        strTrace.Format("%s.%s = %s%s%s", c.pszTable, c.pszColumn, c.pszValue ? "'" : "",
                        c.pszValue ? c.pszValue : "NULL", c.pszValue ? "'" : "");
        SCOPED_TRACE(static_cast<const char*>(strTrace));
        // The column's SQL type as the imports learn it, from the table's record object.
        std::unique_ptr<CExtRecordset> pSet = MakeTableSet(c.pszTable);
        ASSERT_NE(pSet, nullptr);
        pSet->m_pDatabase = &db();
        pSet->Open(CRecordset::snapshot, nullptr, CRecordset::none);
        CDBParamList::Value value;
        for (short i = 0; i < pSet->GetODBCFieldCount(); ++i)
        {
            CODBCFieldInfo info;
            pSet->GetODBCFieldInfo(i, info);
            if (info.m_strName == c.pszColumn)
                value.nSqlType = info.m_nSQLType;
        }
        pSet->Close();
        ASSERT_NE(value.nSqlType, 0);
        if (c.pszValue)
        {
            value.kind = CDBParamList::Kind::Text;
            value.strText = c.pszValue;
        }
        CDBParamList params;
        params.Add(value);
        params.AddText(kSampleUwi);
        const CString strColumn = QuoteIdentifier(c.pszColumn);
        const CString strTable = QuoteIdentifier(c.pszTable);
        const CString strQuery = "SELECT DISTINCT " + strColumn + " FROM " + strTable +
                                 " WHERE \"UWI\" = '" + kSampleUwi + "'";
        const Table before = QueryRows(db(), strQuery);
        ASSERT_FALSE(before.empty());
        CString strError;
        try
        {
            db().ExecuteSQL("UPDATE " + strTable + " SET " + strColumn + " = ? WHERE \"UWI\" = ?",
                            params);
        }
        catch (const CDBException& e)
        {
            strError = e.m_strError;
        }
        if (c.pszStored)
        {
            EXPECT_EQ(strError, "");
            EXPECT_EQ(QueryRows(db(), strQuery), (Table{{c.pszStored}}));
        }
        else
        {
            EXPECT_NE(strError, "");
            if (GetParam() == Backend::SQLite)
            {
                EXPECT_NE(strError.Find(CString(c.pszColumn) + " must be a number"), -1)
                    << strError;
            }
            EXPECT_EQ(QueryRows(db(), strQuery), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaDatabaseTest, kAllBackends, BackendParamName());

TEST(SchemaStatements, EveryTableIsListedOnceWithColumns)
{
    std::set<CString> seen;
    for (const TableSchema& table : ListSchemaTables())
    {
        SCOPED_TRACE(static_cast<const char*>(table.strTable));
        EXPECT_TRUE(seen.insert(table.strTable).second) << "listed twice";
        EXPECT_FALSE(table.columns.empty());
        EXPECT_TRUE(table.strTable.Left(3) == "KV_");
    }
}

TEST(SchemaStatements, IdentifiersAreQuotedAndTypesFollowTheBackEnd)
{
    struct Case
    {
        SchemaDialect dialect;
        const char* pszTable;
        std::vector<const char*> fragments;
    };
    const Case cases[] = {
        {SchemaDialect::PostgreSQL,
         "KV_RCH_FONTS",
         {"CREATE TABLE \"KV_RCH_FONTS\" (", "\"OFFSET\" DOUBLE PRECISION"}},
        {SchemaDialect::PostgreSQL, "KV_GRAPHICS", {"\"GRAPHIC\" BYTEA"}},
        {SchemaDialect::SQLite, "KV_GRAPHICS", {"\"GRAPHIC\" LONGVARBINARY"}},
        {SchemaDialect::SQLite,
         "KV_DIGITAL_CURVE",
         {"\"DIGITS\" LONGVARBINARY", "PRIMARY KEY (\"UWI\", \"ID\")"}},
        {SchemaDialect::PostgreSQL,
         "KV_WELL",
         {"\"REMARK\" VARCHAR(40000)", "\"SPUD_DATE\" TIMESTAMP", "PRIMARY KEY (\"UWI\")"}},
        {SchemaDialect::SQLite,
         "KV_FORMATION",
         {"\"ALIGNMENT\" VARCHAR(255),",
          "\"AGE\" DOUBLE PRECISION CONSTRAINT \"AGE must be a number\" "
          "CHECK (typeof(\"AGE\") NOT IN ('text', 'blob')),"}},
        {SchemaDialect::MariaDB, "KV_GRAPHICS", {"\"GRAPHIC\" LONGBLOB"}},
        {SchemaDialect::MariaDB,
         "KV_DIGITAL_CURVE",
         {"\"DIGITS\" LONGBLOB", "PRIMARY KEY (\"UWI\", \"ID\")",
          "\n) ENGINE=InnoDB DEFAULT CHARSET=latin1"}},
        // Too wide for InnoDB's row with VARCHARs: short texts are TINYTEXT, but not the key.
        {SchemaDialect::MariaDB,
         "KV_WELL",
         {"\"UWI\" VARCHAR(255)", "\"OPERATOR\" TINYTEXT", "\"REMARK\" MEDIUMTEXT",
          "\"SPUD_DATE\" DATETIME", "PRIMARY KEY (\"UWI\")"}},
        {SchemaDialect::MariaDB,
         "KV_FORMATION",
         {"\"ALIGNMENT\" VARCHAR(255)", "\"AGE\" DOUBLE PRECISION"}},
    };
    const auto tables = ListSchemaTables();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTable);
        auto it = std::find_if(tables.begin(), tables.end(),
                               [&](const TableSchema& t) { return t.strTable == c.pszTable; });
        ASSERT_NE(it, tables.end());
        const CString strSql = BuildCreateTable(*it, c.dialect);
        for (const char* pszFragment : c.fragments)
            EXPECT_GE(strSql.Find(pszFragment), 0) << pszFragment << "\nin\n"
                                                   << static_cast<const char*>(strSql);
    }
}

TEST(SchemaStatements, SamplesAreStoredUncompressedOnPostgreSQLOnly)
{
    const CString strExternal = "ALTER COLUMN \"DIGITS\" SET STORAGE EXTERNAL";
    for (const TableSchema& table : ListSchemaTables())
    {
        SCOPED_TRACE(static_cast<const char*>(table.strTable));
        const bool bSamples =
            std::any_of(table.columns.begin(), table.columns.end(),
                        [](const ColumnDesc& c) { return c.kind == ColumnKind::Samples; });
        const auto pg = BuildTableStatements(table, SchemaDialect::PostgreSQL);
        ASSERT_FALSE(pg.empty());
        EXPECT_EQ(pg[0], BuildCreateTable(table, SchemaDialect::PostgreSQL));
        // A picture (KV_GRAPHICS) may compress well: only the samples columns are changed.
        EXPECT_EQ(pg.size(), bSamples ? 2u : 1u);
        if (bSamples)
        {
            EXPECT_EQ(pg[1], "ALTER TABLE \"" + table.strTable + "\" " + strExternal);
        }
        for (SchemaDialect dialect : {SchemaDialect::SQLite, SchemaDialect::MariaDB})
        {
            const auto statements = BuildTableStatements(table, dialect);
            ASSERT_EQ(statements.size(), 1u);
            EXPECT_EQ(statements[0], BuildCreateTable(table, dialect));
        }
    }
}

TEST(SchemaStatements, TheDialectFollowsTheServerTheDriverNames)
{
    const struct
    {
        const char* pszDbms;
        bool bKnown;
        SchemaDialect dialect;
    } cases[] = {
        {"PostgreSQL", true, SchemaDialect::PostgreSQL},
        {"MariaDB", true, SchemaDialect::MariaDB},
        {"MySQL", true, SchemaDialect::MariaDB},
        {"SQLite", true, SchemaDialect::SQLite},
        {"Microsoft SQL Server", false, SchemaDialect::SQLite},
        {"", false, SchemaDialect::SQLite},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDbms);
        SchemaDialect dialect = SchemaDialect::SQLite;
        EXPECT_EQ(DialectForDbms(c.pszDbms, dialect), c.bKnown);
        EXPECT_EQ(dialect, c.dialect);
    }
}

// SQLite would keep a text in a number column: there each number column, and no other, takes
// numbers only. The servers refuse such a text by the column's type.
TEST(SchemaStatements, OnSQLiteEveryNumberColumnAndNoOtherTakesNumbersOnly)
{
    for (const TableSchema& table : ListSchemaTables())
    {
        SCOPED_TRACE(static_cast<const char*>(table.strTable));
        const std::string strSql = BuildCreateTable(table, SchemaDialect::SQLite).Str();
        size_t nChecks = 0;
        for (size_t nAt = strSql.find("CHECK"); nAt != std::string::npos;
             nAt = strSql.find("CHECK", nAt + 1))
            ++nChecks;
        size_t nNumbers = 0;
        for (const ColumnDesc& column : table.columns)
        {
            if (column.kind != ColumnKind::Number)
                continue;
            ++nNumbers;
            const CString strColumn = QuoteIdentifier(column.pszName) + " DOUBLE PRECISION " +
                                      NumberCheck(column.pszName);
            // The column's whole definition: a comma or the table's end follows.
            const size_t nAt = strSql.find(strColumn.Str());
            ASSERT_NE(nAt, std::string::npos) << column.pszName;
            EXPECT_TRUE(strSql.compare(nAt + strColumn.GetLength(), 1, ",") == 0 ||
                        strSql.compare(nAt + strColumn.GetLength(), 2, "\n)") == 0)
                << column.pszName;
        }
        EXPECT_EQ(nChecks, nNumbers);
        for (SchemaDialect dialect : {SchemaDialect::PostgreSQL, SchemaDialect::MariaDB})
            EXPECT_EQ(BuildCreateTable(table, dialect).Find("CHECK"), -1);
    }
}

TEST(SchemaStatements, TablesWithoutKeyGetNoKeyClause)
{
    for (const TableSchema& table : ListSchemaTables())
    {
        const bool bKeyClause =
            BuildCreateTable(table, SchemaDialect::SQLite).Find("PRIMARY KEY") >= 0;
        EXPECT_EQ(bKeyClause, !table.keyColumns.empty())
            << static_cast<const char*>(table.strTable);
    }
}
} // namespace
