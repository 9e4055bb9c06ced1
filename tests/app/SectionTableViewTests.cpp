// The section table on the program's window: each kind of section as the tree selects it, from
// real corpus files, and the list view base's full-row mode.

#include "ViewTestsFrame.h"

using namespace viewtests;

namespace
{
using Row = std::vector<CString>;

class SectionTable : public ViewScreen
{
protected:
    // Drives the table view directly by section key, without going through the tree, so each test
    // can pick any section of the open file.
    void Show(const char* pszKey) { Table()->ShowSection(pszKey); }
    // Rebuilds the rows from the list control on each call, row 0 first, so the result reflects
    // the table at the moment of the call; an empty table gives an empty vector.
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        for (int r = 0; r < TableCtrl().GetItemCount(); ++r)
            rows.push_back(RowTexts(TableCtrl(), r));
        return rows;
    }
    // Reads only column 0 of each row, for tests that check which items a section shows and in
    // what order, without fixing every cell.
    std::vector<CString> FirstCells()
    {
        std::vector<CString> cells;
        for (int r = 0; r < TableCtrl().GetItemCount(); ++r)
            cells.push_back(TableCtrl().GetItemText(r, 0));
        return cells;
    }
};

// Column titles the table has before any section is shown; the first test compares against these.
const std::vector<CString> kInitialColumns{"Name", "Units", "Data", "Desc.", "Data Type"};
// Column titles shared by the value-style sections (version and well).
const std::vector<CString> kValueColumns{"MNEM", "Value", "Units", "Desc.", "Format"};

TEST_F(SectionTable, BeforeASectionIsShownTheTableIsAnEmptyReportWithItsFirstColumns)
{
    // An empty path starts the frame with no file loaded, so the table keeps the columns it was
    // created with and holds no rows.
    StartWith("");
    EXPECT_EQ(ColumnTitles(TableCtrl()), kInitialColumns);
    // Each of the five initial columns, one per entry of kInitialColumns, starts at width 90.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(TableCtrl().GetColumnWidth(c), 90);
    EXPECT_EQ(TableCtrl().GetItemCount(), 0);
    EXPECT_EQ(Table()->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
    // The list control draws its own rows.
    EXPECT_FALSE(Table()->GetFullRowSelect());
    // Both checks hold together: the ListViewEx test below shows that turning full-row select off
    // also clears LVS_OWNERDRAWFIXED.
    EXPECT_FALSE(Table()->GetStyle() & LVS_OWNERDRAWFIXED);
}

TEST_F(SectionTable, ADataSectionShowsOneColumnPerDefinitionAndEveryValue)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    EXPECT_EQ(ColumnTitles(TableCtrl()),
              (Row{"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD"}));
    // Three rows, one per depth step: the first cell falls by 0.125 each row (1670.000, 1669.875,
    // 1669.750), and every cell shows three decimals.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1670.000", "123.450", "2550.000", "0.450", "123.450",
                                         "123.450", "110.200", "105.600"},
                                        {"1669.875", "123.450", "2550.000", "0.450", "123.450",
                                         "123.450", "110.200", "105.600"},
                                        {"1669.750", "123.450", "2550.000", "0.450", "123.450",
                                         "123.450", "110.200", "105.600"}}));
    // Opening the file leaves the ascii data section "a" as the document's current section.
    EXPECT_EQ(Doc()->m_las.m_strSection, "a");
    // The wait cursor was raised at least once while the table filled and is down again
    // afterwards.
    EXPECT_GE(backend.WaitCursorCount(), 1);
    EXPECT_FALSE(backend.IsWaitCursorShown());
}

TEST_F(SectionTable, ALas3DataSectionWithTextAndArrayColumns)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    std::vector<CString> titles = ColumnTitles(TableCtrl());
    // Fifteen columns; index 9 is a text column and index 14 an array column whose title keeps its
    // bracketed element count.
    ASSERT_EQ(titles.size(), 15u);
    EXPECT_EQ(titles[9], "CDES");
    EXPECT_EQ(titles[14], "NMR[5]");
    ASSERT_EQ(TableCtrl().GetItemCount(), 3);
    EXPECT_EQ(TableCtrl().GetItemText(0, 0), "1670.000");
    // Last row, last column: the array column's cell.
    EXPECT_EQ(TableCtrl().GetItemText(2, 14), "17");

    // Switching to another data section replaces both the columns and the rows; text cells such as
    // "Basal Quartz" keep their inner blank.
    Show("tops_data");
    EXPECT_EQ(ColumnTitles(TableCtrl()), (Row{"TOPT", "TOPB", "TOPN"}));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"545.50", "602.00", "Viking"},
                                        {"602.00", "615.00", "Colony"},
                                        {"615.00", "655.00", "Basal Quartz"}}));
}

TEST_F(SectionTable, ADefinitionSectionListsItsLines)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    Show("log_definition");
    // A definition section gets four columns and no Value column, with one row per definition
    // line.
    EXPECT_EQ(ColumnTitles(TableCtrl()), (Row{"MNEM", "Units", "Desc.", "Format"}));
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0], (Row{"DEPT", "M", "DEPTH", "F"}));
    // The Format cell holds the whole format text, such as "E0.00E+00" or "AF;20ms", not only a
    // single letter.
    EXPECT_EQ(rows[8], (Row{"YME", "PA", "YOUNGS MODULES", "E0.00E+00"}));
    EXPECT_EQ(rows[14], (Row{"NMR[5]", "ms", "NMR Echo Array", "AF;20ms"}));
}

TEST_F(SectionTable, AParameterShowsItsLastNumberWithTwoDecimalsUnderAFloatFormat)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    Show("log_parameter");
    // Parameter sections add Value as a fifth column, after Format.
    EXPECT_EQ(ColumnTitles(TableCtrl()), (Row{"MNEM", "Units", "Desc.", "Format", "Value"}));
    std::vector<Row> rows = Rows();
    ASSERT_GE(rows.size(), 9u);
    // An empty Units or Format still gives an empty cell, so every row keeps its five cells.
    EXPECT_EQ(rows[0], (Row{"RUNS", "", "# of Runs for this well.", "", "2"}));
    // Two numbers and FORMAT F: the last one, two decimals.
    EXPECT_EQ(rows[3],
              (Row{"NMAT_Depth[1]", "M", "Neutron Matrix Depth interval", "F", "1500.00"}));
    // A text value; the description is the model's (blanks before the association kept).
    EXPECT_EQ(rows[7][0], "MATR");
    // A text value shows as the file holds it.
    EXPECT_EQ(rows[7][4], "SAND");
    EXPECT_EQ(rows[9][0], "MDEN");
    EXPECT_EQ(rows[9][1], "KG/M3");
    // 2650 shows with no decimals, unlike the two decimals of the F-formatted row 3.
    EXPECT_EQ(rows[9][4], "2650");
}

TEST_F(SectionTable, AParameterWithoutFormatShowsNoDecimalsATextItsWords)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    // In the LAS 2.0 sample the parameter section has the key "p".
    Show("p");
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0][0], "MUD");
    // A value of several words, such as "GEL CHEM", shows whole.
    EXPECT_EQ(rows[0][4], "GEL CHEM");
    // With no format, 36 shows with no decimals and the Format cell stays empty.
    EXPECT_EQ(rows[1], (Row{"BHT", "DEGC", "BOTTOM HOLE TEMPERATURE", "", "36"}));
    EXPECT_EQ(rows[2][4], "200");
    // A zero value shows as "0", not as a blank.
    EXPECT_EQ(rows[6][4], "0");
}

TEST_F(SectionTable, TheVersionSectionShowsItsThreeItems)
{
    struct Case
    {
        const char* pszFile;
        const char* pszVers;
        const char* pszDelimiter;
    };
    // Each case gives the file, the expected VERS value and the expected delimiter: a blank for
    // the 1.2 and 2.0 files, a comma for the 3.0 file.
    for (const Case& c : {Case{"1.2/sample.las", "1", " "}, Case{"2.0/sample_2.0.las", "2", " "},
                          Case{"3.0/las-30a-revised-2010.las", "3", ","}})
    {
        SCOPED_TRACE(c.pszFile);
        // pFrame is null until the first StartWith builds the frame; later cases reuse that frame
        // and only Open the next file.
        if (!pFrame)
            StartWith(CorpusFile(c.pszFile));
        else
            Open(CorpusFile(c.pszFile));
        Show("version");
        EXPECT_EQ(ColumnTitles(TableCtrl()), kValueColumns);
        std::vector<Row> rows = Rows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0][0], "VERS");
        EXPECT_EQ(rows[0][1], c.pszVers);
        EXPECT_EQ(rows[1][0], "WRAP");
        EXPECT_EQ(rows[1][1], "No");
        // The WRAP description is compared with what the header model stored rather than with a
        // literal.
        EXPECT_EQ(rows[1][3], Doc()->m_las.m_pHeader->m_strWrapDescription);
        EXPECT_EQ(rows[2][0], "DLM");
        EXPECT_EQ(rows[2][1], c.pszDelimiter);
    }
    // After the loop the last file opened is the 3.0 one, so the VERS row's description is that
    // file's version text.
    EXPECT_EQ(TableCtrl().GetItemText(0, 3), "CWLS LOG ASCII STANDARD -VERSION 3.0");
}

// Without CTRY and LATI: the fixed items, then X, Y, GDAT and HZCS where read (none here); a
// missing item leaves no gap, every row gets its five cells.
TEST_F(SectionTable, AWellSectionWithoutCountryShowsTheFixedItemsOnly)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    Show("w");
    EXPECT_EQ(ColumnTitles(TableCtrl()), kValueColumns);
    EXPECT_EQ(FirstCells(),
              (Row{"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD", "LOC", "SRVC", "DATE"}));
    std::vector<Row> rows = Rows();
    // Column 2 is Units and column 3 is Desc., in the order of kValueColumns.
    EXPECT_EQ(rows[0][2], "M");
    EXPECT_EQ(rows[0][3], "START DEPTH");
    // A text value with no units and no format still fills all five cells.
    EXPECT_EQ(rows[4], (Row{"COMP", "ANY OIL COMPANY INC.", "", "COMPANY", ""}));
    EXPECT_EQ(rows[9][1], "13-DEC-86");
    EXPECT_EQ(rows[9][3], "LOG DATE");
}

// Numbers read as numbers show exactly what the file holds, in their shortest form: never
// rounded to one decimal ("-0.1" for a step of -0.125 would state a value the file lacks).
TEST_F(SectionTable, WellNumbersShowInTheirShortestExactForm)
{
    struct Case
    {
        const char* pszFile;
        std::vector<Row> values; // MNEM and value of the first four rows
    } cases[] = {
        {"2.0/sample_2.0.las",
         {{"STRT", "1670"}, {"STOP", "1660"}, {"STEP", "-0.125"}, {"NULL", "-999.25"}}},
        {"3.0/las-30a-revised-2010.las",
         {{"STRT", "1670"}, {"STOP", "1669.75"}, {"STEP", "-0.125"}, {"NULL", "-999.25"}}},
    };
    // The first file starts the frame; the loop then Opens each case's file, the first one
    // included, so every case goes through Open.
    StartWith(CorpusFile(cases[0].pszFile));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszFile);
        Open(CorpusFile(c.pszFile));
        Show("well");
        std::vector<Row> rows = Rows();
        // Four rows are enough, because only STRT, STOP, STEP and NULL are compared.
        ASSERT_GE(rows.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ((Row{rows[i][0], rows[i][1]}), c.values[i]);
    }
}

TEST_F(SectionTable, ACanadianWellShowsLatitudeAndTheProvinceGroup)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    Show("well");
    // With CTRY present, 17 items show: CTRY after SRVC, LATI and LONG after DATE, then GDAT and
    // the province group PROV, UWI and LIC.
    EXPECT_EQ(FirstCells(),
              (Row{"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD", "LOC", "SRVC", "CTRY",
                   "DATE", "LATI", "LONG", "GDAT", "PROV", "UWI", "LIC"}));
    std::vector<Row> rows = Rows();
    // For DATE the Format cell holds the date pattern.
    EXPECT_EQ(rows[10], (Row{"DATE", "13/12/1986", "", "LOG DATE", "DD/MM/YYYY"}));
    // LATI shows every digit the file gives.
    EXPECT_EQ(rows[11][1], "34.56789");
    EXPECT_EQ(rows[16], (Row{"LIC", "0123456", "", "LICENSE NUMBER", ""}));
}

TEST_F(SectionTable, AKeyWithABarShowsTheSectionBeforeItNothingAfterAnEmptyTail)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    // Only the part before the bar is taken as the key, so "tops_data" is shown with its three
    // rows.
    Show("tops_data|tops_definition");
    EXPECT_EQ(Table()->m_strShownSection, "tops_data");
    EXPECT_EQ(TableCtrl().GetItemCount(), 3);

    // With an empty part after the bar, the rows are emptied and the columns of tops_data stay.
    Show("tops_data|");
    EXPECT_EQ(TableCtrl().GetItemCount(), 0);
    EXPECT_EQ(ColumnTitles(TableCtrl()), (Row{"TOPT", "TOPB", "TOPN"}));
}

TEST_F(SectionTable, AnUnknownOrOtherSectionEmptiesTheRowsAndKeepsTheColumns)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    // Each key is tried right after "c" is shown, so the columns that must be kept are the curve
    // definition's four; "o" is a section of this file and "no such section" is not.
    for (const char* key : {"o", "no such section"})
    {
        Show("c");
        Show(key);
        EXPECT_EQ(TableCtrl().GetItemCount(), 0) << key;
        EXPECT_EQ(ColumnTitles(TableCtrl()), (Row{"MNEM", "Units", "Desc.", "Format"})) << key;
    }
}

TEST_F(SectionTable, TheInitialUpdateShowsTheSectionTheTreeSelected)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    // ClickSection sets the application's key; WM_INITIALUPDATE sent afterwards makes the table
    // show that key's section.
    ClickSection("core_data[2]");
    Table()->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ(Table()->m_strShownSection, "core_data[2]");
    EXPECT_GT(TableCtrl().GetItemCount(), 0);
}

// Builds a bare CListViewEx on its own frame, outside the ViewScreen fixture; although LVS_ICON is
// requested, the view comes up in report style with full-row select on.
TEST(ListViewEx, TheFullRowModeIsOnFromCreationAndSwitchesTheOwnerDrawnStyle)
{
    RegisterViewTestResources();
    HeadlessBackend backend;
    CFrameWnd* pParent = new CFrameWnd;
    ASSERT_TRUE(pParent->LoadFrame(IDR_VIEWTEST));
    auto* pView = static_cast<CListViewEx*>(RUNTIME_CLASS(CListViewEx)->CreateObject());
    ASSERT_TRUE(
        pView->Create(nullptr, nullptr, WS_CHILD | LVS_ICON, CRect(0, 0, 300, 100), pParent, 1));
    EXPECT_TRUE(pView->GetFullRowSelect());
    EXPECT_EQ(pView->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(pView->GetStyle() & LVS_SHOWSELALWAYS);
    EXPECT_TRUE(pView->GetStyle() & LVS_OWNERDRAWFIXED);

    // SetFullRowSelect returns whether the mode changed: TRUE on the first switch off, FALSE when
    // it is already off, and TRUE on switching back on.
    EXPECT_TRUE(pView->SetFullRowSelect(FALSE));
    EXPECT_FALSE(pView->GetStyle() & LVS_OWNERDRAWFIXED);
    EXPECT_FALSE(pView->SetFullRowSelect(FALSE));
    EXPECT_TRUE(pView->SetFullRowSelect(TRUE));

    // Moving the window to a width of 420 updates m_nClientWidth to match.
    pView->MoveWindow(0, 0, 420, 100);
    EXPECT_EQ(pView->m_nClientWidth, 420);
    pParent->DestroyWindow();
}

TEST(ListViewEx, ShortenToFitCutsFromTheEndAndEndsWithThreeDots)
{
    CListViewEx view;
    // The headless list measures 6 pixels a character.
    struct Case
    {
        const char* pszText;
        int nWidth, nOffset;
        const char* pszExpected;
    };
    const CString strLong('x', 400);
    const CString strLongShort = CString('x', 330) + "...";
    // At 6 px a character, "DEPTH" needs 5×6+4 = 34 px, so it fits width 34 unchanged; at 33,
    // "DE..." would need 34 and "D..." needs 28, so "D..." is kept. "RESI..." needs 46 of 50,
    // while "RESIS..." would need 52. When even "D..." does not fit (24+12 > 5), one character and
    // the dots still remain. 400 x's fit 2400 exactly; at 2000, 330 x's plus dots need 1998 and
    // 331 would need 2004.
    for (const Case& c :
         {Case{"", 10, 4, ""}, Case{"DEPTH", 34, 4, "DEPTH"}, Case{"DEPTH", 33, 4, "D..."},
          Case{"RESISTIVITY", 50, 4, "RESI..."}, Case{"DEPTH", 5, 12, "D..."},
          Case{strLong, 2400, 0, strLong}, Case{strLong, 2000, 0, strLongShort}})
        EXPECT_EQ(view.ShortenToFit(nullptr, c.pszText, c.nWidth, c.nOffset), c.pszExpected)
            << c.pszText;
}
} // namespace
