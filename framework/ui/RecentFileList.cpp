/*
 * Keeps a most-recent-first list of file paths, capped at m_nSize, and stores it in one settings
 * section. Add, Remove and GetFolderOfLast work on the list in memory. ReadList loads it from the
 * settings file and marks it read, and WriteList saves it only after such a read.
 */
#include "framework/ui/RecentFileList.h"

#include "framework/ui/DocView.h"

#include <algorithm>
#include <string>

// A negative size is treated as 0. Add then refuses every path, and ReadList and WriteList touch
// no entries.
CRecentFileList::CRecentFileList(const char* lpszSection, const char* lpszEntryPrefix, int nSize)
    : m_strSection(lpszSection), m_strEntryPrefix(lpszEntryPrefix), m_nSize(std::max(nSize, 0))
{
}

CString CRecentFileList::EntryName(int nIndex) const
{
    // Entries are numbered from 1, so index 0 is "<prefix>1".
    return m_strEntryPrefix + std::to_string(nIndex + 1).c_str();
}

void CRecentFileList::Add(const char* lpszPathName)
{
    if (m_nSize == 0 || !lpszPathName || !*lpszPathName)
        return;
    // The earlier copy is removed before the insert, so a path already present moves to the front
    // instead of appearing twice.
    const CString strPath = lpszPathName;
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&](const CString& s) { return s.CompareNoCase(strPath) == 0; }),
                  m_files.end());
    m_files.insert(m_files.begin(), strPath);
    // Dropping from the back removes the least recent entry. For example, with size 4, adding a
    // fifth new path keeps the four most recent.
    if (m_files.size() > static_cast<size_t>(m_nSize))
        m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_files.size()))
        m_files.erase(m_files.begin() + nIndex);
}

void CRecentFileList::ReadList()
{
    // The list counts as read even without an application, so a later WriteList still writes once
    // an application exists.
    m_bRead = true;
    m_files.clear();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (int i = 0; i < m_nSize; ++i)
    {
        // An empty entry is skipped and does not end the loop, so a gap such as File2 being empty
        // still loads File3.
        const CString strPath = pApp->GetProfileString(m_strSection, EntryName(i), "");
        if (!strPath.IsEmpty())
            m_files.push_back(strPath);
    }
}

void CRecentFileList::WriteList() const
{
    CWinApp* pApp = AfxGetApp();
    if (!m_bRead || !pApp)
        return;
    // Every slot up to the size is written. Slots past the end of the list get a null value
    // instead of a path.
    for (int i = 0; i < m_nSize; ++i)
        pApp->WriteProfileString(m_strSection, EntryName(i),
                                 i < static_cast<int>(m_files.size())
                                     ? m_files[static_cast<size_t>(i)].GetString()
                                     : nullptr);
}

CString CRecentFileList::GetFolderOfLast() const
{
    if (m_files.empty())
        return CString();
    const CString& strLast = m_files.front();
    // The later separator of either kind wins, so mixed separators work. For "/a/b.txt" the
    // position is 2, giving "/a". For "/b.txt" it is 0, giving "/". A bare name gives an empty
    // string.
    const int nSlash = std::max(strLast.ReverseFind('/'), strLast.ReverseFind('\\'));
    return nSlash > 0 ? strLast.Left(nSlash) : nSlash == 0 ? CString("/") : CString();
}
