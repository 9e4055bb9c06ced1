/*
 * Keeps a menu as a vector of items, each with a command id, text, flag bits and an owned pop-up
 * sub-menu. Items come from a resource template or from append and insert calls. Lookups by
 * command id descend through pop-ups recursively, while positional lookups stay on one level.
 * Before a pop-up is shown, AfxUpdateMenu runs update-UI over every leaf item. The items are then
 * copied into a UiHooks request, and the returned command is checked against the current flags
 * before it is sent or returned.
 */
#include "framework/ui/CMenu.h"

#include "framework/core/UiHooks.h"
#include "framework/ui/Resources.h"

#include <algorithm>

// Replaces any existing items. A template entry with MF_POPUP recurses into its own child entries
// to fill a new owned sub-menu, so nesting in the template becomes nesting of CMenu objects.
void CMenu::Build(const MenuTemplate& tmpl)
{
    m_items.clear();
    m_bValid = TRUE;
    for (const MenuTemplate& t : tmpl.items)
    {
        Item item;
        item.nID = t.nID;
        item.strText = t.strText;
        item.nFlags = t.nFlags;
        if (t.nFlags & MF_POPUP)
        {
            item.pPopup = std::make_unique<CMenu>();
            item.pPopup->Build(t);
        }
        m_items.push_back(std::move(item));
    }
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    // When the registry has no template for the id, the call returns FALSE and leaves the current
    // items and validity untouched.
    const MenuTemplate* pTmpl = AfxResources().FindMenu(nIDResource);
    if (!pTmpl)
        return FALSE;
    Build(*pTmpl);
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    m_items.clear();
    // Marking the menu valid is what makes GetSafeHmenu return non-null for an empty menu.
    m_bValid = TRUE;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    // Reports whether the menu was valid before the call; clearing the vector also frees every
    // owned sub-menu.
    BOOL bHad = m_bValid;
    m_items.clear();
    m_bValid = FALSE;
    return bHad;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    Item item;
    item.nFlags = nFlags;
    // Pop-up and separator entries store id 0 whatever id was passed, so lookups by command never
    // match them.
    item.nID = (nFlags & (MF_POPUP | MF_SEPARATOR)) ? 0 : static_cast<UINT>(nIDNewItem);
    item.strText = lpszNewItem;
    m_items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem)
{
    // Starts at the end, so a by-position value past the end appends: position 7 in a 3-item menu
    // inserts at index 3.
    size_t nAt = m_items.size();
    if (nFlags & MF_BYPOSITION)
        nAt = std::min<size_t>(nPosition, m_items.size());
    else
    {
        // By command, only this level is searched, unlike DeleteMenu and FindItem. A missing id
        // fails without inserting anything.
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [nPosition](const Item& item) {
                                   return !item.pPopup && !(item.nFlags & MF_SEPARATOR) &&
                                          item.nID == nPosition;
                               });
        if (it == m_items.end())
            return FALSE;
        nAt = static_cast<size_t>(it - m_items.begin());
    }
    Item item;
    // MF_BYPOSITION only steers this call and is not stored on the new item.
    item.nFlags = nFlags & ~MF_BYPOSITION;
    item.nID = (nFlags & (MF_POPUP | MF_SEPARATOR)) ? 0 : static_cast<UINT>(nIDNewItem);
    item.strText = lpszNewItem;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(nAt), std::move(item));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION)
    {
        if (nPosition >= m_items.size())
            return FALSE;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(nPosition));
        return TRUE;
    }
    // Depth-first: a pop-up's sub-menu is searched before later siblings, and only the first
    // matching leaf is removed.
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        Item& item = m_items[i];
        if (item.pPopup)
        {
            if (item.pPopup->DeleteMenu(nPosition, nFlags))
                return TRUE;
        }
        else if (!(item.nFlags & MF_SEPARATOR) && item.nID == nPosition)
        {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    }
    return FALSE;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return nullptr;
    // Null for a leaf item or a separator as well as for an out-of-range position.
    return m_items[static_cast<size_t>(nPos)].pPopup.get();
}

UINT CMenu::GetMenuItemCount() const
{
    return static_cast<UINT>(m_items.size());
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return 0;
    const Item& item = m_items[static_cast<size_t>(nPos)];
    // A pop-up reports -1, and an out-of-range position reports 0, the same id that separators
    // store.
    return item.pPopup ? static_cast<UINT>(-1) : item.nID;
}

// With MF_BYPOSITION, nID is an index into this level only and may land on a pop-up or separator.
// Otherwise the result is the first leaf with that id in depth-first order, including leaves
// inside pop-ups.
CMenu::Item* CMenu::FindItem(UINT nID, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION)
        return nID < m_items.size() ? &m_items[nID] : nullptr;
    for (Item& item : m_items)
    {
        if (item.pPopup)
        {
            if (Item* p = item.pPopup->FindItem(nID, nFlags))
                return p;
        }
        else if (!(item.nFlags & MF_SEPARATOR) && item.nID == nID)
            return &item;
    }
    return nullptr;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // FindItem has no const overload, so const is cast away; the lookup itself changes nothing.
    Item* p = const_cast<CMenu*>(this)->FindItem(nIDItem, nFlags);
    rString = p ? p->strText : CString();
    return rString.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    Item* p = const_cast<CMenu*>(this)->FindItem(nID, nFlags);
    // Only the gray, disabled, checked and separator bits are reported; -1 means no item was
    // found.
    return p ? (p->nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR))
             : static_cast<UINT>(-1);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // Only the MF_BYPOSITION bit of nEnable picks the lookup mode; its gray and disabled bits
    // become the item's new ones.
    Item* p = FindItem(nIDEnableItem, nEnable & MF_BYPOSITION);
    if (!p)
        return static_cast<UINT>(-1);
    // The previous gray/disabled bits are returned, so re-enabling a grayed item returns
    // MF_GRAYED.
    UINT old = p->nFlags & (MF_GRAYED | MF_DISABLED);
    p->nFlags = (p->nFlags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    Item* p = FindItem(nIDCheckItem, nCheck & MF_BYPOSITION);
    if (!p)
        return static_cast<UINT>(-1);
    UINT old = p->nFlags & MF_CHECKED;
    p->nFlags = (p->nFlags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    // From here on the item counts as a check item, even when the new state is unchecked.
    p->bCheckable = TRUE;
    return old;
}

BOOL CMenu::ModifyMenuText(UINT nPos, const char* lpszText)
{
    // Positional on this level only; there is no by-command form.
    if (nPos >= m_items.size())
        return FALSE;
    m_items[nPos].strText = lpszText;
    return TRUE;
}

void AfxUpdateMenu(CMenu* pMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Pop-ups recurse with the same target and separators are skipped. Each leaf gets a CCmdUI
    // carrying its id, index and owning menu, so the handler can change that exact item.
    UINT nCount = pMenu->GetMenuItemCount();
    for (UINT i = 0; i < nCount; ++i)
    {
        const CMenu::Item& item = pMenu->Items()[i];
        if (item.pPopup)
        {
            AfxUpdateMenu(item.pPopup.get(), pTarget, bDisableIfNoHndler);
            continue;
        }
        if (item.nFlags & MF_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = item.nID;
        ui.m_nIndex = i;
        ui.m_pMenu = pMenu;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    // Update-UI runs through the owner's routing; only a frame disables items without handlers,
    // as it does for its own menus.
    if (pWnd)
        AfxUpdateMenu(this, pWnd, pWnd->m_hWnd && pWnd->m_hWnd->kind == WndKind::Frame);
    // The request holds only this level's items. A pop-up entry goes out with id 0, so it can
    // never come back as a command.
    UiHooks::PopupMenuRequest request;
    request.x = x;
    request.y = y;
    request.pOwner = pWnd;
    for (const Item& item : m_items)
    {
        UiHooks::MenuItem mi;
        mi.nID = (item.nFlags & MF_SEPARATOR) || item.pPopup ? 0 : item.nID;
        mi.strText = item.strText;
        mi.bEnabled = !(item.nFlags & (MF_GRAYED | MF_DISABLED));
        mi.bChecked = (item.nFlags & MF_CHECKED) != 0;
        request.items.push_back(mi);
    }
    UINT nChoice = UiHooks::Get().TrackPopupMenu(request);
    // Only an enabled item of this menu can be chosen.
    Item* pChosen = nChoice ? FindItem(nChoice, MF_BYCOMMAND) : nullptr;
    // The returned id is looked up again in the current items. An id that is absent, or that
    // update-UI left grayed or disabled, yields FALSE.
    if (!pChosen || (pChosen->nFlags & (MF_GRAYED | MF_DISABLED)))
        return FALSE;
    // With TPM_RETURNCMD the command id itself is the result, and no message is sent.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nChoice);
    if (pWnd)
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nChoice), 0), 0);
    return TRUE;
}
