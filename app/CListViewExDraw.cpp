// The row drawing of the full-row mode.

#include "app/CListViewEx.h"

namespace
{
// The longest text a row or cell is drawn with, as the list hands it out.
constexpr int kMaxRowText = 260;
// Pixels between a cell's text and its edges: the first column, the others.
constexpr int kFirstColumnInset = 2;
constexpr int kOtherColumnInset = 6;
constexpr UINT kCellFormat = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER;
// The alignment bits of a column's format.
constexpr int kColumnJustifyMask = 0x0003;
} // namespace

void CListViewEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CListCtrl& list = GetListCtrl();
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    const CRect rcItem(lpDrawItemStruct->rcItem);
    // Selection colours and the focus rectangle depend on whether this view holds the focus.
    const BOOL bFocus = CWnd::GetFocus() == this;

    char szText[kMaxRowText] = "";
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = nItem;
    item.iSubItem = 0;
    item.pszText = szText;
    item.cchTextMax = kMaxRowText;
    // Asks for every state bit, so that the state image index and the overlay bits come back as
    // well.
    item.stateMask = 0xFFFF;
    if (!list.GetItem(&item))
        return;

    // A selected row is highlighted only while the view has focus or the selection is always
    // shown, and a drop-highlighted row is highlighted always.
    const BOOL bSelected =
        ((item.state & LVIS_SELECTED) && (bFocus || (GetStyle() & LVS_SHOWSELALWAYS))) ||
        (item.state & LVIS_DROPHILITED);

    CRect rcRow, rcLabel;
    list.GetItemRect(nItem, &rcRow, LVIR_BOUNDS);
    list.GetItemRect(nItem, &rcLabel, LVIR_LABEL);
    // The row is painted from the label's left edge, and when allowed it is stretched to the
    // client width so the band reaches the right edge.
    rcRow.left = rcLabel.left;
    if (m_bSelectToClientEdge && rcRow.right < m_nClientWidth)
        rcRow.right = m_nClientWidth;

    // Filled in only for a selected row and restored at the end on the same condition.
    COLORREF clrTextSave = 0;
    COLORREF clrBkSave = 0;
    if (bSelected)
    {
        clrTextSave = pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        clrBkSave = pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        pDC->FillSolidRect(rcRow, GetSysColor(COLOR_HIGHLIGHT));
    }
    else
        pDC->FillSolidRect(rcRow, m_clrRowBack);

    UINT nImageStyle = ILD_TRANSPARENT;
    COLORREF clrImage = m_clrBackground;
    // Cut items are drawn blended with the background, and selected items are drawn blended with
    // the highlight colour.
    if (item.state & LVIS_CUT)
        nImageStyle |= ILD_BLEND50;
    else if (bSelected)
    {
        clrImage = GetSysColor(COLOR_HIGHLIGHT);
        nImageStyle |= ILD_BLEND50;
    }

    // The state image index sits in bits 12 to 15 and counts from 1, so 0 means no state image and
    // index n draws image n-1.
    if (const UINT nStateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12)
        if (CImageList* pStateImages = list.GetImageList(LVSIL_STATE))
            pStateImages->Draw(pDC, static_cast<int>(nStateImage) - 1,
                               CPoint(rcItem.left, rcItem.top), ILD_TRANSPARENT);

    // The icon is drawn at a fixed 16 by 16, and the overlay bits of the state are passed through
    // so the overlay image is drawn on it.
    if (CImageList* pSmallImages = list.GetImageList(LVSIL_SMALL);
        pSmallImages && rcItem.left < rcItem.right - 1)
    {
        CRect rcIcon;
        list.GetItemRect(nItem, &rcIcon, LVIR_ICON);
        ImageList_DrawEx(pSmallImages->GetSafeHandle(), item.iImage, pDC, rcIcon.left, rcIcon.top,
                         16, 16, m_clrBackground, clrImage,
                         nImageStyle | (item.state & LVIS_OVERLAYMASK));
    }

    CRect rcCell;
    list.GetItemRect(nItem, &rcCell, LVIR_LABEL);
    // The first column gives up the state image width on its right.
    rcCell.right -= m_nStateImageIndent;
    CString strShown = ShortenToFit(pDC, szText, rcCell.Width(), 2 * kFirstColumnInset);
    CRect rcText = rcCell;
    rcText.DeflateRect(kFirstColumnInset, 0);
    pDC->DrawText(strShown, rcText, DT_LEFT | kCellFormat);

    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_WIDTH;
    for (int nColumn = 1; list.GetColumn(nColumn, &column); ++nColumn)
    {
        // Each cell starts where the previous one ended. For example, a label ending at 120 and a
        // column 80 wide give a cell from 120 to 200.
        rcCell.left = rcCell.right;
        rcCell.right += column.cx;
        char szCell[kMaxRowText] = "";
        // An empty cell draws nothing, but the cell position has already moved past it.
        if (list.GetItemText(nItem, nColumn, szCell, kMaxRowText) == 0)
            continue;
        const CString strCell = szCell;
        strShown = ShortenToFit(pDC, strCell, rcCell.Width(), 2 * kOtherColumnInset);
        // A shortened text reads from its start, whatever the column's alignment.
        UINT nAlign = DT_LEFT;
        if (strShown == strCell)
        {
            const int nJustify = column.fmt & kColumnJustifyMask;
            nAlign = nJustify == LVCFMT_RIGHT    ? DT_RIGHT
                     : nJustify == LVCFMT_CENTER ? DT_CENTER
                                                 : DT_LEFT;
        }
        rcText = rcCell;
        rcText.DeflateRect(kOtherColumnInset, 0);
        pDC->DrawText(strShown, rcText, nAlign | kCellFormat);
    }

    // The focus rectangle spans the whole row, and it is drawn only while the view has focus.
    if ((item.state & LVIS_FOCUSED) && bFocus)
        pDC->DrawFocusRect(rcRow);
    if (bSelected)
    {
        pDC->SetTextColor(clrTextSave);
        pDC->SetBkColor(clrBkSave);
    }
}
