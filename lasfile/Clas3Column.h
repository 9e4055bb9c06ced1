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

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// The rows of one data block. Filled by the reader, then shared read-only by the block's columns.
class Clas3CellBlock
{
public:
    explicit Clas3CellBlock(int nColumns);
    Clas3CellBlock(const Clas3CellBlock&) = delete;
    Clas3CellBlock& operator=(const Clas3CellBlock&) = delete;
    ~Clas3CellBlock();

    int GetColumnCount() const { return m_nColumns; }
    INT_PTR GetRowCount() const { return static_cast<INT_PTR>(m_nRows); }
    std::string_view GetCell(INT_PTR nRow, int nColumn) const;
    // Calls f(row, text) for every row of one column, in row order. Reading a column cell by cell
    // takes a cache miss on the text of every row, as the rows lie one after the other; this walk
    // asks for the cells of rows further on while it hands out the current one, which reads a
    // whole column two to three times faster.
    template <class F> void ForEachCell(int nColumn, F&& f) const;

    // Room for a row of at most nMaxLength bytes; the reader writes the row there, then commits it
    // with the end offset of each cell (cells are separated by exactly one delimiter byte, the
    // last end is the row's length). pEnds holds GetColumnCount() entries.
    char* ReserveRow(size_t nMaxLength);
    void CommitRow(const uint32_t* pEnds);
    // The rows still to come take about nBytes of the file at most (the rest of the file). The
    // block then sets aside room for their offsets once, instead of doubling its arrays as they
    // fill: while an array moves to twice its size, the old one and the new one are both held.
    // Room set aside and never written takes no memory.
    void ExpectBytes(size_t nBytes) { m_nBytesAhead = nBytes; }
    // Returns unused reserved storage once the block is complete.
    void ShrinkToFit();
    // About how many bytes the block holds (texts, offsets, bookkeeping).
    size_t GetBytes() const;

private:
    template <class T> using LargeVector = std::vector<T, Clas3LargeAllocator<T>>;
    // Where each row's cells end within the row, and (for more than one column) each row's
    // length, at one width. A single column's ends are its rows' lengths.
    template <class T> struct Offsets
    {
        using End = T;
        using Length = T;
        static constexpr bool kSpans = false;
        LargeVector<T> ends;    // GetColumnCount() per row
        LargeVector<T> lengths; // one per row, only with more than one column
    };
    // Rows of 64 KB or more made of short cells (array and spectral logs of thousands of values a
    // row): four bytes a cell would cost twice their text. The cells of a row are taken in spans
    // of kCells; each row keeps where each span starts, each cell where it ends from its span's
    // start, in one byte (spans of 16 cells, while every span of every row is under 256 bytes) or
    // two (spans of 64, under 64 KB).
    template <class T, size_t G> struct SpanOffsets
    {
        using End = T;
        using Length = uint32_t;
        static constexpr bool kSpans = true;
        static constexpr size_t kCells = G;
        LargeVector<T> ends;           // GetColumnCount() per row
        LargeVector<uint32_t> lengths; // one per row
        LargeVector<uint32_t> starts;  // SpansPerRow() per row
    };
    using ShortSpans = SpanOffsets<uint8_t, 16>;
    using LongSpans = SpanOffsets<uint16_t, 64>;
    // A run of rows lying one after the other in one chunk of the arena: at most kGroupRows, fewer
    // where a chunk ends or after a row kept aside. Only the first row's place is kept; the rows
    // after it are found by adding up lengths. That keeps a block of short rows ("1" under a
    // single curve) near the size of its text: a pointer per row would cost four times the text.
    struct Group
    {
        size_t nFirstRow;
        const char* pStart;
    };
    static constexpr size_t kGroupRows = 64;

    template <class O> size_t SpansPerRow() const
    {
        return (static_cast<size_t>(m_nColumns) + O::kCells - 1) / O::kCells;
    }
    template <class O> const typename O::Length* LengthsOf(const O& offsets) const;
    template <class O> const char* RowStart(const O& offsets, size_t nRow) const;
    template <class O> void AbsoluteEnds(const O& offsets, size_t nRow, uint32_t* pEnds) const;
    template <class O, class F> void WalkColumn(const O& offsets, int nColumn, F&& f) const;
    template <class O> void Append(O& offsets, const uint32_t* pEnds);
    template <class V> void MakeRoom(V& v, size_t nMore, size_t nPerRow) const;
    template <class O> void MakeRowRoom(O& offsets);
    template <class O> void AppendPlaceholder(O& offsets);
    template <class O> bool SpansFit(const uint32_t* pEnds) const;
    template <class O> bool Holds(const uint32_t* pEnds) const;
    template <class O> bool AllRowsFit(const uint32_t* pEnds) const;
    bool Fits(const uint32_t* pEnds) const;
    void Widen(const uint32_t* pEnds);
    template <class To> void ConvertTo();
    const uint32_t* AsideEnds(size_t nAside) const
    {
        return m_asideEnds.data() + nAside * static_cast<size_t>(m_nColumns);
    }

    int m_nColumns;
    size_t m_nRows = 0;
    // Offsets are as narrow as the rows allow: one byte while every row is shorter than 256
    // bytes, two below 64 KB, spans for longer rows of short cells, four beyond. A row longer
    // than m_nMaxRowLength may need a wider layout.
    std::variant<Offsets<uint8_t>, Offsets<uint16_t>, ShortSpans, LongSpans, Offsets<uint32_t>>
        m_offsets;
    size_t m_nMaxRowLength = std::numeric_limits<uint8_t>::max();
    // Rows the layout cannot hold, kept aside while they are few (see CommitRow): a single row of
    // long cells would otherwise widen the offsets of every row. In row order: the rows, and the
    // end of each of their cells in four bytes, GetColumnCount() per row. Their places in the
    // layout are there but hold nothing; each ends its group, so its length is never needed.
    std::vector<size_t> m_asideRows;
    LargeVector<uint32_t> m_asideEnds;
    LargeVector<Group> m_groups;
    // Groups that were closed with fewer than kGroupRows rows, whatever cut them short: with it
    // the search for a row's group is bounded by the groups themselves (see RowStart).
    size_t m_nShortGroups = 0;
    struct Chunk
    {
        char* p;
        size_t size;
    };
    // The arena: rows never move once written. Chunks double in size, so a block of one short row
    // costs a few dozen bytes and a block of a gigabyte a few dozen chunks.
    std::vector<Chunk> m_chunks;
    // A chunk was begun since the last group started: the next row starts a group. Told by the
    // chunk itself, not by the free place standing on the chunk's start, which a row of no bytes
    // leaves there.
    bool m_bChunkBegun = false;
    char* m_pFree = nullptr;
    size_t m_nFree = 0;
    size_t m_nNextChunk = 64;
    // See ExpectBytes: the bytes of the file the block's rows may still take, and those its rows
    // took so far (each row and its line end), from which the rows to come are reckoned.
    size_t m_nBytesAhead = 0;
    size_t m_nRowBytes = 0;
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

template <class O> const typename O::Length* Clas3CellBlock::LengthsOf(const O& offsets) const
{
    if constexpr (O::kSpans)
        return offsets.lengths.data();
    else
        return m_nColumns == 1 ? offsets.ends.data() : offsets.lengths.data();
}

template <class F> void Clas3CellBlock::ForEachCell(int nColumn, F&& f) const
{
    std::visit([&](const auto& offsets) { WalkColumn(offsets, nColumn, f); }, m_offsets);
}

template <class O, class F>
void Clas3CellBlock::WalkColumn(const O& offsets, int nColumn, F&& f) const
{
    // Where each row starts is worked out kAhead rows before its turn, from the row lengths alone
    // (which lie one after the other and stream in by themselves); the text of the row's cell is
    // asked for then, so it is in the cache when the walk reaches it.
    constexpr size_t kAhead = 32;
    constexpr size_t kRing = 2 * kAhead;
    const size_t nRows = m_nRows;
    if (nRows == 0)
        return;
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    const size_t nColumnAt = static_cast<size_t>(nColumn);
    const typename O::Length* const pLengths = LengthsOf(offsets);
    // Row r's cell ends at pEnds[r * nColumns] (from its span's start with spans); it begins one
    // byte after pPrevious[r * nColumns], or where its span starts (the row's start without spans)
    // when it opens the span.
    const typename O::End* const pEnds = offsets.ends.data() + nColumnAt;
    const typename O::End* const pPrevious = nColumn == 0 ? pEnds : pEnds - 1;
    bool bOpensSpan = nColumn == 0;
    const uint32_t* pStarts = nullptr;
    size_t nSpans = 0;
    if constexpr (O::kSpans)
    {
        nSpans = SpansPerRow<O>();
        pStarts = offsets.starts.data() + nColumnAt / O::kCells;
        bOpensSpan = nColumnAt % O::kCells == 0;
    }
    auto spanStart = [&](size_t nRow) -> size_t
    {
        if constexpr (O::kSpans)
            return pStarts[nRow * nSpans];
        else
            return 0;
    };
    auto begin = [&](size_t nRow) -> size_t
    {
        return spanStart(nRow) +
               (bOpensSpan ? 0 : static_cast<size_t>(pPrevious[nRow * nColumns]) + 1);
    };
    auto end = [&](size_t nRow) -> size_t
    { return spanStart(nRow) + static_cast<size_t>(pEnds[nRow * nColumns]); };

    const char* starts[kRing];
    size_t nAhead = 0;    // the next row whose start is worked out
    size_t nGroup = 0;    // its group
    size_t nGroupEnd = 0; // the first row of the group after it
    const char* pNext = nullptr;
    auto lookAhead = [&]()
    {
        if (nAhead == nGroupEnd)
        {
            pNext = m_groups[nGroup].pStart;
            nGroupEnd = ++nGroup < m_groups.size() ? m_groups[nGroup].nFirstRow : nRows;
        }
        if (nAhead + kAhead < nRows)
        {
            __builtin_prefetch(pEnds + (nAhead + kAhead) * nColumns);
            if constexpr (O::kSpans)
                __builtin_prefetch(pStarts + (nAhead + kAhead) * nSpans);
        }
        __builtin_prefetch(pNext + begin(nAhead));
        __builtin_prefetch(pNext + end(nAhead));
        starts[nAhead % kRing] = pNext;
        pNext += pLengths[nAhead];
        ++nAhead;
    };
    for (size_t i = 0; i < kAhead && nAhead < nRows; ++i)
        lookAhead();
    // The next row kept aside, whose cells end where m_asideEnds says.
    size_t nAside = 0;
    size_t nNextAside = m_asideRows.empty() ? nRows : m_asideRows[0];
    for (size_t nRow = 0; nRow < nRows; ++nRow)
    {
        if (nAhead < nRows)
            lookAhead();
        size_t nBegin;
        size_t nEnd;
        if (nRow == nNextAside) [[unlikely]]
        {
            const uint32_t* pAside = AsideEnds(nAside);
            nBegin = nColumn == 0 ? 0 : static_cast<size_t>(pAside[nColumn - 1]) + 1;
            nEnd = pAside[nColumn];
            nNextAside = ++nAside < m_asideRows.size() ? m_asideRows[nAside] : nRows;
        }
        else
        {
            nBegin = begin(nRow);
            nEnd = end(nRow);
        }
        f(static_cast<INT_PTR>(nRow),
          std::string_view(starts[nRow % kRing] + nBegin, nEnd - nBegin));
    }
}

struct Clas3Column
{
    CString m_strDataSection;       // data section name, lower case
    CString m_strDefinitionSection; // section of the definition the column is bound to
    CString m_strMnem;              // MNEM of that definition
    Clas3ColumnValues m_values;
};
