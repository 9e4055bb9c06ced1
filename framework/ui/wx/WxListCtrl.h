#pragma once
// The report list of the wx backend (inside the backend only: it names wx types).
//
// The widget is virtual: it holds no rows, only their number, and asks for the texts, images and
// check marks of the rows it paints, which it reads from the window record (or, for an
// owner-data list, from the record's parent through the list's own text request). So a list of a
// million rows costs the widget nothing until it is shown, and mirroring the record after a change
// is one pass over its row states, never one widget call per cell.

#include "framework/ui/CListCtrl.h"

#include <wx/listctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class RecordList : public wxListCtrl
{
public:
    RecordList(wxWindow* pParent, HWND hWnd, long style);

    // The record is gone while the widget waits for its parent's deferred destruction: the
    // widget shows nothing more and reads nothing from the record's memory.
    void Unlink();

    // Mirrors the record's rows: their number, which are selected and whether the list was
    // emptied since the last time (it then starts again from its top row). Columns and image
    // lists are mirrored by the backend.
    void SyncRows();

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override { return OnGetItemColumnImage(item, 0); }
    int OnGetItemColumnImage(long item, long column) const override;
    bool OnGetItemIsChecked(long item) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

    // TRUE for the first right-click notice of a press of the right button. The toolkit's list
    // tells of a press on a list without a current row twice (once as a click outside the rows,
    // then on the row); the system's window hears of each press once.
    bool FirstRightClickOfPress();

    // Whether rows are hidden that way (up when bUp): the wheel then scrolls the list.
    bool CanScrollRows(bool bUp) const;
    // The row at a point of the screen; -1 over no row.
    long RowAtScreen(const wxPoint& ptScreen) const;

    // The columns as the record gives them (titles, alignment, the widths the program asks for).
    void ShowColumns(const std::vector<ListColumnData>& columns);
    // Widens each column that needs it to show its title and its cells whole at the list's font,
    // never narrower than the program asked: widths chosen for another font cut names to the
    // same "LOG_TOP_..." text. A column the user has resized keeps the user's width. The cells
    // of an owner-data list come one by one from its parent and may be millions: only those of
    // its first kOwnerRowsFitted rows are measured, each once after the list was filled.
    void FitColumns();
    // The first rows of an owner-data list whose cells are measured: more than the section table
    // shows at first (about nine, in the 200 pixels its splitter gives it), so that a pane made
    // taller still shows them whole. Fitting costs these rows whatever the number of rows.
    static constexpr long kOwnerRowsFitted = 32;
    // Whether the toolkit draws a cell's text whole: the room its column leaves the text, after
    // what is drawn before it (check box, row image) and the cell's margin, holds the text.
    bool CellTextWhole(long nItem, long nColumn) const;
    bool HeaderTextWhole(long nColumn) const;

    // Called with the row pressed when a drag of it begins: the left button was pressed on a row
    // and the pointer has since gone past the desktop's drag distance, wherever it went. The
    // toolkit's list would begin one only after several moves over its rows, so a drag that sets
    // off into the empty part below them or out of the list was lost; its own begin-drag is
    // dropped, so a press drags at most once.
    std::function<void(long nRow)> m_onBeginDrag;
    // Called with a turn of the wheel the list has no rows to scroll for (none hidden, or none
    // left that way); TRUE when someone else (the form around the list) took it.
    std::function<bool(wxMouseEvent& e)> m_onWheelPastEnd;

    HWND m_hWnd;
    std::shared_ptr<ImageListData> m_pSmallShown;
    size_t m_nSmallCount = 0;
    std::vector<ListColumnData> m_columnsShown;
    // The window rectangle and style last mirrored: while they stay, a change of the record
    // touches only the rows, and that waits until the event loop runs again.
    RECT m_rectShown{};
    DWORD m_dwStyleShown = 0;
    bool m_bShownOnce = false;

private:
    const ListCtrlData* Record() const { return m_hWnd ? &CListCtrl::Data(m_hWnd) : nullptr; }
    // The width of a text at the list's font, as the toolkit lays it out; and an estimate that
    // adds up the widths of its characters (a few pixels off where the font kerns a pair), cheap
    // enough for every cell of a list of a hundred thousand rows.
    int TextWidth(const CString& strText) const;
    int EstimatedWidth(const CString& strText) const;
    // What the toolkit draws in a cell before its text, and the margins it keeps around a title.
    int CellTextIndent(long nColumn) const;
    // Widens widest[c] to the width of the widest text of column c over nRows rows, text(i, c)
    // giving the text of row i (a const CString&); exactly where that text may need more than
    // room[c], the widest text the column shows whole as it is.
    template <class TText>
    void WidenToCells(std::vector<int>& widest, const std::vector<int>& room, long nRows,
                      int nMeasuredMost, const TText& text) const;
    // Scrolls the list up, as far as needed, to show nRows rows from the top at most, before its
    // row count drops to that. The toolkit's list keeps its scroll position when its row count
    // changes and fits it into the new range only when it next lays its rows out; scrolled to its
    // top before that, its scroll bar and the position it draws its rows from part: 28 rows shown
    // from the sixth, refilled with 24, drew the first row below three blank rows (where clicks
    // and drops found it too) until something made the list lay its rows out again, such as a
    // column that grew to its texts.
    void ScrollWithinRows(long nRows);

    std::vector<int> m_widthsSet;  // the width this list last gave each column
    std::vector<int> m_titleRooms; // the width each column's title needs, measured once
    // The widest text of each column among the first m_nOwnerRowsFitted rows of an owner-data
    // list, since it was filled or its columns were set.
    std::vector<int> m_ownerWidest;
    long m_nOwnerRowsFitted = 0;
    mutable std::array<int, 256> m_charWidths{}; // each byte of the text's code page
    mutable bool m_bCharWidths = false;

    wxItemAttr m_dropAttr;
    UINT m_nEmptiedShown = 0;
    unsigned m_nRightPresses = 0;
    unsigned m_nRightPressTold = 0;
    long m_nPressRow = -1; // the row the left button was pressed on, until its drag begins
    wxPoint m_ptPress;     // where, on the screen
};
