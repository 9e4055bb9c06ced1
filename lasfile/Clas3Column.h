#pragma once
// One column of a LAS data section.
//
// A data section can hold a million rows of a hundred columns, so its cell texts are not kept as
// one string per cell: every row of a block is stored once, as read, in a text arena that belongs
// to the block (Clas3CellBlock), and each cell is an offset into its row. A column reaches its
// texts through Clas3ColumnValues, which answers GetSize and GetAt with exactly the texts a string
// array of the cells would hold; View gives the same text without a copy.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "lasfile/Clas3LargeAllocator.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The rows of one data block. Filled by the reader, then shared read-only by the block's columns.
class Clas3CellBlock
{
public:
    explicit Clas3CellBlock(int nColumns);
    Clas3CellBlock(const Clas3CellBlock&) = delete;
    Clas3CellBlock& operator=(const Clas3CellBlock&) = delete;

    int GetColumnCount() const { return m_nColumns; }
    INT_PTR GetRowCount() const { return static_cast<INT_PTR>(m_rows.size()); }
    std::string_view GetCell(INT_PTR nRow, int nColumn) const;
    // Calls f(row, text) for every row of one column, in row order. Reading a column cell by cell
    // takes a cache miss on the offsets and another on the text of every row, as the rows lie one
    // after the other; this walk asks for the cells of rows further on while it hands out the
    // current one, which reads a whole column two to three times faster.
    template <class F> void ForEachCell(int nColumn, F&& f) const;

    // Room for a row of at most nMaxLength bytes; the reader writes the row there, then commits it
    // with the end offset of each cell (cells are separated by exactly one delimiter byte, the
    // last end is the row's length). pEnds holds GetColumnCount() entries.
    char* ReserveRow(size_t nMaxLength);
    void CommitRow(const uint32_t* pEnds);
    // Returns unused reserved storage once the block is complete.
    void ShrinkToFit();

private:
    size_t CellEnd(size_t nRow, int nColumn) const
    {
        size_t i = nRow * static_cast<size_t>(m_nColumns) + static_cast<size_t>(nColumn);
        return m_bWide ? m_ends32[i] : m_ends16[i];
    }
    void Widen();
    template <class T, class F> void WalkColumn(const T* pAllEnds, int nColumn, F&& f) const;

    int m_nColumns;
    struct Chunk
    {
        char* p;
        size_t size;
    };
    template <class T> using LargeVector = std::vector<T, Clas3LargeAllocator<T>>;

public:
    ~Clas3CellBlock();

private:
    LargeVector<const char*> m_rows; // start of each row in the arena
    LargeVector<uint16_t> m_ends16;  // cell ends within their row, while every row is short
    LargeVector<uint32_t> m_ends32;  // the same once a row passed 65535 bytes
    bool m_bWide = false;
    // The arena: rows never move once written. Chunks double in size, so a block of one short row
    // costs a few dozen bytes and a block of a gigabyte a few dozen chunks.
    std::vector<Chunk> m_chunks;
    char* m_pFree = nullptr;
    size_t m_nFree = 0;
    size_t m_nNextChunk = 64;
};

// The value texts of one column, one per data row.
class Clas3ColumnValues
{
public:
    Clas3ColumnValues() = default;
    Clas3ColumnValues(std::shared_ptr<const Clas3CellBlock> pBlock, int nColumn)
        : m_pBlock(std::move(pBlock)), m_nColumn(nColumn)
    {
    }

    INT_PTR GetSize() const { return m_pBlock ? m_pBlock->GetRowCount() : 0; }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return GetSize() == 0; }
    std::string_view View(INT_PTR nIndex) const { return m_pBlock->GetCell(nIndex, m_nColumn); }
    // Calls f(index, text) for every text in order (see Clas3CellBlock::ForEachCell).
    template <class F> void ForEach(F&& f) const
    {
        if (m_pBlock)
            m_pBlock->ForEachCell(m_nColumn, f);
    }
    CString GetAt(INT_PTR nIndex) const { return CString(View(nIndex)); }
    CString operator[](INT_PTR nIndex) const { return GetAt(nIndex); }

private:
    std::shared_ptr<const Clas3CellBlock> m_pBlock;
    int m_nColumn = 0;
};

template <class F> void Clas3CellBlock::ForEachCell(int nColumn, F&& f) const
{
    if (m_bWide)
        WalkColumn(m_ends32.data(), nColumn, f);
    else
        WalkColumn(m_ends16.data(), nColumn, f);
}

template <class T, class F>
void Clas3CellBlock::WalkColumn(const T* pAllEnds, int nColumn, F&& f) const
{
    // The offsets of a row are fetched twice as far ahead as its text, whose place they give.
    constexpr size_t kAhead = 32;
    const size_t nRows = m_rows.size();
    if (nRows == 0)
        return;
    const size_t nStride = static_cast<size_t>(m_nColumns);
    const size_t nColumnAt = static_cast<size_t>(nColumn);
    // Row r's cell ends at pEnds[r * nStride]; it begins one byte after the previous cell's end,
    // pPrevious[r * nStride], or at 0 in the first column.
    const T* pEnds = pAllEnds + nColumnAt;
    const T* pPrevious = nColumn == 0 ? pAllEnds : pAllEnds + (nColumnAt - 1);
    auto begin = [&](size_t nRow) -> size_t
    { return nColumn == 0 ? 0 : static_cast<size_t>(pPrevious[nRow * nStride]) + 1; };
    for (size_t nRow = 0; nRow < nRows; ++nRow)
    {
        if (nRow + 2 * kAhead < nRows)
            __builtin_prefetch(pEnds + (nRow + 2 * kAhead) * nStride);
        if (nRow + kAhead < nRows)
        {
            // Both ends of the cell, which may lie on two cache lines.
            const char* pRow = m_rows[nRow + kAhead];
            __builtin_prefetch(pRow + begin(nRow + kAhead));
            __builtin_prefetch(pRow + pEnds[(nRow + kAhead) * nStride]);
        }
        const size_t nBegin = begin(nRow);
        f(static_cast<INT_PTR>(nRow),
          std::string_view(m_rows[nRow] + nBegin,
                           static_cast<size_t>(pEnds[nRow * nStride]) - nBegin));
    }
}

struct Clas3Column
{
    CString m_strDataSection;       // data section name, lower case
    CString m_strDefinitionSection; // section of the definition the column is bound to
    CString m_strMnem;              // MNEM of that definition
    Clas3ColumnValues m_values;
};
