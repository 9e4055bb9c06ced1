#include "lasfile/Clas3Column.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <sys/mman.h>

namespace
{
constexpr size_t kMaxChunk = size_t(64) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = 4096;

size_t RoundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}
} // namespace

void* Clas3AllocateLarge(size_t nBytes)
{
    // Map one huge page more than needed so the start can sit on a huge-page boundary.
    size_t size = RoundUp(nBytes, kPage);
    size_t mapped = size + kHugePage;
    // Room set aside for rows still to come is not charged against the system's commit limit
    // until it is written.
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    char* b = static_cast<char*>(base);
    char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(b), kHugePage));
    if (aligned > b)
        munmap(b, static_cast<size_t>(aligned - b));
    char* tail = aligned + size;
    if (b + mapped > tail)
        munmap(tail, static_cast<size_t>(b + mapped - tail));
    madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

void Clas3FreeLarge(void* p, size_t nBytes)
{
    if (p)
        munmap(p, RoundUp(nBytes, kPage));
}

size_t Clas3TrimLarge(void* p, size_t nBytes, size_t nNewBytes)
{
    size_t keep = std::max(RoundUp(nNewBytes, kPage), Clas3LargeAllocator<char>::kThreshold);
    size_t size = RoundUp(nBytes, kPage);
    if (keep >= size)
        return nBytes;
    munmap(static_cast<char*>(p) + keep, size - keep);
    return keep;
}

void Clas3CellBlock::ShrinkToFit()
{
    // The last chunk of a large block was sized ahead of the rows; give back what they did not use.
    if (m_chunks.empty() || m_chunks.back().size < Clas3LargeAllocator<char>::kThreshold)
        return;
    Chunk& last = m_chunks.back();
    size_t used = static_cast<size_t>(m_pFree - last.p);
    last.size = Clas3TrimLarge(last.p, last.size, used);
    m_nFree = last.size - used;
}

size_t Clas3CellBlock::GetBytes() const
{
    size_t bytes =
        sizeof(*this) + m_chunks.capacity() * sizeof(Chunk) + m_groups.size() * sizeof(Group);
    std::visit(
        [&](const auto& offsets)
        {
            using O = std::decay_t<decltype(offsets)>;
            bytes += offsets.ends.size() * sizeof(typename O::End) +
                     offsets.lengths.size() * sizeof(typename O::Length);
            if constexpr (O::kSpans)
                bytes += offsets.starts.size() * sizeof(uint32_t);
        },
        m_offsets);
    bytes += m_asideRows.capacity() * sizeof(size_t) + m_asideEnds.size() * sizeof(uint32_t);
    for (const Chunk& chunk : m_chunks)
        bytes += chunk.size;
    // Pages past the last row of a large chunk are never touched.
    if (!m_chunks.empty() && m_chunks.back().size >= Clas3LargeAllocator<char>::kThreshold)
        bytes -= m_nFree;
    return bytes;
}

Clas3CellBlock::~Clas3CellBlock()
{
    for (const Chunk& chunk : m_chunks)
        Clas3LargeAllocator<char>().deallocate(chunk.p, chunk.size);
}

Clas3CellBlock::Clas3CellBlock(int nColumns) : m_nColumns(nColumns > 0 ? nColumns : 1) {}

template <class O> const char* Clas3CellBlock::RowStart(const O& offsets, size_t nRow) const
{
    // The group holding the row, then the lengths of the rows before it in the group. A group
    // holds at most kGroupRows rows, so the row's group is group nRow / kGroupRows or a later one.
    // The groups before it hold at most nRow rows, so at most nRow / kGroupRows of them are full:
    // its index is at most that plus the count of groups closed short.
    const size_t nLow = nRow / kGroupRows;
    const size_t nHigh = std::min(m_groups.size(), nLow + m_nShortGroups + 1);
    auto at = std::upper_bound(m_groups.begin() + static_cast<ptrdiff_t>(nLow),
                               m_groups.begin() + static_cast<ptrdiff_t>(nHigh), nRow,
                               [](size_t r, const Group& g) { return r < g.nFirstRow; });
    assert(at == m_groups.end() || at->nFirstRow > nRow);
    const Group& group = *(at - 1);
    const auto* pLengths = LengthsOf(offsets);
    const char* p = group.pStart;
    for (size_t r = group.nFirstRow; r < nRow; ++r)
        p += pLengths[r];
    return p;
}

std::string_view Clas3CellBlock::GetCell(INT_PTR nRow, int nColumn) const
{
    assert(nRow >= 0 && nRow < GetRowCount() && nColumn >= 0 && nColumn < m_nColumns);
    const size_t r = static_cast<size_t>(nRow);
    const size_t k = static_cast<size_t>(nColumn);
    return std::visit(
        [&](const auto& offsets)
        {
            using O = std::decay_t<decltype(offsets)>;
            const auto* pRowEnds = offsets.ends.data() + r * static_cast<size_t>(m_nColumns);
            size_t nStart = 0;
            bool bOpensSpan = k == 0;
            if constexpr (O::kSpans)
            {
                nStart = offsets.starts[r * SpansPerRow<O>() + k / O::kCells];
                bOpensSpan = k % O::kCells == 0;
            }
            const char* pRow = RowStart(offsets, r);
            if (!m_asideRows.empty()) [[unlikely]]
            {
                auto at = std::lower_bound(m_asideRows.begin(), m_asideRows.end(), r);
                if (at != m_asideRows.end() && *at == r)
                {
                    const uint32_t* pAside =
                        AsideEnds(static_cast<size_t>(at - m_asideRows.begin()));
                    const size_t nBegin = k == 0 ? 0 : static_cast<size_t>(pAside[k - 1]) + 1;
                    return std::string_view(pRow + nBegin, pAside[k] - nBegin);
                }
            }
            const size_t nBegin =
                nStart + (bOpensSpan ? 0 : static_cast<size_t>(pRowEnds[k - 1]) + 1);
            return std::string_view(pRow + nBegin,
                                    nStart + static_cast<size_t>(pRowEnds[k]) - nBegin);
        },
        m_offsets);
}

char* Clas3CellBlock::ReserveRow(size_t nMaxLength)
{
    if (nMaxLength > m_nFree)
    {
        size_t size = std::max(nMaxLength, m_nNextChunk);
        m_chunks.reserve(m_chunks.size() + 1);
        m_pFree = Clas3LargeAllocator<char>().allocate(size);
        m_chunks.push_back({m_pFree, size});
        m_bChunkBegun = true;
        m_nFree = size;
        m_nNextChunk = std::min(kMaxChunk, size * 2);
    }
    return m_pFree;
}

// Makes room for nMore elements of an array that holds nPerRow elements a row. A small array
// grows the way push_back does. A large one is given room for the rows the rest of the file may
// still hold, reckoned from the bytes a row took so far, with a margin: set aside, not written,
// that room costs nothing, and the array need not move again. An array not kept by row (nPerRow
// 0) always grows the way push_back does.
template <class V> void Clas3CellBlock::MakeRoom(V& v, size_t nMore, size_t nPerRow) const
{
    if (v.capacity() - v.size() >= nMore)
        return;
    size_t want = std::max(v.size() + nMore, 2 * v.capacity());
    using T = typename V::value_type;
    if (want * sizeof(T) >= Clas3LargeAllocator<T>::kThreshold && m_nRowBytes > 0 && nPerRow > 0)
    {
        const double rowsInAll = static_cast<double>(m_nRows) * static_cast<double>(m_nBytesAhead) /
                                 static_cast<double>(m_nRowBytes);
        const double expected = 1.25 * (rowsInAll + 1) * static_cast<double>(nPerRow);
        if (expected > static_cast<double>(want))
            want = static_cast<size_t>(expected);
    }
    v.reserve(want);
}

// Room for one more row in the layout, made before anything is added, so that a failed allocation
// leaves the block as it was.
template <class O> void Clas3CellBlock::MakeRowRoom(O& offsets)
{
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    MakeRoom(offsets.ends, nColumns, nColumns);
    if (nColumns > 1 || O::kSpans)
        MakeRoom(offsets.lengths, 1, 1);
    if constexpr (O::kSpans)
        MakeRoom(offsets.starts, SpansPerRow<O>(), SpansPerRow<O>());
}

template <class O> void Clas3CellBlock::Append(O& offsets, const uint32_t* pEnds)
{
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    MakeRowRoom(offsets);
    if constexpr (O::kSpans)
    {
        for (size_t i = 0; i < nColumns; i += O::kCells)
        {
            const uint32_t start = i == 0 ? 0 : pEnds[i - 1] + 1;
            offsets.starts.push_back(start);
            const size_t nLast = std::min(nColumns, i + O::kCells);
            for (size_t k = i; k < nLast; ++k)
                offsets.ends.push_back(static_cast<typename O::End>(pEnds[k] - start));
        }
        offsets.lengths.push_back(pEnds[nColumns - 1]);
    }
    else
    {
        for (size_t i = 0; i < nColumns; ++i)
            offsets.ends.push_back(static_cast<typename O::End>(pEnds[i]));
        if (nColumns > 1)
            offsets.lengths.push_back(static_cast<typename O::Length>(pEnds[nColumns - 1]));
    }
}

// The place of a row kept aside: as many entries as a row has, all zero, never read.
template <class O> void Clas3CellBlock::AppendPlaceholder(O& offsets)
{
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    MakeRowRoom(offsets);
    if constexpr (O::kSpans)
        offsets.starts.resize(offsets.starts.size() + SpansPerRow<O>());
    offsets.ends.resize(offsets.ends.size() + nColumns);
    if (nColumns > 1 || O::kSpans)
        offsets.lengths.push_back(0);
}

template <class O>
void Clas3CellBlock::AbsoluteEnds(const O& offsets, size_t nRow, uint32_t* pEnds) const
{
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    const auto* pRowEnds = offsets.ends.data() + nRow * nColumns;
    for (size_t k = 0; k < nColumns; ++k)
    {
        pEnds[k] = pRowEnds[k];
        if constexpr (O::kSpans)
            pEnds[k] += offsets.starts[nRow * SpansPerRow<O>() + k / O::kCells];
    }
}

template <class O> bool Clas3CellBlock::SpansFit(const uint32_t* pEnds) const
{
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    for (size_t i = 0; i < nColumns; i += O::kCells)
    {
        const uint32_t start = i == 0 ? 0 : pEnds[i - 1] + 1;
        const size_t nLast = std::min(nColumns, i + O::kCells) - 1;
        if (pEnds[nLast] - start > std::numeric_limits<typename O::End>::max())
            return false;
    }
    return true;
}

// Whether the layout O holds the row of pEnds.
template <class O> bool Clas3CellBlock::Holds(const uint32_t* pEnds) const
{
    if constexpr (O::kSpans)
        return SpansFit<O>(pEnds);
    else
        return pEnds[m_nColumns - 1] <= std::numeric_limits<typename O::End>::max();
}

// Whether the rows so far that are not kept aside and the row of pEnds all fit the span layout O.
template <class O> bool Clas3CellBlock::AllRowsFit(const uint32_t* pEnds) const
{
    if (!SpansFit<O>(pEnds))
        return false;
    std::vector<uint32_t> ends(static_cast<size_t>(m_nColumns));
    return std::visit(
        [&](const auto& offsets)
        {
            size_t nAside = 0;
            for (size_t r = 0; r < m_nRows; ++r)
            {
                if (nAside < m_asideRows.size() && m_asideRows[nAside] == r)
                {
                    ++nAside;
                    continue;
                }
                AbsoluteEnds(offsets, r, ends.data());
                if (!SpansFit<O>(ends.data()))
                    return false;
            }
            return true;
        },
        m_offsets);
}

// Whether the present layout holds the row of pEnds, which is longer than m_nMaxRowLength.
bool Clas3CellBlock::Fits(const uint32_t* pEnds) const
{
    return std::visit([&](const auto& offsets)
                      { return Holds<std::decay_t<decltype(offsets)>>(pEnds); },
                      m_offsets);
}

void Clas3CellBlock::CommitRow(const uint32_t* pEnds)
{
    const size_t length = pEnds[m_nColumns - 1];
    assert(length <= m_nFree);
    // A row the present layout cannot hold is kept aside, with four-byte ends of its own, while
    // no more than about one row in eight is: a few rows of long cells among many of short ones
    // then cost only what their own cells need, where a wider layout would cost every row of the
    // block. Once more rows need it, the block is widened as a whole, and takes in the rows kept
    // aside that the new layout holds.
    bool bAside = false;
    if (length > m_nMaxRowLength && !Fits(pEnds))
    {
        if (m_asideRows.size() < 1 + m_nRows / 8)
            bAside = true;
        else
            Widen(pEnds);
    }
    // The first row in a new chunk starts a group: a group's rows lie one after the other. A row
    // kept aside has no length in the layout, so the row after it starts a group as well.
    const bool bAfterAside = !m_asideRows.empty() && m_asideRows.back() + 1 == m_nRows;
    const bool bNewGroup = m_groups.empty() || bAfterAside || m_bChunkBegun ||
                           m_nRows - m_groups.back().nFirstRow == kGroupRows;
    if (bNewGroup)
        MakeRoom(m_groups, 1, 0);
    if (bAside)
    {
        const size_t nColumns = static_cast<size_t>(m_nColumns);
        MakeRoom(m_asideRows, 1, 0);
        MakeRoom(m_asideEnds, nColumns, 0);
        std::visit([&](auto& offsets) { AppendPlaceholder(offsets); }, m_offsets);
        m_asideRows.push_back(m_nRows);
        m_asideEnds.insert(m_asideEnds.end(), pEnds, pEnds + nColumns);
    }
    else
        std::visit([&](auto& offsets) { Append(offsets, pEnds); }, m_offsets);
    if (bNewGroup)
    {
        if (!m_groups.empty() && m_nRows - m_groups.back().nFirstRow < kGroupRows)
            ++m_nShortGroups;
        m_groups.push_back({m_nRows, m_pFree});
        m_bChunkBegun = false;
    }
    ++m_nRows;
    m_nRowBytes += length + 1;
    m_pFree += length;
    m_nFree -= length;
}

template <class To> void Clas3CellBlock::ConvertTo()
{
    // Every row so far is written again in the new layout; the old one goes once the new one
    // holds everything. A row kept aside that the new layout holds goes into it; the others stay.
    To wide;
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    std::vector<uint32_t> ends(nColumns);
    std::vector<size_t> asideRows;
    LargeVector<uint32_t> asideEnds;
    std::visit(
        [&](const auto& narrow)
        {
            wide.ends.reserve(narrow.ends.capacity());
            size_t nAside = 0;
            for (size_t r = 0; r < m_nRows; ++r)
            {
                if (nAside < m_asideRows.size() && m_asideRows[nAside] == r)
                {
                    const uint32_t* pAside = AsideEnds(nAside++);
                    if (Holds<To>(pAside))
                        Append(wide, pAside);
                    else
                    {
                        AppendPlaceholder(wide);
                        asideRows.push_back(r);
                        asideEnds.insert(asideEnds.end(), pAside, pAside + nColumns);
                    }
                    continue;
                }
                AbsoluteEnds(narrow, r, ends.data());
                Append(wide, ends.data());
            }
        },
        m_offsets);
    m_offsets = std::move(wide);
    m_asideRows = std::move(asideRows);
    m_asideEnds = std::move(asideEnds);
}

void Clas3CellBlock::Widen(const uint32_t* pEnds)
{
    // Rare: a row the present layout cannot hold, when too many are kept aside already. The
    // whole block switches to the narrowest wider layout that holds that row and every row not
    // kept aside.
    const size_t length = pEnds[m_nColumns - 1];
    const size_t nLayout = m_offsets.index();
    if (std::holds_alternative<Offsets<uint8_t>>(m_offsets) &&
        length <= std::numeric_limits<uint16_t>::max())
    {
        ConvertTo<Offsets<uint16_t>>();
        m_nMaxRowLength = std::numeric_limits<uint16_t>::max();
    }
    else if (m_nColumns > 1 && nLayout < 2 && AllRowsFit<ShortSpans>(pEnds))
    {
        // Any row may have a span of 256 bytes or more: each is checked.
        ConvertTo<ShortSpans>();
        m_nMaxRowLength = 0;
    }
    else if (m_nColumns > 1 && nLayout < 3 && AllRowsFit<LongSpans>(pEnds))
    {
        ConvertTo<LongSpans>();
        m_nMaxRowLength = std::numeric_limits<uint16_t>::max();
    }
    else
    {
        ConvertTo<Offsets<uint32_t>>();
        m_nMaxRowLength = std::numeric_limits<size_t>::max();
    }
}
