#pragma once
// Owner-drawn list rows and what their drawing uses: the system colours, image-list drawing with
// blending and overlay images, and the framework's part of the owner-draw protocol: a report list
// with the owner-drawn style has each of its rows drawn by its view's DrawItem when it paints.

#include "framework/ui/CDC.h"
#include "framework/ui/CListCtrl.h"

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
// The colours of the default desktop scheme.
COLORREF GetSysColor(int nIndex);

// The system's version as the backend reports it: the major number in the low byte, the minor
// number in the next.
DWORD GetVersion();

inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT INDEXTOOVERLAYMASK(UINT i)
{
    return i << 8;
}
// The overlay image of a list row sits in the same bits as in the drawing style.
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;

inline constexpr UINT ODT_LISTVIEW = 102;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_FOCUS = 0x0010;

// Draws image nImage of an image list (its handle) with its top-left corner at (x, y), dx by dy
// pixels, on rgbBk; ILD_BLEND50 in fStyle blends it half with rgbFg, bits 8-11 name an overlay
// image. FALSE for a missing list or image.
BOOL ImageList_DrawEx(HANDLE hImageList, int nImage, void* hDC, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);

// Paints every row of an owner-drawn report list through its view's DrawItem; what is drawn
// becomes the list's picture. The list's default painting calls it.
void AfxDrawOwnerDrawnRows(HWND hList);
