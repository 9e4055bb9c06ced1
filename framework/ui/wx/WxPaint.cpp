/*
 * Renders the backend's neutral paint records with wx and reads pixels back from the screen.
 * FontOf and ColourOf turn a record's font and colour into wx objects. DrawPicture replays a
 * PaintList's operations onto a device context. TextExtent measures a text in a given font on a
 * scratch memory context, while WidgetTextExtent measures it in a widget's own font.
 * SaveWidgetScreenshot raises and repaints a widget, lets the display server catch up, then copies
 * the widget's pixels from the X root window into a PNG file.
 */
#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

wxFont FontOf(const FontSpec& spec)
{
    wxFontInfo info(wxSize(spec.nWidth, spec.nHeight));
    // The spec's width and height are used as a pixel size; a weight of FW_BOLD or more gives bold
    // and any lighter weight gives normal.
    info.FaceName(W(spec.strFace)).Bold(spec.nWeight >= FW_BOLD);
    wxFont font(info);
    // When the face cannot be found the font is not ok, so a sans-serif family of the same size
    // and weight is used instead, and text still draws.
    if (!font.IsOk())
        font = wxFont(wxFontInfo(wxSize(spec.nWidth, spec.nHeight))
                          .Family(wxFONTFAMILY_SWISS)
                          .Bold(spec.nWeight >= FW_BOLD));
    return font;
}

wxColour ColourOf(COLORREF c)
{
    // A COLORREF packs one byte each for red, green and blue, and these macros take the bytes out.
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

void WxBackend::Impl::DrawPicture(wxDC& dc, const PaintList& list)
{
    // Operations are drawn in list order, so a later operation paints over an earlier one where
    // they overlap.
    for (const PaintOp& op : list.ops)
    {
        wxRect r = RectOf(op.rect);
        switch (op.kind)
        {
        case PaintOp::Bitmap:
        {
            wxImage img = LoadPng(op.nBitmapId);
            // A bitmap id that yields no loadable PNG draws nothing for that operation.
            if (!img.IsOk())
                break;
            // The source area has the destination's size and starts at ptSource. Clipping it to
            // the image means a source running past the PNG's edge draws only the part that
            // exists: a 16x16 destination read from (24,0) of a 32-wide image gives an 8x16 part.
            wxRect part =
                wxRect(op.ptSource.x, op.ptSource.y, r.width, r.height).Intersect(img.GetSize());
            if (!part.IsEmpty())
                dc.DrawBitmap(wxBitmap(img.GetSubImage(part)), r.GetPosition());
            break;
        }
        case PaintOp::Fill:
            // With no pen, the rectangle is pure fill and covers exactly r.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ColourOf(op.colour)));
            dc.DrawRectangle(r);
            break;
        case PaintOp::Text:
        {
            dc.SetFont(FontOf(op.font));
            dc.SetTextForeground(ColourOf(op.colour));
            // With a transparent background only the glyphs are drawn over what lies below.
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            // DT_CENTER is tested before DT_RIGHT, so a format with both flags centres. Without
            // DT_VCENTER, the text sits at the top of r.
            int align = (op.nFormat & DT_CENTER)  ? wxALIGN_CENTER_HORIZONTAL
                        : (op.nFormat & DT_RIGHT) ? wxALIGN_RIGHT
                                                  : wxALIGN_LEFT;
            align |= (op.nFormat & DT_VCENTER) ? wxALIGN_CENTER_VERTICAL : wxALIGN_TOP;
            dc.DrawLabel(W(op.strText), r, align);
            break;
        }
        case PaintOp::Image:
        case PaintOp::FocusRect:
            // Only owner-drawn list rows draw these, and the wx list draws its rows itself.
            break;
        }
    }
}

CSize WxBackend::TextExtent(const CString& strText, const FontSpec& font) const
{
    // The 1x1 bitmap only gives the memory context something to select; nothing is drawn, the
    // context is used only to measure in the spec's font.
    wxBitmap bmp(1, 1);
    wxMemoryDC dc(bmp);
    dc.SetFont(FontOf(font));
    wxSize sz = dc.GetTextExtent(W(strText));
    return CSize(sz.x, sz.y);
}

CSize WxBackend::WidgetTextExtent(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    // A handle without a widget measures as an empty size.
    if (!p)
        return CSize();
    // Mnemonic markers are removed before measuring because the widget does not draw them.
    const wxSize sz = p->GetTextExtent(wxControl::RemoveMnemonics(W(hWnd->strText)));
    return CSize(sz.x, sz.y);
}

BOOL WxBackend::SaveScreenshot(HWND hTopLevel, const char* pszPath)
{
    return SaveWidgetScreenshot(Impl::Peer(hTopLevel), pszPath);
}

BOOL WxBackend::SaveWidgetScreenshot(void* pWindow, const char* pszPath)
{
    auto* pWidget = static_cast<wxWindow*>(pWindow);
    if (!pWidget)
        return FALSE;
    // Raising, refreshing and updating put the widget on top and painted before its pixels are
    // read.
    pWidget->Raise();
    pWidget->Refresh();
    pWidget->Update();
    // A window just shown is mapped and painted by the display server a moment later.
    wxMilliClock_t end = wxGetLocalTimeMillis() + 400;
    while (wxGetLocalTimeMillis() < end)
    {
        // Yielding keeps events flowing during the wait so the map and paint can happen; the 10 ms
        // sleep keeps the loop from spinning.
        Yield();
        wxMilliSleep(10);
    }
    // A top-level window is taken whole, with its menu bar; the toolkit counts the menu bar
    // outside the client area.
    wxPoint origin = pWidget->ClientToScreen(wxPoint(0, 0));
    wxSize size = pWidget->GetClientSize();
    if (pWidget->IsTopLevel())
    {
        origin = pWidget->GetScreenPosition();
        size = pWidget->GetSize();
    }
    // The screen is read from the X server itself: the toolkit's screen device context returns
    // stale pixels with GTK 3.
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return FALSE;
    int nScreenW = DisplayWidth(pDisplay, DefaultScreen(pDisplay));
    int nScreenH = DisplayHeight(pDisplay, DefaultScreen(pDisplay));
    // XGetImage needs the rectangle inside the root window, so the area is clipped to the screen.
    // A widget wholly off screen gives an empty area and FALSE.
    wxRect area = wxRect(origin, size).Intersect(wxRect(0, 0, nScreenW, nScreenH));
    BOOL bSaved = FALSE;
    if (!area.IsEmpty())
    {
        XImage* pImage = XGetImage(pDisplay, DefaultRootWindow(pDisplay), area.x, area.y,
                                   static_cast<unsigned>(area.width),
                                   static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (pImage)
        {
            // shiftOf counts the zero bits below a mask, e.g. 0xFF0000 gives 16, so that (px &
            // mask) >> shift leaves the channel in the low bits; a zero mask gives 0.
            auto shiftOf = [](unsigned long mask)
            {
                int n = 0;
                while (mask && !(mask & 1))
                {
                    mask >>= 1;
                    ++n;
                }
                return n;
            };
            int rs = shiftOf(pImage->red_mask), gs = shiftOf(pImage->green_mask),
                bs = shiftOf(pImage->blue_mask);
            wxImage out(area.width, area.height);
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                {
                    // XGetPixel reads each pixel whatever the image's byte order and bits per
                    // pixel.
                    unsigned long px = XGetPixel(pImage, x, y);
                    out.SetRGB(x, y, static_cast<unsigned char>((px & pImage->red_mask) >> rs),
                               static_cast<unsigned char>((px & pImage->green_mask) >> gs),
                               static_cast<unsigned char>((px & pImage->blue_mask) >> bs));
                }
            // The XImage is freed before saving; the wxImage already holds the converted pixels.
            XDestroyImage(pImage);
            bSaved = out.SaveFile(wxString::FromUTF8(pszPath), wxBITMAP_TYPE_PNG);
        }
    }
    // The display connection is closed on every path once it was opened.
    XCloseDisplay(pDisplay);
    return bSaved;
}
