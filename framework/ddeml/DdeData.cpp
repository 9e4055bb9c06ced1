// Data handles: byte blocks with their format and item, checked against a table of live handles so
// a stale or doubly freed handle is refused instead of touching freed memory.

#include "framework/ddeml/DdeInternal.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{
struct DataBlock
{
    DWORD idInst;
    UINT wFmt;
    HSZ hszItem; // holds a reference while the block lives
    bool bAppOwned;
    std::vector<BYTE> bytes;
};

std::unordered_set<DataBlock*>& LiveBlocks()
{
    // Never destroyed: the application object, a global made before this, ends its DDE server in
    // its destructor after main has returned.
    static auto* pBlocks = new std::unordered_set<DataBlock*>;
    return *pBlocks;
}

DataBlock* BlockOf(HDDEDATA hData)
{
    auto* p = reinterpret_cast<DataBlock*>(hData);
    return LiveBlocks().count(p) ? p : nullptr;
}

HDDEDATA NewBlock(DWORD idInst, const BYTE* pSrc, size_t cb, HSZ hszItem, UINT wFmt, bool bAppOwned)
{
    auto* p = new DataBlock{idInst, wFmt, hszItem, bAppOwned, {}};
    p->bytes.reserve(std::max<size_t>(cb, 1)); // DdeAccessData never gives NULL for empty data
    if (pSrc)
        p->bytes.assign(pSrc, pSrc + cb);
    else
        p->bytes.assign(cb, 0);
    if (hszItem)
        DdeKeepStringHandle(idInst, hszItem);
    LiveBlocks().insert(p);
    return reinterpret_cast<HDDEDATA>(p);
}
} // namespace

namespace ddeml_detail
{
HDDEDATA MakeData(DWORD idInst, const void* pData, size_t cb, HSZ hszItem, UINT wFmt)
{
    return NewBlock(idInst, static_cast<const BYTE*>(pData), cb, hszItem, wFmt, false);
}

bool DataBytes(HDDEDATA hData, std::string& rBytes)
{
    DataBlock* p = BlockOf(hData);
    if (!p)
        return false;
    rBytes.assign(reinterpret_cast<const char*>(p->bytes.data()), p->bytes.size());
    return true;
}

bool IsDataAppOwned(HDDEDATA hData)
{
    DataBlock* p = BlockOf(hData);
    return p && p->bAppOwned;
}
} // namespace ddeml_detail

// The block holds cb bytes copied from pSrc + cbOff; with no source it holds cb zero bytes for the
// caller to fill through DdeAccessData.
HDDEDATA DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem,
                             UINT wFmt, UINT afCmd)
{
    if (!ddeml_detail::IsInstance(idInst))
        return nullptr;
    return NewBlock(idInst, pSrc ? pSrc + cbOff : nullptr, cb, hszItem, wFmt,
                    (afCmd & HDATA_APPOWNED) != 0);
}

LPBYTE DdeAccessData(HDDEDATA hData, DWORD* pcbDataSize)
{
    DataBlock* p = BlockOf(hData);
    if (!p)
        return nullptr;
    if (pcbDataSize)
        *pcbDataSize = static_cast<DWORD>(p->bytes.size());
    return p->bytes.data();
}

BOOL DdeUnaccessData(HDDEDATA hData)
{
    return BlockOf(hData) ? TRUE : FALSE;
}

BOOL DdeFreeDataHandle(HDDEDATA hData)
{
    DataBlock* p = BlockOf(hData);
    if (!p)
        return FALSE;
    LiveBlocks().erase(p);
    if (p->hszItem)
        DdeFreeStringHandle(p->idInst, p->hszItem);
    delete p;
    return TRUE;
}

// With no destination: the size of the data. Otherwise copies at most cbMax bytes from cbOff on.
DWORD DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff)
{
    DataBlock* p = BlockOf(hData);
    if (!p)
        return 0;
    DWORD size = static_cast<DWORD>(p->bytes.size());
    if (!pDst)
        return size;
    if (cbOff >= size)
        return 0;
    DWORD n = std::min(cbMax, size - cbOff);
    std::memcpy(pDst, p->bytes.data() + cbOff, n);
    return n;
}
