/*
 * Implements the tree control over a TreeCtrlData attached to the window. An invisible root owns
 * top-level items through unique pointers, and each item owns its children the same way; an
 * HTREEITEM is just an item's address cast to a handle. Inserts, deletes, text and image edits
 * bump nItemsVersion and stamp changed items with the new value, and every visible change calls
 * AfxStateChanged. Selection and drop highlight live both as pointers in the data and as item
 * state bits, so both must change together. Geometry and hit testing work on the flat list of
 * visible rows and the backend's row height.
 */
#include "framework/ui/CTreeCtrl.h"

#include "framework/ui/UiBackend.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace
{
// Private state bit recording that the parent already allowed a first expansion, so programmatic
// expansion asks only once per item.
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
// Horizontal offset per indent level used by GetItemRect.
constexpr int kIndent = 19;

// The sentinel handles are not item addresses and must not reach AfxTreeItem.
bool IsSpecial(HTREEITEM h)
{
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
}

// True when p is pAncestor or lies beneath it, found by walking parent links upward. This is used
// to clear pointers into a subtree that is about to be freed.
bool Contains(const TreeItemData* pAncestor, const TreeItemData* p)
{
    for (; p; p = p->pParent)
        if (p == pAncestor)
            return true;
    return false;
}

// The text pointer refers to the item's own string, so it stays valid only while the item lives
// with unchanged text. cChildren is 1 for any number of children.
void FillItem(const TreeItemData& item, TVITEM& tv)
{
    tv.hItem = AfxTreeHandle(const_cast<TreeItemData*>(&item));
    tv.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    tv.state = item.nState;
    tv.iImage = item.nImage;
    tv.iSelectedImage = item.nSelectedImage;
    tv.lParam = item.lParam;
    tv.pszText = const_cast<LPSTR>(item.strText.GetString());
    tv.cChildren = item.children.empty() ? 0 : 1;
}
} // namespace

TreeCtrlData& CTreeCtrl::Data(HWND hWnd)
{
    // Casting to a reference throws std::bad_cast when the window's data is not tree data.
    return dynamic_cast<TreeCtrlData&>(*hWnd->pData);
}
TreeCtrlData& CTreeCtrl::Data() const
{
    return Data(m_hWnd);
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(WndKind::TreeCtrl, dwStyle, "", rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* pInsert)
{
    TreeCtrlData& d = Data();
    // A null or TVI_ROOT parent places the item at top level.
    TreeItemData* pParent = (!pInsert->hParent || pInsert->hParent == TVI_ROOT)
                                ? &d.root
                                : AfxTreeItem(pInsert->hParent);
    auto pItem = std::make_unique<TreeItemData>();
    const TVITEM& tv = pInsert->item;
    // Only fields named in the mask are copied; the rest keep the TreeItemData defaults.
    if (tv.mask & TVIF_TEXT)
        pItem->strText = tv.pszText ? tv.pszText : "";
    if (tv.mask & TVIF_IMAGE)
        pItem->nImage = tv.iImage;
    if (tv.mask & TVIF_SELECTEDIMAGE)
        pItem->nSelectedImage = tv.iSelectedImage;
    // Only state bits allowed by stateMask are kept: state 0x22 with mask 0x20 stores 0x20.
    if (tv.mask & TVIF_STATE)
        pItem->nState = tv.state & tv.stateMask;
    if (tv.mask & TVIF_PARAM)
        pItem->lParam = tv.lParam;
    pItem->pParent = pParent;
    auto& kids = pParent->children;
    // Defaults to the end, which covers TVI_LAST, a null hAfter, and an hAfter that is not among
    // these children.
    auto pos = kids.end();
    HTREEITEM hAfter = pInsert->hInsertAfter;
    if (hAfter == TVI_FIRST)
        pos = kids.begin();
    else if (hAfter == TVI_SORT)
        pos = std::find_if(kids.begin(), kids.end(),
                           [&](const auto& k)
                           { return k->strText.CompareNoCase(pItem->strText) > 0; });
    else if (hAfter && !IsSpecial(hAfter))
    {
        auto it = std::find_if(kids.begin(), kids.end(),
                               [&](const auto& k) { return k.get() == AfxTreeItem(hAfter); });
        if (it != kids.end())
            pos = it + 1;
    }
    // The raw pointer must be taken before the move, because pItem is empty afterwards.
    TreeItemData* pRaw = pItem.get();
    kids.insert(pos, std::move(pItem));
    pRaw->nStamp = ++d.nItemsVersion;
    AfxStateChanged(m_hWnd);
    return AfxTreeHandle(pRaw);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, const char* lpszItem, int nImage, int nSelectedImage,
                                UINT nState, UINT nStateMask, LPARAM lParam, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT ins;
    ins.hParent = hParent;
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = nMask;
    ins.item.pszText = const_cast<LPSTR>(lpszItem);
    ins.item.iImage = nImage;
    ins.item.iSelectedImage = nSelectedImage;
    ins.item.state = nState;
    ins.item.stateMask = nStateMask;
    ins.item.lParam = lParam;
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(const char* lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const char* lpszItem, int nImage, int nSelectedImage,
                                HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage,
                      0, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    TreeCtrlData& d = Data();
    // A null or root handle clears the whole tree.
    if (!hItem || hItem == TVI_ROOT)
        return DeleteAllItems();
    TreeItemData* p = AfxTreeItem(hItem);
    // The pointers are cleared first because the erase destroys the item and its whole subtree; no
    // selection notification is sent here.
    if (Contains(p, d.pSelected))
        d.pSelected = nullptr;
    if (Contains(p, d.pDropHilite))
        d.pDropHilite = nullptr;
    // Top-level items have the hidden root as parent, so pParent is non-null for any real item.
    auto& kids = p->pParent->children;
    kids.erase(
        std::remove_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == p; }),
        kids.end());
    ++d.nItemsVersion;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeCtrlData& d = Data();
    d.root.children.clear();
    d.pSelected = nullptr;
    d.pDropHilite = nullptr;
    ++d.nItemsVersion;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    UINT n = 0;
    // Iterative depth-first walk that counts every descendant, collapsed or not; the hidden root
    // itself is not counted.
    std::vector<const TreeItemData*> stack{&Data().root};
    while (!stack.empty())
    {
        const TreeItemData* p = stack.back();
        stack.pop_back();
        for (const auto& k : p->children)
        {
            ++n;
            stack.push_back(k.get());
        }
    }
    return n;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    TreeCtrlData& d = Data();
    // Null or sentinel handles start from the root, so TVGN_CHILD of TVI_ROOT yields the first
    // top-level item.
    TreeItemData* p = hItem && !IsSpecial(hItem) ? AfxTreeItem(hItem) : &d.root;
    switch (nCode)
    {
    case TVGN_ROOT:
        return d.root.children.empty() ? nullptr : AfxTreeHandle(d.root.children.front().get());
    case TVGN_CARET:
        return AfxTreeHandle(d.pSelected);
    case TVGN_DROPHILITE:
        return AfxTreeHandle(d.pDropHilite);
    case TVGN_CHILD:
        return p->children.empty() ? nullptr : AfxTreeHandle(p->children.front().get());
    case TVGN_PARENT:
        // Top-level items report no parent rather than the hidden root.
        return p->pParent && p->pParent != &d.root ? AfxTreeHandle(p->pParent) : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
    {
        // Only the hidden root has no parent, so NEXT and PREVIOUS of the root give null.
        if (!p->pParent)
            return nullptr;
        auto& kids = p->pParent->children;
        auto it =
            std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == p; });
        if (it == kids.end())
            return nullptr;
        if (nCode == TVGN_NEXT)
            return it + 1 == kids.end() ? nullptr : AfxTreeHandle((it + 1)->get());
        return it == kids.begin() ? nullptr : AfxTreeHandle((it - 1)->get());
    }
    case TVGN_FIRSTVISIBLE:
    {
        // Each visible-item code rebuilds the whole visible list, so stepping with
        // TVGN_NEXTVISIBLE costs one full walk per step.
        auto v = VisibleItems(m_hWnd);
        return v.empty() ? nullptr : v.front();
    }
    case TVGN_NEXTVISIBLE:
    {
        auto v = VisibleItems(m_hWnd);
        auto it = std::find(v.begin(), v.end(), hItem);
        return it == v.end() || it + 1 == v.end() ? nullptr : *(it + 1);
    }
    default:
        return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    return hItem && !AfxTreeItem(hItem)->children.empty();
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    TreeCtrlData& d = Data();
    TreeItemData* p = hItem ? AfxTreeItem(hItem) : nullptr;
    if (nCode == TVGN_DROPHILITE)
    {
        if (d.pDropHilite)
            d.pDropHilite->nState &= ~TVIS_DROPHILITED;
        d.pDropHilite = p;
        if (p)
            p->nState |= TVIS_DROPHILITED;
        AfxStateChanged(m_hWnd);
        return TRUE;
    }
    if (nCode != TVGN_CARET)
        return FALSE;
    // Reselecting the current item, including null when nothing is selected, sends nothing.
    if (d.pSelected == p)
        return TRUE;
    TreeItemData* pOld = d.pSelected;
    if (pOld)
        pOld->nState &= ~TVIS_SELECTED;
    d.pSelected = p;
    if (p)
        p->nState |= TVIS_SELECTED;
    AfxStateChanged(m_hWnd);
    // Sent after the state bits and pointer are updated, so a handler querying the tree already
    // sees the new selection.
    NMTREEVIEW nm{};
    nm.hdr.code = TVN_SELCHANGED;
    nm.action = TVC_UNKNOWN;
    if (pOld)
        FillItem(*pOld, nm.itemOld);
    if (p)
        FillItem(*p, nm.itemNew);
    AfxSendNotify(m_hWnd, nm.hdr);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    if (!hItem || IsSpecial(hItem))
        return FALSE;
    TreeItemData* p = AfxTreeItem(hItem);
    bool bExpanded = (p->nState & TVIS_EXPANDED) != 0;
    // TVE_TOGGLE flips the state; any other code expands only when it equals TVE_EXPAND, so
    // TVE_COLLAPSE and unknown codes both collapse.
    bool bWant = nCode == TVE_TOGGLE ? !bExpanded : nCode == TVE_EXPAND;
    if (bWant == bExpanded)
        return TRUE;
    // The control asks its parent before the first expansion of an item.
    if (bWant && !(p->nState & TVIS_EXPANDEDONCE))
    {
        NMTREEVIEW nm{};
        nm.hdr.code = TVN_ITEMEXPANDING;
        nm.action = TVE_EXPAND;
        FillItem(*p, nm.itemNew);
        // A non-zero reply vetoes the expansion and leaves the once bit clear, so the next attempt
        // asks again.
        if (AfxSendNotify(m_hWnd, nm.hdr))
            return FALSE;
        p->nState |= TVIS_EXPANDEDONCE;
    }
    // Collapsing, and re-expanding after the first time, happen without asking the parent.
    p->nState = bWant ? (p->nState | TVIS_EXPANDED) : (p->nState & ~TVIS_EXPANDED);
    AfxStateChanged(m_hWnd);
    return TRUE;
}

// Unlike Expand, this also notifies on collapse and on every expansion, then follows with
// TVN_ITEMEXPANDED describing the new state. Working from an HWND, it needs no CTreeCtrl object.
BOOL CTreeCtrl::UserExpand(HWND hWnd, HTREEITEM hItem, UINT nCode)
{
    if (!hItem || IsSpecial(hItem))
        return FALSE;
    TreeItemData* p = AfxTreeItem(hItem);
    bool bExpanded = (p->nState & TVIS_EXPANDED) != 0;
    bool bWant = nCode == TVE_TOGGLE ? !bExpanded : nCode == TVE_EXPAND;
    if (bWant == bExpanded)
        return TRUE;
    NMTREEVIEW nm{};
    nm.hdr.code = TVN_ITEMEXPANDING;
    nm.action = bWant ? TVE_EXPAND : TVE_COLLAPSE;
    FillItem(*p, nm.itemNew);
    if (AfxSendNotify(hWnd, nm.hdr))
        return FALSE;
    // Setting the once bit here keeps a later programmatic Expand from asking again.
    p->nState =
        bWant ? (p->nState | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (p->nState & ~TVIS_EXPANDED);
    AfxStateChanged(hWnd);
    nm.hdr.code = TVN_ITEMEXPANDED;
    FillItem(*p, nm.itemNew);
    AfxSendNotify(hWnd, nm.hdr);
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    // Only a null handle is rejected.
    if (!pItem->hItem)
        return FALSE;
    const TreeItemData& item = *AfxTreeItem(pItem->hItem);
    if (pItem->mask & TVIF_TEXT)
    {
        if (pItem->pszText && pItem->cchTextMax > 0)
        {
            // Copies at most cchTextMax-1 characters and always terminates: text "Folder" into a
            // 4-char buffer yields "Fol".
            int n = std::min(item.strText.GetLength(), pItem->cchTextMax - 1);
            std::memcpy(pItem->pszText, item.strText.GetString(), static_cast<size_t>(n));
            pItem->pszText[n] = '\0';
        }
    }
    if (pItem->mask & TVIF_IMAGE)
        pItem->iImage = item.nImage;
    if (pItem->mask & TVIF_SELECTEDIMAGE)
        pItem->iSelectedImage = item.nSelectedImage;
    if (pItem->mask & TVIF_STATE)
        pItem->state = item.nState & (pItem->stateMask ? pItem->stateMask : 0xFFFFFFFF);
    if (pItem->mask & TVIF_PARAM)
        pItem->lParam = item.lParam;
    if (pItem->mask & TVIF_CHILDREN)
        pItem->cChildren = item.children.empty() ? 0 : 1;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem)
{
    if (!pItem->hItem)
        return FALSE;
    TreeItemData& item = *AfxTreeItem(pItem->hItem);
    if (pItem->mask & TVIF_TEXT)
        item.strText = pItem->pszText ? pItem->pszText : "";
    if (pItem->mask & TVIF_IMAGE)
        item.nImage = pItem->iImage;
    if (pItem->mask & TVIF_SELECTEDIMAGE)
        item.nSelectedImage = pItem->iSelectedImage;
    if (pItem->mask & TVIF_STATE)
        item.nState = (item.nState & ~pItem->stateMask) | (pItem->state & pItem->stateMask);
    if (pItem->mask & TVIF_PARAM)
        item.lParam = pItem->lParam;
    // Only text or image changes stamp the item; state or param changes only trigger the refresh.
    if (pItem->mask & (TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        item.nStamp = ++Data().nItemsVersion;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    return hItem && !IsSpecial(hItem) ? AfxTreeItem(hItem)->strText : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const char* lpszItem)
{
    if (!hItem)
        return FALSE;
    AfxTreeItem(hItem)->strText = lpszItem ? lpszItem : "";
    // Stamping marks the item as changed in content, in addition to the refresh.
    AfxTreeItem(hItem)->nStamp = ++Data().nItemsVersion;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    if (!hItem || IsSpecial(hItem))
        return FALSE;
    nImage = AfxTreeItem(hItem)->nImage;
    nSelectedImage = AfxTreeItem(hItem)->nSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    if (!hItem)
        return FALSE;
    AfxTreeItem(hItem)->nImage = nImage;
    AfxTreeItem(hItem)->nSelectedImage = nSelectedImage;
    AfxTreeItem(hItem)->nStamp = ++Data().nItemsVersion;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    // A null handle reads as no state bits set.
    return hItem ? AfxTreeItem(hItem)->nState & nStateMask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    if (!hItem)
        return FALSE;
    TreeItemData& item = *AfxTreeItem(hItem);
    item.nState = (item.nState & ~nStateMask) | (nState & nStateMask);
    AfxStateChanged(m_hWnd);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    return hItem ? static_cast<DWORD_PTR>(AfxTreeItem(hItem)->lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!hItem)
        return FALSE;
    // Neither bumps the version nor calls AfxStateChanged.
    AfxTreeItem(hItem)->lParam = static_cast<LPARAM>(dwData);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    if (!hItem)
        return FALSE;
    // Expands each ancestor from the nearest upward and stops before the hidden root, the only
    // item without a parent. Any Expand may be refused by the parent, yet the result is still
    // TRUE.
    for (TreeItemData* p = AfxTreeItem(hItem)->pParent; p && p->pParent; p = p->pParent)
        Expand(AfxTreeHandle(p), TVE_EXPAND);
    return TRUE;
}

std::vector<HTREEITEM> CTreeCtrl::VisibleItems(HWND hWnd)
{
    std::vector<HTREEITEM> out;
    struct Walk
    {
        // Pre-order walk: an item is listed, then its children only if it is expanded. This yields
        // display order and skips collapsed subtrees.
        static void Run(const TreeItemData& parent, std::vector<HTREEITEM>& out)
        {
            for (const auto& k : parent.children)
            {
                out.push_back(AfxTreeHandle(k.get()));
                if (k->nState & TVIS_EXPANDED)
                    Run(*k, out);
            }
        }
    };
    Walk::Run(Data(hWnd).root, out);
    return out;
}

int CTreeCtrl::ItemLevel(HTREEITEM hItem)
{
    int n = 0;
    // Counts ancestors below the hidden root, so a top-level item is level 0 and its child is
    // level 1.
    for (TreeItemData* p = AfxTreeItem(hItem)->pParent; p && p->pParent; p = p->pParent)
        ++n;
    return n;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    auto v = VisibleItems(m_hWnd);
    auto it = std::find(v.begin(), v.end(), hItem);
    if (it == v.end())
        return FALSE;
    // Row index times row height gives the band: the third visible row with height 16 spans y 32
    // to 48.
    int nRow = static_cast<int>(it - v.begin());
    int h = UiBackend::Get().TreeRowHeight(m_hWnd);
    CRect r(0, nRow * h, CRect(m_hWnd->rect).Width(), (nRow + 1) * h);
    if (bTextOnly)
    {
        const TreeCtrlData& d = Data();
        // TVS_LINESATROOT adds one extra indent level to every item.
        int nLevel = ItemLevel(hItem) + ((GetStyle() & TVS_LINESATROOT) ? 1 : 0);
        // Image width plus 3 is reserved when a normal image list is set.
        int nImage = d.normal.pData ? d.normal.pData->size.cx + 3 : 0;
        r.left = nLevel * kIndent + nImage;
        // Text width is estimated at 6 per character plus 4.
        r.right = r.left + AfxTreeItem(hItem)->strText.GetLength() * 6 + 4;
    }
    *lpRect = r;
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    auto v = VisibleItems(m_hWnd);
    int h = UiBackend::Get().TreeRowHeight(m_hWnd);
    // A negative y maps to -1 instead of truncating to row 0, so points above the first row miss.
    // Any non-negative x counts as being on the label.
    int nRow = pt.y >= 0 ? pt.y / h : -1;
    if (nRow >= 0 && nRow < static_cast<int>(v.size()) && pt.x >= 0)
    {
        if (pFlags)
            *pFlags = TVHT_ONITEMLABEL;
        return v[static_cast<size_t>(nRow)];
    }
    if (pFlags)
        *pFlags = TVHT_NOWHERE;
    return nullptr;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // Any type other than TVSIL_STATE selects the normal slot.
    ImageListSlot& slot = nImageListType == TVSIL_STATE ? Data().state : Data().normal;
    CImageList* pOld = slot.pList;
    slot.pList = pImageList;
    slot.pData = pImageList ? pImageList->Data() : nullptr;
    // Bumping the version makes item rendering refresh with the new list.
    ++Data().nItemsVersion;
    AfxStateChanged(m_hWnd);
    return pOld;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    return nImageListType == TVSIL_STATE ? Data().state.pList : Data().normal.pList;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    if (!hItem)
        return nullptr;
    CRect r;
    // For an item that is not visible, a fixed 100-wide, one-row rectangle is used.
    if (!GetItemRect(hItem, &r, TRUE))
        r = CRect(0, 0, 100, UiBackend::Get().TreeRowHeight(m_hWnd));
    // The new list is returned to the caller, which owns it.
    auto* pList = new CImageList;
    pList->Create(r.Width(), r.Height(), ILC_COLOR, 1, 0);
    pList->Data()->strDragText = AfxTreeItem(hItem)->strText;
    pList->Data()->nDragImage = AfxTreeItem(hItem)->nImage;
    return pList;
}
