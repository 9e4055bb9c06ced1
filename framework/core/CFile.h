#pragma once
// A binary file over a POSIX descriptor with the framework's open flags. Opening never waits for
// the other end of a named pipe or a device. A failed read is an error (CFileException with the
// system's error), never the end of the file.

#include "framework/core/CException.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <sys/types.h>

class CFile : public CObject
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    // Returns FALSE and fills pError (when given) instead of throwing. A folder is refused.
    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without throwing, whatever state the file is in.
    virtual void Abort();

    // Reads until nCount bytes or the end of the file; throws CFileException on a read error.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush() {}
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    BOOL IsOpen() const { return m_fd >= 0; }
    // Whether the open file is a regular file (not a named pipe, device or socket).
    BOOL IsRegularFile() const { return m_fd >= 0 && m_bRegular; }

protected:
    [[noreturn]] void ThrowOsError(int err) const;
    // One read of at most nCount bytes: how many came, 0 at the end of the file. Throws
    // CFileException on a read error.
    size_t ReadSome(void* lpBuf, size_t nCount);

    int m_fd = -1;
    bool m_bRegular = false;
    UINT m_nOpenFlags = 0;
    CString m_strFileName;
};

// The read system call of every file. A disk that fails part way cannot be had on demand, so the
// tests of the readers put a failing call in its place; nothing else does. Returns the call it
// replaced; nullptr puts the system's read back.
using FileReadCall = ssize_t (*)(int fd, void* pBuf, size_t nCount);
FileReadCall AfxSetFileReadCall(FileReadCall call);
