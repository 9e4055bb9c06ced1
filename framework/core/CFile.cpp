/*
 * Wraps one POSIX descriptor per object. Open translates the framework's flags into open flags,
 * refuses folders and keeps the descriptor, the name and whether the file is regular; Read, Write
 * and Seek then call the system and turn each failure into a CFileException carrying the file's
 * name. Every read goes through one replaceable read function held in an atomic pointer.
 */
#include "framework/core/CFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Starts as the system's read; ReadSome loads it on every call, so a replacement also applies to
// files already open.
std::atomic<FileReadCall> g_readCall{&::read};
} // namespace

FileReadCall AfxSetFileReadCall(FileReadCall call)
{
    // exchange returns the call in effect before, so the caller can put it back later.
    return g_readCall.exchange(call ? call : &::read);
}

CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Opening again closes any descriptor the object already holds, without throwing.
    Abort();
    // Without O_NONBLOCK, opening a named pipe waits until another process opens its other end:
    // a pipe chosen by mistake would hang the program.
    int flags = O_CLOEXEC | O_NONBLOCK;
    // Only the two low bits choose the access; the value 3 has no mode of its own and opens
    // read-only, as modeRead does.
    switch (nOpenFlags & 3)
    {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);
    int fd = ::open(lpszFileName ? lpszFileName : "", flags, 0666);
    if (fd < 0)
    {
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(errno), errno, lpszFileName);
        return FALSE;
    }
    struct stat st{};
    const bool bStat = ::fstat(fd, &st) == 0;
    if (bStat && S_ISDIR(st.st_mode))
    {
        ::close(fd);
        if (pError)
            *pError = CFileException(CFileException::accessDenied, EISDIR, lpszFileName);
        return FALSE;
    }
    // Reads and writes wait for their data as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
    {
        // errno is saved before close, which may overwrite it.
        const int err = errno;
        ::close(fd);
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(err), err, lpszFileName);
        return FALSE;
    }
    m_fd = fd;
    // When fstat failed the file counts as not regular.
    m_bRegular = bStat && S_ISREG(st.st_mode);
    m_nOpenFlags = nOpenFlags;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Close()
{
    if (m_fd >= 0)
    {
        int rc = ::close(m_fd);
        // The descriptor is forgotten before a failed close throws, so the destructor's Abort does
        // not close it a second time.
        m_fd = -1;
        if (rc != 0)
            ThrowOsError(errno);
    }
}

void CFile::Abort()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    size_t done = 0;
    while (done < nCount)
    {
        const size_t n = ReadSome(static_cast<char*>(lpBuf) + done, nCount - done);
        // A read of 0 bytes is the end of the file: fewer than nCount bytes come back, without
        // error.
        if (n == 0)
            break;
        done += n;
    }
    return static_cast<UINT>(done);
}

size_t CFile::ReadSome(void* lpBuf, size_t nCount)
{
    // Loaded once per call, so one ReadSome uses a single read function even if it is swapped
    // meanwhile.
    const FileReadCall read = g_readCall.load(std::memory_order_relaxed);
    ssize_t n;
    // A read interrupted by a signal is retried; any other failure throws.
    do
        n = read(m_fd, lpBuf, nCount);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        ThrowOsError(errno);
    return static_cast<size_t>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    size_t done = 0;
    while (done < nCount)
    {
        ssize_t n = ::write(m_fd, static_cast<const char*>(lpBuf) + done, nCount - done);
        // A short write continues from where it stopped; an interrupted one is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowOsError(errno);
        done += static_cast<size_t>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any nFrom other than current or end seeks from the start; on a closed file lseek fails and
    // that error is thrown like any other.
    int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    off_t pos = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const
{
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st{};
    if (::fstat(m_fd, &st) != 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

CString CFile::GetFileName() const
{
    // The name after the last '/': "data/wells.dat" gives "wells.dat", and a name without '/' is
    // returned whole.
    int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

void CFile::ThrowOsError(int err) const
{
    throw CFileException(CFileException::OsErrorToException(err), err, m_strFileName);
}
