// The mapping dialog on the wx backend under a real (virtual) display, driven by input sent
// through the display server, with a picture of it left in the build folder.

#include "MapDialog.h"
#include "framework/ui/wx/WxBackend.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
WxBackend* g_pBackend = nullptr;

// Real dialogs, but the modal steps a test must not wait on are scripted.
class ScriptedWxHooks : public WxUiHooks
{
public:
    std::function<void(CDialog&)> script;
    std::deque<UINT> menuChoices;
    std::vector<PopupMenuRequest> menus;
    std::vector<CString> boxes;

    INT_PTR DoModal(CDialog& dialog) override
    {
        g_pBackend->Yield();
        if (script)
            script(dialog);
        return WxUiHooks::DoModal(dialog);
    }
    int MessageBox(const CString& strText, const CString&, UINT) override
    {
        boxes.push_back(strText);
        return IDYES;
    }
    UINT TrackPopupMenu(const PopupMenuRequest& request) override
    {
        menus.push_back(request);
        UINT n = menuChoices.empty() ? 0 : menuChoices.front();
        if (!menuChoices.empty())
            menuChoices.pop_front();
        return n;
    }
};

CPoint Center(const CRect& r) { return r.CenterPoint(); }

TEST(WxDialog, TemplateDialogRunsOnWidgetsDrivenByRealInput)
{
    RegisterTestResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CMapDlg dlg;
    hooks.menuChoices.push_back(ID_REMOVE);
    hooks.script = [&](CDialog& d)
    {
        HWND hSource = d.GetDlgItemHwnd(IDC_SOURCE);
        HWND hTarget = d.GetDlgItemHwnd(IDC_TARGET);

        // Widgets sit where the records say, so hit-testing in record coordinates holds.
        CRect rRecord;
        CWnd::FromHandle(hTarget)->GetWindowRect(&rRecord);
        EXPECT_EQ(backend.WidgetScreenRect(hTarget).TopLeft(), rRecord.TopLeft());

        // A click on the check box reaches the handler and the record.
        backend.SimulateClick(Center(backend.WidgetScreenRect(d.GetDlgItemHwnd(IDC_APPEND))));
        EXPECT_EQ(dlg.m_log, (std::vector<CString>{"append"}));

        // A drag of GR onto TOP_DEPTH runs through the mouse handlers with the capture.
        CRect rFrom = backend.ListRowScreenRect(hSource, 1);
        CRect rTo = backend.ListRowScreenRect(hTarget, 0);
        ASSERT_FALSE(rFrom.IsRectEmpty());
        backend.SimulateDrag(CPoint(rFrom.left + 20, Center(rFrom).y), CPoint(rTo.left + 30, Center(rTo).y));
        EXPECT_EQ(dlg.m_listTarget.GetItemText(0, 1), "GR");
        EXPECT_EQ(dlg.m_listSource.GetItemImage(1), 1);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);

        // A right click on a mapped row opens the pop-up; the chosen command reaches its handler.
        dlg.m_listTarget.SetItemText(2, 1, "RHOB");
        CRect rRow = backend.ListRowScreenRect(hTarget, 2);
        backend.SimulateRightClick(CPoint(rRow.left + 30, Center(rRow).y));
        ASSERT_EQ(hooks.menus.size(), 1u);
        EXPECT_FALSE(hooks.menus[0].items[1].bEnabled);
        EXPECT_EQ(dlg.m_log.back(), "remove LITHOLOGY");

        EXPECT_TRUE(backend.SaveScreenshot(d.m_hWnd, WELVETRIX_SCREENSHOT_DIR "/framework-ui-dialog.png"));

        backend.SimulateClick(Center(backend.WidgetScreenRect(d.GetDlgItemHwnd(IDOK))));
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bAppend, FALSE);
    EXPECT_EQ(dlg.m_strType, "Cores");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(WxDialog, TextCrossesTheWidgetEdgeAsWindows1252)
{
    RegisterTestResources();
    WxBackend& backend = *g_pBackend;
    ScriptedWxHooks hooks;
    CMapDlg dlg;
    hooks.script = [&](CDialog& d)
    {
        HWND hEdit = d.GetDlgItemHwnd(IDC_STEP);
        // 0xB0 is the degree sign in Windows-1252: the widget shows the character, not the byte.
        d.SetDlgItemText(IDC_STEP, "12\xB0");
        backend.Yield();
        EXPECT_EQ(backend.WidgetTextUtf8(hEdit), "12\xC2\xB0");
        // Typing goes back into the record as Windows-1252.
        CRect r = backend.WidgetScreenRect(hEdit);
        backend.SimulateClick(CPoint(r.right - 3, r.CenterPoint().y));
        d.GetDlgItem(IDC_STEP)->SetFocus();
        backend.SimulateKey(VK_END);
        backend.SimulateText("7");
        CString s;
        d.GetDlgItemText(IDC_STEP, s);
        EXPECT_EQ(s, "12\xB0" "7");
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    WxBackend backend(argc, argv);
    g_pBackend = &backend;
    return RUN_ALL_TESTS();
}
