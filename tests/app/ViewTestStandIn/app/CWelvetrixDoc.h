#pragma once
// Test stand-in for the document until the real one is in the tree: the model and an open that
// reads the file and re-initialises the views.

#include "framework/ui/AfxWin.h"
#include "lasfile/CLas3.h"

class CWelvetrixDoc : public CDocument
{
    DECLARE_DYNCREATE(CWelvetrixDoc)
public:
    void SetTitle(const char*) override { CDocument::SetTitle(""); }
    BOOL OnOpenDocument(const char* lpszPathName) override
    {
        if (!CDocument::OnOpenDocument(lpszPathName))
            return FALSE;
        m_las.FreeSections();
        m_las.InitSections();
        if (!m_las.ReadLasFile(lpszPathName))
            return FALSE;
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        return TRUE;
    }
    CLas3 m_las;
};
