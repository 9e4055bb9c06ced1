#pragma once
// The database exception. Like every framework exception it is thrown by value and caught by
// reference: catch (const CDBException& e). Nothing is allocated for the catcher to delete.

#include "framework/core/CException.h"
#include "framework/db/DbTypes.h"

// Return codes of failures that the framework finds itself (no driver involved).
inline constexpr RETCODE AFX_SQL_ERROR = 1000;
inline constexpr RETCODE AFX_SQL_ERROR_ILLEGAL_MODE = AFX_SQL_ERROR + 1;
inline constexpr RETCODE AFX_SQL_ERROR_NO_DATA_FOUND = AFX_SQL_ERROR + 2;
inline constexpr RETCODE AFX_SQL_ERROR_NO_ROWS_AFFECTED = AFX_SQL_ERROR + 3;
inline constexpr RETCODE AFX_SQL_ERROR_MULTIPLE_ROWS_AFFECTED = AFX_SQL_ERROR + 4;
inline constexpr RETCODE AFX_SQL_ERROR_NO_PRIMARY_KEY = AFX_SQL_ERROR + 5;
inline constexpr RETCODE AFX_SQL_ERROR_DATABASE_NOT_OPEN = AFX_SQL_ERROR + 6;
inline constexpr RETCODE AFX_SQL_ERROR_RECORDSET_NOT_OPEN = AFX_SQL_ERROR + 7;
inline constexpr RETCODE AFX_SQL_ERROR_FIELD_NOT_FOUND = AFX_SQL_ERROR + 8;
inline constexpr RETCODE AFX_SQL_ERROR_PARAMETER_MISMATCH = AFX_SQL_ERROR + 9;
inline constexpr RETCODE AFX_SQL_ERROR_TRANSACTION_FAILED = AFX_SQL_ERROR + 10;
inline constexpr RETCODE AFX_SQL_ERROR_NO_CURRENT_RECORD = AFX_SQL_ERROR + 11;
inline constexpr RETCODE AFX_SQL_ERROR_RECORDSET_READONLY = AFX_SQL_ERROR + 12;

class CDBException : public CException
{
public:
    CDBException() = default;
    // A failure the framework found itself: the text says what, the call site where.
    CDBException(RETCODE nRetCode, const CString& strError, const CString& strCallSite);

    // The error text: the driver's message(s), one per line, each ending with "\n".
    CString GetErrorText() const override { return m_strError; }

    // Whether the error means the connection itself is gone, so that no later statement on it can
    // succeed: an SQLSTATE of class 08 (connection exception), a PostgreSQL server that ended the
    // session (57P01 by an administrator or a shutdown, 57P02 after a crash, 57P04 its database
    // dropped, 57P05 and 25P03 idle too long), the MariaDB or MySQL client library's own codes for
    // a session the server ended (KILL, wait_timeout: the next statement cannot be written or its
    // answer read), or the SQLite driver's database file lost or no longer writable (moved,
    // deleted, replaced, read-only, unreadable).
    BOOL IsConnectionLost() const;
    // Whether the connection is lost for good: the server ended the session or the network is
    // gone, so that the connection can never work again. A SQLite file that was lost (moved,
    // made read-only) may come back, and the connection with it.
    BOOL IsSessionEnded() const;
    // Whether an SQLSTATE is one of a lost connection (class 08, 57P01, 57P02, 57P04, 57P05,
    // 25P03).
    static BOOL IsConnectionLostState(const CString& strSqlState);

    RETCODE m_nRetCode = SQL_SUCCESS;
    CString m_strError;
    // "State:<SQLSTATE>,Native:<code>,Origin:<driver prefix>" of the first diagnostic record.
    CString m_strStateNativeOrigin;
    // The first diagnostic's five-character SQLSTATE ("" for failures found by the framework).
    CString m_strSqlState;
    long m_nNativeError = 0;
    // A later diagnostic record said that the connection is gone (a driver may first report the
    // statement it could not run, such as psqlODBC's "internal SAVEPOINT failed").
    BOOL m_bLaterRecordLostConnection = FALSE;
    // The driver said, when asked after the failure, that the connection is dead.
    BOOL m_bConnectionDead = FALSE;
    // The ODBC call and the framework operation that failed, e.g. "SQLExecute in
    // CRecordset::Update".
    CString m_strCallSite;
};

[[noreturn]] void AfxThrowDBException(RETCODE nRetCode, const CString& strError,
                                      const CString& strCallSite);
