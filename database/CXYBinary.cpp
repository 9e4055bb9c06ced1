/*
 * Implements CXYBinary's point storage on a movable global block that each access locks only for
 * its own span through CBlockLock. m_dwDataLength counts the bytes of the points in use, and
 * GetPointCount derives the count from it. AddPoint grows the block in place by m_dwGrowBy.
 * InsertPoint builds a new block of exactly the used bytes plus one point and swaps it in.
 * FindPoint's binary search is what ReplacePoint and InsertPoint use to keep x order.
 */
#include "database/CXYBinary.h"

#include "framework/core/CException.h"

#include <cstring>
#include <utility>

namespace
{
// One point is two doubles: x at offset 0 and y at offset 8.
constexpr DWORD kPointSize = 16;

// Locks a block for the duration of one access.
class CBlockLock
{
public:
    // A NULL handle gives a NULL pointer, so callers test Get() rather than the handle.
    explicit CBlockLock(HGLOBAL h)
        : m_h(h), m_p(h ? static_cast<unsigned char*>(GlobalLock(h)) : nullptr)
    {
    }
    ~CBlockLock()
    {
        // Only a successful lock is undone, so a failed GlobalLock is never paired with an unlock.
        if (m_p)
            GlobalUnlock(m_h);
    }
    CBlockLock(const CBlockLock&) = delete;
    CBlockLock& operator=(const CBlockLock&) = delete;
    unsigned char* Get() const { return m_p; }

private:
    HGLOBAL m_h;
    unsigned char* m_p;
};

// memcpy reads a double at any byte offset with no alignment or aliasing requirement.
double ReadDouble(const unsigned char* p)
{
    double d;
    std::memcpy(&d, p, sizeof(d));
    return d;
}

void WriteDouble(unsigned char* p, double d)
{
    std::memcpy(p, &d, sizeof(d));
}
} // namespace

BOOL NearlyEqual(double a, double b)
{
    // The tolerance is absolute. 1000.0 and 1000.00000000001 differ by 1e-11 and count as equal;
    // 0.0 and 1e-10 do not.
    return (a > b ? a - b : b - a) < 5e-11;
}

CXYBinary::CXYBinary()
{
    // A failed allocation leaves no block; every later growth then reports FALSE.
    m_hData = GlobalAlloc(GHND, kPointSize);
    m_dwDataLength = 0;
}

CXYBinary::~CXYBinary()
{
    FreeData();
}

CXYBinary& CXYBinary::operator=(const CXYBinary& other)
{
    if (this == &other)
        return *this;
    // The former points are released before the new allocation is tried, which is why a failure
    // below leaves this object empty.
    FreeData();
    m_dwGrowBy = other.m_dwGrowBy;
    m_dwDataLength = other.m_dwDataLength;
    if (!other.m_hData)
        return *this;
    m_hData = GlobalAlloc(GHND, other.m_dwDataLength);
    if (!m_hData)
    {
        m_dwDataLength = 0;
        AfxThrowMemoryException();
    }
    if (other.m_dwDataLength > 0)
    {
        CBlockLock source(other.m_hData);
        CBlockLock target(m_hData);
        if (source.Get() && target.Get())
            std::memcpy(target.Get(), source.Get(), other.m_dwDataLength);
    }
    return *this;
}

BOOL CXYBinary::AddPoint(double x, double y)
{
    if (!m_hData)
        return FALSE;
    const size_t nSize = GlobalSize(m_hData);
    // With the 16-byte block from the constructor, the first point fits (0 + 16 <= 16). The second
    // needs 32 bytes, so the block grows to 16 + 4096.
    if (nSize < static_cast<size_t>(m_dwDataLength) + kPointSize)
    {
        if (!GlobalReAlloc(m_hData, nSize + m_dwGrowBy, GHND))
            return FALSE;
    }
    CBlockLock lock(m_hData);
    if (!lock.Get())
        return FALSE;
    WriteDouble(lock.Get() + m_dwDataLength, x);
    WriteDouble(lock.Get() + m_dwDataLength + 8, y);
    m_dwDataLength += kPointSize;
    return TRUE;
}

void CXYBinary::FreeData()
{
    // The handle and length are cleared only when GlobalFree reports success by returning NULL.
    if (m_hData && GlobalFree(m_hData) == nullptr)
    {
        m_hData = nullptr;
        m_dwDataLength = 0;
    }
}

double CXYBinary::GetCoordinate(int nIndex, int nOffset) const
{
    // Out-of-range indexes and a missing block both yield 0.0, which a caller cannot tell from a
    // stored 0.0.
    if (nIndex < 0 || nIndex >= GetPointCount() || !m_hData)
        return 0.0;
    CBlockLock lock(m_hData);
    if (!lock.Get())
        return 0.0;
    return ReadDouble(lock.Get() + static_cast<size_t>(nIndex) * kPointSize + nOffset);
}

double CXYBinary::GetX(int nIndex) const
{
    return GetCoordinate(nIndex, 0);
}
double CXYBinary::GetY(int nIndex) const
{
    return GetCoordinate(nIndex, 8);
}

int CXYBinary::FindPoint(double dValue, const CString& strOp, BOOL bSearchX) const
{
    if (m_dwDataLength < kPointSize || !m_hData)
        return -1;
    const int nCount = GetPointCount();
    const int nOffset = bSearchX ? 0 : 8;
    CBlockLock lock(m_hData);
    if (!lock.Get())
        return -1;
    auto probeAt = [&](int i)
    { return ReadDouble(lock.Get() + static_cast<size_t>(i) * kPointSize + nOffset); };
    int nLow = 0;
    int nHigh = nCount - 1;
    int nMid = 0;
    double dProbe = 0.0;
    while (nLow <= nHigh)
    {
        nMid = nLow + (nHigh - nLow) / 2;
        dProbe = probeAt(nMid);
        if (NearlyEqual(dValue, dProbe))
        {
            // Any operator containing "=" ("=", "<=", ">=") accepts the match itself before the
            // strict operators are considered.
            if (strOp.Find('=') >= 0)
                return nMid;
            if (strOp == "<")
                return nMid - 1;
            if (strOp == ">")
                return nMid + 1 < nCount ? nMid + 1 : -1;
            return -1;
        }
        if (dValue > dProbe)
            nLow = nMid + 1;
        else
            nHigh = nMid - 1;
    }
    // After a miss, nMid is the last probed point, which sits next to where dValue would go. For x
    // = 1, 2, 3 and value 2.5, the last probe is 3 (nMid 2), so "<=" returns 1 and ">=" returns 2.
    // For value 4 with ">", nMid + 1 equals the count, so the result is -1.
    if (dProbe > dValue)
    {
        if (strOp.Find('>') >= 0)
            return nMid;
        if (strOp.Find('<') >= 0)
            return nMid - 1;
        return -1;
    }
    if (strOp.Find('<') >= 0)
        return nMid;
    if (strOp.Find('>') >= 0)
        return nMid + 1 < nCount ? nMid + 1 : -1;
    return -1;
}

BOOL CXYBinary::ReplacePoint(double x, double y)
{
    const int nIndex = FindPoint(x, "=", TRUE);
    if (nIndex < 0)
        return FALSE;
    CBlockLock lock(m_hData);
    if (!lock.Get())
        return FALSE;
    // x is written as well, so the stored x takes the new value even when it differed within the
    // tolerance.
    WriteDouble(lock.Get() + static_cast<size_t>(nIndex) * kPointSize, x);
    WriteDouble(lock.Get() + static_cast<size_t>(nIndex) * kPointSize + 8, y);
    return TRUE;
}

BOOL CXYBinary::InsertPoint(double x, double y)
{
    if (ReplacePoint(x, y))
        return TRUE;
    // ReplacePoint has just failed, so there is no match and "<=" yields the last point below, or
    // -1 when x is below all points or there are none.
    const int nBefore = FindPoint(x, "<=", TRUE); // the last point below x, or -1
    HGLOBAL hNew = GlobalAlloc(GHND, static_cast<size_t>(m_dwDataLength) + kPointSize);
    if (!hNew)
        return FALSE;
    {
        CBlockLock target(hNew);
        // For x = 1, 3 and a new x of 2, nBefore is 0 and nHead is 16. The first point is copied,
        // the new one is written at byte 16, and the point with x = 3 moves to byte 32.
        const size_t nHead = static_cast<size_t>(nBefore + 1) * kPointSize;
        if (m_dwDataLength > 0 && m_hData)
        {
            CBlockLock source(m_hData);
            std::memcpy(target.Get(), source.Get(), nHead);
            std::memcpy(target.Get() + nHead + kPointSize, source.Get() + nHead,
                        m_dwDataLength - nHead);
        }
        WriteDouble(target.Get() + nHead, x);
        WriteDouble(target.Get() + nHead + 8, y);
    }
    // The old block is freed only after the new one is filled, so a failed allocation above leaves
    // the former points intact.
    if (m_hData)
        GlobalFree(m_hData);
    m_hData = hNew;
    m_dwDataLength += kPointSize;
    return TRUE;
}

BOOL CXYBinary::IsSorted(BOOL bAscending) const
{
    const int nCount = GetPointCount();
    if (nCount < 2)
        return TRUE;
    for (int i = 0; i + 1 < nCount; ++i)
    {
        const double x = GetX(i);
        const double xNext = GetX(i + 1);
        // The comparison is not strict: equal neighbouring x values still count as sorted.
        if (bAscending ? x > xNext : x < xNext)
            return FALSE;
    }
    return TRUE;
}

void CXYBinary::SetOrder(BOOL bAscending)
{
    const int nCount = GetPointCount();
    if (nCount < 2)
        return;
    const double x0 = GetX(0);
    const double x1 = GetX(1);
    // Only the first two points decide. The sequence 3, 2, 1 is reversed for ascending, while 1,
    // 3, 2 is left as it is.
    if (bAscending ? x1 > x0 : x0 > x1)
        return;
    CBlockLock lock(m_hData);
    if (!lock.Get())
        return;
    unsigned char* p = lock.Get();
    for (int i = 0, j = nCount - 1; i < j; ++i, --j)
    {
        unsigned char tmp[kPointSize];
        std::memcpy(tmp, p + static_cast<size_t>(i) * kPointSize, kPointSize);
        std::memcpy(p + static_cast<size_t>(i) * kPointSize,
                    p + static_cast<size_t>(j) * kPointSize, kPointSize);
        std::memcpy(p + static_cast<size_t>(j) * kPointSize, tmp, kPointSize);
    }
}
