// The form view base's helpers that the imports use, its registration with the application and
// the defaults it takes at its first update.

#include "ViewTestsFrame.h"

using namespace viewtests;

namespace
{
// Tests here start the program themselves with StartWith, so each can set the application's
// defaults or choose its file before the first update; the accessors reach the running form's
// field list and LAS column list.
class ExtFormViewHelpers : public ViewScreen
{
protected:
    CListCtrl& Fields() { return Form()->m_listFields; }
    CListCtrl& Columns() { return Form()->m_listLasColumns; }
};

TEST_F(ExtFormViewHelpers, ExtractNextFieldCutsAtTheFilesDelimiter)
{
    // ExtractNextField must give each value in order, and after the last one the line must be
    // empty.
    struct Case
    {
        const char* pszFile;
        const char* pszLine;
        std::vector<CString> values; // then the line is empty
    };
    // A delimiter at the end adds no empty value ("1,2," gives only "1" and "2"), but two
    // delimiters in a row keep the empty field between them ("1  2" gives "1", "", "2").
    for (const Case& c :
         {Case{"3.0/las-30a-revised-2010.las", "545.50,,Viking", {"545.50", "", "Viking"}},
          Case{"3.0/las-30a-revised-2010.las", "1,2,", {"1", "2"}},
          Case{"3.0/las-30a-revised-2010.las", ",x", {"", "x"}},
          Case{"3.0/las-30a-revised-2010.las", "one value", {"one value"}},
          Case{"2.0/sample_2.0.las", "1670.000 123.450", {"1670.000", "123.450"}},
          Case{"2.0/sample_2.0.las", "1  2", {"1", "", "2"}}})
    {
        SCOPED_TRACE(c.pszLine);
        // The first case starts the program and later cases only open their file in the running
        // frame, so the delimiter follows the file open at the time: a comma for the 3.0 file, a
        // space for the 2.0 sample.
        if (!pFrame)
            StartWith(CorpusFile(c.pszFile));
        else
            Open(CorpusFile(c.pszFile));
        CString strLine = c.pszLine;
        for (const CString& value : c.values)
            EXPECT_EQ(Form()->ExtractNextField(strLine), value);
        EXPECT_TRUE(strLine.IsEmpty()) << strLine.GetString();
        // An empty line gives empty values from then on.
        EXPECT_EQ(Form()->ExtractNextField(strLine), "");
        EXPECT_EQ(Form()->ExtractNextField(strLine), "");
    }
}

TEST_F(ExtFormViewHelpers, GetMappedFieldFindsTheFirstRowOfTheColumnExactly)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    // Rows 1 and 2 both hold DT, so the lookup must return the first, TOP_DEPTH; the match is
    // exact, so "dept" finds nothing.
    Fields().SetItemText(0, 1, "DEPT");
    Fields().SetItemText(1, 1, "DT");
    Fields().SetItemText(2, 1, "DT");
    EXPECT_EQ(Form()->GetMappedField("DEPT"), "ID");
    EXPECT_EQ(Form()->GetMappedField("DT"), "TOP_DEPTH");
    EXPECT_EQ(Form()->GetMappedField("dept"), "");
    EXPECT_EQ(Form()->GetMappedField("ILD"), "");
    Fields().DeleteAllItems();
    EXPECT_EQ(Form()->GetMappedField("DEPT"), "");
    // Without a target list there is no list to search, and the lookup gives an empty name.
    Form()->m_pTargetList = nullptr;
    EXPECT_EQ(Form()->GetMappedField("DEPT"), "");
}

TEST_F(ExtFormViewHelpers, RowsAreInsertedUnticked)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    // A 300-character label checks that the inserted text is kept whole.
    CString strLong('L', 300);
    int nRow = Form()->InsertListItem(&Fields(), strLong, 1, 0);
    // Inserting at row 1 pushes TOP_DEPTH down to row 2; the new row gets image 0 and state image
    // 1, the empty check box.
    EXPECT_EQ(nRow, 1);
    EXPECT_EQ(Fields().GetItemText(1, 0), strLong);
    EXPECT_EQ(Fields().GetItemImage(1), 0);
    EXPECT_EQ(Fields().GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(Fields().GetItemText(2, 0), "TOP_DEPTH");

    // TRUE ticks the row (state image 2) and changes only the image, not the label.
    Form()->SetItemImageAndCheck(2, 5, &Fields(), TRUE);
    EXPECT_EQ(Fields().GetItemImage(2), 5);
    EXPECT_EQ(Fields().GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(Fields().GetItemText(2, 0), "TOP_DEPTH");
}

TEST_F(ExtFormViewHelpers, UnmapSourceItemTouchesOnlyTheFirstExactMatch)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    // Rows 1 (DT) and 2 (RHOB) are marked mapped with image 1, so each unmap call can be seen on
    // its own row.
    for (int i : {1, 2})
        Form()->SetItemImageAndCheck(i, 1, &Columns(), TRUE);
    // The lookup is case-sensitive, so "rhob" leaves RHOB mapped; "RHOB" then resets it to image 6
    // and the empty box, and DT stays as it was.
    Form()->UnmapSourceItem("rhob");
    EXPECT_EQ(Columns().GetItemImage(2), 1);
    Form()->UnmapSourceItem("RHOB");
    EXPECT_EQ(Columns().GetItemImage(2), 6);
    EXPECT_EQ(Columns().GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(Columns().GetItemImage(1), 1);
    Form()->m_pSourceList = nullptr;
    Form()->UnmapSourceItem("DT"); // nothing to do without a source list
}

// The form view base's move of several selected rows, which the import form's single-selection
// lists never start: the rows move in order to the row under the pointer.
TEST_F(ExtFormViewHelpers, SeveralSelectedRowsMoveInOrderWithinTheList)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    CListCtrl& list = Columns();
    // The list is single-selection by default; taking the style off lets two rows be selected.
    list.ModifyStyle(LVS_SINGLESEL, 0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Row 6 is ILM; DT and RHOB are taken out and put back before it, in their old order.
    Form()->m_nDropRow = 6;
    Form()->DropDraggedItems(0, &list, &list);
    std::vector<CString> order;
    for (int i = 0; i < list.GetItemCount(); ++i)
        order.push_back(list.GetItemText(i, 0));
    EXPECT_EQ(order,
              (std::vector<CString>{"DEPT", "NPHI", "SFLU", "SFLA", "DT", "RHOB", "ILM", "ILD"}));

    // With no row under the pointer they go to the end, still in order.
    Form()->m_nDropRow = -1;
    // Only DEPT and NPHI, now rows 0 and 1, stay selected, so only they move.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, (i == 0 || i == 1) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    Form()->DropDraggedItems(0, &list, &list);
    order.clear();
    for (int i = 0; i < list.GetItemCount(); ++i)
        order.push_back(list.GetItemText(i, 0));
    EXPECT_EQ(order,
              (std::vector<CString>{"SFLU", "SFLA", "DT", "RHOB", "ILM", "ILD", "DEPT", "NPHI"}));
}

TEST_F(ExtFormViewHelpers, TheFirstUpdateTakesTheDefaultWellAndLogOnlyWhenNoLogIsChosen)
{
    // No log is chosen yet, so the first update takes m_strIniProject as the log and m_strIniUwi
    // as the well in place of the stale one.
    app.m_strUwi = "stale well";
    app.m_strIniProject = "17";
    app.m_strIniUwi = "100123401234W500";
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    EXPECT_EQ(app.m_strLog, "17");
    EXPECT_EQ(app.m_strUwi, "100123401234W500");

    // Once a log is set, a later initial update leaves both log and well alone.
    app.m_strLog = "21";
    app.m_strUwi = "chosen";
    Form()->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ(app.m_strLog, "21");
    EXPECT_EQ(app.m_strUwi, "chosen");
}

TEST_F(ExtFormViewHelpers, WithoutDefaultsAWellWithoutLogIsForgotten)
{
    app.m_strUwi = "stale well";
    StartWith("");
    EXPECT_TRUE(app.m_strUwi.IsEmpty());
    EXPECT_TRUE(app.m_strLog.IsEmpty());
    EXPECT_EQ(app.m_pFormView, Form());
    // Each later update without a file asks for one again.
    hooks.filePaths.push_back("");
    Form()->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ(hooks.fileRequests.size(), 2u);
}

TEST(ExtFormViewBase, TheVirtualOperationsDoNothingAndTheDefaultsAreSet)
{
    // A bare view with no window: its virtual operations are only called to show they return
    // without effect.
    CExtFormView view;
    EXPECT_EQ(view.GetTemplateId(), 105u);
    EXPECT_FALSE(view.IsCurveType());
    view.ReloadLists("a");
    view.LoadMappingFile();
    view.SaveMappingFile();
    view.ExportAllWells();
    view.ExportWellToLas3();
    view.ResetIntervalFromLas();
    view.UpdateAndRefresh();
    EXPECT_TRUE(view.m_bAppend);
    EXPECT_EQ(view.m_pSourceList, nullptr);
    EXPECT_EQ(view.m_nDropRow, -1);
    EXPECT_FALSE(view.m_bDragActive);
    EXPECT_TRUE(view.m_strMapFile.IsEmpty());
    // A template id given to the constructor replaces the default 105.
    EXPECT_EQ(CExtFormView(10406).GetTemplateId(), 10406u);
    RegisterViewTestResources();
    const DialogTemplate* pForm = AfxResources().FindDialog(105);
    ASSERT_NE(pForm, nullptr);
    EXPECT_TRUE(pForm->bForm);
    EXPECT_EQ(pForm->size, CSize(320, 200));
    ASSERT_EQ(pForm->controls.size(), 1u);
    EXPECT_EQ(pForm->controls[0].kind, WndKind::Static);
}
} // namespace
