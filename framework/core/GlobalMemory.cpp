/*
 * Each handle points at a heap GlobalBlock header, and the header points at bytes in a separate
 * allocation. GlobalReAlloc can therefore move the bytes while the handle stays the same.
 * GlobalLock hands out the bytes and counts a lock, and GlobalUnlock counts one down. GlobalFree
 * releases the bytes and then the header.
 */
#include "framework/core/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// The handle points at this header; the bytes live in their own allocation so they may move.
struct GlobalBlock
{
    unsigned char* pData = nullptr;
    size_t nSize = 0;
    int nLocks = 0;
};
} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, size_t nBytes)
{
    auto* pBlock = new (std::nothrow) GlobalBlock;
    if (!pBlock)
        return nullptr;
    // A zero-byte block keeps pData null, so GlobalLock returns nullptr for it while GlobalSize
    // reports 0.
    if (nBytes > 0)
    {
        pBlock->pData = static_cast<unsigned char*>(
            (uFlags & GMEM_ZEROINIT) ? std::calloc(nBytes, 1) : std::malloc(nBytes));
        if (!pBlock->pData)
        {
            delete pBlock;
            return nullptr;
        }
    }
    pBlock->nSize = nBytes;
    return pBlock;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t nBytes, UINT uFlags)
{
    auto* pBlock = static_cast<GlobalBlock*>(hMem);
    if (!pBlock)
        return nullptr;
    // Shrinking to zero frees the bytes but keeps the header, so the handle stays valid and a
    // later grow starts from realloc(nullptr, n).
    if (nBytes == 0)
    {
        std::free(pBlock->pData);
        pBlock->pData = nullptr;
        pBlock->nSize = 0;
        return hMem;
    }
    auto* pNew = static_cast<unsigned char*>(std::realloc(pBlock->pData, nBytes));
    // A failed realloc leaves the old bytes in place, so the block is unchanged.
    if (!pNew)
        return nullptr;
    // Only the grown tail is zeroed: growing 10 bytes to 16 clears bytes 10 to 15.
    if ((uFlags & GMEM_ZEROINIT) && nBytes > pBlock->nSize)
        std::memset(pNew + pBlock->nSize, 0, nBytes - pBlock->nSize);
    pBlock->pData = pNew;
    pBlock->nSize = nBytes;
    return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    auto* pBlock = static_cast<GlobalBlock*>(hMem);
    if (!pBlock || !pBlock->pData)
        return nullptr;
    ++pBlock->nLocks;
    return pBlock->pData;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    auto* pBlock = static_cast<GlobalBlock*>(hMem);
    if (!pBlock || pBlock->nLocks == 0)
        return FALSE;
    // TRUE while locks remain: after two locks, the first unlock gives TRUE and the next gives
    // FALSE.
    return --pBlock->nLocks > 0;
}

size_t GlobalSize(HGLOBAL hMem)
{
    auto* pBlock = static_cast<GlobalBlock*>(hMem);
    return pBlock ? pBlock->nSize : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    auto* pBlock = static_cast<GlobalBlock*>(hMem);
    if (!pBlock)
        return nullptr;
    std::free(pBlock->pData);
    delete pBlock;
    return nullptr;
}
