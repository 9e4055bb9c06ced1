#pragma once
// Inside the wx backend only (it names wx types): the backend's state and the helpers that its
// source files share.

#include "framework/ui/wx/WxBackend.h"
#include "framework/ui/wx/WxBusyInput.h"

#include "framework/ui/AfxWin.h"
#include "framework/ui/wx/WxListCtrl.h"

#include <wx/cursor.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/evtloopsrc.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/popupwin.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Text at the widget edge (Windows-1252 bytes on the system's side).
wxString W(const CString& s);
CString C(const wxString& s);

// The toolkit's id of a command, and the command of a toolkit id.
int WxId(UINT nCommand);
UINT CommandOf(int nWxId);

// The platform's virtual key of a key the toolkit reports; 0 for one the system has no use for.
UINT VirtKeyOf(const wxKeyEvent& e);
// The toolkit's key code of a platform virtual key (digits and letters are their own).
int WxKeyOf(UINT nVirtKey);

// Bitmaps from the resources, fonts and rectangles as the toolkit takes them.
wxImage LoadPng(UINT nBitmapId);
wxImageList* MakeImageList(const ImageListData& d);
wxFont DialogFont(int nPointSize);
wxRect RectOf(const RECT& r);

class TreeLink : public wxTreeItemData
{
public:
    explicit TreeLink(TreeItemData* p) : m_p(p), m_nStamp(p->nStamp) {}
    TreeItemData* m_p;
    unsigned m_nStamp; // the record item's stamp when the widget's item was made like it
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

// The toolkit's own modal dialogs on the screen (message boxes, file dialogs), innermost last: a
// program asked to end closes them. The file dialog is not among wxTopLevelWindows.
std::vector<wxDialog*>& WxModalDialogs();
class WxModalDialogShown
{
public:
    explicit WxModalDialogShown(wxDialog* pDialog)
    {
        WxBusyInput::BeforeModal();
        WxModalDialogs().push_back(pDialog);
    }
    ~WxModalDialogShown() { WxModalDialogs().pop_back(); }
    WxModalDialogShown(const WxModalDialogShown&) = delete;
    WxModalDialogShown& operator=(const WxModalDialogShown&) = delete;
};

// The modal loop of one of the program's own dialogs (WxUiHooks::DoModal). It sleeps until an
// event comes, as the main loop does: the toolkit's input, its timers, the watched sockets (the
// DDE services, the end signals' pipe) and the work posted to the loop all wake it. The backend
// ends it when its dialog is ended (EndDialog) or destroyed, or when the program is asked to end.
// The loops of dialogs opened from dialogs nest; each ends on its own.
class WxDialogLoop
{
public:
    explicit WxDialogLoop(CDialog& dialog);
    ~WxDialogLoop();
    WxDialogLoop(const WxDialogLoop&) = delete;
    WxDialogLoop& operator=(const WxDialogLoop&) = delete;

    // Returns once the dialog is done with (at once when it already is).
    void Run();
    // Ends the loops whose dialogs are done with; hGoing is a window being destroyed.
    static void EndFinished(HWND hGoing = nullptr);

private:
    bool Finished() const;

    CDialog& m_dialog;
    HWND m_hWnd;
    bool m_bGone = false;
    bool m_bRunning = false;
    std::unique_ptr<wxEventLoopBase> m_pLoop;
};

struct WxBackend::Impl
{
    WxBackend* self = nullptr;
    std::unordered_map<wxWindow*, HWND> byWidget;
    std::unordered_set<HWND> dirtyTrees;
    // What a tree widget was last brought in line with: its image list, the item
    // drop-highlighted.
    struct TreeShown
    {
        bool bOnce = false;
        const ImageListData* pImages = nullptr;
        size_t nImages = 0;
        const TreeItemData* pHilite = nullptr;
    };
    std::unordered_map<HWND, TreeShown> treesShown;
    std::unordered_set<HWND> dirtyLists; // rows changed, mirrored when the loop runs again
    // Where a tree that took the capture was scrolled to then.
    struct ScrollKept
    {
        HWND hWnd = nullptr;
        wxPoint ptStart;
    };
    ScrollKept scrollAtCapture;
    // The item version (ComboData::nItemsVersion) each combo or list box widget shows, and the
    // boxes whose items changed since: those are mirrored when the loop runs again.
    std::unordered_map<HWND, unsigned> itemsShown;
    std::unordered_set<HWND> dirtyItems;
    // The scroll bars of each form view, made when it first needs them.
    struct FormBars
    {
        wxScrollBar* pVert = nullptr;
        wxScrollBar* pHorz = nullptr;
    };
    std::unordered_map<HWND, FormBars> formBars;
    bool bSyncScheduled = false;
    int nGuard = 0; // mirroring into widgets: their events are ours, not the user's
    bool bLoopRunning = false;
    int nWait = 0;
    // The drag picture belongs to the top window it was made under and goes with it (a dialog
    // closed, a frame destroyed); the references then read as null and a new one is made.
    wxWeakRef<wxPopupWindow> pDragWindow;
    wxWeakRef<wxStaticText> pDragText;
    std::map<int, std::pair<wxEventLoopSource*, std::unique_ptr<FdHandler>>> sources;
    // The windows' timers. One killed from its own handler is stopped at once and deleted once
    // the handler has returned.
    std::map<std::pair<HWND, UINT_PTR>, std::unique_ptr<wxTimer>> timers;
    std::vector<std::unique_ptr<wxTimer>> timersKilled;
    // The standard cursors the system's windows have set, made once each: a widget's shape is
    // known again by being one of them.
    std::map<UINT, wxCursor> stockCursors;
    const wxCursor& StockCursor(UINT nCursorId);
    bool IsStockCursor(const wxCursor& cursor) const;
    // The window asked for the pointer's shape (WM_SETCURSOR) at the moment: the shape it sets is
    // its widget's own while the pointer is over it.
    HWND hCursorAsked = nullptr;
    // Asks the window under a pointer no window holds for its shape; one that sets none shows the
    // normal pointer.
    void AskCursor(HWND h, UINT nMouseMessage);
    // Offers the keys pressed while a widget holds the mouse capture to the system's windows.
    class CaptureKeys;
    std::unique_ptr<CaptureKeys> pCaptureKeys;
    // Tells a focus taken by a press of the mouse from one the keyboard moved (bPressing).
    class Presses;
    std::unique_ptr<Presses> pPresses;
    bool bPressing = false;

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
    // A vertical turn of the wheel scrolls the nearest form view around h that scrolls that way;
    // FALSE when there is none.
    bool WheelToForm(HWND h, const wxMouseEvent& e);
    // Static texts at the toolkit's font. A template's text box was measured with another font: a
    // line of text that no longer fits takes the room beside it, and a dialog grows when its edge
    // is in the way. The records keep the template's layout; only the widgets are fitted.
    wxRect FittedStaticRect(HWND h, int nParentWidth) const;
    wxSize FittedDialogSize(HWND hDialog) const;
    // Fits the dialog's texts (growing it where they need); the width its client area is fitted to.
    int FitDialogTexts(HWND hDialog);
    void SyncList(HWND h, RecordList* pList);
    // The items (when bItems), the selection and the text of a combo or list box. A box filled
    // one item at a time has its items mirrored once, after the filling: mirroring them at each
    // item would cost the square of their number.
    void SyncItems(HWND h, wxWindow* pWidget, bool bItems);
    // A list whose rows changed is mirrored once the current handler has finished, however many
    // rows and cells it set; what reads a list widget first mirrors it (FlushList). FlushLists
    // mirrors the combo and list boxes whose items changed too.
    void ListChanged(HWND h, RecordList* pList);
    void FlushList(HWND h);
    void FlushLists();
    void SyncTree(HWND h, wxTreeCtrl* pTree);
    void SyncFormScroll(HWND h, wxWindow* pForm);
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
