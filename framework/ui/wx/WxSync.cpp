/*
 * Mirrors the program's window records onto their wx widgets. Sync handles one record: it places
 * and sizes the widget, widening one-line static texts and dialogs to fit their texts, shows and
 * enables it, then copies content according to the record's kind. List controls whose place is
 * unchanged, combo and list boxes with newer items, and trees are not copied at once. Their
 * handles go into dirty sets, and ScheduleDeferred queues a single RunDeferred on the event loop
 * that empties them all. FlushList applies one list's pending update before it is read.
 */
#include "framework/ui/wx/WxBackendImpl.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

void WxBackend::Impl::Sync(HWND h)
{
    // A record without a widget is not mirrored.
    wxWindow* pWidget = Peer(h);
    if (!pWidget)
        return;
    Guard guard(*this);
    bool bTop = pWidget->IsTopLevel();
    wxRect r = RectOf(h->rect);
    if (bTop)
    {
        // A dialog may be widened to fit its one-line texts; any other top-level window takes the
        // record's size. The size set is the client size because the record's rectangle is the
        // client area.
        const wxSize size = h->kind == WndKind::Dialog ? FittedDialogSize(h) : r.GetSize();
        if (pWidget->GetClientSize() != size)
            pWidget->SetClientSize(size);
        // The dialog's texts are placed again once its width is known.
        if (h->kind == WndKind::Dialog)
            FitDialogTexts(h);
        // The record holds the client area's screen position; a window manager may add a frame
        // around it, which is known only once the window is shown.
        if (!pWidget->IsShown())
            pWidget->Move(r.GetPosition());
        else
        {
            wxPoint origin = pWidget->ClientToScreen(wxPoint(0, 0));
            // The frame is shifted by the client area's offset. If the record wants the client
            // area at (100,80) but it is at (104,110) under a frame at (100,80), the frame moves
            // to (96,50).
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
            // The maximized state follows this style bit, and is applied only while the window is
            // visible.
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
                // The widget grows evenly above and below: with a best height of 25 and a record
                // height of 20, y moves up by 2 and the height becomes 25.
                r.y -= (nBest - r.height) / 2;
                r.height = nBest;
            }
        }
        if (h->kind == WndKind::Static && h->hParent)
        {
            // In a dialog a text may need the dialog to grow, and then the others fit again.
            const int nParentWidth = h->hParent->kind == WndKind::Dialog && Peer(h->hParent)
                                         ? FitDialogTexts(h->hParent)
                                         : h->hParent->rect.Width();
            r = FittedStaticRect(h, nParentWidth);
        }
        if (pWidget->GetRect() != r)
            pWidget->SetSize(r);
        // A child is shown or hidden from its style on every sync; a top-level window is switched
        // only when its state differs.
        pWidget->Show((h->dwStyle & WS_VISIBLE) != 0);
    }
    // Every kind of widget is enabled or disabled from the record's style.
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
        // Any nonzero nCheck shows as checked.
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
        // itemsShown holds the items version last copied to the widget. A box not yet copied gets
        // its items at once. An unchanged version updates only selection and text. A newer version
        // is copied later, in a deferred pass.
        auto shown = itemsShown.find(h);
        if (shown == itemsShown.end())
            SyncItems(h, pWidget, true);
        else if (shown->second == CComboBox::Data(h).nItemsVersion)
            SyncItems(h, pWidget, false);
        else
        {
            dirtyItems.insert(h);
            ScheduleDeferred();
        }
        break;
    }
    case WndKind::ListCtrl:
        SyncList(h, static_cast<RecordList*>(pWidget));
        break;
    case WndKind::FormView:
        SyncFormScroll(h, pWidget);
        break;
    case WndKind::TreeCtrl:
        // Trees are always mirrored in a deferred pass, so several changes in a row cost one pass.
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

namespace
{
// The standard margin of a dialog's edge and the space kept between two controls, in dialog units.
constexpr int kMarginDu = 7;
// With a horizontal base unit of 8 pixels, the margin of 7 units is 14 pixels and the gap of 2
// units is 4 pixels.
constexpr int kGapDu = 2;

// A static text of one line, as the widget shows it: left, centred or right-aligned text without
// a line break, in a box less than two lines high. Other texts wrap in their box and keep it.
wxStaticText* TextLine(HWND h)
{
    // The low four style bits select the kind of static; kinds above SS_RIGHT and texts with a
    // line break are excluded.
    if (h->kind != WndKind::Static || (h->dwStyle & 0x0F) > SS_RIGHT || h->strText.Find('\n') >= 0)
        return nullptr;
    auto* pText = dynamic_cast<wxStaticText*>(WxBackend::Impl::Peer(h));
    // A box at least two character heights tall is treated as a text that wraps.
    if (!pText || h->rect.Height() >= 2 * pText->GetCharHeight())
        return nullptr;
    return pText;
}

int DialogUnitsX(HWND hParent, int nDu)
{
    const CSize base = UiBackend::Get().DialogBaseUnits(hParent->strFontFace, hParent->nFontSize);
    // A horizontal dialog unit is a quarter of the base width, so the result is nDu * base.cx / 4.
    return nDu * base.cx / 4;
}
} // namespace

wxRect WxBackend::Impl::FittedStaticRect(HWND h, int nParentWidth) const
{
    wxRect r = RectOf(h->rect);
    wxStaticText* pText = TextLine(h);
    if (!pText || !h->hParent)
        return r;
    // One pixel over the text's extent: the toolkit rounds the text's width up.
    const int nNeed = pText->GetTextExtent(wxControl::RemoveMnemonics(W(h->strText))).x + 1;
    // A text that already fits keeps its record rectangle.
    if (nNeed <= r.width)
        return r;
    // The room: from the margins of the parent's edges to the nearest control on the same line.
    // A control that already overlaps the text (one shown in its place instead) is not in the way.
    const int nMargin = DialogUnitsX(h->hParent, kMarginDu);
    const int nGap = DialogUnitsX(h->hParent, kGapDu);
    // The limits start at the parent's margins, but never inside the text's own box: a text
    // already past a margin keeps its edge.
    int nLeftLimit = std::min(r.x, nMargin);
    int nRightLimit = std::max(r.GetRight() + 1, nParentWidth - nMargin);
    const CRect& own = h->rect;
    for (HWND hSibling : h->hParent->children)
    {
        const CRect& o = hSibling->rect;
        // Only siblings whose vertical extent overlaps the text's, that is siblings on the same
        // line, can limit it.
        if (hSibling == h || o.top >= own.bottom || own.top >= o.bottom)
            continue;
        if (o.left >= own.right)
            nRightLimit = std::min(nRightLimit, o.left - nGap);
        else if (o.right <= own.left)
            nLeftLimit = std::max(nLeftLimit, o.right + nGap);
    }
    // Re-clamped so that a sibling closer than the gap never makes the text shrink.
    nLeftLimit = std::min(nLeftLimit, r.x);
    nRightLimit = std::max(nRightLimit, r.GetRight() + 1);
    // A text grows on the side away from its alignment, so that it still lines up with the
    // controls it was set beside: a left-aligned one to the right, a right-aligned one to the
    // left, a centred one to both sides.
    const int nExtra = nNeed - r.width;
    const DWORD dwAlign = h->dwStyle & 0x0F;
    // Growth wished for the left side: all of it for right-aligned text, half for centred text,
    // none for left-aligned text. What does not fit on one side is not moved to the other. With 30
    // extra pixels, a centred text that has 5 pixels of room on its left grows 5 pixels left and
    // at most 15 right.
    const int nLeftWish = dwAlign == SS_RIGHT ? nExtra : dwAlign == SS_CENTER ? nExtra / 2 : 0;
    const int nLeft = std::min(nLeftWish, r.x - nLeftLimit);
    const int nRight =
        dwAlign == SS_RIGHT ? 0 : std::min(nExtra - nLeftWish, nRightLimit - (r.GetRight() + 1));
    r.x -= nLeft;
    r.width += nLeft + nRight;
    return r;
}

wxSize WxBackend::Impl::FittedDialogSize(HWND hDialog) const
{
    const wxRect record = RectOf(hDialog->rect);
    wxSize size = record.GetSize();
    // Never wider than the screen leaves it from where it stands.
    const wxRect work = wxDisplay(0u).GetClientArea();
    // The width may reach the work area's right edge from the dialog's left edge, or from the work
    // area's left edge if that lies further right. A dialog at x=1500 on a work area 1920 wide may
    // be 420 wide, and never narrower than its record.
    const int nMaxWidth = std::max(size.x, work.GetRight() + 1 - std::max(record.x, work.x));
    const int nMargin = DialogUnitsX(hDialog, kMarginDu);
    for (HWND hChild : hDialog->children)
        if (TextLine(hChild))
        {
            const wxRect r = FittedStaticRect(hChild, nMaxWidth);
            // The dialog widens to hold each one-line text plus a right margin, capped at
            // nMaxWidth; it never becomes narrower than the record.
            size.x = std::max(size.x, std::min(nMaxWidth, r.GetRight() + 1 + nMargin));
        }
    return size;
}

int WxBackend::Impl::FitDialogTexts(HWND hDialog)
{
    const wxSize size = FittedDialogSize(hDialog);
    wxWindow* pDialog = Peer(hDialog);
    if (!pDialog)
        return size.x;
    // The dialog is only widened here, never narrowed.
    if (pDialog->GetClientSize().x < size.x)
        pDialog->SetClientSize(size);
    for (HWND hChild : hDialog->children)
        if (wxStaticText* pText = TextLine(hChild))
        {
            // Each one-line text is fitted again against the final width.
            const wxRect r = FittedStaticRect(hChild, size.x);
            if (pText->GetRect() != r)
                pText->SetSize(r);
        }
    // Sync uses the returned width as the room for a static text in this dialog.
    return size.x;
}

void WxBackend::Impl::SyncFormScroll(HWND h, wxWindow* pForm)
{
    const auto* pScroll = dynamic_cast<const FormScrollData*>(h->pData.get());
    if (!pScroll)
        return;
    // A form's bars are created the first time a bar is needed. After that they are kept, and
    // hidden while not needed.
    FormBars& bars = formBars[h];
    if (!bars.pVert && !pScroll->bVert && !pScroll->bHorz)
        return;
    // Bars of their own, not the panel's: the toolkit would move the panel's content itself as
    // well, while the form moves its controls (and their rectangles) by the scroll offset.
    const int nBar = self->ScrollBarSize();
    const wxSize client = pForm->GetClientSize();
    auto make = [this, h, pForm](wxScrollBar*& pBar, long style, UINT message)
    {
        // Each bar is created at most once per form.
        if (pBar)
            return;
        pBar = new wxScrollBar(pForm, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        auto onScroll = [this, h, pBar, message](wxScrollEvent&)
        {
            // Events that come while nGuard is nonzero, or after the record is gone, are ignored.
            if (nGuard || !IsWindow(h))
                return;
            ::SendMessage(h, message,
                          MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pBar->GetThumbPosition())),
                          0);
        };
        for (wxEventType type :
             {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
              wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
              wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            pBar->Bind(wxEventTypeTag<wxScrollEvent>(type), onScroll);
    };
    make(bars.pVert, wxSB_VERTICAL, WM_VSCROLL);
    make(bars.pHorz, wxSB_HORIZONTAL, WM_HSCROLL);
    auto place =
        [](wxScrollBar* pBar, bool bShown, const wxRect& r, int nPos, int nPage, int nRange)
    {
        pBar->Show(bShown);
        if (!bShown)
            return;
        if (pBar->GetRect() != r)
            pBar->SetSize(r);
        // The page size serves as both thumb size and page size, and the bar is reset only when a
        // value differs.
        if (pBar->GetThumbPosition() != nPos || pBar->GetThumbSize() != nPage ||
            pBar->GetRange() != nRange)
            pBar->SetScrollbar(nPos, nPage, nRange, nPage);
        // Raising keeps the bar above the form's controls, which share the same panel.
        pBar->Raise();
    };
    // The vertical bar runs along the right edge and is shortened by one bar width when the
    // horizontal bar is shown too, so the two do not overlap in the corner.
    place(bars.pVert, pScroll->bVert,
          wxRect(client.x - nBar, 0, nBar, pScroll->bHorz ? client.y - nBar : client.y),
          pScroll->ptPos.y, pScroll->sizePage.cy, pScroll->sizeForm.cy);
    place(bars.pHorz, pScroll->bHorz,
          wxRect(0, client.y - nBar, pScroll->bVert ? client.x - nBar : client.x, nBar),
          pScroll->ptPos.x, pScroll->sizePage.cx, pScroll->sizeForm.cx);
}

void WxBackend::Impl::SyncItems(HWND h, wxWindow* pWidget, bool bItems)
{
    Guard guard(*this);
    auto* pItems = dynamic_cast<wxItemContainer*>(pWidget);
    const ComboData& d = CComboBox::Data(h);
    if (bItems)
    {
        wxArrayString items;
        items.reserve(d.items.size());
        for (const CString& s : d.items)
            items.Add(W(s));
        // The widget is cleared and refilled only when its strings differ from the record's, which
        // keeps its current state when nothing changed.
        if (pItems->GetStrings() != items)
        {
            pItems->Clear();
            if (!items.empty())
                pItems->Append(items);
        }
        // The version is recorded and the box leaves the dirty set, so a later Sync with the same
        // version copies only selection and text.
        itemsShown[h] = d.nItemsVersion;
        dirtyItems.erase(h);
    }
    if (auto* pCombo = dynamic_cast<wxComboBox*>(pWidget))
    {
        // A negative selection leaves a combo box's selection as it is; its text is then set from
        // the record without raising a change event.
        if (d.nSel >= 0)
            pCombo->SetSelection(d.nSel);
        if (pCombo->GetValue() != W(h->strText))
            pCombo->ChangeValue(W(h->strText));
    }
    else if (auto* pChoice = dynamic_cast<wxChoice*>(pWidget))
        pChoice->SetSelection(d.nSel);
    else if (auto* pList = dynamic_cast<wxListBox*>(pWidget))
    {
        // A list box with a negative selection is cleared to no selection.
        if (d.nSel >= 0)
            pList->SetSelection(d.nSel);
        else
            pList->SetSelection(wxNOT_FOUND);
    }
}

void WxBackend::Impl::SyncList(HWND h, RecordList* pList)
{
    const ListCtrlData& d = CListCtrl::Data(h);
    // Columns are compared by title, width and format; any difference sets them all again.
    bool bColumnsSame = pList->m_columnsShown.size() == d.columns.size();
    for (size_t i = 0; bColumnsSame && i < d.columns.size(); ++i)
        bColumnsSame = pList->m_columnsShown[i].strText == d.columns[i].strText &&
                       pList->m_columnsShown[i].cx == d.columns[i].cx &&
                       pList->m_columnsShown[i].fmt == d.columns[i].fmt;
    if (!bColumnsSame)
        pList->ShowColumns(d.columns);
    // The image list is rebuilt when the record points to other image data, or when the same data
    // now holds a different number of images.
    if (d.small.pData != pList->m_pSmallShown ||
        (d.small.pData && d.small.pData->images.size() != pList->m_nSmallCount))
    {
        pList->AssignImageList(d.small.pData ? MakeImageList(*d.small.pData) : nullptr,
                               wxIMAGE_LIST_SMALL);
        pList->m_pSmallShown = d.small.pData;
        pList->m_nSmallCount = d.small.pData ? d.small.pData->images.size() : 0;
    }
    // Check boxes are shown exactly when the record has state image data.
    if (pList->HasCheckBoxes() != (d.state.pData != nullptr))
        pList->EnableCheckBoxes(d.state.pData != nullptr);
    // Columns and images come before rows, and rows before fitting, since fitting measures the
    // cells of the current rows.
    pList->SyncRows();
    pList->FitColumns();
    // The place and style are stored so that ListChanged can tell when only the rows changed.
    pList->m_rectShown = h->rect;
    pList->m_dwStyleShown = h->dwStyle;
    pList->m_bShownOnce = true;
    dirtyLists.erase(h);
}

void WxBackend::Impl::ListChanged(HWND h, RecordList* pList)
{
    const RECT& r = h->rect;
    const RECT& shown = pList->m_rectShown;
    // A list never shown, or one whose rectangle or style changed, is synced at once. Otherwise
    // the row change waits for the deferred pass, so many changes in a row cost one sync.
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
    // The list is synced only if an update is pending and the record and widget still exist; it
    // leaves the dirty set in every case.
    if (dirtyLists.count(h) && IsWindow(h) && Peer(h))
        Sync(h);
    dirtyLists.erase(h);
}

void WxBackend::Impl::FlushLists()
{
    // The set is taken out before syncing, so the loop is not disturbed when Sync removes or adds
    // handles. The clear leaves the member empty after the move.
    auto lists = std::move(dirtyLists);
    dirtyLists.clear();
    for (HWND h : lists)
        if (IsWindow(h) && Peer(h))
            Sync(h);
    // Boxes waiting for newer items get a full copy of their items.
    auto boxes = std::move(dirtyItems);
    dirtyItems.clear();
    for (HWND h : boxes)
        if (IsWindow(h) && Peer(h))
            SyncItems(h, Peer(h), true);
}

namespace
{
// Brings a tree widget's items in line with the record's, touching only what differs: a click
// that selects a section, expands it and collapses the one before changes a few items of a tree
// that may hold a hundred thousand, and building them all again would take seconds (the toolkit
// measures the text of every item it is given).
struct TreeMirror
{
    wxTreeCtrl* pTree;
    const TreeCtrlData& d;
    bool bImages;
    bool bImagesChanged;              // the image list changed since the last time
    const TreeItemData* pHiliteShown; // the item drop-highlighted the last time
    // The widget item of the record's selected item, set when the walk meets it; it stays invalid
    // if that item is not in the tree.
    wxTreeItemId selected;

    // Walks the widget's children and the record's children side by side. Matching items are
    // reused and updated; from the first mismatch on, the widget's items are removed and the rest
    // of the record's items are appended.
    void Children(const wxTreeItemId& parent, const TreeItemData& record)
    {
        wxTreeItemIdValue cookie;
        wxTreeItemId id = pTree->GetFirstChild(parent, cookie);
        size_t i = 0;
        for (; i < record.children.size() && id.IsOk(); ++i)
        {
            TreeItemData& k = *record.children[i];
            auto* pLink = dynamic_cast<TreeLink*>(pTree->GetItemData(id));
            if (!pLink)
                break;
            const int nImage = bImages ? k.nImage : -1;
            const int nSelected = bImages ? k.nSelectedImage : -1;
            // The same record item with the same stamp is unchanged and needs no widget call,
            // unless the image list changed.
            const bool bSame = pLink->m_p == &k && pLink->m_nStamp == k.nStamp;
            if (!bSame || bImagesChanged)
            {
                const bool bLooksSame =
                    pTree->GetItemText(id) == W(k.strText) &&
                    pTree->GetItemImage(id, wxTreeItemIcon_Normal) == nImage &&
                    pTree->GetItemImage(id, wxTreeItemIcon_Selected) == nSelected;
                // An item filled again with the same text and images (a tree refilled from the
                // same file) keeps its widget item, whose measured size the widget keeps too. An
                // item of the record whose text changed is the same item (its pointer is).
                if (pLink->m_p != &k && !bLooksSame)
                    break;
                if (!bLooksSame)
                {
                    pTree->SetItemText(id, W(k.strText));
                    pTree->SetItemImage(id, nImage, wxTreeItemIcon_Normal);
                    pTree->SetItemImage(id, nSelected, wxTreeItemIcon_Selected);
                }
            }
            // The highlight state is read from the link before the link is repointed to the record
            // item.
            const bool bWasHilite = pLink->m_p == pHiliteShown;
            pLink->m_p = &k;
            pLink->m_nStamp = k.nStamp;
            // Each kept item is recursed into, to mirror its selection, highlight, children and
            // expansion.
            Item(id, k, false, bWasHilite);
            id = pTree->GetNextChild(parent, cookie);
        }
        // From the first item that differs on, the widget's items are replaced.
        if (id.IsOk())
        {
            // When nothing matched, all children go in one call. Otherwise the remaining ids are
            // collected first and then deleted, last to first, so the cookie walk is finished
            // before any item is removed.
            if (i == 0)
                pTree->DeleteChildren(parent);
            else
            {
                std::vector<wxTreeItemId> rest;
                for (; id.IsOk(); id = pTree->GetNextChild(parent, cookie))
                    rest.push_back(id);
                for (auto it = rest.rbegin(); it != rest.rend(); ++it)
                    pTree->Delete(*it);
            }
        }
        for (; i < record.children.size(); ++i)
        {
            TreeItemData* k = record.children[i].get();
            // Each appended item carries a TreeLink to its record item, which later passes use to
            // match it.
            wxTreeItemId added =
                pTree->AppendItem(parent, W(k->strText), bImages ? k->nImage : -1,
                                  bImages ? k->nSelectedImage : -1, new TreeLink(k));
            Item(added, *k, true, false);
        }
    }

    void Item(const wxTreeItemId& id, const TreeItemData& k, bool bNew, bool bWasHilite)
    {
        if (&k == d.pSelected)
            selected = id;
        // The drop highlight is changed only where it differs from what was shown last time.
        if ((&k == d.pDropHilite) != bWasHilite)
            pTree->SetItemDropHighlight(id, &k == d.pDropHilite);
        // Children are mirrored before expanding, so an expanded item already has its items.
        Children(id, k);
        const bool bExpanded = (k.nState & TVIS_EXPANDED) != 0;
        // A new item counts as collapsed, so only record items marked expanded call Expand.
        if (bExpanded != (!bNew && pTree->IsExpanded(id)))
        {
            if (bExpanded)
                pTree->Expand(id);
            else
                pTree->Collapse(id);
        }
    }
};
} // namespace

void WxBackend::Impl::SyncTree(HWND h, wxTreeCtrl* pTree)
{
    Guard guard(*this);
    const TreeCtrlData& d = CTreeCtrl::Data(h);
    TreeShown& shown = treesShown[h];
    const size_t nImages = d.normal.pData ? d.normal.pData->images.size() : 0;
    // The first sync, a different image list or a different image count reassigns the list and
    // makes every item's images be checked again.
    const bool bImagesChanged =
        !shown.bOnce || shown.pImages != d.normal.pData.get() || shown.nImages != nImages;
    if (bImagesChanged)
    {
        if (d.normal.pData)
            pTree->AssignImageList(MakeImageList(*d.normal.pData));
        else
            pTree->SetImageList(nullptr);
    }
    // The root is always hidden and only one item can be selected; the buttons and lines follow
    // the record's TVS style bits.
    long style = wxTR_HIDE_ROOT | wxTR_SINGLE |
                 (h->dwStyle & TVS_HASBUTTONS ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS) |
                 (h->dwStyle & TVS_HASLINES ? 0 : wxTR_NO_LINES) |
                 (h->dwStyle & TVS_LINESATROOT ? wxTR_LINES_AT_ROOT : 0);
    // Border bits are kept and left out of the comparison, so only a change in the other bits
    // resets the style.
    long keep = pTree->GetWindowStyleFlag() & wxBORDER_MASK;
    if ((pTree->GetWindowStyleFlag() & ~wxBORDER_MASK) != style)
        pTree->SetWindowStyleFlag(style | keep);
    wxTreeItemId root = pTree->GetRootItem();
    // The hidden root is created once, and the record's top items become its children.
    if (!root.IsOk())
        root = pTree->AddRoot("");
    // Images are used only when the record has an image list; otherwise every image index passed
    // is -1.
    TreeMirror mirror{pTree, d, d.normal.pData != nullptr, bImagesChanged, shown.pHilite, {}};
    mirror.Children(root, d.root);
    if (mirror.selected.IsOk())
    {
        if (pTree->GetSelection() != mirror.selected)
            pTree->SelectItem(mirror.selected);
    }
    else if (pTree->GetSelection().IsOk())
        pTree->Unselect();
    shown.bOnce = true;
    shown.pImages = d.normal.pData.get();
    shown.nImages = nImages;
    // What was shown is stored for the next sync's comparisons.
    shown.pHilite = d.pDropHilite;
}

void WxBackend::Impl::SyncToolBar(HWND h, wxToolBar* pBar)
{
    const ToolBarData& d = dynamic_cast<ToolBarData&>(*h->pData);
    // The tools are rebuilt when the bar's tool count differs from the record's button count;
    // separators count on both sides.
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
            // Slices are taken left to right, one per non-separator button. A button whose slice
            // would run past the strip keeps a plain bitmap of the button's size.
            if (strip.IsOk() && (nImage + 1) * d.buttonSize.cx <= strip.GetWidth())
            {
                wxImage img = strip.GetSubImage(
                    wxRect(nImage * d.buttonSize.cx, 0, d.buttonSize.cx, d.buttonSize.cy));
                // Pixels of colour (192,192,192) become transparent.
                img.SetMaskColour(192, 192, 192);
                bmp = wxBitmap(img);
            }
            CString strTip;
            AfxLoadString(nID, strTip);
            // The tooltip is the part of the command's string after its first line break; a string
            // without one gives no tooltip.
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
            // The checked state is applied only to tools that can be toggled.
            if (pBar->FindById(id)->CanBeToggled())
                pBar->ToggleTool(id, (d.states[i] & TBSTATE_CHECKED) != 0);
        }
}

void WxBackend::Impl::SyncStatusBar(HWND h, wxStatusBar* pBar)
{
    const StatusBarData& d = dynamic_cast<StatusBarData&>(*h->pData);
    // A bar with no texts in its record is left as it is.
    if (d.texts.empty())
        return;
    if (pBar->GetFieldsCount() != static_cast<int>(d.texts.size()))
    {
        // The first pane stretches (-1) and the others are 50 pixels wide; the panes are set only
        // when their count changes.
        std::vector<int> widths(d.texts.size(), 50);
        widths[0] = -1;
        pBar->SetFieldsCount(static_cast<int>(d.texts.size()), widths.data());
    }
    for (size_t i = 0; i < d.texts.size(); ++i)
    {
        // A disabled pane (a key indicator whose key is off) shows no text.
        const bool bDisabled = i < d.styles.size() && (d.styles[i] & SBPS_DISABLED) != 0;
        const wxString strShown = bDisabled ? wxString() : W(d.texts[i]);
        // Only texts that differ are set.
        if (pBar->GetStatusText(static_cast<int>(i)) != strShown)
            pBar->SetStatusText(strShown, static_cast<int>(i));
    }
}

void WxBackend::Impl::ScheduleDeferred()
{
    // At most one deferred pass is pending at a time. Without an application object nothing is
    // scheduled, and the dirty sets wait.
    if (bSyncScheduled || !wxTheApp)
        return;
    bSyncScheduled = true;
    wxTheApp->CallAfter([this] { RunDeferred(); });
}

void WxBackend::Impl::RunDeferred()
{
    // The flag is cleared first, so a change made during this pass schedules another pass.
    bSyncScheduled = false;
    // Lists and boxes are flushed first, then trees, which are taken out of their set before
    // syncing, as in FlushLists.
    FlushLists();
    auto trees = std::move(dirtyTrees);
    dirtyTrees.clear();
    for (HWND h : trees)
        if (IsWindow(h) && Peer(h))
            SyncTree(h, static_cast<wxTreeCtrl*>(Peer(h)));
}
