#pragma once
// Painting for the few windows that draw themselves (the splash and progress pictures, owner-drawn
// list rows). A device context records what is drawn as a short list on the window; the backend
// replays the list when the window is shown or repainted. Text measures come from the backend.

#include "framework/ui/CImageList.h"

#include <memory>
#include <vector>

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_SWISS = 0x20;

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
};

struct FontSpec
{
    int nHeight = 13; // character height in pixels
    int nWidth = 0;   // average character width; 0 lets the face decide
    int nWeight = FW_NORMAL;
    CString strFace = "Arial";
};

class CFont : public CObject
{
public:
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    const char* lpszFacename);
    BOOL CreatePointFont(int nPointSize, const char* lpszFaceName);
    BOOL DeleteObject();
    const FontSpec& Spec() const { return m_spec; }

private:
    FontSpec m_spec;
};

struct PaintOp
{
    enum Kind
    {
        Bitmap,
        Text,
        Fill,
        Image,    // one image of an image list (OwnerDraw.h)
        FocusRect // the dotted rectangle around the row that has the focus
    } kind = Fill;
    CRect rect;          // where it goes (client pixels)
    CPoint ptSource;     // bitmap: top-left of the part copied
    UINT nBitmapId = 0;  // bitmap resource
    CString strText;     // text as drawn (already shortened when it had to end in "...")
    UINT nFormat = 0;    // DT_ flags
    COLORREF colour = 0; // text or fill colour; the blend colour of an image
    FontSpec font;
    int nImage = -1;     // image: its index in the image list (nBitmapId and ptSource: its strip)
    COLORREF crBack = 0; // image: the background it is drawn on
    UINT nStyle = 0;     // image: ILD_ flags with the overlay image in bits 8-11
};

struct PaintList
{
    std::vector<PaintOp> ops;
};

class CDC
{
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context: BitBlt from it copies the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    CBitmap* SelectObject(CBitmap* pBitmap);
    CFont* SelectObject(CFont* pFont);
    int SetBkMode(int nBkMode);
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // With DT_END_ELLIPSIS a text wider than the rectangle is cut and ends in "...".
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(const CString& str) const;
    void DrawFocusRect(LPCRECT lpRect);
    // The context an owner-draw structure carries in its hDC.
    static CDC* FromHandle(void* hDC) { return static_cast<CDC*>(hDC); }
    // Records an operation on the picture being drawn (nothing on a memory context).
    void Record(const PaintOp& op);

protected:
    PaintList* m_pTarget = nullptr;
    CBitmap* m_pBitmap = nullptr;
    CFont* m_pFont = nullptr;
    COLORREF m_crText = 0;
    COLORREF m_crBk = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
};

// Paints a window: what is drawn replaces the window's picture when the context ends.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

private:
    HWND m_hWnd;
    PaintList m_list;
};

using CClientDC = CPaintDC;

// The picture last painted into a window (empty when it never painted).
const PaintList* AfxPaintList(HWND hWnd);
