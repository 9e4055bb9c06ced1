/*
 * Declares the handle types, the number-packing helpers, the point, size and rectangle classes and
 * the constant tables that the rest of the framework builds messages and styles from. Each handle
 * is a pointer to its own struct, which is declared here only by name, so handle kinds cannot be
 * mixed without a cast. The packing helpers split and join 16-bit halves: mouse coordinates travel
 * in an LPARAM, and command ids with notification codes travel in a WPARAM. CPoint, CSize and
 * CRect derive from the plain structs, so they can be passed wherever the struct or a pointer to
 * it is expected.
 */
#pragma once
// The window-system names the system's windows are written with: handles, geometry, messages,
// notification codes, styles and the framework's standard command ids. Only what is used.

#include "framework/core/WinTypes.h"

// A distinct incomplete struct per handle gives HWND, HTREEITEM, HCURSOR and HICON separate
// pointer types, so passing one where another is expected fails to compile.
struct HWND__;
using HWND = HWND__*;
struct HTREEITEM__;
using HTREEITEM = HTREEITEM__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HICON__;
using HICON = HICON__*;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;
using HINSTANCE = void*;

// Red goes in the low byte, green in the next and blue in bits 16 to 23, so RGB(0x12, 0x34, 0x56)
// is 0x563412.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
// Each channel getter undoes RGB by shifting its byte down and masking off the rest.
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Only bits 0 to 15 are kept; with a 64-bit argument, HIWORD likewise ignores everything above bit
// 31.
constexpr WORD LOWORD(DWORD_PTR v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
// lo fills bits 0 to 15 and hi fills bits 16 to 31, so MAKELONG(0x0001, 0x0002) is 0x00020001.
constexpr DWORD MAKELONG(WORD lo, WORD hi)
{
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return MAKELONG(lo, hi);
}
// Each coordinate is cut to 16 bits first, so x = -1 is stored as 0xFFFF in the low half;
// GET_X_LPARAM and GET_Y_LPARAM undo this.
constexpr LPARAM MAKELPARAM(int x, int y)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}
// The cast to short sign-extends, so 0xFFFF comes back as -1 and points left of or above the
// client origin stay negative; only values from -32768 to 32767 survive the round trip.
constexpr int GET_X_LPARAM(LPARAM lp)
{
    return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp)));
}
constexpr int GET_Y_LPARAM(LPARAM lp)
{
    return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp)));
}

// Turns a 16-bit resource number into a pointer value, so a resource can be named by number where
// a string name is expected; bits above 16 are dropped by the WORD cast.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
using ULONG_PTR = UINT_PTR;

struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// The arithmetic operators return new points and leave the operands alone, while Offset and +=
// change this point in place.
class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT pt) : POINT(pt) {}
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(x - pt.x, y - pt.y); }
    CPoint& operator+=(POINT pt)
    {
        Offset(pt.x, pt.y);
        return *this;
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

// The four edges are stored and the size is derived from them; left and top are inside the
// rectangle, right and bottom are just outside it.
class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // Builds the edges from a corner and a size: corner (10,20) with size (30,40) gives left 10,
    // top 20, right 40, bottom 60.
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates, so left 0 and right 5 give a centre x of 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // An inverted rectangle (right < left or bottom < top) also counts as empty, not only one with
    // zero width or height.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // The test is half-open: in (0,0,10,10) the point (9,9) is inside but (10,5) is not. The
    // headless button code relies on this to decide whether a release landed on the button.
    BOOL PtInRect(POINT pt) const
    {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Each side moves inward by the amount, so width shrinks by 2*dx: left 0 and right 100 with dx
    // 10 become 10 and 90. A negative amount enlarges the rectangle.
    void DeflateRect(int dx, int dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // Lets a CRect be passed straight to functions that take LPRECT or LPCRECT; the pointer is to
    // this object's own RECT base.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// Window messages. WM_INITIALUPDATE and WM_IDLEUPDATECMDUI are the framework's own.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// One notch of the mouse wheel; wheel amounts are multiples of this.
inline constexpr int WHEEL_DELTA = 120;
// Scroll request codes carried with WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_NCHITTEST = 0x0084;
// Asks the window under a pointer no window has captured for the pointer's shape: wParam the
// window, LOWORD(lParam) the hit-test code, HIWORD(lParam) the mouse message. TRUE when the window
// set the shape; the arrow shows otherwise.
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
// Message numbers from here upward are free for private messages.
inline constexpr UINT WM_USER = 0x0400;

// Mouse key flags.
inline constexpr UINT MK_LBUTTON = 0x0001;
// These bits are OR'd into the WPARAM of mouse messages; the headless backend sends its m_nButtons
// mask there.
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;

// Notification codes of the common controls (sent with WM_NOTIFY).
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
// List and tree notification codes are negative numbers cast to UINT, so they wrap to large
// unsigned values; compare them with NMHDR::code as UINTs.
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT LVN_BEGINDRAG = static_cast<UINT>(-109);
inline constexpr UINT LVN_GETDISPINFO = static_cast<UINT>(-150);
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
inline constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
inline constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);
inline constexpr UINT TVN_BEGINDRAG = static_cast<UINT>(-407);

// Control notification codes (sent with WM_COMMAND).
inline constexpr UINT BN_CLICKED = 0;
// CBN_SELCHANGE and LBN_SELCHANGE have the same value, so a code has to be read together with the
// kind of control that sent it.
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// WS_CAPTION is WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000), so a window with WS_CAPTION
// passes both of those tests.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// SS_LEFT is zero, so the alignment must be found by comparing values, not by testing a bit.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
// The button type is the low four bits and compares as a value: BS_AUTOCHECKBOX (3) shares bits
// with BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), which is why the headless backend tests (style &
// BS_TYPEMASK) == BS_AUTOCHECKBOX.
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
// The view type is the low two bits, compared the same way as the button type; LVS_ICON is the
// zero value.
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_OWNERDATA = 0x1000;
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_SINGLEEXPAND = 0x0400;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Keys.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
// Modifier flags for accelerators; HeadlessBackend::PressKey takes FSHIFT, FCONTROL and FALT in
// its fModifiers argument.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// Menus.
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
// MF_UNCHECKED, MF_STRING, MF_ENABLED and MF_BYCOMMAND are all zero, so they are the default when
// no bit is given.
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Standard cursors, named by resource number.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// Help.
inline constexpr int HELPINFO_WINDOW = 1;
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;

// Every notification struct begins with this header, so the handler reads code to know which
// larger struct it was sent.
struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// The sender sets cbSize to sizeof(HELPINFO), as the headless backend does when F1 is pressed.
struct HELPINFO
{
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

struct CREATESTRUCT
{
    LPVOID lpCreateParams;
    HWND hwndParent;
    // The order is height, width, y, x, which is the reverse of the usual x, y, width, height.
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The framework's standard command and control-bar ids.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
// The range 0xE110 to 0xE11F holds sixteen consecutive command ids.
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
inline constexpr UINT ID_VIEW_SMALLICON = 0xE810;
inline constexpr UINT ID_VIEW_LARGEICON = 0xE811;
inline constexpr UINT ID_VIEW_LIST = 0xE812;
inline constexpr UINT ID_VIEW_DETAILS = 0xE813;
inline constexpr UINT ID_VIEW_LINEUP = 0xE814;
inline constexpr UINT ID_VIEW_BYNAME = 0xE815;
// AFX_IDW_TOOLBAR and AFX_IDW_STATUS_BAR share their values with ID_VIEW_TOOLBAR and
// ID_VIEW_STATUS_BAR, so a bar's window id is also the id of the command that shows or hides it.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT IDC_STATIC = 0xFFFF;
// The hit-test code that HeadlessBackend::SendMouse puts in the low word of the WM_SETCURSOR
// LPARAM.
inline constexpr LRESULT HTCLIENT = 1;

// Window classes: registration is remembered by name so a class is registered once per process.
struct WNDCLASS
{
    // Every member defaults to zero or null, so WNDCLASS{} is an empty class description that
    // callers fill in field by field.
    UINT style = 0;
    void* lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    void* hbrBackground = nullptr;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};
// Class style bits, combined with | into WNDCLASS::style.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;
