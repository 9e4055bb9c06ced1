#include "import/CurveImportCore.h"

#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "framework/core/CException.h"
#include "framework/core/GlobalMemory.h"
#include "framework/db/CDBException.h"
#include "framework/db/CDatabase.h"
#include "framework/db/CRecordset.h"
#include "lasfile/CLas3.h"
#include "lasfile/Clas3Column.h"
#include "lasfile/Clas3DataSection.h"
#include "lasfile/CFormattedNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <system_error>
#include <thread>

static_assert(sizeof(XYPoint) == 16, "a point is stored as two doubles, x first");

namespace
{
bool IsScanfBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Texts that from_chars reads differently from scanf (a hexadecimal number, a leading '+', a
// number too large or too small for a double) are rare in a LAS file; they take the slow way.
bool ReadNumberSlowly(std::string_view text, double& rValue)
{
    const std::string strCopy(text);
    return ScanDouble(strCopy.c_str(), rValue);
}

// The usual form of a LAS value, [-]digits[.digits] with at most 15 digits and no exponent, read
// exactly and without from_chars: the digits as an integer, divided by a power of ten. Both are
// exact doubles, so the division's one rounding gives the correctly rounded value, the one
// from_chars and scanf give. False for any other form, which the caller then reads in full.
bool ReadPlainDecimal(const char* p, const char* pEnd, double& rValue)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15; // below 2^53: every such integer is an exact double
    const bool bNegative = p < pEnd && *p == '-';
    if (bNegative)
        ++p;
    uint64_t nMantissa = 0;
    int nDigits = 0;
    int nFractionDigits = 0;
    auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') <= 9; };
    for (; p < pEnd && isDigit(*p) && nDigits <= kMaxDigits; ++p, ++nDigits)
        nMantissa = nMantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p < pEnd && *p == '.')
    {
        for (++p; p < pEnd && isDigit(*p) && nDigits <= kMaxDigits;
             ++p, ++nDigits, ++nFractionDigits)
            nMantissa = nMantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    if (nDigits == 0 || nDigits > kMaxDigits)
        return false;
    // An exponent, or a hexadecimal number read as its leading 0.
    if (p < pEnd && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'))
        return false;
    const double value = static_cast<double>(nMantissa) / kPowersOfTen[nFractionDigits];
    rValue = bNegative ? -value : value;
    return true;
}

bool ReadNumberWithoutCommas(std::string_view text, double& rValue)
{
    size_t nStart = 0;
    while (nStart < text.size() && IsScanfBlank(text[nStart]))
        ++nStart;
    const char* pBegin = text.data() + nStart;
    const char* pEnd = text.data() + text.size();
    if (pBegin == pEnd)
        return false;
    if (*pBegin == '+')
        return ReadNumberSlowly(text, rValue);
    if (ReadPlainDecimal(pBegin, pEnd, rValue))
        return true;
    double value = 0.0;
    const auto result = std::from_chars(pBegin, pEnd, value);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec != std::errc() || (result.ptr != pEnd && (*result.ptr == 'x' || *result.ptr == 'X')))
        return ReadNumberSlowly(text, rValue);
    rValue = value;
    return true;
}

// A new movable block for nPoints points (at least one, as a new value has), locked while it is
// filled; GiveTo hands it to a value in place of the value's own block.
class CPointBlock
{
public:
    explicit CPointBlock(size_t nPoints)
    {
        const size_t nBytes = std::max<size_t>(nPoints, 1) * sizeof(XYPoint);
        if (nBytes > std::numeric_limits<DWORD>::max())
            throw CMemoryException();
        m_hData = GlobalAlloc(GMEM_MOVEABLE, nBytes);
        if (!m_hData)
            throw CMemoryException();
        m_pData = static_cast<XYPoint*>(GlobalLock(m_hData));
    }
    ~CPointBlock()
    {
        if (m_hData)
        {
            GlobalUnlock(m_hData);
            GlobalFree(m_hData);
        }
    }
    CPointBlock(const CPointBlock&) = delete;
    CPointBlock& operator=(const CPointBlock&) = delete;

    XYPoint* Data() { return m_pData; }
    void GiveTo(CXYBinary& value, size_t nPoints)
    {
        GlobalUnlock(m_hData);
        value.FreeData();
        value.m_hData = m_hData;
        value.m_dwDataLength = static_cast<DWORD>(nPoints * sizeof(XYPoint));
        m_hData = nullptr;
    }

private:
    HGLOBAL m_hData = nullptr;
    XYPoint* m_pData = nullptr;
};

// The points of a value, locked while the object lives.
class CPointsView
{
public:
    explicit CPointsView(const CXYBinary& value) : m_hData(value.m_hData)
    {
        const auto nCount = static_cast<size_t>(value.GetPointCount());
        if (m_hData && nCount > 0)
            m_points = {static_cast<const XYPoint*>(GlobalLock(m_hData)), nCount};
    }
    ~CPointsView()
    {
        if (!m_points.empty())
            GlobalUnlock(m_hData);
    }
    CPointsView(const CPointsView&) = delete;
    CPointsView& operator=(const CPointsView&) = delete;

    std::span<const XYPoint> Points() const { return m_points; }

private:
    HGLOBAL m_hData;
    std::span<const XYPoint> m_points;
};

// Depths closer than this are one depth.
constexpr double kNearTolerance = 5e-11;

// NearlyEqual, inline: the merge asks it twice a point.
inline bool Near(double a, double b)
{
    return (a > b ? a - b : b - a) < kNearTolerance;
}

// The merge tells its progress every so many new points.
constexpr size_t kMergeProgressEvery = 4096;

// The merge itself, writing to pOut (room for every stored and new point); returns the count.
// sorted[n] is the n-th new point in depth order, given(n) its place in the given order.
template <class Given>
size_t MergeSorted(std::span<const XYPoint> stored, std::span<const XYPoint> sorted, Given given,
                   XYPoint* pOut, const std::function<void(size_t)>& onProgress)
{
    constexpr size_t kNoNewPoint = static_cast<size_t>(-1);
    size_t nOut = 0;
    size_t nLastGiven = kNoNewPoint; // place of the new point that pOut[nOut - 1] holds
    size_t s = 0;
    for (size_t n = 0; n < sorted.size(); ++n)
    {
        if (onProgress && n % kMergeProgressEvery == 0)
            onProgress(n);
        const XYPoint& point = sorted[n];
        const double x = point.x;
        // Stored points below the new one stay as they are.
        while (s < stored.size() && stored[s].x < x && !Near(stored[s].x, x))
        {
            pOut[nOut++] = stored[s++];
            nLastGiven = kNoNewPoint;
        }
        // A new point at the depth of the last one taken: a stored point gives way to it, an
        // earlier new one only when it was given before.
        if (nOut > 0 && Near(pOut[nOut - 1].x, x))
        {
            if (nLastGiven == kNoNewPoint || given(n) > nLastGiven)
            {
                pOut[nOut - 1] = point;
                nLastGiven = given(n);
            }
            continue;
        }
        if (s < stored.size() && Near(stored[s].x, x))
            ++s;
        pOut[nOut++] = point;
        nLastGiven = given(n);
    }
    for (; s < stored.size(); ++s)
        pOut[nOut++] = stored[s];
    if (onProgress)
        onProgress(sorted.size());
    return nOut;
}

// No point below its predecessor, as CXYBinary::IsSorted(TRUE) has it.
bool IsAscending(std::span<const XYPoint> points)
{
    return std::is_sorted(points.begin(), points.end(),
                          [](const XYPoint& a, const XYPoint& b) { return a.x < b.x; });
}

// What one look at each pair of neighbouring samples tells the merge.
struct SampleOrder
{
    bool bAscending = true;   // as IsAscending has it
    bool bNearRepeat = false; // two neighbours near-equal in depth
};

SampleOrder LookAtNeighbours(std::span<const XYPoint> points)
{
    // Neighbours at least the tolerance apart in ascending order are neither out of order nor
    // near-equal; one comparison each tells that of the usual samples.
    bool bOther = false;
    for (size_t n = 1; n < points.size(); ++n)
        bOther |= !(points[n].x - points[n - 1].x >= kNearTolerance);
    if (!bOther)
        return {};
    bool bDescends = false;
    bool bNearRepeat = false;
    for (size_t n = 1; n < points.size(); ++n)
    {
        bDescends |= points[n].x < points[n - 1].x;
        bNearRepeat |= Near(points[n - 1].x, points[n].x);
    }
    return {!bDescends, bNearRepeat};
}

// Merges into a new block that then replaces the stored samples of target.
void MergeInto(CXYBinary& target, std::span<const XYPoint> incoming, bool bAscending,
               const std::function<void(size_t)>& onProgress)
{
    CPointBlock merged(static_cast<size_t>(target.GetPointCount()) + incoming.size());
    size_t nMerged = 0;
    {
        CPointsView stored(target);
        if (bAscending)
        {
            nMerged = MergeSorted(stored.Points(), incoming, [](size_t n) { return n; },
                                  merged.Data(), onProgress);
        }
        else
        {
            // Rare: samples neither ascending nor descending. They are merged in depth order.
            std::vector<size_t> order(incoming.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b)
                             { return incoming[a].x < incoming[b].x; });
            std::vector<XYPoint> sorted(incoming.size());
            for (size_t i = 0; i < order.size(); ++i)
                sorted[i] = incoming[order[i]];
            nMerged = MergeSorted(stored.Points(), sorted, [&](size_t n) { return order[n]; },
                                  merged.Data(), onProgress);
        }
    }
    merged.GiveTo(target, nMerged);
}

// Merges the samples into target's stored ones. With nothing stored and the samples ascending
// (as the import gives them), the merge only drops near-equal repeats (the last stays), in place,
// and the samples' block becomes target's: nothing is copied, and samples is left empty.
// pKnown, when given, is what LookAtNeighbours says of the samples as they are.
void MergeSamplesInto(CXYBinary& target, CXYBinary& samples,
                      const std::function<void(size_t)>& onProgress,
                      const SampleOrder* pKnown = nullptr)
{
    const auto nCount = static_cast<size_t>(samples.GetPointCount());
    bool bNearRepeat = false;
    {
        CPointsView incoming(samples);
        const std::span<const XYPoint> points = incoming.Points();
        const bool bMergeIntoStored = target.GetPointCount() > 0 || nCount == 0;
        SampleOrder order;
        if (pKnown)
            order = *pKnown;
        else if (bMergeIntoStored)
            order.bAscending = IsAscending(points); // the merge into stored ones asks no more
        else
            order = LookAtNeighbours(points);
        if (bMergeIntoStored || !order.bAscending)
        {
            MergeInto(target, points, order.bAscending, onProgress);
            return;
        }
        bNearRepeat = order.bNearRepeat;
    }
    size_t nKept = nCount;
    if (bNearRepeat)
    {
        auto* pPoints = static_cast<XYPoint*>(GlobalLock(samples.m_hData));
        if (!pPoints)
            throw CMemoryException();
        // Writing never overtakes reading: point n goes to a place at or before n.
        nKept = MergeSorted(
            {}, std::span<const XYPoint>(pPoints, nCount), [](size_t n) { return n; }, pPoints,
            onProgress);
        GlobalUnlock(samples.m_hData);
    }
    else if (onProgress)
    {
        // Without near-equal neighbours the merge gives every point back where it is: only its
        // progress is told, as it would tell it.
        for (size_t n = 0; n < nCount; n += kMergeProgressEvery)
            onProgress(n);
        onProgress(nCount);
    }
    target.FreeData();
    target.m_hData = samples.m_hData;
    target.m_dwDataLength = static_cast<DWORD>(nKept * sizeof(XYPoint));
    samples.m_hData = nullptr;
    samples.m_dwDataLength = 0;
}

CString PointOfText(size_t nPoint, size_t nCount)
{
    CString strText;
    strText.Format("%zu of %zu", nPoint, nCount);
    return strText;
}

// The stored curve's columns without its samples, which a static cursor would otherwise fetch
// whole even when they are not read.
const char* const kCurveWithoutSamples =
    "SELECT \"UWI\", \"ID\", \"UNITS\", \"DEPTH_UNITS\", \"NULL_VALUE\", \"REMARK\", "
    "NULL AS \"DIGITS\" FROM \"KV_DIGITAL_CURVE\"";

// Opens a digital-curve record set on the stored curve of a well. Throws CDBException, also when
// there is no connection.
void OpenStoredCurve(CDigitalCurveSet& set, CDatabase* pDatabase, const CString& strUwi,
                     const CString& strCurveId, BOOL bReadSamples)
{
    // Without the samples the record set is read-only (opened on a statement).
    set.m_pDatabase = pDatabase;
    set.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
    set.m_params.RemoveAll();
    set.m_params.AddText(strUwi);
    set.m_params.AddText(strCurveId);
    set.m_bBindLongBinary = bReadSamples;
    if (!set.Open(CRecordset::snapshot, bReadSamples ? nullptr : kCurveWithoutSamples))
        throw CDBException(AFX_SQL_ERROR_DATABASE_NOT_OPEN, "There is no database connection.",
                           "WriteCurve");
}

// Room left in a statement for everything but the samples: the row's other columns, the names.
constexpr double kStatementRoom = 64.0 * 1024;

// MariaDB and MySQL take no statement larger than their max_allowed_packet setting, and end the
// connection over one: a curve that cannot pass is refused before it is sent, with the setting
// named, and the connection stays for the other curves.
void CheckServerTakesSamples(CDatabase* pDatabase, const CString& strCurveId, DWORD dwBytes)
{
    if (!pDatabase->IsMariaDB())
        return;
    CString strLimit;
    BOOL bNull = FALSE;
    if (!pDatabase->QueryFirstValue("SELECT @@max_allowed_packet", CDBParamList(), strLimit,
                                    bNull) ||
        bNull)
        return;
    const double dLimit = std::strtod(strLimit, nullptr);
    if (dLimit <= 0 || static_cast<double>(dwBytes) + kStatementRoom <= dLimit)
        return;
    CString strError;
    strError.Format("The curve %s holds %lu bytes of samples, more than the database server takes "
                    "in one statement (its max_allowed_packet setting is %.0f bytes). Raise the "
                    "server's max_allowed_packet above the curve's size and import the curve "
                    "again.",
                    strCurveId.GetString(), static_cast<unsigned long>(dwBytes), dLimit);
    AfxThrowDBException(AFX_SQL_ERROR, strError, "WriteCurve");
}
} // namespace

bool ReadLasNumber(std::string_view text, double& rValue)
{
    // Value texts are short: a plain loop finds a comma sooner than a call to memchr, which also
    // reads past the text.
    bool bComma = false;
    for (char c : text)
        bComma |= c == ',';
    if (!bComma)
        return ReadNumberWithoutCommas(text, rValue);
    std::string strPlain;
    strPlain.reserve(text.size());
    for (char c : text)
        if (c != ',')
            strPlain += c;
    return ReadNumberWithoutCommas(strPlain, rValue);
}

CColumnTexts::CColumnTexts(const CLas3& las, int nColumn)
{
    // The same data sets, in the same order, as CLas3::GetColumnValues walks.
    if (nColumn < 0 || nColumn >= las.GetColumnCount(las.m_strSection))
        return;
    const Clas3DataSection* pData = las.FindSection(las.m_strSection);
    if (!pData)
        return;
    for (const auto& set : pData->m_dataSets)
    {
        if (set->GetSize() <= nColumn)
            continue;
        const Clas3Column* pColumn = set->GetAt(nColumn);
        if (pColumn->m_strDataSection.CompareNoCase(las.m_strSection) != 0)
            continue;
        m_parts.push_back(&pColumn->m_values);
    }
}

size_t CColumnTexts::GetCount() const
{
    if (m_pArray)
        return static_cast<size_t>(m_pArray->GetSize());
    size_t nCount = 0;
    for (const Clas3ColumnValues* pPart : m_parts)
        nCount += static_cast<size_t>(pPart->GetSize());
    return nCount;
}

std::vector<double> ReadDepthColumn(const CColumnTexts& depthTexts)
{
    std::vector<double> depths(depthTexts.GetCount(), std::numeric_limits<double>::quiet_NaN());
    depthTexts.ForEach(
        [&](size_t nRow, std::string_view text)
        {
            double depth = 0.0;
            if (ReadLasNumber(text, depth))
                depths[nRow] = depth;
        });
    return depths;
}

namespace
{
// CollectCurveSamples before the null replacement is known: the null values hold dLasNull, and
// their places in the samples are listed in nulls.
void CollectListingNulls(std::span<const double> depths, const CColumnTexts& values, double dTop,
                         double dBase, double dLasNull, CXYBinary& samples,
                         std::vector<size_t>& nulls)
{
    const size_t nRows = std::min(depths.size(), values.GetCount());
    // One block large enough for every row, filled in place: the samples are never copied.
    CPointBlock block(nRows);
    XYPoint* pOut = block.Data();
    size_t nUsed = 0;
    nulls.clear();
    try
    {
        values.ForEach(
            [&](size_t nRow, std::string_view text)
            {
                if (nRow >= nRows)
                    return;
                const double depth = depths[nRow];
                // A NaN depth fails both comparisons: a row without a depth gives no sample.
                if (!(dTop <= depth && depth <= dBase))
                    return;
                double value = 0.0;
                if (!ReadLasNumber(text, value) || value == dLasNull)
                {
                    value = dLasNull;
                    nulls.push_back(nUsed);
                }
                pOut[nUsed++] = {depth, value};
            });
    }
    catch (const std::bad_alloc&)
    {
        throw CMemoryException();
    }
    block.GiveTo(samples, nUsed);
}

void ReplaceNulls(CXYBinary& samples, std::span<const size_t> nulls, double dNullReplacement)
{
    if (nulls.empty())
        return;
    auto* pPoints = static_cast<XYPoint*>(GlobalLock(samples.m_hData));
    if (!pPoints)
        throw CMemoryException();
    for (size_t nPlace : nulls)
        pPoints[nPlace].y = dNullReplacement;
    GlobalUnlock(samples.m_hData);
}

// Hands the block of from to to; from is left empty.
void MoveSamples(CXYBinary& from, CXYBinary& to)
{
    to.FreeData();
    to.m_hData = from.m_hData;
    to.m_dwDataLength = from.m_dwDataLength;
    from.m_hData = nullptr;
    from.m_dwDataLength = 0;
}
} // namespace

void CollectCurveSamples(std::span<const double> depths, const CColumnTexts& values, double dTop,
                         double dBase, double dLasNull, double dNullReplacement,
                         CXYBinary& samples)
{
    std::vector<size_t> nulls;
    CollectListingNulls(depths, values, dTop, dBase, dLasNull, samples, nulls);
    ReplaceNulls(samples, nulls, dNullReplacement);
}

struct CCurveSampleReader::Collected
{
    CXYBinary samples;
    std::vector<size_t> nulls;
};

struct CCurveSampleReader::Column
{
    explicit Column(CColumnTexts columnTexts) : texts(std::move(columnTexts)) {}

    CColumnTexts texts;
    bool bBegun = false;
    bool bDone = false;
    std::unique_ptr<Collected> pCollected;
    std::exception_ptr error;
};

CCurveSampleReader::CCurveSampleReader(const CLas3& las, std::vector<int> columns,
                                       std::span<const double> depths, double dTop,
                                       double dBase, double dLasNull)
    : m_las(las), m_columns(std::move(columns)), m_depths(depths), m_dTop(dTop), m_dBase(dBase),
      m_dLasNull(dLasNull),
      m_nAhead(std::clamp<size_t>(std::thread::hardware_concurrency(), 2, kMaxAhead + 1) - 1)
{
    const size_t nHelpers = std::min(m_nAhead, m_columns.size());
    try
    {
        for (size_t n = 0; n < nHelpers; ++n)
            m_helpers.emplace_back([this] { Serve(); });
    }
    catch (const std::system_error&)
    {
        // Fewer helpers, or none: a column no helper began is read when it is taken.
    }
    std::lock_guard lock(m_mutex);
    StartNext();
}

CCurveSampleReader::~CCurveSampleReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_bEnding = true;
    }
    m_work.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

void CCurveSampleReader::StartNext()
{
    bool bStarted = false;
    while (m_ahead.size() < m_nAhead && m_nStarted < m_columns.size())
    {
        StartColumn();
        bStarted = true;
    }
    if (bStarted)
        m_work.notify_all();
}

void CCurveSampleReader::StartColumn()
{
    m_ahead.push_back(std::make_shared<Column>(CColumnTexts(m_las, m_columns[m_nStarted++])));
}

void CCurveSampleReader::Serve()
{
    // Every column taken wakes a helper for the next one. Woken as an ordinary thread, a helper
    // can take the CPU of the thread that woke it, the one writing the curves, for the whole of
    // a column (milliseconds) while other CPUs stay idle; as a batch thread it waits for a free
    // CPU instead and keeps the same share of the machine. When the policy cannot be set the
    // helper runs as it is.
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        std::shared_ptr<Column> column;
        m_work.wait(lock,
                    [&]
                    {
                        if (m_bEnding)
                            return true;
                        for (const auto& ahead : m_ahead)
                            if (!ahead->bBegun)
                            {
                                column = ahead;
                                return true;
                            }
                        return false;
                    });
        if (m_bEnding)
            return;
        column->bBegun = true;
        lock.unlock();
        std::unique_ptr<Collected> pCollected;
        std::exception_ptr error;
        try
        {
            pCollected = Read(*column);
        }
        catch (...)
        {
            error = std::current_exception();
        }
        lock.lock();
        column->pCollected = std::move(pCollected);
        column->error = error;
        column->bDone = true;
        m_done.notify_all();
    }
}

std::unique_ptr<CCurveSampleReader::Collected> CCurveSampleReader::Read(const Column& column) const
{
    auto pCollected = std::make_unique<Collected>();
    CollectListingNulls(m_depths, column.texts, m_dTop, m_dBase, m_dLasNull, pCollected->samples,
                        pCollected->nulls);
    return pCollected;
}

std::unique_ptr<CCurveSampleReader::Collected> CCurveSampleReader::Take()
{
    std::unique_lock lock(m_mutex);
    if (m_ahead.empty())
        return nullptr;
    std::shared_ptr<Column> column = std::move(m_ahead.front());
    m_ahead.pop_front();
    // The columns after this one are started first, so that they are read while it is written.
    StartNext();
    if (!column->bBegun)
    {
        // No helper came to it (there is none to spare): it is read here.
        column->bBegun = true;
        lock.unlock();
        return Read(*column);
    }
    m_done.wait(lock, [&] { return column->bDone; });
    if (column->error)
        std::rethrow_exception(column->error);
    return std::move(column->pCollected);
}

void CCurveSampleReader::Next(double dNullReplacement, CXYBinary& samples)
{
    std::unique_ptr<Collected> pCollected = Take();
    if (!pCollected)
    {
        samples.FreeData();
        samples.m_dwDataLength = 0;
        return;
    }
    ReplaceNulls(pCollected->samples, pCollected->nulls, dNullReplacement);
    MoveSamples(pCollected->samples, samples);
}

void CCurveSampleReader::Skip()
{
    try
    {
        Take();
    }
    catch (const CMemoryException&)
    {
        // The column is not wanted, nor what became of reading it.
    }
}

std::vector<XYPoint> GetPoints(const CXYBinary& value)
{
    const auto nCount = static_cast<size_t>(value.GetPointCount());
    std::vector<XYPoint> points(nCount);
    if (nCount == 0)
        return points;
    const void* pData = GlobalLock(value.m_hData);
    if (!pData)
        return {};
    std::memcpy(points.data(), pData, nCount * sizeof(XYPoint));
    GlobalUnlock(value.m_hData);
    return points;
}

void SetPoints(CXYBinary& value, std::span<const XYPoint> points)
{
    CPointBlock block(points.size());
    if (!points.empty())
        std::memcpy(block.Data(), points.data(), points.size() * sizeof(XYPoint));
    block.GiveTo(value, points.size());
}

namespace
{
// PutInAscendingOrder, telling what it saw of the samples as they are left; nothing when there
// was nothing to look at.
std::optional<SampleOrder> OrderAscending(CXYBinary& samples)
{
    // CXYBinary::SetOrder(TRUE), then again when IsSorted(TRUE) says no, over the block at once.
    const auto nCount = static_cast<size_t>(samples.GetPointCount());
    if (nCount < 2 || !samples.m_hData)
        return std::nullopt;
    auto* pPoints = static_cast<XYPoint*>(GlobalLock(samples.m_hData));
    if (!pPoints)
        return std::nullopt;
    auto setOrder = [&]
    {
        if (!(pPoints[1].x > pPoints[0].x))
            std::reverse(pPoints, pPoints + nCount);
    };
    setOrder();
    // The look that tells whether the samples ascend also tells the merge about near repeats.
    SampleOrder order = LookAtNeighbours({pPoints, nCount});
    if (!order.bAscending)
    {
        setOrder();
        order = LookAtNeighbours({pPoints, nCount});
    }
    GlobalUnlock(samples.m_hData);
    return order;
}
} // namespace

void PutInAscendingOrder(CXYBinary& samples)
{
    OrderAscending(samples);
}

bool CStatusThrottle::Due()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_bShown && now - m_last < m_interval)
        return false;
    m_bShown = true;
    m_last = now;
    return true;
}

std::vector<XYPoint> MergeCurvePoints(std::span<const XYPoint> stored,
                                      std::span<const XYPoint> incoming,
                                      const std::function<void(size_t)>& onProgress)
{
    // The same way as the import merges, the in-place one into nothing included.
    CXYBinary value;
    SetPoints(value, stored);
    CXYBinary samples;
    SetPoints(samples, incoming);
    MergeSamplesInto(value, samples, onProgress);
    return GetPoints(value);
}

double ReadStoredNullValue(CDatabase* pDatabase, const CString& strUwi, const CString& strCurveId,
                           double dLasNull, bool* pbStored)
{
    if (pbStored)
        *pbStored = false;
    if (!pDatabase)
        return dLasNull;
    // Asked once per curve: a statement the connection keeps, not a record set opened each time
    // (on SQLite that cost more than storing the curve's samples). The value is read as the
    // record classes read a number: as the driver's text.
    CDBParamList params;
    params.AddText(strUwi);
    params.AddText(strCurveId);
    CString strValue;
    BOOL bNull = FALSE;
    const bool bStored =
        pDatabase->QueryFirstValue("SELECT \"NULL_VALUE\" FROM \"KV_DIGITAL_CURVE\" "
                                   "WHERE \"UWI\" = ? AND \"ID\" = ?",
                                   params, strValue, bNull) != FALSE;
    if (pbStored)
        *pbStored = bStored;
    if (!bStored)
        return dLasNull;
    CFormattedNumber value;
    value.m_strText = strValue;
    value.ReadDatabaseText();
    return value.GetValueOr(0.0);
}

namespace
{
// MEASURE_UNITS of the well's first project row, "M" when it has none; nothing when the table
// cannot be read.
std::optional<CString> TryReadDepthUnit(CDatabase* pDatabase, const CString& strUwi)
{
    CProjectSet set(nullptr);
    set.m_pDatabase = pDatabase;
    set.m_strFilter = "\"PRIMARY_UWI\" = ?";
    set.m_params.AddText(strUwi);
    try
    {
        if (!set.Open(CRecordset::snapshot))
            return std::nullopt;
        if (set.IsEOF())
            return CString("M");
        CString strUnit = set.m_MEASURE_UNITS;
        set.Close();
        return strUnit;
    }
    catch (const CDBException&)
    {
        return std::nullopt;
    }
}
} // namespace

CString ReadDepthUnit(CDatabase* pDatabase, const CString& strUwi)
{
    return TryReadDepthUnit(pDatabase, strUwi).value_or(CString("M"));
}

CString CWellDepthUnit::Get(CDatabase* pDatabase, const CString& strUwi)
{
    if (m_strUnit && m_strUwi == strUwi)
        return *m_strUnit;
    m_strUnit = TryReadDepthUnit(pDatabase, strUwi);
    m_strUwi = strUwi;
    return m_strUnit.value_or(CString("M"));
}

void WriteCurve(CDatabase* pDatabase, const CurveWrite& curve, CXYBinary& samples,
                ICurveImportStatus* pStatus)
{
    const std::optional<SampleOrder> order = OrderAscending(samples);
    const bool bReplace = curve.strAction.CompareNoCase("REPLACE") == 0;

    if (bReplace)
    {
        bool bStored = false;
        if (curve.bStored)
        {
            bStored = *curve.bStored;
        }
        else
        {
            CDigitalCurveSet probe(nullptr);
            OpenStoredCurve(probe, pDatabase, curve.strUwi, curve.strCurveId, FALSE);
            bStored = !probe.IsEOF();
        }
        if (bStored)
        {
            // The stored samples are not needed, so the row is written without reading them.
            if (pStatus)
                pStatus->ShowStatus("Replacing digits in " + curve.strCurveId + " with " +
                                    curve.strLasName);
            CDBParamList params;
            CString strSQL = "UPDATE \"KV_DIGITAL_CURVE\" SET ";
            if (!curve.strLasUnit.IsEmpty())
            {
                strSQL += "\"UNITS\" = ?, ";
                params.AddText(curve.strLasUnit);
            }
            strSQL += "\"DIGITS\" = ? WHERE \"UWI\" = ? AND \"ID\" = ?";
            if (samples.GetPointCount() > 0)
                params.AddBinary(samples);
            else
                params.AddNull();
            params.AddText(curve.strUwi);
            params.AddText(curve.strCurveId);
            CheckServerTakesSamples(pDatabase, curve.strCurveId, samples.m_dwDataLength);
            pDatabase->ExecuteSQL(strSQL, params);
            return;
        }
    }

    CDigitalCurveSet set(nullptr);
    // Merging needs the stored samples; a new row has none.
    OpenStoredCurve(set, pDatabase, curve.strUwi, curve.strCurveId, TRUE);
    if (!set.IsEOF())
    {
        set.Edit();
        if (!curve.strLasUnit.IsEmpty())
            set.m_UNITS = curve.strLasUnit;
    }
    else
    {
        const CString strDepthUnit = curve.pDepthUnit
                                         ? curve.pDepthUnit->Get(pDatabase, curve.strUwi)
                                         : ReadDepthUnit(pDatabase, curve.strUwi);
        set.AddNew();
        set.m_UWI = curve.strUwi;
        set.m_ID = curve.strCurveId;
        set.m_UNITS = curve.strLasUnit.IsEmpty() ? CString("N/A") : curve.strLasUnit;
        set.m_REMARK = "N/A";
        set.m_DEPTH_UNITS = strDepthUnit;
        set.m_NULL_VALUE.SetValue(curve.dNewCurveNull);
    }

    if (bReplace)
    {
        if (pStatus)
            pStatus->ShowStatus("Replacing digits in " + curve.strCurveId + " with " +
                                curve.strLasName);
        // The samples' block itself becomes the row's: nothing is copied.
        set.m_DIGITS.FreeData();
        set.m_DIGITS.m_hData = samples.m_hData;
        set.m_DIGITS.m_dwDataLength = samples.m_dwDataLength;
        samples.m_hData = nullptr;
        samples.m_dwDataLength = 0;
    }
    else
    {
        const auto nCount = static_cast<size_t>(samples.GetPointCount());
        CStatusThrottle throttle;
        const CString strPrefix =
            "Inserting digits in [ " + curve.strLasName + " ] into [ " + curve.strCurveId + " ] - ";
        auto onProgress = [&](size_t nReached)
        {
            if (!pStatus || nCount == 0)
                return;
            if (nReached >= nCount)
                pStatus->ShowStatus(strPrefix + PointOfText(nCount, nCount));
            else if (throttle.Due())
                pStatus->ShowStatus(strPrefix + PointOfText(nReached + 1, nCount));
        };
        MergeSamplesInto(set.m_DIGITS, samples, onProgress, order ? &*order : nullptr);
    }

    set.SetFieldNull(&set.m_DIGITS, set.m_DIGITS.GetPointCount() == 0 ? TRUE : FALSE);
    set.SetFieldDirty(&set.m_DIGITS);
    CheckServerTakesSamples(pDatabase, curve.strCurveId, set.m_DIGITS.m_dwDataLength);
    set.Update();
    set.Close();
}
