#pragma once
// The ODBC names that the system's record classes use, without the ODBC headers themselves: the
// layers above framework/db never see <sql.h>. The values are ODBC's own. The macros are spelled
// exactly as the driver manager's headers spell them, so a framework/db source that includes those
// headers first (through OdbcApi.h) sees identical definitions.

#include <cstdint>

#ifndef __SQLTYPES_H
#define WELVETRIX_OWN_TIMESTAMP_STRUCT 1
typedef struct tagTIMESTAMP_STRUCT
{
    std::int16_t year;
    std::uint16_t month;
    std::uint16_t day;
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::uint32_t fraction; // billionths of a second
} TIMESTAMP_STRUCT;
#endif

using RETCODE = short;

// Return codes.
#define SQL_SUCCESS 0
#define SQL_SUCCESS_WITH_INFO 1
#define SQL_NO_DATA 100
#define SQL_ERROR (-1)
#define SQL_INVALID_HANDLE (-2)
#define SQL_STILL_EXECUTING 2
#define SQL_NEED_DATA 99

// Length indicator of a NULL value, and of a value whose length the driver cannot tell.
#define SQL_NULL_DATA (-1)
#define SQL_NO_TOTAL (-4)

// SQL data types.
#define SQL_CHAR 1
#define SQL_NUMERIC 2
#define SQL_DECIMAL 3
#define SQL_INTEGER 4
#define SQL_SMALLINT 5
#define SQL_FLOAT 6
#define SQL_REAL 7
#define SQL_DOUBLE 8
#define SQL_DATETIME 9
#define SQL_VARCHAR 12
#define SQL_TYPE_DATE 91
#define SQL_TYPE_TIME 92
#define SQL_TYPE_TIMESTAMP 93
#define SQL_DATE 9
#define SQL_TIME 10
#define SQL_TIMESTAMP 11
#define SQL_LONGVARCHAR (-1)
#define SQL_BINARY (-2)
#define SQL_VARBINARY (-3)
#define SQL_LONGVARBINARY (-4)
#define SQL_BIGINT (-5)
#define SQL_TINYINT (-6)
#define SQL_BIT (-7)

// Fetch directions.
#define SQL_FETCH_NEXT 1
#define SQL_FETCH_FIRST 2
#define SQL_FETCH_LAST 3
#define SQL_FETCH_PRIOR 4
#define SQL_FETCH_ABSOLUTE 5
#define SQL_FETCH_RELATIVE 6

// True for the SQL types whose values the framework exchanges as bytes (binary, varbinary,
// long varbinary: drivers report any of the three for a blob column).
inline bool IsBinarySqlType(int nSqlType)
{
    return nSqlType == SQL_BINARY || nSqlType == SQL_VARBINARY || nSqlType == SQL_LONGVARBINARY;
}
