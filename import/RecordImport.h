#pragma once
// What the import form hands the record and statement imports: its two lists read as the imports
// see them.

#include "import/RecordImportCore.h"

#include <vector>

class CListCtrl;

// The field-list rows: column 0 the target field, column 1 the LAS column mapped onto it.
ImportFieldList ReadImportFieldList(const CListCtrl* pList);
// The LAS column list's names (column 0), in row order, which is the column order of the data.
std::vector<CString> ReadLasColumnNames(const CListCtrl& list);
