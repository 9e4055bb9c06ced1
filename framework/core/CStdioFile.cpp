#include "framework/core/CStdioFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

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
    m_eof = false;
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
}

void CStdioFile::Abort()
{
    m_out.clear();
    CFile::Abort();
}

bool CStdioFile::Fill()
{
    if (m_eof || m_fd < 0)
        return false;
    // Keep the unreturned tail at the front, then read one more chunk after it.
    if (m_begin > 0)
    {
        std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_buf.size() < m_end + kChunk)
        m_buf.resize(m_end + kChunk);
    ssize_t n;
    do
        n = ::read(m_fd, m_buf.data() + m_end, kChunk);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
    {
        // End of file or a read error: either way nothing more is read.
        m_eof = true;
        return false;
    }
    size_t got = static_cast<size_t>(n);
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

BOOL CStdioFile::ReadLineView(std::string_view& line)
{
    size_t scanned = m_begin;
    for (;;)
    {
        const char* base = m_buf.data();
        if (const void* nl = m_end > scanned ? std::memchr(base + scanned, '\n', m_end - scanned) : nullptr)
        {
            size_t lf = static_cast<size_t>(static_cast<const char*>(nl) - base);
            size_t len = lf - m_begin;
            // CR LF is one line end in text mode; any other CR belongs to the line.
            if (IsText() && len > 0 && base[lf - 1] == '\r')
                --len;
            m_line.assign(base + m_begin, len);
            m_begin = lf + 1;
            line = m_line;
            return TRUE;
        }
        size_t pending = m_end - m_begin;
        if (!Fill())
        {
            if (m_end == m_begin)
                return FALSE;
            m_line.assign(m_buf.data() + m_begin, m_end - m_begin);
            m_begin = m_end;
            line = m_line;
            return TRUE;
        }
        scanned = m_begin + pending;
    }
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string_view line;
    if (!ReadLineView(line))
    {
        rString.Empty();
        return FALSE;
    }
    rString.Str().swap(m_line);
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
        n += CFile::Read(static_cast<char*>(lpBuf) + n, static_cast<UINT>(nCount - n));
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
    m_eof = false;
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - (m_end - m_begin) + m_out.size();
}
