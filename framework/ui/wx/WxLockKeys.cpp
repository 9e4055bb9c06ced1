#include "framework/ui/wx/WxBackend.h"

#include <wx/utils.h>

#include <X11/XKBlib.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace
{
// The keyboard's lamps say whether a lock is on: Num Lock and Scroll Lock are not modifiers on
// every keyboard map, and the toolkit only tells whether a key is held down.
struct Lamp
{
    UINT nVirtKey;
    const char* pszName;
};
constexpr Lamp kLamps[] = {
    {VK_CAPITAL, "Caps Lock"}, {VK_NUMLOCK, "Num Lock"}, {VK_SCROLL, "Scroll Lock"}};
} // namespace

BOOL WxBackend::IsKeyToggled(UINT nVirtKey) const
{
    const auto lamp = std::find_if(std::begin(kLamps), std::end(kLamps),
                                   [nVirtKey](const Lamp& l) { return l.nVirtKey == nVirtKey; });
    Display* pDisplay = wxGetX11Display();
    if (lamp == std::end(kLamps) || pDisplay == nullptr)
        return FALSE; // no X display (Wayland): no lamp to ask, the indicator stays empty
    // The lamps' names are looked up once; each call then costs one request to the display.
    static std::array<Atom, std::size(kLamps)> atoms{};
    Atom& atom = atoms[static_cast<size_t>(lamp - std::begin(kLamps))];
    if (atom == 0)
        atom = XInternAtom(pDisplay, lamp->pszName, False);
    Bool bOn = False;
    if (!XkbGetNamedIndicator(pDisplay, atom, nullptr, &bOn, nullptr, nullptr))
        return FALSE;
    return bOn ? TRUE : FALSE;
}
