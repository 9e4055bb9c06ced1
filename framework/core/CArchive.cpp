/*
 * Implements the archive's byte stream and encodings over one buffer whose meaning follows the
 * mode. When storing, Write appends to it and Flush hands it to the file once it reaches the
 * buffer size; when loading, Read refills it from the file whenever the read position reaches its
 * end. Fixed-size values go through PutLE and GetLE, which split and join them byte by byte, so
 * the byte order in the file does not depend on the machine. Texts and counts add length prefixes
 * on top of these. CMemFile is a CFile over a string that an archive can write and read back.
 */
#include "framework/core/CArchive.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// The causes without a case here (none, genericException, badIndex, badClass) all get the general
// text.
CString CArchiveException::GetErrorText() const
{
    switch (m_cause)
    {
    case endOfFile:
        return "An attempt was made to read past the end of the archive.";
    case badSchema:
        return "The archive holds data in an unexpected form.";
    case readOnly:
        return "An attempt was made to write to an archive opened for loading.";
    case writeOnly:
        return "An attempt was made to read from an archive opened for storing.";
    default:
        return "An archive error occurred.";
    }
}

void AfxThrowArchiveException(int cause, const char* lpszArchiveName)
{
    throw CArchiveException(cause, lpszArchiveName);
}

// A buffer size of zero or less falls back to 4096 bytes; the archive neither opens nor closes the
// file, so the file must stay usable until the archive is closed or destroyed.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode),
      m_nBufSize(nBufSize > 0 ? static_cast<size_t>(nBufSize) : 4096)
{
}

CArchive::~CArchive()
{
    // Only a storing archive with bytes still buffered writes here; a CException from that write
    // is swallowed so the destructor never throws, so a caller who must know about a failed write
    // calls Close or Flush first.
    if (m_pFile && IsStoring() && !m_buffer.empty())
    {
        try
        {
            Flush();
        }
        catch (const CException&)
        {
        }
    }
}

void CArchive::Flush()
{
    if (!m_pFile || !IsStoring() || m_buffer.empty())
        return;
    // The buffer is emptied before the write, so when the file's Write throws, the pending bytes
    // are dropped rather than written again by a later Flush or by the destructor.
    std::string pending;
    pending.swap(m_buffer);
    m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly);
    if (nMax == 0)
        return;
    m_buffer.append(static_cast<const char*>(lpBuf), nMax);
    // Example with the default size 4096: buffering 4000 bytes and then 200 more reaches 4200, so
    // all 4200 are written at once and the buffer starts empty again.
    if (m_buffer.size() >= m_nBufSize)
        Flush();
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    char* pDest = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax)
    {
        // The read-ahead is used up (also at the start, when both are zero): refill it with up to
        // one buffer of bytes and restart the position.
        if (m_nReadPos == m_buffer.size())
        {
            m_buffer.resize(m_nBufSize);
            m_nReadPos = 0;
            const UINT nGot =
                m_pFile ? m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_nBufSize)) : 0;
            // The buffer is cut to what actually came, so its size always marks the end of valid
            // data; no bytes at all, or no file, means the end and the loop stops short.
            m_buffer.resize(nGot);
            if (nGot == 0)
                break;
        }
        const size_t nTake = std::min<size_t>(nMax - nDone, m_buffer.size() - m_nReadPos);
        std::memcpy(pDest + nDone, m_buffer.data() + m_nReadPos, nTake);
        m_nReadPos += nTake;
        nDone += static_cast<UINT>(nTake);
    }
    return nDone;
}

void CArchive::Need(UINT nBytes, void* pDest)
{
    // Turns a short read into CArchiveException(endOfFile), so typed reads either fill every byte
    // or throw.
    if (Read(pDest, nBytes) != nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

template <typename T> void CArchive::PutLE(T value)
{
    using U = std::make_unsigned_t<T>;
    // Shifting an unsigned copy avoids sign extension of negative values; the lowest byte goes
    // first, so the WORD 0x1234 is written as 0x34, 0x12.
    U u = static_cast<U>(value);
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        bytes[i] = static_cast<unsigned char>(u & 0xFF);
        u = static_cast<U>(u >> 8);
    }
    Write(bytes, sizeof(T));
}

template <typename T> T CArchive::GetLE()
{
    using U = std::make_unsigned_t<T>;
    unsigned char bytes[sizeof(T)];
    Need(sizeof(T), bytes);
    U u = 0;
    // Rebuilds from the last byte down to the first, so the bytes 0x34, 0x12 read back as the WORD
    // 0x1234.
    for (size_t i = sizeof(T); i-- > 0;)
        u = static_cast<U>((u << 8) | bytes[i]);
    return static_cast<T>(u);
}

CArchive& CArchive::operator<<(BYTE by)
{
    PutLE(by);
    return *this;
}
CArchive& CArchive::operator<<(WORD w)
{
    PutLE(w);
    return *this;
}
CArchive& CArchive::operator<<(DWORD dw)
{
    PutLE(dw);
    return *this;
}
CArchive& CArchive::operator<<(LONG l)
{
    PutLE(l);
    return *this;
}
CArchive& CArchive::operator<<(short n)
{
    PutLE(n);
    return *this;
}
CArchive& CArchive::operator<<(char ch)
{
    PutLE(ch);
    return *this;
}
CArchive& CArchive::operator<<(LONGLONG n)
{
    PutLE(n);
    return *this;
}
CArchive& CArchive::operator<<(ULONGLONG n)
{
    PutLE(n);
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    // A float is stored as its 32-bit pattern copied with memcpy, so reading it back gives the
    // same bits.
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    PutLE(u);
    return *this;
}

CArchive& CArchive::operator<<(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof(u));
    PutLE(u);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by)
{
    by = GetLE<BYTE>();
    return *this;
}
CArchive& CArchive::operator>>(WORD& w)
{
    w = GetLE<WORD>();
    return *this;
}
CArchive& CArchive::operator>>(DWORD& dw)
{
    dw = GetLE<DWORD>();
    return *this;
}
CArchive& CArchive::operator>>(LONG& l)
{
    l = GetLE<LONG>();
    return *this;
}
CArchive& CArchive::operator>>(short& n)
{
    n = GetLE<short>();
    return *this;
}
CArchive& CArchive::operator>>(char& ch)
{
    ch = GetLE<char>();
    return *this;
}
CArchive& CArchive::operator>>(LONGLONG& n)
{
    n = GetLE<LONGLONG>();
    return *this;
}
CArchive& CArchive::operator>>(ULONGLONG& n)
{
    n = GetLE<ULONGLONG>();
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    const std::uint32_t u = GetLE<std::uint32_t>();
    std::memcpy(&f, &u, sizeof(u));
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    const std::uint64_t u = GetLE<std::uint64_t>();
    std::memcpy(&d, &u, sizeof(u));
    return *this;
}

CArchive& operator<<(CArchive& ar, const CString& str)
{
    const size_t nLength = str.Str().size();
    // Example: a 300-character text is written as 0xFF, the WORD 300 (bytes 0x2C, 0x01) and the
    // 300 characters; a 254-character text needs only the single byte 254.
    if (nLength < 255)
        ar << static_cast<BYTE>(nLength);
    else if (nLength < 0xFFFE)
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    else
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
    ar.Write(str.Str().data(), static_cast<UINT>(nLength));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    BYTE by;
    ar >> by;
    DWORD nLength = by;
    if (by == 0xFF)
    {
        WORD w;
        ar >> w;
        if (w == 0xFFFE)
            AfxThrowArchiveException(CArchiveException::badSchema);
        nLength = w;
        // After 0xFF, the WORD 0xFFFF means the real length follows as a DWORD; any other accepted
        // WORD is the length itself.
        if (w == 0xFFFF)
            ar >> nLength;
    }
    std::string text;
    // Grow as the bytes arrive, so a corrupt length cannot demand memory the file does not hold.
    char chunk[4096];
    while (text.size() < nLength)
    {
        // Example: a 10000-byte text is read in pieces of 4096, 4096 and 1808 bytes.
        const UINT nWant =
            static_cast<UINT>(std::min<size_t>(sizeof(chunk), nLength - text.size()));
        if (ar.Read(chunk, nWant) != nWant)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        text.append(chunk, nWant);
    }
    str = CString(std::move(text));
    return ar;
}

CString CArchive::ReadStringValue()
{
    CString str;
    *this >> str;
    return str;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // Example: 1000 is written as the WORD 1000, 70000 as the WORD 0xFFFF and the DWORD 70000;
    // 0xFFFF itself takes the long form, since a lone WORD 0xFFFF would be read as the marker.
    if (dwCount < 0xFFFF)
        *this << static_cast<WORD>(dwCount);
    else
        *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(dwCount);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD dw;
    *this >> dw;
    return dw;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Reads nothing, without error, when the position is at or past the end, which a Seek beyond
    // the end allows.
    const size_t nTake =
        std::min<size_t>(nCount, m_nPos < m_bytes.size() ? m_bytes.size() - m_nPos : 0);
    std::memcpy(lpBuf, m_bytes.data() + m_nPos, nTake);
    m_nPos += nTake;
    return static_cast<UINT>(nTake);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    // Writing past the end first pads the gap with zero bytes; replace then overwrites up to
    // nCount existing bytes and appends the rest, so "abcdef" at position 4 with "XYZ" becomes
    // "abcdXYZ".
    if (m_nPos > m_bytes.size())
        m_bytes.resize(m_nPos);
    m_bytes.replace(m_nPos, std::min<size_t>(nCount, m_bytes.size() - m_nPos),
                    static_cast<const char*>(lpBuf), nCount);
    m_nPos += nCount;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG nBase = 0;
    // Any origin other than current or end counts from the start; a position before the start
    // throws badSeek, one past the end is allowed.
    if (nFrom == CFile::current)
        nBase = static_cast<LONGLONG>(m_nPos);
    else if (nFrom == CFile::end)
        nBase = static_cast<LONGLONG>(m_bytes.size());
    const LONGLONG nNew = nBase + lOff;
    if (nNew < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPos = static_cast<size_t>(nNew);
    return m_nPos;
}
