#include "framework/ui/wx/WxListCtrl.h"

#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// How far the pointer goes with the button held before a press becomes a drag: the desktop's
// setting, or the usual few pixels where the toolkit knows none.
int DragDistance(wxSystemMetric metric)
{
    const int n = wxSystemSettings::GetMetric(metric);
    return n > 0 ? n : 4;
}

// How the toolkit's report list lays out a row: column 0 starts a little in from the row's edge,
// then the check box with a margin on each side, then the row image and a margin; every cell keeps
// a margin at its right end. A title is drawn in from its edge by a margin, and keeps one at its
// end. One more pixel each: the toolkit rounds a text's width up.
constexpr int kFirstCellInset = 2;
constexpr int kCheckBoxMargin = 5;
constexpr int kImageMargin = 5;
constexpr int kCellEndMargin = 8 + 1;
constexpr int kTitleMargin = 6;
constexpr int kTitleRoom = 2 * kTitleMargin + 1;

// How many cells of a column, among those whose estimated width comes near the widest, are
// measured as the toolkit lays them out: of a list that holds its texts, and of the first rows of
// an owner-data list (a data section's numbers of one length all come near the widest, and
// measuring them all would cost more than painting the rows).
constexpr int kMeasuredMost = 64;
constexpr int kOwnerMeasuredMost = 4;

// The system's text is Windows-1252 bytes.
wxString Text(const CString& s)
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return wxString(s.GetString(), conv, static_cast<size_t>(s.GetLength()));
}
} // namespace

RecordList::RecordList(wxWindow* pParent, HWND hWnd, long style)
    : wxListCtrl(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style), m_hWnd(hWnd)
{
    m_dropAttr.SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_dropAttr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    // The rows live in a child window of the list; presses are counted before it sees them.
    for (wxWindow* pChild : GetChildren())
    {
        pChild->Bind(wxEVT_RIGHT_DOWN,
                     [this](wxMouseEvent& e)
                     {
                         ++m_nRightPresses;
                         e.Skip();
                     });
        // The list selects the row pressed as it always does; the drag is told from here. While
        // the button is held the rows' window hears every move of the pointer, inside the list
        // or not.
        pChild->Bind(wxEVT_LEFT_DOWN,
                     [this, pChild](wxMouseEvent& e)
                     {
                         e.Skip();
                         m_ptPress = pChild->ClientToScreen(e.GetPosition());
                         m_nPressRow = RowAtScreen(m_ptPress);
                     });
        pChild->Bind(wxEVT_MOTION,
                     [this, pChild](wxMouseEvent& e)
                     {
                         e.Skip();
                         if (m_nPressRow < 0)
                             return;
                         if (!e.LeftIsDown())
                         {
                             m_nPressRow = -1;
                             return;
                         }
                         const wxPoint pt = pChild->ClientToScreen(e.GetPosition());
                         if (std::abs(pt.x - m_ptPress.x) <= DragDistance(wxSYS_DRAG_X) &&
                             std::abs(pt.y - m_ptPress.y) <= DragDistance(wxSYS_DRAG_Y))
                             return;
                         const long nRow = m_nPressRow;
                         m_nPressRow = -1;
                         if (m_onBeginDrag && nRow < GetItemCount())
                             m_onBeginDrag(nRow);
                     });
        pChild->Bind(wxEVT_LEFT_UP,
                     [this](wxMouseEvent& e)
                     {
                         e.Skip();
                         m_nPressRow = -1;
                     });
        pChild->Bind(wxEVT_MOUSEWHEEL,
                     [this](wxMouseEvent& e)
                     {
                         if (e.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL &&
                             e.GetWheelRotation() != 0 &&
                             !CanScrollRows(e.GetWheelRotation() > 0) && m_onWheelPastEnd &&
                             m_onWheelPastEnd(e))
                             return;
                         e.Skip();
                     });
    }
    // The toolkit's own begin-drag is dropped: the drag begins from the moves above.
    Bind(wxEVT_LIST_BEGIN_DRAG, [](wxListEvent&) {});
}

bool RecordList::CanScrollRows(bool bUp) const
{
    const long nTop = GetTopItem();
    if (bUp)
        return nTop > 0;
    return nTop + GetCountPerPage() < GetItemCount();
}

long RecordList::RowAtScreen(const wxPoint& ptScreen) const
{
    // Only the rows in view can be under the pointer.
    const wxPoint pt = ScreenToClient(ptScreen);
    const long nTop = GetTopItem();
    const long nEnd = std::min<long>(GetItemCount(), nTop + GetCountPerPage() + 2);
    for (long i = std::max(0L, nTop); i < nEnd; ++i)
    {
        wxRect r;
        if (GetItemRect(i, r) && r.Contains(pt))
            return i;
    }
    return -1;
}

void RecordList::ShowColumns(const std::vector<ListColumnData>& columns)
{
    DeleteAllColumns();
    m_widthsSet.clear();
    m_titleRooms.clear();
    m_ownerWidest.clear();
    m_nOwnerRowsFitted = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const ListColumnData& c = columns[i];
        InsertColumn(static_cast<long>(i), Text(c.strText),
                     c.fmt == LVCFMT_RIGHT    ? wxLIST_FORMAT_RIGHT
                     : c.fmt == LVCFMT_CENTER ? wxLIST_FORMAT_CENTRE
                                              : wxLIST_FORMAT_LEFT,
                     c.cx);
        m_widthsSet.push_back(c.cx);
        m_titleRooms.push_back(TextWidth(c.strText) + kTitleRoom);
    }
    m_columnsShown = columns;
}

int RecordList::TextWidth(const CString& strText) const
{
    return GetTextExtent(Text(strText)).x;
}

int RecordList::EstimatedWidth(const CString& strText) const
{
    if (!m_bCharWidths)
    {
        for (int c = 32; c < 256; ++c)
            m_charWidths[static_cast<size_t>(c)] =
                TextWidth(CString(static_cast<char>(static_cast<unsigned char>(c)), 1));
        m_bCharWidths = true;
    }
    int n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strText.GetString());
    for (int i = 0; i < strText.GetLength(); ++i)
        n += m_charWidths[p[i]];
    return n;
}

int RecordList::CellTextIndent(long nColumn) const
{
    if (nColumn != 0)
        return 0;
    int n = kFirstCellInset;
    if (HasCheckBoxes())
        n += wxRendererNative::Get().GetCheckBoxSize(const_cast<RecordList*>(this)).x +
             2 * kCheckBoxMargin;
    int cx = 0;
    int cy = 0;
    if (const wxImageList* pImages = GetImageList(wxIMAGE_LIST_SMALL);
        pImages && pImages->GetImageCount() > 0 && pImages->GetSize(0, cx, cy))
        n += cx + kImageMargin;
    return n;
}

template <class TText>
void RecordList::WidenToCells(std::vector<int>& widest, const std::vector<int>& room, long nRows,
                              int nMeasuredMost, const TText& text) const
{
    // Every cell is estimated; only the cells whose estimate comes near the widest one are
    // measured as the toolkit lays them out, at most nMeasuredMost of them per column, and none
    // in a column whose widest estimate leaves room for that error. Where the estimate errs it
    // errs by the kerning of a few pairs, well within the band.
    constexpr int kNearWidest = 8;
    const size_t nColumns = widest.size();
    std::vector<int> estimated(nColumns, -1);
    for (long i = 0; i < nRows; ++i)
        for (size_t c = 0; c < nColumns; ++c)
            if (const CString& s = text(i, c); !s.IsEmpty())
                estimated[c] = std::max(estimated[c], EstimatedWidth(s));
    std::vector<int> measured(nColumns, 0);
    for (long i = 0; i < nRows; ++i)
        for (size_t c = 0; c < nColumns; ++c)
        {
            if (estimated[c] < 0 || estimated[c] + kNearWidest <= room[c] ||
                measured[c] >= nMeasuredMost)
                continue;
            if (const CString& s = text(i, c);
                !s.IsEmpty() && EstimatedWidth(s) >= estimated[c] - kNearWidest)
            {
                ++measured[c];
                widest[c] = std::max(widest[c], TextWidth(s));
            }
        }
    // The widest estimate stands where the cell behind it was not among those measured.
    for (size_t c = 0; c < nColumns; ++c)
        widest[c] = std::max(widest[c], estimated[c]);
}

void RecordList::FitColumns()
{
    const ListCtrlData* pData = Record();
    if (!pData)
        return;
    const ListCtrlData& d = *pData;
    const size_t nColumns =
        std::min({d.columns.size(), static_cast<size_t>(GetColumnCount()), m_widthsSet.size()});
    std::vector<int> need(nColumns);
    // The widest text each column shows whole as it is.
    std::vector<int> room(nColumns);
    for (size_t c = 0; c < nColumns; ++c)
    {
        need[c] = std::max(d.columns[c].cx, m_titleRooms[c]);
        room[c] = need[c] - CellTextIndent(static_cast<long>(c)) - kCellEndMargin;
    }
    std::vector<int> widest(nColumns, -1);
    if (d.nOwnerRows < 0)
    {
        static const CString strNone;
        WidenToCells(widest, room, static_cast<long>(d.items.size()), kMeasuredMost,
                     [&d](long i, size_t c) -> const CString&
                     {
                         const auto& texts = d.items[static_cast<size_t>(i)].texts;
                         return c < texts.size() ? texts[c] : strNone;
                     });
    }
    else
    {
        // The cells of an owner-data list come one by one from its parent and may be millions:
        // only those of its first rows are measured, once, as they come.
        if (m_ownerWidest.size() != nColumns)
        {
            m_ownerWidest.assign(nColumns, -1);
            m_nOwnerRowsFitted = 0;
        }
        const long nFirst = std::min<long>(d.RowCount(), kOwnerRowsFitted);
        if (nFirst > m_nOwnerRowsFitted)
        {
            // Each cell asked of the parent once.
            std::vector<CString> texts;
            texts.reserve(static_cast<size_t>(nFirst - m_nOwnerRowsFitted) * nColumns);
            for (long i = m_nOwnerRowsFitted; i < nFirst; ++i)
                for (size_t c = 0; c < nColumns; ++c)
                    texts.push_back(
                        CListCtrl::ItemText(m_hWnd, static_cast<int>(i), static_cast<int>(c)));
            WidenToCells(m_ownerWidest, room, nFirst - m_nOwnerRowsFitted, kOwnerMeasuredMost,
                         [&texts, nColumns](long i, size_t c) -> const CString&
                         { return texts[static_cast<size_t>(i) * nColumns + c]; });
            m_nOwnerRowsFitted = nFirst;
        }
        widest = m_ownerWidest;
    }
    for (size_t c = 0; c < nColumns; ++c)
        if (widest[c] >= 0)
            need[c] = std::max(need[c],
                               CellTextIndent(static_cast<long>(c)) + widest[c] + kCellEndMargin);
    for (size_t c = 0; c < nColumns; ++c)
    {
        const int nShown = GetColumnWidth(static_cast<int>(c));
        if (nShown != m_widthsSet[c] || nShown == need[c])
            continue; // the user's width, or already fitted
        SetColumnWidth(static_cast<int>(c), need[c]);
        m_widthsSet[c] = GetColumnWidth(static_cast<int>(c));
    }
}

bool RecordList::CellTextWhole(long nItem, long nColumn) const
{
    const ListCtrlData* pData = Record();
    if (!pData || !pData->HasRow(static_cast<int>(nItem)) || nColumn < 0 ||
        nColumn >= GetColumnCount())
        return false;
    const int nRoom =
        GetColumnWidth(static_cast<int>(nColumn)) - CellTextIndent(nColumn) - kCellEndMargin;
    return GetTextExtent(OnGetItemText(nItem, nColumn)).x <= nRoom;
}

bool RecordList::HeaderTextWhole(long nColumn) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return false;
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    GetColumn(static_cast<int>(nColumn), column);
    return GetTextExtent(column.GetText()).x + kTitleRoom <=
           GetColumnWidth(static_cast<int>(nColumn));
}

bool RecordList::FirstRightClickOfPress()
{
    if (m_nRightPressTold == m_nRightPresses)
        return false;
    m_nRightPressTold = m_nRightPresses;
    return true;
}

void RecordList::Unlink()
{
    m_hWnd = nullptr;
    SetItemCount(0);
}

void RecordList::SyncRows()
{
    const ListCtrlData* pData = Record();
    if (!pData)
        return;
    const ListCtrlData& d = *pData;
    const long nCount = d.RowCount();
    const bool bEmptied = d.nEmptied != m_nEmptiedShown;
    m_nEmptiedShown = d.nEmptied;
    if (bEmptied || nCount < m_nOwnerRowsFitted)
    {
        m_ownerWidest.clear();
        m_nOwnerRowsFitted = 0;
    }
    // An emptied list forgets its selection, its current row and its scrolling, as the record
    // did; the widget learns it by going through no rows at all. Its scrolling goes first, while
    // the widget's scroll range still holds its old rows: see ScrollWithinRows.
    if (GetItemCount() > 0 && (bEmptied || nCount < GetItemCount()))
        ScrollWithinRows(bEmptied ? 0 : nCount);
    if (bEmptied && GetItemCount() > 0)
        SetItemCount(0);
    if (GetItemCount() != nCount)
        SetItemCount(nCount);

    // The rows the widget shows selected, in order, beside the record's: a change costs a widget
    // call only for the rows whose selection differs.
    std::vector<long> shown;
    if (GetSelectedItemCount() > 0)
        for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            shown.push_back(i);
    size_t k = 0;
    const long nRecords = std::min(nCount, static_cast<long>(d.items.size()));
    for (long i = 0; i < nRecords; ++i)
    {
        const bool bSelected = (d.items[static_cast<size_t>(i)].nState & LVIS_SELECTED) != 0;
        const bool bShown = k < shown.size() && shown[k] == i;
        if (bShown)
            ++k;
        if (bSelected != bShown)
            SetItemState(i, bSelected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    // Rows past the record's last one (of an owner-data list) have no state.
    for (; k < shown.size(); ++k)
        if (shown[k] < nCount)
            SetItemState(shown[k], 0, wxLIST_STATE_SELECTED);
    // The refilled list lays its rows out now, for the top row it already shows: left until the
    // toolkit is idle, that took a data section of 4,000 columns three times as long to show.
    if (bEmptied && nCount > 0)
        EnsureVisible(0);
    // Only the rows in view are painted again, whatever the number of rows.
    Refresh();
}

void RecordList::ScrollWithinRows(long nRows)
{
    int x = 0;
    int nTop = 0;
    GetViewStart(&x, &nTop);
    const long nLastTop = std::max(0L, nRows - GetCountPerPage());
    if (nTop > nLastTop)
        Scroll(-1, static_cast<int>(nLastTop));
}

wxString RecordList::OnGetItemText(long item, long column) const
{
    const ListCtrlData* pData = Record();
    if (!pData || !pData->HasRow(static_cast<int>(item)) || column < 0)
        return wxString();
    return Text(CListCtrl::ItemText(m_hWnd, static_cast<int>(item), static_cast<int>(column)));
}

int RecordList::OnGetItemColumnImage(long item, long column) const
{
    const ListCtrlData* pData = Record();
    if (!pData || column != 0 || !pData->HasRow(static_cast<int>(item)) || !pData->small.pData)
        return -1;
    return pData->Row(static_cast<int>(item)).nImage;
}

bool RecordList::OnGetItemIsChecked(long item) const
{
    const ListCtrlData* pData = Record();
    return pData && pData->HasRow(static_cast<int>(item)) &&
           ((pData->Row(static_cast<int>(item)).nState & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

wxItemAttr* RecordList::OnGetItemAttr(long item) const
{
    const ListCtrlData* pData = Record();
    if (pData && pData->HasRow(static_cast<int>(item)) &&
        (pData->Row(static_cast<int>(item)).nState & LVIS_DROPHILITED))
        return const_cast<wxItemAttr*>(&m_dropAttr);
    return nullptr;
}
