#pragma once
// The files used last, most recent first, kept in the settings file as the entries "<prefix>1",
// "<prefix>2", ... of one section. The framework keeps the documents opened last in one (section
// "Recent File List", entries "File1" to "File4"); a program may keep another for files of its
// own kind, and a file dialog opens in the folder of the file used last.

#include "framework/core/CString.h"

#include <vector>

class CRecentFileList
{
public:
    CRecentFileList(const char* lpszSection, const char* lpszEntryPrefix, int nSize);

    int GetSize() const { return m_nSize; }
    const std::vector<CString>& Files() const { return m_files; }

    // Puts the path first; the same file named before (in any case) leaves its place, and the
    // least recent goes when the list is full.
    void Add(const char* lpszPathName);
    void Remove(int nIndex);

    // Read and written through the application's profile functions (the settings file). A list
    // that was never read writes nothing, so a run that ends before it read its settings leaves
    // the user's list as it was.
    void ReadList();
    void WriteList() const;

    // The folder of the file used last, for a file dialog to open in; empty while the list is.
    CString GetFolderOfLast() const;

private:
    CString EntryName(int nIndex) const;

    CString m_strSection;
    CString m_strEntryPrefix;
    int m_nSize;
    bool m_bRead = false;
    std::vector<CString> m_files;
};
