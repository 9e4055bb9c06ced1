#include "import/CurveImportCore.h"

#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "framework/core/CException.h"
#include "framework/core/GlobalMemory.h"
#include "framework/db/CDBException.h"
#include "lasfile/CFormattedNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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
    double value = 0.0;
    const auto result = std::from_chars(pBegin, pEnd, value);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec != std::errc() || (result.ptr != pEnd && (*result.ptr == 'x' || *result.ptr == 'X')))
        return ReadNumberSlowly(text, rValue);
    rValue = value;
    return true;
}

CString PointOfText(size_t nPoint, size_t nCount)
{
    CString strText;
    strText.Format("%zu of %zu", nPoint, nCount);
    return strText;
}

// Opens a digital-curve record set on the stored curve of a well. Throws CDBException, also when
// there is no connection.
void OpenStoredCurve(CDigitalCurveSet& set, CDatabase* pDatabase, const CString& strUwi,
                     const CString& strCurveId, BOOL bReadSamples)
{
    set.m_pDatabase = pDatabase;
    set.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
    set.m_params.RemoveAll();
    set.m_params.AddText(strUwi);
    set.m_params.AddText(strCurveId);
    set.m_bBindLongBinary = bReadSamples;
    if (!set.Open(CRecordset::snapshot))
        throw CDBException(AFX_SQL_ERROR_DATABASE_NOT_OPEN, "There is no database connection.",
                           "WriteCurve");
}
} // namespace

bool ReadLasNumber(std::string_view text, double& rValue)
{
    if (text.find(',') == std::string_view::npos)
        return ReadNumberWithoutCommas(text, rValue);
    std::string strPlain;
    strPlain.reserve(text.size());
    for (char c : text)
        if (c != ',')
            strPlain += c;
    return ReadNumberWithoutCommas(strPlain, rValue);
}

std::vector<double> ReadDepthColumn(const CStringArray& depthTexts)
{
    const auto nRows = static_cast<size_t>(depthTexts.GetSize());
    std::vector<double> depths(nRows, std::numeric_limits<double>::quiet_NaN());
    for (size_t i = 0; i < nRows; ++i)
    {
        double depth = 0.0;
        if (ReadLasNumber(depthTexts.GetAt(static_cast<INT_PTR>(i)).View(), depth))
            depths[i] = depth;
    }
    return depths;
}

void CollectCurveSamples(std::span<const double> depths, const CStringArray& values, double dTop,
                         double dBase, double dLasNull, double dNullReplacement,
                         CXYBinary& samples)
{
    const size_t nRows = std::min(depths.size(), static_cast<size_t>(values.GetSize()));
    std::vector<XYPoint> points;
    points.reserve(nRows);
    for (size_t i = 0; i < nRows; ++i)
    {
        const double depth = depths[i];
        // A NaN depth fails both comparisons: a row without a depth gives no sample.
        if (!(dTop <= depth && depth <= dBase))
            continue;
        double value = 0.0;
        if (!ReadLasNumber(values.GetAt(static_cast<INT_PTR>(i)).View(), value) ||
            value == dLasNull)
            value = dNullReplacement;
        points.push_back({depth, value});
    }
    SetPoints(samples, points);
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
    const size_t nBytes = points.size() * sizeof(XYPoint);
    if (nBytes > std::numeric_limits<DWORD>::max())
        throw CMemoryException();
    value.FreeData();
    // Even an empty value keeps a small block, as a new one has, so that it can still grow.
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, nBytes > 0 ? nBytes : sizeof(XYPoint));
    if (!hData)
        throw CMemoryException();
    if (nBytes > 0)
    {
        void* pData = GlobalLock(hData);
        std::memcpy(pData, points.data(), nBytes);
        GlobalUnlock(hData);
    }
    value.m_hData = hData;
    value.m_dwDataLength = static_cast<DWORD>(nBytes);
}

void PutInAscendingOrder(CXYBinary& samples)
{
    samples.SetOrder(TRUE);
    if (!samples.IsSorted(TRUE))
        samples.SetOrder(TRUE);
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
    // The new points in depth order, each with its place in the given order, which decides
    // between new points at the same depth.
    struct Incoming
    {
        XYPoint point;
        size_t nGiven;
    };
    std::vector<Incoming> sorted(incoming.size());
    for (size_t i = 0; i < incoming.size(); ++i)
        sorted[i] = {incoming[i], i};
    auto byDepth = [](const Incoming& a, const Incoming& b) { return a.point.x < b.point.x; };
    if (!std::is_sorted(sorted.begin(), sorted.end(), byDepth))
        std::stable_sort(sorted.begin(), sorted.end(), byDepth);

    std::vector<XYPoint> merged;
    merged.reserve(stored.size() + sorted.size());
    constexpr size_t kNoNewPoint = static_cast<size_t>(-1);
    size_t nLastGiven = kNoNewPoint; // place of the new point that merged.back() holds
    size_t s = 0;
    constexpr size_t kProgressEvery = 4096;
    for (size_t n = 0; n < sorted.size(); ++n)
    {
        if (onProgress && n % kProgressEvery == 0)
            onProgress(n);
        const Incoming& next = sorted[n];
        const double x = next.point.x;
        // Stored points below the new one stay as they are.
        while (s < stored.size() && stored[s].x < x && !NearlyEqual(stored[s].x, x))
        {
            merged.push_back(stored[s++]);
            nLastGiven = kNoNewPoint;
        }
        // A new point at the depth of the last one taken: a stored point gives way to it, an
        // earlier new one only when it was given before.
        if (!merged.empty() && NearlyEqual(merged.back().x, x))
        {
            if (nLastGiven == kNoNewPoint || next.nGiven > nLastGiven)
            {
                merged.back() = next.point;
                nLastGiven = next.nGiven;
            }
            continue;
        }
        if (s < stored.size() && NearlyEqual(stored[s].x, x))
            ++s;
        merged.push_back(next.point);
        nLastGiven = next.nGiven;
    }
    merged.insert(merged.end(), stored.begin() + static_cast<std::ptrdiff_t>(s), stored.end());
    if (onProgress)
        onProgress(sorted.size());
    return merged;
}

double ReadStoredNullValue(CDatabase* pDatabase, const CString& strUwi, const CString& strCurveId,
                           double dLasNull)
{
    if (!pDatabase)
        return dLasNull;
    CDigitalCurveSet set(nullptr);
    OpenStoredCurve(set, pDatabase, strUwi, strCurveId, FALSE);
    const double dNull = set.IsEOF() ? dLasNull : set.m_NULL_VALUE.GetValueOr(0.0);
    set.Close();
    return dNull;
}

CString ReadDepthUnit(CDatabase* pDatabase, const CString& strUwi)
{
    CProjectSet set(nullptr);
    set.m_pDatabase = pDatabase;
    set.m_strFilter = "\"PRIMARY_UWI\" = ?";
    set.m_params.AddText(strUwi);
    try
    {
        if (!set.Open(CRecordset::snapshot) || set.IsEOF())
            return "M";
        CString strUnit = set.m_MEASURE_UNITS;
        set.Close();
        return strUnit;
    }
    catch (const CDBException&)
    {
        return "M";
    }
}

void WriteCurve(CDatabase* pDatabase, const CurveWrite& curve, const CXYBinary& samples,
                ICurveImportStatus* pStatus)
{
    CXYBinary copy;
    copy = samples;
    PutInAscendingOrder(copy);
    const bool bReplace = curve.strAction.CompareNoCase("REPLACE") == 0;

    CDigitalCurveSet set(nullptr);
    // Replacing needs nothing of the stored samples, so they are not read.
    OpenStoredCurve(set, pDatabase, curve.strUwi, curve.strCurveId, bReplace ? FALSE : TRUE);
    if (!set.IsEOF())
    {
        set.Edit();
        if (!curve.strLasUnit.IsEmpty())
            set.m_UNITS = curve.strLasUnit;
    }
    else
    {
        const CString strDepthUnit = ReadDepthUnit(pDatabase, curve.strUwi);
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
        set.m_DIGITS = copy;
    }
    else
    {
        const std::vector<XYPoint> incoming = GetPoints(copy);
        const std::vector<XYPoint> stored = GetPoints(set.m_DIGITS);
        const size_t nCount = incoming.size();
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
        SetPoints(set.m_DIGITS, MergeCurvePoints(stored, incoming, onProgress));
    }

    set.SetFieldNull(&set.m_DIGITS, set.m_DIGITS.GetPointCount() == 0 ? TRUE : FALSE);
    set.SetFieldDirty(&set.m_DIGITS);
    set.Update();
    set.Close();
}
