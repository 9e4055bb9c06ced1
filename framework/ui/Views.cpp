#include "framework/ui/DocView.h"

#include "framework/ui/Resources.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, void* pContext)
{
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwStyle);
    if (!PreCreateWindow(cs))
        return FALSE;
    auto* pCtx = static_cast<CCreateContext*>(pContext);
    if (pCtx && pCtx->m_pCurrentDoc && !m_pDocument)
        pCtx->m_pCurrentDoc->AddView(this);
    return CreateEx(ViewKind(), static_cast<DWORD>(cs.style) | WS_CHILD | WS_VISIBLE,
                    lpszWindowName, rect, pParentWnd, nID, cs.dwExStyle);
}

void CView::PostNcDestroy()
{
    delete this;
}

BOOL CView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_INITIALUPDATE)
    {
        OnInitialUpdate();
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}
void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

IMPLEMENT_DYNAMIC(CListView, CView)
CListCtrl& CListView::GetListCtrl() const
{
    return m_ctrl;
}
BOOL CListView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}
void CListView::PreSubclassWindow()
{
    m_ctrl.AttachAlias(m_hWnd);
}

IMPLEMENT_DYNAMIC(CTreeView, CView)
CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    return m_ctrl;
}
BOOL CTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}
void CTreeView::PreSubclassWindow()
{
    m_ctrl.AttachAlias(m_hWnd);
}

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

BOOL CFormView::Create(const char*, const char*, DWORD, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    auto* pCtx = static_cast<CCreateContext*>(pContext);
    if (pCtx && pCtx->m_pCurrentDoc && !m_pDocument)
        pCtx->m_pCurrentDoc->AddView(this);
    HWND h = AfxCreateFromTemplate(this, m_nIDTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                   &rect);
    h->nID = nID;
    CREATESTRUCT cs{};
    return SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}
