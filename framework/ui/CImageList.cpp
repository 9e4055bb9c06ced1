/*
 * Models bitmaps and image lists by metadata, not pixels. A CBitmap records a resource id and its
 * size. An image list records, for each image, the bitmap strip and the slice it came from. The
 * drag functions share one process-wide drag state kept by UiBackend: BeginDrag fills it, the
 * others change it only while it is active, EndDrag clears it, and each change is reported with
 * DragChanged.
 */
#include "framework/ui/CImageList.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    const BitmapResource* pRes = AfxResources().FindBitmap(nIDResource);
    // A missing resource returns FALSE and keeps whatever was loaded before.
    if (!pRes)
        return FALSE;
    m_nID = nIDResource;
    m_size = pRes->size;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    BOOL bHad = m_nID != 0;
    m_nID = 0;
    m_size = CSize();
    return bHad;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int, int)
{
    // The old data block is released, not cleared, so a control that shares it keeps its images.
    m_pData = std::make_shared<ImageListData>();
    m_pData->size = CSize(cx, cy);
    m_pData->nFlags = nFlags;
    m_pData->bUseMask = (nFlags & ILC_MASK) != 0;
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask)
{
    CBitmap bmp;
    if (!bmp.LoadBitmap(nBitmapID) || cx <= 0)
        return FALSE;
    // The image height is the bitmap's height. A strip 64 wide and 16 high cut with cx 16 gives
    // four 16 by 16 images.
    Create(cx, bmp.GetSize().cy, ILC_COLOR | ILC_MASK, 0, 0);
    m_pData->crMask = crMask;
    Add(&bmp, crMask);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    BOOL bHad = m_pData != nullptr;
    m_pData.reset();
    return bHad;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap*)
{
    if (!m_pData || !pbmImage || !pbmImage->IsLoaded() || m_pData->size.cx <= 0)
        return -1;
    int nFirst = static_cast<int>(m_pData->images.size());
    // Only whole images are cut. A strip 50 pixels wide cut at 16 gives 3 images and drops the
    // last 2 pixels. A strip narrower than one image adds none and returns -1.
    int nCount = pbmImage->GetSize().cx / m_pData->size.cx;
    for (int i = 0; i < nCount; ++i)
        m_pData->images.push_back({pbmImage->GetResourceId(), i});
    return nCount > 0 ? nFirst : -1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (m_pData)
        m_pData->crMask = crMask;
    // The cast picks the mask-bitmap overload, which does not use its second argument.
    return Add(pbmImage, static_cast<CBitmap*>(nullptr));
}

int CImageList::GetImageCount() const
{
    return m_pData ? static_cast<int>(m_pData->images.size()) : 0;
}

BOOL CImageList::GetImageInfoSize(CSize& size) const
{
    if (!m_pData)
        return FALSE;
    size = m_pData->size;
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    if (!m_pData)
        return FALSE;
    // Any negative index empties the list. Otherwise the images after nImage move down one index.
    if (nImage < 0)
    {
        m_pData->images.clear();
        return TRUE;
    }
    if (nImage >= GetImageCount())
        return FALSE;
    m_pData->images.erase(m_pData->images.begin() + nImage);
    return TRUE;
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    if (!m_pData)
        return FALSE;
    auto& drag = UiBackend::Get().DragImage();
    // Starting from a default state drops any lock window and position left from an earlier drag.
    // The picture comes from the text and image that CreateDragImage stored on the list.
    drag = UiBackend::DragState();
    drag.bActive = TRUE;
    drag.strText = m_pData->strDragText;
    drag.nImage = m_pData->nDragImage;
    drag.ptHotSpot = ptHotSpot;
    UiBackend::Get().DragChanged();
    return TRUE;
}

namespace
{
CPoint ToScreen(HWND hLock, CPoint pt)
{
    // Without a lock window the point is already in screen coordinates.
    if (hLock)
        ClientToScreen(hLock, &pt);
    return pt;
}
} // namespace

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    auto& drag = UiBackend::Get().DragImage();
    if (!drag.bActive)
        return FALSE;
    // DragMove converts its points with the window remembered here.
    drag.hLock = pWndLock ? pWndLock->m_hWnd : nullptr;
    drag.ptScreen = ToScreen(drag.hLock, point);
    drag.bShown = TRUE;
    UiBackend::Get().DragChanged();
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt)
{
    auto& drag = UiBackend::Get().DragImage();
    if (!drag.bActive)
        return FALSE;
    drag.ptScreen = ToScreen(drag.hLock, pt);
    UiBackend::Get().DragChanged();
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    auto& drag = UiBackend::Get().DragImage();
    if (!drag.bActive)
        return FALSE;
    drag.bShown = bShow;
    UiBackend::Get().DragChanged();
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    auto& drag = UiBackend::Get().DragImage();
    // The drag stays active, so DragEnter can show it again; only EndDrag ends it.
    drag.bShown = FALSE;
    UiBackend::Get().DragChanged();
    return TRUE;
}

void CImageList::EndDrag()
{
    UiBackend::Get().DragImage() = UiBackend::DragState();
    UiBackend::Get().DragChanged();
}
