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
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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
    size_t bytes = sizeof(*this) + m_chunks.capacity() * sizeof(Chunk) +
                   m_groups.size() * sizeof(Group) +
                   m_nRows * static_cast<size_t>(m_nColumns + (m_nColumns > 1 ? 1 : 0)) * Width();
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

template <class T> const char* Clas3CellBlock::RowStart(size_t nRow) const
{
    // The group holding the row, then the lengths of the rows before it in the group. A group
    // holds at most kGroupRows rows and only a new chunk cuts one short, so the row's group lies
    // between nRow / kGroupRows and as many groups after it as there are chunks.
    const size_t nLow = nRow / kGroupRows;
    const size_t nHigh = std::min(m_groups.size(), nLow + m_chunks.size() + 1);
    auto at = std::upper_bound(m_groups.begin() + static_cast<ptrdiff_t>(nLow),
                               m_groups.begin() + static_cast<ptrdiff_t>(nHigh), nRow,
                               [](size_t r, const Group& g) { return r < g.nFirstRow; });
    const Group& group = *(at - 1);
    const T* pLengths = Lengths<T>();
    const char* p = group.pStart;
    for (size_t r = group.nFirstRow; r < nRow; ++r)
        p += pLengths[r];
    return p;
}

template <class T> std::string_view Clas3CellBlock::FindCell(size_t nRow, int nColumn) const
{
    const T* pRowEnds = OffsetsOf<T>().ends.data() + nRow * static_cast<size_t>(m_nColumns);
    const size_t nBegin = nColumn == 0 ? 0 : static_cast<size_t>(pRowEnds[nColumn - 1]) + 1;
    return std::string_view(RowStart<T>(nRow) + nBegin,
                            static_cast<size_t>(pRowEnds[nColumn]) - nBegin);
}

std::string_view Clas3CellBlock::GetCell(INT_PTR nRow, int nColumn) const
{
    assert(nRow >= 0 && nRow < GetRowCount() && nColumn >= 0 && nColumn < m_nColumns);
    return std::visit(
        [&](const auto& offsets)
        {
            using T = typename std::decay_t<decltype(offsets)>::Value;
            return FindCell<T>(static_cast<size_t>(nRow), nColumn);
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
        m_nFree = size;
        m_nNextChunk = std::min(kMaxChunk, size * 2);
    }
    return m_pFree;
}

namespace
{
// Makes room for nMore elements, growing the way push_back does.
template <class V> void MakeRoom(V& v, size_t nMore)
{
    if (v.capacity() - v.size() < nMore)
        v.reserve(std::max(v.size() + nMore, 2 * v.capacity()));
}
} // namespace

template <class T> void Clas3CellBlock::Append(Offsets<T>& offsets, const uint32_t* pEnds)
{
    const size_t nColumns = static_cast<size_t>(m_nColumns);
    // Room first, so a failed allocation leaves the block as it was.
    MakeRoom(offsets.ends, nColumns);
    if (nColumns > 1)
        MakeRoom(offsets.lengths, 1);
    for (size_t i = 0; i < nColumns; ++i)
        offsets.ends.push_back(static_cast<T>(pEnds[i]));
    if (nColumns > 1)
        offsets.lengths.push_back(static_cast<T>(pEnds[nColumns - 1]));
}

void Clas3CellBlock::CommitRow(const uint32_t* pEnds)
{
    const size_t length = pEnds[m_nColumns - 1];
    assert(length <= m_nFree);
    if (Width() < sizeof(uint32_t) && length >> (8 * Width()) != 0)
        Widen(length);
    // A row that starts a chunk starts a group too: a group's rows lie one after the other.
    const bool bNewGroup = m_groups.empty() ||
                           (!m_chunks.empty() && m_pFree == m_chunks.back().p) ||
                           m_nRows - m_groups.back().nFirstRow == kGroupRows;
    if (bNewGroup)
        MakeRoom(m_groups, 1);
    std::visit([&](auto& offsets) { Append(offsets, pEnds); }, m_offsets);
    if (bNewGroup)
        m_groups.push_back({m_nRows, m_pFree});
    ++m_nRows;
    m_pFree += length;
    m_nFree -= length;
}

template <class To, class From>
Clas3CellBlock::Offsets<To> Clas3CellBlock::Wider(const Offsets<From>& narrow)
{
    Offsets<To> wide;
    wide.ends.reserve(std::max(narrow.ends.capacity(), narrow.ends.size() + 1));
    wide.ends.assign(narrow.ends.begin(), narrow.ends.end());
    wide.lengths.reserve(std::max(narrow.lengths.capacity(), narrow.lengths.size() + 1));
    wide.lengths.assign(narrow.lengths.begin(), narrow.lengths.end());
    return wide;
}

void Clas3CellBlock::Widen(size_t nLength)
{
    // Rare: the first row longer than the offsets reach so far. The whole block switches to
    // wider offsets; the narrow ones go once the wide ones hold everything.
    std::visit(
        [&](const auto& narrow)
        {
            if (nLength <= std::numeric_limits<uint16_t>::max())
                m_offsets = Wider<uint16_t>(narrow);
            else
                m_offsets = Wider<uint32_t>(narrow);
        },
        m_offsets);
}
