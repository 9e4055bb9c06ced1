/*
 * Keeps a report list's columns, rows and image lists in the ListCtrlData of its window record,
 * and reports every visible change with AfxStateChanged. Each row normally has a record in
 * d.items. When nOwnerRows is non-negative, it is the row count instead, texts are asked of the
 * parent through LVN_GETDISPINFO, and records exist only for a leading run of rows. Rows past the
 * last record read as plain. Image lists and colours go through SendMessage to DefListMessage so a
 * view can watch them. Geometry uses UiBackend's header and row heights.
 */
#include "framework/ui/CListCtrl.h"

#include "framework/ui/UiBackend.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

ListCtrlData& CListCtrl::Data(HWND hWnd)
{
    // A dynamic_cast to a reference throws std::bad_cast when the window's data is not a list's.
    return dynamic_cast<ListCtrlData&>(*hWnd->pData);
}
ListCtrlData& CListCtrl::Data() const
{
    return Data(m_hWnd);
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(WndKind::ListCtrl, dwStyle, "", rect, pParentWnd, nID);
}

namespace
{
bool ValidItem(const ListCtrlData& d, int nItem)
{
    return d.HasRow(nItem);
}

void CopyText(const CString& s, LPSTR psz, int nMax)
{
    // Copies at most nMax - 1 bytes and always adds the terminator, so "Hello" into a 4-byte
    // buffer becomes "Hel". A null buffer, or a size of zero or less, is left untouched.
    if (!psz || nMax <= 0)
        return;
    int n = std::min(s.GetLength(), nMax - 1);
    std::memcpy(psz, s.GetString(), static_cast<size_t>(n));
    psz[n] = '\0';
}
} // namespace

int CListCtrl::InsertColumn(int nCol, const char* lpszColumnHeading, int nFormat, int nWidth, int)
{
    ListCtrlData& d = Data();
    // An out-of-range position is clamped. With 3 columns, 10 becomes 3 (append) and -2 becomes 0.
    nCol = std::clamp(nCol, 0, static_cast<int>(d.columns.size()));
    // A negative width gives the default of 90 pixels.
    d.columns.insert(d.columns.begin() + nCol,
                     {lpszColumnHeading, nWidth < 0 ? 90 : nWidth, nFormat});
    // Texts are indexed by column. Inserting at a column nCol > 0 adds an empty text there to each
    // row that already has texts past nCol. Shorter rows need nothing, because a missing text
    // reads as empty. The first column ever added, and any insert at 0, leave texts where they
    // are.
    if (d.columns.size() > 1)
        for (auto& item : d.items)
            if (static_cast<int>(item.texts.size()) > nCol && nCol > 0)
                item.texts.insert(item.texts.begin() + nCol, CString());
    AfxStateChanged(m_hWnd);
    return nCol;
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    // A field whose mask bit is clear takes its default: no heading, left-aligned, and width -1,
    // which becomes 90.
    return InsertColumn(nCol, (pColumn->mask & LVCF_TEXT) ? pColumn->pszText : "",
                        (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT,
                        (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    ListCtrlData& d = Data();
    if (nCol < 0 || nCol >= static_cast<int>(d.columns.size()))
        return FALSE;
    d.columns.erase(d.columns.begin() + nCol);
    // Column 0 holds the item text, which stays with the item; sub-item texts shift left.
    for (auto& item : d.items)
        if (nCol > 0 && static_cast<int>(item.texts.size()) > nCol)
            item.texts.erase(item.texts.begin() + nCol);
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    const ListCtrlData& d = Data();
    if (nCol < 0 || nCol >= static_cast<int>(d.columns.size()))
        return FALSE;
    const ListColumnData& c = d.columns[static_cast<size_t>(nCol)];
    // Only the fields named in the mask are written, and the heading is truncated to cchTextMax.
    if (pColumn->mask & LVCF_FMT)
        pColumn->fmt = c.fmt;
    if (pColumn->mask & LVCF_WIDTH)
        pColumn->cx = c.cx;
    if (pColumn->mask & LVCF_TEXT)
        CopyText(c.strText, pColumn->pszText, pColumn->cchTextMax);
    if (pColumn->mask & LVCF_SUBITEM)
        pColumn->iSubItem = nCol;
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    return static_cast<int>(Data().columns.size());
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    const ListCtrlData& d = Data();
    return nCol >= 0 && nCol < static_cast<int>(d.columns.size())
               ? d.columns[static_cast<size_t>(nCol)].cx
               : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    ListCtrlData& d = Data();
    if (nCol < 0 || nCol >= static_cast<int>(d.columns.size()))
        return FALSE;
    d.columns[static_cast<size_t>(nCol)].cx = cx;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    ListCtrlData& d = Data();
    // Only whole items are inserted. A sub-item insert returns -1 and changes nothing.
    if (pItem->iSubItem != 0)
        return -1;
    // The index is clamped to 0..RowCount(), so a large index appends. With 5 rows, 99 becomes 5.
    int nItem = std::clamp(pItem->iItem, 0, d.RowCount());
    ListItemData item;
    item.texts.push_back((pItem->mask & LVIF_TEXT) && pItem->pszText ? CString(pItem->pszText)
                                                                     : CString());
    if (pItem->mask & LVIF_IMAGE)
        item.nImage = pItem->iImage;
    if (pItem->mask & LVIF_STATE)
        item.nState = pItem->state & pItem->stateMask;
    if (pItem->mask & LVIF_PARAM)
        item.lParam = pItem->lParam;
    if (d.nOwnerRows >= 0)
    {
        // A row of an owner-data list has no text of its own; a record only when it needs one.
        ++d.nOwnerRows;
        // The item text is dropped, because it will be asked of the parent.
        item.texts.clear();
        // A row with no image, no state and no data reads the same as a row with no record.
        bool bPlain = item.nImage == 0 && item.nState == 0 && item.lParam == 0;
        // Within the records, a new record must be inserted so that later rows keep their own
        // records. Past the records, a row gets one only if it has something to keep.
        if (nItem < static_cast<int>(d.items.size()))
            d.items.insert(d.items.begin() + nItem, std::move(item));
        else if (!bPlain)
            d.RowToWrite(nItem) = std::move(item);
    }
    else
        d.items.insert(d.items.begin() + nItem, std::move(item));
    AfxStateChanged(m_hWnd);
    return nItem;
}

int CListCtrl::InsertItem(int nItem, const char* lpszItem)
{
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, const char* lpszItem, int nImage)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(&item);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, const char* lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    ListCtrlData& d = Data();
    if (!ValidItem(d, nItem))
        return FALSE;
    // An owner-data row past the last record has nothing to erase; only the row count drops.
    if (nItem < static_cast<int>(d.items.size()))
        d.items.erase(d.items.begin() + nItem);
    if (d.nOwnerRows >= 0)
        --d.nOwnerRows;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    ListCtrlData& d = Data();
    d.items.clear();
    // An owner-data list stays owner-data, now with no rows.
    if (d.nOwnerRows >= 0)
        d.nOwnerRows = 0;
    // nEmptied counts how many times the list was emptied.
    ++d.nEmptied;
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CListCtrl::SetItemCount(int nItems)
{
    ListCtrlData& d = Data();
    if (nItems < 0)
        return FALSE;
    // Other lists only reserve room: no rows are made and no change is reported.
    if (!(GetStyle() & LVS_OWNERDATA))
    {
        d.items.reserve(static_cast<size_t>(nItems));
        return TRUE;
    }
    // The rows carry no texts; records only for the rows whose state was set.
    d.nOwnerRows = nItems;
    // Records past the new count are dropped along with their state. With 10 records,
    // SetItemCount(4) keeps rows 0 to 3. A larger count adds rows without records.
    if (d.items.size() > static_cast<size_t>(nItems))
        d.items.resize(static_cast<size_t>(nItems));
    AfxStateChanged(m_hWnd);
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    return Data().RowCount();
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    const ListCtrlData& d = Data();
    if (!ValidItem(d, pItem->iItem))
        return FALSE;
    const ListItemData& item = d.Row(pItem->iItem);
    // The text goes through GetItemText, so an owner-data list asks its parent. Image, state and
    // data are always the row's own, whatever iSubItem is.
    if (pItem->mask & LVIF_TEXT)
        CopyText(GetItemText(pItem->iItem, pItem->iSubItem), pItem->pszText, pItem->cchTextMax);
    if (pItem->mask & LVIF_IMAGE)
        pItem->iImage = item.nImage;
    // Only the bits in stateMask are returned.
    if (pItem->mask & LVIF_STATE)
        pItem->state = item.nState & pItem->stateMask;
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = item.lParam;
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    ListCtrlData& d = Data();
    if (!ValidItem(d, pItem->iItem) || pItem->iSubItem < 0)
        return FALSE;
    // Writing first makes sure the row has a record, even in an owner-data list.
    ListItemData& item = d.RowToWrite(pItem->iItem);
    if (pItem->mask & LVIF_TEXT)
    {
        auto nSub = static_cast<size_t>(pItem->iSubItem);
        // The texts grow to reach the sub-item. Setting sub-item 3 on a row with one text gives
        // four texts, the middle two empty. A null text stores an empty one.
        if (item.texts.size() <= nSub)
            item.texts.resize(nSub + 1);
        item.texts[nSub] = pItem->pszText ? pItem->pszText : "";
    }
    // Image, state and data belong to the item, so a sub-item write changes only its text.
    if (pItem->iSubItem == 0)
    {
        if (pItem->mask & LVIF_IMAGE)
            item.nImage = pItem->iImage;
        if (pItem->mask & LVIF_STATE)
            item.nState = (item.nState & ~pItem->stateMask) | (pItem->state & pItem->stateMask);
        if (pItem->mask & LVIF_PARAM)
            item.lParam = pItem->lParam;
    }
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, const char* lpszItem, int nImage,
                        UINT nState, UINT nStateMask, LPARAM lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    return ItemText(m_hWnd, nItem, nSubItem);
}

CString CListCtrl::ItemText(HWND hWnd, int nItem, int nSubItem)
{
    const ListCtrlData& d = Data(hWnd);
    if (!ValidItem(d, nItem) || nSubItem < 0)
        return CString();
    // The style, not nOwnerRows, decides whether the parent is asked.
    if (hWnd->dwStyle & LVS_OWNERDATA)
    {
        char buffer[1024] = "";
        NMLVDISPINFO info{};
        info.hdr.code = LVN_GETDISPINFO;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = nItem;
        info.item.iSubItem = nSubItem;
        info.item.pszText = buffer;
        info.item.cchTextMax = static_cast<int>(sizeof buffer);
        // The parent gets a 1024-byte buffer. It may copy into it or point pszText at text of its
        // own. A null pointer after the call reads as empty.
        AfxSendNotify(hWnd, info.hdr);
        return info.item.pszText ? CString(info.item.pszText) : CString();
    }
    const auto& texts = d.Row(nItem).texts;
    // A sub-item past the row's texts reads as empty.
    return static_cast<size_t>(nSubItem) < texts.size() ? texts[static_cast<size_t>(nSubItem)]
                                                        : CString();
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    CString s = GetItemText(nItem, nSubItem);
    CopyText(s, lpszText, nLen);
    // Returns the number of bytes copied. A 10-character text with nLen 4 copies 3 bytes and
    // returns 3; an nLen of 0 or less returns 0.
    return std::min(s.GetLength(), nLen > 0 ? nLen - 1 : 0);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* lpszText)
{
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return SetItem(&item);
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    const ListCtrlData& d = Data();
    // An invalid row reads as having no state.
    return ValidItem(d, nItem) ? d.Row(nItem).nState & nMask : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    ListCtrlData& d = Data();
    // Item -1 means every item, as on the platform.
    if (nItem == -1)
    {
        // When bits are set, the last row's record is asked for first, so the loop over the
        // records below reaches every row. Clearing bits needs no new records, since a row without
        // a record has no state.
        if ((nState & nMask) && d.RowCount() > 0)
            d.RowToWrite(d.RowCount() - 1);
        for (auto& item : d.items)
            item.nState = (item.nState & ~nMask) | (nState & nMask);
        AfxStateChanged(m_hWnd);
        return TRUE;
    }
    if (!ValidItem(d, nItem))
        return FALSE;
    // A single-selection list keeps one selected item.
    if ((nMask & LVIS_SELECTED) && (nState & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
        for (auto& item : d.items)
            item.nState &= ~LVIS_SELECTED;
    // At most one item holds the focus in any list, so every record loses the focus before it is
    // set.
    if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
        for (auto& item : d.items)
            item.nState &= ~LVIS_FOCUSED;
    // A row of an owner-data list without a record has no state to clear.
    if (static_cast<size_t>(nItem) < d.items.size() || (nState & nMask))
    {
        ListItemData& item = d.RowToWrite(nItem);
        item.nState = (item.nState & ~nMask) | (nState & nMask);
    }
    AfxStateChanged(m_hWnd);
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    const ListCtrlData& d = Data();
    // An invalid row and a row whose data is 0 both give 0.
    return ValidItem(d, nItem) ? static_cast<DWORD_PTR>(d.Row(nItem).lParam)
                               : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    ListCtrlData& d = Data();
    if (!ValidItem(d, nItem))
        return FALSE;
    // Unlike the other setters, this one reports no change.
    d.RowToWrite(nItem).lParam = static_cast<LPARAM>(dwData);
    return TRUE;
}

int CListCtrl::GetItemImage(int nItem) const
{
    const ListCtrlData& d = Data();
    // Returns -1 for an invalid row.
    return ValidItem(d, nItem) ? d.Row(nItem).nImage : -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    UINT n = 0;
    // Only records are counted, so an owner-data row without a record never counts as selected.
    for (const auto& item : Data().items)
        if (item.nState & LVIS_SELECTED)
            ++n;
    return n;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    const ListCtrlData& d = Data();
    // nWanted holds the bits a row must all have: LVNI_SELECTED | LVNI_FOCUSED matches only rows
    // that are both. LVNI_ALL leaves it 0, so every row matches and the call returns nItem + 1
    // while that is still a row.
    UINT nWanted = 0;
    if (nFlags & LVNI_SELECTED)
        nWanted |= LVIS_SELECTED;
    if (nFlags & LVNI_FOCUSED)
        nWanted |= LVIS_FOCUSED;
    if (nFlags & LVNI_DROPHILITED)
        nWanted |= LVIS_DROPHILITED;
    // Rows of an owner-data list past its last record have no state.
    const int nEnd = nWanted ? static_cast<int>(d.items.size()) : d.RowCount();
    // The search starts after nItem, so -1 starts at row 0. It stops at the end without wrapping
    // round.
    for (int i = nItem + 1; i < nEnd; ++i)
        if ((d.Row(i).nState & nWanted) == nWanted)
            return i;
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int n = GetNextItem(-1, LVNI_SELECTED);
    // A POSITION holds the row index plus one, so that row 0 is not null.
    return n < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(n + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // Returns the row that pos stood for, and moves pos to the next selected row after it, or to
    // null when there is none.
    int n = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int nNext = GetNextItem(n, LVNI_SELECTED);
    pos = nNext < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(nNext + 1));
    return n;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{pt, 0, -1, 0};
    int n = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return n;
}

int CListCtrl::HitTest(LVHITTESTINFO* pInfo) const
{
    pInfo->iItem = -1;
    pInfo->flags = LVHT_NOWHERE;
    int nItem = -1;
    // The backend answers first. When it declines, the row rectangles are searched in order.
    if (!UiBackend::Get().ListHitTest(m_hWnd, pInfo->pt, nItem))
    {
        for (int i = 0; i < GetItemCount(); ++i)
        {
            CRect r;
            GetItemRect(i, &r, LVIR_BOUNDS);
            if (r.PtInRect(pInfo->pt))
            {
                nItem = i;
                break;
            }
        }
    }
    // A hit always reports LVHT_ONITEMLABEL, whichever part of the row was hit; iSubItem is left
    // as it was.
    if (nItem >= 0)
    {
        pInfo->iItem = nItem;
        pInfo->flags = LVHT_ONITEMLABEL;
    }
    return nItem;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    const ListCtrlData& d = Data();
    if (!ValidItem(d, nItem))
        return FALSE;
    int nTop = UiBackend::Get().ListHeaderHeight(m_hWnd);
    int nRow = UiBackend::Get().ListRowHeight(m_hWnd);
    int nWidth = 0;
    for (const auto& c : d.columns)
        nWidth += c.cx;
    // A list without columns is as wide as its window.
    if (d.columns.empty())
        nWidth = CRect(m_hWnd->rect).Width();
    // Rows are stacked below the header with no scrolling. With a header of 20 and rows of 18, row
    // 2 runs from 56 to 74.
    CRect r(0, nTop + nItem * nRow, nWidth, nTop + (nItem + 1) * nRow);
    int nIcon = d.small.pData ? d.small.pData->size.cx : 0;
    int nState = d.state.pData ? d.state.pData->size.cx : 0;
    // The state image comes first, then the small icon: with both 16 wide, LVIR_ICON spans 16 to
    // 32 and the label starts at 32. Any other code gives the whole row.
    if (nCode == static_cast<UINT>(LVIR_ICON))
        r = CRect(nState, r.top, nState + nIcon, r.bottom);
    else if (nCode == static_cast<UINT>(LVIR_LABEL))
    {
        // The label is the first column's cell after the images.
        r.left = nState + nIcon;
        // The label never ends before it starts, even when the first column is narrower than the
        // images.
        if (!d.columns.empty())
            r.right = std::max(r.left, d.columns[0].cx);
    }
    *lpRect = r;
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int, int)
{
    // The whole control is reported as changed; the item range is not used.
    AfxStateChanged(m_hWnd);
    return TRUE;
}

BOOL CListCtrl::Update(int)
{
    AfxStateChanged(m_hWnd);
    return TRUE;
}

int CListCtrl::GetStringWidth(const char* lpsz) const
{
    // Estimates 6 pixels per byte; a null string is 0 wide.
    return static_cast<int>(std::strlen(lpsz ? lpsz : "")) * 6;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // Sent as a message so a view watching LVM_SETIMAGELIST sees it. DefListMessage stores the
    // list and returns the previous one.
    return reinterpret_cast<CImageList*>(SendMessage(LVM_SETIMAGELIST,
                                                     static_cast<WPARAM>(nImageListType),
                                                     reinterpret_cast<LPARAM>(pImageList)));
}

LRESULT CListCtrl::DefListMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListCtrlData& d = Data(hWnd);
    LRESULT lResult = TRUE;
    switch (message)
    {
    case LVM_SETIMAGELIST:
    {
        int nType = static_cast<int>(wParam);
        // Any type other than LVSIL_STATE or LVSIL_SMALL sets the normal list.
        ImageListSlot& slot = nType == LVSIL_STATE   ? d.state
                              : nType == LVSIL_SMALL ? d.small
                                                     : d.normal;
        auto* pImageList = reinterpret_cast<CImageList*>(lParam);
        lResult = reinterpret_cast<LRESULT>(slot.pList);
        slot.pList = pImageList;
        // The slot keeps the shared image data as well as the pointer, so the images stay usable
        // after the owner deletes or re-creates its list.
        slot.pData = pImageList ? pImageList->Data() : nullptr;
        break;
    }
    case LVM_SETBKCOLOR:
        d.crBk = static_cast<COLORREF>(lParam);
        break;
    case LVM_SETTEXTCOLOR:
        d.crText = static_cast<COLORREF>(lParam);
        break;
    case LVM_SETTEXTBKCOLOR:
        d.crTextBk = static_cast<COLORREF>(lParam);
        break;
    // Unknown messages return 0 and report no change. Handled messages return TRUE, or the
    // previous image list for LVM_SETIMAGELIST.
    default:
        return 0;
    }
    AfxStateChanged(hWnd);
    return lResult;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    const ListCtrlData& d = Data();
    // The slot is chosen the same way as in DefListMessage.
    const ImageListSlot& slot = nImageListType == LVSIL_STATE   ? d.state
                                : nImageListType == LVSIL_SMALL ? d.small
                                                                : d.normal;
    return slot.pList;
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    const ListCtrlData& d = Data();
    if (!ValidItem(d, nItem))
        return nullptr;
    auto* pList = new CImageList;
    CRect r;
    GetItemRect(nItem, &r, LVIR_BOUNDS);
    // The image list is as large as the row's bounds. BeginDrag takes the text and image stored on
    // it.
    pList->Create(r.Width(), r.Height(), ILC_COLOR, 1, 0);
    pList->Data()->strDragText = GetItemText(nItem, 0);
    pList->Data()->nDragImage = d.Row(nItem).nImage;
    // lpPoint receives the row's top-left corner in the list's client coordinates.
    if (lpPoint)
        *lpPoint = r.TopLeft();
    return pList;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    DWORD old = Data().dwExStyle;
    // The whole extended style is replaced, not masked, and the old style is returned.
    Data().dwExStyle = dwNewStyle;
    AfxStateChanged(m_hWnd);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return Data().dwExStyle;
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    // The colour setters go through SendMessage like SetImageList and return its result, which
    // DefListMessage makes TRUE.
    return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetBkColor() const
{
    // The colour getters read the stored values directly.
    return Data().crBk;
}
COLORREF CListCtrl::GetTextColor() const
{
    return Data().crText;
}
COLORREF CListCtrl::GetTextBkColor() const
{
    return Data().crTextBk;
}
