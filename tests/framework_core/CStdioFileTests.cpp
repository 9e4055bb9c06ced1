#include "FailingReads.h"
#include "UnwrittenFifo.h"
#include "framework/core/CStdioFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Every line as ReadLineView gives it with the given line ends, in text mode.
std::vector<std::string> ReadViews(const std::string& bytes, CStdioFile::LineEnds ends)
{
    TempFile file(bytes);
    CStdioFile f;
    EXPECT_TRUE(f.Open(file.path(), CFile::modeRead | CFile::typeText));
    std::vector<std::string> lines;
    std::string_view line;
    while (f.ReadLineView(line, ends))
        lines.emplace_back(line);
    f.Close();
    return lines;
}

std::vector<std::string> ReadAll(const std::string& bytes,
                                 UINT flags = CFile::modeRead | CFile::typeText)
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
using Lines = std::vector<std::string>;

// A file's bytes and the lines read from it.
struct LineCase
{
    const char* name;
    std::string bytes;
    Lines expected;
};
} // namespace

TEST(CStdioFile, TextModeReadsAsWindowsDoes)
{
    const LineCase cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR kept", "a\rb\r\n", {"a\rb"}},
        {"CR CR LF keeps one CR", "a\r\r\n", {"a\r"}},
        {"last line without LF", "a\nb", {"a", "b"}},
        {"Ctrl-Z ends the file",
         "a\r\nb\r\n\x1a"
         "c\r\n",
         {"a", "b"}},
        {"Ctrl-Z inside a line",
         "ab\x1a"
         "cd\n",
         {"ab"}},
        {"empty lines kept", "\n\nx\n", {"", "", "x"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.bytes), c.expected);
    }
}

TEST(CStdioFile, LinesEndingAtAnyEnd)
{
    // Lines of any system: a lone CR ends a line as LF and CR LF do. The chunk case puts a CR at
    // the last byte the first fill reads, with its LF in the next (one line end, not two), and a
    // lone CR there (the line after it starts the next chunk).
    const std::string chunk(1 << 20, 'a');
    const std::string crAtChunkEnd = chunk.substr(0, chunk.size() - 1) + "\r";
    const LineCase cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\rc", {"a", "b", "c"}},
        {"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"CR at the end of the file", "a\rb\r", {"a", "b"}},
        {"empty lines", "\r\r\nx\r", {"", "", "x"}},
        {"Ctrl-Z ends the file",
         "a\rb\r\x1a"
         "c\r",
         {"a", "b"}},
        {"CR LF across two fills", crAtChunkEnd + "\nnext\r", {chunk.substr(1), "next"}},
        {"lone CR at the end of a fill",
         crAtChunkEnd + "next\rlast",
         {chunk.substr(1), "next", "last"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadViews(c.bytes, CStdioFile::lineEndsAny), c.expected);
    }
    // Asked for the usual ends, a lone CR stays in the line.
    EXPECT_EQ(ReadViews("a\rb\r\nc", CStdioFile::lineEndsLf), (Lines{"a\rb", "c"}));
}

// Whether each line is ASCII, asked of every line or of every other one: the answer is the line's
// own, also for a byte beyond ASCII at a line's first or last place, after a line that holds one,
// and in lines the buffer moved or refilled under (reads are of 1 MB).
TEST(CStdioFile, TellsWhetherEachLineIsAscii)
{
    const std::string mb(1 << 20, 'a');
    const std::string cases[] = {
        "plain\nlines\r\nonly",
        "\xFC"
        "first\nlast\xFC\nnext\nmid\xC3\xBC"
        "dle\n\n\xFC",
        mb.substr(0, mb.size() - 3) + "\nx\xFC\ny\nz",
        mb + "\xFC\n" + mb + "\nb\n\xFC" + mb.substr(0, 5000) + "\n" + mb + "\xFC",
        "\xFC\n" + mb + mb.substr(0, 100) + "\n\xFC\n" + mb,
    };
    for (int nEvery : {1, 2})
        for (const std::string& bytes : cases)
        {
            SCOPED_TRACE(bytes.size());
            TempFile file(bytes);
            CStdioFile f;
            ASSERT_TRUE(f.Open(file.path(), CFile::modeRead | CFile::typeText));
            std::string_view line;
            for (int n = 0; f.ReadLineView(line, CStdioFile::lineEndsAny); ++n)
            {
                if (n % nEvery == 0)
                {
                    EXPECT_EQ(f.LastLineIsAscii(),
                              line.find_first_of("\x80\xC3\xFC") == std::string_view::npos)
                        << "line " << n;
                }
            }
        }
}

TEST(CStdioFile, AFileOfLoneCrLinesIsReadLineByLine)
{
    // No LF at all: each line is handed out as it ends, not the whole file as one line (and no
    // line searches the rest of the buffer for an LF again).
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += "line " + std::to_string(i) + "\r";
    const std::vector<std::string> lines = ReadViews(bytes, CStdioFile::lineEndsAny);
    ASSERT_EQ(lines.size(), 300000u);
    EXPECT_EQ(lines.back(), "line 299999");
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

// A line longer than the caller takes is not read whole: it comes back cut after one byte more
// than the limit once the buffer passes it, or whole when its end was already read.
TEST(CStdioFile, ALineOverTheLimitIsNotReadWhole)
{
    const size_t limit = 3 << 20;
    const std::string endless(10 << 20, 'x');
    TempFile file("short\n" + endless);
    CStdioFile f;
    ASSERT_TRUE(f.Open(file.path(), CFile::modeRead | CFile::typeText));
    std::string_view line;
    ASSERT_TRUE(f.ReadLineView(line, CStdioFile::lineEndsAny, limit));
    EXPECT_EQ(line, "short");
    ASSERT_TRUE(f.ReadLineView(line, CStdioFile::lineEndsAny, limit));
    EXPECT_EQ(line.size(), limit + 1);
    f.Close();

    // A line of exactly the limit whose CR is the last byte of a read: its end is not counted,
    // and the line is read whole, wherever its end falls.
    const size_t chunk = 1 << 20;
    TempFile atChunkEnd(std::string(chunk - 1, 'w') + "\r\nnext\n");
    for (CStdioFile::LineEnds ends : {CStdioFile::lineEndsAny, CStdioFile::lineEndsLf})
    {
        ASSERT_TRUE(f.Open(atChunkEnd.path(), CFile::modeRead | CFile::typeText));
        ASSERT_TRUE(f.ReadLineView(line, ends, chunk - 1));
        EXPECT_EQ(line.size(), chunk - 1);
        ASSERT_TRUE(f.ReadLineView(line, ends, chunk - 1));
        EXPECT_EQ(line, "next");
        f.Close();
    }

    // Within the first read of the buffer: the line and its end are there already.
    TempFile small(std::string(100, 'y') + "\nz\n");
    ASSERT_TRUE(f.Open(small.path(), CFile::modeRead | CFile::typeText));
    ASSERT_TRUE(f.ReadLineView(line, CStdioFile::lineEndsLf, 10));
    EXPECT_EQ(line.size(), 100u);
    ASSERT_TRUE(f.ReadLineView(line, CStdioFile::lineEndsLf, 10));
    EXPECT_EQ(line, "z");
    f.Close();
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

// A read that fails part way (a failing disk, a network share gone) throws CFileException with
// the system's error, whichever way the file is read: what came before it is never passed off as
// the whole file.
TEST(CStdioFile, AFailedReadIsAnErrorNeverTheEnd)
{
    std::string text;
    for (int i = 0; text.size() < (size_t(3) << 20); ++i)
        text += "line " + std::to_string(i) + "\n";
    const off_t nGood = off_t(1) << 20;
    struct Case
    {
        const char* name;
        std::function<bool(CStdioFile&)> read; // false at the end of the file
    };
    const Case cases[] = {
        {"ReadString",
         [](CStdioFile& f)
         {
             CString line;
             return f.ReadString(line) != FALSE;
         }},
        {"ReadLineView",
         [](CStdioFile& f)
         {
             std::string_view line;
             return f.ReadLineView(line, CStdioFile::lineEndsAny) != FALSE;
         }},
        {"Peek", [](CStdioFile& f) { return !f.Peek(size_t(2) << 20).empty(); }},
        {"CStdioFile::Read",
         [](CStdioFile& f)
         {
             char buf[100000];
             return f.Read(buf, sizeof buf) > 0;
         }},
        {"CFile::Read",
         [](CStdioFile& f)
         {
             char buf[100000];
             return f.CFile::Read(buf, sizeof buf) > 0;
         }},
    };
    TempFile file(text);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FailingReads failing(file.path(), nGood);
        CStdioFile f;
        ASSERT_TRUE(f.Open(file.path(), CFile::modeRead | CFile::typeText));
        try
        {
            for (int n = 0; n < 100000; ++n)
                ASSERT_TRUE(c.read(f)) << "the end of the file after " << n << " reads";
            ADD_FAILURE() << "no error";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_lOsError, EIO);
            EXPECT_EQ(e.m_cause, CFileException::hardIO);
            EXPECT_EQ(e.m_strFileName, file.path());
        }
        f.Abort();
    }
}

// A look ahead past a failing byte gives the bytes before it; the error comes with the read that
// needs the bytes past them, so the lines before it are read as lines first.
TEST(CStdioFile, AReadErrorMetByPeekIsThrownWhereItLies)
{
    TempFile file("one\ntwo\nthree\nfour\n");
    FailingReads failing(file.path(), 10); // "one\ntwo\nth"
    CStdioFile f;
    ASSERT_TRUE(f.Open(file.path(), CFile::modeRead | CFile::typeText));
    EXPECT_EQ(f.Peek(1024), "one\ntwo\nth");
    EXPECT_EQ(f.Peek(4), "one\n");
    std::string_view line;
    ASSERT_TRUE(f.ReadLineView(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(f.ReadLineView(line));
    EXPECT_EQ(line, "two");
    EXPECT_THROW(f.ReadLineView(line), CFileException);
    f.Abort();
}

// Opening never waits for the other end of a named pipe; the file says it is not a regular file.
TEST(CStdioFile, ANamedPipeOpensAtOnce)
{
    UnwrittenFifo fifo(::testing::TempDir() + "stdio_fifo_" + std::to_string(getpid()));
    ASSERT_TRUE(fifo.Made());
    CStdioFile f;
    ASSERT_TRUE(f.Open(fifo.Path().c_str(), CFile::modeRead | CFile::typeText));
    EXPECT_FALSE(f.IsRegularFile());
    f.Close();
    EXPECT_FALSE(fifo.Done()) << "the open waited for a writer";

    TempFile regular("x\n");
    ASSERT_TRUE(f.Open(regular.path(), CFile::modeRead | CFile::typeText));
    EXPECT_TRUE(f.IsRegularFile());
    f.Close();
}

TEST(CStdioFile, OpenFailureReportsTheCause)
{
    CStdioFile f;
    CFileException error;
    EXPECT_FALSE(f.Open("/nonexistent/dir/x.las", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CStdioFile("/nonexistent/x.las", CFile::modeRead), CFileException);
}
