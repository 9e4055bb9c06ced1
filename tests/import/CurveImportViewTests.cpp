// The curve import as the user runs it: columns dragged onto the curve layers of the sample
// database, Import pressed, the curves stored, the messages shown and the host suite told.

#include "ImportViewTestsFixture.h"
#include "../framework_ddeml/DdeTestSupport.h"
#include "database/CDynaDatabase.h"
#include "database/tables/LogTables.h"
#include "import/CurveImportCore.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{
struct StoredCurve
{
    CString strUnits;
    CString strDepthUnits;
    CString strNullValue;
    CString strRemark;
    std::vector<XYPoint> points;
};

class CurveImportScreen : public ImportScreen
{
protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SelectSection("log_data");
        ChooseDataType(IMPORT_CURVES); // fills the depth column list for the section
        ASSERT_GT(view->m_comboDepthColumn.GetCount(), 0);
        ASSERT_EQ(view->m_listFields.GetItemCount(), 4); // DT, RHOB, NPHI, ILD
        // The sample database lives as long as the test process: curves an earlier test of
        // this process imported are taken out again.
        app->m_pDatabase->ExecuteSQL("DROP TRIGGER IF EXISTS refuse_nphi");
        app->m_pDatabase->ExecuteSQL(
            "DELETE FROM \"KV_DIGITAL_CURVE\" WHERE \"ID\" IN ('NPHI', 'ILD')");
        hooks.boxes.clear();
    }

    std::optional<StoredCurve> ReadCurve(const char* pszId)
    {
        CDigitalCurveSet set;
        set.m_pDatabase = app->m_pDatabase;
        set.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
        set.m_params.AddText(kSampleWell);
        set.m_params.AddText(pszId);
        set.Open(CRecordset::snapshot);
        if (set.IsEOF())
            return std::nullopt;
        return StoredCurve{set.m_UNITS, set.m_DEPTH_UNITS, set.m_NULL_VALUE.m_strText,
                           set.m_REMARK, GetPoints(set.m_DIGITS)};
    }

    void PressImport() { backend.ClickControl(view->GetDlgItem(IDC_IMPORT)->m_hWnd); }
};
} // namespace

TEST_F(CurveImportScreen, MappedCurvesAreStoredAndTheHostIsTold)
{
    // The host suite, as a second process on this test's private DDE folder.
    const std::string strLog = World().folder + "/host.log";
    const std::string strReady = World().folder + "/host.ready";
    ddetest::ChildProcess host;
    ASSERT_TRUE(host.Start({DDE_TEST_HOST, "--log", strLog, "--ready", strReady}));
    ASSERT_TRUE(ddetest::WaitForFile(strReady, 10000)) << "test host did not start";

    DragColumn(1, 0); // DT onto its layer, which has a stored curve
    DragColumn(3, 2); // NPHI onto its layer, which has none
    RightClickField(0, ID_SWITCH_ACTION); // DT: Replace
    ASSERT_EQ(view->m_listFields.GetItemText(0, 3), "Replace");
    view->SetDlgItemText(IDC_TOP_DEPTH, "1669.8"); // leaves out the file's last row
    PressImport();

    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Finished Import");
    EXPECT_EQ(hooks.boxes[0].caption, "Import Curves");
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "");

    // The file's depths decrease; the curves are stored ascending.
    const auto dt = ReadCurve("DT");
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->points, (std::vector<XYPoint>{{1669.875, 123.45}, {1670.0, 123.45}}));
    EXPECT_EQ(dt->strUnits, "US/M");
    EXPECT_EQ(dt->strRemark, "Sample curve"); // the stored row's other columns stay

    const auto nphi = ReadCurve("NPHI");
    ASSERT_TRUE(nphi);
    EXPECT_EQ(nphi->points, (std::vector<XYPoint>{{1669.875, 0.45}, {1670.0, 0.45}}));
    EXPECT_EQ(nphi->strUnits, "V/V");
    EXPECT_EQ(nphi->strNullValue, "-999.25"); // the file's NULL: its null samples stay nulls
    EXPECT_EQ(nphi->strRemark, "N/A");
    EXPECT_FALSE(nphi->strDepthUnits.IsEmpty());

    EXPECT_FALSE(ReadCurve("ILD")) << "an unmapped layer gets no curve";

    const std::string strRequest = std::string("request\tREFRESH\tUWI ") + kSampleWell + "\t1";
    ddetest::ServeDdeUntil(
        [&]
        {
            for (const std::string& line : ddetest::ReadLines(strLog))
                if (line == strRequest)
                    return true;
            return false;
        },
        10000);
    const std::vector<std::string> lines = ddetest::ReadLines(strLog);
    EXPECT_NE(std::find(lines.begin(), lines.end(), strRequest), lines.end());
}

TEST_F(CurveImportScreen, FailingCurveIsShownAndTheOthersAreWritten)
{
    // The database refuses NPHI; DT before it and ILD after it in the file are still written.
    app->m_pDatabase->ExecuteSQL(
        "CREATE TRIGGER refuse_nphi BEFORE INSERT ON \"KV_DIGITAL_CURVE\" WHEN NEW.\"ID\" = "
        "'NPHI' BEGIN SELECT RAISE(ABORT, 'curve refused'); END");
    DragColumn(1, 0); // DT
    DragColumn(3, 2); // NPHI, refused
    DragColumn(7, 3); // ILD
    PressImport();

    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].caption, "System Information");
    EXPECT_NE(hooks.boxes[0].text.Find("curve refused"), -1);
    EXPECT_EQ(hooks.boxes[1].text,
              "Import Failed.\nCurves stored: DT, ILD\nCurves not stored: NPHI");
    EXPECT_TRUE(ReadCurve("DT"));
    EXPECT_FALSE(ReadCurve("NPHI"));
    const auto ild = ReadCurve("ILD");
    ASSERT_TRUE(ild);
    EXPECT_EQ(ild->points.size(), 3u);
}

TEST_F(CurveImportScreen, UnmappedCurvesAreSkippedInTheStatusBar)
{
    DragColumn(1, 0); // DT only
    backend.statusTexts.clear();
    PressImport();

    CLas3& las = dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument())->m_las;
    std::vector<CString> expected;
    for (int nColumn = 2; nColumn < las.GetColumnCount("log_data"); ++nColumn)
        expected.push_back("skipping curve " + las.GetColumnMnemonic("log_data", nColumn));
    ASSERT_GE(expected.size(), 3u);
    std::vector<CString> skipped;
    for (const CString& strText : backend.statusTexts)
        if (strText.Left(15) == "skipping curve ")
            skipped.push_back(strText);
    EXPECT_EQ(skipped, expected) << "each unmapped column but the depth column, in file order";
    ASSERT_FALSE(backend.statusTexts.empty());
    EXPECT_EQ(backend.statusTexts.back(), "") << "the pane is emptied at the end";
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Finished Import");
}

TEST_F(CurveImportScreen, WithoutADepthColumnNothingIsWritten)
{
    DragColumn(3, 2); // NPHI
    view->m_comboDepthColumn.SetCurSel(-1);
    PressImport();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Choose the curve depth column before importing curves.");
    EXPECT_FALSE(ReadCurve("NPHI"));
}

TEST_F(CurveImportScreen, WithoutAWellNothingHappens)
{
    DragColumn(3, 2);
    app->m_strUwi = "NO LAS FILE SELECTED";
    PressImport();
    EXPECT_TRUE(hooks.boxes.empty());
    app->m_strUwi = kSampleWell;
    EXPECT_FALSE(ReadCurve("NPHI"));
}

// A depth chosen in one data section never reads another section's column: here COREB of the
// core data would have been column 1 (DT) of the log data.
TEST_F(CurveImportScreen, DepthChosenInAnotherSectionIsNotUsedAsAnIndex)
{
    SelectSection("core_data[1]");
    view->m_comboDepthColumn.SetCurSel(1); // COREB
    SelectSection("log_data");
    DragColumn(3, 2); // NPHI
    PressImport();
    ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.boxes[0].text.GetString();
    EXPECT_EQ(hooks.boxes[0].text, "Finished Import");
    const auto nphi = ReadCurve("NPHI");
    ASSERT_TRUE(nphi);
    EXPECT_EQ(nphi->points,
              (std::vector<XYPoint>{{1669.75, 0.45}, {1669.875, 0.45}, {1670.0, 0.45}}));
}

// Nothing to import from is said in words of its own, not as a missing depth column.
TEST_F(CurveImportScreen, SectionWithoutCurvesSaysSo)
{
    for (const char* pszSection : {"log_parameter", "log_definition", "well", "version"})
    {
        SCOPED_TRACE(pszSection);
        SelectSection(pszSection);
        hooks.boxes.clear();
        PressImport();
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Choose a data section of the LAS file before importing curves.");
        EXPECT_EQ(hooks.boxes[0].caption, "Import Curves");
    }
}

TEST_F(AppTest, CurveImportWithoutAFileSaysSo)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    hooks.filePaths.push_back(""); // the start asks for a LAS file: Cancel
    ASSERT_TRUE(Start("secret|"));
    CImportView* view = app->m_pImportView;
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDataType(), IMPORT_CURVES);
    hooks.boxes.clear();
    backend.ClickControl(view->GetDlgItem(IDC_IMPORT)->m_hWnd);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Open a LAS file before importing curves.");
    EXPECT_EQ(hooks.boxes[0].caption, "Import Curves");
    EXPECT_EQ(hooks.boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
}
