#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/mstream.h>
#include <wx/strconv.h>

#include <map>

namespace
{
// ---- Text at the widget edge: the system's text is Windows-1252 bytes.

wxCSConv& Cp1252()
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}
} // namespace

wxString W(const CString& s)
{
    return wxString(s.GetString(), Cp1252(), static_cast<size_t>(s.GetLength()));
}

CString C(const wxString& s)
{
    wxCharBuffer buf = s.mb_str(Cp1252());
    if (buf.data() && (buf.length() > 0 || s.empty()))
        return CString(buf.data(), static_cast<int>(buf.length()));
    // Characters the code page lacks become '?', as the platform's conversion does.
    std::string out;
    for (wxUniChar ch : s)
    {
        wxCharBuffer one = wxString(ch).mb_str(Cp1252());
        out += one.length() == 1 ? one.data()[0] : '?';
    }
    return CString(out);
}

namespace
{
// Command ids above the toolkit's range (the framework's own start at 0xE000) travel under ids of
// its own, handed out once per command.
struct CommandIds
{
    std::map<UINT, int> toWx;
    std::map<int, UINT> fromWx;
};

CommandIds& Ids()
{
    static CommandIds ids;
    return ids;
}
} // namespace

int WxId(UINT nCommand)
{
    CommandIds& ids = Ids();
    auto it = ids.toWx.find(nCommand);
    if (it != ids.toWx.end())
        return it->second;
    int id =
        nCommand < 0x7000 ? static_cast<int>(nCommand) : 0x7000 + static_cast<int>(ids.toWx.size());
    ids.toWx[nCommand] = id;
    ids.fromWx[id] = nCommand;
    return id;
}

UINT CommandOf(int nWxId)
{
    auto it = Ids().fromWx.find(nWxId);
    return it == Ids().fromWx.end() ? static_cast<UINT>(nWxId) : it->second;
}

wxImage LoadPng(UINT nBitmapId)
{
    const BitmapResource* pRes = AfxResources().FindBitmap(nBitmapId);
    if (!pRes)
        return wxImage();
    wxMemoryInputStream in(pRes->bytes.data(), pRes->bytes.size());
    return wxImage(in, wxBITMAP_TYPE_PNG);
}

namespace
{
wxBitmap ImageOf(const ImageListData& d, size_t i)
{
    const ImageRef& ref = d.images[i];
    wxImage strip = LoadPng(ref.nBitmapId);
    if (!strip.IsOk())
        return wxBitmap(d.size.cx, d.size.cy);
    wxImage img = strip.GetSubImage(
        wxRect(ref.nIndex * d.size.cx, 0, d.size.cx, std::min(d.size.cy, strip.GetHeight())));
    if (d.bUseMask)
        img.SetMaskColour(GetRValue(d.crMask), GetGValue(d.crMask), GetBValue(d.crMask));
    return wxBitmap(img);
}
} // namespace

wxImageList* MakeImageList(const ImageListData& d)
{
    auto* pList = new wxImageList(d.size.cx, d.size.cy, true, static_cast<int>(d.images.size()));
    for (size_t i = 0; i < d.images.size(); ++i)
        pList->Add(ImageOf(d, i));
    return pList;
}

// Templates are laid out for a narrow 8-point sans face; a condensed face keeps texts inside their
// controls.
wxFont DialogFont(int nPointSize)
{
    wxFont font(wxFontInfo(nPointSize).FaceName("DejaVu Sans Condensed"));
    if (!font.IsOk())
        font = wxFont(wxFontInfo(nPointSize).Family(wxFONTFAMILY_SWISS));
    return font;
}

wxRect RectOf(const RECT& r)
{
    return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

namespace
{
// The keys whose platform code and toolkit code differ (besides F1 to F12).
struct KeyCodes
{
    UINT nVirtKey;
    int nWxKey;
};
constexpr KeyCodes kKeyCodes[] = {
    {VK_BACK, WXK_BACK},   {VK_TAB, WXK_TAB},   {VK_RETURN, WXK_RETURN}, {VK_ESCAPE, WXK_ESCAPE},
    {VK_END, WXK_END},     {VK_HOME, WXK_HOME}, {VK_LEFT, WXK_LEFT},     {VK_UP, WXK_UP},
    {VK_RIGHT, WXK_RIGHT}, {VK_DOWN, WXK_DOWN}, {VK_INSERT, WXK_INSERT}, {VK_DELETE, WXK_DELETE},
};
} // namespace

UINT VirtKeyOf(const wxKeyEvent& e)
{
    const int nKey = e.GetKeyCode();
    if (nKey == WXK_NUMPAD_ENTER)
        return VK_RETURN;
    for (const KeyCodes& k : kKeyCodes)
        if (k.nWxKey == nKey)
            return k.nVirtKey;
    if (nKey >= WXK_F1 && nKey <= WXK_F12)
        return VK_F1 + static_cast<UINT>(nKey - WXK_F1);
    // Digits and letters are their own codes (letters upper case), as is the space bar.
    if (nKey == ' ' || (nKey >= '0' && nKey <= '9') || (nKey >= 'A' && nKey <= 'Z'))
        return static_cast<UINT>(nKey);
    return 0;
}

int WxKeyOf(UINT nVirtKey)
{
    for (const KeyCodes& k : kKeyCodes)
        if (k.nVirtKey == nVirtKey)
            return k.nWxKey;
    // The lock keys are only ever pressed by a test; the program has no use for their presses.
    switch (nVirtKey)
    {
    case VK_CAPITAL:
        return WXK_CAPITAL;
    case VK_NUMLOCK:
        return WXK_NUMLOCK;
    case VK_SCROLL:
        return WXK_SCROLL;
    default:
        break;
    }
    if (nVirtKey >= VK_F1 && nVirtKey <= VK_F1 + 11)
        return WXK_F1 + static_cast<int>(nVirtKey - VK_F1);
    return static_cast<int>(nVirtKey);
}
