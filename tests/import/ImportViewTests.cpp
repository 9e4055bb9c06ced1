// The import form on the sample database: what each data type shows, the LAS column list of each
// kind of section, the right-click commands, help and Import without a data type.

#include "ImportViewTestsFixture.h"
#include "app/CWelvetrixView.h"
#include "database/CDynaDatabase.h"
#include "database/tables/CoreTables.h"
#include "database/tables/WellTables.h"
#include "tests/support/QueryRows.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
struct DataTypeCase
{
    int nType;
    const char* pszTable;
    std::vector<CString> titles;
    std::vector<CString> excluded;
    std::vector<CString> required;
    std::vector<UINT> shown;
    std::function<std::unique_ptr<CExtRecordset>()> makeSet;
};

const UINT kAllOptional[] = {
    IDC_DEPTH_COLUMN_LABEL, IDC_DEPTH_COLUMN, IDC_GROUP_LABEL, IDC_GROUP,
    IDC_TEST_NO_LABEL,      IDC_TEST_NO,      IDC_TOP_LABEL,   IDC_BASE_LABEL,
    IDC_STEP_LABEL,         IDC_TOP_DEPTH,    IDC_BASE_DEPTH,  IDC_STEP,
    IDC_APPEND_CHECK};

template <class T> std::function<std::unique_ptr<CExtRecordset>()> Make()
{
    return [] { return std::make_unique<T>(); };
}
} // namespace

TEST_F(ImportScreen, StartsOnCurvesWithTheLayersOfTheChosenLog)
{
    EXPECT_EQ(app->m_pImportView, view);
    EXPECT_EQ(app->m_pFormView, view);
    EXPECT_EQ(app->m_strLog, "MAIN");
    EXPECT_EQ(app->m_strUwi, kSampleWell);

    // The data types are a fixed list nobody types into, Curves selected.
    ASSERT_EQ(view->m_comboDataType.GetCount(), 9);
    const char* const apszTypes[] = {
        "Curves", "Survey Group",        "Surveys",          "Formations", "Cores", "DST Job",
        "DST",    "Sample Descriptions", "Core Descriptions"};
    for (int i = 0; i < 9; ++i)
    {
        CString strItem;
        view->m_comboDataType.GetLBText(i, strItem);
        EXPECT_EQ(strItem, apszTypes[i]);
    }
    EXPECT_EQ(view->m_comboDataType.GetStyle() & CBS_DROPDOWNLIST, CBS_DROPDOWNLIST);
    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_TRUE(view->IsCurveType());
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "MAIN");

    EXPECT_EQ(Titles(view->m_listFields),
              (std::vector<CString>{"Curve Layer ID", "Existing ID", "Mapped ID", "Action"}));
    EXPECT_EQ(Column(view->m_listFields, 0), (std::vector<CString>{"DT", "RHOB", "NPHI", "ILD"}));
    EXPECT_EQ(Column(view->m_listFields, 1), (std::vector<CString>{"DT", "RHOB", "NPHI", "ILD"}));
    EXPECT_EQ(Column(view->m_listFields, 3),
              (std::vector<CString>{"Append", "Append", "Append", "Append"}));
    for (int i = 0; i < view->m_listFields.GetItemCount(); ++i)
    {
        EXPECT_EQ(view->m_listFields.GetItemImage(i), 6);
        EXPECT_FALSE(Ticked(view->m_listFields, i));
    }
    EXPECT_EQ(view->m_arrMapLasNames.GetSize(), 4);

    for (UINT nID : {IDC_DEPTH_COLUMN_LABEL, IDC_DEPTH_COLUMN, IDC_TOP_LABEL, IDC_BASE_LABEL,
                     IDC_STEP_LABEL, IDC_TOP_DEPTH, IDC_BASE_DEPTH, IDC_STEP, IDC_APPEND_CHECK})
        EXPECT_TRUE(Shown(nID)) << nID;
    for (UINT nID : {IDC_GROUP_LABEL, IDC_GROUP, IDC_TEST_NO_LABEL, IDC_TEST_NO})
        EXPECT_FALSE(Shown(nID)) << nID;

    // The interval comes from the file, top and base put in order.
    EXPECT_DOUBLE_EQ(view->m_dTop, 1669.75);
    EXPECT_DOUBLE_EQ(view->m_dBase, 1670.0);
    EXPECT_DOUBLE_EQ(view->m_dStep, -0.125);
    EXPECT_DOUBLE_EQ(view->m_dLasNull, -999.25);
    CString strTop;
    view->GetDlgItemText(IDC_TOP_DEPTH, strTop);
    EXPECT_EQ(atof(strTop), 1669.75);
    EXPECT_EQ(static_cast<CButton*>(view->GetDlgItem(IDC_APPEND_CHECK))->GetCheck(), BST_CHECKED);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ImportScreen, EachDataTypeShowsItsControlsAndTargetFieldsWithTheRequiredOnesMarked)
{
    const std::vector<CString> field{"Field", "LAS"};
    const std::vector<CString> data{"Data Field", "Mapped to"};
    const DataTypeCase cases[] = {
        {IMPORT_SURVEY_GROUP,
         "KV_DIRECTIONAL_SURVEY",
         field,
         {"UWI"},
         {"ID"},
         {},
         Make<CDirSurveySet>()},
        {IMPORT_SURVEYS,
         "KV_DIRECTIONAL_SURVEY_POINT",
         field,
         {"UWI", "ALIGNMENT", "MISRUN", "POSX", "DISPLAY_DEPTH", "E_W_DIR", "N_S_DIR",
          "DERIVED_IND"},
         {"MEASURED_DEPTH"},
         {IDC_GROUP_LABEL, IDC_GROUP},
         Make<CDirSurveyPointSet>()},
        {IMPORT_FORMATIONS,
         "KV_FORMATION",
         data,
         {"UWI", "ID", "ALIGNMENT", "POSX", "DISPLAY_DEPTH", "SEQ_NO", "DISPLAY_TYPE"},
         {"FORMATION"},
         {},
         Make<CFormationSet>()},
        {IMPORT_CORES,
         "KV_WELL_CORE",
         field,
         {"UWI"},
         {"ID", "TOP_DEPTH", "BASE_DEPTH", "RECOVERED_AMOUNT"},
         {},
         Make<CWellCoreSet>()},
        {IMPORT_DST_JOB,
         "KV_WELL_FORMATION_TEST",
         data,
         {"UWI"},
         {"TEST_TYPE", "TOP_DEPTH", "RUN_NO", "TEST_NO"},
         {},
         Make<CWellTestSet>()},
        {IMPORT_DST,
         "KV_WELL_TEST_PERIOD",
         data,
         {"UWI"},
         {"PERIOD_OBS_NO", "TEST_TYPE"},
         {IDC_GROUP_LABEL, IDC_GROUP, IDC_TEST_NO_LABEL, IDC_TEST_NO},
         Make<CWellTestPeriodSet>()},
        {IMPORT_SAMPLE_DESCRIPTIONS,
         "KV_GEOLOGY_DESC_TEXT",
         data,
         {"UWI", "DESC_TYPE"},
         {"TOP_DEPTH", "BASE_DEPTH", "HEADING"},
         {},
         Make<CGeologyDescTextSet>()},
        {IMPORT_CORE_DESCRIPTIONS,
         "KV_GEOLOGY_DESC_TEXT",
         data,
         {"UWI", "DESC_TYPE"},
         {"TOP_DEPTH", "BASE_DEPTH", "HEADING"},
         {},
         Make<CGeologyDescTextSet>()},
    };
    for (const DataTypeCase& c : cases)
    {
        SCOPED_TRACE(c.nType);
        view->m_arrKeyColumns.Add("LEFT OVER");
        ChooseDataType(c.nType);
        EXPECT_TRUE(hooks.boxes.empty())
            << (hooks.boxes.empty() ? "" : hooks.boxes[0].text.GetString());
        EXPECT_EQ(view->GetDataType(), c.nType);
        EXPECT_FALSE(view->IsCurveType());
        EXPECT_EQ(view->m_strTargetTable, c.pszTable);
        EXPECT_EQ(view->m_arrKeyColumns.GetSize(), 0);
        for (UINT nID : kAllOptional)
            EXPECT_EQ(Shown(nID), std::find(c.shown.begin(), c.shown.end(), nID) != c.shown.end())
                << nID;

        EXPECT_EQ(Titles(view->m_listFields), c.titles);
        // The record class's columns in bind order, less the excluded ones.
        std::vector<CString> expected;
        for (const ColumnDesc& d : c.makeSet()->GetColumnDescs())
            if (std::find(c.excluded.begin(), c.excluded.end(), CString(d.pszName)) ==
                c.excluded.end())
                expected.push_back(d.pszName);
        EXPECT_EQ(Column(view->m_listFields, 0), expected);
        for (int i = 0; i < view->m_listFields.GetItemCount(); ++i)
        {
            const CString strField = view->m_listFields.GetItemText(i, 0);
            const bool bRequired =
                std::find(c.required.begin(), c.required.end(), strField) != c.required.end();
            EXPECT_EQ(view->m_listFields.GetItemImage(i), bRequired ? 0 : 6)
                << strField.GetString();
            EXPECT_FALSE(Ticked(view->m_listFields, i));
        }
        for (const CString& strRequired : c.required)
            EXPECT_NE(RowOf(view->m_listFields, strRequired), -1) << strRequired.GetString();
    }
}

TEST_F(ImportScreen, SurveysAndTestPeriodsOfferTheWellsGroupsRunsAndTests)
{
    ChooseDataType(IMPORT_SURVEYS);
    CString strLabel;
    view->GetDlgItemText(IDC_GROUP_LABEL, strLabel);
    EXPECT_EQ(strLabel, "Choose Survey Group:");
    ASSERT_EQ(view->m_comboGroup.GetCount(), 1);
    EXPECT_EQ(view->m_comboGroup.GetCurSel(), 0);
    CString strItem;
    view->m_comboGroup.GetLBText(0, strItem);
    EXPECT_EQ(strItem, "SURVEY 1");
    // Choosing a survey group does not look it up as a test run.
    view->m_comboTestNo.AddString("untouched");
    backend.SelectComboItem(view->m_comboGroup.m_hWnd, 0);
    EXPECT_EQ(view->m_comboTestNo.GetCount(), 1);

    ChooseDataType(IMPORT_DST);
    view->GetDlgItemText(IDC_GROUP_LABEL, strLabel);
    EXPECT_EQ(strLabel, "Choose Run#:");
    ASSERT_EQ(view->m_comboGroup.GetCount(), 1);
    view->m_comboGroup.GetLBText(0, strItem);
    EXPECT_EQ(strItem, "1");
    ASSERT_EQ(view->m_comboTestNo.GetCount(), 1);
    EXPECT_EQ(view->m_comboTestNo.GetCurSel(), 0);
    view->m_comboTestNo.GetLBText(0, strItem);
    EXPECT_EQ(strItem, "1");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ImportScreen, WellWithoutGroupsOrRunsSaysSoEachTime)
{
    app->m_strUwi = kOtherWell;
    app->m_strLog = "LAS3";
    view->UpdateAndRefresh();
    EXPECT_EQ(view->m_listFields.GetItemCount(), 0) << "LAS3 has no curve layers";

    ChooseDataType(IMPORT_SURVEYS);
    ChooseDataType(IMPORT_FORMATIONS);
    ChooseDataType(IMPORT_SURVEYS);
    ChooseDataType(IMPORT_DST);
    ASSERT_EQ(hooks.boxes.size(), 3u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(hooks.boxes[i].text,
                  "There are currently no directional survey groups defined for this well\n"
                  "Please create a survey group to import into first.");
        EXPECT_EQ(hooks.boxes[i].caption, "System Message");
        EXPECT_EQ(hooks.boxes[i].type & MB_ICONERROR, MB_ICONERROR);
    }
    EXPECT_EQ(hooks.boxes[2].text, "There are currently no test runs defined for this well\n"
                                   "Please create a test run to import into first.");
    EXPECT_EQ(hooks.boxes[2].caption, "System Message");
    EXPECT_EQ(view->m_comboTestNo.GetCount(), 0);
}

TEST_F(ImportScreen, WithoutAChosenLogTheRefreshKeepsTheFieldListButASectionChoiceRebuildsIt)
{
    ChooseDataType(IMPORT_CORES);
    const std::vector<CString> cores = Column(view->m_listFields, 0);
    app->m_strLog.Empty();
    app->m_strUwi.Empty();
    ChooseDataType(IMPORT_FORMATIONS);
    EXPECT_EQ(Column(view->m_listFields, 0), cores) << "the refresh leaves the list as it was";

    SelectSection("tops_data");
    EXPECT_NE(RowOf(view->m_listFields, "FORMATION"), -1);
    EXPECT_EQ(RowOf(view->m_listFields, "RECOVERED_AMOUNT"), -1);

    ChooseDataType(IMPORT_CURVES);
    SelectSection("log_data");
    EXPECT_EQ(view->m_listFields.GetItemCount(), 0) << "no log, no layers";
    EXPECT_EQ(view->m_arrMapLasNames.GetSize(), 0);
}

TEST_F(ImportScreen, LasColumnListShowsDefinitionsParametersOrWellItemsBySection)
{
    SelectSection("log_data");
    EXPECT_EQ(Titles(view->m_listLasColumns), (std::vector<CString>{"Name", "Desc", "Units."}));
    EXPECT_EQ(view->m_listLasColumns.GetColumnWidth(1), 200);
    std::vector<CString> names = Column(view->m_listLasColumns, 0);
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<CString>(names.begin(), names.begin() + 3),
              (std::vector<CString>{"DEPT", "DT", "RHOB"}));
    EXPECT_EQ(view->m_listLasColumns.GetItemText(1, 1), "SONIC TRANSIT TIME");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(1, 2), "US/M");
    EXPECT_EQ(view->m_listLasColumns.GetItemImage(1), 6);
    // The depth column list follows the data section's definitions.
    ASSERT_EQ(view->m_comboDepthColumn.GetCount(), static_cast<int>(names.size()));
    EXPECT_EQ(view->m_comboDepthColumn.GetCurSel(), 0);

    SelectSection("core_definition");
    EXPECT_EQ(Column(view->m_listLasColumns, 0), (std::vector<CString>{"CORET", "COREB", "CDES"}));

    SelectSection("log_parameter");
    names = Column(view->m_listLasColumns, 0);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "RUNS");

    // A section of no known kind leaves the list as it was.
    SelectSection("no such section");
    EXPECT_EQ(Column(view->m_listLasColumns, 0), names);

    SelectSection("well");
    EXPECT_EQ(Titles(view->m_listLasColumns),
              (std::vector<CString>{"MNEM", "Value", "Units.", "Desc.", "Format."}));
    EXPECT_EQ(
        Column(view->m_listLasColumns, 0),
        (std::vector<CString>{"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD", "LOC", "SRVC",
                              "CTRY", "DATE", "LATI", "LONG", "GDAT", "PROV", "UWI", "LIC"}));
    // A value read as a number is written exactly, never rounded to one decimal.
    EXPECT_EQ(view->m_listLasColumns.GetItemText(0, 1), "1670");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(1, 1), "1669.75");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(2, 1), "-0.125");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(3, 1), "-999.25");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(4, 1), "ANY OIL COMPANY INC.");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(0, 2), "M");
    EXPECT_EQ(view->m_listLasColumns.GetItemText(10, 4), "DD/MM/YYYY");
}

TEST_F(ImportScreen, RightClickRemovesAMappingAndGivesARequiredFieldItsMarkBack)
{
    ChooseDataType(IMPORT_FORMATIONS);
    SelectSection("tops_data");
    const int nFormation = RowOf(view->m_listFields, "FORMATION");
    const int nTopMd = RowOf(view->m_listFields, "LOG_TOP_MD");
    ASSERT_GE(nFormation, 0);
    ASSERT_GE(nTopMd, 0);
    DragColumn(2, nFormation); // TOPN
    DragColumn(0, nTopMd);     // TOPT
    EXPECT_EQ(view->m_listFields.GetItemText(nFormation, 1), "TOPN");
    EXPECT_EQ(view->m_listFields.GetItemImage(nFormation), 5);
    EXPECT_EQ(view->m_listLasColumns.GetItemImage(2), 1);

    RightClickField(nFormation, ID_REMOVE_CURVE_MAPPING);
    ASSERT_EQ(hooks.menus.size(), 1u);
    EXPECT_EQ(hooks.menus[0].items.size(), 2u);
    EXPECT_EQ(hooks.menus[0].items[0].strText, "Remove Curve Mapping");
    EXPECT_EQ(hooks.menus[0].items[1].strText, "Switch Action");
    EXPECT_EQ(view->m_listFields.GetItemImage(nFormation), 0);
    EXPECT_EQ(view->m_listFields.GetItemText(nFormation, 1), "");
    EXPECT_EQ(view->m_listLasColumns.GetItemImage(2), 6);
    EXPECT_FALSE(Ticked(view->m_listLasColumns, 2));

    RightClickField(nTopMd, ID_REMOVE_CURVE_MAPPING);
    EXPECT_EQ(view->m_listFields.GetItemImage(nTopMd), 6);
    EXPECT_EQ(view->m_listLasColumns.GetItemImage(0), 6);

    // Nothing to remove from an unmapped row; Switch Action is for curves only.
    const int nRows = view->m_listFields.GetItemCount();
    RightClickField(nFormation, ID_REMOVE_CURVE_MAPPING);
    RightClickField(nTopMd, ID_SWITCH_ACTION);
    EXPECT_EQ(view->m_listFields.GetItemCount(), nRows);
    EXPECT_EQ(view->m_listFields.GetItemImage(nFormation), 0);
    EXPECT_EQ(view->m_listFields.GetItemImage(nTopMd), 6);
}

TEST_F(ImportScreen, CurveLayersSwitchActionAndLoseTheirMappingByRightClick)
{
    SelectSection("log_data");
    ASSERT_EQ(view->m_listFields.GetItemCount(), 4);
    // A layer without a stored curve.
    view->m_listFields.SetItemText(3, 1, "");
    DragColumn(1, 0); // DT onto the DT layer
    DragColumn(3, 3); // NPHI onto the layer without a curve
    EXPECT_EQ(view->m_listFields.GetItemImage(0), 5);
    EXPECT_EQ(view->m_listFields.GetItemText(0, 2), "DT");
    EXPECT_EQ(view->m_listFields.GetItemImage(3), 4);
    EXPECT_EQ(view->m_listFields.GetItemText(3, 1), "NPHI");

    RightClickField(0, ID_SWITCH_ACTION);
    EXPECT_EQ(view->m_listFields.GetItemText(0, 3), "Replace");
    EXPECT_EQ(view->m_listFields.GetItemImage(0), 3);
    RightClickField(0, ID_SWITCH_ACTION);
    EXPECT_EQ(view->m_listFields.GetItemText(0, 3), "Append");
    EXPECT_EQ(view->m_listFields.GetItemImage(0), 5);

    RightClickField(3, ID_REMOVE_CURVE_MAPPING);
    EXPECT_EQ(view->m_listFields.GetItemImage(3), 6);
    EXPECT_EQ(view->m_listFields.GetItemText(3, 1), "")
        << "the existing ID was only the dropped name";
    EXPECT_EQ(view->m_listFields.GetItemText(3, 2), "");
    EXPECT_EQ(view->m_listLasColumns.GetItemImage(3), 6);

    // The append box sets the action of every layer.
    backend.ClickControl(view->GetDlgItem(IDC_APPEND_CHECK)->m_hWnd);
    EXPECT_FALSE(view->m_bAppend);
    EXPECT_EQ(Column(view->m_listFields, 3),
              (std::vector<CString>{"Replace", "Replace", "Replace", "Replace"}));
}

TEST_F(ImportScreen, ImportWithoutADataTypeOnlySaysSo)
{
    view->m_comboDataType.SetCurSel(-1);
    backend.ClickControl(view->GetDlgItem(IDC_IMPORT)->m_hWnd);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Please choose a data type to import.");
    EXPECT_EQ(hooks.boxes[0].caption, "System Message");
}

TEST_F(ImportScreen, HelpShowsTheTopicOfTheDataType)
{
    const char* const apszTopics[] = {"#t>",   "#nnn>", "#ppp>", "#lll>", "#rrr>",
                                      "#ttt>", "#vvv>", "#xxx>", "#zzz>"};
    app->m_strUwi = kOtherWell; // no survey groups or runs: their boxes only add noise
    for (int nType = 0; nType < 9; ++nType)
    {
        view->m_comboDataType.SetCurSel(nType);
        hooks.helpTopics.clear();
        view->SendMessage(WM_HELP, 0, 0);
        ASSERT_EQ(hooks.helpTopics.size(), 1u);
        EXPECT_EQ(hooks.helpTopics[0],
                  CString("::/Chapter One-File Menu.htm") + apszTopics[nType] + "Brindlecap Help");
    }
}

// The file chosen in the dialog the form opens at start-up fills the screen at once.
class ImportScreenAtStart : public AppTest
{
};

TEST_F(ImportScreenAtStart, FileChosenAtStartUpShowsTheCurveScreen)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    hooks.filePaths.push_back(CorpusFile("3.0/las-30a-revised-2010.las").c_str());
    ASSERT_TRUE(Start("secret|"));
    CImportView* view = app->m_pImportView;
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(view->m_listFields.GetItemCount(), 4);
    EXPECT_TRUE(view->GetDlgItem(IDC_DEPTH_COLUMN)->IsWindowVisible());
    EXPECT_DOUBLE_EQ(view->m_dBase, 1670.0);
}

// Every open shows the file that is open: a section the new file lacks is neither shown in the
// table nor listed in the LAS column list under the new file's name. The form starts on Curves,
// whatever data type was chosen for the file before.
struct SecondOpenCase
{
    const char* pszName;
    const char* pszShownBefore; // the section clicked in the first file
    const char* pszSecondFile;  // an import fixture
    CString strKeyAfter;        // the section shown after the second open ("" none)
    std::vector<CString> tableTitles;
    std::vector<CString> lasNames;
};

class ImportScreenSecondOpen : public ImportScreen,
                               public testing::WithParamInterface<SecondOpenCase>
{
};

TEST_P(ImportScreenSecondOpen, ShowsOnlyTheNewFile)
{
    const SecondOpenCase& c = GetParam();
    auto* pTree = dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0));
    ASSERT_NE(pTree, nullptr);
    CTreeCtrl& tree = pTree->GetTreeCtrl();
    for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h).CompareNoCase(c.pszShownBefore) == 0)
            backend.Click(HeadlessBackend::TreeItemPoint(tree.m_hWnd, h));
    ASSERT_EQ(app->m_strSectionKey, c.pszShownBefore);
    ASSERT_GT(view->m_listLasColumns.GetItemCount(), 0);
    ChooseDataType(IMPORT_CORES);

    hooks.filePaths.push_back(
        (std::string(WELVETRIX_IMPORT_FIXTURES) + "/" + c.pszSecondFile).c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_TRUE(hooks.boxes.empty());

    EXPECT_EQ(app->m_strSectionKey, c.strKeyAfter);
    HTREEITEM hSelected = tree.GetSelectedItem();
    EXPECT_EQ(hSelected ? tree.GetItemText(hSelected).MakeLower() : CString(), c.strKeyAfter);
    CListCtrl& table = app->m_pSectionView->GetListCtrl();
    EXPECT_EQ(Titles(table), c.tableTitles);
    if (c.strKeyAfter.IsEmpty())
    {
        EXPECT_EQ(table.GetItemCount(), 0);
    }
    EXPECT_EQ(Column(view->m_listLasColumns, 0), c.lasNames);
    // The form is back on Curves, and so is its field list.
    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(Titles(view->m_listFields),
              (std::vector<CString>{"Curve Layer ID", "Existing ID", "Mapped ID", "Action"}));
    if (c.lasNames.empty())
    {
        EXPECT_EQ(view->m_comboDepthColumn.GetCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportScreenSecondOpen,
    testing::Values(
        // No section of the first file and no data section: the views are emptied.
        SecondOpenCase{"CoreOnlyAfterLogData",
                       "log_data",
                       "empty_core_data.las",
                       "",
                       {"Name", "Units", "Data", "Desc.", "Data Type"},
                       {}},
        // The new file has the section shown: the tree marks it and the views show this file's.
        SecondOpenCase{"SameSectionInTheNewFile",
                       "core_data[1]",
                       "record_import.las",
                       "core_data[1]",
                       {"CID", "CORET", "COREB", "CREC", "CREM"},
                       {"CID", "CORET", "COREB", "CREC", "CREM"}}),
    [](const testing::TestParamInfo<SecondOpenCase>& info) { return info.param.pszName; });

// File New (Ctrl+N) gives the screen of the start-up again: the file is closed in every view, the
// form shows Curves with the chosen log's layers from its top, the dialog for a file comes up
// where the closed file was, and Import says why there is nothing to import.
TEST_F(ImportScreen, FileNewShowsTheEmptyDocumentInEveryView)
{
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 450); // the form scrolls up and down; Import shows at its top
    CTreeCtrl& tree = dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    CListCtrl& table = app->m_pSectionView->GetListCtrl();
    ChooseDataType(IMPORT_FORMATIONS);
    SelectSection("tops_data");
    DragColumn(2, RowOf(view->m_listFields, "FORMATION")); // TOPN
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_GT(view->GetScrollPosition().y, 0);
    ASSERT_GT(table.GetItemCount(), 0);
    const std::string file = CorpusFile("3.0/las-30a-revised-2010.las");

    hooks.filePaths.push_back(""); // the form asks for a file, as at start-up: Cancel
    ASSERT_TRUE(frame->TranslateAccelerator('N', FCONTROL));

    EXPECT_TRUE(hooks.boxes.empty());
    auto* pDoc = dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(pDoc->m_las.GetFilePath().IsEmpty());
    EXPECT_EQ(pDoc->m_las.GetSectionCount(), 0);
    CString strCaption;
    frame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, " - Welvetrix");

    const HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_EQ(tree.GetItemText(hRoot), "Las File Name Missing");
    EXPECT_EQ(tree.GetChildItem(hRoot), nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(hRoot), nullptr);
    EXPECT_TRUE(app->m_strSectionKey.IsEmpty());
    EXPECT_EQ(Titles(table), (std::vector<CString>{"Name", "Units", "Data", "Desc.", "Data Type"}));
    EXPECT_EQ(table.GetItemCount(), 0);

    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(Titles(view->m_listFields),
              (std::vector<CString>{"Curve Layer ID", "Existing ID", "Mapped ID", "Action"}));
    EXPECT_EQ(Column(view->m_listFields, 0), (std::vector<CString>{"DT", "RHOB", "NPHI", "ILD"}));
    EXPECT_EQ(Column(view->m_listFields, 2), (std::vector<CString>{"", "", "", ""}));
    EXPECT_EQ(view->m_listLasColumns.GetItemCount(), 0);
    EXPECT_EQ(view->m_comboDepthColumn.GetCount(), 0);
    EXPECT_TRUE(Shown(IDC_TOP_DEPTH));
    EXPECT_FALSE(Shown(IDC_GROUP));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    EXPECT_EQ(hooks.fileRequests[0].strInitialDir,
              CString(std::filesystem::path(file).parent_path().c_str()));

    backend.ClickControl(view->GetDlgItem(IDC_IMPORT)->m_hWnd);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Open a LAS file before importing curves.");

    // Without a chosen log (none in the settings either) the field list still follows the data
    // type: the columns of Curves, without layers.
    ChooseDataType(IMPORT_FORMATIONS);
    ASSERT_GT(view->m_listFields.GetItemCount(), 0);
    app->m_strLog.Empty();
    app->m_strUwi.Empty();
    app->m_strIniProject.Empty();
    hooks.filePaths.push_back("");
    ASSERT_TRUE(frame->TranslateAccelerator('N', FCONTROL));
    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(Titles(view->m_listFields),
              (std::vector<CString>{"Curve Layer ID", "Existing ID", "Mapped ID", "Action"}));
    EXPECT_EQ(view->m_listFields.GetItemCount(), 0);
}

// A file chosen in the dialog that File New brings up is shown in every view, on Curves, and what
// is mapped onto its layers is stored.
TEST_F(ImportScreen, FileChosenAfterFileNewImportsWhatIsMapped)
{
    app->m_pDatabase->ExecuteSQL("DELETE FROM \"KV_DIGITAL_CURVE\" WHERE \"ID\" = 'NPHI'");
    ChooseDataType(IMPORT_CORES);
    SelectSection("core_data[1]");
    hooks.filePaths.push_back(CorpusFile("3.0/las-30a-revised-2010.las").c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    EXPECT_TRUE(hooks.boxes.empty());
    CString strCaption;
    frame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "las-30a-revised-2010.las - Welvetrix");
    CTreeCtrl& tree = dynamic_cast<CTreeView*>(frame->m_wndSplitter.GetPane(0, 0))->GetTreeCtrl();
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "las-30a-revised-2010");
    const HTREEITEM hSelected = tree.GetSelectedItem();
    ASSERT_NE(hSelected, nullptr);
    EXPECT_EQ(tree.GetItemText(hSelected).MakeLower(), app->m_strSectionKey);
    EXPECT_EQ(view->GetDataType(), IMPORT_CURVES);
    EXPECT_EQ(Column(view->m_listFields, 0), (std::vector<CString>{"DT", "RHOB", "NPHI", "ILD"}));

    SelectSection("log_data");
    const int nNphi = RowOf(view->m_listLasColumns, "NPHI");
    ASSERT_GE(nNphi, 0);
    DragColumn(nNphi, 2); // onto its layer
    ASSERT_EQ(view->m_listFields.GetItemText(2, 2), "NPHI");
    backend.ClickControl(view->GetDlgItem(IDC_IMPORT)->m_hWnd);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Finished Import");
    EXPECT_EQ(QueryRows(*app->m_pDatabase,
                        "SELECT \"UWI\" FROM \"KV_DIGITAL_CURVE\" WHERE \"ID\" = 'NPHI'"),
              (Table{{kSampleWell}}));
}

// Tab and Shift+Tab go round the form's controls that show and are enabled, in the template's
// order, whatever the data type hides.
TEST_F(ImportScreen, TabGoesRoundTheControlsShownForEachDataType)
{
    struct Case
    {
        int nType;
        std::vector<UINT> order; // from the data type on
    } cases[] = {
        {IMPORT_CURVES,
         {IDC_DATA_TYPE, IDC_DEPTH_COLUMN, IDC_IMPORT, IDC_TOP_DEPTH, IDC_BASE_DEPTH, IDC_STEP,
          IDC_APPEND_CHECK, IDC_LAS_COLUMN_LIST, IDC_FIELD_LIST}},
        {IMPORT_CORES, {IDC_DATA_TYPE, IDC_IMPORT, IDC_LAS_COLUMN_LIST, IDC_FIELD_LIST}},
        {IMPORT_DST,
         {IDC_DATA_TYPE, IDC_GROUP, IDC_TEST_NO, IDC_IMPORT, IDC_LAS_COLUMN_LIST, IDC_FIELD_LIST}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nType);
        ChooseDataType(c.nType);
        hooks.boxes.clear(); // a well without runs says so; not the point here
        ::SetFocus(view->GetDlgItemHwnd(IDC_DATA_TYPE));
        std::vector<UINT> forward;
        for (size_t i = 0; i < c.order.size(); ++i)
        {
            backend.PressKey(VK_TAB);
            forward.push_back(::GetFocus() ? ::GetFocus()->nID : 0);
        }
        std::vector<UINT> expected(c.order.begin() + 1, c.order.end());
        expected.push_back(c.order.front()); // round the end
        EXPECT_EQ(forward, expected);

        std::vector<UINT> backward;
        for (size_t i = 0; i < c.order.size(); ++i)
        {
            backend.PressKey(VK_TAB, FSHIFT);
            backward.push_back(::GetFocus() ? ::GetFocus()->nID : 0);
        }
        std::vector<UINT> reversed(c.order.rbegin(), c.order.rend());
        EXPECT_EQ(backward, reversed);
    }
}

// A pane smaller than the form scrolls it: the wheel and the bars move the form's controls (their
// rectangles, which hit-testing reads), and a control the keyboard reaches comes into view (one
// pressed stays where it is).
TEST_F(ImportScreen, SmallPaneScrollsTheFormAndBringsTheFocusIntoView)
{
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 800, 550);
    CRect pane;
    view->GetClientRect(&pane);
    auto rectOf = [&](UINT nID)
    {
        CRect r;
        view->GetDlgItem(static_cast<int>(nID))->GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r;
    };
    const CRect importAtStart = rectOf(IDC_IMPORT);
    const CRect listAtStart = rectOf(IDC_FIELD_LIST);
    ASSERT_GT(importAtStart.right, pane.right) << "the form fits this pane";
    ASSERT_GT(listAtStart.bottom, pane.bottom);

    ::SetFocus(view->GetDlgItemHwnd(IDC_IMPORT));
    CRect r = rectOf(IDC_IMPORT);
    EXPECT_EQ(r.right, pane.right) << "the least move that shows it";
    EXPECT_EQ(view->GetScrollPosition(), CPoint(importAtStart.right - pane.right, 0));
    EXPECT_EQ(CWnd::WindowFromPoint(HeadlessBackend::CenterOf(view->GetDlgItemHwnd(IDC_IMPORT))),
              view->GetDlgItem(IDC_IMPORT));

    // A list taller than the pane that already shows does not move when it takes the focus.
    ::SetFocus(view->GetDlgItemHwnd(IDC_FIELD_LIST));
    EXPECT_EQ(rectOf(IDC_FIELD_LIST).top, listAtStart.top);

    // One notch of the wheel down: three lines of 16 pixels.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(rectOf(IDC_FIELD_LIST).top, listAtStart.top - 48);
    // The bar to the bottom: the form's bottom meets the pane's; then back to the top.
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(view->GetScrollPosition().y, 401 * 13 / 8 - pane.Height());
    view->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(rectOf(IDC_FIELD_LIST).top, listAtStart.top);

    // A press on a control the pane cuts off gives it the focus where it is, so that what lies
    // under the pointer stays there; the button let go off it does nothing.
    ::SetFocus(view->GetDlgItemHwnd(IDC_FIELD_LIST));
    // The button's middle at the pane's right edge.
    const CPoint ptCut(importAtStart.CenterPoint().x - pane.right, 0);
    view->ScrollToPosition(ptCut);
    const CRect importCut = rectOf(IDC_IMPORT);
    ASSERT_LT(importCut.left, pane.right - 8);
    ASSERT_GT(importCut.right, pane.right);
    CPoint ptPress((importCut.left + pane.right) / 2, importCut.CenterPoint().y);
    view->ClientToScreen(&ptPress);
    ASSERT_EQ(::WindowFromPoint(ptPress), view->GetDlgItemHwnd(IDC_IMPORT));
    backend.MouseMove(ptPress);
    backend.LButtonDown(ptPress);
    EXPECT_EQ(::GetFocus(), view->GetDlgItemHwnd(IDC_IMPORT));
    EXPECT_EQ(view->GetScrollPosition(), ptCut);
    EXPECT_EQ(::WindowFromPoint(ptPress), view->GetDlgItemHwnd(IDC_IMPORT));
    backend.LButtonUp(HeadlessBackend::CenterOf(view->GetDlgItemHwnd(IDC_FIELD_LIST)));

    // A pane as large as the form shows it from its corner, without bars.
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(rectOf(IDC_IMPORT), importAtStart);
}

// A drag brought to an edge of a form its pane cuts off, and held there, scrolls the form that
// way after a pause (the first tick of its timer), then once at each tick while it is held there,
// until a field below shows: dropped on it, the field is mapped. Moved off the edge, let go, or
// with the form at its end that way, the scrolling stops. Up and sideways alike.
TEST_F(ImportScreen, DragHeldAtTheFormsEdgeScrollsItUntilAFieldBelowShows)
{
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 800, 430); // the table above takes much of it
    SelectSection("core_data[1]");
    ChooseDataType(IMPORT_CORES);
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    const int nCdes = RowOf(columns, "CDES");
    const int nField = RowOf(fields, "BASE_DEPTH");
    ASSERT_GE(nCdes, 0);
    ASSERT_GE(nField, 0);
    const CSize page = view->GetPageSize();
    const auto fieldPoint = [&] { return HeadlessBackend::ListItemPoint(fields.m_hWnd, nField); };
    ASSERT_GE(FormClient(fieldPoint()).y, page.cy) << "the field shows in this pane";
    const auto startDrag = [&](int nRow)
    {
        const CPoint from = HeadlessBackend::ListItemPoint(columns.m_hWnd, nRow);
        backend.MouseMove(from);
        backend.LButtonDown(from);
        backend.MouseMove(from + CPoint(-8, 0));
        ASSERT_TRUE(view->m_bDragActive);
    };

    // Over the field list, then held at the lower edge: nothing moves until the timer ticks, and
    // its first tick only ends the pause.
    ASSERT_NO_FATAL_FAILURE(startDrag(nCdes));
    const int nFieldX = FormClient(fieldPoint()).x;
    backend.MouseMove(FormScreen(CPoint(nFieldX, page.cy / 2)));
    backend.MouseMove(FormScreen(CPoint(nFieldX, page.cy - 4)));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_TRUE(DragScrollTimerRuns());
    backend.FireTimers();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0)) << "scrolled without a pause";
    int nTicks = 0;
    for (; nTicks < 100 && FormClient(fieldPoint()).y >= page.cy - CExtFormView::kDragScrollBand;
         ++nTicks)
        backend.FireTimers();
    EXPECT_GT(nTicks, 1) << "one tick, one line";
    ASSERT_LT(FormClient(fieldPoint()).y, page.cy - CExtFormView::kDragScrollBand)
        << "the form did not scroll to the field";
    // The row that came under the pointer is the drop target as the rows move.
    EXPECT_NE(fields.GetNextItem(-1, LVNI_DROPHILITED), -1);

    // Off the edge onto the field: the scrolling stops; the drop maps it.
    backend.MouseMove(fieldPoint());
    EXPECT_FALSE(DragScrollTimerRuns());
    const CPoint ptScrolled = view->GetScrollPosition();
    backend.FireTimers();
    EXPECT_EQ(view->GetScrollPosition(), ptScrolled);
    backend.LButtonUp(fieldPoint());
    EXPECT_EQ(fields.GetItemText(nField, 1), "CDES");
    EXPECT_FALSE(DragScrollTimerRuns());

    // Held above the upper edge (over the table pane, beside the form): back up to the top, where
    // it stops by itself; then to the right edge, sideways to the form's end.
    ASSERT_NO_FATAL_FAILURE(startDrag(RowOf(columns, "CORET")));
    backend.MouseMove(FormScreen(CPoint(nFieldX, -30)));
    for (nTicks = 0; nTicks < 100 && DragScrollTimerRuns(); ++nTicks)
        backend.FireTimers();
    EXPECT_FALSE(DragScrollTimerRuns());
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    ASSERT_GT(view->GetTotalSize().cx, page.cx) << "the form fits this pane sideways";
    backend.MouseMove(FormScreen(CPoint(page.cx - 2, page.cy / 2)));
    for (nTicks = 0; nTicks < 100 && DragScrollTimerRuns(); ++nTicks)
        backend.FireTimers();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(view->GetTotalSize().cx - page.cx, 0));
    backend.LButtonUp(FormScreen(CPoint(page.cx - 2, page.cy / 2)));
    EXPECT_FALSE(DragScrollTimerRuns());
}

// Every way a file opens shows the form from its top left, whatever the last file's form was
// scrolled to; an open that fails leaves the form as it was.
TEST_F(ImportScreen, FileOpenedShowsTheFormFromItsTop)
{
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 800, 550);
    OpenFile("1.2/sample.las"); // las-30a-revised-2010.las is second in the recent files
    enum class Way
    {
        Dialog,
        RecentFile,
        Failed,
    };
    struct Case
    {
        const char* pszName;
        Way way;
    };
    const Case cases[] = {
        {"file dialog", Way::Dialog},
        {"recent file", Way::RecentFile},
        {"failed open", Way::Failed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        view->SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
        const CPoint ptScrolled = view->GetScrollPosition();
        ASSERT_GT(ptScrolled.x, 0);
        ASSERT_GT(ptScrolled.y, 0);
        hooks.boxes.clear();
        switch (c.way)
        {
        case Way::Dialog:
            OpenFile("2.0/sample_2.0.las");
            break;
        case Way::RecentFile:
            frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
            break;
        case Way::Failed:
            hooks.filePaths.push_back(
                (std::string(WELVETRIX_IMPORT_FIXTURES) + "/no-such-file.las").c_str());
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
            break;
        }
        if (c.way == Way::Failed)
        {
            EXPECT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(view->GetScrollPosition(), ptScrolled);
            continue;
        }
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
        CRect r;
        view->GetDlgItem(IDC_DATA_TYPE)->GetWindowRect(&r);
        view->ScreenToClient(&r);
        EXPECT_GE(r.top, 0) << "the data type is out of view";
    }
}

// A drag that begins in the band along an edge of the form (pressed on a LAS column there) does not
// scroll the form while it stays in the band, held there however long, along the edge or beyond
// it: moved off to a field and let go, it maps the field aimed at, the form where it was. Once it
// has been away from the edges, coming back to one scrolls again after a pause (the first tick
// there only ends it, the next scrolls), and going away and back again starts the pause over.
TEST_F(ImportScreen, DragThatBeganAtAnEdgeScrollsOnlyOnceItComesBackToIt)
{
    SelectSection("core_data[1]");
    CListCtrl& columns = view->m_listLasColumns;
    CListCtrl& fields = view->m_listFields;
    enum class Edge
    {
        Lower,
        Upper,
        Left,
        Right,
    };
    enum class Route
    {
        Held,       // along the edge, beyond it and back, the timers ticking all along
        ToAField,   // off the edge in a few steps to a field, and let go there
        OffAndBack, // off the edge and back to it, twice
    };
    struct Case
    {
        const char* pszName;
        Edge edge;
        Route route;
        int cxFrame; // narrow enough for the LAS columns to reach the right edge
    };
    const Case cases[] = {
        {"lower edge, held", Edge::Lower, Route::Held, 800},
        {"lower edge, up to a field", Edge::Lower, Route::ToAField, 800},
        {"lower edge, off and back", Edge::Lower, Route::OffAndBack, 800},
        {"upper edge, held", Edge::Upper, Route::Held, 800},
        {"upper edge, down to a field", Edge::Upper, Route::ToAField, 800},
        {"left edge, held", Edge::Left, Route::Held, 800},
        {"left edge, off and back", Edge::Left, Route::OffAndBack, 800},
        {"right edge, held", Edge::Right, Route::Held, 580},
    };
    const auto tick = [this](int nTimes)
    {
        for (int i = 0; i < nTimes; ++i)
            backend.FireTimers();
    };
    // Within the band along an edge of the pane, or beyond the edge along the pane's side.
    const auto inBand = [this](CPoint pt)
    {
        const CSize page = view->GetPageSize();
        const int nBand = CExtFormView::kDragScrollBand;
        const auto atEdge = [nBand](int nAt, int nSize)
        { return nAt < nBand || nAt >= nSize - nBand; };
        return (pt.x >= 0 && pt.x < page.cx && atEdge(pt.y, page.cy)) ||
               (pt.y >= 0 && pt.y < page.cy && atEdge(pt.x, page.cx));
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, c.cxFrame, 430); // the table above takes much of it
        ChooseDataType(IMPORT_CORES);            // the lists anew, nothing mapped
        // The focus elsewhere: the press that gives it to the LAS column list leaves the form.
        view->m_comboDataType.SetFocus();
        view->ScrollToPosition(CPoint(0, 0));
        const CSize page = view->GetPageSize();

        // The press: on a LAS column, in the band of the edge, the form scrolled so that it can
        // scroll on that way; the drag begins and sets off along the edge.
        const int nRow = c.edge == Edge::Lower   ? columns.GetItemCount() - 1
                         : c.edge == Edge::Upper ? 0
                                                 : 1;
        CRect row;
        columns.GetItemRect(nRow, &row, LVIR_BOUNDS);
        columns.ClientToScreen(&row);
        view->ScreenToClient(&row);
        CPoint ptPress(row.left + 60, row.CenterPoint().y);
        CPoint ptAlong(-6, 0);
        switch (c.edge)
        {
        case Edge::Lower:
            ptPress.y = row.bottom - 3;
            break;
        case Edge::Upper:
            view->ScrollToPosition(CPoint(0, ptPress.y - 12));
            ptPress.y = 12;
            break;
        case Edge::Left:
            view->ScrollToPosition(CPoint(ptPress.x - 12, 0));
            ptPress.x = 12;
            ptAlong = CPoint(0, -6);
            break;
        case Edge::Right:
            ptPress.x = page.cx - 12;
            ptAlong = CPoint(0, -6);
            break;
        }
        const CPoint ptScrolled = view->GetScrollPosition();
        CPoint ptInList = FormScreen(ptPress);
        ASSERT_EQ(::WindowFromPoint(ptInList), columns.m_hWnd) << "no LAS column there";
        columns.ScreenToClient(&ptInList);
        ASSERT_EQ(columns.HitTest(ptInList), nRow);
        ASSERT_TRUE(inBand(ptPress)) << ptPress.x << "," << ptPress.y;
        ASSERT_NE(view->DragScrollDirection(ptPress), CSize(0, 0)) << "the form cannot scroll";
        const CString strColumn = columns.GetItemText(nRow, 0);
        backend.MouseMove(FormScreen(ptPress));
        backend.LButtonDown(FormScreen(ptPress));
        backend.MouseMove(FormScreen(ptPress + ptAlong));
        ASSERT_TRUE(view->m_bDragActive);
        backend.MouseMove(FormScreen(ptPress + ptAlong + ptAlong));
        EXPECT_FALSE(DragScrollTimerRuns());
        tick(20);
        EXPECT_EQ(view->GetScrollPosition(), ptScrolled) << "scrolled where the drag began";

        const CPoint ptBeyond = c.edge == Edge::Lower   ? CPoint(ptPress.x, page.cy + 15)
                                : c.edge == Edge::Upper ? CPoint(ptPress.x, -15)
                                : c.edge == Edge::Left  ? CPoint(-15, ptPress.y)
                                                        : CPoint(page.cx + 15, ptPress.y);
        const CPoint ptAway(page.cx / 2, page.cy / 2);
        ASSERT_FALSE(inBand(ptAway));
        switch (c.route)
        {
        case Route::Held:
            for (CPoint pt : {ptPress + ptAlong + ptAlong + ptAlong, ptBeyond, ptPress})
            {
                ASSERT_TRUE(inBand(pt));
                backend.MouseMove(FormScreen(pt));
                EXPECT_FALSE(DragScrollTimerRuns());
                tick(20);
            }
            EXPECT_EQ(view->GetScrollPosition(), ptScrolled);
            backend.LButtonUp(FormScreen(ptPress));
            break;
        case Route::ToAField:
        {
            // The field nearest the middle of the pane.
            int nField = -1;
            CPoint ptField;
            for (int i = 0; i < fields.GetItemCount(); ++i)
            {
                const CPoint pt = FormClient(HeadlessBackend::ListItemPoint(fields.m_hWnd, i));
                if (pt.y > 0 && pt.y < page.cy && !inBand(pt) &&
                    (nField < 0 || std::abs(pt.y - ptAway.y) < std::abs(ptField.y - ptAway.y)))
                {
                    nField = i;
                    ptField = pt;
                }
            }
            ASSERT_GE(nField, 0) << "no field shows off the edges";
            for (int i = 1; i <= 6; ++i)
            {
                backend.MouseMove(FormScreen(CPoint(ptPress.x + (ptField.x - ptPress.x) * i / 6,
                                                    ptPress.y + (ptField.y - ptPress.y) * i / 6)));
                tick(3);
            }
            EXPECT_EQ(view->GetScrollPosition(), ptScrolled);
            backend.LButtonUp(FormScreen(ptField));
            EXPECT_EQ(fields.GetItemText(nField, 1), strColumn)
                << "aimed at " << fields.GetItemText(nField, 0).GetString();
            EXPECT_EQ(columns.GetItemImage(nRow), 1);
            break;
        }
        case Route::OffAndBack:
            for (int nTime = 0; nTime < 2; ++nTime)
            {
                backend.MouseMove(FormScreen(ptAway));
                EXPECT_FALSE(DragScrollTimerRuns());
                backend.MouseMove(FormScreen(ptPress));
                EXPECT_TRUE(DragScrollTimerRuns()) << "time " << nTime;
                const CPoint ptBefore = view->GetScrollPosition();
                tick(1);
                EXPECT_EQ(view->GetScrollPosition(), ptBefore) << "no pause, time " << nTime;
                tick(1);
                EXPECT_NE(view->GetScrollPosition(), ptBefore) << "time " << nTime;
            }
            backend.LButtonUp(FormScreen(ptAway));
            break;
        }
        EXPECT_FALSE(view->m_bDragActive);
        EXPECT_FALSE(DragScrollTimerRuns());
    }
}
