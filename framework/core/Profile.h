#pragma once
// Settings (INI) files with the behaviour of the Windows profile functions: section and key names
// compare without regard to case, lines the functions do not touch are kept as they are, values are
// not escaped, and a missing file, section or key gives the caller's default (so does a file that
// cannot be read whole: a read that fails part way is not taken for the end of the file).

#include "framework/core/CString.h"

CString GetPrivateProfileString(const char* lpszSection, const char* lpszKey, const char* lpszDefault,
                                const char* lpszFileName);
UINT GetPrivateProfileInt(const char* lpszSection, const char* lpszKey, int nDefault,
                          const char* lpszFileName);
// Writes key=value; a NULL value removes the key and a NULL key removes the whole section. Lines
// not written keep their bytes and line endings; the file keeps its permissions, owner and group,
// and a symbolic link stays a link whose target takes the new text. Returns FALSE, with errno
// saying why, when the file cannot be written, or exists and cannot be read whole (EINVAL: it is
// no regular file); the file is then left as it was.
BOOL WritePrivateProfileString(const char* lpszSection, const char* lpszKey, const char* lpszValue,
                               const char* lpszFileName);

// The application's own settings file, which the application's profile calls read and write. The
// mapping-file code points it at another file for the length of one operation.
void AfxSetProfileName(const char* lpszFileName);
CString AfxGetProfileName();
CString AfxGetProfileString(const char* lpszSection, const char* lpszKey, const char* lpszDefault = "");
UINT AfxGetProfileInt(const char* lpszSection, const char* lpszKey, int nDefault);
BOOL AfxWriteProfileString(const char* lpszSection, const char* lpszKey, const char* lpszValue);
BOOL AfxWriteProfileInt(const char* lpszSection, const char* lpszKey, int nValue);
