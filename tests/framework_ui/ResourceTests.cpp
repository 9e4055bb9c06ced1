// The program's own resource script: every template lays out inside its window, and the ids the
// windows ask for are there.

#include "framework/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

// Fills the resource table that AfxResources() and the load calls read; each test here calls it
// first.
void RegisterWelvetrixResources();

namespace
{
TEST(WelvetrixResources, EveryControlLiesInsideItsTemplate)
{
    RegisterWelvetrixResources();
    // These ids are dialog templates; each must use the same font and keep every control within
    // its size.
    for (UINT nID : {100u, 104u, 105u, 151u, 159u, 10406u})
    {
        SCOPED_TRACE(nID);
        const DialogTemplate* p = AfxResources().FindDialog(nID);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->strFontFace, "MS Sans Serif");
        EXPECT_EQ(p->nFontSize, 8);
        for (const ControlTemplate& c : p->controls)
        {
            SCOPED_TRACE(c.nID);
            EXPECT_GE(c.rect.left, 0);
            EXPECT_GE(c.rect.top, 0);
            EXPECT_LE(c.rect.right, p->size.cx);
            // A combo box's height is its open list, which may reach past the window.
            if (c.kind != WndKind::ComboBox)
            {
                EXPECT_LE(c.rect.bottom, p->size.cy);
            }
        }
    }
    EXPECT_EQ(AfxResources().FindDialog(104)->size, CSize(179, 125));
    EXPECT_EQ(AfxResources().FindDialog(10406)->size, CSize(525, 401));
}

TEST(WelvetrixResources, StringsMenusToolbarAndBitmapsHaveTheirSizes)
{
    RegisterWelvetrixResources();
    CString s;
    ASSERT_TRUE(AfxLoadString(128, s));
    // The fields are separated by newlines, and empty fields are kept in place.
    EXPECT_EQ(s, "Welvetrix\nLAS\n\nLAS (*.las)\n.las\nWelvetrix.Document\nLAS_DOC\n");
    ASSERT_TRUE(AfxLoadString(57344, s));
    EXPECT_EQ(s, "Welvetrix");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(152));
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(1), 32778u);
    ASSERT_TRUE(menu.LoadMenu(128));
    // MF_BYCOMMAND looks the item up by its command id, not by its position in the menu.
    menu.GetMenuString(57601, s, MF_BYCOMMAND);
    EXPECT_EQ(s, "&Open LAS...\tCtrl+O");
    EXPECT_EQ(AfxResources().FindAccelerators(128)->size(), 14u);
    const ToolBarTemplate* pBar = AfxResources().FindToolBar(128);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->buttons, (std::vector<UINT>{57601, 32782, 32783, 32784, ID_SEPARATOR, 57664}));
    struct Expect
    {
        UINT nID;
        CSize size;
    };
    for (const Expect& e :
         {Expect{128, {80, 15}}, Expect{130, {20, 16}}, Expect{148, {400, 240}},
          Expect{156, {299, 200}}, Expect{26020, {32, 16}}, Expect{26021, {256, 32}},
          Expect{26028, {128, 16}}, Expect{26024, {12, 12}}})
    {
        SCOPED_TRACE(e.nID);
        const BitmapResource* pBmp = AfxResources().FindBitmap(e.nID);
        ASSERT_NE(pBmp, nullptr);
        EXPECT_EQ(pBmp->size, e.size);
    }
    CImageList rows;
    // Bitmap 26028 is 128 x 16, so cutting it into 16-pixel-wide images gives 128 / 16 = 8.
    ASSERT_TRUE(rows.Create(26028, 16, 0, RGB(255, 255, 255)));
    EXPECT_EQ(rows.GetImageCount(), 8);
}

TEST(WelvetrixResources, MessageBoxOfAStringResource)
{
    RegisterWelvetrixResources();
    HeadlessBackend backend;
    // Stands in for the message box so the test can read its text and return IDOK without showing
    // anything.
    struct Hooks : ConsoleUiHooks
    {
        CString text;
        int MessageBox(const CString& strText, const CString&, UINT) override
        {
            text = strText;
            return IDOK;
        }
    } hooks;
    // The previous hooks are put back right after the call, so later code sees the earlier hooks
    // again.
    UiHooks* pOld = UiHooks::Install(&hooks);
    // This overload takes a string id; 57344 loads "Welvetrix".
    AfxMessageBox(57344u);
    UiHooks::Install(pOld);
    EXPECT_EQ(hooks.text, "Welvetrix");
}
} // namespace

#include "PictureWindow.h"

namespace
{
TEST(PaintedWindow, BitmapAndTextAreRecordedAndLongTextEndsInAnEllipsis)
{
    RegisterWelvetrixResources();
    HeadlessBackend backend;
    CPictureWnd wnd;
    ASSERT_TRUE(wnd.Open(148));
    CRect r;
    wnd.GetWindowRect(&r);
    CRect area = backend.WorkArea();
    EXPECT_EQ(r, CRect((area.Width() - 400) / 2, (area.Height() - 240) / 2,
                       (area.Width() - 400) / 2 + 400, (area.Height() - 240) / 2 + 240));

    // The window was created visible, so the first SetText paints once.
    wnd.SetText("Reading LAS File...");
    wnd.SetText("Reading LAS File..."); // the same text again paints nothing
    EXPECT_EQ(wnd.m_nPaints, 1);
    const PaintList* pList = AfxPaintList(wnd.m_hWnd);
    ASSERT_NE(pList, nullptr);
    // Two paint ops are recorded: the bitmap copy first, then the text.
    ASSERT_EQ(pList->ops.size(), 2u);
    EXPECT_EQ(pList->ops[0].kind, PaintOp::Bitmap);
    EXPECT_EQ(pList->ops[0].nBitmapId, 148u);
    EXPECT_EQ(pList->ops[1].strText, "Reading LAS File...");
    EXPECT_EQ(pList->ops[1].rect, CRect(5, 186, 395, 234));
    EXPECT_EQ(pList->ops[1].font.nWeight, FW_BOLD);

    // At 6 pixels each, 100 characters would need 600 pixels, more than the band's 390.
    CString strLong('x', 100);
    wnd.SetText(strLong);
    const PaintOp& text = AfxPaintList(wnd.m_hWnd)->ops[1];
    EXPECT_EQ(text.strText.Right(3), "...");
    // Together with the next check, this pins the length: the cut text fits in 390 pixels, and one
    // more character would not, so 65 characters (390 <= 390 and 396 > 390).
    EXPECT_LE(text.strText.GetLength() * 6, 390);
    EXPECT_GT((text.strText.GetLength() + 1) * 6, 390);
    wnd.DestroyWindow();
    EXPECT_EQ(AfxPaintList(nullptr), nullptr);
}
} // namespace
