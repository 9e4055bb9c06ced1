// Mapping files: saved from the import form and loaded back, per data type, without touching the
// program's settings file.

#include "FailingReads.h"
#include "ImportViewTestsFixture.h"
#include "UnwrittenFifo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MappingFiles : public ImportScreen
{
protected:
    std::string MapPath(const char* pszName) const { return World().folder + "/" + pszName; }
    void Save(const std::string& path)
    {
        hooks.filePaths.push_back(path.c_str());
        frame->SendMessage(WM_COMMAND, ID_SAVE_MAP_FILE, 0);
    }
    void Load(const std::string& path)
    {
        hooks.filePaths.push_back(path.c_str());
        frame->SendMessage(WM_COMMAND, ID_OPEN_MAP_FILE, 0);
    }
    struct RowState
    {
        int nImage;
        bool bTicked;
        std::vector<CString> texts;
        bool operator==(const RowState&) const = default;
        friend void PrintTo(const RowState& row, std::ostream* pOut)
        {
            *pOut << "{image " << row.nImage << (row.bTicked ? ", ticked" : "");
            for (const CString& text : row.texts)
                *pOut << ", \"" << text.GetString() << '"';
            *pOut << '}';
        }
    };
    static std::vector<RowState> State(CListCtrl& list)
    {
        std::vector<RowState> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
        {
            RowState r{list.GetItemImage(i), Ticked(list, i) != FALSE, {}};
            for (int c = 0; c < list.GetColumnCount(); ++c)
                r.texts.push_back(list.GetItemText(i, c));
            rows.push_back(r);
        }
        return rows;
    }
};
} // namespace

TEST_F(MappingFiles, FormationMappingSavedAndLoadedMarksTheSameRows)
{
    const std::string settings = ReadSettings();
    ChooseDataType(IMPORT_FORMATIONS);
    SelectSection("tops_data");
    DragColumn(2, RowOf(view->m_listFields, "FORMATION"));
    DragColumn(0, RowOf(view->m_listFields, "LOG_TOP_MD"));
    const auto fields = State(view->m_listFields);
    const auto columns = State(view->m_listLasColumns);

    // A name typed without its extension gets the type's.
    Save(MapPath("tops"));
    ASSERT_EQ(hooks.fileRequests.size(), 1u);
    const UiHooks::FileDialogRequest& save = hooks.fileRequests[0];
    EXPECT_FALSE(save.bOpenFileDialog);
    EXPECT_EQ(save.strTitle, "Save Formation Top Mapping File");
    EXPECT_EQ(save.strFileName, "*.ftm");
    EXPECT_EQ(save.strFilter, "Formation Top Map files (*.ftm) |*.ftm||");
    EXPECT_EQ(save.dwFlags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_EQ(save.strInitialDir, "") << "no mapping file chosen yet: the toolkit's folder";
    EXPECT_EQ(view->m_strMapFile, MapPath("tops.ftm").c_str());
    const std::string text = ReadText(MapPath("tops.ftm"));
    EXPECT_NE(text.find("[Mapping]"), std::string::npos) << text;
    EXPECT_NE(text.find("FORMATION=TOPN"), std::string::npos) << text;
    EXPECT_NE(text.find("LOG_TOP_MD=TOPT"), std::string::npos) << text;

    // A new section choice drops the mapping; loading the file brings it back.
    SelectSection("tops_data");
    EXPECT_NE(State(view->m_listFields), fields);
    Load(MapPath("tops.ftm"));
    ASSERT_EQ(hooks.fileRequests.size(), 2u);
    EXPECT_TRUE(hooks.fileRequests[1].bOpenFileDialog);
    EXPECT_EQ(hooks.fileRequests[1].strTitle, "Open Formation Top Mapping File");
    EXPECT_EQ(hooks.fileRequests[1].strFileName, "*.ftm");
    EXPECT_EQ(hooks.fileRequests[1].strInitialDir, CString(World().folder.c_str()));
    EXPECT_EQ(State(view->m_listFields), fields);
    EXPECT_EQ(State(view->m_listLasColumns), columns);
    // Loading again changes nothing.
    Load(MapPath("tops.ftm"));
    EXPECT_EQ(State(view->m_listFields), fields);

    // Saved over (the dialog asked before replacing it) with one column mapped: the file holds
    // that entry alone, and loading it marks that field and no other.
    SelectSection("tops_data");
    DragColumn(1, RowOf(view->m_listFields, "THICKNESS"));
    const auto oneField = State(view->m_listFields);
    const auto oneColumn = State(view->m_listLasColumns);
    Save(MapPath("tops.ftm"));
    EXPECT_EQ(ReadText(MapPath("tops.ftm")), "[Mapping]\nTHICKNESS=TOPB\n");
    SelectSection("tops_data");
    Load(MapPath("tops.ftm"));
    EXPECT_EQ(State(view->m_listFields), oneField);
    EXPECT_EQ(State(view->m_listLasColumns), oneColumn);
    // Saved over with nothing mapped: no entry is left to map anything.
    SelectSection("tops_data");
    const auto none = State(view->m_listFields);
    Save(MapPath("tops.ftm"));
    EXPECT_EQ(ReadText(MapPath("tops.ftm")), "[Mapping]\n");
    Load(MapPath("tops.ftm"));
    EXPECT_EQ(State(view->m_listFields), none);

    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(ReadSettings(), settings) << "nothing of a mapping goes into the settings file";
}

TEST_F(MappingFiles, CurveMappingIsKeyedByTheExistingCurve)
{
    SelectSection("log_data");
    view->m_listFields.SetItemText(3, 1, ""); // a layer without a stored curve
    DragColumn(2, 1);                         // RHOB onto the RHOB layer
    DragColumn(3, 3);                         // NPHI onto the layer without a curve
    DragColumn(4, 10);                        // SFLU below the layers: a "no layer" row
    ASSERT_EQ(view->m_listFields.GetItemCount(), 5);
    EXPECT_EQ(view->m_listFields.GetItemImage(4), 2);

    // The mapping takes the place of the file's old one; its other sections stay.
    {
        std::ofstream out(MapPath("log.cvm"));
        out << "[Notes]\nby=hand\n[Mapping]\nDT=OLD\n";
    }
    Save(MapPath("log.cvm"));
    EXPECT_EQ(ReadText(MapPath("log.cvm")), "[Notes]\nby=hand\n[Mapping]\nRHOB=RHOB\n");
    // A mapping file from elsewhere may name a column this file does not have.
    {
        std::ofstream out(MapPath("log.cvm"), std::ios::app);
        out << "DT=OLD\n";
    }

    // Loaded with "Replace" on: the layer shows that action's image; its action text stays.
    SelectSection("log_data");
    backend.ClickControl(view->GetDlgItem(IDC_APPEND_CHECK)->m_hWnd);
    ASSERT_FALSE(view->m_bAppend);
    Load(MapPath("log.cvm"));
    EXPECT_EQ(view->m_listFields.GetItemImage(1), 3);
    EXPECT_EQ(view->m_listFields.GetItemText(1, 2), "RHOB");
    EXPECT_EQ(view->m_listFields.GetItemText(1, 3), "Replace");
    EXPECT_EQ(view->m_listLasColumns.GetItemImage(2), 1);
    EXPECT_TRUE(Ticked(view->m_listLasColumns, 2));
    // DT=OLD names a column the file does not have: nothing is marked for it.
    EXPECT_EQ(view->m_listFields.GetItemImage(0), 6);
    EXPECT_EQ(view->m_listFields.GetItemText(0, 2), "");
}

TEST_F(MappingFiles, EachDataTypeHasItsOwnFileTypeAndCancelChangesNothing)
{
    struct Case
    {
        int nType;
        const char* pszWhat;
        const char* pszExt;
        const char* pszFilter;
    };
    const Case cases[] = {
        {0, "Curve Mapping File", "cvm", "Curve Mapping files (*.cvm) |*.cvm||"},
        {1, "Inclinometry Group Mapping File", "sgc",
         "Inclinometry Group Map files (*.sgc) |*.sgc||"},
        {2, "Inclinometry Mapping File", "inc", "Inclinometry Map files (*.inc) |*.inc||"},
        {3, "Formation Top Mapping File", "ftm", "Formation Top Map files (*.ftm) |*.ftm||"},
        {4, "Core Mapping File", "crm", "Core Map files (*.crm) |*.crm||"},
        {5, "DST Job Mapping File", "tgc", "DST Job Map files (*.tgc) |*.tgc||"},
        {6, "DST Mapping File", "tmf", "DST Map files (*.tmf) |*.tmf||"},
        {7, "Sample Desc. Mapping File", "sdm", "Sample Desc. Mapping files (*.sdm) |*.sdm||"},
        {8, "Core Desc. Mapping File", "cdm", "Core Desc. Mapping files (*.cdm) |*.cdm||"},
    };
    const std::string settings = ReadSettings();
    SelectSection("core_data[1]");
    // Both dialogs open in the folder of the mapping file chosen last.
    const CString strLast = MapPath("maps/last.ftm").c_str();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszExt);
        view->m_comboDataType.SetCurSel(c.nType);
        view->m_strMapFile = strLast;
        app->m_mapFileList.Add(strLast);
        const auto fields = State(view->m_listFields);
        hooks.fileRequests.clear();
        Save("");
        Load("");
        ASSERT_EQ(hooks.fileRequests.size(), 2u);
        EXPECT_EQ(hooks.fileRequests[0].strTitle, CString("Save ") + c.pszWhat);
        EXPECT_EQ(hooks.fileRequests[1].strTitle, CString("Open ") + c.pszWhat);
        EXPECT_EQ(hooks.fileRequests[0].strDefExt, c.pszExt);
        for (const auto& request : hooks.fileRequests)
        {
            EXPECT_EQ(request.strFilter, c.pszFilter);
            EXPECT_EQ(request.strFileName, CString("*.") + c.pszExt);
            EXPECT_EQ(request.strInitialDir, CString(MapPath("maps").c_str()));
        }
        EXPECT_EQ(view->m_strMapFile, strLast);
        EXPECT_EQ(State(view->m_listFields), fields);
    }
    // Without a data type nothing is asked.
    view->m_comboDataType.SetCurSel(-1);
    hooks.fileRequests.clear();
    frame->SendMessage(WM_COMMAND, ID_SAVE_MAP_FILE, 0);
    frame->SendMessage(WM_COMMAND, ID_OPEN_MAP_FILE, 0);
    EXPECT_TRUE(hooks.fileRequests.empty());
    EXPECT_EQ(ReadSettings(), settings);
}

// A save that cannot be made says so, with the reason, in one box, and the mapping is not taken
// for saved. One that can be made gives the mapping section the mapping and changes nothing
// else: the file keeps its permissions and its other lines byte for byte, and a link to it stays
// a link.
TEST_F(MappingFiles, ASaveThatFailsSaysWhyAndOneThatWorksKeepsTheFileAsItWas)
{
    namespace fs = std::filesystem;
    enum class Shape
    {
        file,           // the chosen file itself
        link,           // a symbolic link to the file
        folder,         // the chosen name is a folder's
        underFile,      // the chosen name is in a "folder" that is a file
        readOnlyFolder, // a new file in a folder we may not write
        longName        // a file whose name is 250 bytes long, near the system's limit of 255
    };
    const struct
    {
        const char* pszName;
        Shape shape;
        const char* pszBefore; // the file's text before; nullptr: no file
        mode_t mode;
        const char* pszReason; // the reason the box gives; nullptr: saved, no box
        const char* pszAfter;  // the file's text after
    } cases[] = {
        {"the name is a folder's", Shape::folder, nullptr, 0, "Is a directory", nullptr},
        {"a folder that is a file", Shape::underFile, nullptr, 0, "Not a directory", nullptr},
        {"a folder that takes no new file", Shape::readOnlyFolder, nullptr, 0, "Permission denied",
         nullptr},
        {"a 0600 file", Shape::file, "[Mapping]\nFORMATION=OLD\n", 0600, nullptr,
         "[Mapping]\nFORMATION=TOPN\n"},
        {"a link to the file", Shape::link, "[Mapping]\nOTHER=X\n", 0600, nullptr,
         "[Mapping]\nFORMATION=TOPN\n"},
        {"CR LF lines", Shape::file,
         "; by hand\r\n[Notes]\r\n  by = hand \r\n\r\n[Mapping]\r\nOTHER=X\r\n", 0644, nullptr,
         "; by hand\r\n[Notes]\r\n  by = hand \r\n\r\n[Mapping]\r\nFORMATION=TOPN\r\n"},
        {"a long name", Shape::longName, "[Mapping]\nOTHER=X\n", 0644, nullptr,
         "[Mapping]\nFORMATION=TOPN\n"},
        {"a byte-order mark before the mapping", Shape::file,
         "\xEF\xBB\xBF[Mapping]\r\nOTHER=X\r\n", 0644, nullptr,
         "\xEF\xBB\xBF[Mapping]\r\nFORMATION=TOPN\r\n"},
    };
    ChooseDataType(IMPORT_FORMATIONS);
    SelectSection("tops_data");
    DragColumn(2, RowOf(view->m_listFields, "FORMATION"));
    const auto fields = State(view->m_listFields);
    const std::string settings = ReadSettings();
    int nRow = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        if (c.shape == Shape::readOnlyFolder && ::geteuid() == 0)
        {
            std::printf("[ skipped  ] %s: permissions do not hold root back\n", c.pszName);
            continue;
        }
        const fs::path dir = MapPath("saves") + std::string("/") + std::to_string(nRow++);
        fs::create_directories(dir);
        const fs::path file =
            dir / (c.shape == Shape::longName ? std::string(246, 't') + ".ftm" : "tops.ftm");
        fs::path chosen = file;
        if (c.pszBefore)
        {
            std::ofstream(file, std::ios::binary) << c.pszBefore;
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        }
        switch (c.shape)
        {
        case Shape::link:
            chosen = dir / "link.ftm";
            fs::create_symlink(file, chosen);
            break;
        case Shape::folder:
            fs::create_directory(file);
            break;
        case Shape::underFile:
            std::ofstream(dir / "plain") << "a file\n";
            chosen = dir / "plain" / "tops.ftm";
            break;
        case Shape::readOnlyFolder:
            fs::permissions(dir, fs::perms(0555));
            break;
        default:
            break;
        }
        hooks.boxes.clear();
        Save(chosen.string());
        fs::permissions(dir, fs::perms(0755));
        if (c.pszReason)
        {
            EXPECT_EQ(hooks.boxes.size(), 1u);
            if (hooks.boxes.empty())
                continue;
            EXPECT_EQ(hooks.boxes[0].text,
                      ("Failed to save the mapping file\n" + chosen.string() + "\n" + c.pszReason)
                          .c_str());
            EXPECT_EQ(hooks.boxes[0].caption, "File Error");
            EXPECT_EQ(hooks.boxes[0].type, UINT(MB_OK | MB_ICONERROR));
            continue;
        }
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_EQ(ReadText(file.string()), c.pszAfter);
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << (st.st_mode & 07777);
        if (chosen != file)
        {
            EXPECT_TRUE(fs::is_symlink(chosen)) << "the link was replaced";
        }
        // What was saved loads back.
        SelectSection("tops_data");
        Load(chosen.string());
        EXPECT_EQ(State(view->m_listFields), fields);
    }
    EXPECT_EQ(ReadSettings(), settings);
}

// A mapping file that cannot be read whole is taken as one that cannot be opened: nothing is
// marked and nothing is said, never the entries before a failed read; a named pipe is not waited
// on. Saving onto a file that cannot be read leaves it as it is.
TEST_F(MappingFiles, AFileThatCannotBeReadWholeLoadsAsOneThatCannotBeOpened)
{
    ChooseDataType(IMPORT_FORMATIONS);
    SelectSection("tops_data");
    DragColumn(2, RowOf(view->m_listFields, "FORMATION"));
    Save(MapPath("tops.ftm"));
    // Entries enough that the file takes several reads; the mapped one comes first.
    {
        std::ofstream out(MapPath("tops.ftm"), std::ios::app);
        out << "[Notes]\n";
        for (int i = 0; i < 5000; ++i)
            out << "note" << i << "=by hand\n";
    }
    const std::string text = ReadText(MapPath("tops.ftm"));
    ASSERT_NE(text.find("FORMATION=TOPN"), std::string::npos) << text;

    enum class Fault
    {
        missing,
        readFails, // reads fail with EIO after the first 4 KB
        fifo
    };
    const struct
    {
        const char* pszName;
        Fault fault;
        std::string path;
    } cases[] = {
        {"a file that does not exist", Fault::missing, MapPath("none.ftm")},
        {"a read that fails part way", Fault::readFails, MapPath("tops.ftm")},
        {"a named pipe", Fault::fifo, MapPath("pipe.ftm")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SelectSection("tops_data");
        const auto fields = State(view->m_listFields);
        const auto columns = State(view->m_listLasColumns);
        hooks.boxes.clear();
        std::optional<FailingReads> failing;
        if (c.fault == Fault::readFails)
            failing.emplace(c.path, 4096);
        std::optional<UnwrittenFifo> fifo;
        if (c.fault == Fault::fifo)
            fifo.emplace(c.path);
        Load(c.path);
        EXPECT_EQ(State(view->m_listFields), fields);
        EXPECT_EQ(State(view->m_listLasColumns), columns);
        EXPECT_TRUE(hooks.boxes.empty());
        if (c.fault == Fault::readFails)
        {
            DragColumn(0, RowOf(view->m_listFields, "LOG_TOP_MD"));
            Save(c.path);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(
                hooks.boxes[0].text,
                ("Failed to save the mapping file\n" + c.path + "\nInput/output error").c_str());
            EXPECT_EQ(hooks.boxes[0].caption, "File Error");
        }
        if (fifo)
        {
            EXPECT_FALSE(fifo->Done()) << "the open waited for a writer";
        }
    }
    EXPECT_EQ(ReadText(MapPath("tops.ftm")), text);
}
