#pragma once
// Settings (INI) files with the behaviour of the Windows profile functions: section and key names
// compare without regard to case, lines the functions do not touch are kept as they are, values are
// not escaped, and a missing file, section or key gives the caller's default (so does a file that
// cannot be read whole: a read that fails part way is not taken for the end of the file). A UTF-8
// byte-order mark at the start of a file is not part of its first line, and a write keeps it. A
// file with the mark holds UTF-8: the program's names and values (Windows-1252) are looked up and
// written in UTF-8, and values are read back in Windows-1252 (a character it cannot hold comes
// back as "?"); a file without it reads and writes the program's bytes as they are.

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
// Gives the section exactly the entries listed, in one write of the file: lpszEntries holds
// "key=value" strings one after another, each ended by a NUL, the list by a second NUL. The
// section keeps its header and its place (a new one goes at the end of the file); its old lines go,
// but for the blank lines that end it, and so do further sections of the same name. A key listed
// twice keeps its first place and its last value; a string without "key=" is left out. An empty
// list leaves the section's header alone; a NULL one removes the section. Other lines, the file
// and its links are kept, and failures reported, as by WritePrivateProfileString.
BOOL WritePrivateProfileSection(const char* lpszSection, const char* lpszEntries,
                                const char* lpszFileName);

// The application's own settings file, which the application's profile calls read and write. The
// mapping-file code points it at another file for the length of one operation.
void AfxSetProfileName(const char* lpszFileName);
CString AfxGetProfileName();
CString AfxGetProfileString(const char* lpszSection, const char* lpszKey, const char* lpszDefault = "");
UINT AfxGetProfileInt(const char* lpszSection, const char* lpszKey, int nDefault);
BOOL AfxWriteProfileString(const char* lpszSection, const char* lpszKey, const char* lpszValue);
BOOL AfxWriteProfileInt(const char* lpszSection, const char* lpszKey, int nValue);
