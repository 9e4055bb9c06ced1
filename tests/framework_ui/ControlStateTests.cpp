// Control state as the system's windows rely on it, without any window shown.

#include "framework/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{
class ControlState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.CreateEx(WndKind::Popup, WS_POPUP | WS_VISIBLE, "host", CRect(0, 0, 400, 300),
                        nullptr, 0);
    }
    HeadlessBackend backend;
    CWnd parent;
};

// A sorted list box must order its strings without regard to case, and FindString and SelectString
// must match a prefix without regard to case, starting after a given index and wrapping round to
// the top.
TEST_F(ControlState, SortedListBoxOrdersWithoutCaseAndFindsByPrefix)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(0, 0, 100, 100), &parent, 7));
    // With LBS_SORT and case ignored, these four end up as Alpha at 0, beta at 1, KORVELIN_SAMPLE
    // at 2 and kvdata at 3, whatever order they are added in.
    for (const char* s :
         {"kvdata (KORVELIN on Oracle)", "Alpha (x)", "KORVELIN_SAMPLE (SQLite)", "beta (y)"})
        list.AddString(s);
    CString s;
    list.GetText(0, s);
    EXPECT_EQ(s, "Alpha (x)");
    list.GetText(2, s);
    EXPECT_EQ(s, "KORVELIN_SAMPLE (SQLite)");
    struct Case
    {
        int nStartAfter;
        const char* pszPrefix;
        int nExpected;
    };
    // The search starts after nStartAfter, and -1 means from the top. "KV" finds only kvdata (3)
    // and "korv" finds only KORVELIN_SAMPLE (2). "k" after 2 finds 3. "k" after 3 wraps past Alpha
    // and beta and finds 2. No match gives -1.
    for (const Case& c : {Case{-1, "KV", 3}, Case{-1, "korv", 2}, Case{2, "k", 3}, Case{3, "k", 2},
                          Case{-1, "none", -1}})
    {
        SCOPED_TRACE(c.pszPrefix);
        EXPECT_EQ(list.FindString(c.nStartAfter, c.pszPrefix), c.nExpected);
    }
    // "BETA" matches "beta (y)" without regard to case, so row 1 is selected and its index is
    // returned.
    EXPECT_EQ(list.SelectString(-1, "BETA"), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    // Removing Alpha, above the selection, moves beta and every later row down one index.
    list.DeleteString(0);
    EXPECT_EQ(list.GetCurSel(), 0); // the selection follows its item
}

// Deleting a column shifts the later columns' sub-item texts left with it, and deleting every
// column leaves the item's own text readable.
TEST_F(ControlState, ListColumnsCarryTheirSubItemTexts)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL,
                            CRect(0, 0, 300, 200), &parent, 8));
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B");
    list.InsertColumn(2, "C");
    list.InsertItem(0, "a0");
    list.SetItemText(0, 1, "b0");
    list.SetItemText(0, 2, "c0");
    // Column 1 goes, so "c0", which was sub-item 2, is now read as sub-item 1.
    list.DeleteColumn(1);
    EXPECT_EQ(list.GetItemText(0, 1), "c0");
    EXPECT_EQ(list.GetItemText(0, 0), "a0");
    // DeleteColumn(0) succeeds while any column is left, so the loop ends on the first failure,
    // when none remain.
    while (list.DeleteColumn(0))
        ;
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_EQ(list.GetItemText(0, 0), "a0"); // the item text stays with the item
}

// In an LVS_SINGLESEL list, selecting a row clears the one selected before. An item index of -1
// applies a state change to every row.
TEST_F(ControlState, SingleSelectionAndStateForEveryItem)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL,
                            CRect(0, 0, 300, 200), &parent, 8));
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "row");
    // Selecting row 2 after row 0 leaves only row 2 selected, so the count is 1 and the first
    // selected row is 2.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // -1 marks all three rows drop-highlighted. Searching after row 0 then finds row 1.
    list.SetItemState(-1, LVIS_DROPHILITED, LVIS_DROPHILITED);
    EXPECT_EQ(list.GetNextItem(0, LVNI_DROPHILITED), 1);
    // A state of 0 under the LVIS_DROPHILITED mask clears that bit on every row, so no row is
    // found from the top.
    list.SetItemState(-1, 0, LVIS_DROPHILITED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_DROPHILITED), -1);
    // Rows are hit below the header, one row height each.
    EXPECT_EQ(list.HitTest(CPoint(5, backend.ListHeaderHeight(list) + 1)), 0);
    // Three rows fill the header height up to header + 3 row heights - 1, so a point at exactly
    // header + 3 row heights lies below the last row.
    EXPECT_EQ(
        list.HitTest(CPoint(5, backend.ListHeaderHeight(list) + 3 * backend.ListRowHeight(list))),
        -1);
}

// The parent of an owner-data list: it answers each cell with its place, copying the text into
// the list's buffer for column 0 and pointing at text of its own for the others.
class OwnerDataHost : public CWnd
{
public:
    // Counts the LVN_GETDISPINFO requests answered, so the test can tell which reads reached the
    // parent.
    int nRequests = 0;
    // Holds the latest answer. Cells after column 0 point straight into it, so that text changes
    // with the next request.
    CString strAnswer;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* pInfo = reinterpret_cast<NMLVDISPINFO*>(lParam);
        // Any other notification gets FALSE, leaving it to the default handling.
        if (pInfo->hdr.code != LVN_GETDISPINFO)
            return FALSE;
        ++nRequests;
        // Row 3, column 1 is answered as "r3c1".
        strAnswer.Format("r%dc%d", pInfo->item.iItem, pInfo->item.iSubItem);
        // Column 0 is written into the list's own buffer, and snprintf cuts it at cchTextMax with
        // its terminator. Other columns get a pointer to strAnswer instead.
        if (pInfo->item.iSubItem == 0)
            std::snprintf(pInfo->item.pszText, static_cast<size_t>(pInfo->item.cchTextMax), "%s",
                          strAnswer.GetString());
        else
            pInfo->item.pszText = const_cast<LPSTR>(strAnswer.GetString());
        *pResult = 0;
        return TRUE;
    }
};

// In an LVS_OWNERDATA list the count is only a number. Texts come from the parent one cell per
// read, while item states are kept by the list itself.
TEST_F(ControlState, OwnerDataListAsksItsParentForTheCellsItShows)
{
    OwnerDataHost host;
    host.CreateEx(WndKind::Popup, WS_POPUP | WS_VISIBLE, "host", CRect(0, 0, 300, 300), nullptr, 0);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA,
                            CRect(0, 0, 300, 200), &host, 8));
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B");
    // A million rows cost no request and no text until a cell is read.
    ASSERT_TRUE(list.SetItemCount(1000000));
    EXPECT_EQ(list.GetItemCount(), 1000000);
    EXPECT_EQ(host.nRequests, 0);
    // A million rows leave the list's own item store empty.
    EXPECT_TRUE(list.Data().items.empty());
    EXPECT_EQ(list.GetItemText(999999, 0), "r999999c0");
    EXPECT_EQ(list.GetItemText(3, 1), "r3c1");
    EXPECT_EQ(host.nRequests, 2);
    // Valid rows run 0 to 999999, so row 1000000 reads as empty and no request is sent.
    EXPECT_EQ(list.GetItemText(1000000, 0), ""); // past the rows: no request
    EXPECT_EQ(host.nRequests, 2);
    // The rows' states stay with the list; rows cut off lose theirs.
    list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(20, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 7);
    // Cutting the count to 10 drops row 20 and its selection, which leaves one selected row.
    ASSERT_TRUE(list.SetItemCount(10));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    host.DestroyWindow();
}

// Logs tree selection and expansion notifications as text, and can answer an expansion with a
// refusal.
class TreeHost : public CWnd
{
public:
    std::vector<CString> events;
    // Sent back as the result of TVN_ITEMEXPANDING. The test shows a value of 1 leaving the item
    // as it was.
    LRESULT refuseExpand = 0;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* pNM = reinterpret_cast<NMTREEVIEW*>(lParam);
        // Maps the sender's handle back to its CTreeCtrl to read the item text.
        CTreeCtrl* pTree = static_cast<CTreeCtrl*>(CWnd::FromHandle(pNM->hdr.hwndFrom));
        if (pNM->hdr.code == TVN_SELCHANGED)
            events.push_back("select " + pTree->GetItemText(pNM->itemNew.hItem));
        else if (pNM->hdr.code == TVN_ITEMEXPANDING)
        {
            // The action tells expanding from collapsing, so "expand A" and "collapse A" are told
            // apart in the log.
            events.push_back(CString(pNM->action == TVE_EXPAND ? "expand " : "collapse ") +
                             pTree->GetItemText(pNM->itemNew.hItem));
            *pResult = refuseExpand;
            return TRUE;
        }
        return FALSE;
    }
};

// Expected log: Expand(hRoot) itself notifies "expand root". The repeated SelectItem(hB) adds
// nothing. The click then adds "select A" and, because of TVS_SINGLEEXPAND, "expand A".
TEST_F(ControlState, TreeNotifiesSelectionAndExpansion)
{
    TreeHost host;
    host.CreateEx(WndKind::Popup, WS_POPUP | WS_VISIBLE, "host", CRect(0, 0, 300, 300), nullptr, 0);
    CTreeCtrl tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_SINGLEEXPAND, CRect(0, 0, 200, 200), &host, 9));
    HTREEITEM hRoot = tree.InsertItem("root");
    // With TVI_SORT and case ignored, "A" goes before "b" although it is inserted after it.
    HTREEITEM hB = tree.InsertItem("b", hRoot, TVI_SORT);
    HTREEITEM hA = tree.InsertItem("A", hRoot, TVI_SORT);
    // An empty child gives A something to expand.
    tree.InsertItem("", hA);
    EXPECT_EQ(tree.GetChildItem(hRoot), hA); // sorted without case
    EXPECT_EQ(tree.GetNextSiblingItem(hA), hB);
    // Only the collapsed root is visible at first. Expanding it shows root, A and b, while A's
    // child stays hidden.
    EXPECT_EQ(CTreeCtrl::VisibleItems(tree).size(), 1u);
    tree.Expand(hRoot, TVE_EXPAND);
    EXPECT_EQ(CTreeCtrl::VisibleItems(tree).size(), 3u);
    tree.SelectItem(hB);
    tree.SelectItem(hB); // no change, no notification
    // A click on A selects it and, in a single-expand tree, opens it.
    backend.Click(HeadlessBackend::TreeItemPoint(tree, hA));
    EXPECT_EQ(host.events,
              (std::vector<CString>{"expand root", "select b", "select A", "expand A"}));
    EXPECT_EQ(tree.GetItemState(hA, TVIS_EXPANDED), TVIS_EXPANDED);
    // The parent may refuse a user's expansion.
    host.refuseExpand = 1;
    CTreeCtrl::UserExpand(tree, hA, TVE_COLLAPSE);
    EXPECT_EQ(tree.GetItemState(hA, TVIS_EXPANDED), TVIS_EXPANDED);
    // A was selected, so deleting it leaves no selection.
    tree.DeleteItem(hA);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    host.DestroyWindow();
}

// A CBS_DROPDOWN combo shows the chosen item's text in its edit field. ResetContent clears both
// the selection and that text.
TEST_F(ControlState, EditableComboKeepsTextThatNoItemMatches)
{
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 20), &parent, 10));
    // The combo is unsorted, so "Cores" stays at index 1.
    combo.AddString("Curves");
    combo.AddString("Cores");
    CString s;
    combo.SetCurSel(1);
    combo.GetWindowText(s);
    EXPECT_EQ(s, "Cores");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.GetWindowText(s);
    EXPECT_EQ(s, "");
}
// A list view that catches LVM_SETTEXTCOLOR and LVM_SETIMAGELIST in its message map, records them,
// and passes them on.
class CWatchingListView : public CListView
{
public:
    COLORREF m_crText = 0;
    int m_nImageLists = 0;
    LRESULT OnSetTextColor(WPARAM wParam, LPARAM lParam)
    {
        // The colour arrives in lParam.
        m_crText = static_cast<COLORREF>(lParam);
        // Default() hands the message on to the control. Without it, GetTextColor would not return
        // the colour.
        return Default();
    }
    LRESULT OnSetImageList(WPARAM, LPARAM)
    {
        ++m_nImageLists;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CWatchingListView, CListView)
ON_MESSAGE(LVM_SETTEXTCOLOR, OnSetTextColor)
ON_MESSAGE(LVM_SETIMAGELIST, OnSetImageList)
END_MESSAGE_MAP()

TEST_F(ControlState, ListViewSeesTheMessagesThatSetColoursAndImageLists)
{
    auto* pView = new CWatchingListView; // a view deletes itself with its window
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT,
                              CRect(0, 0, 200, 100), &parent, 11));
    CListCtrl& list = pView->GetListCtrl();
    list.SetTextColor(RGB(1, 2, 3));
    CImageList images;
    images.Create(16, 16, ILC_COLOR, 1, 0);
    // SetImageList returns the list it replaces: none the first time, then &images when it is
    // cleared. Both calls reach the view's handler, so it counts 2.
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(list.SetImageList(nullptr, LVSIL_SMALL), &images);
    EXPECT_EQ(pView->m_crText, RGB(1, 2, 3));
    EXPECT_EQ(list.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(pView->m_nImageLists, 2);
    pView->DestroyWindow();
}

// A window's timers: each set one sends WM_TIMER with its id to the window's handler when its time
// comes (a test fires them); one set again keeps running once, a handler may kill its own, a killed
// one is gone, and the window's end ends all of its timers.
class TimerWnd : public CWnd
{
public:
    // Timer ids in the order their WM_TIMER messages were handled.
    std::vector<UINT_PTR> ticks;
    void OnTimer(UINT_PTR nIDEvent)
    {
        ticks.push_back(nIDEvent);
        // Timer 2 kills itself on its first tick, so it fires only once.
        if (nIDEvent == 2)
            KillTimer(2);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TimerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ControlState, TimersTickUntilKilledOrTheirWindowGoes)
{
    TimerWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(WndKind::Generic, WS_CHILD | WS_VISIBLE, "", CRect(0, 0, 10, 10), &parent, 5));
    // The handle is kept so that HasTimer can still be asked about it once DestroyWindow has ended
    // the window.
    const HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(wnd.SetTimer(1, 50), 1u);
    EXPECT_EQ(wnd.SetTimer(2, 10), 2u);
    // Setting id 1 again replaces its interval, and there is still a single timer 1.
    EXPECT_EQ(wnd.SetTimer(1, 40), 1u);
    // Timers 1 and 2 fire, giving ticks 1 and 2. Timer 2 is then gone because its handler killed
    // it.
    EXPECT_EQ(backend.FireTimers(), 2);
    EXPECT_FALSE(backend.HasTimer(hWnd, 2));
    EXPECT_EQ(backend.FireTimers(), 1);
    EXPECT_TRUE(wnd.KillTimer(1));
    // A second kill of the same id returns FALSE, since nothing is left to kill.
    EXPECT_FALSE(wnd.KillTimer(1));
    EXPECT_EQ(backend.FireTimers(), 0);
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR>{1, 2, 1}));

    wnd.SetTimer(3, 10);
    ASSERT_TRUE(backend.HasTimer(hWnd, 3));
    // Destroying the window removes its timer 3, so a later round fires nothing.
    wnd.DestroyWindow();
    EXPECT_FALSE(backend.HasTimer(hWnd, 3));
    EXPECT_EQ(backend.FireTimers(), 0);
}
} // namespace
