#pragma once
// A binary stream over a CFile, in the framework's archive conventions: every value little-endian
// and written field by field (never as a memory image of a structure), a text as a length prefix
// and its 8-bit characters. Reads and writes go through a small buffer; a storing archive writes
// what is left when it is flushed, closed or destroyed.

#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <string>

class CArchiveException : public CException
{
public:
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    explicit CArchiveException(int cause = none, const char* lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName)
    {
    }
    CString GetErrorText() const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, const char* lpszArchiveName = nullptr);

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // A storing archive that was not closed writes its buffer; errors are not reported here.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes the buffer to the file. Throws CFileException.
    void Flush();
    // Flushes a storing archive and detaches it from the file (the file stays open).
    void Close();

    // Raw bytes. Read returns the number of bytes read, fewer only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Fixed-size values, little-endian. A read past the end throws CArchiveException(endOfFile).
    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(short n);
    CArchive& operator<<(char ch);
    CArchive& operator<<(LONGLONG n);
    CArchive& operator<<(ULONGLONG n);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(short& n);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(LONGLONG& n);
    CArchive& operator>>(ULONGLONG& n);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

    // A text: length under 255 as one byte; 255 to 65533 as 0xFF and a WORD; longer as 0xFF, the
    // WORD 0xFFFF and a DWORD; then the characters without a terminator. A prefix that announces
    // wide characters (0xFF, 0xFFFE) is not an 8-bit text and throws CArchiveException(badSchema).
    friend CArchive& operator<<(CArchive& ar, const CString& str);
    friend CArchive& operator>>(CArchive& ar, CString& str);
    void WriteString(const CString& str) { *this << str; }
    CString ReadStringValue();

    // An element count: a WORD below 0xFFFF, else the WORD 0xFFFF and a DWORD.
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

private:
    void Need(UINT nBytes, void* pDest);
    template <typename T> void PutLE(T value);
    template <typename T> T GetLE();

    CFile* m_pFile;
    UINT m_nMode;
    size_t m_nBufSize;
    std::string m_buffer; // storing: bytes not yet written; loading: bytes read ahead
    size_t m_nReadPos = 0;
};

// A file held in memory: what a storing archive writes can be read back, or handed over as bytes.
class CMemFile : public CFile
{
public:
    CMemFile() = default;
    explicit CMemFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPos; }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    void Close() override {}

    const std::string& GetBytes() const { return m_bytes; }

private:
    std::string m_bytes;
    size_t m_nPos = 0;
};
