/*
 * Implements the static, button, edit, combo box and list box controls, each creating its window
 * through CWnd::CreateEx with its own WndKind and keeping its contents in the record's control
 * data. Combo and list boxes share ComboData and the file-local helpers below, which keep items,
 * per-item data and the selection index in step and bump nItemsVersion on every change to the item
 * list. Calls that change the data end with AfxStateChanged so the backend mirrors the record;
 * reads go straight to the data.
 */
#include "framework/ui/Controls.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

int AfxFindStringPrefix(const std::vector<CString>& items, int nStartAfter, const char* psz,
                        bool bExact)
{
    int n = static_cast<int>(items.size());
    // An empty list or a null string finds nothing.
    if (n == 0 || !psz)
        return -1;
    CString strFind = psz;
    // The search starts just after nStartAfter, and -1 or any out-of-range value starts it at 0.
    // For n=4 and nStartAfter=2 it visits 3, 0, 1 and then 2.
    int nStart = (nStartAfter < -1 || nStartAfter >= n) ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k)
    {
        // The modulo wraps the search round, so each item is tried exactly once and the
        // nStartAfter item comes last.
        int i = (nStart + k) % n;
        const CString& s = items[static_cast<size_t>(i)];
        // Exact mode compares whole strings without case. Prefix mode compares only the item's
        // first GetLength() characters, so "ab" matches "ABC" but "abc" does not match "ab", and
        // an empty string matches the first item visited.
        bool bMatch = bExact ? s.CompareNoCase(strFind) == 0
                             : s.Left(strFind.GetLength()).CompareNoCase(strFind) == 0;
        if (bMatch)
            return i;
    }
    return -1;
}

BOOL CStatic::Create(const char* lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    return CreateEx(WndKind::Static, dwStyle, lpszText, rect, pParentWnd, nID);
}

BOOL CButton::Create(const char* lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    // Only BS_CHECKBOX and BS_AUTOCHECKBOX become a CheckBox; every other button type becomes a
    // Button.
    DWORD type = dwStyle & BS_TYPEMASK;
    WndKind kind =
        (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) ? WndKind::CheckBox : WndKind::Button;
    return CreateEx(kind, dwStyle, lpszCaption, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    // A record without ButtonData reads as unchecked (0) instead of throwing.
    auto* p = dynamic_cast<ButtonData*>(m_hWnd->pData.get());
    return p ? p->nCheck : 0;
}

void CButton::SetCheck(int nCheck)
{
    // On a record without ButtonData, setting the check does nothing and the backend is not told.
    if (auto* p = dynamic_cast<ButtonData*>(m_hWnd->pData.get()))
    {
        p->nCheck = nCheck;
        AfxStateChanged(m_hWnd);
    }
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(WndKind::Edit, dwStyle, "", rect, pParentWnd, nID);
}

void CEdit::LimitText(int nChars)
{
    // Unlike the button, the edit's reference cast throws std::bad_cast when the record holds
    // other data.
    dynamic_cast<EditData&>(*m_hWnd->pData).nLimit = nChars;
}
int CEdit::GetLimitText() const
{
    return dynamic_cast<EditData&>(*m_hWnd->pData).nLimit;
}

void CEdit::SetReadOnly(BOOL bReadOnly)
{
    // Only ES_READONLY is touched: TRUE adds it and FALSE removes it.
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
}

ComboData& CComboBox::Data(HWND hWnd)
{
    return dynamic_cast<ComboData&>(*hWnd->pData);
}
ComboData& CComboBox::Data() const
{
    return Data(m_hWnd);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(WndKind::ComboBox, dwStyle, "", rect, pParentWnd, nID);
}

namespace
{
int SortedPosition(const std::vector<CString>& items, const char* psz)
{
    // upper_bound under case-insensitive order returns the slot after any equal items, so a new
    // duplicate goes after the existing ones. With items {"a","B","c"}, inserting "b" gives 2.
    // This assumes the items are already sorted in that order.
    auto it =
        std::upper_bound(items.begin(), items.end(), CString(psz),
                         [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return static_cast<int>(it - items.begin());
}

int InsertInto(ComboData& d, int nIndex, const char* psz)
{
    // Any out-of-range index, -1 included, appends at the end.
    if (nIndex < 0 || nIndex > static_cast<int>(d.items.size()))
        nIndex = static_cast<int>(d.items.size());
    d.items.insert(d.items.begin() + nIndex, CString(psz ? psz : ""));
    ++d.nItemsVersion;
    // A 0 is inserted into data at the same index, keeping data parallel to items.
    d.data.insert(d.data.begin() + nIndex, 0);
    // A selection at or after the insert point moves up by one so it still names the same item; -1
    // stays -1 because nIndex is never negative here.
    if (d.nSel >= nIndex)
        ++d.nSel;
    return nIndex;
}

int DeleteFrom(ComboData& d, UINT nIndex)
{
    // An out-of-range index changes nothing and returns -1.
    if (nIndex >= d.items.size())
        return -1;
    d.items.erase(d.items.begin() + nIndex);
    ++d.nItemsVersion;
    d.data.erase(d.data.begin() + nIndex);
    // Deleting the selected item clears the selection, and deleting an item before it moves it
    // down by one.
    if (d.nSel == static_cast<int>(nIndex))
        d.nSel = -1;
    else if (d.nSel > static_cast<int>(nIndex))
        --d.nSel;
    // On success the remaining item count is returned.
    return static_cast<int>(d.items.size());
}

CString ItemText(const ComboData& d, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(d.items.size())
               ? d.items[static_cast<size_t>(nIndex)]
               : CString();
}

DWORD_PTR ItemData(const ComboData& d, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(d.data.size())
               ? d.data[static_cast<size_t>(nIndex)]
               : 0;
}

// Returns 0, or -1 (CB_ERR and LB_ERR alike) for an index out of range.
int SetItemDataOf(ComboData& d, int nIndex, DWORD_PTR dwItemData)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(d.data.size()))
        return -1;
    d.data[static_cast<size_t>(nIndex)] = dwItemData;
    return 0;
}

int CopyItem(const ComboData& d, int nIndex, LPSTR psz)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(d.items.size()))
        return -1;
    const CString& s = d.items[static_cast<size_t>(nIndex)];
    // psz must have room for GetLength()+1 bytes, since the terminating null is copied too; the
    // length returned does not count it.
    std::memcpy(psz, s.GetString(), static_cast<size_t>(s.GetLength()) + 1);
    return s.GetLength();
}
} // namespace

int CComboBox::AddString(const char* lpszString)
{
    ComboData& d = Data();
    // With CBS_SORT the item goes to its case-insensitive sorted position; otherwise -1 makes
    // InsertInto append it.
    int n = InsertInto(d, (GetStyle() & CBS_SORT) ? SortedPosition(d.items, lpszString) : -1,
                       lpszString);
    AfxStateChanged(m_hWnd);
    return n;
}

int CComboBox::InsertString(int nIndex, const char* lpszString)
{
    // InsertString ignores CBS_SORT and puts the item exactly where asked, or at the end for -1.
    int n = InsertInto(Data(), nIndex, lpszString);
    AfxStateChanged(m_hWnd);
    return n;
}

int CComboBox::DeleteString(UINT nIndex)
{
    int n = DeleteFrom(Data(), nIndex);
    // The backend is told even when the index was out of range and nothing changed.
    AfxStateChanged(m_hWnd);
    return n;
}

void CComboBox::ResetContent()
{
    ComboData& d = Data();
    d.items.clear();
    ++d.nItemsVersion;
    d.data.clear();
    d.nSel = -1;
    // The combo box's text in the record is cleared together with its items.
    m_hWnd->strText.Empty();
    AfxStateChanged(m_hWnd);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(Data().items.size());
}
int CComboBox::GetCurSel() const
{
    return Data().nSel;
}

int CComboBox::SetCurSel(int nSelect)
{
    ComboData& d = Data();
    // An out-of-range index, -1 included, clears both the selection and the record's text and
    // returns CB_ERR.
    if (nSelect < 0 || nSelect >= static_cast<int>(d.items.size()))
    {
        d.nSel = -1;
        m_hWnd->strText.Empty();
        AfxStateChanged(m_hWnd);
        return CB_ERR;
    }
    d.nSel = nSelect;
    // The record's text takes a copy of the selected item.
    m_hWnd->strText = d.items[static_cast<size_t>(nSelect)];
    AfxStateChanged(m_hWnd);
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const
{
    return CopyItem(Data(), nIndex, lpszText);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    rString = ItemText(Data(), nIndex);
}
int CComboBox::GetLBTextLen(int nIndex) const
{
    return ItemText(Data(), nIndex).GetLength();
}

int CComboBox::FindString(int nStartAfter, const char* lpszString) const
{
    return AfxFindStringPrefix(Data().items, nStartAfter, lpszString, false);
}

int CComboBox::FindStringExact(int nIndexStart, const char* lpszFind) const
{
    return AfxFindStringPrefix(Data().items, nIndexStart, lpszFind, true);
}

int CComboBox::SelectString(int nStartAfter, const char* lpszString)
{
    // The selection changes only on a match; with no match it is left as it is and -1 is returned.
    int n = FindString(nStartAfter, lpszString);
    if (n >= 0)
        SetCurSel(n);
    return n;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return ItemData(Data(), nIndex);
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return SetItemDataOf(Data(), nIndex, dwItemData);
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    // The limit is only stored; no existing text is cut here.
    Data().nLimit = nMaxChars;
    return TRUE;
}

ComboData& CListBox::Data(HWND hWnd)
{
    return dynamic_cast<ComboData&>(*hWnd->pData);
}
ComboData& CListBox::Data() const
{
    return Data(m_hWnd);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(WndKind::ListBox, dwStyle, "", rect, pParentWnd, nID);
}

int CListBox::AddString(const char* lpszItem)
{
    ComboData& d = Data();
    int n =
        InsertInto(d, (GetStyle() & LBS_SORT) ? SortedPosition(d.items, lpszItem) : -1, lpszItem);
    AfxStateChanged(m_hWnd);
    return n;
}

int CListBox::InsertString(int nIndex, const char* lpszItem)
{
    int n = InsertInto(Data(), nIndex, lpszItem);
    AfxStateChanged(m_hWnd);
    return n;
}

int CListBox::DeleteString(UINT nIndex)
{
    int n = DeleteFrom(Data(), nIndex);
    AfxStateChanged(m_hWnd);
    return n;
}

void CListBox::ResetContent()
{
    // Unlike the combo box, the record's text is left untouched.
    Data().items.clear();
    ++Data().nItemsVersion;
    Data().data.clear();
    Data().nSel = -1;
    AfxStateChanged(m_hWnd);
}

int CListBox::GetCount() const
{
    return static_cast<int>(Data().items.size());
}
int CListBox::GetCurSel() const
{
    return Data().nSel;
}

int CListBox::SetCurSel(int nSelect)
{
    ComboData& d = Data();
    // An out-of-range index leaves nothing selected.
    d.nSel = (nSelect >= 0 && nSelect < static_cast<int>(d.items.size())) ? nSelect : -1;
    AfxStateChanged(m_hWnd);
    // Clearing with -1 is not an error and returns -1. Any other bad index also clears the
    // selection and returns LB_ERR; SetCurSel(5) on three items gives LB_ERR.
    return d.nSel >= 0 || nSelect == -1 ? d.nSel : LB_ERR;
}

int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const
{
    return CopyItem(Data(), nIndex, lpszBuffer);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    rString = ItemText(Data(), nIndex);
}
int CListBox::GetTextLen(int nIndex) const
{
    return ItemText(Data(), nIndex).GetLength();
}

int CListBox::FindString(int nStartAfter, const char* lpszItem) const
{
    return AfxFindStringPrefix(Data().items, nStartAfter, lpszItem, false);
}

int CListBox::FindStringExact(int nIndexStart, const char* lpszFind) const
{
    return AfxFindStringPrefix(Data().items, nIndexStart, lpszFind, true);
}

int CListBox::SelectString(int nStartAfter, const char* lpszItem)
{
    int n = FindString(nStartAfter, lpszItem);
    if (n >= 0)
        SetCurSel(n);
    return n;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    return ItemData(Data(), nIndex);
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return SetItemDataOf(Data(), nIndex, dwItemData);
}
