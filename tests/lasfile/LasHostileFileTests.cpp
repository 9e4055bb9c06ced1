// Crafted files that once made the reader abort or take all memory: each must now be read or
// refused with a message, within twice the file plus 64 MB of memory.

#include "LasCraftedFiles.h"
#include "LasTestFiles.h"
#include "lasfile/CLas3.h"
#include "tests/support/FailingReads.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define WELVETRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WELVETRIX_ADDRESS_SANITIZER 1
#endif
#endif

namespace
{
// How the text reaches the reader: as a file, as a file whose reads fail with EIO from a byte on
// (a failing disk), or in place of a named pipe that nobody writes to, a folder or a socket.
struct FileFault
{
    off_t nReadFailsAt = -1;
    bool bFifo = false;
    enum class Other
    {
        none,
        folder,
        socket
    } other = Other::none;
};

// A Unix socket bound at path while this lives: a path that is there but cannot be opened.
class BoundSocket
{
public:
    explicit BoundSocket(const std::string& path) : m_path(path)
    {
        ::unlink(path.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_fd >= 0 && path.size() < sizeof address.sun_path)
        {
            path.copy(address.sun_path, path.size());
            m_bBound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool Bound() const { return m_bBound; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_bBound = false;
};

struct HostileRead
{
    RecordingUiHooks hooks;
    CLas3 las;
    int result = -1;
    size_t fileBytes = 0;
    long peakRiseKb = 0;
    bool bWaitedForAWriter = false;

    explicit HostileRead(const std::string& text, const FileFault& fault = {})
    {
        fileBytes = text.size();
        std::string path = WriteTempFile("hostile.las", text);
        std::optional<FailingReads> failing;
        if (fault.nReadFailsAt >= 0)
            failing.emplace(path, fault.nReadFailsAt);
        std::optional<UnwrittenFifo> fifo;
        if (fault.bFifo)
        {
            fifo.emplace(path + ".fifo");
            EXPECT_TRUE(fifo->Made());
            path = fifo->Path();
        }
        std::optional<BoundSocket> socket;
        if (fault.other == FileFault::Other::folder)
        {
            path += ".folder";
            std::filesystem::create_directories(path);
        }
        else if (fault.other == FileFault::Other::socket)
        {
            // Socket paths are short: the socket lies in the test's temporary folder.
            path = testing::TempDir() + "hostile." + std::to_string(::getpid()) + ".socket";
            socket.emplace(path);
            EXPECT_TRUE(socket->Bound());
        }
        ResetPeakResident();
        const long before = ProcessStatusKb("VmRSS:");
        result = las.ReadLasFile(path.c_str());
        peakRiseKb = ProcessStatusKb("VmHWM:") - before;
        if (fifo)
            bWaitedForAWriter = fifo->Done();
    }

    void ExpectMemoryBound() const
    {
#if defined(WELVETRIX_ADDRESS_SANITIZER)
        // The address sanitizer's shadow memory and quarantine are not the reader's.
#else
        const double limitKb = (2.0 * static_cast<double>(fileBytes) + 64.0 * 1024 * 1024) / 1024;
        EXPECT_LE(static_cast<double>(peakRiseKb), limitKb)
            << "file " << fileBytes / 1024 << " KB, peak rise " << peakRiseKb << " KB";
#endif
    }
};
} // namespace

TEST(LasHostileFiles, ManyCurvesThenAShortRowDropsTheBlock)
{
    HostileRead r(LasCrafted::ManyCurves(20000, 10, false));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors,
              "\nCritical: Curve Definitions and values in ASCII block do not match");
    CString c = "c";
    EXPECT_EQ(r.las.GetDefinitionCount(c), 20000);
    EXPECT_TRUE(r.las.m_pCurves->m_dataSets.IsEmpty());
    ASSERT_EQ(r.hooks.boxes.size(), 1u);
    EXPECT_EQ(r.hooks.boxes[0].caption, "Error reading file");
    r.ExpectMemoryBound();
}

TEST(LasHostileFiles, ManyCurvesWithFullRowsAreRead)
{
    HostileRead r(LasCrafted::ManyCurves(5000, 20, true));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "");
    CString a = "a";
    r.las.m_strSection = a;
    EXPECT_EQ(r.las.GetRowCount(a), 20);
    EXPECT_EQ(r.las.GetColumnCount("a"), 5000);
    EXPECT_EQ(r.las.GetValue(a, 19, 4999), "9");
    r.ExpectMemoryBound();
}

TEST(LasHostileFiles, ManyOneRowLogDataSectionsThenALongComment)
{
    const int sections = 3000;
    HostileRead r(LasCrafted::ManyLogDataSections(sections, 20000));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "");
    ASSERT_EQ(r.las.m_pCurves->m_dataSets.GetSize(), sections);
    const Clas3ColumnSet& last = *r.las.m_pCurves->m_dataSets[sections - 1];
    ASSERT_EQ(last.GetSize(), 2);
    EXPECT_EQ(last[1]->m_strMnem, "GR");
    EXPECT_EQ(last[1]->m_values.GetAt(0), "2");
    r.ExpectMemoryBound();
}

TEST(LasHostileFiles, ManyOneRowDataSectionsThenALongComment)
{
    const int sections = 3000;
    HostileRead r(LasCrafted::ManyDataSections(sections, 20000));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "user defined has no parameters\n");
    ASSERT_EQ(r.las.m_pUserDefined->m_dataSets.GetSize(), sections);
    // Each data section is bound to its own definition section.
    for (int s : {0, sections / 2, sections - 1})
    {
        const Clas3ColumnSet& set = *r.las.m_pUserDefined->m_dataSets[s];
        ASSERT_EQ(set.GetSize(), 2);
        EXPECT_EQ(set[0]->m_strDefinitionSection,
                  std::string("s").append(std::to_string(s)).append("_definition").c_str());
        EXPECT_EQ(set[1]->m_values.GetSize(), 1);
        EXPECT_EQ(set[1]->m_values.GetAt(0), "2");
    }
    EXPECT_EQ(r.las.m_pHeader->m_wellComments.GetSize(), 20000);
    r.ExpectMemoryBound();
}

TEST(LasHostileFiles, ManyAssociationsAreAllChecked)
{
    const int parameters = 20000;
    HostileRead ok(LasCrafted::ManyAssociations(parameters));
    EXPECT_EQ(ok.result, 1);
    EXPECT_EQ(ok.las.m_strErrors, "");
    ok.ExpectMemoryBound();

    // One association to a name the file does not define is still found, and named.
    HostileRead bad(LasCrafted::ManyAssociations(parameters) +
                    "~Core_Parameter\nC. 1 : c | NOWHERE\n");
    EXPECT_EQ(bad.result, 1);
    EXPECT_EQ(bad.las.m_strErrors, "\nAssociation NOWHERE not defined in file");
}

// One line of many values or associations is cut in one pass over it.
TEST(LasHostileFiles, OneLineOfManyValues)
{
    std::string values;
    std::string associations;
    for (int i = 0; i < 50000; ++i)
    {
        values.append(" ").append(std::to_string(i));
        associations.append(i ? ",BHT" : "BHT");
    }
    HostileRead r(LasCrafted::Las30Head() + "~Log_Parameter\nBHT.DEGC 35.5 : t\nMANY." + values +
                  " : many | " + associations + "\n");
    EXPECT_EQ(r.result, 1);
    CString p = "log_parameter";
    r.las.m_strSection = p;
    Clas3Definition* many = r.las.GetParameter(p, 1);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->m_values.GetSize(), 50000);
    EXPECT_EQ(many->m_values[49999], 49999.0);
    // Under the blank delimiter the commas are part of one association.
    EXPECT_EQ(many->m_associations.GetSize(), 1);
    r.ExpectMemoryBound();
}

// A file made of little but header lines, comments or refused lines would make a model many times
// its size (each line is a record of its own, each refused line a message). Past twice the file
// plus a fixed allowance, the read stops and the file is refused with a message; the previous
// checks hold up to there.
TEST(LasHostileFiles, AHeaderTooLargeForItsFileIsRefused)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"parameter lines", LasCrafted::ManyParameters(400000)},
        {"comment lines", LasCrafted::ManyComments(2000000)},
        {"refused lines", LasCrafted::ManyRefusedLines(1000000)},
        {"sections with definitions of their own", LasCrafted::ManyDataSections(100000, 0)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        HostileRead r(test.text);
        EXPECT_EQ(r.result, 0);
        const std::string_view message =
            "\nCritical: Too many header lines and sections for the size of the file";
        // The reason comes first, before the messages of the lines read until then.
        EXPECT_TRUE(r.las.m_strErrors.View().starts_with(message));
        ASSERT_EQ(r.hooks.boxes.size(), 1u);
        EXPECT_EQ(r.hooks.boxes[0].caption, "Error reading file");
        EXPECT_TRUE(r.hooks.boxes[0].text.View().starts_with(
            std::string("Failed to parse the LAS file:\n").append(message)));
        r.ExpectMemoryBound();
    }
}

// Data is mostly what a file holds, and short values must not cost several times their text: a
// curve of one-character values, two bytes a row in the file, is read within the bound.
TEST(LasHostileFiles, ALongCurveOfOneCharacterValuesIsReadWithinTheBound)
{
    const int rows = 30000000;
    HostileRead r(LasCrafted::ShortValues(rows));
    EXPECT_EQ(r.result, 1);
    ASSERT_EQ(r.las.m_pCurves->m_dataSets.GetSize(), 1);
    const Clas3ColumnValues& values = (*r.las.m_pCurves->m_dataSets[0])[0]->m_values;
    ASSERT_EQ(values.GetSize(), rows);
    EXPECT_EQ(values.GetAt(rows - 1), "7");
    EXPECT_EQ(values.GetAt(rows / 2), "1");
    r.ExpectMemoryBound();
}

// A file whose lines all end in a lone CR is read line by line, not held whole as one line.
TEST(LasHostileFiles, AFileOfLoneCrLinesIsReadWithinTheBound)
{
    const int rows = 2000000;
    HostileRead r(LasCrafted::LoneCrLines(rows));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "");
    ASSERT_EQ(r.las.m_pCurves->m_dataSets.GetSize(), 1);
    const Clas3ColumnSet& set = *r.las.m_pCurves->m_dataSets[0];
    ASSERT_EQ(set.GetSize(), 8);
    ASSERT_EQ(set[0]->m_values.GetSize(), rows);
    EXPECT_EQ(set[0]->m_values.GetAt(rows - 1), std::to_string(rows - 1).c_str());
    EXPECT_EQ(set[7]->m_values.GetAt(0), "3");
    r.ExpectMemoryBound();
}

namespace
{
// ASCII text in a wide encoding: each character in a unit of nUnit bytes, first or last in it.
std::string Widened(const std::string& text, size_t nUnit, bool bBigEndian)
{
    std::string out;
    for (char c : text)
    {
        std::string unit(nUnit, '\0');
        unit[bBigEndian ? nUnit - 1 : 0] = c;
        out += unit;
    }
    return out;
}
} // namespace

// Files the reader cannot take are refused with a message that says why, first in the box: a file
// in a wide encoding names it, a line over the reader's limit or a read that failed is named by
// its number, and a named pipe is no regular file (nor waited on). None is read on past that
// point.
TEST(LasHostileFiles, RefusalsSayWhy)
{
    const std::string las = LasCrafted::Las20Head() + "~Curve Information\n D.M : depth\n~A\n1\n";
    const std::string head = LasCrafted::Las20Head();
    const int headLines = 8;
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
        FileFault fault = {};
    };
    const std::string utf16 =
        "\nCritical: The file is written in UTF-16; save it as ASCII or UTF-8 "
        "and open it again";
    const std::string utf32 =
        "\nCritical: The file is written in UTF-32; save it as ASCII or UTF-8 "
        "and open it again";
    auto tooLong = [](int nLine)
    {
        return "\nCritical: Line " + std::to_string(nLine) +
               " is too long: the reader takes lines of at most 4 MB";
    };
    // A file of 120,000 rows (3.3 MB) whose disk fails after its first megabyte: the line the
    // read reached is the one after the last line end of that megabyte.
    std::string rows = LasCrafted::Las20Head() + "~Curve Information\n D.M : depth\n V.M : v\n~A\n";
    for (int i = 0; i < 120000; ++i)
        rows += std::to_string(i) + " 999999\n";
    const off_t nGood = off_t(1) << 20;
    const auto failedAt = [](long nLine) {
        return "\nCritical: Line " + std::to_string(nLine) +
               " could not be read: Input/output error";
    };
    const long nLineReached = std::count(rows.begin(), rows.begin() + nGood, '\n') + 1;
    // A read that fails within the first kilobyte, which the encoding check looks at before the
    // first line is read: the line named is still the one the failing byte belongs to.
    const off_t nEarly = 300;
    const long nEarlyLine = std::count(rows.begin(), rows.begin() + nEarly, '\n') + 1;
    const std::string notRegular =
        "\nCritical: The file is not a regular file; only a regular file can be read as a LAS "
        "file";
    // ASCII text with characters of other alphabets first: a euro sign, an e with an acute.
    const std::string utf16LeOther = Widened("# ", 2, false) + std::string("\xAC\x20\xE9\0", 4) +
                                     Widened(" price\n" + las, 2, false);
    const std::string utf16BeOther = Widened("# ", 2, true) + std::string("\x20\xAC\0\xE9", 4) +
                                     Widened(" price\n" + las, 2, true);
    const Case cases[] = {
        {"UTF-16 little-endian with its mark", "\xFF\xFE" + Widened(las, 2, false), utf16},
        {"UTF-16 big-endian with its mark", "\xFE\xFF" + Widened(las, 2, true), utf16},
        {"UTF-16 little-endian without a mark", Widened(las, 2, false), utf16},
        {"UTF-16 big-endian without a mark, CR LF", Widened(WithCrLf(las), 2, true), utf16},
        {"UTF-16 after an empty first line", Widened("\n" + las, 2, false), utf16},
        {"UTF-16 big-endian after an empty first line", Widened("\n" + las, 2, true), utf16},
        {"UTF-16 little-endian after blank lines, CR LF",
         Widened(WithCrLf("\n  \n\n" + las), 2, false), utf16},
        {"UTF-16 little-endian, other characters first", utf16LeOther, utf16},
        {"UTF-16 big-endian, other characters first", utf16BeOther, utf16},
        {"UTF-32 little-endian after an empty first line", Widened("\r\n" + las, 4, false), utf32},
        {"UTF-32 little-endian with its mark",
         std::string("\xFF\xFE\0\0", 4) + Widened(las, 4, false), utf32},
        {"UTF-32 big-endian without a mark", Widened(las, 4, true), utf32},
        {"a file of one line without an end", std::string(20000000, 'x'), tooLong(1)},
        {"one long description", LasCrafted::LongDescription(30000000), tooLong(headLines + 2)},
        {"one long comment", head + "~Parameter\n#" + std::string(30000000, 'c') + "\n",
         tooLong(headLines + 2)},
        {"one long section title", head + "~Other " + std::string(30000000, 't') + "\n",
         tooLong(headLines + 1)},
        {"one long data row",
         head + "~Curve Information\n D.M : depth\n~A\n1\n" + std::string(5000000, '2') + "\n",
         tooLong(headLines + 5)},
        {"a long line after lines ending in a lone CR",
         "\r\r" + head + "~Other\r" + std::string(5000000, 'o') + "\r", tooLong(headLines + 4)},
        {"a read that fails part way", rows, failedAt(nLineReached), {nGood}},
        {"a read that fails at once", rows, failedAt(1), {0}},
        {"a read that fails at byte 300", rows, failedAt(nEarlyLine), {nEarly}},
        // A read that fails before the third byte, too early to tell whether the file starts
        // with a UTF-8 mark: the failing byte belongs to the line after the blank first one.
        {"a read that fails at the second byte, after a blank first line", "\n" + rows,
         failedAt(2), {1}},
        {"a read that fails at the third byte, after a blank CR LF line", "\r\n" + rows,
         failedAt(2), {2}},
        {"a read that fails at the third byte, after a blank line ending in a lone CR", "\r" + rows,
         failedAt(2), {2}},
        // The mark does not count towards the first line's length, nor is the rest of the line
        // taken for a line of its own.
        {"a UTF-8 mark before a first line over 4 MB",
         "\xEF\xBB\xBF" + std::string(6000000, 'x') + "\n" + las, tooLong(1)},
        {"a named pipe", las, notRegular, {-1, true}},
        {"a folder", las, notRegular, {-1, false, FileFault::Other::folder}},
        {"a socket", las, notRegular, {-1, false, FileFault::Other::socket}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        HostileRead r(test.text, test.fault);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.las.m_strErrors.View().substr(0, test.message.size()), test.message);
        ASSERT_EQ(r.hooks.boxes.size(), 1u);
        EXPECT_EQ(r.hooks.boxes[0].caption, "Error reading file");
        EXPECT_TRUE(r.hooks.boxes[0].text.View().starts_with("Failed to parse the LAS file:\n" +
                                                             test.message));
        EXPECT_FALSE(r.bWaitedForAWriter);
        r.ExpectMemoryBound();
    }
    // A line just within the limit is read, and an ASCII file with NUL bytes in its text is not
    // taken for a wide one.
    HostileRead longest(LasCrafted::LongDescription(4000000));
    EXPECT_EQ(longest.result, 1);
    // So is a line of exactly the limit whose CR is the last byte of a read (the reads are of
    // 1 MB): its CR LF is not counted.
    const size_t nMb = size_t(1) << 20;
    std::string atReadEnd = head + "~Other\n";
    atReadEnd += std::string(nMb - 1 - atReadEnd.size() - 1, 'p') + "\n";
    atReadEnd += std::string(4 * nMb, 'o') + "\r\n~Curve Information\n D.M : d\n~A\n1\n";
    ASSERT_EQ(atReadEnd[5 * nMb - 1], '\r');
    HostileRead fourMb(atReadEnd);
    EXPECT_EQ(fourMb.result, 1);
    EXPECT_EQ(fourMb.las.m_strErrors, "");
    std::string withNul =
        LasCrafted::Las20Head() + "~Other\nxNy\n~Curve Information\n D.M : d\n~A\n1\n";
    withNul[withNul.find("xNy") + 1] = '\0';
    HostileRead nul(withNul);
    EXPECT_EQ(nul.result, 1);
}

// Rows of thousands of one-character values (array and spectral logs) are read within the bound:
// their cell offsets must not cost several times the text, nor their arrays double past it.
TEST(LasHostileFiles, WideRowsOfShortCellsAreReadWithinTheBound)
{
    struct Case
    {
        const char* name;
        int nColumns;
        int nRows;
        bool bComma;
        int nLongCells; // neighbouring cells of 1,100 characters in the middle row
    };
    const Case cases[] = {
        {"100,000 columns, rows over 64 KB", 100000, 400, false, 0},
        {"1,000 columns", 1000, 40000, false, 0},
        {"20,000 empty cells a row between commas", 20000, 2000, true, 0},
        // One row far wider than the others must not widen the cell ends of every row.
        {"70,000 columns, one row with 64 long cells", 70000, 504, false, 64},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const int nLength = 1100;
        HostileRead r(test.nLongCells > 0
                          ? LasCrafted::WideRowsWithLongCells(test.nColumns, test.nRows,
                                                              test.nLongCells, nLength)
                          : LasCrafted::WideRows(test.nColumns, test.nRows, test.bComma));
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.las.m_strErrors, "");
        const Clas3DataSection& curves = *r.las.m_pCurves;
        ASSERT_EQ(curves.m_dataSets.GetSize(), 1);
        const Clas3ColumnSet& set = *curves.m_dataSets[0];
        ASSERT_EQ(set.GetSize(), test.nColumns);
        for (int c : {0, test.nColumns / 2, test.nColumns - 1})
        {
            ASSERT_EQ(set[c]->m_values.GetSize(), test.nRows);
            EXPECT_EQ(set[c]->m_values.GetAt(test.nRows - 1), c > 0 && test.bComma ? "" : "1");
        }
        if (test.nLongCells > 0)
        {
            // Every cell of the long row and of the rows on either side of it.
            const int nLongRow = test.nRows / 2;
            const int nFirstLong = LasCrafted::FirstLongCell(test.nColumns);
            for (int c = 0; c < test.nColumns; ++c)
            {
                const Clas3ColumnValues& values = set[c]->m_values;
                const bool bLong = c >= nFirstLong && c < nFirstLong + test.nLongCells;
                ASSERT_EQ(values.View(nLongRow),
                          bLong ? LasCrafted::LongCell(c, nLength) : std::string("1"))
                    << "column " << c;
                ASSERT_EQ(values.View(nLongRow - 1), "1") << "column " << c;
                ASSERT_EQ(values.View(nLongRow + 1), "1") << "column " << c;
            }
            // A walk down the first and the last long column, and the columns after them.
            for (int c : {nFirstLong, nFirstLong + test.nLongCells - 1,
                          nFirstLong + test.nLongCells, test.nColumns - 1})
                set[c]->m_values.ForEach(
                    [&](INT_PTR nRow, std::string_view text)
                    {
                        const bool bLong = nRow == nLongRow && c < nFirstLong + test.nLongCells;
                        ASSERT_EQ(text, bLong ? LasCrafted::LongCell(c, nLength) : "1")
                            << "row " << nRow << " column " << c;
                    });
        }
        r.ExpectMemoryBound();
    }
}

// The bound is weighed against the whole file from its first line: a header that would be too
// large for a small file reads when large data follows it.
TEST(LasHostileFiles, ALargeHeaderBeforeLargeDataIsRead)
{
    HostileRead r(LasCrafted::BigHeaderThenBigData(200000, 600000));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "");
    CString p = "p";
    EXPECT_EQ(r.las.GetParameterCount(p), 200000);
    ASSERT_EQ(r.las.m_pCurves->m_dataSets.GetSize(), 1);
    EXPECT_EQ((*r.las.m_pCurves->m_dataSets[0])[7]->m_values.GetSize(), 600000);
    r.ExpectMemoryBound();
}

// Empty cells between commas take one byte of the file each, less than their place in the model:
// a large file of them is refused for its size, with a message that says so, within the bound.
TEST(LasHostileFiles, DataTooLargeForItsFileIsRefused)
{
    HostileRead r(LasCrafted::WideRows(20000, 4000, true));
    EXPECT_EQ(r.result, 0);
    const std::string message = "\nCritical: Too many values in the data for the size of the file";
    EXPECT_EQ(r.las.m_strErrors.View().substr(0, message.size()), message);
    ASSERT_EQ(r.hooks.boxes.size(), 1u);
    EXPECT_TRUE(
        r.hooks.boxes[0].text.View().starts_with("Failed to parse the LAS file:\n" + message));
    r.ExpectMemoryBound();
}
