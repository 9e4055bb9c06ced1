/*
 * Implements tool bars and status bars, which keep their buttons, panes, texts and styles in the
 * window record's control data, reached through Data(), and call AfxStateChanged after each change
 * so the backend mirrors it. Create must run before any other call, because Data() dereferences
 * m_hWnd->pData and casts it to the bar's own data type. LoadToolBar copies a template from the
 * resources, and SetIndicators builds the panes from command ids. Each bar's OnUpdateCmdUI walks
 * its items, skipping separators, and runs one CCmdUI per item against the frame.
 */
#include "framework/ui/DocView.h"

#include "framework/ui/Resources.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    // Whatever rect is passed, the bar gets an empty rectangle, and WS_CHILD is always added to
    // the style.
    return CWnd::CreateEx(WndKind::ToolBar, dwStyle | WS_CHILD, "", CRect(0, 0, 0, 0), pParentWnd,
                          nID);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // TBSTYLE_FLAT goes into the extended-style slot, which the CreateEx above ignores, just as it
    // ignores the rect.
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(), nID);
}

ToolBarData& CToolBar::Data() const
{
    // This needs a created window whose record holds ToolBarData; control data of another type
    // makes the reference cast throw std::bad_cast.
    return dynamic_cast<ToolBarData&>(*m_hWnd->pData);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarTemplate* pTmpl = AfxResources().FindToolBar(nIDResource);
    // When either the toolbar template or its bitmap is missing, the bar is left unchanged and
    // FALSE is returned.
    if (!pTmpl || !AfxResources().FindBitmap(pTmpl->nBitmapId))
        return FALSE;
    ToolBarData& d = Data();
    d.nResourceId = nIDResource;
    d.nBitmapId = pTmpl->nBitmapId;
    d.buttonSize = pTmpl->buttonSize;
    d.buttons = pTmpl->buttons;
    // Every button starts enabled, separators included, and states stays parallel to buttons by
    // index.
    d.states.assign(d.buttons.size(), TBSTATE_ENABLED);
    AfxStateChanged(m_hWnd);
    return TRUE;
}

UINT CToolBar::GetButtonCount() const
{
    return static_cast<UINT>(Data().buttons.size());
}
UINT CToolBar::GetItemID(int nIndex) const
{
    // at() throws std::out_of_range for a bad index; a negative index converts to a huge size_t
    // and throws as well.
    return Data().buttons.at(static_cast<size_t>(nIndex));
}
UINT CToolBar::GetButtonState(int nIndex) const
{
    return Data().states.at(static_cast<size_t>(nIndex));
}
int CToolBar::BarHeight() const
{
    // The height is the button height plus a fixed 11 pixels: 22-pixel buttons give a 33-pixel
    // bar.
    return Data().buttonSize.cy + 11;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    const ToolBarData& d = Data();
    for (size_t i = 0; i < d.buttons.size(); ++i)
    {
        // A separator has no command, so it gets no update.
        if (d.buttons[i] == ID_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = d.buttons[i];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// The message map sends WM_SETTEXT to OnSetText, so setting the status bar's window text writes
// pane 0 instead.
IMPLEMENT_DYNAMIC(CStatusBar, CWnd)
BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

StatusBarData& CStatusBar::Data() const
{
    return dynamic_cast<StatusBarData&>(*m_hWnd->pData);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CWnd::CreateEx(WndKind::StatusBar, dwStyle | WS_CHILD, "", CRect(0, 0, 0, 0), pParentWnd,
                          nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    StatusBarData& d = Data();
    // lpIDArray must hold nIDCount ids. Styles are reset to 0 and texts are rebuilt, so ids,
    // styles and texts keep one entry per pane.
    d.ids.assign(lpIDArray, lpIDArray + nIDCount);
    d.styles.assign(d.ids.size(), 0);
    d.texts.clear();
    for (UINT nID : d.ids)
    {
        CString s;
        // A pane's text is the string resource of its id. When none loads, the caps, num and
        // scroll indicators fall back to fixed labels and any other id gets an empty text; a
        // separator always gets an empty text.
        if (nID != ID_SEPARATOR && !AfxLoadString(nID, s))
            s = nID == ID_INDICATOR_CAPS   ? "CAP"
                : nID == ID_INDICATOR_NUM  ? "NUM"
                : nID == ID_INDICATOR_SCRL ? "SCRL"
                                           : "";
        d.texts.push_back(s);
    }
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate)
{
    StatusBarData& d = Data();
    // An out-of-range index changes nothing and returns FALSE.
    if (nIndex < 0 || nIndex >= static_cast<int>(d.texts.size()))
        return FALSE;
    d.texts[static_cast<size_t>(nIndex)] = lpszNewText;
    AfxStateChanged(m_hWnd);
    if (bUpdate)
        UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    const StatusBarData& d = Data();
    // An out-of-range index yields an empty string instead of throwing.
    return nIndex >= 0 && nIndex < static_cast<int>(d.texts.size())
               ? d.texts[static_cast<size_t>(nIndex)]
               : CString();
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    const auto& ids = Data().ids;
    auto it = std::find(ids.begin(), ids.end(), nIDFind);
    // This returns the index of the first pane with the id, or -1. With ids {ID_SEPARATOR,
    // ID_INDICATOR_CAPS}, looking up ID_INDICATOR_CAPS gives 1.
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(Data().ids.size());
}
UINT CStatusBar::GetItemID(int nIndex) const
{
    return Data().ids.at(static_cast<size_t>(nIndex));
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return Data().styles.at(static_cast<size_t>(nIndex));
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    UINT& style = Data().styles.at(static_cast<size_t>(nIndex));
    if (style == nStyle)
        return; // update-UI sets the same style after every event: no repaint for that
    style = nStyle;
    AfxStateChanged(m_hWnd);
}

CString CStatusBar::GetShownPaneText(int nIndex) const
{
    // A pane styled SBPS_DISABLED shows no text, but its stored text is kept for when the style is
    // cleared.
    return (GetPaneStyle(nIndex) & SBPS_DISABLED) != 0 ? CString() : GetPaneText(nIndex);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    const StatusBarData& d = Data();
    for (size_t i = 0; i < d.ids.size(); ++i)
    {
        if (d.ids[i] == ID_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = d.ids[i];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // lParam carries the text. TRUE is returned even when the bar has no panes and SetPaneText
    // failed.
    SetPaneText(0, reinterpret_cast<const char*>(lParam));
    return TRUE;
}
