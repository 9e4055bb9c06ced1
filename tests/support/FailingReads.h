#pragma once
// Faults of the disk under the file layer, for the tests of its readers.

#include "framework/core/CFile.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A disk that fails part way: while this lives, reads of the file at path deliver its first
// nGoodBytes (a read that would cross them stops there, as at a bad sector), then fail with
// nError. Other files read as usual. One at a time.
class FailingReads
{
public:
    FailingReads(const std::string& path, off_t nGoodBytes, int nError = EIO)
    {
        struct stat st
        {
        };
        if (::stat(path.c_str(), &st) == 0)
        {
            s_dev = st.st_dev;
            s_ino = st.st_ino;
        }
        s_nGoodBytes = nGoodBytes;
        s_nError = nError;
        m_previous = AfxSetFileReadCall(&Read);
    }
    ~FailingReads() { AfxSetFileReadCall(m_previous); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

private:
    static ssize_t Read(int fd, void* pBuf, size_t nCount)
    {
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0 || st.st_dev != s_dev || st.st_ino != s_ino)
            return ::read(fd, pBuf, nCount);
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= s_nGoodBytes)
        {
            errno = s_nError;
            return -1;
        }
        const size_t nGood = static_cast<size_t>(s_nGoodBytes - at);
        return ::read(fd, pBuf, nCount < nGood ? nCount : nGood);
    }

    static inline dev_t s_dev = 0;
    static inline ino_t s_ino = 0;
    static inline off_t s_nGoodBytes = 0;
    static inline int s_nError = EIO;
    FileReadCall m_previous = nullptr;
};
