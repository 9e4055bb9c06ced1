#pragma once
// The framework's exceptions. They are thrown by value and caught by reference
// (catch (const CFileException& e)); nothing is heap-allocated or deleted by the catcher.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <exception>

class CException : public CObject, public std::exception
{
public:
    // Copies the message into the caller's buffer (always terminated); FALSE when there is none.
    virtual BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    virtual CString GetErrorText() const { return CString(); }
    const char* what() const noexcept override;

private:
    mutable CString m_strWhat;
};

class CMemoryException : public CException
{
public:
    CString GetErrorText() const override { return "Out of memory."; }
};

class CFileException : public CException
{
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int cause = none, LONG lOsError = -1, const char* pstrFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(pstrFileName)
    {
    }

    // Maps an errno value to a cause.
    static int OsErrorToException(LONG lOsError);
    CString GetErrorText() const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, const char* lpszFileName = nullptr);
