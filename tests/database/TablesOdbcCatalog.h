#pragma once
// The driver's own catalogue of a table, read with the ODBC C API. Kept apart from the framework's
// headers, which define the ODBC type names themselves.

#include <string>
#include <vector>

struct OdbcCatalogColumn
{
    std::string strName;
    short nSqlType = 0;
    long nColumnSize = 0;
};

// The columns in column order (SQLColumns); pszSchema may be NULL (any schema).
std::vector<OdbcCatalogColumn> OdbcDescribeTable(void* hdbc, const char* pszSchema,
                                                 const char* pszTable);
// The primary key columns in key order (SQLPrimaryKeys).
std::vector<std::string> OdbcPrimaryKey(void* hdbc, const char* pszSchema, const char* pszTable);

// The wide text types of the Unicode drivers, which the framework does not name.
inline constexpr short kSqlWVarchar = -9;
inline constexpr short kSqlWLongVarchar = -10;
