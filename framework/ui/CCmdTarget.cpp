/*
 * Implements the lookups behind the runtime-class records and message maps, and the routing of
 * commands, notifications and update-UI requests. IsKindOf walks base-class records by pointer.
 * Every map search goes through FindEntry, which scans the most derived table first and then each
 * base table in turn. OnCmdMsg is the one entry point for three request kinds told apart by nCode.
 * CCmdUI::DoUpdate calls it for the update handler and may call it again as a probe for a command
 * handler, then writes the outcome into a menu, a toolbar's state vector or a status-bar pane.
 */
#include "framework/ui/CCmdTarget.h"

#include "framework/ui/DocView.h"
#include "framework/ui/UiBackend.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this record, so a class counts as derived from itself; the walk stops at a null
    // base pointer.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

const CRuntimeClass* CCmdTarget::GetThisClass()
{
    // The root record has no create function and no base, so a walk up the chain ends here.
    static const CRuntimeClass rc = {"CCmdTarget", nullptr, nullptr};
    return &rc;
}

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const
{
    return GetThisClass();
}

BOOL CCmdTarget::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryKind::End, 0, 0, 0, 0, nullptr}};
    // The root map has no base and holds only the End entry, so a lookup that reaches it stops
    // with nothing found.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace
{
template <class Pred> const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, Pred pred)
{
    // The first match wins and derived tables are scanned before their bases, so an entry in a
    // derived class hides a matching entry in its base. Each table is read up to its End entry.
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->kind != AfxEntryKind::End; ++e)
            if (pred(*e))
                return e;
    return nullptr;
}
} // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const
{
    return FindEntry(GetMessageMap(), [&](const AFX_MSGMAP_ENTRY& e)
                     { return e.kind == AfxEntryKind::Message && e.nMessage == nMessage; });
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindReflectEntry(UINT nCode) const
{
    return FindEntry(GetMessageMap(), [&](const AFX_MSGMAP_ENTRY& e)
                     { return e.kind == AfxEntryKind::NotifyReflect && e.nCode == nCode; });
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    // Update requests match on the id range alone; pExtra must be the CCmdUI being updated.
    if (nCode == CN_UPDATE_COMMAND_UI)
    {
        const AFX_MSGMAP_ENTRY* e = FindEntry(
            GetMessageMap(), [&](const AFX_MSGMAP_ENTRY& x)
            { return x.kind == AfxEntryKind::UpdateUI && nID >= x.nID && nID <= x.nLastID; });
        if (!e)
            return FALSE;
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before the handler runs, so a handler that calls ContinueRouting makes this
        // return FALSE and the caller can try its next target.
        pCmdUI->m_bContinueRouting = FALSE;
        AFX_MSGCALL call;
        call.nID = nID;
        call.pExtra = pCmdUI;
        e->pfn(this, call);
        return !pCmdUI->m_bContinueRouting;
    }
    // Here nCode is MAKELONG(notification code, WM_NOTIFY). Only low words are compared, so an
    // entry whose code was a negative int still matches: -2 is stored as 0xFFFFFFFE and arrives as
    // low word 0xFFFE.
    if (HIWORD(static_cast<DWORD>(nCode)) == WM_NOTIFY)
    {
        WORD code = LOWORD(static_cast<DWORD>(nCode));
        const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(),
                                              [&](const AFX_MSGMAP_ENTRY& x)
                                              {
                                                  return x.kind == AfxEntryKind::Notify &&
                                                         LOWORD(x.nCode) == code && nID >= x.nID &&
                                                         nID <= x.nLastID;
                                              });
        if (!e)
            return FALSE;
        // pExtra must be an AFX_NOTIFY. The handler answers through pResult, and the thunk's
        // return value is not used.
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        AFX_MSGCALL call;
        call.nID = nID;
        call.pExtra = pNotify->pNMHDR;
        call.pResult = pNotify->pResult;
        e->pfn(this, call);
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(),
                                          [&](const AFX_MSGMAP_ENTRY& x)
                                          {
                                              return x.kind == AfxEntryKind::Command &&
                                                     x.nCode == static_cast<UINT>(nCode) &&
                                                     nID >= x.nID && nID <= x.nLastID;
                                          });
    if (!e)
        return FALSE;
    // A probe stops after the lookup, so DoUpdate can learn that a handler exists without running
    // it.
    if (pExtra == AFX_PROBE)
        return TRUE;
    AFX_MSGCALL call;
    call.nID = nID;
    e->pfn(this, call);
    return TRUE;
}

void CCmdTarget::BeginWaitCursor()
{
    // When an application object exists the request goes through it, otherwise straight to the
    // backend; each Begin should be matched by an End.
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
    else
        UiBackend::Get().WaitCursor(TRUE);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
    else
        UiBackend::Get().WaitCursor(FALSE);
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nID, MF_BYCOMMAND | (bOn ? MF_ENABLED : MF_GRAYED));
    else if (auto* pBar = dynamic_cast<CToolBar*>(m_pOther))
    {
        // at() throws std::out_of_range when m_nIndex lies past the toolbar's states. After the
        // change, AfxStateChanged is called with the bar's handle.
        UINT& state = pBar->Data().states.at(m_nIndex);
        state = bOn ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED);
        AfxStateChanged(pBar->m_hWnd);
    }
    else if (auto* pStatus = dynamic_cast<CStatusBar*>(m_pOther))
    {
        const int nIndex = static_cast<int>(m_nIndex);
        const UINT nStyle = pStatus->GetPaneStyle(nIndex);
        // Status panes store a disabled bit rather than an enabled one, so the bit is set when bOn
        // is FALSE.
        pStatus->SetPaneStyle(nIndex, bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED));
    }
    // Set for every kind of item, even when none is attached, because DoUpdate reads it to see
    // whether the update handler decided enablement.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    // Status-bar panes have no check state and are left unchanged.
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nID, MF_BYCOMMAND | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    else if (auto* pBar = dynamic_cast<CToolBar*>(m_pOther))
    {
        UINT& state = pBar->Data().states.at(m_nIndex);
        state = nCheck ? (state | TBSTATE_CHECKED) : (state & ~TBSTATE_CHECKED);
        AfxStateChanged(pBar->m_hWnd);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const char* lpszText)
{
    if (m_pMenu)
    {
        // An id that is not in the menu is ignored; toolbar buttons are not changed by SetText.
        if (CMenu::Item* pItem = m_pMenu->FindItem(m_nID, MF_BYCOMMAND))
            pItem->strText = lpszText;
    }
    else if (auto* pBar = dynamic_cast<CStatusBar*>(m_pOther))
        pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    // When no update handler called Enable, the item is enabled exactly when a command handler
    // exists, found by probing with AFX_PROBE. A menu id with ON_COMMAND but no
    // ON_UPDATE_COMMAND_UI therefore ends up enabled. The return value is still the update
    // lookup's own result.
    if (bDisableIfNoHndler && !m_bEnableChanged)
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, AFX_PROBE));
    return bResult;
}
