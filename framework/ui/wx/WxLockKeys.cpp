#include "framework/ui/wx/WxBackend.h"

#include <wx/utils.h>

#include <X11/XKBlib.h>

#include <array>

namespace
{
// The keyboard's lamps say whether a lock is on: Num Lock and Scroll Lock are not modifiers on
// every keyboard map, and the toolkit only tells whether a key is held down.
const char* LampName(UINT nVirtKey)
{
    switch (nVirtKey)
    {
    case VK_CAPITAL:
        return "Caps Lock";
    case VK_NUMLOCK:
        return "Num Lock";
    case VK_SCROLL:
        return "Scroll Lock";
    default:
        return nullptr;
    }
}
} // namespace

BOOL WxBackend::IsKeyToggled(UINT nVirtKey) const
{
    const char* pszLamp = LampName(nVirtKey);
    Display* pDisplay = wxGetX11Display();
    if (pszLamp == nullptr || pDisplay == nullptr)
        return FALSE; // no X display (Wayland): no lamp to ask, the indicator stays empty
    // The lamps' names are looked up once; each call then costs one request to the display.
    static std::array<Atom, 3> atoms{};
    const size_t nSlot = nVirtKey == VK_CAPITAL ? 0 : nVirtKey == VK_NUMLOCK ? 1 : 2;
    if (atoms[nSlot] == 0)
        atoms[nSlot] = XInternAtom(pDisplay, pszLamp, False);
    Bool bOn = False;
    if (!XkbGetNamedIndicator(pDisplay, atoms[nSlot], nullptr, &bOn, nullptr, nullptr))
        return FALSE;
    return bOn ? TRUE : FALSE;
}
