#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cmath>
#include <string>

namespace
{
void Settle(WxBackend& backend, int nMillis = 60)
{
    wxMilliClock_t end = wxGetLocalTimeMillis() + nMillis;
    do
    {
        backend.Yield();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}
} // namespace

void WxBackend::SimulateMouseMove(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
}

void WxBackend::SimulateClick(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    sim.MouseClick();
    Settle(*this, 150);
}

void WxBackend::SimulateRightClick(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle(*this, 150);
}

void WxBackend::SimulateDrag(CPoint from, CPoint to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(from.x, from.y);
    Settle(*this);
    sim.MouseDown();
    Settle(*this);
    // A hand sets off with a few small moves: a list begins its drag only after several moves
    // over the row pressed, which one long first step could already have left.
    const double dLength = std::hypot(double(to.x - from.x), double(to.y - from.y));
    if (dLength > 0)
    {
        for (int i = 1; i <= 4; ++i)
        {
            sim.MouseMove(from.x + static_cast<int>((to.x - from.x) * 2.0 * i / dLength),
                          from.y + static_cast<int>((to.y - from.y) * 2.0 * i / dLength));
            Settle(*this, 20);
        }
    }
    const int nSteps = 8;
    for (int i = 1; i <= nSteps; ++i)
    {
        sim.MouseMove(from.x + (to.x - from.x) * i / nSteps, from.y + (to.y - from.y) * i / nSteps);
        Settle(*this, 40);
    }
    sim.MouseUp();
    Settle(*this, 150);
}

void WxBackend::SimulateText(const char* pszText)
{
    wxUIActionSimulator sim;
    sim.Text(pszText);
    Settle(*this, 150);
}

void WxBackend::SimulateKey(UINT nVirtKey, BYTE fModifiers)
{
    int key = nVirtKey == VK_END      ? WXK_END
              : nVirtKey == VK_HOME   ? WXK_HOME
              : nVirtKey == VK_LEFT   ? WXK_LEFT
              : nVirtKey == VK_UP     ? WXK_UP
              : nVirtKey == VK_RIGHT  ? WXK_RIGHT
              : nVirtKey == VK_DOWN   ? WXK_DOWN
              : nVirtKey == VK_RETURN ? WXK_RETURN
              : nVirtKey == VK_ESCAPE ? WXK_ESCAPE
              : nVirtKey == VK_TAB    ? WXK_TAB
              : nVirtKey >= VK_F1 && nVirtKey <= VK_F1 + 11
                  ? WXK_F1 + static_cast<int>(nVirtKey - VK_F1)
                  : static_cast<int>(nVirtKey);
    const int modifiers = (fModifiers & FSHIFT ? wxMOD_SHIFT : 0) |
                          (fModifiers & FCONTROL ? wxMOD_CONTROL : 0) |
                          (fModifiers & FALT ? wxMOD_ALT : 0);
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Settle(*this, 150);
}

CRect WxBackend::WindowScreenRect(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return CRect();
    const wxRect r = p->GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect WxBackend::WidgetScreenRect(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return CRect();
    wxPoint o = p->ClientToScreen(wxPoint(0, 0));
    wxSize sz = p->GetClientSize();
    return CRect(o.x, o.y, o.x + sz.x, o.y + sz.y);
}

CRect WxBackend::ListRowScreenRect(HWND hList, int nItem) const
{
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (pList)
        m_pImpl->FlushList(hList);
    wxRect r;
    if (!pList || !pList->GetItemRect(nItem, r))
        return CRect();
    wxPoint o = pList->ClientToScreen(r.GetPosition());
    return CRect(o.x, o.y, o.x + r.width, o.y + r.height);
}

CRect WxBackend::TreeItemScreenRect(HWND hTree, HTREEITEM hItem) const
{
    auto* pTree = dynamic_cast<wxTreeCtrl*>(Impl::Peer(hTree));
    if (!pTree || !hItem)
        return CRect();
    struct Find
    {
        static wxTreeItemId Run(wxTreeCtrl* pTree, const wxTreeItemId& parent, HTREEITEM hItem)
        {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId id = pTree->GetFirstChild(parent, cookie); id.IsOk();
                 id = pTree->GetNextChild(parent, cookie))
            {
                auto* pLink = dynamic_cast<TreeLink*>(pTree->GetItemData(id));
                if (pLink && AfxTreeHandle(pLink->m_p) == hItem)
                    return id;
                wxTreeItemId found = Run(pTree, id, hItem);
                if (found.IsOk())
                    return found;
            }
            return wxTreeItemId();
        }
    };
    wxTreeItemId id = Find::Run(pTree, pTree->GetRootItem(), hItem);
    wxRect r;
    if (!id.IsOk() || !pTree->GetBoundingRect(id, r, true))
        return CRect();
    // The widget keeps the place an item had before its parent was collapsed.
    for (wxTreeItemId parent = pTree->GetItemParent(id);
         parent.IsOk() && parent != pTree->GetRootItem(); parent = pTree->GetItemParent(parent))
        if (!pTree->IsExpanded(parent))
            return CRect();
    wxPoint o = pTree->ClientToScreen(r.GetPosition());
    return CRect(o.x, o.y, o.x + r.width, o.y + r.height);
}

std::string WxBackend::WidgetTextUtf8(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return std::string();
    if (auto* pEdit = dynamic_cast<wxTextCtrl*>(p))
        return pEdit->GetValue().utf8_string();
    return p->GetLabel().utf8_string();
}
