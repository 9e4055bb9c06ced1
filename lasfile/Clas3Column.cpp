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

Clas3CellBlock::~Clas3CellBlock()
{
    for (const Chunk& chunk : m_chunks)
        Clas3LargeAllocator<char>().deallocate(chunk.p, chunk.size);
}

Clas3CellBlock::Clas3CellBlock(int nColumns) : m_nColumns(nColumns > 0 ? nColumns : 1) {}

std::string_view Clas3CellBlock::GetCell(INT_PTR nRow, int nColumn) const
{
    assert(nRow >= 0 && nRow < GetRowCount() && nColumn >= 0 && nColumn < m_nColumns);
    size_t row = static_cast<size_t>(nRow);
    size_t begin = nColumn == 0 ? 0 : CellEnd(row, nColumn - 1) + 1;
    return std::string_view(m_rows[row] + begin, CellEnd(row, nColumn) - begin);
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

void Clas3CellBlock::CommitRow(const uint32_t* pEnds)
{
    size_t length = pEnds[m_nColumns - 1];
    assert(length <= m_nFree);
    if (!m_bWide && length > std::numeric_limits<uint16_t>::max())
        Widen();
    m_rows.push_back(m_pFree);
    if (m_bWide)
        m_ends32.insert(m_ends32.end(), pEnds, pEnds + m_nColumns);
    else
        for (int i = 0; i < m_nColumns; ++i)
            m_ends16.push_back(static_cast<uint16_t>(pEnds[i]));
    m_pFree += length;
    m_nFree -= length;
}

void Clas3CellBlock::Widen()
{
    // Rare: a row longer than 64 KB. The whole block switches to 32-bit offsets.
    m_ends32.reserve(std::max(m_ends16.capacity(), m_ends16.size() + m_nColumns));
    m_ends32.assign(m_ends16.begin(), m_ends16.end());
    LargeVector<uint16_t>().swap(m_ends16);
    m_bWide = true;
}
