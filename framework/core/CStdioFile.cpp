#include "framework/core/CStdioFile.h"

#include "framework/core/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kChunk = 1 << 20;
constexpr char kCtrlZ = '\x1a';
} // namespace

CStdioFile::CStdioFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

BOOL CStdioFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_begin = m_end = 0;
    m_lfScan = m_crScan = 0;
    ForgetLine();
    m_eof = false;
    m_heldError.reset();
    m_out.clear();
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

void CStdioFile::Close()
{
    if (m_fd >= 0)
    {
        try
        {
            Flush();
        }
        catch (...)
        {
            CFile::Abort();
            throw;
        }
    }
    CFile::Close();
    m_buf.clear();
    m_buf.shrink_to_fit();
    m_begin = m_end = 0;
    m_lfScan = m_crScan = 0;
    ForgetLine();
    m_heldError.reset();
}

void CStdioFile::Abort()
{
    m_out.clear();
    CFile::Abort();
}

void CStdioFile::ThrowHeldError()
{
    if (m_heldError)
    {
        const CFileException error = *m_heldError;
        m_heldError.reset();
        throw error;
    }
}

bool CStdioFile::Fill()
{
    if (m_eof || m_fd < 0)
        return false;
    ThrowHeldError();
    // Keep the unreturned tail at the front, then read one more chunk after it.
    if (m_begin > 0)
    {
        std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_lfScan = m_lfScan > m_begin ? m_lfScan - m_begin : 0;
        m_crScan = m_crScan > m_begin ? m_crScan - m_begin : 0;
        if (m_asciiTo > m_begin)
        {
            m_asciiFrom = std::max(m_asciiFrom, m_begin) - m_begin;
            m_asciiTo -= m_begin;
        }
        else
        {
            m_asciiFrom = m_asciiTo = 0;
            m_bHighAtTo = false;
        }
        m_lineBegin = m_lineEnd = 0;
        m_begin = 0;
    }
    if (m_buf.size() < m_end + kChunk)
        m_buf.resize(m_end + kChunk);
    // A read error throws: taken for the end, it would pass off the lines before it as the file.
    size_t got = ReadSome(m_buf.data() + m_end, kChunk);
    if (got == 0)
    {
        m_eof = true;
        return false;
    }
    if (IsText())
    {
        if (const void* z = std::memchr(m_buf.data() + m_end, kCtrlZ, got))
        {
            got = static_cast<size_t>(static_cast<const char*>(z) - (m_buf.data() + m_end));
            m_eof = true;
        }
    }
    m_end += got;
    return got > 0 || !m_eof;
}

size_t CStdioFile::NextOf(char c, size_t& rScan) const
{
    // Every byte before rScan (from m_begin on) is known not to be c; a byte at rScan that is c
    // was found by an earlier search.
    rScan = std::max(rScan, m_begin);
    if (rScan < m_end && m_buf[rScan] == c)
        return rScan;
    const void* p = rScan < m_end ? std::memchr(m_buf.data() + rScan, c, m_end - rScan) : nullptr;
    rScan = p ? static_cast<size_t>(static_cast<const char*>(p) - m_buf.data()) : m_end;
    return rScan;
}

BOOL CStdioFile::ReadLineView(std::string_view& line, LineEnds ends, size_t nMaxLength)
{
    for (;;)
    {
        const size_t lf = NextOf('\n', m_lfScan);
        // A lone CR counts only when asked for; a CR that ends the buffer may be the first half
        // of a CR LF still to come.
        const size_t cr = ends == lineEndsAny ? NextOf('\r', m_crScan) : m_end;
        if (cr < lf && (cr + 1 < m_end || m_eof))
        {
            const size_t next = cr + 1 < m_end && m_buf[cr + 1] == '\n' ? cr + 2 : cr + 1;
            SetLine(line, m_begin, cr);
            m_begin = next;
            return TRUE;
        }
        if (lf < m_end && lf < cr)
        {
            size_t len = lf - m_begin;
            // CR LF is one line end in text mode; any other CR belongs to the line.
            if (IsText() && len > 0 && m_buf[lf - 1] == '\r')
                --len;
            SetLine(line, m_begin, m_begin + len);
            m_begin = lf + 1;
            return TRUE;
        }
        // The limit is on the line's text: a CR at the end of the buffer may be the first half of
        // its end, and does not count.
        size_t nText = m_end - m_begin;
        if (nText > 0 && m_buf[m_end - 1] == '\r' && (IsText() || ends == lineEndsAny))
            --nText;
        if (nText > nMaxLength)
        {
            SetLine(line, m_begin, m_begin + nMaxLength + 1);
            m_begin += nMaxLength + 1;
            return TRUE;
        }
        if (!Fill())
        {
            if (m_end == m_begin)
                return FALSE;
            // The last line without an end; a lone CR at the very end still ends it.
            size_t len = m_end - m_begin;
            if (ends == lineEndsAny && m_buf[m_end - 1] == '\r')
                --len;
            SetLine(line, m_begin, m_begin + len);
            m_begin = m_end;
            return TRUE;
        }
    }
}

void CStdioFile::SetLine(std::string_view& line, size_t nBegin, size_t nEnd)
{
    line = std::string_view(m_buf.data() + nBegin, nEnd - nBegin);
    m_lineBegin = nBegin;
    m_lineEnd = nEnd;
}

bool CStdioFile::LastLineIsAscii()
{
    // A line that starts inside the known run goes on from its end; any other starts a new run.
    // Over a file the runs cover each byte once: a line is weighed by a compare alone, unless it
    // follows a byte beyond ASCII.
    if (m_lineBegin < m_asciiFrom || m_lineBegin > m_asciiTo)
    {
        m_asciiFrom = m_asciiTo = m_lineBegin;
        m_bHighAtTo = false;
    }
    if (m_asciiTo >= m_lineEnd)
        return true;
    if (m_bHighAtTo)
        return false;
    m_asciiTo += AsciiPrefix(std::string_view(m_buf.data() + m_asciiTo, m_end - m_asciiTo));
    m_bHighAtTo = m_asciiTo < m_end;
    return m_asciiTo >= m_lineEnd;
}

void CStdioFile::ForgetLine()
{
    m_lineBegin = m_lineEnd = 0;
    m_asciiFrom = m_asciiTo = 0;
    m_bHighAtTo = false;
}

std::string_view CStdioFile::Peek(size_t nCount)
{
    // A read error held back by an earlier Peek belongs to this one when it needs those bytes.
    if (m_end - m_begin < nCount)
        ThrowHeldError();
    try
    {
        while (m_end - m_begin < nCount && Fill())
        {
        }
    }
    catch (const CFileException& e)
    {
        m_heldError = e;
    }
    return std::string_view(m_buf.data() + m_begin, std::min(nCount, m_end - m_begin));
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string_view line;
    if (!ReadLineView(line))
    {
        rString.Empty();
        return FALSE;
    }
    rString.Str().assign(line);
    return TRUE;
}

void CStdioFile::WriteString(const char* lpsz)
{
    if (!lpsz)
        return;
    if (!IsText())
        m_out += lpsz;
    else
        for (const char* p = lpsz; *p; ++p)
        {
            if (*p == '\n')
                m_out += '\r';
            m_out += *p;
        }
    if (m_out.size() >= kChunk)
        Flush();
}

void CStdioFile::Flush()
{
    if (!m_out.empty())
    {
        std::string pending;
        pending.swap(m_out);
        CFile::Write(pending.data(), static_cast<UINT>(pending.size()));
    }
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    size_t have = m_end - m_begin;
    size_t n = std::min<size_t>(have, nCount);
    std::memcpy(lpBuf, m_buf.data() + m_begin, n);
    m_begin += n;
    if (n < nCount)
    {
        ThrowHeldError();
        n += CFile::Read(static_cast<char*>(lpBuf) + n, static_cast<UINT>(nCount - n));
    }
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    m_out.append(static_cast<const char*>(lpBuf), nCount);
    if (m_out.size() >= kChunk)
        Flush();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    Flush();
    if (nFrom == current)
        lOff -= static_cast<LONGLONG>(m_end - m_begin);
    m_begin = m_end = 0;
    m_lfScan = m_crScan = 0;
    ForgetLine();
    m_eof = false;
    // The next read is made from the new place.
    m_heldError.reset();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - (m_end - m_begin) + m_out.size();
}
