// The section tree on the program's window: the file's sections, the section chosen at open,
// selection, expansion, dragging and help.

#include "ViewTestsFrame.h"

#include <filesystem>
#include <fstream>

using namespace viewtests;

namespace
{
class SectionTree : public ViewScreen
{
protected:
    CWelvetrixApp& App() { return app; }
    int Count(const CString& strEvent) const
    {
        return static_cast<int>(std::count(g_events.begin(), g_events.end(), strEvent));
    }
    CString SelectedText() const
    {
        HTREEITEM h = TreeCtrl().GetSelectedItem();
        return h ? TreeCtrl().GetItemText(h) : CString("(none)");
    }
};

TEST_F(SectionTree, BeforeAnyFileTheTreeHoldsOnlyTheRootAndTheFormAskedForAFile)
{
    StartWith(""); // the file dialog is cancelled
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    EXPECT_TRUE(hooks.fileRequests[0].bOpenFileDialog);
    EXPECT_EQ(TreeCtrl().GetCount(), 1u);
    EXPECT_EQ(TreeCtrl().GetItemText(TreeCtrl().GetRootItem()), "Las File Name Missing");
    EXPECT_EQ(TreeCtrl().GetSelectedItem(), nullptr);
    EXPECT_EQ(app.m_pFormView, Form());
    EXPECT_EQ(app.m_pSectionView, Table());
    EXPECT_TRUE(app.m_strSectionKey.IsEmpty());

    // Clicking the root changes nothing while no file is loaded.
    backend.Click(HeadlessBackend::TreeItemPoint(TreeCtrl().m_hWnd, TreeCtrl().GetRootItem()));
    EXPECT_TRUE(app.m_strSectionKey.IsEmpty());
    EXPECT_EQ(Count("reload "), 0);
}

TEST_F(SectionTree, ImagesAndStylesAreSetAtEachInitialUpdate)
{
    StartWith("");
    CImageList* pImages = TreeCtrl().GetImageList(TVSIL_NORMAL);
    ASSERT_NE(pImages, nullptr);
    ASSERT_EQ(pImages->GetImageCount(), 6);
    const std::vector<ImageRef>& images = pImages->Data()->images;
    std::vector<UINT> bitmaps;
    for (const ImageRef& ref : images)
        bitmaps.push_back(ref.nBitmapId);
    EXPECT_EQ(bitmaps, (std::vector<UINT>{130, 131, 134, 132, 133, 135}));
    CSize size;
    pImages->GetImageInfoSize(size);
    EXPECT_EQ(size, CSize(20, 16));
    DWORD dwStyle = Tree()->GetStyle();
    for (DWORD s : {TVS_HASLINES, TVS_LINESATROOT, TVS_SHOWSELALWAYS, TVS_SINGLEEXPAND})
        EXPECT_TRUE(dwStyle & s) << s;
    EXPECT_FALSE(dwStyle & TVS_HASBUTTONS);
}

// Opening a file from inside the form's first initial update runs each view's refill for the new
// file, and the form's own initial update is not entered a second time while it runs.
TEST_F(SectionTree, AFileChosenAtStartUpFillsEveryViewOnceTheFormIsNotReentered)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(Count("form init sample_2.0.las"), 1);
    EXPECT_EQ(Count("form init "), 0);
    EXPECT_EQ(g_events.back(), "form init sample_2.0.las");
    EXPECT_EQ(SectionItems().size(), 6u);
    EXPECT_EQ(TableCtrl().GetColumnCount(), 8);
}

struct TreeCase
{
    const char* pszFile;
    const char* pszRoot;
    std::vector<CString> sections;
    const char* pszSelected;
};

class SectionTreeOfFile : public SectionTree, public ::testing::WithParamInterface<TreeCase>
{
};

TEST_P(SectionTreeOfFile, ListsTheSectionsInFileOrderAndSelectsTheLastDataSection)
{
    const TreeCase& c = GetParam();
    StartWith(CorpusFile(c.pszFile));
    CTreeCtrl& tree = TreeCtrl();
    HTREEITEM hRoot = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(hRoot), c.pszRoot);
    EXPECT_EQ(tree.GetNextSiblingItem(hRoot), nullptr);
    int nImage = -1, nSelected = -1;
    tree.GetItemImage(hRoot, nImage, nSelected);
    EXPECT_EQ(nImage, 0);
    EXPECT_TRUE(tree.GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(SectionItems(), c.sections);

    for (HTREEITEM h = tree.GetChildItem(hRoot); h; h = tree.GetNextSiblingItem(h))
    {
        tree.GetItemImage(h, nImage, nSelected);
        EXPECT_EQ(nImage, CLeftView::IMAGE_SECTION);
        if (h == tree.GetSelectedItem())
            continue;
        // Every other section has its placeholder, so that it can be expanded.
        HTREEITEM hChild = tree.GetChildItem(h);
        ASSERT_NE(hChild, nullptr) << tree.GetItemText(h).GetString();
        EXPECT_EQ(tree.GetItemText(hChild), "");
        EXPECT_EQ(tree.GetNextSiblingItem(hChild), nullptr);
    }
    EXPECT_EQ(SelectedText(), c.pszSelected);
    CString strKey = c.pszSelected;
    strKey.MakeLower();
    EXPECT_EQ(app.m_strSectionKey, strKey);
    EXPECT_EQ(Table()->m_strShownSection, strKey);
    EXPECT_EQ(g_events.front(), "reload " + strKey);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, SectionTreeOfFile,
    ::testing::Values(
        TreeCase{"2.0/sample_2.0.las", "sample_2.0", {"version", "w", "c", "p", "o", "a"}, "a"},
        TreeCase{"1.2/sample.las", "sample", {"version", "w", "c", "p", "o", "a"}, "a"},
        TreeCase{"3.0/las-30a-revised-2010.las",
                 "las-30a-revised-2010",
                 {"version", "well", "log_parameter", "log_definition", "drilling_definition",
                  "drilling_data", "core_definition", "core_data[1]", "core_data[2]",
                  "inclinometry_definition", "inclinometry_data", "test_definition", "test_data",
                  "tops_definition", "tops_data", "perforations_definition", "perforations_data",
                  "log_data"},
                 "log_data"}));

// A file whose only data section matches no rule leaves nothing selected.
TEST_F(SectionTree, AFileWithoutADataSectionNameSelectsNothing)
{
    StartWith(CorpusFile("misc/header_only.las"));
    if (Doc()->m_las.GetFilePath().IsEmpty())
        GTEST_SKIP() << "the reader refuses this file";
    for (const CString& s : SectionItems())
        ASSERT_FALSE(s.Left(1) == "a" || s.Find("log_data") >= 0 || s.Find("ascii") >= 0)
            << s.GetString();
    EXPECT_EQ(TreeCtrl().GetSelectedItem(), nullptr);
    EXPECT_TRUE(app.m_strSectionKey.IsEmpty());
}

TEST_F(SectionTree, AFolderAndTheExtensionAreLeftOutOfTheRootBlanksKept)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("views-tree-" + std::to_string(::getpid()) + " folder.d");
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "my well 7.final.las";
    std::filesystem::copy_file(std::string(CorpusFile("2.0/sample_2.0.las")), file,
                               std::filesystem::copy_options::overwrite_existing);
    StartWith(file.string().c_str());
    EXPECT_EQ(TreeCtrl().GetItemText(TreeCtrl().GetRootItem()), "my well 7.final");
    std::filesystem::remove_all(dir);
}

TEST_F(SectionTree, ClickingASectionShowsItInTheTableAndReloadsTheForm)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    g_events.clear();
    ClickSection("tops_data");
    EXPECT_EQ(app.m_strSectionKey, "tops_data");
    EXPECT_EQ(Table()->m_strShownSection, "tops_data");
    EXPECT_EQ(g_events, (std::vector<CString>{"reload tops_data"}));
    EXPECT_EQ(ColumnTitles(TableCtrl()), (std::vector<CString>{"TOPT", "TOPB", "TOPN"}));

    // The root is no section: the table and the form keep what they show.
    g_events.clear();
    backend.Click(HeadlessBackend::TreeItemPoint(TreeCtrl().m_hWnd, TreeCtrl().GetRootItem()));
    EXPECT_EQ(app.m_strSectionKey, "tops_data");
    EXPECT_EQ(Table()->m_strShownSection, "tops_data");
    EXPECT_TRUE(g_events.empty());
}

TEST_F(SectionTree, AnItemMarkedAsMappedStandsForItsParentSection)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    CTreeCtrl& tree = TreeCtrl();
    HTREEITEM hSection = FindSection("core_data[1]");
    ASSERT_NE(hSection, nullptr);
    HTREEITEM hMark =
        tree.InsertItem("mark", CLeftView::IMAGE_MARK, CLeftView::IMAGE_MARK, hSection);
    tree.SelectItem(hMark);
    EXPECT_EQ(app.m_strSectionKey, "core_data[1]");
    EXPECT_EQ(Table()->m_strShownSection, "core_data[1]");
}

TEST_F(SectionTree, ExpandingASectionDropsItsPlaceholderCollapsingBringsItBack)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    CTreeCtrl& tree = TreeCtrl();
    HTREEITEM hData = FindSection("a");
    HTREEITEM hParams = FindSection("p");
    // The data section was selected at open; a click on another section opens that one (the tree
    // expands only one section at a time) and closes the data section.
    ClickSection("p");
    EXPECT_TRUE(tree.GetItemState(hParams, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree.GetChildItem(hParams), nullptr);
    EXPECT_FALSE(tree.ItemHasChildren(hParams));
    ClickSection("a");
    EXPECT_FALSE(tree.GetItemState(hParams, TVIS_EXPANDED) & TVIS_EXPANDED);
    HTREEITEM hPlaceholder = tree.GetChildItem(hParams);
    ASSERT_NE(hPlaceholder, nullptr);
    EXPECT_EQ(tree.GetItemText(hPlaceholder), "");
    EXPECT_EQ(tree.GetChildItem(hData), nullptr);

    // Expanding and collapsing by hand (double-click) behaves the same way.
    ASSERT_TRUE(CTreeCtrl::UserExpand(tree.m_hWnd, hParams, TVE_EXPAND));
    EXPECT_EQ(tree.GetChildItem(hParams), nullptr);
    CTreeCtrl::UserExpand(tree.m_hWnd, hParams, TVE_COLLAPSE);
    EXPECT_NE(tree.GetChildItem(hParams), nullptr);
}

TEST_F(SectionTree, DoubleClickingASectionSelectsItAndLeavesItWithoutChildren)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    HTREEITEM hCurves = FindSection("c");
    backend.DoubleClick(HeadlessBackend::TreeItemPoint(TreeCtrl().m_hWnd, hCurves));
    EXPECT_EQ(app.m_strSectionKey, "c");
    EXPECT_EQ(TreeCtrl().GetChildItem(hCurves), nullptr);
    EXPECT_EQ(ColumnTitles(TableCtrl()),
              (std::vector<CString>{"MNEM", "Units", "Desc.", "Format"}));
    // The root collapses and expands on a double-click; its sections stay.
    HTREEITEM hRoot = TreeCtrl().GetRootItem();
    backend.DoubleClick(HeadlessBackend::TreeItemPoint(TreeCtrl().m_hWnd, hRoot));
    EXPECT_FALSE(TreeCtrl().GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(SectionItems().size(), 6u);
    EXPECT_EQ(app.m_strSectionKey, "c");
}

TEST_F(SectionTree, OpeningASecondFileReplacesEverySectionOfTheFirst)
{
    StartWith(CorpusFile("3.0/las-30a-revised-2010.las"));
    Open(CorpusFile("2.0/sample_2.0.las"));
    EXPECT_EQ(TreeCtrl().GetItemText(TreeCtrl().GetRootItem()), "sample_2.0");
    EXPECT_EQ(SectionItems(), (std::vector<CString>{"version", "w", "c", "p", "o", "a"}));
    EXPECT_EQ(app.m_strSectionKey, "a");
    EXPECT_EQ(TableCtrl().GetItemCount(), 3);
}

// Dragging a section moves only its image. The release ends the drag; so do Escape, with the focus
// in the tree or elsewhere, and the capture taken by another window: the capture and the image
// are gone, and the pointer moved on and let go afterwards drags and changes nothing.
TEST_F(SectionTree, DraggingAnItemMovesOnlyAnImageAndEndsAtTheRelease)
{
    using End = DragEnd;
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    CTreeCtrl& tree = TreeCtrl();
    for (End end : {End::Release, End::Escape, End::EscapeFocusElsewhere, End::CaptureTaken})
    {
        SCOPED_TRACE(testing::Message() << "ended by " << static_cast<int>(end));
        CPoint from = HeadlessBackend::TreeItemPoint(tree.m_hWnd, FindSection("c"));
        CPoint to = HeadlessBackend::CenterOf(Table()->m_hWnd);
        backend.MouseMove(from);
        backend.LButtonDown(from);
        backend.MouseMove(from + CPoint(0, 10));
        EXPECT_TRUE(Tree()->m_bDragging);
        EXPECT_EQ(CWnd::GetCapture(), Tree());
        EXPECT_TRUE(backend.DragImage().bActive);
        EXPECT_EQ(backend.DragImage().strText, "c");
        backend.MouseMove(to);
        EXPECT_EQ(backend.DragImage().ptScreen, to + Tree()->m_ptDragOffset);
        EndDrag(end, to);
        EXPECT_FALSE(Tree()->m_bDragging);
        EXPECT_EQ(Tree()->m_pDragImage, nullptr);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_FALSE(backend.DragImage().bActive);
        if (end != End::Release)
        {
            // The button, still down, moved on and let go over the tree.
            backend.MouseMove(from + CPoint(0, 20));
            EXPECT_FALSE(backend.DragImage().bActive);
            backend.LButtonUp(from + CPoint(0, 20));
            EXPECT_FALSE(Tree()->m_bDragging);
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
        }
        // Nothing was dropped: the sections and the table are as the click left them.
        EXPECT_EQ(SectionItems().size(), 6u);
        EXPECT_EQ(SelectedText(), "c");
        EXPECT_EQ(app.m_strSectionKey, "c");
    }
}

TEST_F(SectionTree, F1ShowsTheApplicationsHelpThenTheFormsHelp)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    g_events.clear();
    Tree()->SetFocus();
    backend.PressKey(VK_F1);
    ASSERT_EQ(hooks.helpTopics.size(), 1u);
    EXPECT_NE(hooks.helpTopics[0].Find("Chapter One-File Menu.htm#p>Brindlecap Help"), -1)
        << hooks.helpTopics[0].GetString();
    EXPECT_EQ(g_events, (std::vector<CString>{"form help"}));

    // The section table answers F1 the same way.
    Table()->SetFocus();
    backend.PressKey(VK_F1);
    EXPECT_EQ(hooks.helpTopics.size(), 2u);
    EXPECT_EQ(g_events, (std::vector<CString>{"form help", "form help"}));
}
} // namespace
