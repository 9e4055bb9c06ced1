// The main window, its status bar, the splash windows, the document's open and the commands that
// need the main window.

#include "AppTestSupport.h"
#include "FailingReads.h"
#include "ProcessMemory.h"
#include "UnwrittenFifo.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CWelvetrixDoc.h"
#include "resources/Resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace
{
// Exercises the main window, its menus, status bar and tool bar, the document's open paths and the
// splash window by sending commands and reading what the recording hooks and backend captured.
// FrameTest starts the application against the sample database, keeps the main frame, and clears
// the recorded boxes and file-dialog requests so each test sees only its own. Paths queued in
// hooks.filePaths answer the next file dialogs in order, with an empty path cancelling one. Each
// dialog's request lands in hooks.fileRequests, and each message box lands in hooks.boxes. The
// document is fetched afresh from the frame whenever a test needs it, so it reflects the latest
// open.
class FrameTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The shared test world gives a reason when it cannot serve these tests, and then every
        // frame test is skipped rather than failed.
        if (!World().whyNot.empty())
            GTEST_SKIP() << World().whyNot;
        SettingsForDirectOpen(kSampleDsn, "korvelin");
        // Start must succeed before m_pMainWnd holds a frame; the later assertions rely on that.
        ASSERT_TRUE(Start("secret|"));
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // Start-up can already show boxes and, as the settings test below shows, one file request
        // from the import form; clearing both here lets each test count only what it caused.
        hooks.boxes.clear();
        hooks.fileRequests.clear();
    }
    // Looked up on every call rather than cached, so a test always reads the active document after
    // the latest open; it yields null if the active document is of another class.
    CWelvetrixDoc* Doc() const { return dynamic_cast<CWelvetrixDoc*>(frame->GetActiveDocument()); }
    void Command(UINT nID) { frame->SendMessage(WM_COMMAND, nID, 0); }
    // Opens a file through File / Open LAS with the file dialog answered.
    void OpenThroughMenu(const std::string& path)
    {
        // The queued path is consumed by the next file dialog; an empty string answers that dialog
        // with a cancel.
        hooks.filePaths.push_back(path.c_str());
        Command(ID_FILE_OPEN);
    }

    // The File menu's items, as the menu shows them when it opens.
    std::vector<CString> FileMenu()
    {
        CMenu* pMenu = frame->GetMenu();
        // The popup handler must run first, since it builds the recent-file entries and applies
        // update-UI before the items are read.
        frame->OnInitMenuPopup(pMenu);
        std::vector<CString> texts;
        for (const CMenu::Item& item : pMenu->GetSubMenu(0)->Items())
            texts.push_back(item.nFlags & MF_SEPARATOR ? CString("-") : item.strText);
        return texts;
    }
    // The check state of a View item after update-UI, or -1 when it is no check item.
    int ViewCheck(UINT nID)
    {
        CMenu* pMenu = frame->GetMenu();
        frame->OnInitMenuPopup(pMenu);
        const CMenu::Item* pItem = pMenu->FindItem(nID, MF_BYCOMMAND);
        // Missing items and plain command items both give -1, so a caller can tell them apart from
        // an unchecked toggle (0).
        if (!pItem || !pItem->bCheckable)
            return -1;
        return (pItem->nFlags & MF_CHECKED) ? 1 : 0;
    }

    CMainFrame* frame = nullptr;
};

// Builds the expected File menu: four fixed items, then a separator and the recent entries only
// when there are any, then a separator and Exit. With two recent files that is 4 + 1 + 2 + 1 + 1 =
// 9 items, and with four it is 11, with the first recent entry at index 5.
std::vector<CString> FileMenuWith(std::vector<CString> recent)
{
    std::vector<CString> texts = {"&Open LAS...\tCtrl+O", "Choose Well/Log", "Open Map file",
                                  "Save Map file"};
    if (!recent.empty())
    {
        texts.push_back("-");
        texts.insert(texts.end(), recent.begin(), recent.end());
    }
    texts.push_back("-");
    texts.push_back("E&xit");
    return texts;
}
} // namespace

TEST_F(FrameTest, CaptionNamesTheOpenFileAndKeepsItWhenAnOpenIsRefused)
{
    OpenThroughMenu(CorpusFile("1.2/sample_minimal.las"));
    CString strCaption;
    frame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "sample_minimal.las - Welvetrix");

    hooks.boxes.clear();
    OpenThroughMenu(CorpusFile("2.0/sample_2.0_wrapped.las"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    frame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "sample_minimal.las - Welvetrix");
}

TEST_F(FrameTest, FileMenuListsTheRecentFilesAndOpensOne)
{
    EXPECT_EQ(FileMenu(), FileMenuWith({}));
    const std::string first = CorpusFile("1.2/sample_minimal.las");
    const std::string second = CorpusFile("2.0/sample_2.0.las");
    OpenThroughMenu(first);
    OpenThroughMenu(second);
    // Long paths show their first folder, "..." and the file name.
    const std::string root = first.substr(0, first.find('/', 1) + 1); // its first folder
    auto entry = [&](int n, const char* pszFile)
    {
        std::string text = "&";
        text.append(std::to_string(n)).append(" ").append(root).append(".../").append(pszFile);
        return CString(text.c_str());
    };
    EXPECT_EQ(FileMenu(),
              FileMenuWith({entry(1, "sample_2.0.las"), entry(2, "sample_minimal.las")}));

    // Choosing the second entry opens that file, which then comes first.
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
    // The recent entry opens without any box, and the file moves to the top of the list.
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(Doc()->m_las.GetFilePath(), first.c_str());
    EXPECT_EQ(FileMenu(),
              FileMenuWith({entry(1, "sample_minimal.las"), entry(2, "sample_2.0.las")}));

    // Four are kept.
    for (const char* pszFile :
         {"1.2/sample.las", "2.0/sample_2.0_minimal.las", "3.0/las-30a-revised-2010.las"})
        OpenThroughMenu(CorpusFile(pszFile));
    const std::vector<CString> menu = FileMenu();
    // Four placeholders give the size of a menu holding four recent entries, which is 11 items.
    ASSERT_EQ(menu.size(), FileMenuWith({"", "", "", ""}).size());
    // After the three opens the list is las-30a, 2.0_minimal, sample, minimal, so index 5 holds
    // the newest and index 8 the fourth. sample_2.0.las, the oldest of the five, has been pushed
    // out.
    EXPECT_EQ(menu[5].Left(3), "&1 ");
    EXPECT_NE(menu[5].Find("las-30a-revised-2010.las"), -1);
    EXPECT_NE(menu[8].Find("/sample_minimal.las"), -1);
    for (const CString& text : menu)
        EXPECT_EQ(text.Find("/sample_2.0.las"), -1) << "the least recent of five has gone";
    EXPECT_EQ(app->GetRecentFiles().size(), 4u);
}

TEST_F(FrameTest, RecentFileThatNoLongerOpensLeavesTheMenu)
{
    const std::string gone = World().folder + "/gone-after-open.las";
    {
        std::ifstream in(CorpusFile("1.2/sample_minimal.las"));
        // A copy in the test folder can be removed without touching the corpus.
        std::ofstream(gone) << in.rdbuf();
    }
    OpenThroughMenu(gone);
    OpenThroughMenu(CorpusFile("2.0/sample_2.0.las"));
    // Removed after a second open, so it sits second in the recent list, the entry that
    // ID_FILE_MRU_FILE1 + 1 chooses.
    std::remove(gone.c_str());
    hooks.boxes.clear();
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().caption, "Failed to open LAS File");
    // The failed entry leaves the list, so only the other file remains and the menu shrinks to 7
    // items.
    ASSERT_EQ(app->GetRecentFiles().size(), 1u);
    EXPECT_EQ(app->GetRecentFiles()[0], CorpusFile("2.0/sample_2.0.las").c_str());
    EXPECT_EQ(FileMenu().size(), FileMenuWith({""}).size());
}

// The Open dialog opens in the folder of the file opened last, however it was opened; before any
// file it leaves the folder to the toolkit.
TEST_F(FrameTest, OpenDialogStartsInTheFolderOfTheFileOpenedLast)
{
    const std::string first = CorpusFile("1.2/sample_minimal.las");
    const std::string second = CorpusFile("2.0/sample_2.0.las");
    OpenThroughMenu(first);
    OpenThroughMenu(second);
    // The second file was opened last, so entry two is the first file again; this reopen asks for
    // no file.
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0); // the first again, from the menu
    // The dialog once more, cancelled.
    OpenThroughMenu("");
    EXPECT_TRUE(hooks.boxes.empty());
    const auto folder = [](const std::string& path)
    { return CString(std::filesystem::path(path).parent_path().c_str()); };
    // Three requests: the two menu opens and the cancelled one, and the recent-file reopen adds
    // none. The first precedes any file, so its folder is empty. The second comes after the first
    // file. The third follows the recent reopen of the first file, so its folder is the first
    // file's even though the dialog last chose the second.
    ASSERT_EQ(hooks.fileRequests.size(), 3u);
    EXPECT_EQ(hooks.fileRequests[0].strInitialDir, "");
    EXPECT_EQ(hooks.fileRequests[1].strInitialDir, folder(first));
    EXPECT_EQ(hooks.fileRequests[2].strInitialDir, folder(first));
    // The folder is that of the file last opened, not of the file last chosen in the dialog.
    EXPECT_NE(folder(first), folder(second));
}

TEST_F(FrameTest, ViewTogglesShowTheirCheckMarkAndWorkBothWays)
{
    struct Case
    {
        UINT nID;
        CWnd* pBar;
    } cases[] = {{ID_VIEW_TOOLBAR, &frame->m_wndToolBar},
                 {ID_VIEW_STATUS_BAR, &frame->m_wndStatusBar}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nID);
        // A check item from the start, before its menu was ever opened.
        const CMenu::Item* pItem = frame->GetMenu()->FindItem(c.nID, MF_BYCOMMAND);
        ASSERT_NE(pItem, nullptr);
        EXPECT_TRUE(pItem->bCheckable);
        EXPECT_EQ(ViewCheck(c.nID), 1);
        CRect before;
        // The splitter's height before hiding is the baseline. The bar's room must go to the panes
        // when it hides and come back exactly when it shows.
        frame->m_wndSplitter.GetWindowRect(&before);

        Command(c.nID);
        EXPECT_FALSE(c.pBar->IsWindowVisible());
        EXPECT_EQ(ViewCheck(c.nID), 0);
        CRect hidden;
        frame->m_wndSplitter.GetWindowRect(&hidden);
        EXPECT_GT(hidden.Height(), before.Height()) << "the panes take the bar's room";

        Command(c.nID);
        EXPECT_TRUE(c.pBar->IsWindowVisible());
        EXPECT_EQ(ViewCheck(c.nID), 1);
        CRect shown;
        frame->m_wndSplitter.GetWindowRect(&shown);
        EXPECT_EQ(shown, before);
    }
}

// Written on AppTest, not FrameTest, because the recent list must be in the settings before Start
// runs.
TEST_F(AppTest, RecentFilesOfTheSettingsAreInTheFileMenuAtStart)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin",
                          "[Recent File List]\nFile1=/data/a&b.las\nFile2=/data/two.las\n");
    ASSERT_TRUE(Start("secret|"));
    auto* pFrame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    const CMenu* pFile = pFrame->GetMenu()->GetSubMenu(0);
    // Two recent entries give 9 items: four fixed, a separator, two entries, a separator and Exit.
    ASSERT_EQ(pFile->GetMenuItemCount(), 9u);
    EXPECT_EQ(pFile->Items()[5].strText, "&1 /data/a&&b.las");
    EXPECT_EQ(pFile->Items()[5].nID, ID_FILE_MRU_FILE1);
    EXPECT_EQ(pFile->Items()[6].strText, "&2 /data/two.las");
    EXPECT_EQ(pFile->Items()[8].nID, ID_APP_EXIT);
    // The dialog the import form opens at start-up opens where the last run's last file was.
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    // The start-up dialog opens in "/data", the folder of File1, the last file of the previous
    // run.
    EXPECT_EQ(hooks.fileRequests[0].strInitialDir, "/data");
}

TEST_F(FrameTest, OpeningAFileFillsTheModelAndClearsTheStatusPane)
{
    // A marker in pane 0 and an empty picture-text record let the test see both the pane reset and
    // the progress text drawn during the open.
    frame->SetStatusText("BEFORE", 0);
    backend.pictureTexts.clear();

    OpenThroughMenu(CorpusFile("2.0/sample_2.0.las"));

    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_GT(Doc()->m_las.GetSectionCount(), 0);
    EXPECT_EQ(Doc()->m_las.GetFilePath(), CorpusFile("2.0/sample_2.0.las").c_str());
    // The document clears the pane; the import form's refresh then shows the chosen log again.
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), app->m_strLog);
    EXPECT_NE(
        std::find(backend.pictureTexts.begin(), backend.pictureTexts.end(), "Reading LAS File..."),
        backend.pictureTexts.end());
    // The progress popup must be gone once the open returns.
    for (HWND h : AfxTopLevelWindows())
        EXPECT_NE(h->kind, WndKind::Popup) << "the progress window outlived the open";
    // The caption names the open file.
    CString strCaption;
    frame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "sample_2.0.las - Welvetrix");
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    EXPECT_NE(hooks.fileRequests[0].strFilter.Find("LAS (*.las)|*.las"), -1);
}

TEST_F(FrameTest, SecondFileReplacesEveryFirstFileSection)
{
    OpenThroughMenu(CorpusFile("3.0/las-30a-revised-2010.las"));
    const int nFirst = Doc()->m_las.GetSectionCount();
    OpenThroughMenu(CorpusFile("1.2/sample_minimal.las"));

    EXPECT_TRUE(hooks.boxes.empty());
    // The 3.0 file has more sections, among them parameter ones. Fewer sections and no "parameter"
    // name afterwards show the second open replaced the model instead of adding to it.
    EXPECT_LT(Doc()->m_las.GetSectionCount(), nFirst);
    for (int i = 0; i < Doc()->m_las.GetSectionCount(); ++i)
        EXPECT_EQ(Doc()->m_las.GetSectionName(i).Find("parameter"), -1)
            << Doc()->m_las.GetSectionName(i).GetString();
}

// Each view reads the database anew when a file opens, the import form's lists more than once:
// with the database gone (here SQLite's file overwritten by something that is no database), each
// way an open comes says so in one box.
TEST_F(FrameTest, DatabaseGoneIsToldOnceForEachWayAnOpenComes)
{
    const std::string strLas = CorpusFile("1.2/sample_minimal.las");
    OpenThroughMenu(strLas); // now on the recent-file list
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    const std::string strDatabase = World().folder + "/sample.sqlite";
    // The first 100 bytes of the SQLite file are kept, overwritten with 'x' so it is no longer a
    // database, and written back at the end of the test.
    std::string strHeader(100, '\0');
    {
        std::fstream file(strDatabase, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open());
        file.read(strHeader.data(), static_cast<std::streamsize>(strHeader.size()));
        file.seekp(0);
        const std::string strNoDatabase(strHeader.size(), 'x');
        file.write(strNoDatabase.data(), static_cast<std::streamsize>(strNoDatabase.size()));
    }
    const struct
    {
        const char* pszWay;
        UINT nCommand;
        bool bAsksForAFile;
    } ways[] = {
        {"File New: the new views ask for a file", ID_FILE_NEW, true},
        {"File Open", ID_FILE_OPEN, true},
        {"the recent-file list", ID_FILE_MRU_FILE1, false},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszWay);
        hooks.boxes.clear();
        // Only the commands that show a file dialog get a queued path; the recent entry opens
        // directly.
        if (way.bAsksForAFile)
            hooks.filePaths.push_back(strLas.c_str());
        Command(way.nCommand);
        // An empty queue shows the dialog consumed the path, so the open did happen.
        EXPECT_TRUE(hooks.filePaths.empty());
        EXPECT_EQ(Doc()->m_las.GetFilePath(), strLas.c_str());
        // However many times the views read the database during one open, exactly one box is
        // expected.
        ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.boxes[1].text;
        EXPECT_EQ(hooks.boxes[0].caption, "Database Message");
        EXPECT_EQ(hooks.boxes[0].text.SpanExcluding("\n"),
                  "The database file cannot be read or written.");
    }
    // Other tests of this process use the sample database.
    std::fstream file(strDatabase, std::ios::in | std::ios::out | std::ios::binary);
    // The saved header is restored so later tests in this process find a working database.
    file.write(strHeader.data(), static_cast<std::streamsize>(strHeader.size()));
}

// A refused or failed open leaves the open file and the views as they were, so nothing can import
// from a half-read model.
TEST_F(FrameTest, RefusedOpensKeepThePreviousFile)
{
    const std::string good = CorpusFile("2.0/sample_2.0.las");
    OpenThroughMenu(good);
    const int nSections = Doc()->m_las.GetSectionCount();
    ASSERT_GT(nSections, 0);
    frame->SetStatusText("MAIN", 0);

    // A file whose disk fails after its first 64 KB.
    const std::string failing = World().folder + "/failing-disk.las";
    {
        std::ofstream f(failing, std::ios::binary);
        f << "~Version\n VERS. 2.0 : v\n WRAP. NO : w\n~Well\n STRT.M 0 : s\n~Curve\n D.M : "
             "d\n~A\n";
        for (int i = 0; i < 20000; ++i)
            f << i << "\n";
    }
    enum class Fault
    {
        none,
        readFails, // reads fail with EIO from byte 65,536
        fifo,      // the path is a named pipe nobody writes to
        folder     // the path is a folder
    };
    struct Case
    {
        std::string path;
        const char* pszLastCaption;
        const char* pszLastText;
        Fault fault = Fault::none;
        const char* pszReason = nullptr; // what the parser's box says first
        bool bFromRecentList = false;    // opened from the File menu's recent files, not Open
    } cases[] = {
        {CorpusFile("2.0/sample_2.0_wrapped.las"), "Failed to parse LAS File",
         "This file is in WRAPPED format, you must unwrap it first\n "},
        {CorpusFile("1.2/sample_wrapped.las"), "Failed to parse LAS File",
         "This file is in WRAPPED format, you must unwrap it first\n "},
        {CorpusFile("misc/missing_vers.las"), "Failed to open LAS File", "Failed to open\n "},
        {World().folder + "/no-such-file.las", "Failed to open LAS File", "Failed to open\n "},
        {failing, "Failed to open LAS File", "Failed to open\n ", Fault::readFails,
         "\nCritical: Line 12770 could not be read: Input/output error"},
        {World().folder + "/pipe.las", "Failed to open LAS File", "Failed to open\n ", Fault::fifo,
         "\nCritical: The file is not a regular file"},
        // A file of the recent list that has become a folder, or a folder chosen in the dialog.
        {World().folder + "/folder.las", "Failed to open LAS File", "Failed to open\n ",
         Fault::folder, "\nCritical: The file is not a regular file", true},
        {World().folder + "/folder.las", "Failed to open LAS File", "Failed to open\n ",
         Fault::folder, "\nCritical: The file is not a regular file"},
        {World().folder + "/pipe.las", "Failed to open LAS File", "Failed to open\n ", Fault::fifo,
         "\nCritical: The file is not a regular file", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        hooks.boxes.clear();
        std::optional<FailingReads> failingReads;
        if (c.fault == Fault::readFails)
            failingReads.emplace(c.path, 65536);
        std::optional<UnwrittenFifo> fifo;
        if (c.fault == Fault::fifo)
            fifo.emplace(c.path);
        if (c.fault == Fault::folder)
        {
            // The folder exists only during the open and is removed right after it, so a later
            // case can create it again.
            ASSERT_TRUE(std::filesystem::create_directories(c.path));
        }
        if (c.bFromRecentList)
        {
            // Putting the path on the recent list first makes it entry one, which
            // ID_FILE_MRU_FILE1 opens.
            app->AddToRecentFileList(c.path.c_str());
            Command(ID_FILE_MRU_FILE1);
        }
        else
            OpenThroughMenu(c.path);
        if (c.fault == Fault::folder)
            std::filesystem::remove(c.path);
        if (fifo)
        {
            // The pipe's writer is still pending, which shows the open returned without blocking
            // on it.
            EXPECT_FALSE(fifo->Done()) << "the open waited for a writer";
        }
        ASSERT_FALSE(hooks.boxes.empty());
        if (c.pszReason)
        {
            // With a parser reason there are exactly two boxes: the parser's "Error reading file"
            // first, then the open's refusal.
            ASSERT_EQ(hooks.boxes.size(), 2u);
            EXPECT_EQ(hooks.boxes[0].caption, "Error reading file");
            EXPECT_TRUE(hooks.boxes[0].text.View().starts_with(
                std::string("Failed to parse the LAS file:\n") + c.pszReason));
        }
        EXPECT_EQ(hooks.boxes.back().caption, c.pszLastCaption);
        EXPECT_EQ(hooks.boxes.back().text, CString(c.pszLastText) + c.path.c_str());
        EXPECT_EQ(hooks.boxes.back().type & MB_ICONMASK, MB_ICONERROR);
        // The earlier good file, its sections and the status pane all survive each refusal.
        EXPECT_EQ(Doc()->m_las.GetFilePath(), good.c_str());
        EXPECT_EQ(Doc()->m_las.GetSectionCount(), nSections);
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "MAIN");
    }
    // The wrapped file of a version 2.0 gets only the refusal box.
    hooks.boxes.clear();
    OpenThroughMenu(CorpusFile("2.0/sample_2.0_wrapped.las"));
    // The loop only checked that some box appeared; here exactly one is required for the wrapped
    // 2.0 file.
    EXPECT_EQ(hooks.boxes.size(), 1u);
}

// Running out of memory while a file is read is a failed open: the box of a file that cannot be
// parsed, the open file and the views kept. The address space is capped just above what the
// process uses, so reading a file a few times that size must fail.
TEST_F(FrameTest, OutOfMemoryDuringTheReadKeepsThePreviousFile)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer a cap near the current size would fail at once, so the test is
    // skipped.
    GTEST_SKIP() << "the address sanitizer reserves the address space a cap would count";
#else
    const std::string good = CorpusFile("2.0/sample_2.0.las");
    OpenThroughMenu(good);
    const int nSections = Doc()->m_las.GetSectionCount();
    ASSERT_GT(nSections, 0);

    const std::string big = World().folder + "/too-big.las";
    {
        std::ofstream f(big, std::ios::binary);
        f << "~Version\n VERS. 2.0 : v\n WRAP. NO : w\n~Well\n STRT.M 0 : s\n~Curve\n";
        for (int c = 0; c < 8; ++c)
            f << " C" << c << ".M : c\n";
        f << "~A\n";
        // Each row is 59 bytes, so the loop writes about 1.14 million rows, just over 64 MiB of
        // data.
        const std::string row = "1000.0000 2.0000 3.0000 4.0000 5.0000 6.0000 7.0000 8.0000\n";
        for (size_t written = 0; written < (size_t(64) << 20); written += row.size())
            f << row;
    }
    hooks.boxes.clear();
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    struct rlimit capped = old;
    // VmSize is in KB, and 16 MiB of headroom is added before converting to bytes. A process at
    // 200,000 KB is capped at (200,000 + 16,384) × 1024 = 221,577,216 bytes.
    capped.rlim_cur = static_cast<rlim_t>(ProcessStatusKb("VmSize:") + 16 * 1024) * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    OpenThroughMenu(big);
    // The old limit goes back straight after the open and before any assertion, so a failing check
    // cannot leave the process capped.
    setrlimit(RLIMIT_AS, &old);
    std::remove(big.c_str());

    ASSERT_EQ(hooks.boxes.size(), 1u);
    // Running out of memory gives one box captioned as a parse failure, not the open-failure
    // caption used for unreadable paths.
    EXPECT_EQ(hooks.boxes[0].caption, "Failed to parse LAS File");
    EXPECT_EQ(hooks.boxes[0].text, CString("Failed to open\n ") + big.c_str());
    EXPECT_EQ(hooks.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(Doc()->m_las.GetFilePath(), good.c_str());
    EXPECT_EQ(Doc()->m_las.GetSectionCount(), nSections);
#endif
}

TEST_F(FrameTest, LasThreeFileWithWrapYesOpens)
{
    const std::string path = World().folder + "/wrap3.las";
    {
        std::ofstream out(path);
        // Wrapped 1.2 and 2.0 files are refused above; this comma-delimited 3.0 file says WRAP YES
        // and must still open without a box.
        out << "~VERSION INFORMATION\n VERS. 3.0 : CWLS LAS 3.0\n WRAP. YES : wrapped?\n"
               " DLM . COMMA : delimiter\n"
               "~WELL INFORMATION\n STRT.M 10.0 : start\n STOP.M 11.0 : stop\n STEP.M 0.5 : step\n"
               " NULL. -999.25 : null\n COMP. ACME : company\n WELL. W1 : well\n"
               " CTRY. CA : country\n"
               "~CURVE INFORMATION\n DEPT.M : depth\n GR.API : gamma\n"
               "~ASCII\n10.0,50\n10.5,51\n11.0,52\n";
    }
    OpenThroughMenu(path);
    EXPECT_TRUE(hooks.boxes.empty())
        << (hooks.boxes.empty() ? "" : hooks.boxes[0].text.GetString());
    EXPECT_EQ(Doc()->m_las.GetFilePath(), path.c_str());
}

TEST_F(FrameTest, StatusPaneShowsOnlyWhatTheProgramWrites)
{
    frame->SetStatusText("MAIN", 0);
    // Neither a menu prompt nor the idle message may replace text in pane 0; only SetStatusText
    // writes there.
    frame->SetMessageText(ID_CHOOSE_WELL_LOG);  // a menu prompt
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE); // "Ready"
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "MAIN");
    frame->SetStatusText("Reading curve GR", 0);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "Reading curve GR");
    // Four panes: the text pane, then indicators, with caps at 1 and scroll at 3.
    ASSERT_EQ(frame->m_wndStatusBar.GetCount(), 4);
    EXPECT_EQ(frame->m_wndStatusBar.GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(frame->m_wndStatusBar.GetItemID(3), ID_INDICATOR_SCRL);
    EXPECT_EQ(frame->m_wndToolBar.GetButtonCount(), 6u);
    EXPECT_EQ(frame->m_wndToolBar.GetItemID(4), ID_SEPARATOR);
}

TEST_F(FrameTest, AboutBoxAndHelpWorkBeforeAnyFileIsOpen)
{
    UINT nTemplate = 0;
    // The script answers the next modal dialog: it records the template and caption and closes it
    // with IDOK.
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog)
        {
            nTemplate = dialog.GetTemplateId();
            CString strCaption;
            dialog.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, "About Welvetrix");
            return static_cast<INT_PTR>(IDOK);
        });
    Command(ID_APP_ABOUT);
    EXPECT_EQ(nTemplate, IDD_ABOUTBOX);

    // A help call with zero arguments records exactly one topic.
    app->WinHelp(0, 0);
    ASSERT_EQ(hooks.helpTopics.size(), 1u);
    EXPECT_EQ(hooks.helpTopics[0], "::/Chapter One-File Menu.htm#p>Brindlecap Help");
}

TEST_F(FrameTest, SaveAndEditAcceleratorsWriteNothing)
{
    OpenThroughMenu(CorpusFile("2.0/sample_2.0.las"));
    const std::string before = ReadSettings();
    // Each accelerator is consumed, as TranslateAccelerator returns true. No box, no change to the
    // settings and no change of file show that none of them acts.
    for (auto [key, mods] : {std::pair<UINT, BYTE>{'S', FCONTROL},
                             {'Z', FCONTROL},
                             {'C', FCONTROL},
                             {VK_INSERT, FSHIFT}})
        EXPECT_TRUE(frame->TranslateAccelerator(key, mods));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(ReadSettings(), before);
    EXPECT_EQ(Doc()->m_las.GetFilePath(), CorpusFile("2.0/sample_2.0.las").c_str());
}

TEST_F(FrameTest, ExitDeletesTheConnectionAndKeepsFourRecentFiles)
{
    for (const char* f : {"1.2/sample.las", "1.2/sample_minimal.las", "2.0/sample_2.0.las",
                          "2.0/sample_2.0_minimal.las", "3.0/las-30a-revised-2010.las"})
        OpenThroughMenu(CorpusFile(f));
    // The window goes before ExitInstance, which must return 0 and release the database
    // connection.
    app->m_pMainWnd->DestroyWindow();
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(app->m_pDatabase, nullptr);
    const std::string settings = ReadSettings();
    // Five files were opened but only four are saved: File4 exists, File5 does not, and the last
    // one opened is among them.
    EXPECT_NE(settings.find("File4="), std::string::npos);
    EXPECT_EQ(settings.find("File5="), std::string::npos);
    EXPECT_NE(settings.find("las-30a-revised-2010.las"), std::string::npos);
}

// The mapping dialogs open in the folder of the mapping file chosen last, also after a restart, as
// the Open dialog does for LAS files; the two lists do not mix.
TEST_F(FrameTest, MappingDialogsOpenInTheFolderOfTheLastMappingFileAfterARestart)
{
    // The folder name holds spaces, so the stored initial folder must keep the path whole.
    const std::string strFolder = World().folder + "/maps of a restart";
    std::filesystem::create_directories(strFolder);
    const std::string strMap = strFolder + "/curves.cvm";
    std::ofstream(strMap) << "[Mapping]\n";
    hooks.filePaths.push_back(strMap.c_str());
    Command(ID_OPEN_MAP_FILE);
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    // Before any mapping file is chosen, the mapping dialog leaves the folder empty.
    EXPECT_EQ(hooks.fileRequests[0].strInitialDir, "") << "no mapping file chosen before";

    // A full restart: the old frame and app are torn down, AfxTakeQuitMessage is called, and a
    // fresh TestApp starts from the settings just saved.
    frame->DestroyWindow();
    app->ExitInstance();
    app.reset();
    AfxTakeQuitMessage();
    app = std::make_unique<TestApp>();
    hooks.fileRequests.clear();
    ASSERT_TRUE(Start("secret|"));
    frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    // The start-up request belongs to the LAS list, which is still empty; the mapping choice did
    // not leak into it.
    EXPECT_EQ(hooks.fileRequests[0].strInitialDir, "") << "no LAS file opened before";
    // Both mapping dialogs are cancelled; only their requests matter.
    hooks.filePaths.push_back("");
    Command(ID_SAVE_MAP_FILE);
    hooks.filePaths.push_back("");
    Command(ID_OPEN_MAP_FILE);
    ASSERT_EQ(hooks.fileRequests.size(), 3u);
    for (size_t i = 1; i < 3; ++i)
    {
        SCOPED_TRACE(hooks.fileRequests[i].strTitle.GetString());
        // Requests 1 and 2, the save and open mapping dialogs, both start in the mapping folder
        // kept across the restart.
        EXPECT_EQ(hooks.fileRequests[i].strInitialDir, strFolder.c_str());
    }
}

TEST(SplashWindow, SameTextRepaintsOnceAndCloseIsIgnored)
{
    RegisterWelvetrixResources();
    RecordingBackend backend;
    RecordingUiHooks hooks;
    CSplashWnd splash(nullptr, IDB_SPLASH_PROGRESS);
    ASSERT_NE(splash.GetSafeHwnd(), nullptr);
    CRect r;
    splash.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 400);
    EXPECT_EQ(r.Height(), 240);
    const CRect work = backend.WorkArea();
    // The 400 × 240 window is centred in the work area. With a work area from 0 to 1920 wide, left
    // is (1920 − 400 − 0) / 2 = 760.
    EXPECT_EQ(r.left, (work.right - 400 - work.left) / 2);
    EXPECT_EQ(r.top, (work.bottom - 240 - work.top) / 2);
    CString strTitle;
    splash.GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Welvet initizlizing ...");
    // The picture at (0, 0), the text in its band near the bottom.
    const PaintList* pList = AfxPaintList(splash.GetSafeHwnd());
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->ops.size(), 2u);
    EXPECT_EQ(pList->ops[0].kind, PaintOp::Bitmap);
    EXPECT_EQ(pList->ops[0].nBitmapId, IDB_SPLASH_PROGRESS);
    EXPECT_EQ(pList->ops[0].rect, CRect(0, 0, 400, 240));
    EXPECT_EQ(pList->ops[1].kind, PaintOp::Text);
    EXPECT_EQ(pList->ops[1].strText, "Initializing ...");
    // The text band sits 5 px in from each side and 6 px above the bottom, 48 px high: CRect(5,
    // 186, 395, 234).
    EXPECT_EQ(pList->ops[1].rect, CRect(5, 240 - 6 - 48, 400 - 5, 240 - 6));
    EXPECT_EQ(pList->ops[1].font.nWeight, FW_BOLD);
    EXPECT_EQ(pList->ops[1].font.nHeight, 12);

    backend.repaints.clear();
    splash.SetText("Exporting well W1");
    splash.SetText("Exporting well W1");
    // Setting the same text twice repaints only once.
    EXPECT_EQ(backend.repaints.size(), 1u);
    // A text too long for the band ends in an ellipsis.
    splash.SetText(CString('W', 200));
    pList = AfxPaintList(splash.GetSafeHwnd());
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->ops.back().strText.Right(3), "...");
    // A null text reads back empty, and only the bitmap is drawn.
    splash.SetText(nullptr);
    EXPECT_EQ(splash.GetText(), "");
    pList = AfxPaintList(splash.GetSafeHwnd());
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->ops.size(), 1u);

    splash.SendMessage(WM_CLOSE);
    // WM_CLOSE leaves the window up; only DestroyWindow removes it and clears the handle.
    EXPECT_TRUE(IsWindow(splash.GetSafeHwnd()));
    splash.DestroyWindow();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

TEST(SplashWindow, UnknownBitmapGivesNoWindowButKeepsTheText)
{
    RegisterWelvetrixResources();
    RecordingBackend backend;
    // 4242 is not a registered bitmap, so no window is made; the text is still kept and can be
    // set.
    CSplashWnd splash(nullptr, 4242);
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    EXPECT_EQ(splash.GetText(), "Initializing ...");
    splash.SetText("Reading LAS File...");
    EXPECT_EQ(splash.GetText(), "Reading LAS File...");
}

// What an update handler decided for one item.
class CStateCmdUI : public CCmdUI
{
public:
    // Starts enabled, so an update handler that never calls Enable reads as enabled.
    BOOL m_bEnabled = TRUE;
    BOOL m_bRadio = FALSE;
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetRadio(BOOL bOn) override { m_bRadio = bOn; }
    // Check state and text are ignored; only the enable and radio decisions are recorded.
    void SetCheck(int) override {}
    void SetText(const char*) override {}
};

TEST_F(FrameTest, ViewStyleCommandsActOnTheSectionTable)
{
    // Pane (0, 0) of the right splitter is the section table whose list style the commands switch.
    CWnd* pTable = frame->m_wndSplitterRight.GetPane(0, 0);
    ASSERT_NE(pTable, nullptr);
    struct Case
    {
        UINT nCommand;
        DWORD dwType;
        BOOL bArrangeEnabled;
    } cases[] = {
        {ID_VIEW_SMALLICON, LVS_SMALLICON, TRUE},
        {ID_VIEW_LIST, LVS_LIST, FALSE},
        {ID_VIEW_LARGEICON, LVS_ICON, TRUE},
        {ID_VIEW_DETAILS, LVS_REPORT, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nCommand);
        Command(c.nCommand);
        EXPECT_EQ(pTable->GetStyle() & LVS_TYPEMASK, c.dwType);
        CStateCmdUI state;
        state.m_nID = c.nCommand;
        // After each style command, its update handler must enable it and mark it as the radio
        // choice.
        frame->OnCmdMsg(c.nCommand, CN_UPDATE_COMMAND_UI, &state);
        EXPECT_TRUE(state.m_bEnabled);
        EXPECT_TRUE(state.m_bRadio);
        CStateCmdUI arrange;
        arrange.m_nID = ID_VIEW_LINEUP;
        frame->OnCmdMsg(ID_VIEW_LINEUP, CN_UPDATE_COMMAND_UI, &arrange);
        // Line-up is enabled only in the two icon styles and disabled in list and details.
        EXPECT_EQ(arrange.m_bEnabled, c.bArrangeEnabled);
    }
}

TEST_F(FrameTest, HostNoticeWithoutTheHostSuiteReturnsFalse)
{
    // Without the host suite the notice returns false, keeps no conversation and shows no box.
    EXPECT_FALSE(app->NotifyHost("100091604920W300"));
    EXPECT_EQ(app->m_pHostConv, nullptr);
    EXPECT_TRUE(hooks.boxes.empty());
}
