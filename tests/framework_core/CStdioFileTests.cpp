#include "framework/core/CStdioFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
class TempFile
{
public:
    explicit TempFile(const std::string& bytes)
    {
        m_path = (std::filesystem::temp_directory_path() /
                  ("stdio_" + std::to_string(getpid()) + "_" + std::to_string(s_counter++)))
                     .string();
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    const char* path() const { return m_path.c_str(); }

private:
    static inline int s_counter = 0;
    std::string m_path;
};

std::vector<std::string> ReadAll(const std::string& bytes, UINT flags = CFile::modeRead | CFile::typeText)
{
    TempFile file(bytes);
    CStdioFile f;
    EXPECT_TRUE(f.Open(file.path(), flags));
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line))
        lines.emplace_back(line.GetString(), line.GetLength());
    f.Close();
    return lines;
}
} // namespace

TEST(CStdioFile, TextModeReadsAsWindowsDoes)
{
    using Lines = std::vector<std::string>;
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR kept", "a\rb\r\n", {"a\rb"}},
        {"CR CR LF keeps one CR", "a\r\r\n", {"a\r"}},
        {"last line without LF", "a\nb", {"a", "b"}},
        {"Ctrl-Z ends the file", "a\r\nb\r\n\x1a" "c\r\n", {"a", "b"}},
        {"Ctrl-Z inside a line", "ab\x1a" "cd\n", {"ab"}},
        {"empty lines kept", "\n\nx\n", {"", "", "x"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.bytes), c.expected);
    }
}

TEST(CStdioFile, BinaryModeKeepsCarriageReturns)
{
    EXPECT_EQ(ReadAll("a\r\nb", CFile::modeRead | CFile::typeBinary),
              (std::vector<std::string>{"a\r", "b"}));
}

TEST(CStdioFile, OneMegabyteLineIsReadWhole)
{
    std::string longLine(1 << 20, 'x');
    longLine[12345] = 'y';
    auto lines = ReadAll("first\r\n" + longLine + "\r\nlast");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], "last");
}

TEST(CStdioFile, LineEndSplitAcrossReadChunks)
{
    // The reader fills 1 MiB at a time: put the CR at the last byte of the first chunk.
    std::string head(1 << 20, 'a');
    head.back() = '\r';
    auto lines = ReadAll(head + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], head.substr(0, head.size() - 1));
    EXPECT_EQ(lines[1], "next");
}

TEST(CStdioFile, WriteStringInTextModeWritesCrLf)
{
    TempFile file("");
    {
        CStdioFile f(file.path(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("~Version\nVERS. 3.0\n");
        f.Close();
    }
    std::ifstream in(file.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "~Version\r\nVERS. 3.0\r\n");
}

TEST(CStdioFile, OpenFailureReportsTheCause)
{
    CStdioFile f;
    CFileException error;
    EXPECT_FALSE(f.Open("/nonexistent/dir/x.las", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CStdioFile("/nonexistent/x.las", CFile::modeRead), CFileException);
}
