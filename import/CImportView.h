#pragma once
// The import form: the user picks a data type, sees the columns of the LAS section selected in the
// section tree (the LAS column list, the drag source) beside the target fields of that data type
// (the field list, the drop target), maps columns onto fields by dragging, and presses Import.
//
// Data types, the items of the data-type list in this order (the index is the data type):
//   0 Curves, 1 Survey Group, 2 Surveys, 3 Formations, 4 Cores, 5 DST Job, 6 DST,
//   7 Sample Descriptions, 8 Core Descriptions.
//
// The imports and the LAS 3.0 well export are members of this class kept in their own files:
//   CurveImport.cpp      curves (data type 0)
//   RecordImport.cpp     formation tops, cores, descriptions (3, 4, 7, 8)
//   StatementImport.cpp  survey groups, surveys, DST jobs and periods (1, 2, 5, 6)
//   WellExport.cpp       the LAS 3.0 well export
// The mapping files are in MappingFile.cpp.

#include "database/CXYBinary.h"
#include "framework/core/CStdioFile.h"
#include "framework/core/CStringArray.h"
#include "framework/db/DbTypes.h"
#include "import/CExtFormView.h"
#include "import/CurveImportCore.h"
#include "lasfile/CFormattedNumber.h"
#include "lasfile/Clas3DataSection.h"

class CExtRecordset;
class CKeyFilter;
class CSplashWnd;
class CWelvetrixApp;
struct Clas3WellItem;

// Dialog template of the import form and the ids of its controls.
inline constexpr UINT IDD_IMPORT_FORM = 10406;
inline constexpr UINT IDC_TOP_DEPTH = 1034;
inline constexpr UINT IDC_BASE_DEPTH = 1035;
inline constexpr UINT IDC_IMPORT = 1039;
inline constexpr UINT IDC_APPEND_CHECK = 1043;
inline constexpr UINT IDC_FIELD_LIST = 1045;
inline constexpr UINT IDC_DATA_TYPE = 1046;
inline constexpr UINT IDC_DEPTH_COLUMN = 1047;
inline constexpr UINT IDC_DEPTH_COLUMN_LABEL = 1048;
inline constexpr UINT IDC_STEP = 1049;
inline constexpr UINT IDC_STEP_LABEL = 1050;
inline constexpr UINT IDC_BASE_LABEL = 1051;
inline constexpr UINT IDC_TOP_LABEL = 1052;
inline constexpr UINT IDC_GROUP = 11013;
inline constexpr UINT IDC_TEST_NO = 11014;
inline constexpr UINT IDC_LAS_COLUMN_LIST = 11015;
inline constexpr UINT IDC_GROUP_LABEL = 11017;
inline constexpr UINT IDC_TEST_NO_LABEL = 11018;
// The field list's right-click menu and its commands.
inline constexpr UINT IDR_MAPPING_POPUP = 152;
inline constexpr UINT ID_REMOVE_CURVE_MAPPING = 32777;
inline constexpr UINT ID_SWITCH_ACTION = 32778;
// Pictures of the two lists.
inline constexpr UINT IDB_STATE_CHECKS = 26020;
inline constexpr UINT IDB_ROWS_LARGE = 26021;
inline constexpr UINT IDB_ROWS_SMALL = 26028;

// The data types, by their index in the data-type list.
enum ImportDataType
{
    IMPORT_CURVES = 0,
    IMPORT_SURVEY_GROUP = 1,
    IMPORT_SURVEYS = 2,
    IMPORT_FORMATIONS = 3,
    IMPORT_CORES = 4,
    IMPORT_DST_JOB = 5,
    IMPORT_DST = 6,
    IMPORT_SAMPLE_DESCRIPTIONS = 7,
    IMPORT_CORE_DESCRIPTIONS = 8,
    IMPORT_DATA_TYPE_COUNT = 9
};

// What the curve import knows of a LAS curve; only the second text (the unit) is used.
struct CurveInfo
{
    CurveInfo();
    ~CurveInfo();
    CString m_strName;
    CString m_strUnit;
    CString m_strDescription;
    CString m_strValue;
};

class CImportView : public CExtFormView
{
    DECLARE_DYNCREATE(CImportView)
    DECLARE_MESSAGE_MAP()
public:
    CImportView();
    ~CImportView() override;

    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL IsCurveType() override;
    void ReloadLists(const CString& strSectionKey) override;
    void LoadMappingFile() override;
    void SaveMappingFile() override;
    void ExportAllWells() override;
    void ExportWellToLas3() override;
    void ResetIntervalFromLas() override;
    void UpdateAndRefresh() override;
    virtual void RefreshImportScreen();

    // The selected data type (an ImportDataType), or -1 when none is selected.
    int GetDataType() const;
    // Selects a data type by program (no notification); m_strDataType follows it.
    void SelectDataType(int nDataType);
    // The field is one the data type requires (marked with image 0 while not mapped).
    static BOOL IsRequiredField(int nDataType, const CString& strField);
    // The field-list row under m_ptDrop (a screen point), -1 for none.
    int FieldRowAtDropPoint() const;

    // ---- Members of the form ----
    CComboBox m_comboTestNo;      // 11014
    CComboBox m_comboDepthColumn; // 1047
    CComboBox m_comboGroup;       // 11013
    CComboBox m_comboDataType;    // 1046
    CListCtrl m_listLasColumns;   // 11015, the drag source
    CListCtrl m_listFields;       // 1045, the drop target
    CString m_strDataType;
    CString m_strGroup;
    CString m_strTestNo;
    double m_dTop = 0;
    double m_dBase = 0;
    double m_dStep = 0;
    // The curve mappings, three parallel arrays: LAS curve, stored curve ID, action.
    CStringArray m_arrMapLasNames;
    CStringArray m_arrMapActions;
    CStringArray m_arrMapCurveIds;
    // The mapping FindCurveMapping found last.
    CString m_strAction;
    CString m_strMappedId;
    CString m_strLasName;
    CString m_strTargetTable;
    CStringArray m_arrKeyColumns;
    double m_dLasNull = 0;
    CWelvetrixApp* m_pApp = nullptr;
    // Kept over one curve import: the well's depth unit, and whether the curve being imported is
    // stored, as GetCurveNullValue found it just before it is written (not asked again then).
    CWellDepthUnit m_curveDepthUnit;
    std::optional<bool> m_bCurveStored;
    CString m_strCurveStoredId;

    // ---- Working members of the LAS 3.0 well export ----
    double m_dExportStep = 0;
    double m_dExportStart = 0;
    double m_dExportStop = 0;
    double m_dExportNull = 0;
    BOOL m_bExportUneven = FALSE;
    CString m_strExportPath;
    CSplashWnd* m_pProgress = nullptr;
    CStringArray m_arrExportFields;

    // ---- Image lists of the two lists ----
    CImageList m_imageLasLarge;
    CImageList m_imageLasSmall;
    CImageList m_imageLasState;
    CImageList m_imageFieldSmall;

    // ---- Message handlers ----
    void OnDataTypeChange();
    void OnImport();
    void OnAppendCheck();
    void OnBeginDragLasColumn(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFieldListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRemoveCurveMapping();
    void OnSwitchAction();
    void OnGroupChange();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    // ---- Filling the screen ----
    void ShowControlsForDataType(int nDataType);
    void FillLasColumnList();
    void SetLasCurveColumns();
    void SetWellParamColumns();
    void InsertWellParamItem(const Clas3WellItem& item);
    void InitLasColumnImages();
    void InitFieldListImages();
    void RebuildFieldList();
    // The field list's columns and rows made anew for the selected data type, whether or not a
    // well and a log are chosen.
    void ResetFieldList();
    void SetFieldListForDataType(int nDataType);
    void SetCurveMappingColumns();
    void SetSurveyGroupFieldList();
    void SetSurveyPointFieldList();
    void SetFormationFieldList();
    void SetCoreFieldList();
    void SetTestFieldList();
    void SetTestPeriodFieldList();
    void SetDescFieldList();
    // Lists the record object's result-set columns as target fields: the excluded names add no
    // row, the required ones get image 0. The object is opened here and closed before returning.
    void FillFieldList(CExtRecordset* pSet, const char* const* ppszExcluded,
                       const char* const* ppszRequired);
    void FillLayerList();
    void FillDepthColumnCombo();
    void FillSurveyGroupCombo();
    void FillTestRunCombo();
    void FillTestNumberCombo();
    void SetIntervalFromLas();

    // ---- Mapping files (MappingFile.cpp) ----
    BOOL ChooseOpenMappingFile(const CString& strFileName, const CString& strFilter,
                               const CString& strTitle);
    BOOL ChooseSaveMappingFile(const CString& strExtension, const CString& strFileName,
                               const CString& strFilter, const CString& strTitle);

    // ---- Curve import (CurveImport.cpp) ----
    void ImportLasCurves();
    void CollectCurveMappings();
    BOOL FindCurveMapping(const CString& strLasName);
    double GetCurveNullValue(const CString& strCurveId);
    // Writes one curve; the samples are spent (put in order, and taken into the row on a replace).
    // FALSE when the curve was not stored, after its error box; an error that means the
    // connection is gone is not shown here but passed on (CDBException) to end the import.
    BOOL WriteCurveDigits(CXYBinary& samples, const CurveInfo& info);
    BOOL IsNewTargetItem(const CString& strLasName);

    // ---- Record imports (RecordImport.cpp) ----
    void ImportCores();
    void ImportFormationTops();
    void ImportDescriptions();

    // ---- Statement imports (StatementImport.cpp) ----
    void ImportLas3Table();
    void SetInsertColumns();
    Clas3ColumnSet* FindDataSetByName(Clas3DataSection* pFamily, const CString& strName);
    Clas3DefinitionSet* FindDefinitionSetByName(Clas3DataSection* pFamily, const CString& strName);
    static BOOL ParseDateString(CString strDate, TIMESTAMP_STRUCT& ts, const CString& strFormat);

    // ---- LAS 3.0 well export (WellExport.cpp) ----
    void ComputeExportInterval(double& dFirst, double& dLast, double& dStep, double& dNull);
    void ExportWellContents(CString& strText, CStdioFile& file);
    // With key values, one pass per value on "key column = value"; without, one pass on the filter.
    CString WriteTableDefinition(CExtRecordset* pSet, const CKeyFilter& filter, CStdioFile& file,
                                 const char* pszKeyColumn = nullptr,
                                 const CStringArray* pKeyValues = nullptr);
    CString WriteTableRows(CExtRecordset* pSet, const CKeyFilter& filter, CStdioFile& file,
                           BOOL bHeader);
    void WriteDataSectionHeader(const CString& strSection, CStdioFile& file);
    void WriteLogDefinition(CStdioFile& file);
    void WriteLogData(CStdioFile& file);
    int WriteLine(CStdioFile& file, CString& strText);
    void SetDefaultExportStep();
};
