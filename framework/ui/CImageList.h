#pragma once
// Image lists and bitmaps. An image list is a row of equally sized images cut from bitmap
// resources (PNG strips); its contents are shared with the controls it is set on, so a control
// never sees a list that its owner deleted.

#include "framework/ui/CWnd.h"

#include <memory>
#include <vector>

class CDC;

inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR24 = 0x0018;

// A bitmap resource: its id and its size in pixels.
class CBitmap : public CObject
{
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL DeleteObject();
    UINT GetResourceId() const { return m_nID; }
    CSize GetSize() const { return m_size; }
    BOOL IsLoaded() const { return m_nID != 0; }
    // Fills bmWidth and bmHeight (a BITMAP of CDC.h).
    template <class BITMAP_T> int GetBitmap(BITMAP_T* pBitMap) const
    {
        pBitMap->bmType = 0;
        pBitMap->bmWidth = m_size.cx;
        pBitMap->bmHeight = m_size.cy;
        return m_nID != 0;
    }

private:
    UINT m_nID = 0;
    CSize m_size;
};

struct ImageRef
{
    UINT nBitmapId; // bitmap resource
    int nIndex;     // image within the strip
};

struct ImageListData
{
    CSize size;
    UINT nFlags = 0;
    COLORREF crMask = 0;
    BOOL bUseMask = FALSE;
    std::vector<ImageRef> images;
    // A drag image shows a picture of an item: its row image and its text.
    CString strDragText;
    int nDragImage = -1;
};

class CImageList : public CObject
{
public:
    CImageList() = default;
    ~CImageList() override = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Cuts a bitmap resource into images cx pixels wide.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int GetImageCount() const;
    BOOL GetImageInfoSize(CSize& size) const;
    BOOL Remove(int nImage);
    // Draws an image with its top-left corner at pt (OwnerDraw.h has the styles).
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    HANDLE GetSafeHandle() const { return m_pData ? m_pData.get() : nullptr; }
    operator bool() const { return m_pData != nullptr; }

    const std::shared_ptr<ImageListData>& Data() const { return m_pData; }
    void SetData(std::shared_ptr<ImageListData> pData) { m_pData = std::move(pData); }

    // The one drag image of the process. Positions are screen coordinates for DragEnter with a
    // null window, else client coordinates of that window.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt);
    static BOOL DragShowNolock(BOOL bShow);
    static BOOL DragLeave(CWnd* pWndLock);
    static void EndDrag();

private:
    std::shared_ptr<ImageListData> m_pData;
};
