/*
 * Device contexts here record drawing calls as PaintOp entries in a PaintList instead of drawing
 * anything. A CPaintDC owns its list and, when it is destroyed, stores that list in a per-window
 * map. AfxPaintList reads the map and AfxForgetPaintList clears an entry. The selection and colour
 * setters only swap a stored value and return the previous one. Text measures come from the
 * backend, using the selected font or a default FontSpec.
 */
#include "framework/ui/CDC.h"

#include "framework/ui/UiBackend.h"

#include <map>

namespace
{
// A function-local static, so the map is built on first use; each window keeps only its latest
// picture.
std::map<HWND, std::shared_ptr<PaintList>>& Pictures()
{
    static std::map<HWND, std::shared_ptr<PaintList>> pictures;
    return pictures;
}
} // namespace

const PaintList* AfxPaintList(HWND hWnd)
{
    auto it = Pictures().find(hWnd);
    // nullptr when no CPaintDC for the window has finished yet.
    return it == Pictures().end() ? nullptr : it->second.get();
}

void AfxForgetPaintList(HWND hWnd)
{
    Pictures().erase(hWnd);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int, int, int nWeight, BYTE, BYTE, BYTE, BYTE, BYTE,
                       BYTE, BYTE, BYTE, const char* lpszFacename)
{
    // A negative height is stored as its magnitude, e.g. -16 becomes 16; escapement, orientation
    // and all byte options are ignored.
    m_spec.nHeight = nHeight < 0 ? -nHeight : nHeight;
    m_spec.nWidth = nWidth;
    m_spec.nWeight = nWeight;
    m_spec.strFace = lpszFacename ? lpszFacename : "";
    return TRUE;
}

// E.g. 120 (12 points) gives 120 * 96 / 720 = 16 pixels, with integer division rounding down.
BOOL CFont::CreatePointFont(int nPointSize, const char* lpszFaceName)
{
    // Tenths of a point at 96 pixels an inch.
    m_spec.nHeight = nPointSize * 96 / 720;
    // nWeight is not touched, so it keeps whatever an earlier CreateFont or the default set.
    m_spec.nWidth = 0;
    m_spec.strFace = lpszFaceName ? lpszFaceName : "";
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    // Resets to the default spec (13 pixels, normal weight, Arial) rather than to an empty one.
    m_spec = FontSpec();
    return TRUE;
}

// There is nothing to allocate: a memory context only holds a selected bitmap and has no target,
// so drawing on it is dropped.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    return TRUE;
}
BOOL CDC::DeleteDC()
{
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* pOld = m_pBitmap;
    m_pBitmap = pBitmap;
    return pOld;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* pOld = m_pFont;
    m_pFont = pFont;
    return pOld;
}

int CDC::SetBkMode(int nBkMode)
{
    int old = m_nBkMode;
    m_nBkMode = nBkMode;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    COLORREF old = m_crText;
    m_crText = crColor;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    COLORREF old = m_crBk;
    m_crBk = crColor;
    return old;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD)
{
    // Fails without recording when this context has no picture or the source has no loaded bitmap.
    // Only the resource id and source corner are kept; the raster operation is ignored.
    if (!m_pTarget || !pSrcDC || !pSrcDC->m_pBitmap || !pSrcDC->m_pBitmap->IsLoaded())
        return FALSE;
    PaintOp op;
    op.kind = PaintOp::Bitmap;
    op.rect = CRect(x, y, x + nWidth, y + nHeight);
    op.ptSource = CPoint(xSrc, ySrc);
    op.nBitmapId = pSrcDC->m_pBitmap->GetResourceId();
    m_pTarget->ops.push_back(op);
    return TRUE;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!m_pTarget)
        return;
    PaintOp op;
    op.kind = PaintOp::Fill;
    op.rect = *lpRect;
    op.colour = clr;
    m_pTarget->ops.push_back(op);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    PaintOp op;
    op.kind = PaintOp::FocusRect;
    op.rect = *lpRect;
    Record(op);
}

void CDC::Record(const PaintOp& op)
{
    if (m_pTarget)
        m_pTarget->ops.push_back(op);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return UiBackend::Get().TextExtent(str, m_pFont ? m_pFont->Spec() : FontSpec());
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    CRect r(*lpRect);
    CString text = str;
    // The width check uses the selected font's measure. When even "..." alone is too wide, the
    // loop empties the text and only "..." remains.
    if ((nFormat & DT_END_ELLIPSIS) && GetTextExtent(text).cx > r.Width())
    {
        // Cut from the end, one character at a time, until the text and "..." fit.
        while (text.GetLength() > 0 && GetTextExtent(text + "...").cx > r.Width())
            text = text.Left(text.GetLength() - 1);
        text += "...";
    }
    if (m_pTarget)
    {
        PaintOp op;
        op.kind = PaintOp::Text;
        op.rect = r;
        op.strText = text;
        op.nFormat = nFormat;
        op.colour = m_crText;
        op.font = m_pFont ? m_pFont->Spec() : FontSpec();
        m_pTarget->ops.push_back(op);
    }
    // Returns the height of the final text, measured again even when nothing was recorded.
    return GetTextExtent(text).cy;
}

// A null window gives a null handle, so drawing is recorded but then discarded when the context
// ends.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    m_pTarget = &m_list;
}

CPaintDC::~CPaintDC()
{
    if (!m_hWnd)
        return;
    // Replaces any earlier picture of this window; the list is moved into the shared entry.
    Pictures()[m_hWnd] = std::make_shared<PaintList>(std::move(m_list));
}
