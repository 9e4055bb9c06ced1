// The column walk of a data block hands out exactly the cells GetCell gives, row by row.

#include "lasfile/Clas3Column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace
{
// A block of nColumns columns whose cells are the given texts, row-major; cells are joined by one
// blank as the reader stores them.
void Fill(Clas3CellBlock& block, int nColumns, const std::vector<std::string>& cells)
{
    for (size_t r = 0; r * nColumns < cells.size(); ++r)
    {
        std::string row;
        std::vector<uint32_t> ends;
        for (int c = 0; c < nColumns; ++c)
        {
            if (c > 0)
                row += ' ';
            row += cells[r * nColumns + c];
            ends.push_back(static_cast<uint32_t>(row.size()));
        }
        char* p = block.ReserveRow(row.size());
        std::memcpy(p, row.data(), row.size());
        block.CommitRow(ends.data());
    }
}

std::string CellText(size_t nRow, int nColumn)
{
    // Lengths vary from empty to a few dozen bytes, so cells start anywhere in a cache line.
    return std::string((nRow * 7 + static_cast<size_t>(nColumn) * 3) % 41, 'a' + nColumn % 26);
}
} // namespace

TEST(CellBlock, ColumnWalkGivesEveryCellOfTheColumnInRowOrder)
{
    struct Case
    {
        const char* name;
        size_t nRows;
        size_t nLongRow;    // a row whose third cell is made longer (nRows for none)
        size_t nLongCell;   // its length
        size_t nLongerRow;  // a later row with a longer third cell (nRows for none)
        size_t nLongerCell; // its length
        size_t nLongEvery;  // the long row comes again every so many rows (0: once)
    };
    // Offsets are one byte wide while rows are short. A longer row is kept aside with offsets of
    // its own while such rows are few, and the whole block widens once they are not; rows lie in
    // groups whose first place alone is kept, so the cases cross groups and arena chunks.
    const Case cases[] = {
        {"no rows", 0, 0, 0, 0, 0, 0},
        {"fewer rows than the walk reads ahead", 5, 5, 0, 5, 0, 0},
        {"many rows over many groups and chunks", 5000, 5000, 0, 5000, 0, 0},
        {"a row over 255 bytes kept aside", 300, 150, 300, 300, 0, 0},
        {"a row over 64 KB kept aside", 300, 150, 70000, 300, 0, 0},
        {"a row over 255 bytes, then one over 64 KB", 300, 100, 1000, 200, 70000, 0},
        {"a long first row", 200, 0, 70000, 200, 0, 0},
        {"rows kept aside at the ends of groups", 300, 63, 300, 127, 300, 0},
        {"every fourth row over 255 bytes: 16-bit offsets", 300, 10, 300, 300, 0, 4},
        {"a row over 64 KB stays aside when every fourth row widens the block to 16 bits", 300, 10,
         300, 50, 70000, 4},
        {"every third row over 64 KB: 32-bit offsets", 300, 0, 70000, 300, 0, 3},
    };
    const int nColumns = 5;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<std::string> cells;
        for (size_t r = 0; r < test.nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
                cells.push_back(
                    r == test.nLongerRow && c == 2 ? std::string(test.nLongerCell, 'W')
                    : r >= test.nLongRow && c == 2 &&
                            (r == test.nLongRow ||
                             (test.nLongEvery > 0 && (r - test.nLongRow) % test.nLongEvery == 0))
                        ? std::string(test.nLongCell, 'w')
                        : CellText(r, c));
        Clas3CellBlock block(nColumns);
        Fill(block, nColumns, cells);
        ASSERT_EQ(block.GetRowCount(), static_cast<INT_PTR>(test.nRows));
        for (int c = 0; c < nColumns; ++c)
        {
            std::vector<std::string> seen;
            block.ForEachCell(c,
                              [&](INT_PTR nRow, std::string_view text)
                              {
                                  EXPECT_EQ(nRow, static_cast<INT_PTR>(seen.size()));
                                  seen.emplace_back(text);
                              });
            ASSERT_EQ(seen.size(), test.nRows);
            for (size_t r = 0; r < test.nRows; ++r)
            {
                ASSERT_EQ(seen[r], cells[r * nColumns + c]) << "row " << r << " column " << c;
                ASSERT_EQ(seen[r], block.GetCell(static_cast<INT_PTR>(r), c));
            }
            // Random access from the end backwards finds each row from its group alone.
            for (size_t r = test.nRows; r-- > 0;)
                ASSERT_EQ(block.GetCell(static_cast<INT_PTR>(r), c), cells[r * nColumns + c]);
        }
    }
}

TEST(CellBlock, ShortRowsCostLittleMoreThanTheirText)
{
    // A file of one-character values ("1" under a single curve, or a row of flags) must not cost
    // several times its size: the rows' places are not kept one by one.
    struct Case
    {
        const char* name;
        int nColumns;
    };
    for (const Case& test : {Case{"one column", 1}, Case{"eight columns", 8}})
    {
        SCOPED_TRACE(test.name);
        const size_t nRows = 2000000;
        Clas3CellBlock block(test.nColumns);
        std::string row;
        std::vector<uint32_t> ends;
        for (int c = 0; c < test.nColumns; ++c)
        {
            row += c > 0 ? " 1" : "1";
            ends.push_back(static_cast<uint32_t>(row.size()));
        }
        for (size_t r = 0; r < nRows; ++r)
        {
            std::memcpy(block.ReserveRow(row.size()), row.data(), row.size());
            block.CommitRow(ends.data());
        }
        block.ShrinkToFit();
        // In the file each value takes two bytes: itself and a blank or the line end.
        const double fileBytes = 2.0 * static_cast<double>(nRows) * test.nColumns;
        EXPECT_LE(static_cast<double>(block.GetBytes()), 1.6 * fileBytes);
        ASSERT_EQ(block.GetCell(static_cast<INT_PTR>(nRows - 1), test.nColumns - 1), "1");
    }
}

// Rows of 64 KB or more made of many short cells keep one- or two-byte ends within spans of
// cells; a row one span of which is too long for them is kept aside while such rows are few, and
// takes the block to a wider layout once they are not. Every layout answers with the same cells.
TEST(CellBlock, WideRowsGiveTheirCellsInEveryLayout)
{
    struct Case
    {
        const char* name;
        int nColumns;
        size_t nRows;
        size_t nWideCell; // cell length in the wide rows (0: none)
        size_t nLongRow;  // a row whose cell 5 holds 300 bytes (nRows: none)
        size_t nHugeRow;  // a row whose cell 70 holds 70,000 bytes (nRows: none)
        size_t nFirstWideRow;
        size_t nEvery;        // nLongRow and nLongCellsRow come again every so many rows (0: once)
        size_t nLongCellsRow; // a row whose cells 64 to 127 hold 1,100 bytes each (nRows: none)
    };
    const Case cases[] = {
        {"short rows, then rows over 64 KB in two-byte spans", 150, 300, 500, 300, 300, 3, 0, 300},
        {"two-byte spans, a span over 64 KB kept aside", 150, 300, 500, 300, 250, 0, 0, 300},
        {"a first row over 64 KB", 150, 300, 600, 300, 300, 0, 0, 300},
        // Every row over 64 KB, each span of 16 cells under 256 bytes.
        {"one-byte spans", 6000, 60, 15, 60, 60, 0, 0, 60},
        {"one-byte spans, a span over 255 bytes kept aside", 6000, 60, 15, 40, 60, 0, 0, 60},
        {"one-byte spans, a span over 64 KB kept aside", 6000, 60, 15, 60, 50, 0, 0, 60},
        // One row of long cells, in one span of 64 cells over 64 KB: its cells are right, and
        // so are those of the rows after it.
        {"one-byte spans, a row of 64 cells of 1,100 bytes kept aside", 6000, 60, 15, 60, 60, 0, 0,
         30},
        {"two-byte spans, a row of 64 cells of 1,100 bytes kept aside", 150, 300, 500, 300, 300, 0,
         0, 100},
        {"one-byte spans, a span over 64 KB stays aside when every third row widens the block to "
         "two-byte spans",
         6000, 60, 15, 10, 5, 0, 3, 60},
        {"one-byte spans, every third row with 64 cells of 1,100 bytes: four-byte offsets", 6000,
         60, 15, 60, 60, 0, 3, 9},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const int nColumns = test.nColumns;
        const size_t nRows = test.nRows;
        std::vector<std::string> cells;
        for (size_t r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
            {
                const bool wide =
                    nColumns > 1000 || (r >= test.nFirstWideRow && (r % 3 == 0 || r >= nRows / 3));
                auto comes = [&](size_t nFirst) {
                    return r == nFirst ||
                           (r > nFirst && test.nEvery > 0 && (r - nFirst) % test.nEvery == 0);
                };
                cells.push_back(r == test.nHugeRow && c == 70    ? std::string(70000, 'H')
                                : comes(test.nLongRow) && c == 5 ? std::string(300, 'L')
                                : comes(test.nLongCellsRow) && c >= 64 && c < 128
                                    ? std::to_string(c) +
                                          std::string(1100 - std::to_string(c).size(), 'x')
                                : wide ? std::string(test.nWideCell - (r + c) % 7, 'a' + c % 26)
                                       : CellText(r, c));
            }
        Clas3CellBlock block(nColumns);
        Fill(block, nColumns, cells);
        for (int c = 0; c < nColumns; ++c)
        {
            size_t r = 0;
            block.ForEachCell(c,
                              [&](INT_PTR nRow, std::string_view text)
                              {
                                  ASSERT_EQ(nRow, static_cast<INT_PTR>(r));
                                  ASSERT_EQ(text, cells[r * nColumns + c]) << "row " << r;
                                  ++r;
                              });
            ASSERT_EQ(r, nRows);
            for (size_t row = nRows; row-- > 0;)
                ASSERT_EQ(block.GetCell(static_cast<INT_PTR>(row), c), cells[row * nColumns + c])
                    << "row " << row << " column " << c;
        }
    }
}

namespace
{
// One shape of random rows for the differential test below.
struct RowShape
{
    const char* name;
    int nColumns;
    size_t nRows;
    int nEmptyPercent;    // rows whose cells are all empty (a zero-length row with one column)
    int nNewChunkPercent; // rows written after asking for more room than a chunk has left
    int nMediumPercent;   // rows with a cell of 256 to 1,000 bytes
    int nHugePercent;     // rows with a cell of 64 KB or more
    size_t nShortCell;    // the longest short cell
    size_t nSeeds;
};

// The rows of one block, row-major, drawn from the shape with a fixed seed. Empty rows come in
// runs, most often right after a row that asked for a new chunk.
std::vector<std::string> RandomCells(const RowShape& shape, unsigned nSeed,
                                     std::vector<size_t>& rReserve)
{
    std::mt19937 random(nSeed);
    auto percent = [&](int n) { return static_cast<int>(random() % 100) < n; };
    auto upTo = [&](size_t n) { return static_cast<size_t>(random() % (n + 1)); };
    const size_t nColumns = static_cast<size_t>(shape.nColumns);
    std::vector<std::string> cells;
    rReserve.clear();
    size_t nEmptyRun = 0;
    size_t nNewChunks = 0;
    for (size_t r = 0; r < shape.nRows; ++r)
    {
        bool bEmpty = nEmptyRun > 0;
        if (bEmpty)
            --nEmptyRun;
        else if (percent(shape.nEmptyPercent))
        {
            bEmpty = true;
            nEmptyRun = upTo(3);
        }
        // A new chunk is asked for by more room than any chunk has left; a few dozen at most, as
        // each is larger than the one before.
        const bool bNewChunk = nNewChunks < 24 && percent(shape.nNewChunkPercent);
        if (bNewChunk)
        {
            ++nNewChunks;
            if (random() % 2 == 0)
                nEmptyRun = 1 + upTo(3);
        }
        const bool bMedium = !bEmpty && percent(shape.nMediumPercent);
        const bool bHuge = !bEmpty && !bMedium && percent(shape.nHugePercent);
        const size_t nLongColumn = upTo(nColumns - 1);
        size_t nLength = nColumns - 1;
        for (size_t c = 0; c < nColumns; ++c)
        {
            size_t n = bEmpty                        ? 0
                       : bMedium && c == nLongColumn ? 256 + upTo(744)
                       : bHuge && c == nLongColumn   ? 65536 + upTo(4000)
                                                     : upTo(shape.nShortCell);
            std::string cell(n, ' ');
            for (char& ch : cell)
                ch = static_cast<char>('!' + random() % 90);
            nLength += n;
            cells.push_back(std::move(cell));
        }
        // The reader asks for the room of the line, which is at least the row (quotes, blanks).
        rReserve.push_back(bNewChunk ? size_t(1) << 16 : nLength + upTo(8));
    }
    return cells;
}
} // namespace

// Every cell of a block read three ways, the column walk, single reads in row order and single
// reads in a random order, gives the text written. Rows are random (fixed seeds): empty ones, in
// runs and at the starts of chunks, short and long ones, rows kept aside, in every layout of
// cell ends the rows lead to.
TEST(CellBlock, EveryCellReadsBackAsWrittenOverRandomRows)
{
    const RowShape shapes[] = {
        // Name, columns, rows, empty %, new chunk %, medium %, huge %, short cell, seeds.
        {"one column, one-byte ends", 1, 3000, 30, 2, 0, 0, 12, 40},
        {"one column, rows over 255 bytes kept aside", 1, 2000, 30, 2, 1, 0, 12, 20},
        {"one column, two-byte ends", 1, 1000, 20, 3, 40, 0, 12, 10},
        {"one column, rows over 64 KB kept aside among two-byte ends", 1, 600, 20, 3, 40, 1, 12, 5},
        {"one column, four-byte ends", 1, 200, 20, 5, 10, 25, 12, 3},
        {"five columns, one-byte ends", 5, 3000, 20, 2, 0, 0, 20, 20},
        {"five columns, rows kept aside", 5, 2000, 20, 2, 2, 1, 20, 10},
        {"five columns, two-byte ends", 5, 1000, 10, 3, 30, 0, 20, 10},
        {"five columns, four-byte ends", 5, 200, 10, 5, 10, 25, 20, 3},
        // Rows of 64 KB or more made of short cells: spans of one-byte and two-byte ends.
        {"9,000 short cells a row, one-byte spans", 9000, 40, 10, 10, 10, 0, 14, 2},
        {"150 cells of up to 900 bytes a row, two-byte spans", 150, 120, 10, 10, 0, 2, 900, 2},
    };
    for (const RowShape& shape : shapes)
        for (unsigned nSeed = 1; nSeed <= shape.nSeeds; ++nSeed)
        {
            SCOPED_TRACE(std::string(shape.name) + ", seed " + std::to_string(nSeed));
            std::vector<size_t> reserve;
            const std::vector<std::string> cells = RandomCells(shape, nSeed, reserve);
            const size_t nColumns = static_cast<size_t>(shape.nColumns);
            Clas3CellBlock block(shape.nColumns);
            for (size_t r = 0; r < shape.nRows; ++r)
            {
                std::string row;
                std::vector<uint32_t> ends;
                for (size_t c = 0; c < nColumns; ++c)
                {
                    if (c > 0)
                        row += ' ';
                    row += cells[r * nColumns + c];
                    ends.push_back(static_cast<uint32_t>(row.size()));
                }
                std::memcpy(block.ReserveRow(std::max(reserve[r], row.size())), row.data(),
                            row.size());
                block.CommitRow(ends.data());
            }
            block.ShrinkToFit();
            ASSERT_EQ(block.GetRowCount(), static_cast<INT_PTR>(shape.nRows));
            for (size_t c = 0; c < nColumns; ++c)
            {
                size_t r = 0;
                block.ForEachCell(static_cast<int>(c),
                                  [&](INT_PTR nRow, std::string_view text)
                                  {
                                      ASSERT_EQ(nRow, static_cast<INT_PTR>(r));
                                      ASSERT_EQ(text, cells[r * nColumns + c])
                                          << "walk, row " << r << " column " << c;
                                      ++r;
                                  });
                ASSERT_EQ(r, shape.nRows);
            }
            for (size_t r = 0; r < shape.nRows; ++r)
                for (size_t c = 0; c < nColumns; ++c)
                    ASSERT_EQ(block.GetCell(static_cast<INT_PTR>(r), static_cast<int>(c)),
                              cells[r * nColumns + c])
                        << "in order, row " << r << " column " << c;
            std::vector<size_t> order(cells.size());
            std::iota(order.begin(), order.end(), size_t(0));
            std::shuffle(order.begin(), order.end(), std::mt19937(nSeed));
            for (size_t at : order)
                ASSERT_EQ(block.GetCell(static_cast<INT_PTR>(at / nColumns),
                                        static_cast<int>(at % nColumns)),
                          cells[at])
                    << "at random, row " << at / nColumns << " column " << at % nColumns;
        }
}
