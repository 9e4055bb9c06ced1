/*
 * Declares the control classes, which add no data members and work on their window record, along
 * with the check-state and error constants their methods use. Combo and list boxes expose Data()
 * for the shared ComboData; the static form takes any handle whose record holds ComboData.
 */
#pragma once
// Static texts, buttons and check boxes, edits, combo boxes and list boxes.

#include "framework/ui/CtrlData.h"

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
// CB_ERR and LB_ERR are both -1, the value the shared helpers return for a bad index, so one
// result serves both classes.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    // Labels default to the IDC_STATIC id.
    BOOL Create(const char* lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = IDC_STATIC);
};

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(const char* lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
};

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The default of 0 is stored as it is.
    void LimitText(int nChars = 0);
    int GetLimitText() const;
    // SetSel has an empty body and changes nothing in the record.
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE) {}
    void SetReadOnly(BOOL bReadOnly = TRUE);
};

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(const char* lpszString);
    int InsertString(int nIndex, const char* lpszString);
    // The index is a UINT, so passing -1 turns into a huge value that is out of range, and -1 is
    // returned.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // Selecting by program sends no notification; the edit part shows the item.
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int FindString(int nStartAfter, const char* lpszString) const;
    int FindStringExact(int nIndexStart, const char* lpszFind) const;
    int SelectString(int nStartAfter, const char* lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    BOOL LimitText(int nMaxChars);

    // This needs a created window whose record holds ComboData; otherwise the cast throws
    // std::bad_cast.
    ComboData& Data() const;
    static ComboData& Data(HWND hWnd);
};

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A sorted list box (LBS_SORT) inserts in order, comparing without case.
    int AddString(const char* lpszItem);
    int InsertString(int nIndex, const char* lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetText(int nIndex, LPSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    // Prefix search without case, from after nStartAfter, wrapping round.
    int FindString(int nStartAfter, const char* lpszItem) const;
    // Finds a whole-string match without case, starting after nIndexStart and wrapping round like
    // FindString.
    int FindStringExact(int nIndexStart, const char* lpszFind) const;
    int SelectString(int nStartAfter, const char* lpszItem);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);

    ComboData& Data() const;
    static ComboData& Data(HWND hWnd);
};

// Shared by combo and list boxes: prefix search without case, wrapping after nStartAfter.
int AfxFindStringPrefix(const std::vector<CString>& items, int nStartAfter, const char* psz,
                        bool bExact);
