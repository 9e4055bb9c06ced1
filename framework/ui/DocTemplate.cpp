/*
 * Builds documents and frames from runtime classes that share one resource ID. The single-document
 * template keeps at most one document and one frame and reuses them for New and Open.
 * OpenDocumentFile drives the flow: it asks the existing document to save its changes or creates a
 * new one, and makes the frame on first use. The frame's creation context then builds the view and
 * attaches it to the document. Last, it resets or loads the document and sends the initial update.
 * The frame reports its destruction through FrameDestroyed, so the template drops its pointer.
 */
#include "framework/ui/DocView.h"

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

// The resource string holds newline-separated fields, and the loop skips index of them. For
// example, with "App\n\nDoc" and index 2, start goes 0, 4, 5 and the result is "Doc". A field past
// the end gives FALSE, and so does an empty one.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    CString all;
    AfxLoadString(m_nIDResource, all);
    int n = static_cast<int>(index);
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        int nl = all.Find('\n', start);
        if (nl < 0)
        {
            rString.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    int nl = all.Find('\n', start);
    rString = nl < 0 ? all.Mid(start) : all.Mid(start, nl - start);
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* pDoc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDoc)
        pDoc->m_pDocTemplate = this;
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame)
        return nullptr;
    pFrame->m_pTemplate = this;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    {
        // A frame whose window failed is deleted with its window, or here when none was made.
        if (!pFrame->m_hWnd)
            delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAll();
}

void CSingleDocTemplate::FrameDestroyed(CFrameWnd* pFrame)
{
    if (m_pFrame == pFrame)
        m_pFrame = nullptr;
}

void CSingleDocTemplate::CloseAll()
{
    // The window goes first, while the document still exists, because destroying the frame deletes
    // its views, whose destructors call RemoveView on it. The frame's PostNcDestroy also clears
    // m_pFrame through FrameDestroyed.
    if (m_pFrame && m_pFrame->m_hWnd)
        m_pFrame->DestroyWindow(); // the frame deletes itself and tells us
    m_pFrame = nullptr;
    delete m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = m_pOnlyDoc;
    BOOL bCreated = FALSE;
    if (pDocument)
    {
        if (!pDocument->SaveModified())
            return nullptr;
    }
    else
    {
        pDocument = CreateNewDocument();
        if (!pDocument)
            return nullptr;
        m_pOnlyDoc = pDocument;
    }
    if (!m_pFrame)
    {
        bCreated = TRUE;
        m_pFrame = CreateNewFrame(pDocument, nullptr);
        if (!m_pFrame)
        {
            delete m_pOnlyDoc;
            m_pOnlyDoc = nullptr;
            return nullptr;
        }
    }
    CFrameWnd* pFrame = m_pFrame;
    CWinApp* pApp = AfxGetApp();
    if (!lpszPathName)
    {
        CString strName;
        if (!GetDocString(strName, docName))
            strName = "Untitled";
        pDocument->SetTitle(strName);
        if (!pDocument->OnNewDocument())
        {
            if (bCreated)
                CloseAll();
            return nullptr;
        }
    }
    else
    {
        CWaitCursor wait;
        BOOL bWasModified = pDocument->IsModified();
        // The flag is cleared before loading. On failure, a document that is still unmodified gets
        // its earlier flag back, while a mark set during the failed load stays.
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName))
        {
            // The user has been told what failed; an untouched document keeps its state.
            if (bCreated)
                CloseAll();
            else if (!pDocument->IsModified())
                pDocument->SetModifiedFlag(bWasModified);
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    if (bCreated && pApp && !pApp->m_pMainWnd)
        pApp->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
