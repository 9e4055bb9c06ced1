/*
 * Reads a table's column list and primary key straight from the ODBC driver's catalogue functions.
 * Both readers allocate a statement on the caller's connection handle, run one catalogue call,
 * fetch each row with SQLGetData and free the statement. If allocation or the catalogue call
 * fails, the result is an empty vector plus a recorded test failure.
 */
#include "TablesOdbcCatalog.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <utility>

namespace
{
SQLHSTMT AllocStatement(void* hdbc)
{
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(hdbc), &hstmt)))
    {
        ADD_FAILURE() << "SQLAllocHandle failed";
        return SQL_NULL_HSTMT;
    }
    return hstmt;
}

// The catalogue functions take non-const SQLCHAR pointers, so the const is cast away for these
// input arguments.
SQLCHAR* Text(const char* psz)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(psz));
}
} // namespace

std::vector<OdbcCatalogColumn> OdbcDescribeTable(void* hdbc, const char* pszSchema,
                                                 const char* pszTable)
{
    std::vector<OdbcCatalogColumn> columns;
    SQLHSTMT hstmt = AllocStatement(hdbc);
    if (hstmt == SQL_NULL_HSTMT)
        return columns;
    // A null schema is passed as a null pointer with length 0, which leaves the schema
    // unrestricted.
    SQLRETURN rc = SQLColumns(hstmt, nullptr, 0, Text(pszSchema), pszSchema ? SQL_NTS : 0,
                              Text(pszTable), SQL_NTS, nullptr, 0);
    EXPECT_TRUE(SQL_SUCCEEDED(rc)) << "SQLColumns failed";
    while (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(hstmt)))
    {
        char szName[256] = {};
        SQLLEN nInd = 0;
        SQLSMALLINT nType = 0;
        SQLINTEGER nSize = 0;
        // Result columns 4, 5 and 7 are COLUMN_NAME, DATA_TYPE and COLUMN_SIZE. The three calls
        // share one indicator, so after the last call it holds the size's indicator, which is what
        // the NULL test below reads.
        SQLGetData(hstmt, 4, SQL_C_CHAR, szName, sizeof(szName), &nInd);
        SQLGetData(hstmt, 5, SQL_C_SSHORT, &nType, 0, &nInd);
        SQLGetData(hstmt, 7, SQL_C_SLONG, &nSize, 0, &nInd);
        columns.push_back({szName, nType, nInd == SQL_NULL_DATA ? 0 : static_cast<long>(nSize)});
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
    return columns;
}

std::vector<std::string> OdbcPrimaryKey(void* hdbc, const char* pszSchema, const char* pszTable)
{
    std::vector<std::pair<int, std::string>> keys;
    SQLHSTMT hstmt = AllocStatement(hdbc);
    if (hstmt == SQL_NULL_HSTMT)
        return {};
    SQLRETURN rc = SQLPrimaryKeys(hstmt, nullptr, 0, Text(pszSchema), pszSchema ? SQL_NTS : 0,
                                  Text(pszTable), SQL_NTS);
    EXPECT_TRUE(SQL_SUCCEEDED(rc)) << "SQLPrimaryKeys failed";
    while (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(hstmt)))
    {
        char szName[256] = {};
        SQLLEN nInd = 0;
        SQLSMALLINT nSeq = 0;
        SQLGetData(hstmt, 4, SQL_C_CHAR, szName, sizeof(szName), &nInd);
        SQLGetData(hstmt, 5, SQL_C_SSHORT, &nSeq, 0, &nInd);
        keys.emplace_back(nSeq, szName);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
    // Pairs sort by KEY_SEQ first, so driver rows (2,"B"),(1,"A") come out as A, B.
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> columns;
    for (auto& key : keys)
        columns.push_back(std::move(key.second));
    return columns;
}
