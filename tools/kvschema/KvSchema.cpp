#include "tools/kvschema/KvSchema.h"

#include "database/tables/AllTables.h"
#include "framework/db/CDatabase.h"

#include <utility>

namespace
{
// Text columns exchanged through a formatted number hold at most this many characters.
constexpr int kNumberTextLength = 255;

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
        strType.Format("VARCHAR(%d)", column.nSize);
        break;
    case ColumnKind::NumberText:
        strType.Format("VARCHAR(%d)", kNumberTextLength);
        break;
    case ColumnKind::Number:
        strType = "DOUBLE PRECISION";
        break;
    case ColumnKind::Timestamp:
        strType = "TIMESTAMP";
        break;
    case ColumnKind::Samples:
    case ColumnKind::LongBinary:
        // Both drivers then report the column as SQL_LONGVARBINARY.
        strType = dialect == SchemaDialect::SQLite ? "LONGVARBINARY" : "BYTEA";
        break;
    }
    return strType;
}

CString QuoteIdentifier(const CString& strName)
{
    CString strQuoted = strName;
    strQuoted.Replace("\"", "\"\"");
    return "\"" + strQuoted + "\"";
}

CString BuildCreateTable(const TableSchema& table, SchemaDialect dialect)
{
    CString strSql = "CREATE TABLE " + QuoteIdentifier(table.strTable) + " (";
    bool bFirst = true;
    for (const ColumnDesc& column : table.columns)
    {
        strSql += bFirst ? "\n    " : ",\n    ";
        bFirst = false;
        strSql += QuoteIdentifier(column.pszName) + " " + GetColumnType(column, dialect);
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
