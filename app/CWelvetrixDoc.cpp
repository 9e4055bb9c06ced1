#include "app/CWelvetrixDoc.h"

#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CWelvetrixApp.h"
#include "app/PaneViews.h"
#include "resources/Resource.h"

#include <memory>
#include <new>

namespace
{
BOOL HasSection(const CLas3& las, const CString& strKey)
{
    for (int i = 0; i < las.GetSectionCount(); ++i)
        if (las.GetSectionName(i).CompareNoCase(strKey) == 0)
            return TRUE;
    return FALSE;
}
} // namespace

IMPLEMENT_DYNCREATE(CWelvetrixDoc, CDocument)

BEGIN_MESSAGE_MAP(CWelvetrixDoc, CDocument)
END_MESSAGE_MAP()

CWelvetrixDoc::~CWelvetrixDoc()
{
    m_las.FreeSections();
}

void CWelvetrixDoc::SetTitle(const char*)
{
    CDocument::SetTitle("");
}

void CWelvetrixDoc::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

BOOL CWelvetrixDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // A new document holds no file. The framework has every view refill itself from the document
    // next; left holding the last file, the views would go on showing it under a caption that
    // names none, and an import would read a file the document no longer has.
    CLas3 empty;
    m_las.Swap(empty);
    // The section shown until now belonged to that file.
    if (auto* pApp = dynamic_cast<CWelvetrixApp*>(AfxGetApp()))
        pApp->m_strSectionKey.Empty();
    return TRUE;
}

void CWelvetrixDoc::OnCloseDocument()
{
    CDocument::OnCloseDocument();
}

BOOL CWelvetrixDoc::OnOpenDocument(const char* lpszPathName)
{
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;

    const CString strPath = lpszPathName != nullptr ? lpszPathName : "";
    std::unique_ptr<CLas3> pFresh;
    try
    {
        pFresh = std::make_unique<CLas3>(); // constructed with a new empty header and families
        // The progress window stays until the read is judged, on every path.
        CSplashWnd splash(AfxGetMainWnd(), IDB_SPLASH_PROGRESS);
        splash.SetFontSize(6, 12);
        splash.SetText("Reading LAS File...");

        if (pFresh->ReadLasFile(strPath) == 0)
        {
            // A parse failure has already shown the reader's own box with its messages.
            ::MessageBox(nullptr, "Failed to open\n " + strPath, "Failed to open LAS File",
                         MB_ICONERROR);
            return FALSE;
        }
        if (pFresh->m_pHeader != nullptr && pFresh->m_pHeader->m_nWrap)
        {
            const CString strText =
                "This file is in WRAPPED format, you must unwrap it first\n " + strPath;
            ::MessageBox(nullptr, strText, "Failed to parse LAS File", MB_ICONERROR);
            return FALSE;
        }
    }
    catch (const std::bad_alloc&)
    {
        // A file too big for the memory left is a failed open like any other: the half-read model
        // is given back first, and the open file and the views stay as they were.
        pFresh.reset();
        ::MessageBox(nullptr, "Failed to open\n " + strPath, "Failed to parse LAS File",
                     MB_ICONERROR);
        return FALSE;
    }

    m_las.Swap(*pFresh);
    pFresh.reset();

    // The section shown until now belongs to the previous file: unless this file has a section of
    // that name, the views must not go on showing it under this file's name. With the key gone
    // they show the section the tree selects, or nothing.
    auto* pApp = dynamic_cast<CWelvetrixApp*>(AfxGetApp());
    if (pApp && !HasSection(m_las, pApp->m_strSectionKey))
        pApp->m_strSectionKey.Empty();

    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pFrame != nullptr)
    {
        pFrame->SetStatusText("", 0);
        pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        pFrame->SetStatusText("", 0);
    }
    if (pApp)
        ImportViewResetIntervalFromLas(pApp->m_pImportView);
    return TRUE;
}
