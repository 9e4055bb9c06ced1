// Mapping by drag and drop on the program's window: a LAS column dragged from the column list
// onto the field list, through the real mouse handlers of the form view base.

#include "ViewTestsFrame.h"

using namespace viewtests;

namespace
{
const UINT kArrow = AfxCursorId(::LoadCursor(nullptr, IDC_ARROW));
const UINT kNo = AfxCursorId(::LoadCursor(nullptr, IDC_NO));

class ExtFormViewDrag : public ViewScreen
{
protected:
    void SetUp() override { StartWith(CorpusFile("2.0/sample_2.0.las")); }

    CListCtrl& Columns() { return Form()->m_listLasColumns; }
    CListCtrl& Fields() { return Form()->m_listFields; }
    int Row(CListCtrl& list, const char* pszText)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == pszText)
                return i;
        ADD_FAILURE() << "no row " << pszText;
        return -1;
    }
    CPoint ColumnPoint(const char* pszColumn)
    {
        return HeadlessBackend::ListItemPoint(Columns().m_hWnd, Row(Columns(), pszColumn));
    }
    CPoint FieldPoint(int nRow) { return HeadlessBackend::ListItemPoint(Fields().m_hWnd, nRow); }
    // Below the last row of the field list.
    CPoint BelowFields()
    {
        CRect r;
        Fields().GetItemRect(Fields().GetItemCount() - 1, &r, LVIR_BOUNDS);
        return HeadlessBackend::ScreenPoint(Fields().m_hWnd, CPoint(r.left + 20, r.bottom + 40));
    }
    // Small steps: the first one must stay inside the column list for the list to start a drag.
    void DragColumnTo(const char* pszColumn, CPoint to)
    {
        backend.Drag(ColumnPoint(pszColumn), to, 50);
    }
    // Presses on a column and moves far enough to start the drag.
    void StartDrag(const char* pszColumn)
    {
        CPoint from = ColumnPoint(pszColumn);
        backend.MouseMove(from);
        backend.LButtonDown(from);
        backend.MouseMove(from + CPoint(-8, 0));
    }
    int Image(CListCtrl& list, int nRow) { return list.GetItemImage(nRow); }
    // 1 an empty check box, 2 a ticked one.
    int Check(CListCtrl& list, int nRow)
    {
        return static_cast<int>(list.GetItemState(nRow, LVIS_STATEIMAGEMASK) >> 12);
    }
    void ExpectDragEnded()
    {
        EXPECT_FALSE(Form()->m_bDragActive);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(Form()->m_pDragImageList, nullptr);
        EXPECT_FALSE(backend.DragImage().bActive);
        EXPECT_EQ(Fields().GetNextItem(-1, LVNI_DROPHILITED), -1);
        EXPECT_FALSE(backend.HasTimer(Form()->m_hWnd, CExtFormView::kDragScrollTimer));
    }
    void UseCurveLayout()
    {
        Form()->m_bCurves = TRUE;
        Form()->FillLists();
    }
};

TEST_F(ExtFormViewDrag, TheListsStartUnmappedWithEmptyCheckBoxes)
{
    ASSERT_EQ(Columns().GetItemCount(), 8);
    for (int i = 0; i < Columns().GetItemCount(); ++i)
    {
        EXPECT_EQ(Image(Columns(), i), 6);
        EXPECT_EQ(Check(Columns(), i), 1);
    }
    EXPECT_EQ(Image(Fields(), 0), 0);
    EXPECT_EQ(Check(Fields(), 0), 1);
}

TEST_F(ExtFormViewDrag, AColumnDroppedOnARequiredFieldIsMappedAndTicked)
{
    StartDrag("DEPT");
    EXPECT_TRUE(Form()->m_bDragActive);
    EXPECT_EQ(CWnd::GetCapture(), Form());
    EXPECT_EQ(backend.DragImage().strText, "DEPT");
    EXPECT_EQ(backend.DragImage().ptHotSpot, CPoint(-10, -14));
    // Still over the column list, which is not the drop list: the cursor set at the start.
    EXPECT_EQ(backend.CurrentCursor(), kNo);

    // Over the required field: the arrow, and the row is highlighted as the drop target.
    backend.MouseMove(FieldPoint(0));
    EXPECT_EQ(backend.CurrentCursor(), kArrow);
    EXPECT_EQ(Form()->m_nDropRow, 0);
    EXPECT_TRUE(Fields().GetItemState(0, LVIS_DROPHILITED));
    backend.MouseMove(FieldPoint(1));
    EXPECT_FALSE(Fields().GetItemState(0, LVIS_DROPHILITED));
    EXPECT_TRUE(Fields().GetItemState(1, LVIS_DROPHILITED));
    backend.MouseMove(FieldPoint(0));
    backend.LButtonUp(FieldPoint(0));

    ExpectDragEnded();
    EXPECT_EQ(RowTexts(Fields(), 0), (std::vector<CString>{"ID", "DEPT"}));
    EXPECT_EQ(Image(Fields(), 0), 5);
    EXPECT_EQ(Check(Fields(), 0), 1);
    EXPECT_EQ(Image(Columns(), 0), 1);
    EXPECT_EQ(Check(Columns(), 0), 2);
    EXPECT_EQ(Form()->m_pTargetList, &Fields());
    EXPECT_EQ(Form()->GetMappedField("DEPT"), "ID");
    EXPECT_EQ(Form()->m_ptDrop, FieldPoint(0));
    // The field list has no action column: nothing of "Append" was kept.
    EXPECT_EQ(Fields().Data().items[0].texts.size(), 2u);
}

TEST_F(ExtFormViewDrag, AnOrdinaryFieldIsMappedTheSameWay)
{
    DragColumnTo("RHOB", FieldPoint(2));
    ExpectDragEnded();
    EXPECT_EQ(Fields().GetItemText(2, 1), "RHOB");
    EXPECT_EQ(Image(Fields(), 2), 5);
    EXPECT_EQ(Image(Columns(), Row(Columns(), "RHOB")), 1);
}

TEST_F(ExtFormViewDrag, ASecondColumnOnAMappedFieldIsRefusedWithTheNoCursor)
{
    DragColumnTo("DEPT", FieldPoint(0));
    StartDrag("DT");
    backend.MouseMove(FieldPoint(0));
    EXPECT_EQ(backend.CurrentCursor(), kNo);
    EXPECT_TRUE(Fields().GetItemState(0, LVIS_DROPHILITED));
    backend.MouseMove(FieldPoint(2));
    EXPECT_EQ(backend.CurrentCursor(), kArrow);
    backend.MouseMove(FieldPoint(0));
    backend.LButtonUp(FieldPoint(0));

    ExpectDragEnded();
    EXPECT_EQ(Fields().GetItemText(0, 1), "DEPT");
    EXPECT_EQ(Image(Fields(), 0), 5);
    int nDT = Row(Columns(), "DT");
    EXPECT_EQ(Image(Columns(), nDT), 6);
    EXPECT_EQ(Check(Columns(), nDT), 1);
}

TEST_F(ExtFormViewDrag, AMappedColumnCannotBeDraggedAgain)
{
    DragColumnTo("DEPT", FieldPoint(0));
    StartDrag("DEPT");
    EXPECT_FALSE(Form()->m_bDragActive);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    backend.LButtonUp(FieldPoint(2));
    EXPECT_EQ(Fields().GetItemText(2, 1), "");

    // Unmapped again, it can.
    Form()->UnmapSourceItem("DEPT");
    EXPECT_EQ(Image(Columns(), 0), 6);
    EXPECT_EQ(Check(Columns(), 0), 1);
    DragColumnTo("DEPT", FieldPoint(2));
    EXPECT_EQ(Fields().GetItemText(2, 1), "DEPT");
}

// Over a window that is no list the "no" cursor shows; over another list (the section table,
// the column list) the cursor stays as it was. Escape, with the focus where the press put it or
// elsewhere, and the capture taken by another window end the drag as a drop on nothing does, over
// a field the drop would map: the button let go after it maps nothing.
TEST_F(ExtFormViewDrag, ADropThatMapsNothingEndsTheDragAndLeavesNoHighlight)
{
    using End = DragEnd;
    struct Target
    {
        CPoint pt;
        UINT nCursor;
        End end = End::Release;
    };
    CPoint ptFormBlank = HeadlessBackend::ScreenPoint(Form()->m_hWnd, CPoint(600, 400));
    ASSERT_EQ(CWnd::WindowFromPoint(ptFormBlank), Form());
    for (const Target& t :
         {Target{ptFormBlank, kNo}, Target{HeadlessBackend::CenterOf(Table()->m_hWnd), kArrow},
          Target{ColumnPoint("ILD"), kArrow}, Target{BelowFields(), kArrow},
          Target{FieldPoint(2), kArrow, End::Escape},
          Target{FieldPoint(2), kArrow, End::EscapeFocusElsewhere},
          Target{FieldPoint(2), kArrow, End::CaptureTaken}})
    {
        SCOPED_TRACE(testing::Message() << "at " << t.pt.x << "," << t.pt.y << ", ended by "
                                        << static_cast<int>(t.end));
        StartDrag("SFLU");
        backend.MouseMove(FieldPoint(2)); // highlights REMARK on the way
        EXPECT_TRUE(Fields().GetItemState(2, LVIS_DROPHILITED));
        EXPECT_EQ(backend.CurrentCursor(), kArrow);
        backend.MouseMove(t.pt);
        EXPECT_EQ(backend.CurrentCursor(), t.nCursor);
        EndDrag(t.end, t.pt, [this] { EXPECT_FALSE(Form()->m_bDragActive); });
        ExpectDragEnded();
        if (t.end != End::Release)
            backend.LButtonUp(t.pt);
        EXPECT_EQ(Fields().GetItemText(2, 1), "");
        EXPECT_EQ(Fields().GetItemCount(), 3);
        EXPECT_EQ(Image(Columns(), Row(Columns(), "SFLU")), 6);
    }
}

struct CurveCase
{
    BOOL bAppend;
    int nLayer;            // 0 has a stored curve, 1 has none, -1 below the layers
    int nImage;            // the layer row's image after the drop
    const char* pszAction; // column 3
};

class ExtFormViewCurveDrop : public ExtFormViewDrag, public ::testing::WithParamInterface<CurveCase>
{
};

TEST_P(ExtFormViewCurveDrop, MarksTheLayerRowByItsCurveAndTheAction)
{
    const CurveCase& c = GetParam();
    UseCurveLayout();
    // The check box "Append Data To Curve" is read into the member as the import form does.
    if (!c.bAppend)
        backend.ClickControl(Form()->GetDlgItemHwnd(IDC_APPEND));
    Form()->UpdateData(TRUE);
    ASSERT_EQ(Form()->m_bAppend, c.bAppend);

    DragColumnTo("NPHI", c.nLayer >= 0 ? FieldPoint(c.nLayer) : BelowFields());
    ExpectDragEnded();
    int nRow = c.nLayer >= 0 ? c.nLayer : 2;
    ASSERT_EQ(Fields().GetItemCount(), c.nLayer >= 0 ? 2 : 3);
    std::vector<CString> expected;
    if (c.nLayer == 0)
        expected = {"LAYER1", "GR_OLD", "NPHI", c.pszAction};
    else if (c.nLayer == 1)
        expected = {"LAYER2", "NPHI", "NPHI", c.pszAction};
    else
        expected = {"no layer", "NPHI", "NPHI", c.pszAction};
    EXPECT_EQ(RowTexts(Fields(), nRow), expected);
    EXPECT_EQ(Image(Fields(), nRow), c.nImage);
    EXPECT_EQ(Check(Fields(), nRow), 1);
    int nColumn = Row(Columns(), "NPHI");
    EXPECT_EQ(Image(Columns(), nColumn), 1);
    EXPECT_EQ(Check(Columns(), nColumn), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, ExtFormViewCurveDrop,
    ::testing::Values(CurveCase{TRUE, 0, 5, "Append"}, CurveCase{FALSE, 0, 3, "Replace"},
                      CurveCase{TRUE, 1, 4, "Append"}, CurveCase{FALSE, 1, 4, "Replace"},
                      CurveCase{TRUE, -1, 2, "Append"}, CurveCase{FALSE, -1, 2, "Replace"}));

TEST_F(ExtFormViewDrag, ANewLayerRowIsMappedAndRefusesASecondCurve)
{
    UseCurveLayout();
    DragColumnTo("NPHI", BelowFields());
    ASSERT_EQ(Fields().GetItemCount(), 3);
    DragColumnTo("ILD", FieldPoint(2));
    EXPECT_EQ(Fields().GetItemText(2, 2), "NPHI");
    EXPECT_EQ(Image(Columns(), Row(Columns(), "ILD")), 6);
    // Each drop below the layers adds its own row.
    DragColumnTo("ILD", BelowFields());
    EXPECT_EQ(Fields().GetItemCount(), 4);
    EXPECT_EQ(RowTexts(Fields(), 3), (std::vector<CString>{"no layer", "ILD", "ILD", "Append"}));
}

TEST_F(ExtFormViewDrag, BelowTheFieldsOfATableNothingIsAdded)
{
    DragColumnTo("NPHI", BelowFields());
    ExpectDragEnded();
    EXPECT_EQ(Fields().GetItemCount(), 3);
    EXPECT_EQ(Image(Columns(), Row(Columns(), "NPHI")), 6);
}
} // namespace
