#pragma once
// A buffered text file. Reading in text mode follows the Windows C runtime: CR LF becomes LF (a
// lone CR stays in the line), a Ctrl-Z byte ends the file, a last line without LF is still
// returned, and lines have no length limit. A read error throws CFileException, as CFile::Read
// does; it never ends the file. Writing in text mode turns LF into CR LF.

#include "framework/core/CFile.h"

#include <optional>
#include <string_view>
#include <vector>

class CStdioFile : public CFile
{
public:
    CStdioFile() = default;
    CStdioFile(const char* lpszFileName, UINT nOpenFlags);

    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    // The next line without its end; FALSE when the file has ended and nothing was read.
    virtual BOOL ReadString(CString& rString);
    // Where ReadLineView ends a line: where ReadString does, or also at a lone CR, for text that
    // may come from a system whose lines end with CR alone (CR LF stays one line end).
    enum LineEnds
    {
        lineEndsLf,
        lineEndsAny
    };
    // Same as ReadString, without a copy: the view stays valid until the next read or Close. A line
    // longer than nMaxLength (its end not counted) comes back with more than nMaxLength bytes:
    // whole when its end was already in the buffer, otherwise cut after nMaxLength + 1 bytes (its
    // rest is read as the next line), so that a line without an end is never read whole.
    BOOL ReadLineView(std::string_view& line, LineEnds ends = lineEndsLf,
                      size_t nMaxLength = static_cast<size_t>(-1));
    // Whether the line the last ReadLineView gave holds only ASCII bytes. The buffer is weighed in
    // long runs as it fills, once over, so asking costs no pass over each line.
    bool LastLineIsAscii();
    // The next nCount bytes as they are in the file, without reading them: fewer where the file
    // ends or a read fails. A failed read is held back: it is thrown by the read that needs the
    // bytes past the last good one (a later Peek of more than those included), so a reader that
    // looked ahead still meets the error where it lies. Valid until the next read or Close.
    std::string_view Peek(size_t nCount);
    virtual void WriteString(const char* lpsz);
    void Flush() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;

private:
    bool Fill();
    // Throws the read error that a Peek held back, if any.
    void ThrowHeldError();
    // The index of the first c at or after m_begin, or m_end when the buffer holds none; rScan
    // remembers how far the buffer was searched for it, so no byte is searched twice.
    size_t NextOf(char c, size_t& rScan) const;
    // Sets the place of the line ReadLineView gives.
    void SetLine(std::string_view& line, size_t nBegin, size_t nEnd);
    // Forgets the last line and what is known of the buffer's bytes (it is emptied).
    void ForgetLine();
    bool IsText() const { return (m_nOpenFlags & typeBinary) == 0; }

    std::vector<char> m_buf; // bytes read from the file and not yet returned
    size_t m_begin = 0;      // first unreturned byte in m_buf
    size_t m_end = 0;        // one past the last valid byte in m_buf
    bool m_eof = false;      // nothing more will come from the descriptor
    size_t m_lfScan = 0;     // see NextOf
    size_t m_crScan = 0;
    // A run of the buffer known to be ASCII, [m_asciiFrom, m_asciiTo); m_bHighAtTo: the byte at
    // m_asciiTo is known to be beyond ASCII. See LastLineIsAscii.
    size_t m_asciiFrom = 0;
    size_t m_asciiTo = 0;
    bool m_bHighAtTo = false;
    size_t m_lineBegin = 0; // the last line ReadLineView gave, in m_buf
    size_t m_lineEnd = 0;
    std::optional<CFileException> m_heldError; // see Peek
    std::string m_out;                         // bytes written and not yet flushed
};
