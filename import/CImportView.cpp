/*
 * Builds and drives the import form on top of CExtFormView's drag-and-drop. A data type combo
 * picks what is imported. The LAS column list shows the definitions, parameters or well items of
 * the section the application has chosen. The field list shows either the curve layers of the
 * chosen log or a record set's database columns, with some excluded and the required ones tagged
 * 0. RefreshImportScreen refills both lists and shows the type's controls, with the depth, survey
 * group or test run combos read from the file or the database, and OnImport dispatches to an
 * import routine by type.
 */
#include "import/CImportView.h"

#include "app/CMainFrame.h"
#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "app/PaneViews.h"
#include "database/CDynaDatabase.h"
#include "database/DatabaseErrors.h"
#include "database/tables/CoreTables.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/LogTables.h"
#include "database/tables/WellTables.h"
#include "framework/core/CMapStringToString.h"
#include "framework/db/CDBException.h"
#include "import/CChooseLogDlg.h"
#include "lasfile/NumberText.h"

#include <memory>

namespace
{
// The combo is filled from this array in order, so an item index is also the IMPORT_* data type
// that GetDataType returns.
const char* const kDataTypes[IMPORT_DATA_TYPE_COUNT] = {
    "Curves", "Survey Group",        "Surveys",          "Formations", "Cores", "DST Job",
    "DST",    "Sample Descriptions", "Core Descriptions"};

// Curves has no table name here. OnDataTypeChange takes the target table only from
// IMPORT_SURVEY_GROUP on, and both description types share one table.
const char* const kTargetTables[IMPORT_DATA_TYPE_COUNT] = {"",
                                                           "KV_DIRECTIONAL_SURVEY",
                                                           "KV_DIRECTIONAL_SURVEY_POINT",
                                                           "KV_FORMATION",
                                                           "KV_WELL_CORE",
                                                           "KV_WELL_FORMATION_TEST",
                                                           "KV_WELL_TEST_PERIOD",
                                                           "KV_GEOLOGY_DESC_TEXT",
                                                           "KV_GEOLOGY_DESC_TEXT"};

// Field lists per data type: the record class's columns less the excluded ones; the required ones
// are marked. Each list ends with a null.
struct FieldRules
{
    // Titles of the field list's two columns.
    const char* pszColumn0;
    const char* pszColumn1;
    // Null-ended name lists, compared without case by ListHolds.
    const char* const* ppszExcluded;
    const char* const* ppszRequired;
};

const char* const kSurveyGroupExcluded[] = {"UWI", nullptr};
const char* const kSurveyGroupRequired[] = {"ID", nullptr};
const char* const kSurveyPointExcluded[] = {"UWI",     "ALIGNMENT",     "MISRUN",
                                            "POSX",    "DISPLAY_DEPTH", "E_W_DIR",
                                            "N_S_DIR", "DERIVED_IND",   nullptr};
const char* const kSurveyPointRequired[] = {"MEASURED_DEPTH", nullptr};
const char* const kFormationExcluded[] = {"UWI",           "ID",     "ALIGNMENT",    "POSX",
                                          "DISPLAY_DEPTH", "SEQ_NO", "DISPLAY_TYPE", nullptr};
const char* const kFormationRequired[] = {"FORMATION", nullptr};
const char* const kCoreExcluded[] = {"UWI", nullptr};
const char* const kCoreRequired[] = {"ID", "TOP_DEPTH", "BASE_DEPTH", "RECOVERED_AMOUNT", nullptr};
const char* const kTestExcluded[] = {"UWI", nullptr};
const char* const kTestRequired[] = {"TEST_TYPE", "TOP_DEPTH", "RUN_NO", "TEST_NO", nullptr};
const char* const kTestPeriodExcluded[] = {"UWI", nullptr};
const char* const kTestPeriodRequired[] = {"PERIOD_OBS_NO", "TEST_TYPE", nullptr};
const char* const kDescExcluded[] = {"UWI", "DESC_TYPE", nullptr};
const char* const kDescRequired[] = {"TOP_DEPTH", "BASE_DEPTH", "HEADING", nullptr};
// An empty list: nothing is excluded or required.
const char* const kNone[] = {nullptr};

// One entry per data type, in kDataTypes order. The Curves entry is never read by FillFieldListOf,
// which the curve screen does not use.
const FieldRules kFieldRules[IMPORT_DATA_TYPE_COUNT] = {
    {"Curve Layer ID", "Existing ID", kNone, kNone},
    {"Field", "LAS", kSurveyGroupExcluded, kSurveyGroupRequired},
    {"Field", "LAS", kSurveyPointExcluded, kSurveyPointRequired},
    {"Data Field", "Mapped to", kFormationExcluded, kFormationRequired},
    {"Field", "LAS", kCoreExcluded, kCoreRequired},
    {"Data Field", "Mapped to", kTestExcluded, kTestRequired},
    {"Data Field", "Mapped to", kTestPeriodExcluded, kTestPeriodRequired},
    {"Data Field", "Mapped to", kDescExcluded, kDescRequired},
    {"Data Field", "Mapped to", kDescExcluded, kDescRequired}};

// One help anchor per data type, appended to the application's help file path by OnHelpInfo.
const char* const kHelpTopics[IMPORT_DATA_TYPE_COUNT] = {
    "::/Chapter One-File Menu.htm#t>Brindlecap Help",
    "::/Chapter One-File Menu.htm#nnn>Brindlecap Help",
    "::/Chapter One-File Menu.htm#ppp>Brindlecap Help",
    "::/Chapter One-File Menu.htm#lll>Brindlecap Help",
    "::/Chapter One-File Menu.htm#rrr>Brindlecap Help",
    "::/Chapter One-File Menu.htm#ttt>Brindlecap Help",
    "::/Chapter One-File Menu.htm#vvv>Brindlecap Help",
    "::/Chapter One-File Menu.htm#xxx>Brindlecap Help",
    "::/Chapter One-File Menu.htm#zzz>Brindlecap Help"};

// The controls that only some data types show.
const UINT kOptionalControls[] = {
    IDC_DEPTH_COLUMN_LABEL, IDC_DEPTH_COLUMN, IDC_GROUP_LABEL, IDC_GROUP,
    IDC_TEST_NO_LABEL,      IDC_TEST_NO,      IDC_TOP_LABEL,   IDC_BASE_LABEL,
    IDC_STEP_LABEL,         IDC_TOP_DEPTH,    IDC_BASE_DEPTH,  IDC_STEP,
    IDC_APPEND_CHECK};
// The subset the Curves screen shows. Surveys and DST show their own controls in
// ShowControlsForDataType.
const UINT kCurveControls[] = {IDC_DEPTH_COLUMN_LABEL, IDC_DEPTH_COLUMN, IDC_TOP_LABEL,
                               IDC_BASE_LABEL,         IDC_STEP_LABEL,   IDC_TOP_DEPTH,
                               IDC_BASE_DEPTH,         IDC_STEP,         IDC_APPEND_CHECK};

BOOL ListHolds(const char* const* ppszNames, const CString& strName)
{
    // A null list holds nothing. The compare ignores case, so "uwi" matches "UWI".
    for (; ppszNames && *ppszNames; ++ppszNames)
        if (strName.CompareNoCase(*ppszNames) == 0)
            return TRUE;
    return FALSE;
}

// Within this file, a one-argument call reaches this wrapper, which passes the error text and the
// exception's m_strStateNativeOrigin on.
void ShowDatabaseError(const CDBException& e)
{
    ::ShowDatabaseError(e, DatabaseErrorText(e), e.m_strStateNativeOrigin, MB_OK);
}

CString ActionText(BOOL bAppend)
{
    return bAppend ? "Append" : "Replace";
}

void DeleteAllColumns(CListCtrl& list)
{
    // DeleteColumn(0) fails once no column is left, which ends the loop.
    while (list.DeleteColumn(0))
        ;
}
} // namespace

IMPLEMENT_DYNCREATE(CImportView, CExtFormView)

BEGIN_MESSAGE_MAP(CImportView, CExtFormView)
ON_CBN_SELCHANGE(IDC_DATA_TYPE, OnDataTypeChange)
ON_BN_CLICKED(IDC_IMPORT, OnImport)
ON_BN_CLICKED(IDC_APPEND_CHECK, OnAppendCheck)
ON_NOTIFY(LVN_BEGINDRAG, IDC_LAS_COLUMN_LIST, OnBeginDragLasColumn)
ON_NOTIFY(NM_RCLICK, IDC_FIELD_LIST, OnFieldListRightClick)
ON_COMMAND(ID_REMOVE_CURVE_MAPPING, OnRemoveCurveMapping)
ON_COMMAND(ID_SWITCH_ACTION, OnSwitchAction)
ON_CBN_SELCHANGE(IDC_GROUP, OnGroupChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CImportView::CImportView() : CExtFormView(IDD_IMPORT_FORM)
{
}

CImportView::~CImportView()
{
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    // Each application pointer is cleared only while it still points at this view, so a view
    // registered since is kept.
    if (pApp && pApp->m_pImportView == this)
        pApp->m_pImportView = nullptr;
    if (pApp && pApp->m_pFormView == this)
        pApp->m_pFormView = nullptr;
}

void CImportView::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CExtFormView::WinHelp(dwData, nCmd);
}

void CImportView::DoDataExchange(CDataExchange* pDX)
{
    CExtFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEST_NO, m_comboTestNo);
    DDX_Control(pDX, IDC_DEPTH_COLUMN, m_comboDepthColumn);
    DDX_Control(pDX, IDC_GROUP, m_comboGroup);
    DDX_Control(pDX, IDC_DATA_TYPE, m_comboDataType);
    DDX_Control(pDX, IDC_LAS_COLUMN_LIST, m_listLasColumns);
    DDX_Control(pDX, IDC_FIELD_LIST, m_listFields);
    DDX_CBString(pDX, IDC_DATA_TYPE, m_strDataType);
    DDX_CBString(pDX, IDC_GROUP, m_strGroup);
    DDX_CBString(pDX, IDC_TEST_NO, m_strTestNo);
    DDX_Text(pDX, IDC_TOP_DEPTH, m_dTop);
    DDX_Text(pDX, IDC_BASE_DEPTH, m_dBase);
    DDX_Text(pDX, IDC_STEP, m_dStep);
    DDX_Check(pDX, IDC_APPEND_CHECK, m_bAppend);
}

void CImportView::OnInitialUpdate()
{
    // The file the base may ask for is opened, and the screen built for it, in one step of the
    // user's: a connection found gone on the way is told once.
    CSingleLostConnectionBox oneBox;
    CWelvetrixDoc* pDoc = GetDocument();
    // Whether a file was open before the base ran decides whether the loop below runs once or
    // twice.
    const BOOL bHadFile = pDoc && !pDoc->m_las.GetFilePath().IsEmpty();
    CExtFormView::OnInitialUpdate();
    // Without a file the base asked for one; a file opened there sends the views an update of
    // their own, which the base leaves to this one: the screen is then built once more for it.
    const BOOL bFileOpened = !bHadFile && pDoc && !pDoc->m_las.GetFilePath().IsEmpty();
    for (int nPass = bFileOpened ? 2 : 1; nPass > 0; --nPass)
    {
        CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
        pApp->m_pImportView = this;
        m_pSourceList = &m_listLasColumns;
        m_pTargetList = m_pDropList = &m_listFields;

        // The data types are the list's fixed items.
        if (m_comboDataType.GetCount() == 0)
            for (const char* pszType : kDataTypes)
                m_comboDataType.AddString(pszType);

        // The LAS columns of a file opened before go: only the section shown of this file (if
        // any) refills the list.
        InitLasColumnImages();
        DeleteAllColumns(m_listLasColumns);
        // Each update starts on Curves, and the lists are built for it: the fields of the data
        // type chosen before must not stand under "Curves", where a column dropped on them would
        // be taken for a curve. The refresh keeps the field list while no log is chosen, so the
        // layout of Curves, without layers, is put up here then.
        SelectDataType(IMPORT_CURVES);
        if (pApp->m_strUwi.IsEmpty() || pApp->m_strLog.IsEmpty())
            ResetFieldList();
        RefreshImportScreen();
        m_pApp = pApp;
        SetIntervalFromLas();
        UpdateData(FALSE);
        // Selected again after UpdateData(FALSE), which loads the combo from the member text, so
        // the combo ends on Curves either way.
        SelectDataType(IMPORT_CURVES);
    }
}

void CImportView::SelectDataType(int nDataType)
{
    m_comboDataType.SetCurSel(nDataType);
    // The member follows the selection, so loading the controls from the members later shows the
    // same data type as the lists and the target table.
    if (nDataType >= 0 && nDataType < IMPORT_DATA_TYPE_COUNT)
        m_strDataType = kDataTypes[nDataType];
}

int CImportView::GetDataType() const
{
    // Returns −1 before the combo has a window or when no valid item is selected; callers treat −1
    // as no data type.
    if (!m_comboDataType.m_hWnd)
        return -1;
    int nSel = m_comboDataType.GetCurSel();
    return nSel >= 0 && nSel < IMPORT_DATA_TYPE_COUNT ? nSel : -1;
}

BOOL CImportView::IsCurveType()
{
    return GetDataType() == IMPORT_CURVES;
}

void CImportView::RefreshImportScreen()
{
    CSingleLostConnectionBox oneBox; // each list would find the connection gone
    // The order is the LAS columns, then the field list for the current type, then the type's
    // controls and their combos.
    FillLasColumnList();
    RebuildFieldList();
    ShowControlsForDataType(GetDataType());
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->SetStatusText(static_cast<CWelvetrixApp*>(AfxGetApp())->m_strLog, 0);
}

void CImportView::UpdateAndRefresh()
{
    // The controls are loaded from the members first, so the refresh reads the data type that
    // m_strDataType names.
    UpdateData(FALSE);
    RefreshImportScreen();
}

void CImportView::ReloadLists(const CString&)
{
    CSingleLostConnectionBox oneBox;
    FillLasColumnList();
    // The field list is reset even with no log chosen, unlike RebuildFieldList.
    ResetFieldList();
    // The depth list belongs to the section shown: left from another section, its index would
    // read the depths from a column of this one.
    FillDepthColumnCombo();
}

void CImportView::ResetIntervalFromLas()
{
    SetIntervalFromLas();
}

void CImportView::ShowControlsForDataType(int nDataType)
{
    // Every optional control is hidden and disabled first, then the type's own are shown, so a
    // change of type never leaves another type's controls up.
    for (UINT nID : kOptionalControls)
        if (CWnd* pWnd = GetDlgItem(nID))
        {
            pWnd->EnableWindow(FALSE);
            pWnd->ShowWindow(SW_HIDE);
        }
    auto show = [this](UINT nID)
    {
        if (CWnd* pWnd = GetDlgItem(nID))
        {
            pWnd->EnableWindow(TRUE);
            pWnd->ShowWindow(SW_SHOW);
        }
    };
    switch (nDataType)
    {
    case IMPORT_CURVES:
        for (UINT nID : kCurveControls)
            show(nID);
        FillDepthColumnCombo();
        break;
    case IMPORT_SURVEYS:
        // IDC_GROUP is shared. It lists survey groups for Surveys and run numbers for DST, and the
        // label is set to match.
        SetDlgItemText(IDC_GROUP_LABEL, "Choose Survey Group:");
        show(IDC_GROUP_LABEL);
        show(IDC_GROUP);
        FillSurveyGroupCombo();
        break;
    case IMPORT_DST:
        SetDlgItemText(IDC_GROUP_LABEL, "Choose Run#:");
        show(IDC_GROUP_LABEL);
        show(IDC_GROUP);
        show(IDC_TEST_NO_LABEL);
        show(IDC_TEST_NO);
        FillTestRunCombo();
        break;
    default:
        break;
    }
}

// ---- The LAS column list ----

void CImportView::FillLasColumnList()
{
    CWelvetrixDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CLas3& las = pDoc->m_las;
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    CString strKey = pApp->m_strSectionKey;
    // The LAS object's current section becomes the key even when the key is empty.
    las.m_strSection = strKey;
    if (strKey.IsEmpty())
        return;

    // Definitions or parameters of one section, in the column order of its data lines.
    CString strListSection;
    BOOL bParameters = FALSE;
    CString strProbe = strKey;
    // The section is probed in turn. A data section lists the curves of its definition section. A
    // definition section lists its definitions, a parameter section its parameters, and a key of
    // "well" or starting with "w" the header's well items. Anything else returns with the list
    // untouched.
    if (las.GetRowCount(strProbe) >= 1)
    {
        strListSection = las.GetDefinitionName(strKey);
        CString strDefinition = strListSection;
        if (strListSection.IsEmpty() || las.GetDefinitionCount(strDefinition) <= 0)
            return;
    }
    else if (strProbe = strKey, las.GetDefinitionCount(strProbe) >= 1)
        strListSection = strKey;
    else if (strProbe = strKey, las.GetParameterCount(strProbe) >= 1)
    {
        strListSection = strKey;
        bParameters = TRUE;
    }
    else if (strKey.CompareNoCase("well") == 0 || strKey.Left(1).CompareNoCase("w") == 0)
    {
        // Well items come in a fixed order: the interval and null value, then company to date.
        // Next come LATI, LONGITUDE and GDAT when LATI has a mnemonic, otherwise X, Y, GDAT and
        // HZCS. PROV, UWI and LIC follow for country "ca", or STAT, CNTY and API for "us".
        SetWellParamColumns();
        if (Clas3Header* pHeader = las.m_pHeader.get())
        {
            using H = Clas3Header;
            for (int nItem : {H::STRT, H::STOP, H::STEP, H::NULLVALUE, H::COMP, H::WELL, H::FLD,
                              H::LOC, H::SRVC, H::CTRY, H::DATE})
                InsertWellParamItem(pHeader->m_wellItems[nItem]);
            if (!pHeader->m_wellItems[H::LATI].m_strMnem.IsEmpty())
                for (int nItem : {H::LATI, H::LONGITUDE, H::GDAT})
                    InsertWellParamItem(pHeader->m_wellItems[nItem]);
            else
                for (int nItem : {H::X, H::Y, H::GDAT, H::HZCS})
                    InsertWellParamItem(pHeader->m_wellItems[nItem]);
            const CString& strCountry = pHeader->m_wellItems[H::CTRY].m_strValue;
            if (strCountry.CompareNoCase("ca") == 0)
                for (int nItem : {H::PROV, H::UWI, H::LIC})
                    InsertWellParamItem(pHeader->m_wellItems[nItem]);
            else if (strCountry.CompareNoCase("us") == 0)
                for (int nItem : {H::STAT, H::CNTY, H::API})
                    InsertWellParamItem(pHeader->m_wellItems[nItem]);
        }
        return;
    }
    else
        return;

    InitLasColumnImages();
    SetLasCurveColumns();
    // Each definition is read with the list section current, and the key section is restored right
    // after. The loop ends at the first missing index with the LAS object back on the key's
    // section.
    for (int i = 0;; ++i)
    {
        las.m_strSection = strListSection;
        CString strName = strListSection;
        Clas3Definition* pDef =
            bParameters ? las.GetParameter(strName, i) : las.GetDefinition(strName, i);
        las.m_strSection = strKey;
        if (!pDef)
            break;
        // Each column row enters at index i as image 6, not mapped.
        InsertListItem(&m_listLasColumns, pDef->m_strMnem, i, 6);
        m_listLasColumns.SetItemText(i, 1, pDef->m_strDescription);
        m_listLasColumns.SetItemText(i, 2, pDef->m_strUnit);
    }
}

void CImportView::InitLasColumnImages()
{
    m_listLasColumns.DeleteAllItems();
    m_imageLasLarge.DeleteImageList();
    m_imageLasSmall.DeleteImageList();
    m_imageLasState.DeleteImageList();
    // The last argument is the mask colour: white pixels of the row bitmaps and red pixels of the
    // check bitmap show as transparent.
    m_imageLasLarge.Create(IDB_ROWS_LARGE, 32, 0, RGB(255, 255, 255));
    m_imageLasSmall.Create(IDB_ROWS_SMALL, 16, 0, RGB(255, 255, 255));
    m_imageLasState.Create(IDB_STATE_CHECKS, 16, 0, RGB(255, 0, 0));
    m_listLasColumns.SetImageList(&m_imageLasLarge, LVSIL_NORMAL);
    m_listLasColumns.SetImageList(&m_imageLasSmall, LVSIL_SMALL);
    m_listLasColumns.SetImageList(&m_imageLasState, LVSIL_STATE);
}

void CImportView::SetLasCurveColumns()
{
    DeleteAllColumns(m_listLasColumns);
    m_listLasColumns.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
    m_listLasColumns.InsertColumn(1, "Desc", LVCFMT_LEFT, 200);
    m_listLasColumns.InsertColumn(2, "Units.", LVCFMT_LEFT, 90);
}

void CImportView::SetWellParamColumns()
{
    // Rows and images are cleared first, then the five well item columns are set.
    InitLasColumnImages();
    DeleteAllColumns(m_listLasColumns);
    int nColumn = 0;
    for (const char* pszTitle : {"MNEM", "Value", "Units.", "Desc.", "Format."})
        m_listLasColumns.InsertColumn(nColumn++, pszTitle, LVCFMT_LEFT, 90);
}

void CImportView::InsertWellParamItem(const Clas3WellItem& item)
{
    // An item without a mnemonic is skipped, so header items the file lacks leave no row.
    if (item.m_strMnem.IsEmpty())
        return;
    int nRow =
        InsertListItem(&m_listLasColumns, item.m_strMnem, m_listLasColumns.GetItemCount(), 6);
    if (nRow < 0)
        return;
    // A number read as a number is shown exactly, as the section table shows it: one decimal
    // would state values the file does not hold (STEP -0.125 as "-0.1").
    CString strValue;
    if (!item.m_strValue.IsEmpty())
    {
        // Text as read goes through the number formatter. Only an item with no text falls back to
        // the shortest text of its parsed value.
        CFormattedNumber value;
        value.SetDecimals(1);
        value.SetNumberText(item.m_strValue);
        strValue = value.m_strText;
    }
    else
        strValue = ShortestNumberText(item.m_dValue);
    m_listLasColumns.SetItemText(nRow, 1, strValue);
    m_listLasColumns.SetItemText(nRow, 2, item.m_strUnit);
    m_listLasColumns.SetItemText(nRow, 3, item.m_strDescription);
    m_listLasColumns.SetItemText(nRow, 4, item.m_strFormat);
}

// ---- The field list ----

void CImportView::InitFieldListImages()
{
    m_listFields.DeleteAllItems();
    m_imageFieldSmall.DeleteImageList();
    m_imageFieldSmall.Create(IDB_ROWS_SMALL, 16, 0, RGB(255, 255, 255));
    m_listFields.SetImageList(&m_imageFieldSmall, LVSIL_SMALL);
}

void CImportView::RebuildFieldList()
{
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    // Without a UWI and a log the field list is left as it was. ResetFieldList rebuilds it
    // regardless.
    if (pApp->m_strUwi.IsEmpty() || pApp->m_strLog.IsEmpty())
        return;
    ResetFieldList();
}

void CImportView::ResetFieldList()
{
    DeleteAllColumns(m_listFields);
    InitFieldListImages();
    SetFieldListForDataType(GetDataType());
}

void CImportView::SetFieldListForDataType(int nDataType)
{
    DeleteAllColumns(m_listFields);
    switch (nDataType)
    {
    case IMPORT_CURVES:
        SetCurveMappingColumns();
        break;
    case IMPORT_SURVEY_GROUP:
        SetSurveyGroupFieldList();
        break;
    case IMPORT_SURVEYS:
        SetSurveyPointFieldList();
        break;
    case IMPORT_FORMATIONS:
        SetFormationFieldList();
        break;
    case IMPORT_CORES:
        SetCoreFieldList();
        break;
    case IMPORT_DST_JOB:
        SetTestFieldList();
        break;
    case IMPORT_DST:
        SetTestPeriodFieldList();
        break;
    case IMPORT_SAMPLE_DESCRIPTIONS:
    case IMPORT_CORE_DESCRIPTIONS:
        SetDescFieldList();
        break;
    default:
        break;
    }
}

void CImportView::SetCurveMappingColumns()
{
    int nColumn = 0;
    for (const char* pszTitle : {"Curve Layer ID", "Existing ID", "Mapped ID", "Action"})
        m_listFields.InsertColumn(nColumn++, pszTitle, LVCFMT_LEFT, 90);
    // FillLayerList then adds one row per layer of the chosen log.
    FillLayerList();
}

namespace
{
template <class TSet> void FillFieldListOf(CImportView& view, int nDataType)
{
    // A fresh TSet is made for each fill, opened by FillFieldList only for its column list, and
    // destroyed on return.
    const FieldRules& rules = kFieldRules[nDataType];
    view.m_listFields.InsertColumn(0, rules.pszColumn0, LVCFMT_LEFT, 90);
    view.m_listFields.InsertColumn(1, rules.pszColumn1, LVCFMT_LEFT, 90);
    TSet set;
    view.FillFieldList(&set, rules.ppszExcluded, rules.ppszRequired);
}
} // namespace

void CImportView::SetSurveyGroupFieldList()
{
    FillFieldListOf<CDirSurveySet>(*this, IMPORT_SURVEY_GROUP);
}

void CImportView::SetSurveyPointFieldList()
{
    FillFieldListOf<CDirSurveyPointSet>(*this, IMPORT_SURVEYS);
}

void CImportView::SetFormationFieldList()
{
    FillFieldListOf<CFormationSet>(*this, IMPORT_FORMATIONS);
}

void CImportView::SetCoreFieldList()
{
    FillFieldListOf<CWellCoreSet>(*this, IMPORT_CORES);
}

void CImportView::SetTestFieldList()
{
    FillFieldListOf<CWellTestSet>(*this, IMPORT_DST_JOB);
}

void CImportView::SetTestPeriodFieldList()
{
    FillFieldListOf<CWellTestPeriodSet>(*this, IMPORT_DST);
}

void CImportView::SetDescFieldList()
{
    // Both description types use the sample-description rules, which hold the same arrays as the
    // core-description entry.
    FillFieldListOf<CGeologyDescTextSet>(*this, IMPORT_SAMPLE_DESCRIPTIONS);
}

void CImportView::FillFieldList(CExtRecordset* pSet, const char* const* ppszExcluded,
                                const char* const* ppszRequired)
{
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    // Without a record set or a database connection the list keeps only its two columns.
    if (!pSet || !pApp->m_pDatabase)
        return;
    pSet->m_pDatabase = pApp->m_pDatabase;
    // A query that returns no row: only its columns are wanted.
    CKeyFilter().Text("UWI", "").SetFilterOf(*pSet);
    try
    {
        pSet->Open();
        int nRow = 0;
        // Columns come in the record set's order, with excluded names skipped. A required name
        // gets image 0 and any other 6; for survey groups, ID shows as 0.
        for (short i = 0; i < pSet->GetODBCFieldCount(); ++i)
        {
            CODBCFieldInfo info;
            pSet->GetODBCFieldInfo(i, info);
            if (ListHolds(ppszExcluded, info.m_strName))
                continue;
            InsertListItem(&m_listFields, info.m_strName, nRow++,
                           ListHolds(ppszRequired, info.m_strName) ? 0 : 6);
        }
    }
    catch (const CDBException& e)
    {
        // Nothing stays open while the box waits for the user; a rollback that fails itself (the
        // connection is gone) leaves nothing open either.
        try
        {
            pApp->m_pDatabase->Rollback();
        }
        catch (const CDBException&)
        {
        }
        ShowDatabaseError(e);
    }
    // The set is closed on both the success and the error path.
    if (pSet->IsOpen())
        pSet->Close();
}

BOOL CImportView::IsRequiredField(int nDataType, const CString& strField)
{
    // An out-of-range type has no rules and is never required.
    if (nDataType < 0 || nDataType >= IMPORT_DATA_TYPE_COUNT)
        return FALSE;
    return ListHolds(kFieldRules[nDataType].ppszRequired, strField);
}

void CImportView::FillLayerList()
{
    // m_arrMapLasNames gets one layer ID per row in row order, so entry i names row i. It is
    // emptied even when nothing is read.
    m_arrMapLasNames.RemoveAll();
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    if (pApp->m_strUwi.IsEmpty() || pApp->m_strLog.IsEmpty() || !pApp->m_pDatabase)
        return;
    CLogLayerSet set;
    set.m_pDatabase = pApp->m_pDatabase;
    // Only layers with PRJ_ID equal to the chosen log and OBJ_TYPE equal to 1 are read.
    CKeyFilter()
        .Text("PRJ_ID", pApp->m_strLog)
        .Number("OBJ_TYPE", CFormattedNumber(1, 0))
        .SetFilterOf(set);
    try
    {
        set.Open(CRecordset::snapshot);
        for (int nRow = 0; !set.IsEOF(); set.MoveNext(), ++nRow)
        {
            InsertListItem(&m_listFields, set.m_ID, nRow, 6);
            m_arrMapLasNames.Add(set.m_ID);
            m_listFields.SetItemText(nRow, 1, set.m_KV_DIGITAL_CURVE_ID);
            // Mapped ID starts empty, and Action follows the Append check box.
            m_listFields.SetItemText(nRow, 2, "");
            m_listFields.SetItemText(nRow, 3, ActionText(m_bAppend));
        }
    }
    catch (const CDBException& e)
    {
        ::ShowDatabaseError(e, DatabaseErrorText(e), "DB Error", MB_OK);
    }
    if (set.IsOpen())
        set.Close();
}

// ---- The combo boxes ----

void CImportView::FillDepthColumnCombo()
{
    if (!m_comboDepthColumn.m_hWnd)
        return;
    // The curve chosen before stays chosen while the section still has it.
    CString strChosen;
    if (m_comboDepthColumn.GetCurSel() >= 0)
        m_comboDepthColumn.GetLBText(m_comboDepthColumn.GetCurSel(), strChosen);
    m_comboDepthColumn.ResetContent();
    CWelvetrixDoc* pDoc = GetDocument();
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    if (pDoc && pApp)
    {
        CLas3& las = pDoc->m_las;
        // The combo lists the curve mnemonics of the definition section that belongs to the shown
        // section. A section without one leaves the combo empty.
        CString strDefinition = las.GetDefinitionName(pApp->m_strSectionKey);
        if (!strDefinition.IsEmpty())
        {
            // The LAS object's current section becomes the definition section and stays there.
            las.m_strSection = strDefinition;
            for (int i = 0;; ++i)
            {
                CString strName = strDefinition;
                Clas3Definition* pDef = las.GetDefinition(strName, i);
                if (!pDef)
                    break;
                m_comboDepthColumn.AddString(pDef->m_strMnem);
            }
        }
    }
    if (m_comboDepthColumn.GetCount() > 0)
    {
        // Example: with "DEPT" chosen before and found at index 2 of the new section, index 2
        // stays chosen; if it is absent, the first curve is chosen.
        int nChosen = strChosen.IsEmpty() ? -1 : m_comboDepthColumn.FindStringExact(-1, strChosen);
        m_comboDepthColumn.SetCurSel(nChosen >= 0 ? nChosen : 0);
    }
    // The list can be used whenever the curve screen is up and the section has curves.
    if (GetDataType() == IMPORT_CURVES)
        m_comboDepthColumn.EnableWindow(m_comboDepthColumn.GetCount() > 0);
}

void CImportView::FillSurveyGroupCombo()
{
    m_comboGroup.ResetContent();
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    BOOL bFailed = FALSE;
    if (pApp->m_pDatabase)
    {
        CDirSurveySet set;
        set.m_pDatabase = pApp->m_pDatabase;
        CKeyFilter().Text("UWI", pApp->m_strUwi).SetFilterOf(set);
        try
        {
            set.Open(CRecordset::snapshot);
            for (; !set.IsEOF(); set.MoveNext())
                if (set.m_ID.Find("SYSTEM") < 0)
                    m_comboGroup.AddString(set.m_ID);
        }
        catch (const CDBException& e)
        {
            ShowDatabaseError(e);
            bFailed = TRUE;
        }
        if (set.IsOpen())
            set.Close();
    }
    // A list that could not be read says nothing about the well: the error box has told why.
    if (m_comboGroup.GetCount() == 0 && !bFailed)
        ::MessageBox(nullptr,
                     "There are currently no directional survey groups defined for this well\n"
                     "Please create a survey group to import into first.",
                     "System Message", MB_OK | MB_ICONERROR);
    else
        m_comboGroup.SetCurSel(0);
}

void CImportView::FillTestRunCombo()
{
    m_comboGroup.ResetContent();
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    BOOL bFailed = FALSE;
    if (pApp->m_pDatabase)
    {
        CWellTestSet set;
        set.m_pDatabase = pApp->m_pDatabase;
        CKeyFilter().Text("UWI", pApp->m_strUwi).SetFilterOf(set);
        try
        {
            set.Open(CRecordset::snapshot);
            // The map records runs already added, so each run number appears once, in the order
            // first read.
            CMapStringToString seen;
            for (; !set.IsEOF(); set.MoveNext())
            {
                CString strRun = set.m_RUN_NO.m_strText;
                CString strAny;
                if (seen.Lookup(strRun, strAny))
                    continue;
                seen.SetAt(strRun, strRun);
                m_comboGroup.AddString(strRun);
            }
        }
        catch (const CDBException& e)
        {
            ShowDatabaseError(e);
            bFailed = TRUE;
        }
        if (set.IsOpen())
            set.Close();
    }
    if (m_comboGroup.GetCount() == 0)
    {
        if (!bFailed)
            ::MessageBox(nullptr,
                         "There are currently no test runs defined for this well\n"
                         "Please create a test run to import into first.",
                         "System Message", MB_OK | MB_ICONERROR);
    }
    else
    {
        m_comboGroup.SetCurSel(0);
        // Test numbers are read for the first run, except after a failed read.
        if (!bFailed)
            FillTestNumberCombo();
    }
}

void CImportView::FillTestNumberCombo()
{
    m_comboTestNo.ResetContent();
    int nSel = m_comboGroup.GetCurSel();
    if (nSel < 0)
        return;
    CString strRun;
    m_comboGroup.GetLBText(nSel, strRun);
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    if (strRun.IsEmpty() || !pApp->m_pDatabase)
        return;
    CWellTestSet set;
    set.m_pDatabase = pApp->m_pDatabase;
    CFormattedNumber run;
    run.SetNumberText(strRun);
    // Tests of the well whose RUN_NO equals the number parsed from the selected combo text.
    CKeyFilter().Text("UWI", pApp->m_strUwi).Number("RUN_NO", run).SetFilterOf(set);
    try
    {
        set.Open(CRecordset::snapshot);
        for (; !set.IsEOF(); set.MoveNext())
            m_comboTestNo.AddString(set.m_TEST_NO);
    }
    catch (const CDBException& e)
    {
        ShowDatabaseError(e);
    }
    if (set.IsOpen())
        set.Close();
    if (m_comboTestNo.GetCount() > 0)
        m_comboTestNo.SetCurSel(0);
}

void CImportView::SetIntervalFromLas()
{
    CWelvetrixDoc* pDoc = GetDocument();
    if (pDoc && pDoc->m_las.m_pHeader)
    {
        const Clas3Header& header = *pDoc->m_las.m_pHeader;
        m_dTop = header.m_wellItems[Clas3Header::STRT].m_dValue;
        m_dBase = header.m_wellItems[Clas3Header::STOP].m_dValue;
        m_dLasNull = header.m_wellItems[Clas3Header::NULLVALUE].m_dValue;
        m_dStep = header.m_wellItems[Clas3Header::STEP].m_dValue;
        // Example: STRT 1500 and STOP 1000 give top 1000 and base 1500. Without a header the
        // members keep their values, but the controls are still reloaded.
        if (m_dTop > m_dBase)
            std::swap(m_dTop, m_dBase);
    }
    UpdateData(FALSE);
}

// ---- Handlers ----

void CImportView::OnDataTypeChange()
{
    int nDataType = GetDataType();
    if (nDataType >= 0)
        m_strDataType = kDataTypes[nDataType];
    // m_strDataType is set before the refresh. The key columns are cleared afterwards, and
    // choosing Curves keeps the previous target table.
    RefreshImportScreen();
    m_arrKeyColumns.RemoveAll();
    if (nDataType >= IMPORT_SURVEY_GROUP)
        m_strTargetTable = kTargetTables[nDataType];
}

void CImportView::OnImport()
{
    switch (GetDataType())
    {
    case IMPORT_CURVES:
        ImportLasCurves();
        break;
    case IMPORT_FORMATIONS:
        ImportFormationTops();
        break;
    case IMPORT_CORES:
        ImportCores();
        break;
    case IMPORT_SAMPLE_DESCRIPTIONS:
    case IMPORT_CORE_DESCRIPTIONS:
        ImportDescriptions();
        break;
    case IMPORT_SURVEY_GROUP:
    case IMPORT_SURVEYS:
    case IMPORT_DST_JOB:
    case IMPORT_DST:
        ImportLas3Table();
        break;
    default:
        // Without a data type there is no target: nothing is imported.
        ::MessageBox(nullptr, "Please choose a data type to import.", "System Message",
                     MB_OK | MB_ICONINFORMATION);
        break;
    }
}

void CImportView::OnAppendCheck()
{
    UpdateData(TRUE);
    // m_bAppend is read from the check box, then every row's action column is rewritten, including
    // actions switched one row at a time.
    for (int i = 0; i < m_listFields.GetItemCount(); ++i)
        m_listFields.SetItemText(i, 3, ActionText(m_bAppend));
}

void CImportView::OnBeginDragLasColumn(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The list roles are set again on each drag because the base's drop code reads them.
    // m_pWndUnderCursor starts as the source list, so the first move out of it counts as a change
    // of window.
    m_pSourceList = &m_listLasColumns;
    m_pTargetList = m_pDropList = &m_listFields;
    m_pWndUnderCursor = &m_listLasColumns;
    BeginDragItem(&m_listLasColumns, pNMHDR, pResult);
}

void CImportView::OnFieldListRightClick(NMHDR*, LRESULT* pResult)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    // The cursor's screen point is kept in m_ptDrop so the menu commands can find the clicked row
    // through FieldRowAtDropPoint.
    m_ptDrop = pt;
    CMenu menu;
    if (menu.LoadMenu(IDR_MAPPING_POPUP))
        if (CMenu* pPopup = menu.GetSubMenu(0))
            pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
    if (pResult)
        *pResult = 0;
}

int CImportView::FieldRowAtDropPoint() const
{
    if (!m_listFields.m_hWnd)
        return -1;
    CPoint pt = m_ptDrop;
    m_listFields.ScreenToClient(&pt);
    // Returns −1 when the point lies on no row or the list has no window.
    return m_listFields.HitTest(pt);
}

void CImportView::OnRemoveCurveMapping()
{
    int nRow = FieldRowAtDropPoint();
    if (nRow < 0)
        return;
    const int nDataType = GetDataType();
    const BOOL bCurves = nDataType == IMPORT_CURVES;
    const int nImage = m_listFields.GetItemImage(nRow);
    // A row that maps nothing has nothing to remove.
    if (nImage == 0 || nImage == 6)
        return;
    // The mapped LAS name sits in column 2 on the curve screen and in column 1 on the field lists.
    const int nMapped = bCurves ? 2 : 1;
    const CString strLasName = m_listFields.GetItemText(nRow, nMapped);
    // A "no layer" row (image 2) was made by a drop, so it is deleted outright.
    if (nImage == 2)
    {
        m_listFields.DeleteItem(nRow);
        m_listFields.Invalidate();
    }
    else
    {
        // A required field shows again that it still needs a column.
        const BOOL bRequired =
            !bCurves && IsRequiredField(nDataType, m_listFields.GetItemText(nRow, 0));
        SetItemImageAndCheck(nRow, bRequired ? 0 : 6, &m_listFields, FALSE);
        m_listFields.SetItemText(nRow, nMapped, "");
        if (bCurves)
        {
            // Example: a curve row with image 4 also loses its Existing ID, which was only the
            // dropped name. Its action goes back to Append whatever the check box says. The source
            // column then returns to image 6.
            if (nImage == 4)
                m_listFields.SetItemText(nRow, 1, "");
            m_listFields.SetItemText(nRow, 3, "Append");
        }
        m_listFields.Update(nRow);
    }
    UnmapSourceItem(strLasName);
}

void CImportView::OnSwitchAction()
{
    if (GetDataType() != IMPORT_CURVES)
        return;
    int nRow = FieldRowAtDropPoint();
    if (nRow < 0)
        return;
    m_listFields.SetItemText(nRow, 3,
                             m_listFields.GetItemText(nRow, 3) == "Append" ? "Replace" : "Append");
    const int nImage = m_listFields.GetItemImage(nRow);
    const BOOL bTicked =
        m_listFields.GetItemState(nRow, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    // Images 5 and 3 swap and keep their tick. Rows with other images change only their text.
    if (nImage == 5)
        SetItemImageAndCheck(nRow, 3, &m_listFields, bTicked);
    else if (nImage == 3)
        SetItemImageAndCheck(nRow, 5, &m_listFields, bTicked);
    m_listFields.Update(nRow);
}

void CImportView::OnGroupChange()
{
    // Only the DST periods choose a test within the run; for surveys the group is no run.
    if (GetDataType() == IMPORT_DST)
        FillTestNumberCombo();
}

BOOL CImportView::OnHelpInfo(HELPINFO*)
{
    CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    // The topic is the help file path followed by the data type's anchor. With no data type, only
    // the path is opened.
    CString strTopic = pApp->m_pszHelpFilePath ? pApp->m_pszHelpFilePath : "";
    int nDataType = GetDataType();
    if (nDataType >= 0)
        strTopic += kHelpTopics[nDataType];
    HtmlHelp(CWnd::GetDesktopWindow()->GetSafeHwnd(), strTopic, HH_DISPLAY_TOPIC, 0);
    return TRUE;
}

// ---- The import pane as the application and the frame see it ----

const CRuntimeClass* ImportPaneViewClass()
{
    // Gives the runtime class of CImportView to callers outside this file.
    return RUNTIME_CLASS(CImportView);
}

void ImportViewUpdateAndRefresh(CImportView* pView)
{
    // Each of these wrappers does nothing for a null view.
    if (pView)
        pView->UpdateAndRefresh();
}

void ImportViewLoadMappingFile(CImportView* pView)
{
    if (pView)
        pView->LoadMappingFile();
}

void ImportViewSaveMappingFile(CImportView* pView)
{
    if (pView)
        pView->SaveMappingFile();
}

void ImportViewResetIntervalFromLas(CImportView* pView)
{
    if (pView)
        pView->ResetIntervalFromLas();
}

BOOL RunChooseWellLogDialog(CString& strLog, CString& strUwi)
{
    CChooseLogDlg dlg(AfxGetMainWnd());
    // On cancel it returns FALSE with both strings untouched. On OK it copies the dialog's log and
    // UWI.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strLog = dlg.m_strLog;
    strUwi = dlg.m_strUwi;
    return TRUE;
}
