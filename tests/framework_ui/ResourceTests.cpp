// The program's own resource script: every template lays out inside its window, and the ids the
// windows ask for are there.

#include "framework/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

void RegisterWelvetrixResources();

namespace
{
TEST(WelvetrixResources, EveryControlLiesInsideItsTemplate)
{
    RegisterWelvetrixResources();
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
                EXPECT_LE(c.rect.bottom, p->size.cy);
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
    EXPECT_EQ(s, "Welvetrix\nLAS\n\nLAS (*.las)\n.las\nWelvetrix.Document\nLAS_DOC\n");
    ASSERT_TRUE(AfxLoadString(57344, s));
    EXPECT_EQ(s, "Welvetrix");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(152));
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(1), 32778u);
    ASSERT_TRUE(menu.LoadMenu(128));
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
    for (const Expect& e : {Expect{128, {80, 15}}, Expect{130, {20, 16}}, Expect{148, {400, 240}},
                            Expect{156, {299, 200}}, Expect{26020, {32, 16}}, Expect{26021, {256, 32}},
                            Expect{26028, {128, 16}}, Expect{26024, {12, 12}}})
    {
        SCOPED_TRACE(e.nID);
        const BitmapResource* pBmp = AfxResources().FindBitmap(e.nID);
        ASSERT_NE(pBmp, nullptr);
        EXPECT_EQ(pBmp->size, e.size);
    }
    CImageList rows;
    ASSERT_TRUE(rows.Create(26028, 16, 0, RGB(255, 255, 255)));
    EXPECT_EQ(rows.GetImageCount(), 8);
}

TEST(WelvetrixResources, MessageBoxOfAStringResource)
{
    RegisterWelvetrixResources();
    HeadlessBackend backend;
    struct Hooks : ConsoleUiHooks
    {
        CString text;
        int MessageBox(const CString& strText, const CString&, UINT) override
        {
            text = strText;
            return IDOK;
        }
    } hooks;
    UiHooks* pOld = UiHooks::Install(&hooks);
    AfxMessageBox(57344u);
    UiHooks::Install(pOld);
    EXPECT_EQ(hooks.text, "Welvetrix");
}
} // namespace
