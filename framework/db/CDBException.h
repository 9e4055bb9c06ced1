#pragma once
// The database exception. Like every framework exception it is thrown by value and caught by
// reference: catch (const CDBException& e). Nothing is allocated for the catcher to delete.

#include "framework/core/CException.h"
#include "framework/db/DbTypes.h"

#include <vector>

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

// A statement the program sent, kept so that its error can tell the driver's words from what the
// driver repeats of the statement: the text with its "?" markers, and each marker's value.
struct CDBStatementSent
{
    struct Value
    {
        // The value as text (a number's digits, a time as "YYYY-MM-DD HH:MM:SS"); empty for NULL
        // and for bytes, which a driver writes as hexadecimal digits.
        CString strText;
        bool bNull = false;
        bool bBytes = false;
    };
    CString strSQL;
    std::vector<Value> values;
};

class CDBException : public CException
{
public:
    CDBException() = default;
    // A failure the framework found itself: the text says what, the call site where.
    CDBException(RETCODE nRetCode, const CString& strError, const CString& strCallSite);

    // The error text: the driver's message(s), one per line, each ending with "\n".
    CString GetErrorText() const override { return m_strError; }

    // Whether no later statement on the connection can succeed for now: its session ended
    // (IsSessionEnded), or the database file of an embedded database cannot be read or written
    // (IsDatabaseFileUnusable).
    BOOL IsConnectionLost() const;
    // Whether the connection's session ended for good (the server ended it, or the network to it
    // is gone), so that the connection can never work again: the driver said so after the
    // failure (m_bSessionEnded). The SQLSTATE alone cannot tell it: a server raises states of
    // class 08 (connection exception) and even 57P01 from a function or a procedure while the
    // session lives on, and the drivers report a session the server really ended under general
    // states (HY000, HY018) as often as under 08S01.
    BOOL IsSessionEnded() const;
    // Whether the SQLite driver found the database file gone or unusable (moved, deleted,
    // replaced, read-only, unreadable). The connection works again once the file is back.
    BOOL IsDatabaseFileUnusable() const;

    RETCODE m_nRetCode = SQL_SUCCESS;
    CString m_strError;
    // "State:<SQLSTATE>,Native:<code>,Origin:<driver prefix>" of the first diagnostic record.
    CString m_strStateNativeOrigin;
    // The first diagnostic's five-character SQLSTATE ("" for failures found by the framework).
    CString m_strSqlState;
    long m_nNativeError = 0;
    // The driver said, after the failure, that the connection's session ended: asked, it said
    // that the connection is dead, or the failure is its own report of a connection that failed.
    BOOL m_bSessionEnded = FALSE;
    // The statement the failed call ran, when it ran one of the program's (none for a failure of
    // the connection itself): a driver may repeat it, whole or in part, in its text.
    std::vector<CDBStatementSent> m_statementsSent;
    // The ODBC call and the framework operation that failed, e.g. "SQLExecute in
    // CRecordset::Update".
    CString m_strCallSite;
};

[[noreturn]] void AfxThrowDBException(RETCODE nRetCode, const CString& strError,
                                      const CString& strCallSite);
