/*
 * Keeps a document's list of views and its half of the view link: AddView and RemoveView change
 * the vector and the view's m_pDocument together, and the destructor clears that pointer in each
 * view still listed. SetTitle and SetPathName push the new name into each view's frame caption.
 * The new, open and save handlers only reset contents and the modified flag. Views are walked with
 * 1-based positions cast to POSITION, and loops that call into views run over a copy, so a view
 * list changed meanwhile does not disturb them.
 */
#include "framework/ui/DocView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle;
    for (CView* pView : m_views)
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    CString strName = m_strPathName;
    // ReverseFind gives -1 when the character is absent, so the later separator of either kind
    // wins: "C:\a/b.txt" gives 4 and the title "b.txt", and a name with no separator gives -1 and
    // stays whole.
    int nSlash = std::max(strName.ReverseFind('/'), strName.ReverseFind('\\'));
    SetTitle(strName.Mid(nSlash + 1));
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(lpszPathName);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*)
{
    // Documents here read their files themselves; the framework's part only resets the state.
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char*)
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnFileSave()
{
    OnSaveDocument(m_strPathName);
}

void CDocument::OnCloseDocument()
{
    std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (CWnd* pFrame = pView->GetParentFrame())
            pFrame->DestroyWindow();
    DeleteContents();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra);
}

void CDocument::AddView(CView* pView)
{
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const
{
    // Position n stands for index n-1, so nullptr can mean "no more views".
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    auto n = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition));
    // A position past the list makes at() throw std::out_of_range.
    CView* pView = m_views.at(n - 1);
    // With two views the positions run 1, 2, then nullptr.
    rPosition =
        n < m_views.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(n + 1)) : nullptr;
    return pView;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}
