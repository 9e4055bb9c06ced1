#pragma once
// Private to framework/db: the ODBC headers and the one checker every ODBC call goes through.
// Include this before any framework/db header so the ODBC definitions come first.

// The framework's own Windows-style names come first; the driver manager's headers are told so and
// get only the few extra names they need, of the sizes they expect on this platform.
#include "framework/core/WinTypes.h"

#define ALREADY_HAVE_WINDOWS_TYPE 1
#define FAR
#define CALLBACK
#define SQL_API
typedef void* HWND;
typedef char CHAR;
typedef unsigned short WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef DWORD* LPDWORD;
typedef void* HINSTANCE;
typedef unsigned char UCHAR;
typedef signed char SCHAR;
typedef SCHAR SQLSCHAR;
typedef int SDWORD;
typedef unsigned int UDWORD;
typedef signed short int SWORD;
typedef unsigned short int UWORD;
typedef signed long SLONG;
typedef signed short SSHORT;
typedef unsigned short USHORT;
typedef double SDOUBLE;
typedef double LDOUBLE;
typedef float SFLOAT;
typedef void* PTR;
typedef signed short RETCODE;
typedef void* SQLHWND;

#include <sql.h>
#include <sqlext.h>

#include "framework/db/DbTypes.h"

#ifdef WELVETRIX_OWN_TIMESTAMP_STRUCT
#error "OdbcApi.h must be included before the other framework/db headers"
#endif

#include "framework/db/CDBException.h"
#include "framework/db/CDBParamList.h"

// Throws CDBException when rc is not a success, or is a success the driver reported for a call the
// server refused (the MariaDB driver's SQL_SUCCESS_WITH_INFO for a refusal of state class 01). A
// failure's diagnostic records are read once, all of them, for its exception: nanodbc found the
// PostgreSQL and SQLite drivers misbehaving under unixODBC when they are read again. A success with
// information from the MariaDB driver has its first record read once more before that, to tell a
// refusal from a warning; that driver keeps its records as they are, so both reads give the same
// (the refused "Data truncated" of the import tests reads whole in the exception). SQL_NO_DATA
// passes when bNoDataIsSuccess is set.
void OdbcCheck(SQLRETURN rc, SQLSMALLINT nHandleType, SQLHANDLE h, const char* pszCallSite,
               bool bNoDataIsSuccess = false);

// The ODBC drivers whose ways the framework must know. A connection's driver is told from the
// driver itself (SQL_DRIVER_NAME, the file name of its library), whatever the data source is
// called.
enum class OdbcDriver
{
    Other,
    // psqlODBC (psqlodbcw.so, psqlodbca.so).
    PsqlOdbc,
    // The MariaDB driver, Connector/ODBC (libmaodbc.so).
    MariaDb,
    // The SQLite 3 driver (libsqlite3odbc.so, any version suffix).
    SQLite,
};
// The driver of a connection: the one found when it was registered, else asked of the driver now
// (Other when it does not say).
OdbcDriver OdbcGetDriver(SQLHDBC hdbc);

// Remembers the statement the program runs on hstmt, with the values of its markers, until the
// handle is freed or another statement is run on it: an exception of the handle carries it
// (CDBException::m_statementsSent).
void OdbcRememberStatement(SQLHSTMT hstmt, const CString& strSQL, const CDBParamList& params);

// Whether a failure tells that the connection's session ended: the driver, asked, says that the
// connection is dead, or the failure is psqlODBC's own report of a connection that failed (native
// codes 26, 34 and 35; any error the server raised is its 1).
bool OdbcIsSessionEndedReport(bool bConnectionDead, OdbcDriver driver, long nNativeError);

// Allocates a statement on an open connection and remembers which connection it belongs to, so
// that a failure of the statement can tell a connection that is gone. Throws CDBException, without
// asking the driver, when the connection's session is known to have ended.
SQLHSTMT OdbcAllocStatement(SQLHDBC hdbc, const char* pszCallSite);
// Remembers an open connection for the same purpose, with its driver (forgotten when its handle is
// freed).
void OdbcRegisterConnection(SQLHDBC hdbc, OdbcDriver driver);

// Builds the exception for a failed call from the handle's diagnostics (read once). A statement's
// or an open connection's failure then asks the driver whether the connection's session ended
// (SQL_ATTR_CONNECTION_DEAD, and psqlODBC's own codes for a connection that failed). Once a
// connection's session is found ended (CDBException::IsSessionEnded), every later failure of it or
// of its statements is that first failure again, until the connection's handle is freed.
CDBException OdbcMakeException(SQLRETURN rc, SQLSMALLINT nHandleType, SQLHANDLE h,
                               const char* pszCallSite);

// Reads a character column of the statement's current row whole, in pieces as long as it takes.
// bNull tells a null (strValue is then empty). Throws CDBException.
void OdbcReadText(SQLHSTMT hstmt, SQLUSMALLINT nColumn, CString& strValue, bool& bNull,
                  const char* pszCallSite);

inline bool OdbcSucceeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}
