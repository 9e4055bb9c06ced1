// The full-row mode of the list view base, judged by what it draws on the headless backend: row
// backgrounds, selection colours, cell texts and their alignment, images and the focus rectangle.

#include "ViewTestsFrame.h"
#include "app/CListViewEx.h"

using namespace viewtests;

// Rectangles print as their edges in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace
{
constexpr UINT IDB_SMALL = 26028; // rows-small.png: eight images 16 pixels wide
constexpr UINT IDB_STATE = 26020; // state-checks.png: two images 16 pixels wide
// Each row is 17 pixels high below a 20-pixel header, and the view is 400 wide, so row n spans y
// from 20 + 17n to 20 + 17(n + 1); for example, row 1 spans 37 to 54.
constexpr int kHeader = 20, kRow = 17, kClient = 400;
// The selection cases tell a highlighted row from a plain one by comparing its fill and text
// colours with these two system colours.
const COLORREF kHighlight = GetSysColor(COLOR_HIGHLIGHT);
const COLORREF kHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);

// A backend that says the system is older than it is.
class OldSystemBackend : public HeadlessBackend
{
public:
    // A test constructs this before it builds a new view, and that view then sets aside 16 pixels
    // for the state image where a current system sets aside none.
    DWORD SystemVersion() const override { return 3; }
};

class ListViewExDraw : public testing::Test
{
protected:
    // Resources are registered before Create loads the frame from IDR_VIEWTEST, and before the
    // image tests load their bitmaps.
    void SetUp() override
    {
        RegisterViewTestResources();
        Create();
    }
    // The view is a child of the frame, so destroying the frame also destroys the view.
    void TearDown() override { m_pFrame->DestroyWindow(); }
    // The view is made 300 wide and then moved to kClient, so its recorded client width is 400,
    // which RowRect assumes; the three columns then span 0 to 100, 100 to 180 and 180 to 240.
    void Create()
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_VIEWTEST));
        m_pView = static_cast<CListViewEx*>(RUNTIME_CLASS(CListViewEx)->CreateObject());
        ASSERT_TRUE(m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                                    m_pFrame, 1));
        m_pView->MoveWindow(0, 0, kClient, 200);
        ASSERT_EQ(m_pView->m_nClientWidth, kClient);
        CListCtrl& list = List();
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
        list.InsertColumn(2, "Unit", LVCFMT_CENTER, 60);
    }
    CListCtrl& List() { return m_pView->GetListCtrl(); }
    void AddRow(const char* pszName, const char* pszValue, const char* pszUnit)
    {
        int n = List().InsertItem(List().GetItemCount(), pszName);
        List().SetItemText(n, 1, pszValue);
        List().SetItemText(n, 2, pszUnit);
    }
    // What the rows drew, one list of operations per row (each row begins with its fill).
    std::vector<std::vector<PaintOp>> Paint()
    {
        m_pView->SendMessage(WM_PAINT);
        std::vector<std::vector<PaintOp>> rows;
        // The backend records the view's drawing by window, so a paint that drew nothing leaves no
        // list, and that gives no rows.
        const PaintList* pList = AfxPaintList(m_pView->m_hWnd);
        if (!pList)
            return rows;
        for (const PaintOp& op : pList->ops)
        {
            // Each row's drawing begins with its background fill, so a new row starts at every
            // Fill.
            if (op.kind == PaintOp::Fill)
                rows.emplace_back();
            // Anything drawn before the first fill belongs to no row and is dropped.
            if (!rows.empty())
                rows.back().push_back(op);
        }
        return rows;
    }
    static std::vector<PaintOp> OfKind(const std::vector<PaintOp>& ops, PaintOp::Kind kind)
    {
        std::vector<PaintOp> out;
        for (const PaintOp& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
    // nLeft lets the band start to the right of a row's images; the right edge is always the
    // client edge. For example, RowRect(0, 32) is (32, 20, 400, 37).
    static CRect RowRect(int nRow, int nLeft = 0)
    {
        return CRect(nLeft, kHeader + nRow * kRow, kClient, kHeader + (nRow + 1) * kRow);
    }

    HeadlessBackend m_backend;
    CFrameWnd* m_pFrame = nullptr;
    CListViewEx* m_pView = nullptr;
};

// Every cell carries these flags as well as its alignment.
constexpr UINT kCell = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER;

TEST_F(ListViewExDraw, RowsFillToTheClientEdgeAndDrawTheirCellsInset)
{
    List().SetTextColor(RGB(10, 20, 30));
    List().SetTextBkColor(RGB(250, 240, 200));
    AddRow("DEPT", "100.5", "M");
    AddRow("GAMMA RAY LONG NAME", "", "GAPI");

    auto rows = Paint();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].rect, RowRect(0));
    EXPECT_EQ(rows[0][0].colour, RGB(250, 240, 200));
    auto texts = OfKind(rows[0], PaintOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    // The first column is inset by 2 on each side, giving 2 to 98, and the others by 6, giving 106
    // to 174 and 186 to 234; the fill still reaches 400, past the last column's end at 240.
    const int top = kHeader, bottom = kHeader + kRow;
    EXPECT_EQ(texts[0].strText, "DEPT");
    EXPECT_EQ(texts[0].rect, CRect(2, top, 98, bottom));
    EXPECT_EQ(texts[0].nFormat, DT_LEFT | kCell);
    EXPECT_EQ(texts[0].colour, RGB(10, 20, 30));
    EXPECT_EQ(texts[1].strText, "100.5");
    EXPECT_EQ(texts[1].rect, CRect(106, top, 174, bottom));
    EXPECT_EQ(texts[1].nFormat, DT_RIGHT | kCell);
    EXPECT_EQ(texts[2].strText, "M");
    EXPECT_EQ(texts[2].rect, CRect(186, top, 234, bottom));
    EXPECT_EQ(texts[2].nFormat, DT_CENTER | kCell);

    // The long name is cut to its column (6 pixels a character, 4 to spare); the empty cell is
    // skipped; nothing has the focus, so no focus rectangle.
    texts = OfKind(rows[1], PaintOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].strText, "GAMMA RAY LON...");
    EXPECT_EQ(texts[1].strText, "GAPI");
    EXPECT_TRUE(OfKind(rows[1], PaintOp::FocusRect).empty());
}

TEST_F(ListViewExDraw, AShortenedCellReadsFromTheLeftWhateverItsColumnsAlignment)
{
    List().SetColumnWidth(1, 40);
    AddRow("DEPT", "123456789", "M");
    auto texts = OfKind(Paint().at(0), PaintOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    // The narrowed column spans 100 to 140, so the text gets 106 to 134, which is 28 pixels;
    // "1..." needs 24 and "12..." would need 30.
    EXPECT_EQ(texts[1].strText, "1...");
    EXPECT_EQ(texts[1].nFormat, DT_LEFT | kCell);
    // The next cell follows the narrowed column.
    EXPECT_EQ(texts[2].rect.left, 100 + 40 + 6);
}

TEST_F(ListViewExDraw, SelectionColoursAndTheFocusRectangleFollowStateFocusAndStyle)
{
    struct Case
    {
        const char* pszName;
        UINT nState;
        bool bFocus;
        bool bShowSelAlways;
        bool bHighlighted;
        bool bFocusRect;
    };
    for (const Case& c : {
             Case{"plain", 0, true, true, false, false},
             Case{"selected", LVIS_SELECTED, true, true, true, false},
             Case{"selected focused", LVIS_SELECTED | LVIS_FOCUSED, true, true, true, true},
             Case{"focused row, list without focus", LVIS_SELECTED | LVIS_FOCUSED, false, true,
                  true, false},
             Case{"selection hidden without focus", LVIS_SELECTED, false, false, false, false},
             Case{"drop target", LVIS_DROPHILITED, false, false, true, false},
         })
    {
        SCOPED_TRACE(c.pszName);
        List().DeleteAllItems();
        AddRow("DEPT", "100.5", "M");
        AddRow("GR", "55", "API");
        // The mask names all three state bits, so each case sets them to exactly its nState.
        List().SetItemState(0, c.nState, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
        // All the cases run on one view, so the style is both added and removed here, never left
        // from the case before.
        m_pView->ModifyStyle(c.bShowSelAlways ? 0 : LVS_SHOWSELALWAYS,
                             c.bShowSelAlways ? LVS_SHOWSELALWAYS : 0);
        if (c.bFocus)
            m_pView->SetFocus();
        else
            m_pFrame->SetFocus();

        auto rows = Paint();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].colour == kHighlight, c.bHighlighted);
        for (const PaintOp& text : OfKind(rows[0], PaintOp::Text))
            EXPECT_EQ(text.colour == kHighlightText, c.bHighlighted) << text.strText;
        auto focus = OfKind(rows[0], PaintOp::FocusRect);
        ASSERT_EQ(focus.size(), c.bFocusRect ? 1u : 0u);
        if (c.bFocusRect)
        {
            EXPECT_EQ(focus[0].rect, RowRect(0));
        }
        // The colours are given back after a highlighted row.
        EXPECT_EQ(OfKind(rows[1], PaintOp::Text).at(0).colour, List().GetTextColor());
        EXPECT_NE(rows[1][0].colour, kHighlight);
    }
}

// The view copies each colour message into its own fields, and its row drawing reads those fields.
TEST_F(ListViewExDraw, TheColourMessagesAreKeptForTheRowDrawing)
{
    List().SetTextColor(RGB(1, 2, 3));
    List().SetTextBkColor(RGB(4, 5, 6));
    List().SetBkColor(RGB(7, 8, 9));
    EXPECT_EQ(m_pView->m_clrRowText, RGB(1, 2, 3));
    EXPECT_EQ(m_pView->m_clrRowBack, RGB(4, 5, 6));
    EXPECT_EQ(m_pView->m_clrBackground, RGB(7, 8, 9));
    // The list control itself still takes them.
    EXPECT_EQ(List().GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(List().GetTextBkColor(), RGB(4, 5, 6));
    EXPECT_EQ(List().GetBkColor(), RGB(7, 8, 9));
}

TEST_F(ListViewExDraw, StateRowAndOverlayImagesAreDrawnWithTheirBlend)
{
    CImageList small, state;
    ASSERT_TRUE(small.Create(IDB_SMALL, 16, 0, RGB(255, 0, 255)));
    ASSERT_TRUE(state.Create(IDB_STATE, 16, 0, RGB(255, 0, 255)));
    List().SetImageList(&small, LVSIL_SMALL);
    List().SetImageList(&state, LVSIL_STATE);
    List().SetBkColor(RGB(7, 8, 9));
    EXPECT_EQ(m_pView->m_nStateImageIndent, 0); // a current system needs no indent
    AddRow("SELECTED", "1", "M");
    AddRow("CUT", "2", "M");
    AddRow("PLAIN", "3", "M");
    // Row 0 gets image 3, state image 2 and overlay 1, and is selected; the mask 0xFFFF makes
    // these its whole state.
    List().SetItem(0, 0, LVIF_IMAGE | LVIF_STATE, nullptr, 3,
                   INDEXTOSTATEIMAGEMASK(2) | INDEXTOOVERLAYMASK(1) | LVIS_SELECTED, 0xFFFF, 0);
    List().SetItem(1, 0, LVIF_IMAGE | LVIF_STATE, nullptr, 4, LVIS_CUT, 0xFFFF, 0);
    List().SetItem(2, 0, LVIF_IMAGE, nullptr, 5, 0, 0, 0);

    auto rows = Paint();
    ASSERT_EQ(rows.size(), 3u);
    // The row band starts after the two images.
    EXPECT_EQ(rows[0][0].rect, RowRect(0, 32));

    auto images = OfKind(rows[0], PaintOp::Image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].nImage, 1); // state image 2 is image 1 of its list
    EXPECT_EQ(images[0].nBitmapId, IDB_STATE);
    EXPECT_EQ(images[0].rect.TopLeft(), CPoint(0, kHeader));
    EXPECT_EQ(images[0].nStyle, ILD_TRANSPARENT);
    EXPECT_EQ(images[1].nImage, 3);
    EXPECT_EQ(images[1].rect, CRect(16, kHeader, 32, kHeader + 16));
    EXPECT_EQ(images[1].crBack, RGB(7, 8, 9));
    // The selected row's image is blended with the highlight colour and keeps its overlay bits in
    // the style.
    EXPECT_EQ(images[1].colour, kHighlight);
    EXPECT_EQ(images[1].nStyle, ILD_TRANSPARENT | ILD_BLEND50 | INDEXTOOVERLAYMASK(1));

    // A cut row blends with the list background; a plain one does not blend; neither has a state
    // image.
    images = OfKind(rows[1], PaintOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].nImage, 4);
    // A cut row that is not selected blends with the list background, which is (7, 8, 9) here.
    EXPECT_EQ(images[0].colour, RGB(7, 8, 9));
    EXPECT_EQ(images[0].nStyle, ILD_TRANSPARENT | ILD_BLEND50);
    images = OfKind(rows[2], PaintOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].nStyle, ILD_TRANSPARENT);
    // The label follows the images.
    EXPECT_EQ(OfKind(rows[2], PaintOp::Text).at(0).rect.left, 32 + 2);
}

TEST_F(ListViewExDraw, OnAnOlderSystemTheLabelKeepsClearOfTheStateImage)
{
    // The fixture's view was built on the fixture's backend, so it is destroyed before a view is
    // built on the older one.
    m_pFrame->DestroyWindow();
    {
        OldSystemBackend old;
        Create();
        CImageList state;
        ASSERT_TRUE(state.Create(IDB_STATE, 16, 0, RGB(255, 0, 255)));
        List().SetImageList(&state, LVSIL_STATE);
        EXPECT_EQ(m_pView->m_nStateImageIndent, 16);
        AddRow("DEPT", "100.5", "M");
        auto texts = OfKind(Paint().at(0), PaintOp::Text);
        ASSERT_EQ(texts.size(), 3u);
        // Label 16..100 narrowed by 16, inset 2; the next cell follows the narrowed label.
        EXPECT_EQ(texts[0].rect, CRect(18, kHeader, 82, kHeader + kRow));
        // The value cell begins 6 pixels past the label's narrowed right edge at 84, at 90.
        EXPECT_EQ(texts[1].rect.left, 84 + 6);

        List().SetImageList(nullptr, LVSIL_STATE);
        // Taking the state image list away brings the indent back to 0.
        EXPECT_EQ(m_pView->m_nStateImageIndent, 0);
        // This view was made while the older backend was in place, so it is destroyed before that
        // backend goes out of scope.
        m_pFrame->DestroyWindow();
    }
    Create(); // for the fixture's tear-down, on the fixture's backend
}

TEST_F(ListViewExDraw, WithTheModeOffTheViewDrawsNoRows)
{
    AddRow("DEPT", "100.5", "M");
    // With full-row mode off, the view draws no row fills, so Paint finds no rows.
    m_pView->SetFullRowSelect(FALSE);
    EXPECT_TRUE(Paint().empty());
}
} // namespace
