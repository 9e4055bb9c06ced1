#include "framework/ui/wx/WxBackend.h"

#include "framework/ui/AfxWin.h"
#include "framework/ui/MessageBoxLayout.h"
#include "framework/ui/wx/WxBusyInput.h"
#include "framework/ui/wx/WxListCtrl.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cmath>
#include <map>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unordered_map>
#include <unordered_set>

namespace
{
// ---- Text at the widget edge: the system's text is Windows-1252 bytes.

wxCSConv& Cp1252()
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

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

// Menus and accelerators use "&" for the mnemonic and "\t" before the shortcut, as wx does.
wxString MenuText(const CString& s)
{
    return W(s);
}

class BridgeApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

wxImage LoadPng(UINT nBitmapId)
{
    const BitmapResource* pRes = AfxResources().FindBitmap(nBitmapId);
    if (!pRes)
        return wxImage();
    wxMemoryInputStream in(pRes->bytes.data(), pRes->bytes.size());
    return wxImage(in, wxBITMAP_TYPE_PNG);
}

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

class TreeLink : public wxTreeItemData
{
public:
    explicit TreeLink(TreeItemData* p) : m_p(p) {}
    TreeItemData* m_p;
};

class FdHandler : public wxEventLoopSourceHandler
{
public:
    explicit FdHandler(std::function<void()> cb) : m_cb(std::move(cb)) {}
    void OnReadWaiting() override { m_cb(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void()> m_cb;
};
} // namespace

struct WxBackend::Impl
{
    WxBackend* self = nullptr;
    std::unordered_map<wxWindow*, HWND> byWidget;
    std::unordered_set<HWND> dirtyTrees;
    std::unordered_set<HWND> dirtyLists; // rows changed, mirrored when the loop runs again
    bool bSyncScheduled = false;
    int nGuard = 0; // mirroring into widgets: their events are ours, not the user's
    bool bLoopRunning = false;
    int nWait = 0;
    // The drag picture belongs to the top window it was made under and goes with it (a dialog
    // closed, a frame destroyed); the references then read as null and a new one is made.
    wxWeakRef<wxPopupWindow> pDragWindow;
    wxWeakRef<wxStaticText> pDragText;
    std::map<int, std::pair<wxEventLoopSource*, std::unique_ptr<FdHandler>>> sources;

    static wxWindow* Peer(HWND h) { return h ? static_cast<wxWindow*>(h->pPeer) : nullptr; }

    struct Guard
    {
        Impl& impl;
        explicit Guard(Impl& i) : impl(i) { ++impl.nGuard; }
        ~Guard() { --impl.nGuard; }
    };

    wxFont FontFor(HWND h) const
    {
        for (HWND p = h; p; p = p->hParent)
            if (!p->strFontFace.IsEmpty())
                return DialogFont(p->nFontSize > 0 ? p->nFontSize : 8);
        return DialogFont(8);
    }

    void Create(HWND h);
    void BindEvents(wxWindow* pWidget, HWND h);
    // A record can die while its widget lingers (a top-level widget is deleted later, and its
    // children with it): events that still reach such a widget must not touch the dead record.
    bool IsLive(wxWindow* pWidget, HWND h) const
    {
        auto it = byWidget.find(pWidget);
        return it != byWidget.end() && it->second == h;
    }
    template <class Tag, class Handler>
    void BindLive(wxWindow* pWidget, HWND h, const Tag& tag, Handler handler)
    {
        pWidget->Bind(tag,
                      [this, pWidget, h, handler](auto& e) mutable
                      {
                          if (IsLive(pWidget, h))
                              handler(e);
                          else
                              e.Skip();
                      });
    }
    void Sync(HWND h);
    void SyncList(HWND h, RecordList* pList);
    // A list whose rows changed is mirrored once the current handler has finished, however many
    // rows and cells it set; what reads a list widget first mirrors it (FlushList).
    void ListChanged(HWND h, RecordList* pList);
    void FlushList(HWND h);
    void FlushLists();
    void SyncTree(HWND h, wxTreeCtrl* pTree);
    void SyncToolBar(HWND h, wxToolBar* pBar);
    void SyncStatusBar(HWND h, wxStatusBar* pBar);
    void SyncFrameMenu(HWND h, wxFrame* pFrame);
    void ScheduleDeferred();
    void RunDeferred();
    void RecordTopLevelPosition(HWND h);
    static void DrawPicture(wxDC& dc, const PaintList& list);
    CPoint ClientOfScreen(HWND h, const wxPoint& ptScreen) const
    {
        CPoint pt(ptScreen.x, ptScreen.y);
        ScreenToClient(h, &pt);
        return pt;
    }
};

void WxBackend::Impl::Create(HWND h)
{
    wxWindow* pParent = Peer(h->hParent);
    bool bChild = (h->dwStyle & WS_CHILD) && pParent;
    wxRect r = RectOf(h->rect);
    wxWindow* pWidget = nullptr;
    DWORD s = h->dwStyle;
    long border =
        (s & WS_BORDER) || (h->dwExStyle & WS_EX_CLIENTEDGE) ? wxBORDER_SUNKEN : wxBORDER_NONE;
    switch (h->kind)
    {
    case WndKind::Dialog:
    {
        wxWindow* pOwner = pParent ? wxGetTopLevelParent(pParent) : wxTheApp->GetTopWindow();
        auto* pDlg = new wxDialog(pOwner, wxID_ANY, W(h->strText), wxDefaultPosition, wxDefaultSize,
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        pDlg->SetClientSize(r.GetSize());
        pDlg->Move(r.GetPosition());
        pWidget = pDlg;
        break;
    }
    case WndKind::Frame:
    case WndKind::Popup:
        if (!bChild)
        {
            long style = h->kind == WndKind::Frame
                             ? wxDEFAULT_FRAME_STYLE
                             : (wxFRAME_NO_TASKBAR | wxBORDER_SIMPLE | wxSTAY_ON_TOP);
            auto* pFrame = new wxFrame(pParent ? wxGetTopLevelParent(pParent) : nullptr, wxID_ANY,
                                       W(h->strText), r.GetPosition(), wxDefaultSize, style);
            pFrame->SetClientSize(r.GetSize());
            pWidget = pFrame;
            break;
        }
        [[fallthrough]];
    case WndKind::View:
    case WndKind::FormView:
    case WndKind::Splitter:
    case WndKind::Generic:
        if (h->kind == WndKind::FormView && !pParent)
        {
            pWidget = new wxFrame(nullptr, wxID_ANY, W(h->strText), r.GetPosition(), r.GetSize());
            break;
        }
        // Panels carry no border: the record's client area starts at its window's corner.
        pWidget = new wxPanel(pParent, wxID_ANY, r.GetPosition(), r.GetSize(),
                              wxBORDER_NONE | wxTAB_TRAVERSAL);
        break;
    case WndKind::Static:
        if ((s & 0x0F) == SS_ICON)
        {
            const BitmapResource* pIcon =
                AfxResources().FindBitmap(0x10000 + static_cast<UINT>(std::atoi(h->strText)));
            wxBitmap bmp;
            if (pIcon)
            {
                wxMemoryInputStream in(pIcon->bytes.data(), pIcon->bytes.size());
                bmp = wxBitmap(wxImage(in, wxBITMAP_TYPE_PNG));
            }
            pWidget = new wxStaticBitmap(pParent, wxID_ANY, bmp, r.GetPosition(), r.GetSize());
        }
        else
        {
            long align = (s & 0x0F) == SS_RIGHT    ? wxALIGN_RIGHT
                         : (s & 0x0F) == SS_CENTER ? wxALIGN_CENTRE_HORIZONTAL
                                                   : wxALIGN_LEFT;
            pWidget =
                new wxStaticText(pParent, wxID_ANY, W(h->strText), r.GetPosition(), r.GetSize(),
                                 align | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        }
        break;
    case WndKind::Button:
    {
        auto* pButton =
            new wxButton(pParent, wxID_ANY, W(h->strText), r.GetPosition(), r.GetSize());
        if ((s & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            pButton->SetDefault();
        pWidget = pButton;
        break;
    }
    case WndKind::CheckBox:
        pWidget = new wxCheckBox(pParent, wxID_ANY, W(h->strText), r.GetPosition(), r.GetSize());
        break;
    case WndKind::Edit:
    {
        long style = border ? wxBORDER_SUNKEN : wxBORDER_DEFAULT;
        if (s & ES_PASSWORD)
            style |= wxTE_PASSWORD;
        if (s & ES_READONLY)
            style |= wxTE_READONLY;
        if (s & ES_MULTILINE)
            style |= wxTE_MULTILINE;
        pWidget =
            new wxTextCtrl(pParent, wxID_ANY, W(h->strText), r.GetPosition(), r.GetSize(), style);
        break;
    }
    case WndKind::ComboBox:
        if ((s & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST)
            pWidget = new wxChoice(pParent, wxID_ANY, r.GetPosition(), r.GetSize());
        else
            pWidget = new wxComboBox(pParent, wxID_ANY, wxString(), r.GetPosition(), r.GetSize());
        break;
    case WndKind::ListBox:
        pWidget = new wxListBox(pParent, wxID_ANY, r.GetPosition(), r.GetSize(), 0, nullptr,
                                wxLB_SINGLE | (s & WS_VSCROLL ? wxLB_ALWAYS_SB : 0));
        break;
    case WndKind::ListCtrl:
        pWidget =
            new RecordList(pParent, h,
                           wxLC_REPORT | wxLC_VIRTUAL | (s & LVS_SINGLESEL ? wxLC_SINGLE_SEL : 0) |
                               (border ? wxBORDER_SUNKEN : wxBORDER_NONE));
        pWidget->SetSize(r);
        break;
    case WndKind::TreeCtrl:
    {
        long style = wxTR_HIDE_ROOT | wxTR_SINGLE |
                     (s & TVS_HASBUTTONS ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS) |
                     (s & TVS_HASLINES ? 0 : wxTR_NO_LINES) |
                     (s & TVS_LINESATROOT ? wxTR_LINES_AT_ROOT : 0) |
                     (border ? wxBORDER_SUNKEN : wxBORDER_NONE);
        auto* pTree = new wxTreeCtrl(pParent, wxID_ANY, r.GetPosition(), r.GetSize(), style);
        pTree->AddRoot("");
        pWidget = pTree;
        break;
    }
    case WndKind::ToolBar:
        pWidget = new wxToolBar(pParent, wxID_ANY, r.GetPosition(), r.GetSize(),
                                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
        break;
    case WndKind::StatusBar:
        pWidget = new wxStatusBar(pParent, wxID_ANY, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
        pWidget->SetSize(r);
        break;
    }
    if (!pWidget)
        return;
    h->pPeer = pWidget;
    byWidget[pWidget] = h;
    if (h->kind != WndKind::Frame && h->kind != WndKind::ToolBar && h->kind != WndKind::StatusBar)
        pWidget->SetFont(FontFor(h));
    if (bChild && !(s & WS_VISIBLE))
        pWidget->Hide();
    if (s & WS_DISABLED)
        pWidget->Disable();
    BindEvents(pWidget, h);
    if (bChild)
        Sync(h);
}

void WxBackend::Impl::BindEvents(wxWindow* pWidget, HWND h)
{
    // Mouse messages reach the framework only while its window holds the capture; everything else
    // the widgets do themselves and report through their own events below.
    auto forwardMouse = [this, h](wxMouseEvent& e, UINT message)
    {
        e.Skip();
        if (nGuard || GetCapture() != h)
            return;
        CPoint pt = ClientOfScreen(h, wxGetMousePosition());
        UINT flags = (e.LeftIsDown() ? MK_LBUTTON : 0) | (e.ShiftDown() ? MK_SHIFT : 0) |
                     (e.ControlDown() ? MK_CONTROL : 0);
        ::SendMessage(h, message, flags, MAKELPARAM(pt.x, pt.y));
    };
    BindLive(pWidget, h, wxEVT_MOTION, [forwardMouse](wxMouseEvent& e) { forwardMouse(e, WM_MOUSEMOVE); });
    BindLive(pWidget, h, wxEVT_LEFT_UP,
                  [forwardMouse](wxMouseEvent& e) { forwardMouse(e, WM_LBUTTONUP); });
    BindLive(pWidget, h, wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    BindLive(pWidget, h, 
        wxEVT_HELP,
        [h](wxHelpEvent&)
        {
            HELPINFO info{
                sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(h->nID), h, 0, {0, 0}};
            ::SendMessage(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        });
    BindLive(pWidget, h, wxEVT_SET_FOCUS,
                  [this, h](wxFocusEvent& e)
                  {
                      e.Skip();
                      if (!nGuard && IsWindow(h))
                          ::SetFocus(h);
                  });

    // Windows that draw themselves paint through WM_PAINT into a picture that is replayed here.
    if (h->kind == WndKind::Popup || h->kind == WndKind::Generic || h->kind == WndKind::View)
        BindLive(pWidget, h, wxEVT_PAINT,
                      [pWidget, h](wxPaintEvent&)
                      {
                          wxPaintDC dc(pWidget);
                          if (h->pWnd && h->pWnd->FindMessageEntry(WM_PAINT))
                              ::SendMessage(h, WM_PAINT, 0, 0);
                          if (const PaintList* pList = AfxPaintList(h))
                              DrawPicture(dc, *pList);
                      });

    switch (h->kind)
    {
    case WndKind::Dialog:
    case WndKind::Frame:
    case WndKind::Popup:
        BindLive(pWidget, h, wxEVT_CLOSE_WINDOW,
                      [h](wxCloseEvent& e)
                      {
                          e.Veto();
                          ::SendMessage(h, WM_CLOSE, 0, 0);
                      });
        BindLive(pWidget, h, wxEVT_MOVE,
                      [this, h](wxMoveEvent& e)
                      {
                          e.Skip();
                          RecordTopLevelPosition(h);
                      });
        if (h->kind == WndKind::Frame)
        {
            BindLive(pWidget, h, wxEVT_SIZE,
                          [this, h](wxSizeEvent& e)
                          {
                              e.Skip();
                              if (nGuard)
                                  return;
                              RecordTopLevelPosition(h);
                              if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
                                  pFrame->RecalcLayout();
                          });
            BindLive(pWidget, h, wxEVT_MENU,
                          [h](wxCommandEvent& e) {
                              ::SendMessage(h, WM_COMMAND,
                                            MAKEWPARAM(static_cast<WORD>(CommandOf(e.GetId())), 0),
                                            0);
                          });
            BindLive(pWidget, h, wxEVT_MENU_OPEN,
                          [this, h](wxMenuEvent& e)
                          {
                              e.Skip();
                              if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
                                  if (CMenu* pMenu = pFrame->GetMenu())
                                  {
                                      pFrame->OnInitMenuPopup(pMenu);
                                      SyncFrameMenu(h, static_cast<wxFrame*>(Peer(h)));
                                  }
                          });
            BindLive(pWidget, h, wxEVT_MENU_HIGHLIGHT,
                          [h](wxMenuEvent& e)
                          {
                              if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
                                  pFrame->SetMessageText(CommandOf(e.GetMenuId()));
                          });
            BindLive(pWidget, h, wxEVT_MENU_CLOSE,
                          [h](wxMenuEvent& e)
                          {
                              e.Skip();
                              if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
                                  pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
                          });
            BindLive(pWidget, h, wxEVT_IDLE,
                          [h](wxIdleEvent& e)
                          {
                              e.Skip();
                              if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
                                  pFrame->OnIdleUpdateCmdUI();
                          });
        }
        break;
    case WndKind::Button:
        BindLive(pWidget, h, wxEVT_BUTTON,
                      [this, h](wxCommandEvent&)
                      {
                          if (!nGuard)
                              AfxSendControlNotify(h, BN_CLICKED);
                      });
        break;
    case WndKind::CheckBox:
        BindLive(pWidget, h, wxEVT_CHECKBOX,
                      [this, h](wxCommandEvent& e)
                      {
                          if (nGuard)
                              return;
                          dynamic_cast<ButtonData&>(*h->pData).nCheck = e.IsChecked() ? 1 : 0;
                          AfxSendControlNotify(h, BN_CLICKED);
                      });
        break;
    case WndKind::Edit:
        BindLive(pWidget, h, wxEVT_TEXT,
                      [this, h](wxCommandEvent& e)
                      {
                          if (nGuard)
                              return;
                          h->strText = C(e.GetString());
                          AfxSendControlNotify(h, EN_CHANGE);
                      });
        break;
    case WndKind::ComboBox:
    {
        auto onSelect = [this, h](wxCommandEvent& e)
        {
            if (nGuard)
                return;
            ComboData& d = CComboBox::Data(h);
            d.nSel = e.GetSelection();
            h->strText = d.nSel >= 0 && d.nSel < static_cast<int>(d.items.size())
                             ? d.items[static_cast<size_t>(d.nSel)]
                             : CString();
            AfxSendControlNotify(h, CBN_SELCHANGE);
        };
        BindLive(pWidget, h, wxEVT_CHOICE, onSelect);
        BindLive(pWidget, h, wxEVT_COMBOBOX, onSelect);
        BindLive(pWidget, h, wxEVT_TEXT,
                      [this, h](wxCommandEvent& e)
                      {
                          if (nGuard)
                              return;
                          h->strText = C(e.GetString());
                          AfxSendControlNotify(h, CBN_EDITCHANGE);
                      });
        break;
    }
    case WndKind::ListBox:
        BindLive(pWidget, h, wxEVT_LISTBOX,
                      [this, h](wxCommandEvent& e)
                      {
                          if (nGuard)
                              return;
                          CListBox::Data(h).nSel = e.GetSelection();
                          if (h->dwStyle & LBS_NOTIFY)
                              AfxSendControlNotify(h, LBN_SELCHANGE);
                      });
        BindLive(pWidget, h, wxEVT_LISTBOX_DCLICK,
                      [this, h](wxCommandEvent&)
                      {
                          if (!nGuard && (h->dwStyle & LBS_NOTIFY))
                              AfxSendControlNotify(h, LBN_DBLCLK);
                      });
        break;
    case WndKind::ListCtrl:
    {
        auto onSelection = [this, h](wxListEvent& e, bool bSelected)
        {
            if (nGuard)
                return;
            ListCtrlData& d = CListCtrl::Data(h);
            long n = e.GetIndex();
            if (h->dwStyle & LVS_SINGLESEL)
                for (auto& item : d.items)
                    item.nState &= ~(LVIS_SELECTED | LVIS_FOCUSED);
            if (d.HasRow(static_cast<int>(n)))
            {
                UINT& state = d.RowToWrite(static_cast<int>(n)).nState;
                state =
                    bSelected ? (state | LVIS_SELECTED | LVIS_FOCUSED) : (state & ~LVIS_SELECTED);
            }
        };
        BindLive(pWidget, h, wxEVT_LIST_ITEM_SELECTED,
                      [onSelection](wxListEvent& e) { onSelection(e, true); });
        BindLive(pWidget, h, wxEVT_LIST_ITEM_DESELECTED,
                      [onSelection](wxListEvent& e) { onSelection(e, false); });
        auto notify = [this, h](wxListEvent& e, UINT code)
        {
            if (nGuard)
                return;
            self->SetCursorPosState(CPoint(wxGetMousePosition().x, wxGetMousePosition().y));
            NMITEMACTIVATE nm{};
            nm.hdr.code = code;
            nm.ptAction = ClientOfScreen(h, wxGetMousePosition());
            nm.iItem = static_cast<int>(e.GetIndex());
            if (nm.iItem < 0)
                self->ListHitTest(h, nm.ptAction, nm.iItem);
            AfxSendNotify(h, nm.hdr);
        };
        BindLive(pWidget, h, wxEVT_LIST_BEGIN_DRAG,
                      [notify](wxListEvent& e) { notify(e, LVN_BEGINDRAG); });
        BindLive(pWidget, h, wxEVT_LIST_ITEM_RIGHT_CLICK,
                 [notify, pWidget](wxListEvent& e)
                 {
                     if (static_cast<RecordList*>(pWidget)->FirstRightClickOfPress())
                         notify(e, NM_RCLICK);
                 });
        BindLive(pWidget, h, wxEVT_LIST_ITEM_ACTIVATED,
                      [notify](wxListEvent& e) { notify(e, NM_DBLCLK); });
        // The check boxes show state images; only the program changes them.
        BindLive(pWidget, h, wxEVT_LIST_ITEM_CHECKED, [this, h](wxListEvent&) { Sync(h); });
        BindLive(pWidget, h, wxEVT_LIST_ITEM_UNCHECKED, [this, h](wxListEvent&) { Sync(h); });
        break;
    }
    case WndKind::TreeCtrl:
    {
        auto itemOf = [](wxTreeCtrl* pTree, const wxTreeItemId& id) -> HTREEITEM
        {
            auto* pLink = id.IsOk() ? dynamic_cast<TreeLink*>(pTree->GetItemData(id)) : nullptr;
            return pLink ? AfxTreeHandle(pLink->m_p) : nullptr;
        };
        auto* pTree = static_cast<wxTreeCtrl*>(pWidget);
        BindLive(pWidget, h, wxEVT_TREE_SEL_CHANGED,
                      [this, h, pTree, itemOf](wxTreeEvent& e)
                      {
                          if (nGuard)
                              return;
                          HTREEITEM hItem = itemOf(pTree, e.GetItem());
                          HTREEITEM hOld = CTreeCtrl::Data(h).pSelected
                                               ? AfxTreeHandle(CTreeCtrl::Data(h).pSelected)
                                               : nullptr;
                          static_cast<CTreeCtrl*>(CWnd::FromHandle(h))->SelectItem(hItem);
                          if ((h->dwStyle & TVS_SINGLEEXPAND) && hOld != hItem)
                          {
                              if (hOld)
                                  CTreeCtrl::UserExpand(h, hOld, TVE_COLLAPSE);
                              CTreeCtrl::UserExpand(h, hItem, TVE_EXPAND);
                          }
                      });
        auto onExpand = [this, h, pTree, itemOf](wxTreeEvent& e, UINT code)
        {
            if (nGuard)
                return;
            HTREEITEM hItem = itemOf(pTree, e.GetItem());
            e.Veto(); // the record decides; the mirror follows
            if (hItem)
                CTreeCtrl::UserExpand(h, hItem, code);
        };
        BindLive(pWidget, h, wxEVT_TREE_ITEM_EXPANDING,
                      [onExpand](wxTreeEvent& e) { onExpand(e, TVE_EXPAND); });
        BindLive(pWidget, h, wxEVT_TREE_ITEM_COLLAPSING,
                      [onExpand](wxTreeEvent& e) { onExpand(e, TVE_COLLAPSE); });
        BindLive(pWidget, h, wxEVT_TREE_BEGIN_DRAG,
                      [this, h, pTree, itemOf](wxTreeEvent& e)
                      {
                          if (nGuard)
                              return;
                          NMTREEVIEW nm{};
                          nm.hdr.code = TVN_BEGINDRAG;
                          nm.itemNew.mask = TVIF_HANDLE;
                          nm.itemNew.hItem = itemOf(pTree, e.GetItem());
                          nm.ptDrag = ClientOfScreen(h, wxGetMousePosition());
                          AfxSendNotify(h, nm.hdr);
                      });
        BindLive(pWidget, h, wxEVT_TREE_ITEM_ACTIVATED,
                      [this, h](wxTreeEvent&)
                      {
                          if (nGuard)
                              return;
                          NMHDR nm{};
                          nm.code = NM_DBLCLK;
                          AfxSendNotify(h, nm);
                      });
        break;
    }
    case WndKind::ToolBar:
        BindLive(pWidget, h, wxEVT_TOOL,
                      [h](wxCommandEvent& e)
                      {
                          ::SendMessage(h->hParent, WM_COMMAND,
                                        MAKEWPARAM(static_cast<WORD>(CommandOf(e.GetId())), 0), 0);
                      });
        break;
    default:
        break;
    }
}

wxFont FontOf(const FontSpec& spec)
{
    wxFontInfo info(wxSize(spec.nWidth, spec.nHeight));
    info.FaceName(W(spec.strFace)).Bold(spec.nWeight >= FW_BOLD);
    wxFont font(info);
    if (!font.IsOk())
        font = wxFont(wxFontInfo(wxSize(spec.nWidth, spec.nHeight))
                          .Family(wxFONTFAMILY_SWISS)
                          .Bold(spec.nWeight >= FW_BOLD));
    return font;
}

wxColour ColourOf(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

void WxBackend::Impl::DrawPicture(wxDC& dc, const PaintList& list)
{
    for (const PaintOp& op : list.ops)
    {
        wxRect r = RectOf(op.rect);
        switch (op.kind)
        {
        case PaintOp::Bitmap:
        {
            wxImage img = LoadPng(op.nBitmapId);
            if (!img.IsOk())
                break;
            wxRect part =
                wxRect(op.ptSource.x, op.ptSource.y, r.width, r.height).Intersect(img.GetSize());
            if (!part.IsEmpty())
                dc.DrawBitmap(wxBitmap(img.GetSubImage(part)), r.GetPosition());
            break;
        }
        case PaintOp::Fill:
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ColourOf(op.colour)));
            dc.DrawRectangle(r);
            break;
        case PaintOp::Text:
        {
            dc.SetFont(FontOf(op.font));
            dc.SetTextForeground(ColourOf(op.colour));
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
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

void WxBackend::Impl::RecordTopLevelPosition(HWND h)
{
    wxWindow* pWidget = Peer(h);
    if (!pWidget || nGuard)
        return;
    wxPoint origin = pWidget->ClientToScreen(wxPoint(0, 0));
    wxSize size = pWidget->GetClientSize();
    h->rect = CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

void WxBackend::Impl::Sync(HWND h)
{
    wxWindow* pWidget = Peer(h);
    if (!pWidget)
        return;
    Guard guard(*this);
    bool bTop = pWidget->IsTopLevel();
    wxRect r = RectOf(h->rect);
    if (bTop)
    {
        if (pWidget->GetClientSize() != r.GetSize())
            pWidget->SetClientSize(r.GetSize());
        // The record holds the client area's screen position; a window manager may add a frame
        // around it, which is known only once the window is shown.
        if (!pWidget->IsShown())
            pWidget->Move(r.GetPosition());
        else
        {
            wxPoint origin = pWidget->ClientToScreen(wxPoint(0, 0));
            if (origin != r.GetPosition())
                pWidget->Move(pWidget->GetPosition() + (r.GetPosition() - origin));
        }
        if (W(h->strText) != pWidget->GetLabel() && h->kind != WndKind::FormView)
            pWidget->SetLabel(W(h->strText));
        // Dialogs show through their modal loop or Create; frames and pop-ups follow the style.
        bool bVisible = (h->dwStyle & WS_VISIBLE) != 0;
        if (bVisible != pWidget->IsShown())
            pWidget->Show(bVisible);
        if (auto* pTop = dynamic_cast<wxTopLevelWindow*>(pWidget))
        {
            bool bMax = (h->dwStyle & 0x01000000) != 0;
            if (bVisible && bMax != pTop->IsMaximized())
                pTop->Maximize(bMax);
        }
    }
    else
    {
        // Check boxes and closed combo boxes cannot be smaller than the theme allows; they keep
        // their place and grow around their middle line.
        if (h->kind == WndKind::CheckBox || h->kind == WndKind::ComboBox)
        {
            int nBest = pWidget->GetBestSize().y;
            if (nBest > r.height)
            {
                r.y -= (nBest - r.height) / 2;
                r.height = nBest;
            }
        }
        if (pWidget->GetRect() != r)
            pWidget->SetSize(r);
        pWidget->Show((h->dwStyle & WS_VISIBLE) != 0);
    }
    pWidget->Enable(!(h->dwStyle & WS_DISABLED));

    switch (h->kind)
    {
    case WndKind::Static:
    case WndKind::Button:
        if (auto* pText = dynamic_cast<wxStaticText*>(pWidget))
        {
            if (pText->GetLabel() != W(h->strText))
                pText->SetLabel(W(h->strText));
        }
        else if (pWidget->GetLabel() != W(h->strText))
            pWidget->SetLabel(W(h->strText));
        break;
    case WndKind::CheckBox:
    {
        auto* pCheck = static_cast<wxCheckBox*>(pWidget);
        if (pCheck->GetLabel() != W(h->strText))
            pCheck->SetLabel(W(h->strText));
        pCheck->SetValue(dynamic_cast<ButtonData&>(*h->pData).nCheck != 0);
        break;
    }
    case WndKind::Edit:
    {
        auto* pEdit = static_cast<wxTextCtrl*>(pWidget);
        if (pEdit->GetValue() != W(h->strText))
            pEdit->ChangeValue(W(h->strText));
        pEdit->SetMaxLength(static_cast<unsigned long>(dynamic_cast<EditData&>(*h->pData).nLimit));
        break;
    }
    case WndKind::ComboBox:
    case WndKind::ListBox:
    {
        auto* pItems = dynamic_cast<wxItemContainer*>(pWidget);
        const ComboData& d = CComboBox::Data(h);
        wxArrayString items;
        for (const CString& s : d.items)
            items.Add(W(s));
        if (pItems->GetStrings() != items)
        {
            pItems->Clear();
            if (!items.empty())
                pItems->Append(items);
        }
        if (auto* pCombo = dynamic_cast<wxComboBox*>(pWidget))
        {
            if (d.nSel >= 0)
                pCombo->SetSelection(d.nSel);
            if (pCombo->GetValue() != W(h->strText))
                pCombo->ChangeValue(W(h->strText));
        }
        else if (auto* pChoice = dynamic_cast<wxChoice*>(pWidget))
            pChoice->SetSelection(d.nSel);
        else if (auto* pList = dynamic_cast<wxListBox*>(pWidget))
        {
            if (d.nSel >= 0)
                pList->SetSelection(d.nSel);
            else
                pList->SetSelection(wxNOT_FOUND);
        }
        break;
    }
    case WndKind::ListCtrl:
        SyncList(h, static_cast<RecordList*>(pWidget));
        break;
    case WndKind::TreeCtrl:
        dirtyTrees.insert(h);
        ScheduleDeferred();
        break;
    case WndKind::ToolBar:
        SyncToolBar(h, static_cast<wxToolBar*>(pWidget));
        break;
    case WndKind::StatusBar:
        SyncStatusBar(h, static_cast<wxStatusBar*>(pWidget));
        break;
    case WndKind::Frame:
        SyncFrameMenu(h, static_cast<wxFrame*>(pWidget));
        break;
    default:
        break;
    }
}

void WxBackend::Impl::SyncList(HWND h, RecordList* pList)
{
    const ListCtrlData& d = CListCtrl::Data(h);
    bool bColumnsSame = pList->m_columnsShown.size() == d.columns.size();
    for (size_t i = 0; bColumnsSame && i < d.columns.size(); ++i)
        bColumnsSame = pList->m_columnsShown[i].strText == d.columns[i].strText &&
                       pList->m_columnsShown[i].cx == d.columns[i].cx &&
                       pList->m_columnsShown[i].fmt == d.columns[i].fmt;
    if (!bColumnsSame)
    {
        pList->DeleteAllColumns();
        for (size_t i = 0; i < d.columns.size(); ++i)
        {
            const ListColumnData& c = d.columns[i];
            pList->InsertColumn(static_cast<long>(i), W(c.strText),
                                c.fmt == LVCFMT_RIGHT    ? wxLIST_FORMAT_RIGHT
                                : c.fmt == LVCFMT_CENTER ? wxLIST_FORMAT_CENTRE
                                                         : wxLIST_FORMAT_LEFT,
                                c.cx);
        }
        pList->m_columnsShown = d.columns;
    }
    if (d.small.pData != pList->m_pSmallShown ||
        (d.small.pData && d.small.pData->images.size() != pList->m_nSmallCount))
    {
        pList->AssignImageList(d.small.pData ? MakeImageList(*d.small.pData) : nullptr,
                               wxIMAGE_LIST_SMALL);
        pList->m_pSmallShown = d.small.pData;
        pList->m_nSmallCount = d.small.pData ? d.small.pData->images.size() : 0;
    }
    if (pList->HasCheckBoxes() != (d.state.pData != nullptr))
        pList->EnableCheckBoxes(d.state.pData != nullptr);
    pList->SyncRows();
    pList->m_rectShown = h->rect;
    pList->m_dwStyleShown = h->dwStyle;
    pList->m_bShownOnce = true;
    dirtyLists.erase(h);
}

void WxBackend::Impl::ListChanged(HWND h, RecordList* pList)
{
    const RECT& r = h->rect;
    const RECT& shown = pList->m_rectShown;
    bool bPlaceSame = pList->m_bShownOnce && pList->m_dwStyleShown == h->dwStyle &&
                      r.left == shown.left && r.top == shown.top && r.right == shown.right &&
                      r.bottom == shown.bottom;
    if (!bPlaceSame)
    {
        Sync(h);
        return;
    }
    dirtyLists.insert(h);
    ScheduleDeferred();
}

void WxBackend::Impl::FlushList(HWND h)
{
    if (dirtyLists.count(h) && IsWindow(h) && Peer(h))
        Sync(h);
    dirtyLists.erase(h);
}

void WxBackend::Impl::FlushLists()
{
    auto lists = std::move(dirtyLists);
    dirtyLists.clear();
    for (HWND h : lists)
        if (IsWindow(h) && Peer(h))
            Sync(h);
}

void WxBackend::Impl::SyncTree(HWND h, wxTreeCtrl* pTree)
{
    Guard guard(*this);
    const TreeCtrlData& d = CTreeCtrl::Data(h);
    if (d.normal.pData)
        pTree->AssignImageList(MakeImageList(*d.normal.pData));
    else
        pTree->SetImageList(nullptr);
    long style = wxTR_HIDE_ROOT | wxTR_SINGLE |
                 (h->dwStyle & TVS_HASBUTTONS ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS) |
                 (h->dwStyle & TVS_HASLINES ? 0 : wxTR_NO_LINES) |
                 (h->dwStyle & TVS_LINESATROOT ? wxTR_LINES_AT_ROOT : 0);
    long keep = pTree->GetWindowStyleFlag() & wxBORDER_MASK;
    if ((pTree->GetWindowStyleFlag() & ~wxBORDER_MASK) != style)
        pTree->SetWindowStyleFlag(style | keep);
    pTree->DeleteAllItems();
    wxTreeItemId root = pTree->AddRoot("");
    wxTreeItemId selected;
    struct Add
    {
        static void Run(wxTreeCtrl* pTree, const wxTreeItemId& parent, const TreeItemData& item,
                        bool bImages, const TreeCtrlData& d, wxTreeItemId& selected)
        {
            for (const auto& k : item.children)
            {
                wxTreeItemId id =
                    pTree->AppendItem(parent, W(k->strText), bImages ? k->nImage : -1,
                                      bImages ? k->nSelectedImage : -1, new TreeLink(k.get()));
                if (k.get() == d.pSelected)
                    selected = id;
                if (d.pDropHilite == k.get())
                    pTree->SetItemDropHighlight(id, true);
                Run(pTree, id, *k, bImages, d, selected);
                if (k->nState & TVIS_EXPANDED)
                    pTree->Expand(id);
            }
        }
    };
    Add::Run(pTree, root, d.root, d.normal.pData != nullptr, d, selected);
    if (selected.IsOk())
        pTree->SelectItem(selected);
}

void WxBackend::Impl::SyncToolBar(HWND h, wxToolBar* pBar)
{
    const ToolBarData& d = dynamic_cast<ToolBarData&>(*h->pData);
    if (static_cast<size_t>(pBar->GetToolsCount()) != d.buttons.size())
    {
        pBar->ClearTools();
        wxImage strip = LoadPng(d.nBitmapId);
        int nImage = 0;
        for (UINT nID : d.buttons)
        {
            if (nID == ID_SEPARATOR)
            {
                pBar->AddSeparator();
                continue;
            }
            wxBitmap bmp(d.buttonSize.cx, d.buttonSize.cy);
            if (strip.IsOk() && (nImage + 1) * d.buttonSize.cx <= strip.GetWidth())
            {
                wxImage img = strip.GetSubImage(
                    wxRect(nImage * d.buttonSize.cx, 0, d.buttonSize.cx, d.buttonSize.cy));
                img.SetMaskColour(192, 192, 192);
                bmp = wxBitmap(img);
            }
            CString strTip;
            AfxLoadString(nID, strTip);
            int nl = strTip.Find('\n');
            pBar->AddTool(WxId(nID), wxString(), bmp, nl >= 0 ? W(strTip.Mid(nl + 1)) : wxString());
            ++nImage;
        }
        pBar->Realize();
    }
    for (size_t i = 0; i < d.buttons.size(); ++i)
        if (d.buttons[i] != ID_SEPARATOR)
        {
            int id = WxId(d.buttons[i]);
            pBar->EnableTool(id, (d.states[i] & TBSTATE_ENABLED) != 0);
            if (pBar->FindById(id)->CanBeToggled())
                pBar->ToggleTool(id, (d.states[i] & TBSTATE_CHECKED) != 0);
        }
}

void WxBackend::Impl::SyncStatusBar(HWND h, wxStatusBar* pBar)
{
    const StatusBarData& d = dynamic_cast<StatusBarData&>(*h->pData);
    if (d.texts.empty())
        return;
    if (pBar->GetFieldsCount() != static_cast<int>(d.texts.size()))
    {
        std::vector<int> widths(d.texts.size(), 50);
        widths[0] = -1;
        pBar->SetFieldsCount(static_cast<int>(d.texts.size()), widths.data());
    }
    for (size_t i = 0; i < d.texts.size(); ++i)
        if (pBar->GetStatusText(static_cast<int>(i)) != W(d.texts[i]))
            pBar->SetStatusText(W(d.texts[i]), static_cast<int>(i));
}

void WxBackend::Impl::SyncFrameMenu(HWND h, wxFrame* pFrame)
{
    auto* pFrameWnd = dynamic_cast<CFrameWnd*>(h->pWnd);
    CMenu* pMenu = pFrameWnd ? pFrameWnd->GetMenu() : nullptr;
    if (!pMenu)
        return;
    struct Build
    {
        // Items that update-UI gives a check state become check items: the toolkit shows a
        // check mark only on those.
        static void Fill(wxMenu* pOut, const CMenu& menu)
        {
            for (const CMenu::Item& item : menu.Items())
            {
                if (item.nFlags & MF_SEPARATOR)
                    pOut->AppendSeparator();
                else if (item.pPopup)
                    pOut->AppendSubMenu(Run(*item.pPopup), MenuText(item.strText));
                else if (item.bCheckable)
                    pOut->AppendCheckItem(WxId(item.nID), MenuText(item.strText));
                else
                    pOut->Append(WxId(item.nID), MenuText(item.strText));
            }
        }
        static wxMenu* Run(const CMenu& menu)
        {
            auto* pOut = new wxMenu;
            Fill(pOut, menu);
            return pOut;
        }
        // What the toolkit's menu is built from; states that update-UI changes are left out.
        static std::string Signature(const CMenu& menu)
        {
            std::string sig;
            for (const CMenu::Item& item : menu.Items())
            {
                sig.append(std::to_string(item.nFlags & (MF_SEPARATOR | MF_POPUP)));
                sig.append(1, ':').append(std::to_string(item.nID));
                sig.append(item.bCheckable ? ":c:" : "::");
                sig.append(item.strText.GetString()).append(1, '\n');
                if (item.pPopup)
                    sig.append(1, '{').append(Signature(*item.pPopup)).append(1, '}');
            }
            return sig;
        }
    };
    // The items of each pop-up as last built, by frame: a pop-up whose items changed (recent
    // files, an item that became a check item) is built again in place.
    static std::map<HWND, std::vector<std::string>> builtMenus;
    std::vector<std::string> signatures;
    for (const CMenu::Item& item : pMenu->Items())
        if (item.pPopup)
            signatures.push_back(Build::Signature(*item.pPopup));
    wxMenuBar* pBar = pFrame->GetMenuBar();
    if (!pBar)
    {
        pBar = new wxMenuBar;
        for (const CMenu::Item& item : pMenu->Items())
            if (item.pPopup)
                pBar->Append(Build::Run(*item.pPopup), MenuText(item.strText));
        builtMenus[h] = signatures;
        pFrame->SetMenuBar(pBar);
        // The toolkit puts the menu bar outside the client area, which the window's record
        // holds; a frame laid out over the whole work area would have its menu bar pushed off
        // the screen. The client area moves down and shrinks by the bar's height, through the
        // window's own move so that its layout follows.
        const int nBar = pBar->GetSize().y;
        if (nBar > 0)
            wxTheApp->CallAfter(
                [h, nBar]
                {
                    if (!::IsWindow(h) || h->pWnd == nullptr)
                        return;
                    CRect r = h->rect;
                    const CRect work = UiBackend::Get().WorkArea();
                    if (r.top - nBar >= work.top)
                        return;
                    r.top = work.top + nBar;
                    if (r.bottom > work.bottom)
                        r.bottom = work.bottom;
                    if (r.bottom <= r.top)
                        return;
                    h->pWnd->MoveWindow(&r, TRUE);
                });
        // The frame's accelerators become the window's table.
        if (const auto* pAccel = AfxResources().FindAccelerators(pFrameWnd->GetResourceId()))
        {
            std::vector<wxAcceleratorEntry> entries;
            for (const AccelTemplate& a : *pAccel)
            {
                int flags = (a.fVirt & FCONTROL ? wxACCEL_CTRL : 0) |
                            (a.fVirt & FSHIFT ? wxACCEL_SHIFT : 0) |
                            (a.fVirt & FALT ? wxACCEL_ALT : 0);
                int key = static_cast<int>(a.key);
                if (a.key >= VK_F1 && a.key <= VK_F1 + 11)
                    key = WXK_F1 + (a.key - VK_F1);
                else if (a.key == VK_BACK)
                    key = WXK_BACK;
                else if (a.key == VK_DELETE)
                    key = WXK_DELETE;
                else if (a.key == VK_INSERT)
                    key = WXK_INSERT;
                entries.emplace_back(flags, key, WxId(a.cmd));
            }
            pFrame->SetAcceleratorTable(
                wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
        }
    }
    else if (builtMenus[h] != signatures && signatures.size() == pBar->GetMenuCount())
    {
        std::vector<std::string>& built = builtMenus[h];
        size_t nPopup = 0;
        for (const CMenu::Item& item : pMenu->Items())
        {
            if (!item.pPopup)
                continue;
            if (nPopup >= built.size() || built[nPopup] != signatures[nPopup])
            {
                wxMenu* pPopup = pBar->GetMenu(nPopup);
                while (pPopup->GetMenuItemCount() > 0)
                    pPopup->Destroy(pPopup->FindItemByPosition(0));
                Build::Fill(pPopup, *item.pPopup);
            }
            ++nPopup;
        }
        built = signatures;
    }
    // Enabled and checked states follow the menu's items after update-UI.
    struct Apply
    {
        static void Run(wxMenuBar* pBar, const CMenu& menu)
        {
            for (const CMenu::Item& item : menu.Items())
            {
                if (item.pPopup)
                    Run(pBar, *item.pPopup);
                else if (!(item.nFlags & MF_SEPARATOR))
                    if (wxMenuItem* p = pBar->FindItem(WxId(item.nID)))
                    {
                        p->Enable(!(item.nFlags & (MF_GRAYED | MF_DISABLED)));
                        if (p->IsCheckable())
                            p->Check((item.nFlags & MF_CHECKED) != 0);
                    }
            }
        }
    };
    Apply::Run(pBar, *pMenu);
}

void WxBackend::Impl::ScheduleDeferred()
{
    if (bSyncScheduled || !wxTheApp)
        return;
    bSyncScheduled = true;
    wxTheApp->CallAfter([this] { RunDeferred(); });
}

void WxBackend::Impl::RunDeferred()
{
    bSyncScheduled = false;
    FlushLists();
    auto trees = std::move(dirtyTrees);
    dirtyTrees.clear();
    for (HWND h : trees)
        if (IsWindow(h) && Peer(h))
            SyncTree(h, static_cast<wxTreeCtrl*>(Peer(h)));
}

WxBackend::WxBackend(int& argc, char** argv) : m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->self = this;
    if (!wxTheApp)
    {
        wxApp::SetInstance(new BridgeApp);
        wxEntryStart(argc, argv);
        wxTheApp->CallOnInit();
    }
    m_pPrevious = UiBackend::Install(this);
}

WxBackend::~WxBackend()
{
    for (auto& [fd, source] : m_pImpl->sources)
        delete source.first;
    WxBusyInput::Shutdown();
    UiBackend::Install(m_pPrevious);
}

void WxBackend::WindowCreated(HWND hWnd)
{
    m_pImpl->Create(hWnd);
}

void WxBackend::WindowDestroyed(HWND hWnd)
{
    wxWindow* pWidget = Impl::Peer(hWnd);
    m_pImpl->dirtyTrees.erase(hWnd);
    m_pImpl->dirtyLists.erase(hWnd);
    if (!pWidget)
        return;
    m_pImpl->byWidget.erase(pWidget);
    hWnd->pPeer = nullptr;
    if (pWidget->HasCapture())
        pWidget->ReleaseMouse();
    if (auto* pList = dynamic_cast<RecordList*>(pWidget))
        pList->Unlink();
    // Children go with their parent's widget; a child record destroyed alone takes its widget.
    bool bParentGoing = hWnd->hParent && hWnd->hParent->bDestroying && (hWnd->dwStyle & WS_CHILD);
    if (!bParentGoing)
        pWidget->Destroy();
}

void WxBackend::StateChanged(HWND hWnd)
{
    if (m_pImpl->nGuard)
        return;
    if (auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hWnd)))
    {
        m_pImpl->ListChanged(hWnd, pList);
        return;
    }
    m_pImpl->Sync(hWnd);
}

void WxBackend::UpdateWindow(HWND hWnd)
{
    m_pImpl->FlushLists();
    wxWindow* pWidget = Impl::Peer(hWnd);
    if (!pWidget)
        return;
    // Inside an operation nothing else paints: the toolkit paints here what is pending, on every
    // window, and a progress window waits for its picture to reach the screen.
    if (WxBusyInput::Active())
    {
        WxBusyInput::Paint(pWidget, hWnd->kind == WndKind::Popup && pWidget->IsShown());
        return;
    }
    pWidget->Refresh();
    pWidget->Update();
}

CSize WxBackend::TextExtent(const CString& strText, const FontSpec& font) const
{
    wxBitmap bmp(1, 1);
    wxMemoryDC dc(bmp);
    dc.SetFont(FontOf(font));
    wxSize sz = dc.GetTextExtent(W(strText));
    return CSize(sz.x, sz.y);
}

CRect WxBackend::WorkArea() const
{
    wxRect r = wxDisplay(0u).GetClientArea();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

BOOL WxBackend::ListHitTest(HWND hList, POINT ptClient, int& nItem) const
{
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (!pList)
        return FALSE;
    m_pImpl->FlushList(hList);
    nItem = -1;
    // The record's point counts from the widget's outer corner; the rows count from its client
    // area.
    CPoint ptScreen = ptClient;
    ClientToScreen(hList, &ptScreen);
    wxPoint pt = pList->ScreenToClient(wxPoint(ptScreen.x, ptScreen.y));
    long nTop = pList->GetTopItem();
    long nEnd = std::min<long>(pList->GetItemCount(), nTop + pList->GetCountPerPage() + 2);
    for (long i = std::max(0L, nTop); i < nEnd; ++i)
    {
        wxRect r;
        if (pList->GetItemRect(i, r) && r.Contains(pt))
        {
            nItem = static_cast<int>(i);
            break;
        }
    }
    return TRUE;
}

CPoint WxBackend::CursorPos() const
{
    wxPoint p = wxGetMousePosition();
    return CPoint(p.x, p.y);
}

void WxBackend::CaptureChanged(HWND hNew, HWND hOld)
{
    if (wxWindow* pOld = Impl::Peer(hOld))
        if (pOld->HasCapture())
            pOld->ReleaseMouse();
    if (wxWindow* pNew = Impl::Peer(hNew))
        if (!pNew->HasCapture())
            pNew->CaptureMouse();
}

void WxBackend::FocusChanged(HWND hNew)
{
    wxWindow* p = Impl::Peer(hNew);
    if (!p || m_pImpl->nGuard || wxWindow::FindFocus() == p)
        return;
    Impl::Guard guard(*m_pImpl);
    p->SetFocus();
}

void WxBackend::CursorChanged(UINT nCursorId)
{
    wxStockCursor id = nCursorId == 32648   ? wxCURSOR_NO_ENTRY
                       : nCursorId == 32514 ? wxCURSOR_WAIT
                                            : wxCURSOR_ARROW;
    HWND hCapture = GetCapture();
    if (wxWindow* p = Impl::Peer(hCapture))
        p->SetCursor(wxCursor(id));
    else
        wxSetCursor(wxCursor(id));
}

void WxBackend::WaitCursor(BOOL bBegin)
{
    if (bBegin)
    {
        wxBeginBusyCursor();
        WxBusyInput::Begin();
    }
    else
    {
        // The rows filled meanwhile are shown before the input queued meanwhile is dropped.
        m_pImpl->FlushLists();
        WxBusyInput::End();
        if (wxIsBusy())
            wxEndBusyCursor();
    }
}

void WxBackend::DragChanged()
{
    const DragState& drag = DragImage();
    Impl& impl = *m_pImpl;
    if (!drag.bActive || !drag.bShown)
    {
        if (impl.pDragWindow)
            impl.pDragWindow->Hide();
        return;
    }
    if (!impl.pDragWindow)
    {
        wxWindow* pTop = wxTheApp->GetTopWindow();
        impl.pDragWindow = new wxPopupWindow(pTop ? pTop : nullptr, wxBORDER_SIMPLE);
        impl.pDragText = new wxStaticText(impl.pDragWindow, wxID_ANY, wxString(), wxPoint(4, 2));
    }
    impl.pDragText->SetLabel(W(drag.strText));
    impl.pDragWindow->SetClientSize(impl.pDragText->GetBestSize() + wxSize(8, 4));
    impl.pDragWindow->Move(drag.ptScreen.x - drag.ptHotSpot.x, drag.ptScreen.y - drag.ptHotSpot.y);
    impl.pDragWindow->Show();
}

void WxBackend::Post(const PostedMessage& msg)
{
    wxTheApp->CallAfter(
        [msg]
        {
            if (IsWindow(msg.hWnd))
                ::SendMessage(msg.hWnd, msg.message, msg.wParam, msg.lParam);
        });
}

int WxBackend::RunMessageLoop()
{
    if (m_bQuit || AfxTopLevelWindows().empty())
        return m_nExitCode;
    m_pImpl->bLoopRunning = true;
    wxTheApp->OnRun();
    m_pImpl->bLoopRunning = false;
    return m_nExitCode;
}

void WxBackend::QuitRequested(int nExitCode)
{
    UiBackend::QuitRequested(nExitCode);
    if (m_pImpl->bLoopRunning)
        wxTheApp->ExitMainLoop();
}

BOOL WxBackend::WatchReadable(int fd, std::function<void()> onReadable)
{
    UnwatchReadable(fd);
    auto pHandler = std::make_unique<FdHandler>(std::move(onReadable));
    wxEventLoopSource* pSource =
        wxEventLoopBase::AddSourceForFD(fd, pHandler.get(), wxEVENT_SOURCE_INPUT);
    if (!pSource)
        return FALSE;
    m_pImpl->sources[fd] = {pSource, std::move(pHandler)};
    return TRUE;
}

void WxBackend::BringToFront(HWND hWnd)
{
    if (wxWindow* p = Impl::Peer(hWnd))
    {
        if (auto* pTop = dynamic_cast<wxTopLevelWindow*>(p))
            if (pTop->IsIconized())
                pTop->Iconize(false);
        p->Raise();
    }
}

void WxBackend::UnwatchReadable(int fd)
{
    auto it = m_pImpl->sources.find(fd);
    if (it == m_pImpl->sources.end())
        return;
    delete it->second.first;
    m_pImpl->sources.erase(it);
}

void WxBackend::Yield()
{
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        m_pImpl->RunDeferred();
    }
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
    pWidget->Raise();
    pWidget->Refresh();
    pWidget->Update();
    // A window just shown is mapped and painted by the display server a moment later.
    wxMilliClock_t end = wxGetLocalTimeMillis() + 400;
    while (wxGetLocalTimeMillis() < end)
    {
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
    wxRect area = wxRect(origin, size).Intersect(wxRect(0, 0, nScreenW, nScreenH));
    BOOL bSaved = FALSE;
    if (!area.IsEmpty())
    {
        XImage* pImage = XGetImage(pDisplay, DefaultRootWindow(pDisplay), area.x, area.y,
                                   static_cast<unsigned>(area.width),
                                   static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (pImage)
        {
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
                    unsigned long px = XGetPixel(pImage, x, y);
                    out.SetRGB(x, y, static_cast<unsigned char>((px & pImage->red_mask) >> rs),
                               static_cast<unsigned char>((px & pImage->green_mask) >> gs),
                               static_cast<unsigned char>((px & pImage->blue_mask) >> bs));
                }
            XDestroyImage(pImage);
            bSaved = out.SaveFile(wxString::FromUTF8(pszPath), wxBITMAP_TYPE_PNG);
        }
    }
    XCloseDisplay(pDisplay);
    return bSaved;
}

void* WxBackend::Widget(HWND hWnd) const
{
    return Impl::Peer(hWnd);
}

// ---- WxUiHooks

WxUiHooks::WxUiHooks()
{
    m_pPrevious = UiHooks::Install(this);
}
WxUiHooks::~WxUiHooks()
{
    UiHooks::Install(m_pPrevious);
}

namespace
{
wxWindow* ActiveTop()
{
    HWND hFocus = GetFocus();
    for (HWND h = hFocus; h; h = (h->dwStyle & WS_CHILD) ? h->hParent : nullptr)
        if (!(h->dwStyle & WS_CHILD) && h->pPeer)
            return static_cast<wxWindow*>(h->pPeer);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
} // namespace

namespace
{
// A message box built from its layout: the icon of its style beside the text, buttons of their
// natural size centred below, and a width that leaves the whole caption readable. (The toolkit's
// own message dialog drops the icon, stretches its buttons and narrows the caption.)
class MessageBoxDialog : public wxDialog
{
public:
    MessageBoxDialog(wxWindow* pParent, const wxString& text, const wxString& caption,
                     const MessageBoxLayout& layout)
        : wxDialog(pParent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSYSTEM_MENU | (layout.nCloseResult ? wxCLOSE_BOX : 0)),
          m_nCloseResult(layout.nCloseResult)
    {
        auto* pTop = new wxBoxSizer(wxVERTICAL);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        const wxArtID art = ArtOf(layout.icon);
        if (!art.empty())
        {
            m_pIcon = new wxStaticBitmap(this, wxID_ANY,
                                         wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX));
            pRow->Add(m_pIcon, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
        }
        auto* pText = new wxStaticText(this, wxID_ANY, text);
        pText->Wrap(FromDIP(480));
        pRow->Add(pText, 1, wxALIGN_CENTER_VERTICAL);
        pTop->Add(pRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 20);

        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        for (size_t i = 0; i < layout.buttons.size(); ++i)
        {
            const int nResult = layout.buttons[i].nResult;
            auto* pButton = new wxButton(this, wxID_ANY, W(layout.buttons[i].strLabel),
                                         wxDefaultPosition, wxSize(FromDIP(88), -1));
            pButton->Bind(wxEVT_BUTTON, [this, nResult](wxCommandEvent&) { EndModal(nResult); });
            pButtons->Add(pButton, 0, wxLEFT | wxRIGHT, 4);
            m_buttons.push_back(pButton);
            if (i == layout.nDefault)
            {
                pButton->SetDefault();
                pButton->SetFocus();
            }
        }
        pTop->Add(pButtons, 0, wxALIGN_CENTER | wxALL, 16);
        SetSizerAndFit(pTop);

        // The window manager draws the caption in its own bold font beside its buttons.
        wxFont titleFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        titleFont.MakeBold();
        int nTitleWidth = 0, nTitleHeight = 0;
        GetTextExtent(caption, &nTitleWidth, &nTitleHeight, nullptr, nullptr, &titleFont);
        m_nCaptionWidth = nTitleWidth + FromDIP(120);
        if (GetSize().x < m_nCaptionWidth)
            SetSize(m_nCaptionWidth, GetSize().y);
        CentreOnParent();

        Bind(wxEVT_CLOSE_WINDOW,
             [this](wxCloseEvent& e)
             {
                 if (m_nCloseResult)
                     EndModal(m_nCloseResult);
                 else
                     e.Veto();
             });
        Bind(wxEVT_CHAR_HOOK,
             [this](wxKeyEvent& e)
             {
                 if (e.GetKeyCode() != WXK_ESCAPE)
                     e.Skip();
                 else if (m_nCloseResult)
                     EndModal(m_nCloseResult);
             });
    }

    WxUiHooks::BoxFacts Facts() const
    {
        WxUiHooks::BoxFacts facts;
        facts.bIcon = m_pIcon != nullptr && m_pIcon->GetBitmap().IsOk() && m_pIcon->IsShown();
        if (facts.bIcon)
            facts.iconSize = CSize(m_pIcon->GetSize().x, m_pIcon->GetSize().y);
        facts.size = CSize(GetSize().x, GetSize().y);
        facts.nCaptionWidth = m_nCaptionWidth;
        for (const wxButton* pButton : m_buttons)
        {
            const wxRect r = pButton->GetRect();
            facts.buttons.emplace_back(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1);
        }
        return facts;
    }

private:
    static wxArtID ArtOf(MessageBoxLayout::Icon icon)
    {
        switch (icon)
        {
        case MessageBoxLayout::Icon::Error:
            return wxART_ERROR;
        case MessageBoxLayout::Icon::Question:
            return wxART_QUESTION;
        case MessageBoxLayout::Icon::Warning:
            return wxART_WARNING;
        case MessageBoxLayout::Icon::Information:
            return wxART_INFORMATION;
        default:
            return wxArtID();
        }
    }

    int m_nCloseResult;
    wxStaticBitmap* m_pIcon = nullptr;
    std::vector<wxButton*> m_buttons;
    int m_nCaptionWidth = 0;
};
} // namespace

int WxUiHooks::MessageBox(const CString& strText, const CString& strCaption, UINT nType)
{
    const MessageBoxLayout layout = DescribeMessageBox(nType);
    MessageBoxDialog dlg(ActiveTop(), W(strText), W(strCaption), layout);
    if (m_onBoxShown)
    {
        // Once the box is on the screen, from inside its modal loop.
        auto onShown = m_onBoxShown;
        dlg.CallAfter([&dlg, onShown] { onShown(&dlg); });
    }
    const int nResult = dlg.ShowModal();
    for (const MessageBoxLayout::Button& button : layout.buttons)
        if (button.nResult == nResult)
            return nResult;
    return layout.nCloseResult ? layout.nCloseResult : layout.buttons.front().nResult;
}

WxUiHooks::BoxFacts WxUiHooks::InspectBox(void* pBox)
{
    return static_cast<MessageBoxDialog*>(pBox)->Facts();
}

void WxUiHooks::EndBox(void* pBox, int nResult)
{
    static_cast<MessageBoxDialog*>(pBox)->EndModal(nResult);
}

int WxUiHooks::FileDialog(const FileDialogRequest& request, CString& rPath)
{
    // "Text|*.txt|All|*.*||" is the framework's filter; wx takes the same pairs without the end.
    CString filter = request.strFilter;
    while (filter.Right(1) == "|")
        filter = filter.Left(filter.GetLength() - 1);
    long style = request.bOpenFileDialog ? wxFD_OPEN : wxFD_SAVE;
    if (request.bOpenFileDialog && (request.dwFlags & 0x1000))
        style |= wxFD_FILE_MUST_EXIST;
    if (!request.bOpenFileDialog && (request.dwFlags & 0x0002))
        style |= wxFD_OVERWRITE_PROMPT;
    CString name = request.strFileName;
    if (name.Left(1) == "*")
        name.Empty();
    wxFileDialog dlg(ActiveTop(),
                     request.strTitle.IsEmpty()
                         ? wxString(request.bOpenFileDialog ? "Open" : "Save As")
                         : W(request.strTitle),
                     wxString(), W(name), filter.IsEmpty() ? wxString("*.*") : W(filter), style);
    if (dlg.ShowModal() != wxID_OK)
        return IDCANCEL;
    rPath = C(dlg.GetPath());
    return IDOK;
}

INT_PTR WxUiHooks::DoModal(CDialog& dialog)
{
    HWND h = dialog.m_hWnd;
    auto* pDlg = static_cast<wxDialog*>(h ? h->pPeer : nullptr);
    if (!pDlg)
        return IDCANCEL;
    pDlg->Show();
    wxWindowDisabler disabler(pDlg);
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    while (!dialog.IsModalEnded() && IsWindow(h))
    {
        loop.DispatchTimeout(50);
        wxTheApp->ProcessPendingEvents();
        if (auto* pBackend = dynamic_cast<WxBackend*>(&UiBackend::Get()))
            pBackend->Yield();
    }
    return dialog.IsModalEnded() ? dialog.GetModalResult() : IDCANCEL;
}

void WxUiHooks::ShowHelp(const CString& strHelpFile, const CString& strTopic)
{
    // The manual's pages live in a folder named after the help file, beside it.
    wxFileName help(W(strHelpFile));
    wxString topic = W(strTopic);
    if (topic.StartsWith("::/"))
        topic = topic.Mid(3);
    wxString anchor;
    int nHash = topic.Find('#');
    if (nHash != wxNOT_FOUND)
    {
        anchor = topic.Mid(static_cast<size_t>(nHash) + 1).BeforeFirst('>');
        topic = topic.Left(static_cast<size_t>(nHash));
    }
    wxFileName page(help.GetPath() + wxFileName::GetPathSeparator() + help.GetName(), topic);
    if (page.FileExists())
        wxLaunchDefaultBrowser(wxFileName::FileNameToURL(page) +
                               (anchor.empty() ? wxString() : "#" + anchor));
}

void WxUiHooks::Delay(UINT nMilliseconds)
{
    wxMilliClock_t end = wxGetLocalTimeMillis() + nMilliseconds;
    while (wxGetLocalTimeMillis() < end)
    {
        wxYield();
        wxMilliSleep(10);
    }
}

UINT WxUiHooks::TrackPopupMenu(const PopupMenuRequest& request)
{
    auto* pOwner = static_cast<const CWnd*>(request.pOwner);
    wxWindow* pWin =
        pOwner && pOwner->m_hWnd ? static_cast<wxWindow*>(pOwner->m_hWnd->pPeer) : ActiveTop();
    if (!pWin)
        return 0;
    wxMenu menu;
    for (const MenuItem& item : request.items)
    {
        if (item.nID == 0)
        {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* p = item.bChecked ? menu.AppendCheckItem(WxId(item.nID), W(item.strText))
                                      : menu.Append(WxId(item.nID), W(item.strText));
        if (item.bChecked)
            p->Check(true);
        p->Enable(item.bEnabled != FALSE);
    }
    int nChoice = pWin->GetPopupMenuSelectionFromUser(
        menu, pWin->ScreenToClient(wxPoint(request.x, request.y)));
    return nChoice == wxID_NONE ? 0 : CommandOf(nChoice);
}

// ---- Simulated input

namespace
{
void Settle(WxBackend& backend, int nMillis = 60)
{
    wxMilliClock_t end = wxGetLocalTimeMillis() + nMillis;
    do
    {
        backend.Yield();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}
} // namespace

void WxBackend::SimulateMouseMove(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
}

void WxBackend::SimulateClick(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    sim.MouseClick();
    Settle(*this, 150);
}

void WxBackend::SimulateRightClick(CPoint ptScreen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(ptScreen.x, ptScreen.y);
    Settle(*this);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle(*this, 150);
}

void WxBackend::SimulateDrag(CPoint from, CPoint to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(from.x, from.y);
    Settle(*this);
    sim.MouseDown();
    Settle(*this);
    // A hand sets off with a few small moves: a list begins its drag only after several moves
    // over the row pressed, which one long first step could already have left.
    const double dLength = std::hypot(double(to.x - from.x), double(to.y - from.y));
    if (dLength > 0)
    {
        for (int i = 1; i <= 4; ++i)
        {
            sim.MouseMove(from.x + static_cast<int>((to.x - from.x) * 2.0 * i / dLength),
                          from.y + static_cast<int>((to.y - from.y) * 2.0 * i / dLength));
            Settle(*this, 20);
        }
    }
    const int nSteps = 8;
    for (int i = 1; i <= nSteps; ++i)
    {
        sim.MouseMove(from.x + (to.x - from.x) * i / nSteps, from.y + (to.y - from.y) * i / nSteps);
        Settle(*this, 40);
    }
    sim.MouseUp();
    Settle(*this, 150);
}

void WxBackend::SimulateText(const char* pszText)
{
    wxUIActionSimulator sim;
    sim.Text(pszText);
    Settle(*this, 150);
}

void WxBackend::SimulateKey(UINT nVirtKey)
{
    int key = nVirtKey == VK_END      ? WXK_END
              : nVirtKey == VK_HOME   ? WXK_HOME
              : nVirtKey == VK_LEFT   ? WXK_LEFT
              : nVirtKey == VK_UP     ? WXK_UP
              : nVirtKey == VK_RIGHT  ? WXK_RIGHT
              : nVirtKey == VK_DOWN   ? WXK_DOWN
              : nVirtKey == VK_RETURN ? WXK_RETURN
              : nVirtKey == VK_ESCAPE ? WXK_ESCAPE
              : nVirtKey >= VK_F1 && nVirtKey <= VK_F1 + 11
                  ? WXK_F1 + static_cast<int>(nVirtKey - VK_F1)
                  : static_cast<int>(nVirtKey);
    wxUIActionSimulator sim;
    sim.Char(key);
    Settle(*this, 150);
}

CRect WxBackend::WidgetScreenRect(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return CRect();
    wxPoint o = p->ClientToScreen(wxPoint(0, 0));
    wxSize sz = p->GetClientSize();
    return CRect(o.x, o.y, o.x + sz.x, o.y + sz.y);
}

CRect WxBackend::ListRowScreenRect(HWND hList, int nItem) const
{
    auto* pList = dynamic_cast<RecordList*>(Impl::Peer(hList));
    if (pList)
        m_pImpl->FlushList(hList);
    wxRect r;
    if (!pList || !pList->GetItemRect(nItem, r))
        return CRect();
    wxPoint o = pList->ClientToScreen(r.GetPosition());
    return CRect(o.x, o.y, o.x + r.width, o.y + r.height);
}

CRect WxBackend::TreeItemScreenRect(HWND hTree, HTREEITEM hItem) const
{
    auto* pTree = dynamic_cast<wxTreeCtrl*>(Impl::Peer(hTree));
    if (!pTree || !hItem)
        return CRect();
    struct Find
    {
        static wxTreeItemId Run(wxTreeCtrl* pTree, const wxTreeItemId& parent, HTREEITEM hItem)
        {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId id = pTree->GetFirstChild(parent, cookie); id.IsOk();
                 id = pTree->GetNextChild(parent, cookie))
            {
                auto* pLink = dynamic_cast<TreeLink*>(pTree->GetItemData(id));
                if (pLink && AfxTreeHandle(pLink->m_p) == hItem)
                    return id;
                wxTreeItemId found = Run(pTree, id, hItem);
                if (found.IsOk())
                    return found;
            }
            return wxTreeItemId();
        }
    };
    wxTreeItemId id = Find::Run(pTree, pTree->GetRootItem(), hItem);
    wxRect r;
    if (!id.IsOk() || !pTree->GetBoundingRect(id, r, true))
        return CRect();
    wxPoint o = pTree->ClientToScreen(r.GetPosition());
    return CRect(o.x, o.y, o.x + r.width, o.y + r.height);
}

namespace
{
// Runs what the toolkit's menu-open event runs on the frame's menus.
void OpenFrameMenus(wxFrame* pFrame)
{
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, pFrame->GetMenuBar()->GetMenu(0));
    open.SetEventObject(pFrame);
    pFrame->GetEventHandler()->ProcessEvent(open);
}
} // namespace

WxBackend::MenuItemState WxBackend::FrameMenuItem(HWND hFrame, UINT nID)
{
    MenuItemState state;
    auto* pFrame = dynamic_cast<wxFrame*>(Impl::Peer(hFrame));
    if (!pFrame || !pFrame->GetMenuBar())
        return state;
    OpenFrameMenus(pFrame);
    Yield();
    wxMenuItem* pItem = pFrame->GetMenuBar()->FindItem(WxId(nID));
    if (!pItem)
        return state;
    state.bFound = TRUE;
    state.bCheckable = pItem->IsCheckable();
    state.bChecked = pItem->IsCheckable() && pItem->IsChecked();
    state.bEnabled = pItem->IsEnabled();
    state.label = pItem->GetItemLabel().utf8_string();
    return state;
}

std::string WxBackend::WidgetTextUtf8(HWND hWnd) const
{
    wxWindow* p = Impl::Peer(hWnd);
    if (!p)
        return std::string();
    if (auto* pEdit = dynamic_cast<wxTextCtrl*>(p))
        return pEdit->GetValue().utf8_string();
    return p->GetLabel().utf8_string();
}
