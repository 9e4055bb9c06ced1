// A mapping dialog written the way the program writes its windows (message map, DDX, image lists,
// drag with capture), run on the headless backend with scripted answers.

#include "MapDialog.h"
#include "RecordingUiHooks.h"
#include "framework/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

// The resources that the key tests at the end of this file load, before creating each dialog by
// template id.
void RegisterWelvetrixResources();

namespace
{
// Each test gets a fresh backend and a set of recording hooks. A dialog script runs while DoModal
// shows the dialog. A script that has already ended the dialog returns -1 so that DoModal keeps
// that result; otherwise its return value ends the dialog.
class HeadlessDialog : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTestResources(); }
    HeadlessBackend backend;
    RecordingUiHooks hooks;
};

// The dialog is 260 by 168 units, or 390 by 273 pixels. The target list spans 133,35 to 253,135
// units. Integer division truncates these to 199,56 and 379,219 pixels.
TEST_F(HeadlessDialog, TemplateLaysOutControlsInDialogUnits)
{
    CMapDlg dlg;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            // 8-point font: 6 by 13 pixels per 4 by 8 dialog units.
            EXPECT_EQ(CRect(d.m_hWnd->rect).Size(), CSize(260 * 6 / 4, 168 * 13 / 8));
            CRect r;
            d.GetDlgItem(IDC_TARGET)->GetWindowRect(&r);
            d.ScreenToClient(&r);
            EXPECT_EQ(r, CRect(133 * 6 / 4, 35 * 13 / 8, 253 * 6 / 4, 135 * 13 / 8))
                << HeadlessBackend::Describe(d.m_hWnd);
            EXPECT_EQ(d.GetDlgItem(IDOK)->GetStyle() & BS_DEFPUSHBUTTON, BS_DEFPUSHBUTTON);
            // The centre of the source list maps back to the dialog's m_listSource member, so that
            // member is the object bound to the control's handle.
            EXPECT_EQ(
                CWnd::WindowFromPoint(HeadlessBackend::CenterOf(d.GetDlgItemHwnd(IDC_SOURCE))),
                &dlg.m_listSource);
            return IDCANCEL;
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Once DoModal returns, the dialog's window is gone.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Members must fill the controls on entry, and the edited controls must be written back to the
// members when OK closes the dialog.
TEST_F(HeadlessDialog, ControlsAreFilledAndExchangedWithMembers)
{
    CMapDlg dlg;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            EXPECT_EQ(dlg.m_listSource.GetItemCount(), 3);
            EXPECT_EQ(dlg.m_listSource.GetItemText(2, 1), "G/C3");
            EXPECT_EQ(dlg.m_listSource.GetItemState(0, LVIS_STATEIMAGEMASK),
                      INDEXTOSTATEIMAGEMASK(1));
            EXPECT_EQ(dlg.m_listSource.GetImageList(LVSIL_SMALL)->GetImageCount(), 8);
            EXPECT_EQ(dlg.m_listSource.GetImageList(LVSIL_STATE)->GetImageCount(), 2);
            EXPECT_EQ(dlg.m_comboType.GetCurSel(), 1); // "Cores" from the member
            EXPECT_EQ(CButton::FromHandle(d.GetDlgItemHwnd(IDC_APPEND))->m_hWnd->pData != nullptr,
                      true);
            EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_APPEND))->GetCheck(), 1);
            CString s;
            d.GetDlgItemText(IDC_STEP, s);
            EXPECT_EQ(s, "0.5");

            backend.SelectComboItem(d.GetDlgItemHwnd(IDC_TYPE), 0);
            // Clicking the append check box turns it off. That click and the combo change each log
            // through their handlers.
            backend.ClickControl(d.GetDlgItemHwnd(IDC_APPEND));
            backend.TypeText(d.GetDlgItemHwnd(IDC_STEP), "0.1524");
            // Row 0 gets a mapping so that OK closes without the not-mapped question that
            // MessageBoxIsAnsweredByTheScript answers.
            dlg.m_listTarget.SetItemText(0, 1, "DEPT");
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            return -1;
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Combo item 0 is "Formations", and DDX copies it back into m_strType.
    EXPECT_EQ(dlg.m_strType, "Formations");
    EXPECT_EQ(dlg.m_bAppend, FALSE);
    EXPECT_DOUBLE_EQ(dlg.m_dStep, 0.1524);
    EXPECT_EQ(dlg.m_log, (std::vector<CString>{"type 0", "append"}));
}

// "0.5x" fails the number exchange on Enter. The framework's box is shown and the dialog stays
// open until Escape cancels it.
TEST_F(HeadlessDialog, BadNumberKeepsTheDialogOpenWithTheFrameworkMessage)
{
    CMapDlg dlg;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            backend.TypeText(d.GetDlgItemHwnd(IDC_STEP), "0.5x");
            backend.PressKey(VK_RETURN);
            EXPECT_FALSE(dlg.IsModalEnded());
            backend.PressKey(VK_ESCAPE);
            return -1;
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Exactly one box is shown: the framework's message for the bad number.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Please enter a number.");
}

// A drag goes through the dialog's own mouse handlers. The mouse is captured after the move that
// starts the drag, and is released on button-up. The drop maps the source row into the target row
// it lands on.
TEST_F(HeadlessDialog, DragFromOneListToAnotherRunsThroughTheMouseHandlers)
{
    CMapDlg dlg;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            HWND hSource = d.GetDlgItemHwnd(IDC_SOURCE);
            HWND hTarget = d.GetDlgItemHwnd(IDC_TARGET);
            CPoint from = HeadlessBackend::ListItemPoint(hSource, 1); // GR
            CPoint over = HeadlessBackend::ListItemPoint(hTarget, 2); // LITHOLOGY
            backend.MouseMove(from);
            backend.LButtonDown(from);
            backend.MouseMove(from + CPoint(6, 0)); // past the drag distance: the drag starts
            // It is the move, not the press, that sets m_bDragging.
            EXPECT_TRUE(dlg.m_bDragging);
            EXPECT_EQ(CWnd::GetCapture(), &dlg);
            // Over the source list the pointer shows "no drop". Over the target it shows the
            // arrow, and the row under it is drop-highlighted.
            EXPECT_EQ(backend.CurrentCursor(), AfxCursorId(LoadCursor(nullptr, IDC_NO)));
            backend.MouseMove(over);
            EXPECT_EQ(backend.CurrentCursor(), AfxCursorId(LoadCursor(nullptr, IDC_ARROW)));
            EXPECT_EQ(dlg.m_listTarget.GetItemState(2, LVIS_DROPHILITED), LVIS_DROPHILITED);
            EXPECT_TRUE(backend.DragImage().bShown);
            EXPECT_EQ(backend.DragImage().strText, "GR");
            EXPECT_EQ(backend.DragImage().ptScreen, over);
            backend.LButtonUp(over);
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
            EXPECT_FALSE(backend.DragImage().bActive);

            // After the drop, target row 2 holds "GR" with image 5. Source row 1 changes its image
            // to 1 and its state image to 2, which marks it as mapped.
            EXPECT_EQ(dlg.m_listTarget.GetItemText(2, 1), "GR");
            EXPECT_EQ(dlg.m_listTarget.GetItemImage(2), 5);
            EXPECT_EQ(dlg.m_listTarget.GetItemState(2, LVIS_DROPHILITED), 0u);
            EXPECT_EQ(dlg.m_listSource.GetItemImage(1), 1);
            EXPECT_EQ(dlg.m_listSource.GetItemState(1, LVIS_STATEIMAGEMASK),
                      INDEXTOSTATEIMAGEMASK(2));
            EXPECT_EQ(dlg.m_listTarget.GetItemText(0, 1), "");

            // The mapped column cannot be dragged again.
            backend.Drag(from, HeadlessBackend::ListItemPoint(hTarget, 0));
            EXPECT_FALSE(dlg.m_bDragging);
            EXPECT_EQ(dlg.m_listTarget.GetItemText(0, 1), "");
            return IDCANCEL;
        });
    dlg.DoModal();
}

// Releasing over the OK button ends the capture, but maps nothing and leaves source row 0 with its
// image 6.
TEST_F(HeadlessDialog, DropOutsideTheTargetChangesNothing)
{
    CMapDlg dlg;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            HWND hSource = d.GetDlgItemHwnd(IDC_SOURCE);
            backend.Drag(HeadlessBackend::ListItemPoint(hSource, 0),
                         HeadlessBackend::CenterOf(d.GetDlgItemHwnd(IDOK)));
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(dlg.m_listTarget.GetItemText(i, 1), "");
            EXPECT_EQ(dlg.m_listSource.GetItemImage(0), 6);
            return IDCANCEL;
        });
    dlg.DoModal();
}

// The first choice is Switch, which its update handler has disabled, so nothing is logged. The
// second choice is Remove, which clears the mapping of the row that was right-clicked.
TEST_F(HeadlessDialog, PopupMenuCommandReachesItsHandlerAfterUpdateUi)
{
    CMapDlg dlg;
    hooks.menuChoices = {ID_SWITCH, ID_REMOVE};
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            HWND hTarget = d.GetDlgItemHwnd(IDC_TARGET);
            // Row 1 gets a mapping, so Remove has something to clear and the log names the row.
            dlg.m_listTarget.SetItemText(1, 1, "RHOB");
            // First menu: Switch Action is disabled by its update handler, so choosing it does
            // nothing.
            backend.RightClick(HeadlessBackend::ListItemPoint(hTarget, 1));
            EXPECT_TRUE(dlg.m_log.empty());
            // Second menu: Remove Mapping acts on the row under the click.
            backend.RightClick(HeadlessBackend::ListItemPoint(hTarget, 1));
            EXPECT_EQ(dlg.m_listTarget.GetItemText(1, 1), "");
            return IDCANCEL;
        });
    dlg.DoModal();
    ASSERT_EQ(hooks.menus.size(), 2u);
    const auto& items = hooks.menus[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].strText, "Remove Mapping");
    EXPECT_TRUE(items[0].bEnabled);
    EXPECT_FALSE(items[1].bEnabled);
    EXPECT_EQ(items[2].nID, 0u);    // separator
    // Item 3 has no handler but stays enabled in a dialog's pop-up. Compare
    // MenuUpdateUiMarksItems, where the frame greys an unhandled item.
    EXPECT_TRUE(items[3].bEnabled); // a dialog's pop-up keeps items nobody handles
    // The menu opens at the point the dialog stored for the right-click.
    EXPECT_EQ(CPoint(hooks.menus[1].x, hooks.menus[1].y), dlg.m_ptMenu);
    EXPECT_EQ(dlg.m_log, (std::vector<CString>{"remove BASE_DEPTH"}));
}
TEST_F(HeadlessDialog, MessageBoxIsAnsweredByTheScript)
{
    CMapDlg dlg;
    // Answers are used in order. "No" to the first OK keeps the dialog, and "Yes" to the second
    // closes it with IDOK.
    hooks.boxAnswers = {IDNO, IDYES};
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            EXPECT_FALSE(dlg.IsModalEnded()); // "No": the dialog stays
            backend.ClickControl(d.GetDlgItemHwnd(IDOK));
            return -1;
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].text, "TOP_DEPTH is not mapped. Close anyway?");
    EXPECT_EQ(hooks.boxes[0].caption, "System Message");
    // The box type is exactly MB_YESNO, with no icon flag.
    EXPECT_EQ(hooks.boxes[0].type, MB_YESNO);
}

TEST_F(HeadlessDialog, F1OnAControlReachesTheDialogsHelpHandler)
{
    CMapDlg dlg;
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            // Clicking the source list gives it the focus, so F1 starts from a control and still
            // reaches the dialog's help handler.
            backend.ClickControl(d.GetDlgItemHwnd(IDC_SOURCE));
            backend.PressKey(VK_F1);
            return IDCANCEL;
        });
    dlg.DoModal();
    EXPECT_EQ(hooks.helpTopics, (std::vector<CString>{"::/Map.htm"}));
}

TEST(Resources, MalformedScriptNamesTheLine)
{
    CResourceSet set;
    try
    {
        // The fifth line of this script declares a control of kind "slider". The error names the
        // file and that line.
        set.LoadScriptText(
            "strings\n  1 \"a\"\nend\ndialog 5 \"x\" 10 10\n  slider 3 \"\" 1 1 1 1\nend\n",
            "bad.res");
        // Reached only if loading throws nothing.
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "bad.res:5: unknown control kind slider");
    }
}

TEST(Resources, ScriptGivesMenusAcceleratorsStringsAndBitmaps)
{
    RegisterTestResources();
    // The map menu has one pop-up with four items, the same four that
    // PopupMenuCommandReachesItsHandlerAfterUpdateUi checks.
    const MenuTemplate* pMenu = AfxResources().FindMenu(IDR_MAPMENU);
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->items.size(), 1u);
    EXPECT_EQ(pMenu->items[0].items.size(), 4u);
    const auto* pAccel = AfxResources().FindAccelerators(9001);
    ASSERT_NE(pAccel, nullptr);
    // Table 9001 starts with Ctrl+R as a virtual key, then F6. The frame tests route these to
    // Remove and Switch.
    EXPECT_EQ((*pAccel)[0].key, 'R');
    EXPECT_EQ((*pAccel)[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ((*pAccel)[1].key, VK_F6);
    CString s;
    EXPECT_TRUE(AfxLoadString(9010, s));
    // String 9010 shares its id with ID_REMOVE in the frame tests. The part before "\n" is the
    // status prompt and the part after it is the tooltip.
    EXPECT_EQ(s, "Remove the mapping of the row\nRemove Mapping");
    const BitmapResource* pBmp = AfxResources().FindBitmap(9020);
    ASSERT_NE(pBmp, nullptr);
    EXPECT_EQ(pBmp->size, CSize(128, 16));
}
} // namespace

// Escape cancels and Enter presses the default button (or the push button with the focus) in
// every dialog of the program.
class HeadlessDialogKeys : public HeadlessDialog, public testing::WithParamInterface<DialogKeyCase>
{
};

// Disables a control if the case names one, sets the focus on a chosen control and presses one
// key. The dialog must end with the case's command, both as the DoModal result and in m_nCommand.
TEST_P(HeadlessDialogKeys, GiveTheDialogManagersCommand)
{
    RegisterWelvetrixResources();
    const DialogKeyCase& c = GetParam();
    CKeyProbeDlg dlg(c.nTemplate);
    hooks.dialogScripts.push_back(
        [&](CDialog& d) -> INT_PTR
        {
            // An nDisabled of 0 leaves every control enabled.
            if (c.nDisabled)
                d.GetDlgItem(static_cast<int>(c.nDisabled))->EnableWindow(FALSE);
            ::SetFocus(d.GetDlgItemHwnd(static_cast<int>(c.nFocus)));
            backend.PressKey(c.nVirtKey);
            // If the key did not end the dialog the script returns 0, which the expected command
            // then has to match.
            return dlg.IsModalEnded() ? -1 : 0;
        });
    EXPECT_EQ(dlg.DoModal(), static_cast<INT_PTR>(c.nCommand));
    EXPECT_EQ(dlg.m_nCommand, c.nCommand);
}

// One test runs per entry of kDialogKeyCases, and each is named by its pszName.
INSTANTIATE_TEST_SUITE_P(ProgramDialogs, HeadlessDialogKeys, testing::ValuesIn(kDialogKeyCases),
                         [](const testing::TestParamInfo<DialogKeyCase>& info)
                         { return info.param.pszName; });
