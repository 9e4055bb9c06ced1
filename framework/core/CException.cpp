/*
 * Turns exceptions into text: GetErrorMessage and what both start from the virtual GetErrorText.
 * CFileException builds its text from its cause, which OsErrorToException derives from an errno
 * value, and from the file name. The throw helpers throw each exception by value.
 */
#include "framework/core/CException.h"

#include <cerrno>
#include <cstring>

BOOL CException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // The help context is always reported as 0, even when no text is copied.
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    CString text = GetErrorText();
    // At most nMaxError - 1 characters are copied so the terminator fits; with nMaxError 8 and
    // "Out of memory." the buffer gets "Out of " and the zero.
    size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, text.GetString(), n);
    lpszError[n] = '\0';
    return !text.IsEmpty();
}

const char* CException::what() const noexcept
{
    try
    {
        // The text is kept in a member so the returned pointer stays valid after this call, until
        // what is called again or the exception goes; if building it throws, a fixed name is
        // returned so noexcept holds.
        m_strWhat = GetErrorText();
        return m_strWhat.GetString();
    }
    catch (...)
    {
        return "CException";
    }
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several errno values share one cause, such as EACCES, EPERM, EROFS and EISDIR all becoming
    // accessDenied; an unlisted value becomes genericException.
    switch (lOsError)
    {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    case ESPIPE: return badSeek;
    default: return genericException;
    }
}

CString CFileException::GetErrorText() const
{
    const char* what = "An unexpected file error occurred";
    switch (m_cause)
    {
    case fileNotFound: what = "was not found"; break;
    case badPath: what = "contains an invalid path"; break;
    case tooManyOpenFiles: what = "could not be opened because there are too many open files"; break;
    case accessDenied: what = "could not be accessed"; break;
    case invalidFile: what = "is not a valid open file"; break;
    case badSeek: what = "could not be positioned"; break;
    case hardIO: what = "had a hardware I/O error"; break;
    case diskFull: what = "could not be written because the disk is full"; break;
    case endOfFile: what = "ended before the expected end"; break;
    default: break;
    }
    CString text;
    // Example: fileNotFound with the name "wells.dat" reads "wells.dat was not found."; without a
    // name it reads "The file was not found."
    if (m_strFileName.IsEmpty())
        text.Format("The file %s.", what);
    else
        text.Format("%s %s.", m_strFileName.GetString(), what);
    return text;
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowFileException(int cause, LONG lOsError, const char* lpszFileName)
{
    throw CFileException(cause, lOsError, lpszFileName);
}
