#include "tools/kvschema/KvSchema.h"

#include "database/tables/AllTables.h"
#include "framework/db/CDatabase.h"

#include <algorithm>
#include <utility>

namespace
{
// Text columns exchanged through a formatted number hold at most this many characters.
constexpr int kNumberTextLength = 255;
// On MariaDB a text column longer than this is a TEXT or MEDIUMTEXT, whose value InnoDB keeps
// outside the row.
constexpr int kMariaDbShortText = 255;
// A TEXT holds 65,535 bytes: a text of more characters than fit there at four bytes each (should
// the table be changed to UTF-8) is a MEDIUMTEXT.
constexpr int kMariaDbTextChars = 65535 / 4;
// InnoDB's largest row on its default 16 KB page, short columns counted at their largest size; a
// strict server refuses a table whose rows could pass it.
constexpr int kInnoDbRowLimit = 8126;
// What a column kept outside the row leaves in it, at most.
constexpr int kInnoDbOffPageBytes = 40;

struct KeyEntry
{
    const char* pszTable;
    std::vector<CString> columns;
};

const std::vector<KeyEntry>& KeyTable()
{
    static const std::vector<KeyEntry> s_keys = {
        {"KV_WELL", {"UWI"}},
        {"KV_PROJECT", {"ID"}},
        {"KV_DIGITAL_CURVE", {"UWI", "ID"}},
        {"KV_FORMATION", {"UWI", "ID"}},
        {"KV_WELL_CORE", {"UWI", "ID"}},
    };
    return s_keys;
}

template <class TSet> TableSchema DescribeTable(const char* pszTable)
{
    TSet set(nullptr);
    TableSchema table;
    table.strTable = pszTable;
    const auto columns = set.GetColumnDescs();
    table.columns.assign(columns.begin(), columns.end());
    table.keyColumns = GetPrimaryKey(table.strTable);
    return table;
}
} // namespace

std::vector<CString> GetPrimaryKey(const CString& strTable)
{
    for (const KeyEntry& entry : KeyTable())
    {
        if (strTable == entry.pszTable)
            return entry.columns;
    }
    return {};
}

std::vector<TableSchema> ListSchemaTables()
{
    std::vector<TableSchema> tables;
#define KV_DESCRIBE_TABLE(name, cls, columns) tables.push_back(DescribeTable<cls>(name));
    KV_ALL_TABLES(KV_DESCRIBE_TABLE)
#undef KV_DESCRIBE_TABLE
    return tables;
}

CString GetColumnType(const ColumnDesc& column, SchemaDialect dialect)
{
    CString strType;
    switch (column.kind)
    {
    case ColumnKind::Text:
        if (dialect == SchemaDialect::MariaDB && column.nSize > kMariaDbShortText)
            strType = column.nSize > kMariaDbTextChars ? "MEDIUMTEXT" : "TEXT";
        else
            strType.Format("VARCHAR(%d)", column.nSize);
        break;
    case ColumnKind::NumberText:
        strType.Format("VARCHAR(%d)", kNumberTextLength);
        break;
    case ColumnKind::Number:
        strType = "DOUBLE PRECISION";
        break;
    case ColumnKind::Timestamp:
        // MariaDB's TIMESTAMP holds only 1970 to 2038 and fills itself in on every update.
        strType = dialect == SchemaDialect::MariaDB ? "DATETIME" : "TIMESTAMP";
        break;
    case ColumnKind::Samples:
    case ColumnKind::LongBinary:
        // Every driver then reports the column as SQL_LONGVARBINARY.
        strType = dialect == SchemaDialect::SQLite       ? "LONGVARBINARY"
                  : dialect == SchemaDialect::PostgreSQL ? "BYTEA"
                                                         : "LONGBLOB";
        break;
    }
    return strType;
}

bool IsTooWideForInnoDbRow(const TableSchema& table)
{
    int nBytes = 0;
    for (const ColumnDesc& column : table.columns)
    {
        switch (column.kind)
        {
        case ColumnKind::Text:
            // A latin1 character is one byte, and the length takes up to two.
            nBytes += column.nSize > kMariaDbShortText ? kInnoDbOffPageBytes : column.nSize + 2;
            break;
        case ColumnKind::NumberText:
            nBytes += kNumberTextLength + 2;
            break;
        case ColumnKind::Number:
        case ColumnKind::Timestamp:
            nBytes += 8;
            break;
        case ColumnKind::Samples:
        case ColumnKind::LongBinary:
            nBytes += kInnoDbOffPageBytes;
            break;
        }
    }
    return nBytes > kInnoDbRowLimit;
}

CString QuoteIdentifier(const CString& strName)
{
    CString strQuoted = strName;
    strQuoted.Replace("\"", "\"\"");
    return "\"" + strQuoted + "\"";
}

CString NumberCheck(const CString& strColumn)
{
    return "CONSTRAINT " + QuoteIdentifier(strColumn + " must be a number") + " CHECK (typeof(" +
           QuoteIdentifier(strColumn) + ") NOT IN ('text', 'blob'))";
}

CString BuildCreateTable(const TableSchema& table, SchemaDialect dialect)
{
    CString strSql = "CREATE TABLE " + QuoteIdentifier(table.strTable) + " (";
    const bool bWideOnMariaDb = dialect == SchemaDialect::MariaDB && IsTooWideForInnoDbRow(table);
    bool bFirst = true;
    for (const ColumnDesc& column : table.columns)
    {
        strSql += bFirst ? "\n    " : ",\n    ";
        bFirst = false;
        CString strType = GetColumnType(column, dialect);
        // A short text of a table too wide for InnoDB's row is a TINYTEXT: the same 255 bytes,
        // kept outside the row when the row would pass the limit. Key columns stay VARCHAR,
        // which a key can be made of whole.
        if (bWideOnMariaDb && strType == "VARCHAR(255)" &&
            std::find(table.keyColumns.begin(), table.keyColumns.end(), column.pszName) ==
                table.keyColumns.end())
            strType = "TINYTEXT";
        strSql += QuoteIdentifier(column.pszName) + " " + strType;
        if (dialect == SchemaDialect::SQLite && column.kind == ColumnKind::Number)
            strSql += " " + NumberCheck(column.pszName);
    }
    if (!table.keyColumns.empty())
    {
        strSql += ",\n    PRIMARY KEY (";
        for (size_t i = 0; i < table.keyColumns.size(); ++i)
        {
            if (i > 0)
                strSql += ", ";
            strSql += QuoteIdentifier(table.keyColumns[i]);
        }
        strSql += ")";
    }
    strSql += "\n)";
    // The system's text is Windows-1252, which is MariaDB's and MySQL's latin1: each character is
    // one byte, as on the other back ends, whatever the server's own default is.
    if (dialect == SchemaDialect::MariaDB)
        strSql += " ENGINE=InnoDB DEFAULT CHARSET=latin1";
    return strSql;
}

std::vector<CString> BuildTableStatements(const TableSchema& table, SchemaDialect dialect)
{
    std::vector<CString> statements{BuildCreateTable(table, dialect)};
    if (dialect != SchemaDialect::PostgreSQL)
        return statements;
    for (const ColumnDesc& column : table.columns)
    {
        if (column.kind == ColumnKind::Samples)
            statements.push_back("ALTER TABLE " + QuoteIdentifier(table.strTable) +
                                 " ALTER COLUMN " + QuoteIdentifier(column.pszName) +
                                 " SET STORAGE EXTERNAL");
    }
    return statements;
}

std::vector<CString> BuildSchema(SchemaDialect dialect)
{
    std::vector<CString> statements;
    for (const TableSchema& table : ListSchemaTables())
    {
        for (CString& strStatement : BuildTableStatements(table, dialect))
            statements.push_back(std::move(strStatement));
    }
    return statements;
}

CString BuildSchemaScript(SchemaDialect dialect)
{
    CString strScript;
    if (dialect == SchemaDialect::MariaDB)
        strScript += "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES');\n\n";
    for (const CString& strStatement : BuildSchema(dialect))
        strScript += strStatement + ";\n\n";
    return strScript;
}

bool DialectForDbms(const CString& strDbmsName, SchemaDialect& dialect)
{
    CString strName = strDbmsName;
    strName.MakeUpper();
    if (strName.Find("POSTGRESQL") >= 0)
        dialect = SchemaDialect::PostgreSQL;
    else if (strName.Find("MARIADB") >= 0 || strName.Find("MYSQL") >= 0)
        dialect = SchemaDialect::MariaDB;
    else if (strName.Find("SQLITE") >= 0)
        dialect = SchemaDialect::SQLite;
    else
        return false;
    return true;
}

void CreateSchema(CDatabase& db, SchemaDialect dialect, bool bReplace)
{
    for (const TableSchema& table : ListSchemaTables())
    {
        if (bReplace)
            db.ExecuteSQL("DROP TABLE IF EXISTS " + QuoteIdentifier(table.strTable));
        for (const CString& strStatement : BuildTableStatements(table, dialect))
            db.ExecuteSQL(strStatement);
    }
}
