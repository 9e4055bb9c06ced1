#pragma once
// The section table: the LAS section selected in the section tree as a report list. A data
// section shows its column values, a definition or parameter section its lines, the version
// section its three items and the well section its items in a fixed order. It reads the
// document's model and changes nothing in it but the current-section name its queries use.

#include "app/CListViewEx.h"

#include <vector>

class CWelvetrixDoc;
struct Clas3WellItem;

class CWelvetrixView : public CListViewEx
{
    DECLARE_DYNCREATE(CWelvetrixView)
    DECLARE_MESSAGE_MAP()
public:
    CWelvetrixView() = default;
    ~CWelvetrixView() override = default;

    CWelvetrixDoc* GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }

    // Shows a section (lower-case key from the tree) under the wait cursor.
    void ShowSection(const CString& strSectionKey);
    void FillSectionList(const CString& strSectionKey);
    void CreateColumns();
    void InsertColumn(const CString& strTitle, int nIndex);
    void InsertValueRow(const Clas3WellItem& item, int nRow);

    CString m_strShownSection;

    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // The list holds no texts (it is an owner-data list): it asks for each cell it shows here.
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // Empties the list and what it shows.
    void DeleteAllRows();
    void ReplaceColumns(std::initializer_list<const char*> titles);
    void FillDataSection(CString strSection);
    BOOL FillDefinitionSection(CString strSection);
    BOOL FillParameterSection(CString strSection);
    void FillVersionSection();
    void FillWellSection();
    // Adds a row after the present ones with one text per column.
    void AppendRow(std::initializer_list<CString> cells);

    // What the rows show: either the cells of a data section, read from the model when the list
    // asks (a data section may hold millions of cells, which are not copied), or the rows of
    // the other kinds of section, held here.
    CString m_strDataSection; // non-empty while a data section is shown
    std::vector<std::vector<CString>> m_rows;
    CString m_strDispText; // the text of the last cell asked for
};
