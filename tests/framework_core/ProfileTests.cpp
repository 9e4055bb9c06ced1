#include "FailingReads.h"
#include "UnwrittenFifo.h"
#include "framework/core/Profile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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
    Write("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", nullptr, path()));
    ASSERT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, path()));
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
