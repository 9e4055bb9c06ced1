/*
 * Shows one section of the open LAS file as a report-style list view. OnInitialUpdate records the
 * view with the application, rebuilds the default columns and shows the section named by the
 * application's m_strSectionKey. FillSectionList picks a filler by what the model holds for that
 * section. A data section is listed virtually: only its name is stored in m_strDataSection, and
 * OnGetDispInfo reads each cell from the document when the list asks. Every other section is
 * copied into m_rows, and OnGetDispInfo serves from there while m_strDataSection is empty.
 */
#include "app/CWelvetrixView.h"

#include "app/CLeftView.h"
#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "lasfile/CFormattedNumber.h"
#include "lasfile/NumberText.h"

namespace
{
// Width of every column this view inserts; CreateColumns also reads it back from column 0 to tell
// whether columns are already standing.
constexpr int kColumnWidth = 90;

CWelvetrixApp* App()
{
    // Unchecked cast: this file relies on the running application being a CWelvetrixApp.
    return static_cast<CWelvetrixApp*>(AfxGetApp());
}

// Takes a copy and removes every comma, e.g. "1,234.5" becomes "1234.5", leaving the caller's
// string unchanged.
CString WithoutCommas(CString s)
{
    s.Remove(',');
    return s;
}
} // namespace

IMPLEMENT_DYNCREATE(CWelvetrixView, CListViewEx)

BEGIN_MESSAGE_MAP(CWelvetrixView, CListViewEx)
ON_WM_HELPINFO()
ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CWelvetrixDoc* CWelvetrixView::GetDocument() const
{
    return static_cast<CWelvetrixDoc*>(m_pDocument);
}

// The plain control view: the styles come from the base, whose owner-drawn mode is switched off
// again at the first initial update. The list holds no texts of its own: a data section of a
// real-size file has millions of cells, and the list asks for those it shows.
BOOL CWelvetrixView::PreCreateWindow(CREATESTRUCT& cs)
{
    BOOL bResult = CListViewEx::PreCreateWindow(cs);
    cs.style |= static_cast<LONG>(LVS_OWNERDATA);
    return bResult;
}

// Clears both text sources together, so every row request gets empty text until a filler sets one
// again.
void CWelvetrixView::DeleteAllRows()
{
    m_strDataSection.Empty();
    m_rows.clear();
    GetListCtrl().DeleteAllItems();
}

void CWelvetrixView::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
    // Requests that want no text, or carry a negative row or column, are left untouched.
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || item.iSubItem < 0)
        return;
    m_strDispText.Empty();
    if (!m_strDataSection.IsEmpty())
    {
        if (CWelvetrixDoc* pDoc = GetDocument())
        {
            CString strSection = m_strDataSection;
            m_strDispText = pDoc->m_las.GetValue(strSection, item.iItem, item.iSubItem);
        }
    }
    else if (static_cast<size_t>(item.iItem) < m_rows.size())
    {
        const auto& cells = m_rows[static_cast<size_t>(item.iItem)];
        if (static_cast<size_t>(item.iSubItem) < cells.size())
            m_strDispText = cells[static_cast<size_t>(item.iSubItem)];
    }
    // The pointer handed back points into a member, so it stays valid after return until the next
    // request overwrites it; a local string would leave the list reading freed memory.
    item.pszText = const_cast<LPSTR>(m_strDispText.GetString());
}

void CWelvetrixView::OnInitialUpdate()
{
    CListViewEx::OnInitialUpdate();
    App()->m_pSectionView = this;

    // Switches to report mode and clears full-row select only when either differs from what this
    // view wants.
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT || GetFullRowSelect())
    {
        SetFullRowSelect(FALSE);
        ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    }
    // The columns of a section shown before (another file's, after an open) go first: a section
    // this file lacks, or cannot list, must not leave them standing over an empty table.
    CListCtrl& list = GetListCtrl();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    CreateColumns();
    DeleteAllRows();
    // With no key the default columns stay, over an empty table.
    if (!App()->m_strSectionKey.IsEmpty())
        ShowSection(App()->m_strSectionKey);
}

// Printing draws nothing on the page; the framework calls this only to print.
void CWelvetrixView::OnDraw(CDC*)
{
    if (!m_strDataSection.IsEmpty())
        return;
    m_rows.insert(m_rows.begin(), std::vector<CString>{"Item!"});
    GetListCtrl().SetItemCount(static_cast<int>(m_rows.size()));
}

void CWelvetrixView::CreateColumns()
{
    // Columns inserted through InsertColumn are all kColumnWidth wide, so column 0 at that width
    // means a column set is already there and none is added.
    if (GetListCtrl().GetColumnWidth(0) == kColumnWidth)
        return;
    int nIndex = 0;
    for (const char* title : {"Name", "Units", "Data", "Desc.", "Data Type"})
        InsertColumn(title, nIndex++);
}

void CWelvetrixView::InsertColumn(const CString& strTitle, int nIndex)
{
    GetListCtrl().InsertColumn(nIndex, strTitle, LVCFMT_LEFT, kColumnWidth);
}

void CWelvetrixView::ReplaceColumns(std::initializer_list<const char*> titles)
{
    CListCtrl& list = GetListCtrl();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    int nIndex = 0;
    for (const char* title : titles)
        InsertColumn(title, nIndex++);
}

void CWelvetrixView::AppendRow(std::initializer_list<CString> cells)
{
    // Each append also sets the item count, keeping the virtual list's row count equal to
    // m_rows.size().
    m_rows.emplace_back(cells);
    GetListCtrl().SetItemCount(static_cast<int>(m_rows.size()));
}

void CWelvetrixView::ShowSection(const CString& strSectionKey)
{
    BeginWaitCursor();
    FillSectionList(strSectionKey);
    EndWaitCursor();
}

void CWelvetrixView::FillSectionList(const CString& strSectionKey)
{
    DeleteAllRows();
    m_strShownSection = strSectionKey;

    // The text after the last '|' is dropped: "Curves|3" shows "Curves". A key ending in '|', such
    // as "Curves|", leaves the cleared table empty.
    int nBar = strSectionKey.ReverseFind('|');
    if (nBar >= 0)
    {
        if (nBar == strSectionKey.GetLength() - 1)
            return;
        m_strShownSection = strSectionKey.Left(nBar);
    }

    CWelvetrixDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CLas3& las = pDoc->m_las;
    las.m_strSection = m_strShownSection;

    // The name is copied again before each count call, so every query starts from the shown name.
    // Rows are tested first, then definitions, then parameters, and only then the name.
    CString strSection = m_strShownSection;
    if (las.GetRowCount(strSection) > 0)
    {
        FillDataSection(m_strShownSection);
        return;
    }
    strSection = m_strShownSection;
    if (las.GetDefinitionCount(strSection) >= 1)
    {
        FillDefinitionSection(m_strShownSection);
        return;
    }
    strSection = m_strShownSection;
    if (las.GetParameterCount(strSection) >= 1)
    {
        FillParameterSection(m_strShownSection);
        return;
    }
    // Matches "version" or any name whose first letter is v. "Velocity", with no rows, definitions
    // or parameters, reaches the version table.
    if (m_strShownSection.CompareNoCase("version") == 0 ||
        m_strShownSection.Left(1).CompareNoCase("v") == 0)
    {
        FillVersionSection();
        return;
    }
    if (m_strShownSection.CompareNoCase("well") == 0 ||
        m_strShownSection.Left(1).CompareNoCase("w") == 0)
        FillWellSection();
    // Any other section: the table stays empty, its columns as they were.
}

void CWelvetrixView::FillDataSection(CString strSection)
{
    CLas3& las = GetDocument()->m_las;
    CListCtrl& list = GetListCtrl();
    int nRows = las.GetRowCount(strSection);
    CString strDefinition = las.GetDefinitionName(strSection);
    // The column count comes from the definition section this data section names. Without one the
    // table stays empty and its columns unchanged.
    if (strDefinition.IsEmpty())
        return;
    int nColumns = las.GetDefinitionCount(strDefinition);

    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    for (int c = 0; c < nColumns; ++c)
        InsertColumn(las.GetColumnMnemonic(strSection, c), c);

    // The cells are read from the model when the list asks for them (OnGetDispInfo).
    m_strDataSection = strSection;
    // m_strDataSection is set before the count, so the first cell request already reads from the
    // model.
    list.SetItemCount(nRows);
}

BOOL CWelvetrixView::FillDefinitionSection(CString strSection)
{
    CLas3& las = GetDocument()->m_las;
    ReplaceColumns({"MNEM", "Units", "Desc.", "Format"});
    int nCount = las.GetDefinitionCount(strSection);
    for (int i = 0; i < nCount; ++i)
        if (const Clas3Definition* pDef = las.GetDefinition(strSection, i))
            AppendRow(
                {pDef->m_strMnem, pDef->m_strUnit, pDef->m_strDescription, pDef->m_strFormat});
    return TRUE;
}

BOOL CWelvetrixView::FillParameterSection(CString strSection)
{
    CLas3& las = GetDocument()->m_las;
    ReplaceColumns({"MNEM", "Units", "Desc.", "Format", "Value"});
    int nCount = las.GetParameterCount(strSection);
    for (int i = 0; i < nCount; ++i)
    {
        const Clas3Definition* pParam = las.GetParameter(strSection, i);
        // Stops at the first missing parameter: those after it are not listed.
        if (!pParam)
            break;
        CString strValue;
        // Only the last value is shown, and a numeric value wins over a text one. For values {1.5,
        // 2.25} with format "F" the cell is 2.25 with two decimals.
        if (pParam->m_values.GetSize() > 0)
        {
            // A FORMAT with F (floating point) shows two decimals, any other none.
            int nDecimals = pParam->m_strFormat.FindOneOf("Ff") >= 0 ? 2 : 0;
            strValue = CFormattedNumber(pParam->m_values[pParam->m_values.GetSize() - 1], nDecimals)
                           .m_strText;
        }
        else if (pParam->m_textValues.GetSize() > 0)
            strValue = WithoutCommas(pParam->m_textValues[pParam->m_textValues.GetSize() - 1]);
        AppendRow({pParam->m_strMnem, pParam->m_strUnit, pParam->m_strDescription,
                   pParam->m_strFormat, strValue});
    }
    return TRUE;
}

void CWelvetrixView::FillVersionSection()
{
    CLas3& las = GetDocument()->m_las;
    ReplaceColumns({"MNEM", "Value", "Units", "Desc.", "Format"});
    // Three fixed rows come from the header. Without a header the new columns stand over an empty
    // table.
    const Clas3Header* pHeader = las.m_pHeader.get();
    if (!pHeader)
        return;
    AppendRow({"VERS", CFormattedNumber(pHeader->m_dVersion, 0).m_strText, "",
               pHeader->m_strVersDescription, ""});
    AppendRow({"WRAP", pHeader->m_nWrap ? "Yes" : "No", "", pHeader->m_strWrapDescription, ""});
    AppendRow({"DLM", CString(pHeader->m_chDelimiter, 1), "", pHeader->m_strDlmDescription, ""});
}

void CWelvetrixView::FillWellSection()
{
    CLas3& las = GetDocument()->m_las;
    Clas3Header* pHeader = las.m_pHeader.get();
    // Without a header even the columns are left as they were.
    if (!pHeader)
        return;
    ReplaceColumns({"MNEM", "Value", "Units", "Desc.", "Format"});
    using H = Clas3Header;
    auto show = [&](std::initializer_list<H::WellItem> items)
    {
        for (H::WellItem item : items)
            InsertValueRow(pHeader->m_wellItems[item], GetListCtrl().GetItemCount());
    };
    show({H::STRT, H::STOP, H::STEP, H::NULLVALUE, H::COMP, H::WELL, H::FLD, H::LOC, H::SRVC,
          H::CTRY, H::DATE});
    // A LATI mnemonic chooses latitude, longitude and datum; otherwise X, Y, datum and the
    // horizontal system are listed.
    if (!pHeader->m_wellItems[H::LATI].m_strMnem.IsEmpty())
        show({H::LATI, H::LONGITUDE, H::GDAT});
    else
        show({H::X, H::Y, H::GDAT, H::HZCS});
    const CString& strCountry = pHeader->m_wellItems[H::CTRY].m_strValue;
    // Country "ca" adds province, UWI and licence; "us" adds state, county and API; any other code
    // adds nothing.
    if (strCountry.CompareNoCase("ca") == 0)
        show({H::PROV, H::UWI, H::LIC});
    else if (strCountry.CompareNoCase("us") == 0)
        show({H::STAT, H::CNTY, H::API});
}

void CWelvetrixView::InsertValueRow(const Clas3WellItem& item, int nRow)
{
    // An empty mnemonic marks an item absent from the file, and it gets no row.
    if (item.m_strMnem.IsEmpty())
        return;
    CString strValue;
    // Text wins over the number. A number of -1.0 with no text leaves the value cell blank.
    if (!item.m_strValue.IsEmpty())
        strValue = WithoutCommas(item.m_strValue);
    else if (item.m_dValue != -1.0)
        strValue = ShortestNumberText(item.m_dValue);
    // The row goes after those present, whatever nRow says: an item missing from the file gives
    // no row, so the cells of the items after it must follow the row actually added.
    (void)nRow;
    AppendRow({item.m_strMnem, strValue, item.m_strUnit, item.m_strDescription, item.m_strFormat});
}

BOOL CWelvetrixView::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // Help for this view is the left pane's help; pHelpInfo is not read.
    return CLeftView::ShowHelp();
}
