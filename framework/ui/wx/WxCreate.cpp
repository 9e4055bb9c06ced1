/*
 * Builds the toolkit widget that mirrors a window record and routes the widget's events back into
 * the framework as window messages and notifications. Create picks a widget class from the
 * record's kind and style bits, links widget and record both ways, applies font, visibility and
 * enabled state, binds events, and, for children, calls Sync. BindEvents forwards mouse moves and
 * releases while the window holds the capture, as well as focus, painting, dialog keys and each
 * control's own events; while nGuard is nonzero most handlers send nothing. WheelToForm hands a
 * vertical wheel turn to the nearest enclosing form view, and RecordTopLevelPosition writes a
 * top-level window's client rectangle back into its record in screen coordinates.
 */
#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

// A record counts as a child only if it has WS_CHILD and its parent record already has a widget;
// otherwise it is neither hidden here nor synced. A kind not listed in the switch leaves pWidget
// null, so the record gets no widget and no events.
void WxBackend::Impl::Create(HWND h)
{
    wxWindow* pParent = Peer(h->hParent);
    bool bChild = (h->dwStyle & WS_CHILD) && pParent;
    wxRect r = RectOf(h->rect);
    wxWindow* pWidget = nullptr;
    DWORD s = h->dwStyle;
    // Either WS_BORDER or the client-edge extended style maps to a sunken border; the list, tree
    // and edit cases below derive their borders from this value.
    long border =
        (s & WS_BORDER) || (h->dwExStyle & WS_EX_CLIENTEDGE) ? wxBORDER_SUNKEN : wxBORDER_NONE;
    switch (h->kind)
    {
    case WndKind::Dialog:
    {
        // A dialog is owned by its parent's top-level window, or by the application's top window
        // when it has no parent widget; the record's rectangle sets the client size and then the
        // position.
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
            // A frame gets the usual decorated style; a popup gets a simple border, stays on top
            // and stays out of the taskbar. The size is applied as client size after creation.
            long style = h->kind == WndKind::Frame
                             ? wxDEFAULT_FRAME_STYLE
                             : (wxFRAME_NO_TASKBAR | wxBORDER_SIMPLE | wxSTAY_ON_TOP);
            auto* pFrame = new wxFrame(pParent ? wxGetTopLevelParent(pParent) : nullptr, wxID_ANY,
                                       W(h->strText), r.GetPosition(), wxDefaultSize, style);
            pFrame->SetClientSize(r.GetSize());
            pWidget = pFrame;
            break;
        }
        // A frame or popup record that is a child has no window of its own and becomes a plain
        // panel, like a view.
        [[fallthrough]];
    case WndKind::View:
    case WndKind::FormView:
    case WndKind::Splitter:
    case WndKind::Generic:
        // A form view with no parent has nothing to sit in, so it becomes its own top-level frame
        // sized to the record's rectangle.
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
        // For an icon static the record's text holds the icon number in decimal, looked up under
        // 0x10000 plus that number; for example, text "128" looks up 0x10080. Text that is not a
        // number gives 0, and a missing resource leaves an empty bitmap.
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
            // The low four style bits pick the alignment. No autoresize keeps the record's size,
            // and text that does not fit ends in an ellipsis.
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
        // Only a button whose type bits equal the default push button is made the toolkit's
        // default.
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
        // The whole mask is compared rather than tested as a single bit: the drop-down-list value
        // contains the bits of the other combo types, so a plain drop-down would pass a bit test.
        // Drop-down lists become a choice without an entry field; the others become an editable
        // combo box that starts empty.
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
        // The list is virtual, so rows come from the record through RecordList; its size is
        // applied after creation from the record's rectangle.
        pWidget =
            new RecordList(pParent, h,
                           wxLC_REPORT | wxLC_VIRTUAL | (s & LVS_SINGLESEL ? wxLC_SINGLE_SEL : 0) |
                               (border ? wxBORDER_SUNKEN : wxBORDER_NONE));
        pWidget->SetSize(r);
        break;
    case WndKind::TreeCtrl:
    {
        // Lines show only when the record asks for them, and the toolkit's root stays hidden.
        long style = wxTR_HIDE_ROOT | wxTR_SINGLE |
                     (s & TVS_HASBUTTONS ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS) |
                     (s & TVS_HASLINES ? 0 : wxTR_NO_LINES) |
                     (s & TVS_LINESATROOT ? wxTR_LINES_AT_ROOT : 0) |
                     (border ? wxBORDER_SUNKEN : wxBORDER_NONE);
        auto* pTree = new wxTreeCtrl(pParent, wxID_ANY, r.GetPosition(), r.GetSize(), style);
        // The hidden root gives the record's top-level items a parent to hang under.
        pTree->AddRoot("");
        pWidget = pTree;
        break;
    }
    case WndKind::ToolBar:
        pWidget = new wxToolBar(pParent, wxID_ANY, r.GetPosition(), r.GetSize(),
                                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
        break;
    case WndKind::StatusBar:
        // The status bar is created without a size grip and is then sized to the record's
        // rectangle.
        pWidget = new wxStatusBar(pParent, wxID_ANY, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
        pWidget->SetSize(r);
        break;
    }
    if (!pWidget)
        return;
    // The two links let code go from a record to its widget and from a widget back to its record.
    h->pPeer = pWidget;
    byWidget[pWidget] = h;
    // Frames, toolbars and status bars keep the toolkit's font; every other widget gets the
    // record's font.
    if (h->kind != WndKind::Frame && h->kind != WndKind::ToolBar && h->kind != WndKind::StatusBar)
        pWidget->SetFont(FontFor(h));
    // Only child widgets are hidden here; a top-level window is not shown until something shows
    // it.
    if (bChild && !(s & WS_VISIBLE))
        pWidget->Hide();
    if (s & WS_DISABLED)
        pWidget->Disable();
    BindEvents(pWidget, h);
    // A child's widget is brought in line with its record's contents and state right away.
    if (bChild)
        Sync(h);
}

// Each handler holds raw h and pWidget, so each one is registered through BindLive rather than
// bound directly. Handlers that call Skip let the toolkit's own handling run as well; those that
// do not consume the event.
void WxBackend::Impl::BindEvents(wxWindow* pWidget, HWND h)
{
    // Mouse messages reach the framework only while its window holds the capture; everything else
    // the widgets do themselves and report through their own events below.
    auto forwardMouse = [this, h](wxMouseEvent& e, UINT message)
    {
        // Skip comes first so the toolkit still handles the event even when nothing is forwarded.
        e.Skip();
        if (nGuard || GetCapture() != h)
            return;
        // The position comes from the pointer's current screen position converted into h's client
        // coordinates. Only the left button, Shift and Control are reported in the flags.
        CPoint pt = ClientOfScreen(h, wxGetMousePosition());
        UINT flags = (e.LeftIsDown() ? MK_LBUTTON : 0) | (e.ShiftDown() ? MK_SHIFT : 0) |
                     (e.ControlDown() ? MK_CONTROL : 0);
        ::SendMessage(h, message, flags, MAKELPARAM(pt.x, pt.y));
    };
    BindLive(pWidget, h, wxEVT_MOTION, [forwardMouse](wxMouseEvent& e) { forwardMouse(e, WM_MOUSEMOVE); });
    BindLive(pWidget, h, wxEVT_LEFT_UP,
                  [forwardMouse](wxMouseEvent& e) { forwardMouse(e, WM_LBUTTONUP); });
    // The toolkit took the capture away (another application grabbed the pointer): the window
    // hears of it as of a capture it let go.
    BindLive(pWidget, h, wxEVT_MOUSE_CAPTURE_LOST,
             [h](wxMouseCaptureLostEvent&)
             {
                 // The release happens only while h still holds the capture, so a capture already
                 // taken by another window is left alone.
                 if (GetCapture() == h)
                     ::ReleaseCapture();
             });
    BindLive(pWidget, h, 
        wxEVT_HELP,
        [h](wxHelpEvent&)
        {
            // The help request reports the window itself and its control id; the mouse position is
            // left at zero.
            HELPINFO info{
                sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(h->nID), h, 0, {0, 0}};
            ::SendMessage(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        });
    BindLive(pWidget, h, wxEVT_SET_FOCUS,
                  [this, h](wxFocusEvent& e)
                  {
                      e.Skip();
                      // A widget pressed is not scrolled into view: the press stays on what
                      // it was aimed at.
                      if (nGuard || !IsWindow(h))
                          return;
                      // bPressing tells a focus change caused by a press from one caused by the
                      // keyboard; only the keyboard case goes through SetFocus.
                      if (bPressing)
                          AfxSetFocusByPress(h);
                      else
                          ::SetFocus(h);
                  });

    // Windows that draw themselves paint through WM_PAINT into a picture that is replayed here.
    if (h->kind == WndKind::Popup || h->kind == WndKind::Generic || h->kind == WndKind::View)
        BindLive(pWidget, h, wxEVT_PAINT,
                      [pWidget, h](wxPaintEvent&)
                      {
                          // The paint context is created on every paint event, even when nothing
                          // is drawn. WM_PAINT is sent only if the window's class handles it; the
                          // recorded picture for h is then replayed, if there is one.
                          wxPaintDC dc(pWidget);
                          if (h->pWnd && h->pWnd->FindMessageEntry(WM_PAINT))
                              ::SendMessage(h, WM_PAINT, 0, 0);
                          if (const PaintList* pList = AfxPaintList(h))
                              DrawPicture(dc, *pList);
                      });

    if (h->kind == WndKind::FormView)
        // The wheel over the form scrolls it (its scroll bars are made when it first needs them,
        // see SyncFormScroll).
        BindLive(pWidget, h, wxEVT_MOUSEWHEEL,
                 [this, h](wxMouseEvent& e)
                 {
                     // A wheel turn that no form takes goes on to the toolkit's own handling.
                     if (!WheelToForm(h, e))
                         e.Skip();
                 });

    switch (h->kind)
    {
    case WndKind::Splitter:
        // Only the bars between the panes show of a splitter: the pointer over them asks the
        // splitter for its shape, and a press there starts a drag (the splitter then holds the
        // capture, and its moves and the release come as above). A shape left on the widget would
        // be its panes' too: it goes when the pointer leaves the bar.
        BindLive(pWidget, h, wxEVT_MOTION,
                 [this, h](wxMouseEvent& e)
                 {
                     e.Skip();
                     // The splitter is asked for its cursor shape on every move over it, so the
                     // cursor changes as the pointer crosses a bar.
                     AskCursor(h, WM_MOUSEMOVE);
                 });
        BindLive(pWidget, h, wxEVT_LEAVE_WINDOW,
                 [this, pWidget](wxMouseEvent& e)
                 {
                     e.Skip();
                     // The shape is cleared only when no window holds the capture, so a drag in
                     // progress keeps its cursor; a cursor that is not a stock one is kept.
                     if (!nGuard && !GetCapture() && IsStockCursor(pWidget->GetCursor()))
                         pWidget->SetCursor(wxNullCursor);
                 });
        BindLive(pWidget, h, wxEVT_LEFT_DOWN,
                 [this, h](wxMouseEvent& e)
                 {
                     e.Skip();
                     // A press while any window holds the capture is ignored. The cursor is asked
                     // for first so the shape is right when the drag starts.
                     if (nGuard || GetCapture())
                         return;
                     AskCursor(h, WM_LBUTTONDOWN);
                     const CPoint pt = ClientOfScreen(h, wxGetMousePosition());
                     ::SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
                 });
        break;
    case WndKind::Dialog:
    case WndKind::Frame:
    case WndKind::Popup:
        BindLive(pWidget, h, wxEVT_CLOSE_WINDOW,
                      [h](wxCloseEvent& e)
                      {
                          // The toolkit is not allowed to destroy the window; the framework gets
                          // WM_CLOSE and decides through its own path.
                          e.Veto();
                          ::SendMessage(h, WM_CLOSE, 0, 0);
                      });
        BindLive(pWidget, h, wxEVT_MOVE,
                      [this, h](wxMoveEvent& e)
                      {
                          e.Skip();
                          RecordTopLevelPosition(h);
                      });
        // The dialog manager's keys. Tab moves between the template's controls, one stop each
        // (the toolkit would stop twice on a combo box, once on its hidden button), shown and
        // enabled ones only. In a dialog Escape cancels and Enter presses the default button: the
        // toolkit would look for buttons of its own ids, which the template's buttons lack.
        BindLive(pWidget, h, wxEVT_CHAR_HOOK,
                 [this, h](wxKeyEvent& e)
                 {
                     // A key is offered in order to the windows' pre-translation, then to Tab
                     // handling, then to the dialog's Escape and Enter. Keys without a platform
                     // code, and every key while guarded, skip pre-translation.
                     const int nKey = e.GetKeyCode();
                     // The windows are offered the key first (a drag ends on Escape).
                     if (const UINT nVirtKey = nGuard ? 0 : VirtKeyOf(e))
                         if (AfxPreTranslateKey(e.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, nVirtKey,
                                                0))
                             return;
                     if (!nGuard && nKey == WXK_TAB && !e.ControlDown() && !e.AltDown() &&
                         AfxTabFromFocus(e.ShiftDown()))
                         return;
                     const bool bEnter = nKey == WXK_RETURN || nKey == WXK_NUMPAD_ENTER;
                     // Escape or Enter with any modifier, and every key outside a dialog, goes on
                     // to the toolkit.
                     if (nGuard || h->kind != WndKind::Dialog || e.HasAnyModifiers() ||
                         (nKey != WXK_ESCAPE && !bEnter))
                     {
                         e.Skip();
                         return;
                     }
                     // When the dialog has no command for the key, nothing is sent, but the key is
                     // still consumed.
                     if (UINT nCommand = AfxDialogKeyCommand(h, bEnter ? VK_RETURN : VK_ESCAPE))
                         ::SendMessage(h, WM_COMMAND, MAKEWPARAM(nCommand, BN_CLICKED), 0);
                 });
        if (h->kind == WndKind::Frame)
        {
            BindLive(pWidget, h, wxEVT_SIZE,
                          [this, h](wxSizeEvent& e)
                          {
                              e.Skip();
                              // While guarded the size change is passed on but neither recorded
                              // nor laid out.
                              if (nGuard)
                                  return;
                              RecordTopLevelPosition(h);
                              if (auto* pFrame = dynamic_cast<CFrameWnd*>(h->pWnd))
                                  pFrame->RecalcLayout();
                          });
            // Menu ids are mapped back to the framework's commands; a zero notification code marks
            // a menu as the source.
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
                                      // The framework updates its menu before it opens, then the
                                      // toolkit's menu bar is rebuilt from it.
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
                              // Command states are refreshed on every idle event the frame gets.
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
                          // The check state is stored in the record before the notification, so a
                          // handler reading it sees the new value.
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
                          // The new text is converted to the record's code page and stored before
                          // the change notification is sent.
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
            // A selection out of range, such as -1 when nothing is chosen, leaves the record's
            // text empty.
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
                          // The selection is always recorded; notifications are sent only for a
                          // list box with LBS_NOTIFY.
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
            // In a single-selection list every row first loses its selected and focused state, so
            // only the new row holds them. A deselection clears selected but keeps focused.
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
        auto notify = [this, h](long nItem, UINT code)
        {
            if (nGuard)
                return;
            // The pointer's screen position is stored before the notification, so the handler can
            // read it.
            self->SetCursorPosState(CPoint(wxGetMousePosition().x, wxGetMousePosition().y));
            NMITEMACTIVATE nm{};
            nm.hdr.code = code;
            nm.ptAction = ClientOfScreen(h, wxGetMousePosition());
            nm.iItem = static_cast<int>(nItem);
            // An event that names no row is resolved by a hit test at the pointer.
            if (nm.iItem < 0)
                self->ListHitTest(h, nm.ptAction, nm.iItem);
            AfxSendNotify(h, nm.hdr);
        };
        // These callbacks are called by the list itself rather than registered through BindLive,
        // so each one checks that the widget and record are still live.
        static_cast<RecordList*>(pWidget)->m_onBeginDrag = [this, pWidget, h, notify](long nRow)
        {
            if (IsLive(pWidget, h))
                notify(nRow, LVN_BEGINDRAG);
        };
        // As on the desktop, a list with nothing (more) to scroll passes the wheel to the form
        // it lies on, so the form's lower part is reached with the pointer over a list.
        static_cast<RecordList*>(pWidget)->m_onWheelPastEnd = [this, pWidget, h](wxMouseEvent& e)
        { return IsLive(pWidget, h) && h->hParent && WheelToForm(h->hParent, e); };
        BindLive(pWidget, h, wxEVT_LIST_ITEM_RIGHT_CLICK,
                 [notify, pWidget](wxListEvent& e)
                 {
                     // Only the first right click of a press sends NM_RCLICK, so one press gives
                     // one notification.
                     if (static_cast<RecordList*>(pWidget)->FirstRightClickOfPress())
                         notify(e.GetIndex(), NM_RCLICK);
                 });
        BindLive(pWidget, h, wxEVT_LIST_ITEM_ACTIVATED,
                      [notify](wxListEvent& e) { notify(e.GetIndex(), NM_DBLCLK); });
        // The check boxes show state images; only the program changes them.
        BindLive(pWidget, h, wxEVT_LIST_ITEM_CHECKED, [this, h](wxListEvent&) { Sync(h); });
        BindLive(pWidget, h, wxEVT_LIST_ITEM_UNCHECKED, [this, h](wxListEvent&) { Sync(h); });
        break;
    }
    case WndKind::TreeCtrl:
    {
        // Tree items reach their records through TreeLink data; an item without a link maps to no
        // handle.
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
                          // The old selection is read before SelectItem replaces it, so
                          // single-expand mode knows which branch to collapse.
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
            // The toolkit's own expand or collapse is cancelled; UserExpand changes the record,
            // which the widget then follows.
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

// The walk goes up from h, and the first form view found decides: without vertical scroll data it
// refuses and no outer form is tried. Only vertical turns are handled, and nothing is sent while
// guarded.
bool WxBackend::Impl::WheelToForm(HWND h, const wxMouseEvent& e)
{
    if (nGuard || e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return false;
    for (HWND hForm = h; hForm; hForm = hForm->hParent)
    {
        if (hForm->kind != WndKind::FormView)
            continue;
        const auto* pScroll = dynamic_cast<const FormScrollData*>(hForm->pData.get());
        if (!pScroll || !pScroll->bVert)
            return false;
        // The rotation is scaled to wheel-delta units; with WHEEL_DELTA at 120, a rotation of 240
        // with a delta of 120 gives 240. The max guards against a zero delta, and a negative value
        // travels as a signed short in the high word.
        const int nDelta = e.GetWheelRotation() * WHEEL_DELTA / std::max(1, e.GetWheelDelta());
        ::SendMessage(hForm, WM_MOUSEWHEEL,
                      MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(nDelta))), 0);
        return true;
    }
    return false;
}

void WxBackend::Impl::RecordTopLevelPosition(HWND h)
{
    wxWindow* pWidget = Peer(h);
    // With no widget, or while guarded, the record keeps its rectangle.
    if (!pWidget || nGuard)
        return;
    // The record holds the client area in screen coordinates, not the outer frame; a window whose
    // client area starts at (100, 50) and is 300 by 200 gives (100, 50, 400, 250).
    wxPoint origin = pWidget->ClientToScreen(wxPoint(0, 0));
    wxSize size = pWidget->GetClientSize();
    h->rect = CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}
