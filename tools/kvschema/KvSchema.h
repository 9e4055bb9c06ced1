#pragma once
// CREATE TABLE statements for every table record class, made from the classes' own column lists.
// Identifiers are upper case and always quoted, so every back end keeps and reports them as the
// classes name them (some, like OFFSET, are reserved words on PostgreSQL). MariaDB and MySQL read
// the double quotes as quotes of names only with ANSI_QUOTES in their sql_mode, which the program's
// own statements need as well.

#include "database/ColumnList.h"
#include "framework/core/CString.h"

#include <vector>

enum class SchemaDialect
{
    SQLite,
    PostgreSQL,
    // MariaDB, and MySQL 8 (the same types and table options).
    MariaDB
};

struct TableSchema
{
    CString strTable;
    std::vector<ColumnDesc> columns;
    // Columns of the primary key, empty when the table has none.
    std::vector<CString> keyColumns;
};

// Every table, in the order of the table list.
std::vector<TableSchema> ListSchemaTables();

// The key columns of a table: the tables whose rows the program edits, updates or deletes through a
// record set, or whose rows are numbered within a well, have one.
std::vector<CString> GetPrimaryKey(const CString& strTable);

// The SQL type of a column on a back end.
CString GetColumnType(const ColumnDesc& column, SchemaDialect dialect);

// Whether InnoDB could refuse the table's rows as too long (on MariaDB and MySQL, latin1, 16 KB
// pages) if its short texts were VARCHAR: such a table has TINYTEXT for its non-key short texts.
bool IsTooWideForInnoDbRow(const TableSchema& table);

CString QuoteIdentifier(const CString& strName);

// SQLite keeps any value in any column: a text that is no number would be stored in a number
// column, where the servers refuse it. Its number columns therefore carry this constraint, which
// lets a number and NULL pass and refuses anything else; the column's affinity has already turned
// a number text (" 2 ", "1e3") into a number when the constraint is checked. The constraint's name
// says which column takes numbers only, and the driver reports it ("CHECK constraint failed:
// LOG_TOP_MD must be a number").
// It names the two types refused rather than the three let pass: a value's type is one of five,
// so both say the same, but SQLite compares a value with a list of two constants one by one and
// builds a lookup table for a longer list, anew for every row written and every number column,
// which made the record imports cost up to 3.6 times their instructions
// (bench/bench_recordimport.cpp).
CString NumberCheck(const CString& strColumn);

// One statement, without a trailing semicolon.
CString BuildCreateTable(const TableSchema& table, SchemaDialect dialect);

// The statements that make one table: its CREATE TABLE, and on PostgreSQL one that stores each
// samples column without compression (doubles hardly compress, and the server would spend more
// time trying than the saving is worth; see bench/bench_curveimport.cpp).
std::vector<CString> BuildTableStatements(const TableSchema& table, SchemaDialect dialect);

// The statements of every table, in the order of the table list.
std::vector<CString> BuildSchema(SchemaDialect dialect);

// The script that kvschema prints: each statement of BuildSchema followed by ";" and a blank line.
// For MariaDB and MySQL it begins with a statement that makes its session read double quotes as
// quotes of names (ANSI_QUOTES added to the session's sql_mode), so that the script loads whatever
// the server's own sql_mode is; it changes nothing for other sessions.
CString BuildSchemaScript(SchemaDialect dialect);

// The dialect of a server as its driver names it (SQL_DBMS_NAME): PostgreSQL, MariaDB or MySQL,
// SQLite. FALSE for any other server.
bool DialectForDbms(const CString& strDbmsName, SchemaDialect& dialect);

class CDatabase;

// Creates every table on an open connection. With bReplace, tables of the same names are dropped
// first (their rows are lost); without it an existing table makes the statement fail.
// Throws CDBException.
void CreateSchema(CDatabase& db, SchemaDialect dialect, bool bReplace);
