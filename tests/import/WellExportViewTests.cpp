// The export as the import view runs it, on the headless backend: the options dialog through its
// controls, and the view's export of the sample database's wells with the save dialog, the options
// dialog and the progress window answered by the test.

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "import/CImportView.h"
#include "import/CLasExportOptionDlg.h"
#include "lasfile/CLas3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Fixture for the options dialog alone. A test queues a script on hooks.dialogScripts, DoModal
// hands it the live dialog, and the script drives the controls through backend.
class ExportOptionsDialog : public testing::Test
{
protected:
    // The dialog's template and strings must be registered before any dialog is created.
    void SetUp() override { RegisterWelvetrixResources(); }

    // Reads what a control shows, which can lag behind the dialog's members until the text is
    // refreshed.
    CString Text(CDialog& d, UINT nId)
    {
        CString s;
        d.GetDlgItemText(nId, s);
        return s;
    }

    // Each test gets its own backend and hooks, so recorded boxes and queued answers never carry
    // over between tests.
    HeadlessBackend backend;
    RecordingUiHooks hooks;
};

TEST_F(ExportOptionsDialog, ShowsTheIntervalAndTheUnevenMark)
{
    CLasExportOptionDlg dlg;
    // A new dialog starts at depth 0 with no uneven mark; the test then sets the values the
    // controls must show.
    EXPECT_EQ(dlg.m_dStartDepth, 0);
    EXPECT_EQ(dlg.m_bUnevenStep, FALSE);
    dlg.m_dStartDepth = 1000;
    dlg.m_dStopDepth = 1234.56;
    dlg.m_dDepthStep = 0.32;
    dlg.m_bUnevenStep = TRUE;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            CString strCaption;
            d.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, "Curve Export Options");
            EXPECT_EQ(Text(d, IDC_EXPORT_START_DEPTH), "1000");
            EXPECT_EQ(Text(d, IDC_EXPORT_STOP_DEPTH), "1234.56");
            EXPECT_EQ(Text(d, IDC_EXPORT_STEP), "0.32");
            // The uneven label has text only while m_bUnevenStep is TRUE, and it is empty
            // otherwise.
            EXPECT_EQ(Text(d, IDC_EXPORT_UNEVEN), "*Uneven Depth Step");
            EXPECT_EQ(Text(d, IDC_EXPORT_STEP_LABEL), "Step:");
            EXPECT_EQ(d.GetDlgItem(IDCANCEL), nullptr);
            // Escape cancels though there is no Cancel button.
            backend.ClickControl(d.GetDlgItemHwnd(IDC_EXPORT_STEP));
            backend.PressKey(VK_ESCAPE);
            return -1;
        });
    // The script returns -1, yet DoModal reports IDCANCEL, so the result comes from the Escape
    // press.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ExportOptionsDialog, IntervalChangeFindsAStepShownWhenTheFocusLeaves)
{
    CLasExportOptionDlg dlg;
    dlg.m_dStopDepth = 100;
    dlg.m_dDepthStep = 0.5;
    dlg.m_bUnevenStep = TRUE;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            // Changing the interval recomputes the step at once: 0.5 does not divide 100.3 (200.6
            // steps), whereas 0.34 does (295 steps), so the mark is cleared.
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STOP_DEPTH), "100.3");
            EXPECT_NEAR(dlg.m_dDepthStep, 0.34, 1e-9);
            EXPECT_FALSE(dlg.m_bUnevenStep);
            EXPECT_EQ(Text(d, IDC_EXPORT_UNEVEN), "");
            EXPECT_EQ(Text(d, IDC_EXPORT_STEP), "0.5"); // not until the focus leaves
            // Moving the focus away from the step edit is what refreshes its text to the
            // recomputed step.
            backend.ClickControl(d.GetDlgItemHwnd(IDC_EXPORT_STEP));
            EXPECT_EQ(Text(d, IDC_EXPORT_STEP), "0.34");

            // Check STEP on a step that does not divide the interval.
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STEP), "0.5");
            backend.ClickControl(d.GetDlgItemHwnd(IDC_EXPORT_CHECK_STEP));
            EXPECT_TRUE(dlg.m_bUnevenStep);
            EXPECT_EQ(Text(d, IDC_EXPORT_UNEVEN), "*Uneven Depth Step");
            // 0.34 divides 100.3 although the binary remainder is a hair below 0.34.
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STEP), "0.34");
            backend.ClickControl(d.GetDlgItemHwnd(IDC_EXPORT_CHECK_STEP));
            EXPECT_FALSE(dlg.m_bUnevenStep);
            EXPECT_EQ(Text(d, IDC_EXPORT_UNEVEN), "");
            // OK closes with the values that were typed and checked, and no message box is shown
            // for these steps.
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            return -1;
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dStopDepth, 100.3);
    EXPECT_DOUBLE_EQ(dlg.m_dDepthStep, 0.34);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ExportOptionsDialog, SmallStepAsksBeforeClosing)
{
    CLasExportOptionDlg dlg;
    dlg.m_dStopDepth = 10;
    dlg.m_dDepthStep = 0.5;
    // Each message box takes the next answer in order. IDNO and IDCANCEL both keep the dialog
    // open, and only IDYES lets OK close it.
    hooks.boxAnswers = {IDNO, IDCANCEL, IDYES};
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            // 0.05 draws the small-step warning, while 0.34 and 0.125 in the other tests do not.
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STEP), "0.05");
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            EXPECT_FALSE(dlg.IsModalEnded());
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            EXPECT_FALSE(dlg.IsModalEnded());
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            EXPECT_TRUE(dlg.IsModalEnded());
            return -1;
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dDepthStep, 0.05);
    // One warning is shown for each OK click.
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text, "Warning: Step value is very small and could produce a very "
                                   "large ASCII output.\nYou may override the step manually.\n\n"
                                   "Continue?\n");
    EXPECT_EQ(hooks.boxes[0].caption, "System Message");
    EXPECT_EQ(hooks.boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL));
}

TEST_F(ExportOptionsDialog, TextThatIsNoNumberKeepsTheDialogOpen)
{
    CLasExportOptionDlg dlg;
    dlg.m_dDepthStep = 0.5;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            // Text with no number blocks OK with a message, and Escape still cancels afterwards.
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STEP), "half");
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            EXPECT_FALSE(dlg.IsModalEnded());
            backend.PressKey(VK_ESCAPE);
            return -1;
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Please enter a number.");
}

// Binary mode keeps the "\r\n" line ends the exporter writes. A file that cannot be opened gives
// an empty string, so the searches below fail rather than crash.
std::string ReadWholeFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Fixture that starts the whole application against the sample database and takes its import view.
// Tests are skipped when the environment has given a reason in whyNot.
class ViewExportTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!World().whyNot.empty())
            GTEST_SKIP() << World().whyNot;
        SettingsForDirectOpen(kSampleDsn, "korvelin");
        // The import form asks for a LAS file when it first shows; none is opened here.
        hooks.filePaths.push_back("");
        ASSERT_TRUE(Start("secret|"));
        // Requests and boxes from start-up are dropped, so the counts below see only the export's
        // own.
        hooks.fileRequests.clear();
        ASSERT_NE(app->m_pImportView, nullptr);
        view = app->m_pImportView;
        hooks.boxes.clear();
        // One folder per test name: the cancelled-save test needs its folder to be empty.
        folder = World().folder + "/export-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
    }

    CImportView* view = nullptr;
    std::string folder;
};

TEST_F(ViewExportTest, ExportOfTheChosenWell)
{
    // The view exports the well and log named in these application fields.
    app->m_strUwi = "100091604920W300";
    app->m_strLog = "MAIN";
    app->m_strWellName = "ANY ET AL OIL WELL #12";
    // A name typed without an extension gets ".LAS".
    hooks.filePaths.push_back((folder + "/sample").c_str());
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            auto& dlg = dynamic_cast<CLasExportOptionDlg&>(d);
            // The dialog opens with the interval and step computed from the well's data: 1669.75
            // to 1670.0 by 0.25.
            EXPECT_DOUBLE_EQ(dlg.m_dStartDepth, 1669.75);
            EXPECT_DOUBLE_EQ(dlg.m_dStopDepth, 1670.0);
            EXPECT_NEAR(dlg.m_dDepthStep, 0.25, 1e-9);
            EXPECT_FALSE(dlg.m_bUnevenStep);
            // With 0.125 the interval holds (1670.0 - 1669.75) / 0.125 = 2 steps, so three rows,
            // the middle one 1669.875 printed as 1669.88.
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STEP), "0.125");
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            return -1;
        });
    // A non-default value, so the check below shows that the export resets this step.
    view->m_dStep = 0.1524;
    // Only texts shown during this export are checked.
    backend.pictureTexts.clear();

    view->ExportWellToLas3();

    EXPECT_TRUE(hooks.boxes.empty());
    // The single request is the save dialog, and its default name is the log name with ".LAS".
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    const UiHooks::FileDialogRequest& request = hooks.fileRequests[0];
    EXPECT_FALSE(request.bOpenFileDialog);
    EXPECT_EQ(request.strFileName, "MAIN.LAS");
    EXPECT_EQ(request.strDefExt, "*.LAS");
    EXPECT_EQ(request.strTitle, "Save LAS File");
    EXPECT_EQ(request.strFilter, "LAS files (*.LAS) |*.LAS||");
    EXPECT_EQ(request.dwFlags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    // The ".LAS" extension was added to the typed name.
    EXPECT_EQ(view->m_strExportPath, (folder + "/sample.LAS").c_str());

    // The progress window showed the well, the tables and the curves, and is gone.
    const auto& texts = backend.pictureTexts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Exporting ANY ET AL OIL WELL #12..."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Exporting table KV_WELL_CORE"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Exporting curves"), texts.end());
    // After the export, the progress window is destroyed and its pointer is cleared.
    EXPECT_TRUE(backend.pictures.empty());
    EXPECT_EQ(view->m_pProgress, nullptr);
    // The options dialog's step was used, and the import screen's step is back at its default.
    EXPECT_DOUBLE_EQ(view->m_dExportStep, 0.125);
    EXPECT_DOUBLE_EQ(view->m_dStep, 0.5);

    const std::string strText = ReadWholeFile(folder + "/sample.LAS");
    // 0.125 shows as 0.12: the two decimals round half to even.
    EXPECT_NE(strText.find("STEP .M              0.12  : STEP\r\n"), std::string::npos);
    EXPECT_NE(strText.find("~Log_Data | Log_Definition\r\n1669.75,123.45,2550.00\r\n"
                           "1669.88,123.45,2550.00\r\n1670.00,123.45,2550.00\r\n"),
              std::string::npos);

    // Reading the file back with the LAS reader must succeed (return 1), and on failure the
    // reader's errors are printed.
    CLas3 las;
    las.InitSections();
    ASSERT_EQ(las.ReadLasFile((folder + "/sample.LAS").c_str()), 1) << las.m_strErrors.GetString();
}

// An empty path cancels the save dialog, so the options dialog never opens and no file is written.
TEST_F(ViewExportTest, CancelledSaveDialogWritesNothing)
{
    app->m_strUwi = "100091604920W300";
    app->m_strLog = "MAIN";
    hooks.filePaths.push_back("");
    view->ExportWellToLas3();
    EXPECT_EQ(hooks.modalCount, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Escape in the options throws away the typed 0.01, but the export still runs, with the computed
// 0.25 step.
TEST_F(ViewExportTest, CancelledOptionsKeepTheComputedInterval)
{
    app->m_strUwi = "100091604920W300";
    app->m_strLog = "MAIN";
    hooks.filePaths.push_back((folder + "/kept.las").c_str());
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            backend.TypeText(d.GetDlgItemHwnd(IDC_EXPORT_STEP), "0.01");
            backend.PressKey(VK_ESCAPE);
            return -1;
        });
    view->ExportWellToLas3();
    EXPECT_NEAR(view->m_dExportStep, 0.25, 1e-9);
    EXPECT_NE(ReadWholeFile(folder + "/kept.las").find("STEP .M              0.25  : STEP\r\n"),
              std::string::npos);
}

TEST_F(ViewExportTest, AllWellsExportEveryWellWithALog)
{
    // Two wells with a log are exported, and each takes one save path and one options script.
    // Returning IDOK accepts the computed options without touching a control.
    for (int i = 0; i < 2; ++i)
    {
        hooks.filePaths.push_back((folder + "/well" + std::to_string(i) + ".las").c_str());
        hooks.dialogScripts.push_back([](CDialog&) -> INT_PTR { return IDOK; });
    }
    view->ExportAllWells();
    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_EQ(hooks.fileRequests.size(), 2u);
    std::vector<std::string> names{std::string(hooks.fileRequests[0].strFileName),
                                   std::string(hooks.fileRequests[1].strFileName)};
    // Sorted because the order in which the wells are exported is not part of what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LAS3.LAS", "MAIN.LAS"}));
    // A well is still selected in the application after the run.
    EXPECT_FALSE(app->m_strUwi.IsEmpty());
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(ReadWholeFile(folder + "/well" + std::to_string(i) + ".las")
                      .find("~VERSION INFORMATION\r\n"),
                  std::string::npos);
}

} // namespace
