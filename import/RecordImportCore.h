#pragma once
// The record imports: each row of a LAS data section becomes a new row of KV_WELL_CORE,
// KV_FORMATION or KV_GEOLOGY_DESC_TEXT through the table's record class. An import that only adds
// rows commits each row, so rows stored before a failure stay stored; one that removes stored rows
// is a single transaction. The import form gathers what these functions need (connection, model,
// section, well, its two lists) and calls them; they show their boxes themselves, through the
// framework's message box, because one of them must come between two database steps.

#include "framework/core/CString.h"

#include <vector>

class CDatabase;
class CLas3;

// One field-list row as the imports read it: the target field (column 0) and the LAS column
// dropped on it (column 1, empty while the field is not mapped).
struct ImportFieldMapping
{
    CString strField;
    CString strLasColumn;
};

using ImportFieldList = std::vector<ImportFieldMapping>;

// The field of the first row whose LAS column equals the name exactly (case counts), or "" when no
// row maps it. An empty name maps nothing: it would otherwise name the first unmapped field.
CString FindMappedField(const ImportFieldList& fields, const CString& strLasColumn);

enum class RecordImportKind
{
    Cores,
    FormationTops,
    SampleDescriptions,
    CoreDescriptions
};

struct RecordImportRequest
{
    RecordImportKind kind = RecordImportKind::Cores;
    CDatabase* pDatabase = nullptr;
    CLas3* pLas = nullptr;
    CString strSection; // the section key selected in the tree
    CString strUwi;     // the chosen well
    // The LAS column list: the MNEM of each column of the section's data rows, in column order.
    std::vector<CString> lasColumns;
    ImportFieldList fields;
};

struct RecordImportResult
{
    int nStored = 0;      // rows committed
    bool bFailed = false; // stopped early by a missing required field or an error
    // The import removed stored rows (descriptions, or cores replacing a stored core) and so ran
    // as one transaction: after a failure nothing of it was kept.
    bool bAllOrNothing = false;
    bool bConnectionLost = false; // the database error was a lost connection
    CString strReason;            // why it failed: the missing field's message or DatabaseErrorText
};

// Runs one record import and shows its boxes: a missing required field ("System Message"), a
// database error (the error text, the ODBC state text as caption), and the closing box ("Database
// Message": "Imported Successfully." when rows were stored and nothing stopped the import, else
// "Import Failed."). Descriptions first delete the well's stored descriptions of their own kind;
// cores delete a stored core of the well with the same ID before adding it. Tops, and cores that
// replace no stored core, commit row by row, so rows before a failure stay; descriptions, and cores
// that replace a stored core, are one transaction, and their failed box is their only box of the
// failure: it gives the reason and says that nothing was changed. Whatever failed is rolled back
// before any box is shown. A lost connection is told in plain words, in the closing box alone
// (error icon), which then gives the driver's reason.
// Throws nothing: every database error is reported in a box.
RecordImportResult RunRecordImport(const RecordImportRequest& request);

// The DESC_TYPE of a description kind: "C" for core descriptions, "" for sample descriptions.
CString GetDescriptionType(RecordImportKind kind);

// The closing box of an import that replaces stored rows and failed, so kept nothing: the failed
// text, the reason (a missing field's message, or a database error as DatabaseErrorText gives it)
// and that nothing changed.
CString ImportFailedText(const char* pszFailed, const CString& strReason);
