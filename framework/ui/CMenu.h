#pragma once
// Menus loaded from the resources. A pop-up tracked for a window asks UiHooks which command the
// user picks (tests script it) after update-UI has run on its items, and sends that command to the
// window.

#include "framework/ui/CWnd.h"

#include <memory>
#include <vector>

struct MenuTemplate;

class CMenu : public CObject
{
public:
    CMenu() = default;
    ~CMenu() override = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(UINT nIDResource);
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
    // Inserts before the item at a position (MF_BYPOSITION) or before the item with a command id;
    // a position past the end appends.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    const char* lpszNewItem = nullptr);
    // Removes the item at a position or with a command id (searched through the pop-ups).
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    CMenu* GetSubMenu(int nPos) const;
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL ModifyMenuText(UINT nPos, const char* lpszText);
    // Shows the menu; the chosen command goes to pWnd as WM_COMMAND (or is returned with
    // TPM_RETURNCMD). Returns FALSE when nothing was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    HANDLE GetSafeHmenu() const { return m_bValid ? const_cast<CMenu*>(this) : nullptr; }

    struct Item
    {
        UINT nID = 0;
        CString strText;
        UINT nFlags = 0;
        // Update-UI has given the item a check state (checked or not): it shows as a check item.
        BOOL bCheckable = FALSE;
        std::unique_ptr<CMenu> pPopup;
    };
    const std::vector<Item>& Items() const { return m_items; }
    Item* FindItem(UINT nID, UINT nFlags);

private:
    void Build(const MenuTemplate& tmpl);
    std::vector<Item> m_items;
    BOOL m_bValid = FALSE;
};

// Runs update-UI over every item of a menu (and its pop-ups) through pTarget's routing.
void AfxUpdateMenu(CMenu* pMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
