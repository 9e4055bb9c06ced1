/*
 * Shows a file dialog through UiHooks, filling the request from the constructor's arguments and
 * the title, initial folder and flags held in m_ofn. On OK it keeps the chosen path in m_strPath
 * and, for a save dialog, adds the default extension when the name has none. GetFileName,
 * GetFileExt and GetFileTitle each split m_strPath after the last '/' or '\' and its last '.'.
 */
#include "framework/ui/DocView.h"

#include "framework/core/UiHooks.h"

#include <algorithm>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                         DWORD dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpen(bOpenFileDialog), m_strDefExt(lpszDefExt),
      m_strFileName(lpszFileName), m_strFilter(lpszFilter)
{
    m_ofn.Flags = dwFlags;
}

INT_PTR CFileDialog::DoModal()
{
    UiHooks::FileDialogRequest request;
    request.bOpenFileDialog = m_bOpen;
    request.strDefExt = m_strDefExt;
    request.strFileName = m_strFileName;
    request.strFilter = m_strFilter;
    request.strTitle = m_ofn.lpstrTitle;
    request.strInitialDir = m_ofn.lpstrInitialDir;
    request.dwFlags = m_ofn.Flags;
    CString strPath;
    int nResult = UiHooks::Get().FileDialog(request, strPath);
    // Any answer other than IDOK is reported as IDCANCEL and leaves m_strPath as it was.
    if (nResult != IDOK)
        return IDCANCEL;
    m_strPath = strPath;
    // A save dialog adds the default extension to a name typed without one.
    if (!m_bOpen && !m_strDefExt.IsEmpty() && GetFileExt().IsEmpty())
    {
        CString ext = m_strDefExt;
        // TrimLeft with a set removes every leading '*' and '.', so "*.csv" and ".csv" both become
        // "csv", and "report" is saved as "report.csv".
        ext.TrimLeft("*.");
        if (!ext.IsEmpty())
            m_strPath += "." + ext;
    }
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    int n = std::max(m_strPath.ReverseFind('/'), m_strPath.ReverseFind('\\'));
    return m_strPath.Mid(n + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int n = name.ReverseFind('.');
    // "archive.tar.gz" gives "gz" and the title "archive.tar"; ".bashrc" gives "bashrc" and an
    // empty title.
    return n < 0 ? CString() : name.Mid(n + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int n = name.ReverseFind('.');
    return n < 0 ? name : name.Left(n);
}
