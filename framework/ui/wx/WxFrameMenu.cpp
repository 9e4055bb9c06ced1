#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Menus and accelerators use "&" for the mnemonic and "\t" before the shortcut, as wx does.
wxString MenuText(const CString& s)
{
    return W(s);
}
} // namespace

void WxBackend::Impl::SyncFrameMenu(HWND h, wxFrame* pFrame)
{
    auto* pFrameWnd = dynamic_cast<CFrameWnd*>(h->pWnd);
    CMenu* pMenu = pFrameWnd ? pFrameWnd->GetMenu() : nullptr;
    if (!pMenu)
        return;
    struct Build
    {
        // Items that update-UI gives a check state become check items: the toolkit shows a
        // check mark only on those.
        static void Fill(wxMenu* pOut, const CMenu& menu)
        {
            for (const CMenu::Item& item : menu.Items())
            {
                if (item.nFlags & MF_SEPARATOR)
                    pOut->AppendSeparator();
                else if (item.pPopup)
                    pOut->AppendSubMenu(Run(*item.pPopup), MenuText(item.strText));
                else if (item.bCheckable)
                    pOut->AppendCheckItem(WxId(item.nID), MenuText(item.strText));
                else
                    pOut->Append(WxId(item.nID), MenuText(item.strText));
            }
        }
        static wxMenu* Run(const CMenu& menu)
        {
            auto* pOut = new wxMenu;
            Fill(pOut, menu);
            return pOut;
        }
        // What the toolkit's menu is built from; states that update-UI changes are left out.
        static std::string Signature(const CMenu& menu)
        {
            std::string sig;
            for (const CMenu::Item& item : menu.Items())
            {
                sig.append(std::to_string(item.nFlags & (MF_SEPARATOR | MF_POPUP)));
                sig.append(1, ':').append(std::to_string(item.nID));
                sig.append(item.bCheckable ? ":c:" : "::");
                sig.append(item.strText.GetString()).append(1, '\n');
                if (item.pPopup)
                    sig.append(1, '{').append(Signature(*item.pPopup)).append(1, '}');
            }
            return sig;
        }
    };
    // The items of each pop-up as last built, by frame: a pop-up whose items changed (recent
    // files, an item that became a check item) is built again in place.
    static std::map<HWND, std::vector<std::string>> builtMenus;
    std::vector<std::string> signatures;
    for (const CMenu::Item& item : pMenu->Items())
        if (item.pPopup)
            signatures.push_back(Build::Signature(*item.pPopup));
    wxMenuBar* pBar = pFrame->GetMenuBar();
    if (!pBar)
    {
        pBar = new wxMenuBar;
        for (const CMenu::Item& item : pMenu->Items())
            if (item.pPopup)
                pBar->Append(Build::Run(*item.pPopup), MenuText(item.strText));
        builtMenus[h] = signatures;
        pFrame->SetMenuBar(pBar);
        // The toolkit puts the menu bar outside the client area, which the window's record
        // holds; a frame laid out over the whole work area would have its menu bar pushed off
        // the screen. The client area moves down and shrinks by the bar's height, through the
        // window's own move so that its layout follows.
        const int nBar = pBar->GetSize().y;
        if (nBar > 0)
            wxTheApp->CallAfter(
                [h, nBar]
                {
                    if (!::IsWindow(h) || h->pWnd == nullptr)
                        return;
                    CRect r = h->rect;
                    const CRect work = UiBackend::Get().WorkArea();
                    if (r.top - nBar >= work.top)
                        return;
                    r.top = work.top + nBar;
                    if (r.bottom > work.bottom)
                        r.bottom = work.bottom;
                    if (r.bottom <= r.top)
                        return;
                    h->pWnd->MoveWindow(&r, TRUE);
                });
        // The frame's accelerators become the window's table.
        if (const auto* pAccel = AfxResources().FindAccelerators(pFrameWnd->GetResourceId()))
        {
            std::vector<wxAcceleratorEntry> entries;
            for (const AccelTemplate& a : *pAccel)
            {
                int flags = (a.fVirt & FCONTROL ? wxACCEL_CTRL : 0) |
                            (a.fVirt & FSHIFT ? wxACCEL_SHIFT : 0) |
                            (a.fVirt & FALT ? wxACCEL_ALT : 0);
                entries.emplace_back(flags, WxKeyOf(a.key), WxId(a.cmd));
            }
            pFrame->SetAcceleratorTable(
                wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
        }
    }
    else if (builtMenus[h] != signatures && signatures.size() == pBar->GetMenuCount())
    {
        std::vector<std::string>& built = builtMenus[h];
        size_t nPopup = 0;
        for (const CMenu::Item& item : pMenu->Items())
        {
            if (!item.pPopup)
                continue;
            if (nPopup >= built.size() || built[nPopup] != signatures[nPopup])
            {
                wxMenu* pPopup = pBar->GetMenu(nPopup);
                while (pPopup->GetMenuItemCount() > 0)
                    pPopup->Destroy(pPopup->FindItemByPosition(0));
                Build::Fill(pPopup, *item.pPopup);
            }
            ++nPopup;
        }
        built = signatures;
    }
    // Enabled and checked states follow the menu's items after update-UI.
    struct Apply
    {
        static void Run(wxMenuBar* pBar, const CMenu& menu)
        {
            for (const CMenu::Item& item : menu.Items())
            {
                if (item.pPopup)
                    Run(pBar, *item.pPopup);
                else if (!(item.nFlags & MF_SEPARATOR))
                    if (wxMenuItem* p = pBar->FindItem(WxId(item.nID)))
                    {
                        p->Enable(!(item.nFlags & (MF_GRAYED | MF_DISABLED)));
                        if (p->IsCheckable())
                            p->Check((item.nFlags & MF_CHECKED) != 0);
                    }
            }
        }
    };
    Apply::Run(pBar, *pMenu);
}

namespace
{
// Runs what the toolkit's menu-open event runs on the frame's menus.
void OpenFrameMenus(wxFrame* pFrame)
{
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, pFrame->GetMenuBar()->GetMenu(0));
    open.SetEventObject(pFrame);
    pFrame->GetEventHandler()->ProcessEvent(open);
}
} // namespace

WxBackend::MenuItemState WxBackend::FrameMenuItem(HWND hFrame, UINT nID)
{
    MenuItemState state;
    auto* pFrame = dynamic_cast<wxFrame*>(Impl::Peer(hFrame));
    if (!pFrame || !pFrame->GetMenuBar())
        return state;
    OpenFrameMenus(pFrame);
    Yield();
    wxMenuItem* pItem = pFrame->GetMenuBar()->FindItem(WxId(nID));
    if (!pItem)
        return state;
    state.bFound = TRUE;
    state.bCheckable = pItem->IsCheckable();
    state.bChecked = pItem->IsCheckable() && pItem->IsChecked();
    state.bEnabled = pItem->IsEnabled();
    state.label = pItem->GetItemLabel().utf8_string();
    return state;
}
