#include "FailingReads.h"
#include "UnwrittenFifo.h"
#include "framework/core/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class ProfileFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = (std::filesystem::temp_directory_path() /
                  ("profile_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                     .string();
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    void Write(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string Read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    const char* path() const { return m_path.c_str(); }

    std::string m_path;
};
} // namespace

TEST_F(ProfileFile, ReadsWithoutRegardToCaseAndFallsBackToDefaults)
{
    Write("; comment\r\n[Las Transfer Parameters]\r\nDSN = KORVELIN Sample \r\nUserID=korvelin\r\n"
          "[General]\r\nDynaset=\"y\"\r\nCount=42\r\n");
    EXPECT_EQ(GetPrivateProfileString("las transfer parameters", "dsn", "", path()), "KORVELIN Sample");
    EXPECT_EQ(GetPrivateProfileString("General", "Dynaset", "n", path()), "y");
    EXPECT_EQ(GetPrivateProfileString("General", "UserID", "none", path()), "none");
    EXPECT_EQ(GetPrivateProfileString("Missing", "DSN", "dflt", path()), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("General", "Count", 7, path()), 42u);
    EXPECT_EQ(GetPrivateProfileInt("General", "Absent", 7, path()), 7u);
    EXPECT_EQ(GetPrivateProfileString("General", "DSN", "x", "/nonexistent/file.ini"), "x");
    // A byte-order mark at the start hides no part of the first section.
    Write("\xEF\xBB\xBF[Mapping]\r\nFORMATION=TOPN\r\n");
    EXPECT_EQ(GetPrivateProfileString("Mapping", "FORMATION", "", path()), "TOPN");
    // A file with the mark holds UTF-8: its names and values are the program's Windows-1252 text,
    // and a character Windows-1252 cannot hold (a heart) reads as "?". Without the mark the same
    // bytes are the program's as they are.
    const std::string utf8 = "[Zuordnung M\xC3\xBCller]\nWELL=J\xC3\xBCrgen \xE2\x99\xA5\n"
                             "H\xC3\x96HE=\xE2\x82\xAC 5\n";
    Write("\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(GetPrivateProfileString("Zuordnung M\xFCller", "WELL", "", path()), "J\xFCrgen ?");
    EXPECT_EQ(GetPrivateProfileString("Zuordnung M\xFCller", "H\xD6HE", "", path()), "\x80 5");
    Write(utf8);
    EXPECT_EQ(GetPrivateProfileString("Zuordnung M\xC3\xBCller", "WELL", "", path()),
              "J\xC3\xBCrgen \xE2\x99\xA5");
    EXPECT_EQ(GetPrivateProfileString("Zuordnung M\xFCller", "WELL", "none", path()), "none");
}

// A marked file keeps its UTF-8 through the program's writes: what the program writes it reads
// back, and a character it cannot hold, in a line it does not write, stays as it was.
TEST_F(ProfileFile, AUtf8FileWithItsMarkRoundTrips)
{
    const std::string before =
        "\xEF\xBB\xBF[Mapping]\r\nWELL=J\xC3\xBCrgen \xE2\x99\xA5\r\nTOP=x\r\n";
    Write(before);
    ASSERT_TRUE(WritePrivateProfileString("Mapping", "TOP",
                                          "\xC9lise \x96 S\xFC"
                                          "d",
                                          path()));
    EXPECT_EQ(Read(), "\xEF\xBB\xBF[Mapping]\r\nWELL=J\xC3\xBCrgen \xE2\x99\xA5\r\n"
                      "TOP=\xC3\x89lise \xE2\x80\x93 S\xC3\xBC"
                      "d\r\n");
    EXPECT_EQ(GetPrivateProfileString("Mapping", "TOP", "", path()), "\xC9lise \x96 S\xFC"
                                                                     "d");
    // The value read as "?" is not written back so by a write of another key.
    EXPECT_EQ(GetPrivateProfileString("Mapping", "WELL", "", path()), "J\xFCrgen ?");
    ASSERT_TRUE(WritePrivateProfileString("Mapping", "TOP", "x", path()));
    EXPECT_EQ(Read(), before);
}

TEST_F(ProfileFile, WritingKeepsOtherLinesAndReplacesInPlace)
{
    Write("; keep me\n[Mapping]\nTOP_DEPTH=DEPT\n\n[Other]\nA=1\n");
    ASSERT_TRUE(WritePrivateProfileString("mapping", "top_depth", "DEPTH", path()));
    ASSERT_TRUE(WritePrivateProfileString("Mapping", "BASE_DEPTH", "BOT", path()));
    ASSERT_TRUE(WritePrivateProfileString("New", "K", "v=w", path()));
    EXPECT_EQ(Read(), "; keep me\n[Mapping]\nTOP_DEPTH=DEPTH\nBASE_DEPTH=BOT\n\n[Other]\nA=1\n[New]\nK=v=w\n");
    EXPECT_EQ(GetPrivateProfileString("New", "K", "", path()), "v=w");
}

TEST_F(ProfileFile, NullValueRemovesKeyAndNullKeyRemovesSection)
{
    Write("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", nullptr, path()));
    ASSERT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, path()));
    ASSERT_TRUE(WritePrivateProfileSection("C", nullptr, path()));
    EXPECT_EQ(Read(), "[A]\ny=2\n");
}

TEST_F(ProfileFile, ApplicationProfileCanBePointedElsewhere)
{
    Write("[General]\nDynaset=y\n");
    CString saved = AfxGetProfileName();
    AfxSetProfileName(path());
    EXPECT_EQ(AfxGetProfileString("General", "Dynaset"), "y");
    EXPECT_TRUE(AfxWriteProfileInt("General", "N", 5));
    EXPECT_EQ(AfxGetProfileInt("General", "N", 0), 5u);
    AfxSetProfileName(saved);
}

// A settings or mapping file that cannot be read whole reads as one that cannot be opened: the
// defaults, never the entries before a failed read. Nor is it rewritten from what was read: the
// rest of its entries would be lost.
TEST_F(ProfileFile, AFileThatCannotBeReadWholeGivesTheDefaultsAndIsKept)
{
    std::string text = "[Mapping]\nTOP_DEPTH=DEPT\n";
    for (int i = 0; i < 5000; ++i)
        text += "FIELD" + std::to_string(i) + "=COLUMN" + std::to_string(i) + "\n";
    Write(text);
    {
        SCOPED_TRACE("a read that fails part way");
        FailingReads failing(m_path, 4096);
        EXPECT_EQ(GetPrivateProfileString("Mapping", "TOP_DEPTH", "none", path()), "none");
        EXPECT_FALSE(WritePrivateProfileString("Mapping", "BASE_DEPTH", "BOT", path()));
        EXPECT_FALSE(WritePrivateProfileSection("Mapping", "BASE_DEPTH=BOT\0", path()));
    }
    EXPECT_EQ(Read(), text);
    EXPECT_EQ(GetPrivateProfileString("Mapping", "TOP_DEPTH", "none", path()), "DEPT");
    {
        SCOPED_TRACE("a named pipe");
        UnwrittenFifo fifo(m_path + ".fifo");
        ASSERT_TRUE(fifo.Made());
        EXPECT_EQ(GetPrivateProfileString("Mapping", "TOP_DEPTH", "none", fifo.Path().c_str()),
                  "none");
        EXPECT_FALSE(fifo.Done()) << "the open waited for a writer";
    }
}

// A write changes the one line it writes, or the one section, and nothing else of the file: not
// the bytes or line endings of the other lines, not its permissions or owner, not a symbolic link
// that leads to it. A write that cannot be made says why and leaves the file as it was.
TEST(ProfileWrite, KeepsTheFileAsItWasBeyondTheLineWritten)
{
    namespace fs = std::filesystem;
    enum class Shape
    {
        file,           // the file itself
        link,           // a symbolic link to the file, by its full path
        linkChain,      // a link to a link to the file, each relative to its own folder
        danglingLink,   // a link to a file not made yet
        othersFile,     // a file of another user (root can keep its owner)
        readOnlyFile,   // a file its owner made read-only, in a folder we may write
        readOnlyFolder, // a file we may write, in a folder we may not
        folder,         // the name is a folder's
        longName,       // the file's name is 250 bytes long, near the system's limit of 255
    };
    struct Case
    {
        const char* pszName;
        Shape shape;
        const char* pszBefore; // the file's text before
        mode_t mode;           // and its permissions
        const char* pszSection;
        const char* pszKey;
        const char* pszValue;
        int nError;           // the errno of a failed write; 0 when it succeeds
        const char* pszAfter; // the file's text after
        // Not nullptr: the section is written whole with these entries ("k=v\0...\0"), and
        // pszKey and pszValue are not used.
        const char* pszEntries = nullptr;
    };
    const Case cases[] = {
        {"CR LF lines around the replaced one", Shape::file,
         "; hand made\r\n[General]\r\n  DSN = a \r\nUserID=me\r\n\r\n[Other]\r\nk=v\r\n", 0644,
         "General", "dsn", "b", 0,
         "; hand made\r\n[General]\r\nDSN=b\r\nUserID=me\r\n\r\n[Other]\r\nk=v\r\n"},
        {"a key added after CR LF lines", Shape::file, "[Mapping]\r\nA=1\r\n\r\n[Notes]\r\nx=y\r\n",
         0644, "Mapping", "B", "2", 0, "[Mapping]\r\nA=1\r\nB=2\r\n\r\n[Notes]\r\nx=y\r\n"},
        {"a section added to a CR LF file without a last line ending", Shape::file,
         "[A]\r\nx=1", 0644, "B", "k", "v", 0, "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"mixed endings: the new line ends as its neighbour", Shape::file,
         "; note\r\n[A]\nx=1\n[B]\r\nz=3\r\n", 0644, "A", "y", "2", 0,
         "; note\r\n[A]\nx=1\ny=2\n[B]\r\nz=3\r\n"},
        {"a key removed from a CR LF file", Shape::file, "[A]\r\nx=1\r\ny=2\r\n", 0644, "A", "x",
         nullptr, 0, "[A]\r\ny=2\r\n"},
        {"a 0600 file", Shape::file, "[General]\nDSN=a\n", 0600, "General", "DSN", "b", 0,
         "[General]\nDSN=b\n"},
        {"a 0640 file", Shape::file, "[General]\nDSN=a\n", 0640, "General", "UserID", "me", 0,
         "[General]\nDSN=a\nUserID=me\n"},
        {"a link to the file", Shape::link, "[General]\nDSN=a\n", 0600, "General", "DSN", "b", 0,
         "[General]\nDSN=b\n"},
        {"relative links to links", Shape::linkChain, "[General]\r\nDSN=a\r\n", 0644, "General",
         "DSN", "b", 0, "[General]\r\nDSN=b\r\n"},
        {"a link to a file not made yet", Shape::danglingLink, nullptr, 0, "General", "DSN", "b",
         0, "[General]\nDSN=b\n"},
        {"another user's file keeps its owner", Shape::othersFile, "[General]\nDSN=a\n", 0664,
         "General", "DSN", "b", 0, "[General]\nDSN=b\n"},
        {"a read-only file is not replaced", Shape::readOnlyFile, "[General]\nDSN=a\n", 0444,
         "General", "DSN", "b", EACCES, "[General]\nDSN=a\n"},
        {"a file in a folder that takes no new file", Shape::readOnlyFolder, "[General]\nDSN=a\n",
         0644, "General", "DSN", "b", 0, "[General]\nDSN=b\n"},
        {"a folder", Shape::folder, nullptr, 0, "General", "DSN", "b", EISDIR, nullptr},
        // A whole section written: its old entries go, however many the new list has.
        {"a section given exactly its entries, CR LF", Shape::file,
         "; hand made\r\n[Mapping]\r\nFORMATION=DT\r\nERA=RHOB\r\n\r\n[Notes]\r\nby=hand\r\n",
         0644, "mapping", nullptr, nullptr, 0,
         "; hand made\r\n[Mapping]\r\nSERIES=ILM\r\n\r\n[Notes]\r\nby=hand\r\n", "SERIES=ILM\0"},
        {"a section's comments go, and a later section of its name", Shape::file,
         "[Mapping]\nA=1\n; old\nB=2\n[Other]\nk=v\n\n[ MAPPING ]\nC=3\n\n[Last]\nz=1\n", 0644,
         "Mapping", nullptr, nullptr, 0, "[Mapping]\nb=5\nD=4\n[Other]\nk=v\n\n[Last]\nz=1\n",
         "b=9\0junk\0=x\0 D = 4 \0B=5\0"},
        {"a section given no entries keeps its header", Shape::file,
         "[A]\nx=1\n[Mapping]\nA=1\nB=2", 0644, "Mapping", nullptr, nullptr, 0,
         "[A]\nx=1\n[Mapping]\n", ""},
        {"a section added to a CR LF file without a last line ending", Shape::file, "[A]\r\nx=1",
         0644, "Mapping", nullptr, nullptr, 0, "[A]\r\nx=1\r\n[Mapping]\r\nk=v\r\nj=w\r\n",
         "k=v\0j=w\0"},
        {"a section written through a link", Shape::link, "[Mapping]\nA=1\n", 0600, "Mapping",
         nullptr, nullptr, 0, "[Mapping]\nB=2\n", "B=2\0"},
        {"a section written to a file not made yet", Shape::danglingLink, nullptr, 0, "Mapping",
         nullptr, nullptr, 0, "[Mapping]\nA=1\n", "A=1\0"},
        {"a section of a read-only file", Shape::readOnlyFile, "[Mapping]\nA=1\n", 0444,
         "Mapping", nullptr, nullptr, EACCES, "[Mapping]\nA=1\n", "B=2\0"},
        {"a section of a folder", Shape::folder, nullptr, 0, "Mapping", nullptr, nullptr, EISDIR,
         nullptr, "B=2\0"},
        {"a key of a file whose name is long", Shape::longName, "[General]\nDSN=a\n", 0644,
         "General", "DSN", "b", 0, "[General]\nDSN=b\n"},
        {"a section of a file whose name is long", Shape::longName, "[Mapping]\nA=1\n", 0644,
         "Mapping", nullptr, nullptr, 0, "[Mapping]\nB=2\n", "B=2\0"},
        // A byte-order mark at the start is no part of the first section's header: that section
        // is the one written, and the mark stays.
        {"a key of a file that begins with a byte-order mark", Shape::file,
         "\xEF\xBB\xBF[General]\r\nDSN=a\r\n", 0644, "General", "DSN", "b", 0,
         "\xEF\xBB\xBF[General]\r\nDSN=b\r\n"},
        {"a section of a file that begins with a byte-order mark", Shape::file,
         "\xEF\xBB\xBF[Mapping]\nA=1\n[Other]\nk=v\n", 0644, "Mapping", nullptr, nullptr, 0,
         "\xEF\xBB\xBF[Mapping]\nB=2\n[Other]\nk=v\n", "B=2\0"},
        {"a first section removed after a byte-order mark", Shape::file,
         "\xEF\xBB\xBF[General]\nDSN=a\n[Other]\nk=v\n", 0644, "General", nullptr, nullptr, 0,
         "\xEF\xBB\xBF[Other]\nk=v\n"},
        {"a file of a byte-order mark alone", Shape::file, "\xEF\xBB\xBF", 0644, "General", "DSN",
         "b", 0, "\xEF\xBB\xBF[General]\nDSN=b\n"},
        // Behind the mark the file holds UTF-8: names and values are written so, and the lines
        // not written keep their bytes. Without it the program's bytes are written as they are.
        {"a key beyond ASCII of a file that begins with a byte-order mark", Shape::file,
         "\xEF\xBB\xBF[M\xC3\xBCller]\nH\xC3\xB6he=1\nWELL=\xE2\x99\xA5\n", 0644, "M\xFCller",
         "H\xF6he", "2 \x80", 0,
         "\xEF\xBB\xBF[M\xC3\xBCller]\nH\xC3\xB6he=2 \xE2\x82\xAC\nWELL=\xE2\x99\xA5\n"},
        {"a section beyond ASCII added after a byte-order mark", Shape::file,
         "\xEF\xBB\xBF[A]\nx=\xE2\x99\xA5\n", 0644, "M\xFCller", "K", "\xFC", 0,
         "\xEF\xBB\xBF[A]\nx=\xE2\x99\xA5\n[M\xC3\xBCller]\nK=\xC3\xBC\n"},
        {"a section beyond ASCII given its entries after a byte-order mark", Shape::file,
         "\xEF\xBB\xBF[M\xC3\xBCller]\nA=1\n[Other]\nk=\xE2\x99\xA5\n", 0644, "m\xFCller", nullptr,
         nullptr, 0, "\xEF\xBB\xBF[M\xC3\xBCller]\nT\xC3\xBC=\xC3\x89\n[Other]\nk=\xE2\x99\xA5\n",
         "T\xFC=\xC9\0"},
        {"a key beyond ASCII of a file without the mark", Shape::file,
         "[M\xC3\xBCller]\nx=\xC3\xBC\n[M\xFCller]\n", 0644, "M\xFCller", "K", "\xFC", 0,
         "[M\xC3\xBCller]\nx=\xC3\xBC\n[M\xFCller]\nK=\xFC\n"},
    };

    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    const bool bRoot = ::geteuid() == 0;
    const fs::path root = fs::temp_directory_path() / ("profile_write_" + std::to_string(getpid()));
    // Removed however the test ends; a folder left read-only is opened first.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> cleanup(
        &root,
        [](const fs::path* p)
        {
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(*p, ec))
                if (entry.is_directory(ec) && !entry.is_symlink(ec))
                    fs::permissions(entry.path(), fs::perms(0755), ec);
            fs::remove_all(*p, ec);
        });
    int nRow = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Permissions do not hold root back, and only root can make another user's file.
        const bool bHeldBack = c.shape == Shape::readOnlyFile || c.shape == Shape::readOnlyFolder;
        if (bRoot ? bHeldBack : c.shape == Shape::othersFile)
        {
            std::printf("[ skipped  ] %s: %s\n", c.pszName,
                        bRoot ? "permissions do not hold root back"
                              : "only root makes another user's file");
            continue;
        }
        const fs::path dir = root / std::to_string(nRow++);
        fs::create_directories(dir);
        const fs::path file =
            dir / (c.shape == Shape::longName ? std::string(246, 'n') + ".INI" : "KORVELIN32.INI");
        fs::path name = file; // the name the write is given
        if (c.pszBefore)
        {
            std::ofstream(file, std::ios::binary) << c.pszBefore;
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        }
        switch (c.shape)
        {
        case Shape::link:
        case Shape::danglingLink:
            name = dir / "settings.ini";
            fs::create_symlink(file, name);
            break;
        case Shape::linkChain:
            fs::create_directories(dir / "sub");
            fs::create_symlink("../KORVELIN32.INI", dir / "sub" / "first.ini");
            name = dir / "settings.ini";
            fs::create_symlink("sub/first.ini", name);
            break;
        case Shape::othersFile:
            ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
            break;
        case Shape::readOnlyFolder:
            fs::permissions(dir, fs::perms(0555));
            break;
        case Shape::folder:
            fs::create_directory(file);
            break;
        default:
            break;
        }

        errno = 0;
        const BOOL bDone =
            c.pszEntries
                ? WritePrivateProfileSection(c.pszSection, c.pszEntries, name.c_str())
                : WritePrivateProfileString(c.pszSection, c.pszKey, c.pszValue, name.c_str());
        const int nError = errno;
        EXPECT_EQ(bDone != FALSE, c.nError == 0);
        if (c.nError != 0)
        {
            EXPECT_EQ(nError, c.nError) << std::strerror(nError);
        }
        fs::permissions(dir, fs::perms(0755));
        if (c.pszAfter)
        {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.pszAfter);
        }
        struct stat st{};
        if (::lstat(file.c_str(), &st) != 0)
        {
            ADD_FAILURE() << "the file is not there";
            continue;
        }
        if (c.shape == Shape::folder)
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        else
        {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            const mode_t expected = c.pszBefore ? c.mode : 0666 & ~umaskNow;
            EXPECT_EQ(st.st_mode & 07777, expected) << std::oct << (st.st_mode & 07777);
            if (c.shape == Shape::othersFile)
            {
                EXPECT_EQ(st.st_uid, 4321u);
                EXPECT_EQ(st.st_gid, 4322u);
            }
        }
        if (name != file)
        {
            EXPECT_TRUE(fs::is_symlink(name)) << "the link was replaced";
        }
        // Nothing is left beside the file and the links to it.
        for (const auto& entry : fs::directory_iterator(dir))
        {
            EXPECT_TRUE(entry.path() == file || entry.path() == name || entry.path() == dir / "sub")
                << entry.path() << " was left";
        }
    }
}
