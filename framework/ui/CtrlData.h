#pragma once
// The state each control kind keeps in its window record.

#include "framework/ui/CImageList.h"

#include <memory>
#include <vector>

struct ImageListSlot
{
    std::shared_ptr<ImageListData> pData;
    CImageList* pList = nullptr; // what GetImageList returns
};

struct ListItemData
{
    std::vector<CString> texts; // column 0 is the item text
    int nImage = 0;
    UINT nState = 0; // LVIS_ bits and the state image index in bits 12-15
    LPARAM lParam = 0;
};

struct ListColumnData
{
    CString strText;
    int cx = 0;
    int fmt = 0;
};

struct ListCtrlData : CtrlData
{
    std::vector<ListColumnData> columns;
    // The rows. An owner-data list (nOwnerRows not negative) has nOwnerRows rows but keeps
    // records only up to the last row whose state, image or data was set: its cells come from its
    // parent, and a million rows cost nothing until one is selected.
    std::vector<ListItemData> items;
    int nOwnerRows = -1;
    // Counts the times every row went at once, so that a backend mirroring the record later can
    // tell a list emptied and refilled (scrolled back to the top) from one that only changed.
    UINT nEmptied = 0;
    ImageListSlot normal, small, state;
    DWORD dwExStyle = 0;
    COLORREF crText = RGB(0, 0, 0);
    COLORREF crTextBk = RGB(255, 255, 255);
    COLORREF crBk = RGB(255, 255, 255);

    int RowCount() const { return nOwnerRows >= 0 ? nOwnerRows : static_cast<int>(items.size()); }
    bool HasRow(int n) const { return n >= 0 && n < RowCount(); }
    // The record of a row of the list; a row without one reads as empty.
    const ListItemData& Row(int n) const
    {
        static const ListItemData kEmpty;
        return n >= 0 && n < static_cast<int>(items.size()) ? items[static_cast<size_t>(n)]
                                                            : kEmpty;
    }
    // The record of a row of the list, made (with those before it) when missing.
    ListItemData& RowToWrite(int n)
    {
        if (static_cast<size_t>(n) >= items.size())
            items.resize(static_cast<size_t>(n) + 1);
        return items[static_cast<size_t>(n)];
    }
};

struct TreeItemData
{
    // The tree's item version when the item was added or its text or images last changed: no two
    // items of a tree, nor two states of one item, share it, so a mirror that saw the same stamp
    // shows the item as it is.
    unsigned nStamp = 0;
    CString strText;
    int nImage = 0;
    int nSelectedImage = 0;
    UINT nState = 0;
    LPARAM lParam = 0;
    TreeItemData* pParent = nullptr;
    std::vector<std::unique_ptr<TreeItemData>> children;
};

struct TreeCtrlData : CtrlData
{
    TreeItemData root; // invisible; its children are the top-level items
    // Counts the changes of the items (added, deleted, their texts and images, the image list),
    // but not of their selection, expansion or highlight; gives the items their stamps.
    unsigned nItemsVersion = 0;
    TreeItemData* pSelected = nullptr;
    TreeItemData* pDropHilite = nullptr;
    ImageListSlot normal, state;
};

struct ComboData : CtrlData
{
    std::vector<CString> items;
    // Counts the changes of the items, so a mirror tells whether they changed without comparing
    // them all.
    unsigned nItemsVersion = 0;
    std::vector<DWORD_PTR> data;
    int nSel = -1;
    int nLimit = 0;
    int nDroppedHeight = 0; // pixels of the open list of a combo box
};

struct ButtonData : CtrlData
{
    int nCheck = 0;
};

// A form view's scrolling: the form's size from its template, the part of it the pane shows and
// where that part starts. A backend shows scroll bars for the sides where the page is smaller.
struct FormScrollData : CtrlData
{
    CSize sizeForm;
    CSize sizePage;
    CPoint ptPos;
    bool bHorz = false;
    bool bVert = false;
};

struct EditData : CtrlData
{
    int nLimit = 0;
};

struct StatusBarData : CtrlData
{
    std::vector<UINT> ids;
    std::vector<CString> texts;
    std::vector<UINT> styles; // SBPS_ bits; a disabled pane shows no text
};

struct ToolBarData : CtrlData
{
    UINT nResourceId = 0;
    UINT nBitmapId = 0;
    CSize buttonSize;
    std::vector<UINT> buttons; // ID_SEPARATOR for a separator
    std::vector<UINT> states;  // TBSTATE_ bits
};

// Toolbar button states.
inline constexpr UINT TBSTATE_CHECKED = 0x01;
// Status bar pane styles.
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT TBSTATE_ENABLED = 0x04;
