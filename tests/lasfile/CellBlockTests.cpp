// The column walk of a data block hands out exactly the cells GetCell gives, row by row.

#include "lasfile/Clas3Column.h"

#include <gtest/gtest.h>

#include <cstring>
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
        size_t nWideRow; // a row made longer than 64 KB (nRows for none)
    };
    const Case cases[] = {
        {"no rows", 0, 0},
        {"fewer rows than the walk reads ahead", 5, 5},
        {"many rows", 1000, 1000},
        {"32-bit offsets after a long row", 300, 150},
    };
    const int nColumns = 5;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<std::string> cells;
        for (size_t r = 0; r < test.nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
                cells.push_back(r == test.nWideRow && c == 2 ? std::string(70000, 'w')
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
        }
    }
}
