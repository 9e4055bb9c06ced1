#pragma once
// The statement imports: survey groups, survey points, DST jobs and DST periods. Each LAS data row
// becomes one INSERT into the target table, after the stored rows it replaces (chosen by the
// table's key columns) were deleted; the table's columns and their SQL types come from the
// database. Every value, the well's UWI and the key values included, travels as a parameter. The
// deletes and inserts of one import are one transaction: it is stored whole or not at all.

#include "import/RecordImportCore.h"
#include "lasfile/Clas3DataSection.h"

#include "framework/core/CStringArray.h"

class CDatabase;
class CLas3;

// The key columns of a data type's table (1 survey groups, 2 survey points, 5 DST jobs, 6 DST
// periods); FALSE, leaving the array alone, for any other type.
BOOL GetStatementKeyColumns(int nDataType, CStringArray& arrKeyColumns);

// The first data set of the family holding a column of that data section (exact name); NULL when
// none does or there is no family.
Clas3ColumnSet* FindDataSetByName(const Clas3DataSection* pFamily, const CString& strName);
// The first definition set of the family holding a definition of that section (exact name).
Clas3DefinitionSet* FindDefinitionSetByName(const Clas3DataSection* pFamily,
                                            const CString& strName);

// Kinds of result-set columns by their ODBC type, ODBC 2 and ODBC 3 codes alike.
bool IsTextSqlType(int nSqlType);
bool IsTimestampSqlType(int nSqlType);

struct StatementImportRequest
{
    CDatabase* pDatabase = nullptr;
    CLas3* pLas = nullptr;
    CString strSection;     // the section key selected in the tree
    CString strUwi;         // the chosen well
    CString strTargetTable; // the data type's table
    CStringArray keyColumns;
    ImportFieldList fields;
};

enum class StatementImportOutcome
{
    NotRun,    // no data or definition set, or no record class for the table: nothing shown
    Succeeded, // "Imported Successfully"
    Failed     // a database error: "Import Failed"
};

struct StatementImportResult
{
    StatementImportOutcome outcome = StatementImportOutcome::NotRun;
    // Rows inserted and delete statements run; both 0 after a failure, which keeps nothing.
    int nInserted = 0;
    int nDeletes = 0;
};

// Runs one statement import. strGroup and strTestNo come in as the texts of the group and test
// number combos and leave as the key values of the last row read. A box shows each delete
// statement with its values, all of them before the transaction starts, so that no box waits while
// the import holds locks. A database error rolls the transaction back and is told once, in the
// closing box (caption "Import Message"), with the reason (a lost connection in plain words) and
// that nothing was changed. Each distinct key's stored rows are deleted once per import, so a key
// that comes back keeps the rows just imported for it.
// Throws nothing: every database error is reported in a box.
StatementImportResult RunStatementImport(const StatementImportRequest& request, CString& strGroup,
                                         CString& strTestNo);
