/*
 * A mapping dialog that fills two list controls and a combo box when it opens, then moves values
 * between its members and controls through DoDataExchange. Dragging an unmapped source row onto a
 * target row writes the source name into that row's second column. Drag state is shared by three
 * handlers: OnBeginDrag captures the mouse, OnMouseMove tracks the row under the pointer, and
 * OnLButtonUp ends the drag. A right click on the target list stores the cursor position, and
 * OnRemoveMapping uses it later. CKeyProbeDlg ends on the first button command it receives, and
 * kDialogKeyCases lists the keys to try in it.
 */
#pragma once
// A mapping dialog written the way the program writes its windows (message map, DDX, image lists,
// drag with capture, pop-up menu, help); the headless and the wx window tests both run it.

#include "framework/ui/AfxWin.h"

#include <vector>

void RegisterTestResources();

constexpr UINT IDD_MAP = 9001;
constexpr UINT IDC_TYPE = 1001, IDC_APPEND = 1002, IDC_SOURCE = 1003, IDC_TARGET = 1004,
               IDC_STEP = 1005;
constexpr UINT IDR_MAPMENU = 9003, ID_REMOVE = 9010, ID_SWITCH = 9011, ID_UNHANDLED = 9012;

class CMapDlg : public CDialog
{
public:
    CMapDlg() : CDialog(IDD_MAP) {}

    CComboBox m_comboType;
    CListCtrl m_listSource;
    CListCtrl m_listTarget;
    CImageList m_imagesSmall;
    CImageList m_imagesState;
    CString m_strType = "Cores";
    int m_bAppend = TRUE;
    double m_dStep = 0.5;

    // Owned from CreateDragImage in OnBeginDrag until OnLButtonUp deletes it; null when no drag is
    // running.
    CImageList* m_pDragImage = nullptr;
    BOOL m_bDragging = FALSE;
    // The source row being dragged, read again on the drop to copy its name.
    int m_nDragRow = -1;
    // The target row currently drop-highlighted, or -1 for none; it is cleared before the next row
    // is highlighted.
    int m_nDropRow = -1;
    // Screen point where the pop-up menu opened; the menu command carries no position, so
    // OnRemoveMapping hit-tests this point.
    CPoint m_ptMenu;
    // Records the handlers that ran, in order, with their detail.
    std::vector<CString> m_log;
    BOOL m_bSwitchEnabled = FALSE;

    BOOL OnInitDialog() override
    {
        // The base runs first, so the controls are bound by the DDX_Control calls before the lists
        // below are filled.
        CDialog::OnInitDialog();
        m_imagesSmall.Create(9020, 16, 0, RGB(255, 255, 255));
        m_imagesState.Create(9021, 16, 0, RGB(255, 0, 0));
        // Both lists share the same small and state image lists.
        for (CListCtrl* pList : {&m_listSource, &m_listTarget})
        {
            pList->SetImageList(&m_imagesSmall, LVSIL_SMALL);
            pList->SetImageList(&m_imagesState, LVSIL_STATE);
        }
        m_listSource.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
        m_listSource.InsertColumn(1, "Units.", LVCFMT_LEFT, 80);
        const char* columns[][2] = {{"DEPT", "M"}, {"GR", "API"}, {"RHOB", "G/C3"}};
        for (int i = 0; i < 3; ++i)
        {
            // Each source row starts with state image 1 and small image 6; the mask limits the
            // state change to the state-image bits.
            m_listSource.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, i, columns[i][0],
                                    INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, 6, 0);
            m_listSource.SetItemText(i, 1, columns[i][1]);
        }
        m_listTarget.InsertColumn(0, "Field", LVCFMT_LEFT, 90);
        m_listTarget.InsertColumn(1, "LAS", LVCFMT_LEFT, 80);
        const char* fields[] = {"TOP_DEPTH", "BASE_DEPTH", "LITHOLOGY"};
        for (int i = 0; i < 3; ++i)
            m_listTarget.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, i, fields[i],
                                    INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, i == 0 ? 0 : 6,
                                    0);
        for (const char* s : {"Formations", "Cores", "Surveys"})
            m_comboType.AddString(s);
        // Runs after the combo strings exist, so DDX_CBString can find and select "Cores".
        UpdateData(FALSE);
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TYPE, m_comboType);
        DDX_Control(pDX, IDC_SOURCE, m_listSource);
        DDX_Control(pDX, IDC_TARGET, m_listTarget);
        DDX_CBString(pDX, IDC_TYPE, m_strType);
        DDX_Check(pDX, IDC_APPEND, m_bAppend);
        DDX_Text(pDX, IDC_STEP, m_dStep);
    }

    void OnOK() override
    {
        // A value that fails to exchange, such as a step that is not a number, keeps the dialog
        // open.
        if (!UpdateData(TRUE))
            return;
        // Asks only when row 0 has an empty second column; any answer but Yes keeps the dialog
        // open.
        if (m_listTarget.GetItemText(0, 1).IsEmpty() &&
            MessageBox("TOP_DEPTH is not mapped. Close anyway?", "System Message", MB_YESNO) !=
                IDYES)
            return;
        EndDialog(IDOK);
    }

    void OnTypeChange()
    {
        // Logs "type 0" for the first entry and "type n" for any other.
        m_log.push_back("type " + CString(m_comboType.GetCurSel() == 0 ? "0" : "n"));
    }
    void OnAppend() { m_log.push_back("append"); }

    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pNM = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
        m_nDragRow = pNM->iItem;
        // OnLButtonUp gives a dropped row image 1, so that row cannot be dragged again;
        // m_bDragging stays FALSE and the mouse handlers ignore it.
        if (m_listSource.GetItemImage(m_nDragRow) == 1)
            return;
        CPoint pt;
        m_pDragImage = m_listSource.CreateDragImage(m_nDragRow, &pt);
        m_pDragImage->BeginDrag(0, CPoint(-10, -14));
        m_pDragImage->DragEnter(GetDesktopWindow(), pNM->ptAction);
        m_bDragging = TRUE;
        m_nDropRow = -1;
        // Capture makes moves and the button-up reach the dialog even while the pointer is over a
        // list.
        SetCapture();
        SetCursor(LoadCursor(nullptr, IDC_NO));
        *pResult = 0;
    }

    void OnMouseMove(UINT nFlags, CPoint point)
    {
        if (m_bDragging)
        {
            CPoint pt = point;
            // DragMove and WindowFromPoint take screen coordinates because the drag was entered on
            // the desktop window.
            ClientToScreen(&pt);
            CImageList::DragMove(pt);
            CWnd* pWnd = WindowFromPoint(pt);
            if (pWnd == &m_listTarget)
            {
                SetCursor(LoadCursor(nullptr, IDC_ARROW));
                // The old highlight is cleared before the new hit test; for example, moving from
                // row 0 to row 2 clears 0 and then lights 2, and a miss (-1) leaves none lit.
                if (m_nDropRow >= 0)
                    m_listTarget.SetItemState(m_nDropRow, 0, LVIS_DROPHILITED);
                CPoint ptList = pt;
                m_listTarget.ScreenToClient(&ptList);
                m_nDropRow = m_listTarget.HitTest(ptList);
                if (m_nDropRow >= 0)
                    m_listTarget.SetItemState(m_nDropRow, LVIS_DROPHILITED, LVIS_DROPHILITED);
            }
            else
                SetCursor(LoadCursor(nullptr, IDC_NO));
        }
        CDialog::OnMouseMove(nFlags, point);
    }

    void OnLButtonUp(UINT nFlags, CPoint point)
    {
        if (m_bDragging)
        {
            // Capture is released and the flag cleared first, so later mouse events pass straight
            // to the base.
            ReleaseCapture();
            m_bDragging = FALSE;
            CImageList::DragLeave(GetDesktopWindow());
            CImageList::EndDrag();
            delete m_pDragImage;
            m_pDragImage = nullptr;
            CPoint pt = point;
            ClientToScreen(&pt);
            // Only a drop over a target row maps anything; anywhere else the drag just ends.
            if (WindowFromPoint(pt) == &m_listTarget)
            {
                m_listTarget.ScreenToClient(&pt);
                int nRow = m_listTarget.HitTest(pt);
                if (nRow >= 0)
                {
                    m_listTarget.SetItemState(nRow, 0, LVIS_DROPHILITED);
                    // For example, dropping GR on the BASE_DEPTH row sets that row's second column
                    // to "GR".
                    m_listTarget.SetItemText(nRow, 1, m_listSource.GetItemText(m_nDragRow, 0));
                    m_listTarget.SetItem(nRow, 0, LVIF_IMAGE, nullptr, 5, 0, 0, 0);
                    // Image 1 marks the source row as mapped, which blocks a second drag of it.
                    m_listSource.SetItem(m_nDragRow, 0, LVIF_IMAGE | LVIF_STATE, nullptr, 1,
                                         INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK, 0);
                }
            }
        }
        CDialog::OnLButtonUp(nFlags, point);
    }

    void OnTargetRightClick(NMHDR*, LRESULT* pResult)
    {
        GetCursorPos(&m_ptMenu);
        CMenu menu;
        menu.LoadMenu(IDR_MAPMENU);
        // The dialog is the menu's owner, so ID_REMOVE and ID_SWITCH arrive here.
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, m_ptMenu.x, m_ptMenu.y,
                                           this);
        *pResult = 0;
    }

    void OnRemoveMapping()
    {
        CPoint pt = m_ptMenu;
        // A point outside any row gives -1, and then no text is cleared.
        m_listTarget.ScreenToClient(&pt);
        int nRow = m_listTarget.HitTest(pt);
        m_log.push_back("remove " + m_listTarget.GetItemText(nRow, 0));
        if (nRow >= 0)
            m_listTarget.SetItemText(nRow, 1, "");
    }

    void OnSwitchAction() { m_log.push_back("switch"); }
    void OnUpdateSwitchAction(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bSwitchEnabled); }

    BOOL OnHelpInfo(HELPINFO*)
    {
        // Returning TRUE marks the help request as handled.
        HtmlHelp(nullptr, "Manual.chm::/Map.htm", HH_DISPLAY_TOPIC, 0);
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

// A dialog of any template that records the first command it receives and ends with it; the
// keyboard tests of both backends run the program's dialogs in it.
class CKeyProbeDlg : public CDialog
{
public:
    explicit CKeyProbeDlg(UINT nTemplate) : CDialog(nTemplate) {}
    // Only a button click ends the dialog, with the button's id as the result; m_nCommand stays 0
    // if no click arrives.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) != BN_CLICKED) // a control's own notice (focus, text changed)
            return CDialog::OnCommand(wParam, lParam);
        m_nCommand = LOWORD(wParam);
        EndDialog(static_cast<int>(m_nCommand));
        return TRUE;
    }
    UINT m_nCommand = 0;
};

// A key pressed in one of the program's dialogs, with the focus on a control (0: where the
// dialog put it) and, optionally, a button disabled first; the command it must give (0: none).
struct DialogKeyCase
{
    const char* pszName;
    UINT nTemplate;
    UINT nVirtKey;
    UINT nFocus;
    UINT nDisabled;
    UINT nCommand;
};

// For example, in template 104 Enter with focus on 1010 gives 1000, but with 1000 disabled the
// same key must give no command.
inline constexpr DialogKeyCase kDialogKeyCases[] = {
    {"AboutEnter", 100, VK_RETURN, IDOK, 0, IDOK},
    {"AboutEscape", 100, VK_ESCAPE, IDOK, 0, IDCANCEL},
    {"ConnectEnterPressesConnect", 104, VK_RETURN, 1010, 0, 1000},
    {"ConnectEnterOnCancelPressesCancel", 104, VK_RETURN, IDCANCEL, 0, IDCANCEL},
    {"ConnectEscape", 104, VK_ESCAPE, 1010, 0, IDCANCEL},
    {"ConnectEnterWithConnectDisabled", 104, VK_RETURN, 1010, 1000, 0},
    {"ChooseLogEnter", 151, VK_RETURN, 1029, 0, IDOK},
    {"ChooseLogEscape", 151, VK_ESCAPE, 1029, 0, IDCANCEL},
    {"ExportOptionsEnter", 159, VK_RETURN, 1049, 0, IDOK},
    {"ExportOptionsEscapeWithoutACancelButton", 159, VK_ESCAPE, 1049, 0, IDCANCEL},
};
