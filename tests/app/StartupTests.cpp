// Start-up of the application: the direct open from the command line and the settings file, the
// connection dialog, the set-up check, the main window, and the commands of the application.

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "database/CConnectDatabaseDlg.h"
#include "database/CDynaDatabase.h"
#include "database/tables/CoreTables.h"
#include "dde/CMyClient.h"
#include "framework/core/CArchive.h"
#include "resources/Resource.h"

#include <sys/stat.h>

namespace
{
// Picks the entry, types the login and presses Connect; returns what ended the dialog.
INT_PTR ConnectWith(HeadlessBackend& backend, CDialog& dialog, const char* pszEntryPrefix,
                    const char* pszUser, const char* pszPassword)
{
    auto& dlg = dynamic_cast<CConnectDatabaseDlg&>(dialog);
    // A null prefix leaves the list's current selection untouched, which is how the preselection
    // test connects with the remembered entry.
    if (pszEntryPrefix != nullptr)
        backend.SelectListBoxItem(dlg.GetDlgItemHwnd(IDC_DATA_SOURCES),
                                  dlg.m_listDataSources.FindString(-1, pszEntryPrefix));
    backend.TypeText(dlg.GetDlgItemHwnd(IDC_USER_ID), pszUser);
    backend.TypeText(dlg.GetDlgItemHwnd(IDC_PASSWORD), pszPassword);
    backend.ClickControl(dlg.GetDlgItemHwnd(IDC_CONNECT));
    // If Connect ended the dialog, its result is returned; otherwise the dialog is still open (for
    // example after a refused login), so Cancel is pressed to end the modal loop and the result it
    // leaves is returned.
    if (dlg.IsModalEnded())
        return dlg.GetModalResult();
    backend.ClickControl(dlg.GetDlgItemHwnd(IDCANCEL));
    return dlg.GetModalResult();
}

// Collects every entry text of the data-source list, in list order.
std::vector<CString> ListEntries(CConnectDatabaseDlg& dlg)
{
    std::vector<CString> entries;
    for (int i = 0; i < dlg.m_listDataSources.GetCount(); ++i)
    {
        CString s;
        dlg.m_listDataSources.GetText(i, s);
        entries.push_back(s);
    }
    return entries;
}
} // namespace

TEST_F(AppTest, PasswordAndSettingsConnectWithoutTheDialog)
{
    SKIP_WITHOUT_DATABASES();
    // Settings for a direct open on the sample source as korvelin; "secret|" puts the password
    // before the bar, so no dialog is needed.
    SettingsForDirectOpen(kSampleDsn, "korvelin");

    ASSERT_TRUE(Start("secret|"));

    // No modal dialog and no message box: the connection was made from the command line and the
    // settings alone.
    EXPECT_EQ(hooks.modalCount, 0);
    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_NE(app->m_pDatabase, nullptr);
    EXPECT_TRUE(app->m_pDatabase->IsOpen());
    // These UWI and project defaults come from the settings, which are read because a command line
    // was given.
    EXPECT_EQ(app->m_strIniUwi, "100091604920W300");
    EXPECT_EQ(app->m_strIniProject, "MAIN");
    // The login is not kept once read.
    EXPECT_TRUE(app->CommandLine().IsEmpty());
    // The settings file must not hold the password either.
    EXPECT_EQ(ReadSettings().find("secret"), std::string::npos);

    // The main window: maximised, captioned for an empty document title, with the three panes.
    auto* pFrame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_TRUE(pFrame->GetStyle() & WS_MAXIMIZE);
    CString strCaption;
    pFrame->GetWindowText(strCaption);
    // The caption is " - Welvetrix" because the document title before the separator is empty.
    EXPECT_EQ(strCaption, " - Welvetrix");
    ASSERT_NE(pFrame->GetMenu(), nullptr);
    EXPECT_EQ(pFrame->GetMenu()->GetMenuItemCount(), 3);
    EXPECT_NE(pFrame->m_wndSplitter.GetPane(0, 0), nullptr);
    // The left splitter's right pane is the nested splitter, which holds the table at (0,0) and a
    // second pane below it at (1,0).
    EXPECT_EQ(pFrame->m_wndSplitter.GetPane(0, 1), &pFrame->m_wndSplitterRight);
    ASSERT_NE(pFrame->m_wndSplitterRight.GetPane(0, 0), nullptr);
    ASSERT_NE(pFrame->m_wndSplitterRight.GetPane(1, 0), nullptr);
    CRect tree, table;
    pFrame->m_wndSplitter.GetPane(0, 0)->GetWindowRect(&tree);
    pFrame->m_wndSplitterRight.GetPane(0, 0)->GetWindowRect(&table);
    // Initial pane sizes: the tree is 200 wide and the table 200 high.
    EXPECT_EQ(tree.Width(), 200);
    EXPECT_EQ(table.Height(), 200);
    // The DDE server runs under the program's name.
    EXPECT_EQ(app->m_strServiceName, "WELVETRIX");
    EXPECT_EQ(app->m_strHostTopic, "REFRESH");
    // The start-up picture was shown while the frame was built, then went.
    ASSERT_EQ(hooks.delays.size(), 1u);
    // One splash delay was recorded; only its range, 2000 to 3000 inclusive, is checked.
    EXPECT_GE(hooks.delays[0], 2000u);
    EXPECT_LE(hooks.delays[0], 3000u);
    EXPECT_NE(std::find(backend.pictureTexts.begin(), backend.pictureTexts.end(),
                        "Configuring control bars ..."),
              backend.pictureTexts.end());
    // No popup top-level window may be left over once start-up ends.
    for (HWND h : AfxTopLevelWindows())
        EXPECT_NE(h->kind, WndKind::Popup) << "a splash window outlived start-up";
    EXPECT_FALSE(backend.bFrameShownUnderPicture)
        << "the main window showed before the splash went";
}

TEST_F(AppTest, EmptyCommandLineRunsTheDialogListingOnlyKorvelinSources)
{
    SKIP_WITHOUT_DATABASES();
    // Defaults of the transfer section are not read without a command line.
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    // Filled inside the dialog script, because the dialog is gone by the time Start returns.
    std::vector<CString> entries;
    // Scripts queued in hooks.dialogScripts run when the modal dialog shows; each script's return
    // value is the result that ends the dialog.
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog)
        {
            auto& dlg = dynamic_cast<CConnectDatabaseDlg&>(dialog);
            entries = ListEntries(dlg);
            // The remembered user name is already filled in.
            EXPECT_EQ(dlg.m_strUserId, "korvelin");
            return ConnectWith(backend, dialog, kSampleDsn, "korvelin", "anything");
        });

    ASSERT_TRUE(Start(""));

    EXPECT_EQ(hooks.modalCount, 1);
    // Each entry shows the source name followed by its description in parentheses.
    EXPECT_NE(std::find(entries.begin(), entries.end(), CString(kSampleDsn) + " (SQLite3)"),
              entries.end());
    EXPECT_NE(
        std::find(entries.begin(), entries.end(), CString(kDescribedDsn) + " (Korvelin SQLite)"),
        entries.end());
    // Every listed entry contains KORVELIN in some letter case; sources without it are left out of
    // the list.
    for (const CString& s : entries)
    {
        CString upper = s;
        upper.MakeUpper();
        EXPECT_GE(upper.Find("KORVELIN"), 0) << s.GetString();
    }
    ASSERT_NE(app->m_pDatabase, nullptr);
    EXPECT_TRUE(app->m_pDatabase->IsOpen());
    EXPECT_TRUE(app->m_strIniUwi.IsEmpty());
    EXPECT_TRUE(app->m_strIniProject.IsEmpty());
    EXPECT_NE(app->m_pMainWnd, nullptr);
    // The chosen entry and the quick-load answer are remembered; the password is not.
    const std::string settings = ReadSettings();
    // The whole entry text, description included, is stored under Database Name.
    EXPECT_NE(settings.find(std::string("Database Name=") + kSampleDsn + " (SQLite3)"),
              std::string::npos);
    // The quick-load answer is stored as "n".
    EXPECT_NE(settings.find("Quick Dictionary Load=n"), std::string::npos);
    EXPECT_EQ(settings.find("anything"), std::string::npos);
}

TEST_F(AppTest, CommandLineWithoutBarRunsTheDialogButKeepsTheDefaults)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog)
        { return ConnectWith(backend, dialog, kSampleDsn, "korvelin", "pw"); });

    // "secret" without a bar is not taken as a password (see the PasswordFromCommandLine cases),
    // so the dialog runs, yet the UWI and project defaults are still read.
    ASSERT_TRUE(Start("secret"));

    EXPECT_EQ(hooks.modalCount, 1);
    EXPECT_EQ(app->m_strIniUwi, "100091604920W300");
    EXPECT_EQ(app->m_strIniProject, "MAIN");
    EXPECT_NE(app->m_pDatabase, nullptr);
}

TEST_F(AppTest, RememberedDatabaseNameIsPreselectedByPrefixWithoutCase)
{
    SKIP_WITHOUT_DATABASES();
    // The remembered name is "kvdata" in lower case; it must still preselect the "KVDATA" entry,
    // and after connecting the stored name becomes that entry's full text.
    WriteSettings("[General]\nDatabase Name=kvdata\n");
    CString strSelected;
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog)
        {
            auto& dlg = dynamic_cast<CConnectDatabaseDlg&>(dialog);
            dlg.m_listDataSources.GetText(dlg.m_listDataSources.GetCurSel(), strSelected);
            return ConnectWith(backend, dialog, nullptr, "korvelin", "pw");
        });

    ASSERT_TRUE(Start(""));

    EXPECT_EQ(strSelected, CString(kDescribedDsn) + " (Korvelin SQLite)");
    EXPECT_NE(ReadSettings().find("Database Name=KVDATA (Korvelin SQLite)"), std::string::npos);
}

TEST_F(AppTest, MissingPasswordKeepsTheDialogAndCancelEndsTheProgram)
{
    SKIP_WITHOUT_DATABASES();
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog) { return ConnectWith(backend, dialog, kSampleDsn, "korvelin", ""); });

    EXPECT_TRUE(Start(""));

    // Two boxes: first the missing-login text while the dialog stays open, then, after Cancel, the
    // connection failure box.
    ASSERT_EQ(hooks.boxes.size(), 2u);
    CString strMissing;
    AfxLoadString(IDS_CONNECT_MISSING_LOGIN, strMissing);
    EXPECT_FALSE(strMissing.IsEmpty());
    EXPECT_EQ(hooks.boxes[0].text, strMissing);
    EXPECT_EQ(hooks.boxes[1].text, "Failed to connect to database.");
    EXPECT_EQ(hooks.boxes[1].caption, "Welvetrix");
    EXPECT_EQ(hooks.boxes[1].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(app->m_pDatabase, nullptr);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    int nExitCode = -1;
    // Cancelling leaves a quit message with exit code 0.
    EXPECT_TRUE(AfxTakeQuitMessage(&nExitCode));
    EXPECT_EQ(nExitCode, 0);
}

TEST_F(AppTest, WrongPasswordFailsToConnect)
{
    SKIP_WITHOUT_DATABASES();
    if (World().pgDsn.empty())
        GTEST_SKIP() << "no PostgreSQL source in the test environment";
    // A wrong password that the driver's text also holds (a word of it, the user's name, in
    // another case) is masked there, and the reason stays.
    const struct
    {
        bool bMariaDb;
        std::string password;
        const char* pszReason;
    } cases[] = {
        {false, "not-the-password", "password authentication failed for user"},
        {false, "password", "*** authentication failed for user"},
        {false, "AUTHENTICATION", "password *** failed for user"},
        {false, World().pgUser, "password authentication failed for user \"***\""},
        {true, "YES", "(using password: ***)"},
        {true, "yes", "(using password: ***)"},
        {true, World().mariaDbUser, "Access denied for user '***'@"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.password);
        // MariaDB cases are skipped when no MariaDB source is configured.
        if (c.bMariaDb && World().mariaDbDsn.empty())
            continue;
        // Each case gets a fresh application, fresh settings and an empty box list, and TearDown
        // closes it at the end.
        app = std::make_unique<TestApp>();
        hooks.boxes.clear();
        if (c.bMariaDb)
            SettingsForDirectOpen(World().mariaDbDsn.c_str(), World().mariaDbUser.c_str());
        else
            SettingsForDirectOpen(World().pgDsn.c_str(), World().pgUser.c_str());

        EXPECT_TRUE(Start((c.password + "|").c_str()));

        // The program's text, then the driver's reason on its own line, without the password.
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const CString& strText = hooks.boxes[0].text;
        // 31 characters: "Failed to connect to database." is 30 characters, plus the newline that
        // starts the driver's reason.
        EXPECT_EQ(strText.Left(31), "Failed to connect to database.\n") << strText;
        EXPECT_NE(strText.Find(c.pszReason), -1) << strText;
        CString strLower = strText;
        strLower.MakeLower();
        CString strPassword = c.password.c_str();
        strPassword.MakeLower();
        // Both texts are lowered, so no case variant of the password may remain in the box.
        EXPECT_EQ(strLower.Find(strPassword), -1) << strText;
        EXPECT_EQ(hooks.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(hooks.modalCount, 0);
        EXPECT_EQ(app->m_pDatabase, nullptr);
        EXPECT_EQ(app->m_pMainWnd, nullptr);
        EXPECT_TRUE(AfxTakeQuitMessage());
        TearDown();
    }
}

TEST_F(AppTest, WrongPasswordInTheDialogIsRefusedAndTheDialogStays)
{
    SKIP_WITHOUT_DATABASES();
    if (World().pgDsn.empty())
        GTEST_SKIP() << "no PostgreSQL source in the test environment";
    int nBoxesWhileOpen = -1;
    BOOL bConnectedAfterRetry = FALSE;
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog)
        {
            auto& dlg = dynamic_cast<CConnectDatabaseDlg&>(dialog);
            backend.SelectListBoxItem(dlg.GetDlgItemHwnd(IDC_DATA_SOURCES),
                                      dlg.m_listDataSources.FindString(-1, World().pgDsn.c_str()));
            backend.TypeText(dlg.GetDlgItemHwnd(IDC_USER_ID), World().pgUser.c_str());
            backend.TypeText(dlg.GetDlgItemHwnd(IDC_PASSWORD), "wrong");
            backend.ClickControl(dlg.GetDlgItemHwnd(IDC_CONNECT));
            // Counted while still inside the dialog: the refusal box has already shown and the
            // dialog is still open.
            nBoxesWhileOpen = static_cast<int>(hooks.boxes.size());
            EXPECT_FALSE(dlg.IsModalEnded());
            EXPECT_EQ(dlg.m_pDatabase, nullptr);
            // Another try, on another source, connects.
            const INT_PTR nResult = ConnectWith(backend, dialog, kSampleDsn, "korvelin", "pw");
            // IDC_CONNECT as the modal result marks a connection made by the retry.
            bConnectedAfterRetry = nResult == IDC_CONNECT;
            return nResult;
        });

    Start("");

    EXPECT_EQ(nBoxesWhileOpen, 1);
    ASSERT_GE(hooks.boxes.size(), 1u);
    CString strRefused, strError;
    AfxLoadString(IDS_CONNECT_REFUSED, strRefused);
    AfxLoadString(IDS_CONNECT_ERROR, strError);
    // The program's text, then the driver's reason on its own line, without the password.
    const CString& strText = hooks.boxes[0].text;
    // The box starts with the IDS_CONNECT_ERROR text followed by a newline.
    EXPECT_EQ(strText.Left(strError.GetLength() + 1), strError + "\n") << strText;
    EXPECT_NE(strText.Find("password authentication failed"), -1) << strText;
    EXPECT_EQ(strText.Find("wrong"), -1) << strText;
    EXPECT_TRUE(bConnectedAfterRetry);
    // Only the refusal box was shown; the successful retry added none.
    EXPECT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(app->m_pMainWnd, nullptr);
}

TEST_F(AppTest, PasswordWithConnectStringCharactersOpensDirectly)
{
    SKIP_WITHOUT_DATABASES();
    if (World().pgDsn.empty())
        GTEST_SKIP() << "no PostgreSQL source in the test environment";
    SettingsForDirectOpen(World().pgDsn.c_str(), World().pgUser.c_str());

    // The real password may hold connect-string characters; whatever follows the bar is ignored.
    // Start returns false because the set-up check then fails.
    EXPECT_FALSE(Start((World().pgPassword + "|ignored").c_str()));

    // Connected (the set-up check ran and found no set-up table, which the driver names), not
    // refused.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // SpanExcluding("\n") takes the box's first line.
    EXPECT_EQ(hooks.boxes[0].text.SpanExcluding("\n"), "Missing Database Setup.");
    EXPECT_NE(hooks.boxes[0].text.Find("KV_SYSTEM_SETUP"), -1) << hooks.boxes[0].text;
}

TEST_F(AppTest, SetupRowOfAnotherVersionGivesTheSecurityError)
{
    SKIP_WITHOUT_DATABASES();
    // The source's set-up row is of another version than the program.
    SettingsForDirectOpen(kOldVersionDsn, "korvelin");

    EXPECT_FALSE(Start("secret|"));

    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Failed to access 2017 Database from 2018 Application.\nPlease update your Database");
    EXPECT_EQ(hooks.boxes[0].caption, "Security Error");
    EXPECT_EQ(hooks.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(AppTest, DynasetAndCursorLibraryDefaultsFollowTheServerKind)
{
    SKIP_WITHOUT_DATABASES();
    struct Case
    {
        const char* pszSettings;
        BOOL bForceDynaset;
    } cases[] = {
        {"", FALSE},
        {"Database Server=Microsoft Jet\n", TRUE},
        {"Database Server=Microsoft Jet\n[General]\nDynaset=Y\n", FALSE},
        {"Database Server=ORACLE\n[General]\nDynaset=y\n", TRUE},
    };
    // An empty server kind forces no dynaset and Microsoft Jet forces one; Jet with Dynaset=Y does
    // not, while ORACLE with Dynaset=y does.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszSettings);
        app = std::make_unique<TestApp>();
        // c.pszSettings is passed as extra settings text on top of the direct-open settings.
        SettingsForDirectOpen(kSampleDsn, "korvelin", c.pszSettings);
        ASSERT_TRUE(Start("pw|"));
        ASSERT_NE(app->m_pDatabase, nullptr);
        EXPECT_EQ(app->m_pDatabase->m_bForceDynaset, c.bForceDynaset);
        TearDown();
    }
}

TEST(AppCommandLine, PasswordIsTheTextBeforeTheFirstBar)
{
    struct Case
    {
        const char* pszLine;
        BOOL bHasBar;
        const char* pszPassword;
    } cases[] = {
        {"secret|", TRUE, "secret"},
        {"secret|KORVELIN|user", TRUE, "secret"},
        {"|rest", TRUE, ""},
        {"secret", FALSE, ""},
        {"", FALSE, ""},
        {"p;w=}|x", TRUE, "p;w=}"},
    };
    // The password is the text before the first bar; without a bar the call returns FALSE with an
    // empty password; characters such as ; = } are kept as they are.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszLine);
        // Preset to "stale" so that each case shows the output is overwritten, even when there is
        // no bar.
        CString strPassword = "stale";
        EXPECT_EQ(CWelvetrixApp::PasswordFromCommandLine(c.pszLine, strPassword), c.bHasBar);
        EXPECT_EQ(strPassword, c.pszPassword);
    }
}

TEST(AppSettings, SettingsFileIsBesideTheProgramUnlessNamed)
{
    ::unsetenv("KORVELIN_INI");
    // With KORVELIN_INI unset, the path is KORVELIN32.INI in the program's folder; when it is set,
    // its value is used as it stands.
    EXPECT_EQ(CWelvetrixApp::SettingsFilePath("/opt/welvetrix/bin/welvetrix"),
              "/opt/welvetrix/bin/KORVELIN32.INI");
    ::setenv("KORVELIN_INI", "/home/u/k.ini", 1);
    EXPECT_EQ(CWelvetrixApp::SettingsFilePath("/opt/welvetrix/bin/welvetrix"), "/home/u/k.ini");
    ::unsetenv("KORVELIN_INI");
}

TEST(ConnectDialog, ServerKindComesFromTheEntry)
{
    struct Case
    {
        const char* pszEntry;
        const char* pszKind;
    } cases[] = {
        {"KVDATA (KORVELIN on Oracle)", "ORACLE"},
        {"KV (Sybase and oracle)", "SYBASE"},
        {"KORVELIN_X (SQLite3)", "MICROSOFT JET"},
    };
    // The kind is read from the entry text in any case: an entry naming both gives SYBASE, and one
    // naming neither gives MICROSOFT JET.
    for (const Case& c : cases)
        EXPECT_EQ(CConnectDatabaseDlg::ServerKindOf(c.pszEntry), c.pszKind) << c.pszEntry;
}

TEST_F(AppTest, HelpKeyInTheConnectionDialogShowsItsTopic)
{
    SKIP_WITHOUT_DATABASES();
    hooks.dialogScripts.push_back(
        [&](CDialog& dialog)
        {
            auto& dlg = dynamic_cast<CConnectDatabaseDlg&>(dialog);
            // F1 is pressed with the focus on the password field; the expected topic below is the
            // dialog's own.
            dlg.GetDlgItem(IDC_PASSWORD)->SetFocus();
            backend.PressKey(VK_F1);
            backend.ClickControl(dlg.GetDlgItemHwnd(IDCANCEL));
            return dlg.GetModalResult();
        });

    Start("");

    ASSERT_EQ(hooks.helpTopics.size(), 1u);
    EXPECT_EQ(hooks.helpTopics[0], "::/Chapter One-File Menu.htm#a>Brindlecap Help");
}

TEST_F(AppTest, ATransferArchiveShowsItsProgressInTheStatusWindowItIsGiven)
{
    SKIP_WITHOUT_DATABASES();
    SettingsForDirectOpen(kSampleDsn, "korvelin");
    ASSERT_TRUE(Start("secret|"));

    // A status window as a child of the main window, starting with text that the export must
    // replace.
    CStatic status;
    ASSERT_TRUE(status.Create("old text", WS_CHILD, CRect(0, 0, 200, 20), app->m_pMainWnd, 4001));
    CWellCoreSet cores(nullptr);
    cores.m_pDatabase = app->m_pDatabase;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ASSERT_TRUE(cores.ExportTable(ar, TRUE, &status));
    CRecordset count(app->m_pDatabase);
    count.Open(CRecordset::forwardOnly, "SELECT COUNT(*) FROM \"KV_WELL_CORE\"");
    CString strRows, strText;
    count.GetFieldValue(static_cast<short>(0), strRows);
    count.Close();
    ASSERT_GT(std::atol(strRows), 0);
    status.GetWindowText(strText);
    // After the export the status text reads "Record [N]...", where N is the table's row count
    // from COUNT(*).
    EXPECT_EQ(strText, "Record [" + strRows + "]...");

    // An empty table only clears the text.
    cores.m_strFilter = "\"UWI\" = ?";
    cores.m_params.AddText("no such well");
    ASSERT_TRUE(cores.ExportTable(ar, TRUE, &status));
    status.GetWindowText(strText);
    EXPECT_EQ(strText, "");
    ar.Close();
    status.DestroyWindow();
}

// The box says why when the reason is the socket folder: the user can mend that.
TEST_F(AppTest, WhenTheDdeServerCannotStartTheProgramEndsWithoutAWindow)
{
    SKIP_WITHOUT_DATABASES();
    // The socket folder lies under the test world's folder.
    const std::string folder = World().folder + "/dde";
    struct Case
    {
        const char* pszName;
        bool bFolderOpenToOthers;
        std::string text;
    };
    const Case cases[] = {
        {"another server holds the service name", false, "Failed to initialize DDE client"},
        {"the socket folder is open to others", true,
         "Failed to initialize DDE client\nThe folder for the program's sockets, " + folder +
             ", is open to other users."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SettingsForDirectOpen(kSampleDsn, "korvelin");
        // In the first case a second client already holds the "WELVETRIX" name; in the second case
        // the socket folder is opened to others instead.
        CMyClient other;
        if (c.bFolderOpenToOthers)
            ::chmod(folder.c_str(), 0777);
        else
            ASSERT_TRUE(other.Create("WELVETRIX"));

        EXPECT_TRUE(Start("secret|"));
        ::chmod(folder.c_str(), 0700);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.text.c_str());
        EXPECT_EQ(hooks.boxes[0].caption, "");
        EXPECT_EQ(hooks.boxes[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(app->m_pMainWnd, nullptr);
        // The service name stays empty when the DDE server does not start.
        EXPECT_TRUE(app->m_strServiceName.IsEmpty());
        // The failed instance is ended before a fresh application is made for the next case.
        app->ExitInstance();
        app = std::make_unique<TestApp>();
        hooks.boxes.clear();
    }
}
