/*
 * Answers the Win32 calls that owner-drawn code uses: GetSysColor returns fixed colours,
 * GetVersion asks the backend, and image-list drawing records a PaintOp on the CDC behind the
 * handle. AfxDrawOwnerDrawnRows paints a list view by building a DRAWITEMSTRUCT for each row and
 * passing it to the view's DrawItem.
 */
#include "framework/ui/OwnerDraw.h"

#include "framework/ui/DocView.h"
#include "framework/ui/UiBackend.h"

COLORREF GetSysColor(int nIndex)
{
    // Only the highlight is coloured; any index not listed gets white.
    switch (nIndex)
    {
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_WINDOW:
    default:
        return RGB(255, 255, 255);
    }
}

DWORD GetVersion()
{
    return UiBackend::Get().SystemVersion();
}

BOOL ImageList_DrawEx(HANDLE hImageList, int nImage, void* hDC, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle)
{
    const auto* pData = static_cast<const ImageListData*>(hImageList);
    // A null list or context and an index outside the list draw nothing and return FALSE.
    if (!pData || nImage < 0 || nImage >= static_cast<int>(pData->images.size()) || !hDC)
        return FALSE;
    const ImageRef& image = pData->images[static_cast<size_t>(nImage)];
    PaintOp op;
    op.kind = PaintOp::Image;
    // A width or height of 0 or less takes the list's image size: at (10, 5) with 16 by 16 images
    // the rectangle is 10, 5, 26, 21.
    op.rect = CRect(x, y, x + (dx > 0 ? dx : pData->size.cx), y + (dy > 0 ? dy : pData->size.cy));
    op.nBitmapId = image.nBitmapId;
    // The images lie side by side in one bitmap, so with 16-pixel images nIndex 3 starts at x 48.
    op.ptSource = CPoint(image.nIndex * pData->size.cx, 0);
    op.nImage = nImage;
    op.colour = rgbFg;
    op.crBack = rgbBk;
    op.nStyle = fStyle;
    CDC::FromHandle(hDC)->Record(op);
    return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    // Drawn transparently or not, the image comes on what is already there.
    const COLORREF crNone = 0xFFFFFFFF;
    return ImageList_DrawEx(GetSafeHandle(), nImage, pDC, pt.x, pt.y, 0, 0, crNone, crNone, nStyle);
}

void AfxDrawOwnerDrawnRows(HWND hList)
{
    // Only a list view that has a permanent CListView object behind it is drawn.
    auto* pView = dynamic_cast<CListView*>(CWnd::FromHandlePermanent(hList));
    if (!pView)
        return;
    CListCtrl& list = pView->GetListCtrl();
    CPaintDC dc(pView);
    // The context comes with the list's colours, as the list draws its own rows with them.
    dc.SetTextColor(list.GetTextColor());
    dc.SetBkColor(list.GetTextBkColor());
    const BOOL bFocus = ::GetFocus() == hList;
    // Every item is drawn, whether or not its row is in view.
    for (int nItem = 0; nItem < list.GetItemCount(); ++nItem)
    {
        const UINT nState = list.GetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = static_cast<UINT>(pView->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(nItem);
        dis.itemAction = ODA_DRAWENTIRE;
        // A row shows focus only while the list itself has the keyboard focus.
        dis.itemState = ((nState & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                        ((nState & LVIS_FOCUSED) && bFocus ? ODS_FOCUS : 0);
        dis.hwndItem = hList;
        dis.hDC = &dc;
        CRect rcRow;
        list.GetItemRect(nItem, &rcRow, LVIR_BOUNDS);
        dis.rcItem = rcRow;
        pView->DrawItem(&dis);
    }
}
