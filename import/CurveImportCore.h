#pragma once
// The curve import apart from the screen: reading the LAS value texts, collecting one column's
// samples over the depth interval, ordering them, merging them into a stored curve, and writing
// the KV_DIGITAL_CURVE row. The import view drives these and shows their messages.
//
// Merging is linear: the stored points and the new ones are walked side by side once, which gives
// the same curve as inserting the new points one by one into the stored ones (a stored point at
// the same depth takes the new value, the last of several equal new depths wins, stored points at
// depths the new samples lack remain).

#include "database/CXYBinary.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "lasfile/Clas3Column.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

class CDatabase;
class CLas3;

struct XYPoint
{
    double x;
    double y;
};

inline bool operator==(const XYPoint& a, const XYPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Reads a LAS value text at full precision: thousands separators (",") are dropped and the number
// at the start of the text is read, as scanf's "%lf" would. False when the text holds no number
// (an empty or blank text included).
bool ReadLasNumber(std::string_view text, double& rValue);

// The value texts of one column of the section named by CLas3::m_strSection, over all its data
// sets in order: the texts CLas3::GetColumnValues lists, seen where the model keeps them instead
// of copied into an array. Valid while the model is unchanged.
class CColumnTexts
{
public:
    CColumnTexts(const CLas3& las, int nColumn);
    explicit CColumnTexts(const CStringArray& texts) : m_pArray(&texts) {}

    size_t GetCount() const;
    // Calls f(row, text) for every row in order.
    template <class F> void ForEach(F&& f) const;

private:
    std::vector<const Clas3ColumnValues*> m_parts;
    const CStringArray* m_pArray = nullptr;
};

// The depth of every row of the depth column, NaN where the text holds no number.
std::vector<double> ReadDepthColumn(const CColumnTexts& depthTexts);
inline std::vector<double> ReadDepthColumn(const CStringArray& depthTexts)
{
    return ReadDepthColumn(CColumnTexts(depthTexts));
}

// Collects one column's samples into samples (its former points are dropped). Row i pairs
// depths[i] with the i-th value; a row whose depth is NaN, or that lies outside [dTop, dBase]
// (both ends included), gives no sample; rows beyond either list give none. A value that holds no
// number, or equals dLasNull exactly, becomes dNullReplacement. Throws CMemoryException.
void CollectCurveSamples(std::span<const double> depths, const CColumnTexts& values, double dTop,
                         double dBase, double dLasNull, double dNullReplacement,
                         CXYBinary& samples);
inline void CollectCurveSamples(std::span<const double> depths, const CStringArray& values,
                                double dTop, double dBase, double dLasNull,
                                double dNullReplacement, CXYBinary& samples)
{
    CollectCurveSamples(depths, CColumnTexts(values), dTop, dBase, dLasNull, dNullReplacement,
                        samples);
}

// Collects the samples of several columns in turn (as CollectCurveSamples), the next columns read on
// helper threads while the caller writes the curve before them: reading value texts keeps a
// processor busy, writing a curve mostly waits for the database, so the two overlap. Reading one
// column can take longer than writing one, so up to kMaxAhead columns (fewer on a machine with
// fewer processors to spare) are read at once. The helpers are started once for the reader, not
// once per column: starting and ending a thread per column costs the writing side more than the
// reading itself (each thread's stack is given back to the system as it ends). Only the texts are
// read ahead; the null replacement, which the caller reads from the database per curve, is applied
// when a column's samples are taken. The model and depths must stay unchanged while the reader
// lives; the section read is CLas3::m_strSection as it stands when a column is started.
class CCurveSampleReader
{
public:
    CCurveSampleReader(const CLas3& las, std::vector<int> columns, std::span<const double> depths,
                       double dTop, double dBase, double dLasNull);
    // Lets the column being read finish and ends the helpers; columns not begun are not read.
    ~CCurveSampleReader();
    CCurveSampleReader(const CCurveSampleReader&) = delete;
    CCurveSampleReader& operator=(const CCurveSampleReader&) = delete;

    // The samples of the next column, with its null values replaced by dNullReplacement (its
    // former points are dropped). Throws CMemoryException. Past the last column: no samples.
    void Next(double dNullReplacement, CXYBinary& samples);
    // Passes over the next column.
    void Skip();

    static constexpr size_t kMaxAhead = 3;

private:
    struct Collected;
    struct Column;
    void StartNext();
    void StartColumn();
    void Serve();
    // Reads a column's samples (on a helper, or on the caller when no helper began it).
    std::unique_ptr<Collected> Read(const Column& column) const;
    std::unique_ptr<Collected> Take();

    const CLas3& m_las;
    std::vector<int> m_columns;
    std::span<const double> m_depths;
    double m_dTop;
    double m_dBase;
    double m_dLasNull;
    size_t m_nAhead;
    size_t m_nStarted = 0;
    // Columns started and not yet taken, in order; the helpers read the first not yet begun.
    std::deque<std::shared_ptr<Column>> m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_work; // a column was started, or the reader ends
    std::condition_variable m_done; // a column was read
    bool m_bEnding = false;
    std::vector<std::thread> m_helpers;
};

// The points of a value, and a value made of points (in a block of exactly their size; no block
// for no point). SetPoints throws CMemoryException.
std::vector<XYPoint> GetPoints(const CXYBinary& value);
void SetPoints(CXYBinary& value, std::span<const XYPoint> points);

// Puts freshly collected samples in ascending depth order: the order is turned round when the
// first two are not ascending, and once more when the samples are then still not ascending (so a
// file recorded downwards or upwards arrives ascending; other orders are left as they are).
void PutInAscendingOrder(CXYBinary& samples);

// Tells the screen how a curve import goes. Texts come at most a few times a second.
class ICurveImportStatus
{
public:
    virtual ~ICurveImportStatus() = default;
    virtual void ShowStatus(const CString& strText) = 0;
};

// Lets a frequent status text through at most every interval; the first always passes.
class CStatusThrottle
{
public:
    explicit CStatusThrottle(std::chrono::milliseconds interval = std::chrono::milliseconds(250))
        : m_interval(interval)
    {
    }
    bool Due();

private:
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_last{};
    bool m_bShown = false;
};

// The stored points (ascending) with the new ones merged in (see the top of this file). New points
// may come in any order; of several within the tolerance of each other the one given last wins.
// onProgress, when set, is called now and then with the index of the new point reached (from 0),
// and with the count of new points at the end.
std::vector<XYPoint> MergeCurvePoints(std::span<const XYPoint> stored,
                                      std::span<const XYPoint> incoming,
                                      const std::function<void(size_t)>& onProgress = {});

// The well's depth unit (ReadDepthUnit), read for the first new curve of an import and kept for
// the others: the import writes no KV_PROJECT row, so the unit cannot change under it. A read that
// failed is not kept; the next new curve asks again.
class CWellDepthUnit
{
public:
    CString Get(CDatabase* pDatabase, const CString& strUwi);

private:
    CString m_strUwi;
    std::optional<CString> m_strUnit;
};

// One curve to write into KV_DIGITAL_CURVE.
struct CurveWrite
{
    CString strUwi;      // the chosen well
    CString strCurveId;  // the stored curve's ID
    CString strLasName;  // the LAS column, for the status texts
    CString strLasUnit;  // the LAS column's unit ("" for none)
    CString strAction;   // "Replace" (any letter case) replaces the samples; anything else merges
    double dNewCurveNull = 0.0; // NULL_VALUE of a curve that is created
    // Whether the well has the curve, when the caller has just read its row (ReadStoredNullValue):
    // a replace then does not ask again. Unset: asked here.
    std::optional<bool> bStored;
    // The depth unit kept over the import; none: read for this curve when it is new.
    CWellDepthUnit* pDepthUnit = nullptr;
};

// The null replacement of a curve: NULL_VALUE of the stored curve (0 when that column is empty),
// or dLasNull when the well has no such curve; *pbStored, when given, says whether it has.
// Throws CDBException.
double ReadStoredNullValue(CDatabase* pDatabase, const CString& strUwi, const CString& strCurveId,
                           double dLasNull, bool* pbStored = nullptr);

// MEASURE_UNITS of the first KV_PROJECT row whose PRIMARY_UWI is the well; "M" when there is none
// or the table cannot be read.
CString ReadDepthUnit(CDatabase* pDatabase, const CString& strUwi);

// Writes one curve: edits the stored row (UNITS only when the LAS unit is not empty) or adds one
// (UNITS the LAS unit or "N/A", REMARK "N/A", DEPTH_UNITS the well's depth unit, NULL_VALUE
// dNewCurveNull), and stores the samples as DIGITS, replacing the stored ones or merged into them.
// The samples are put in ascending order in place (PutInAscendingOrder), and a replace, or a merge
// into no stored samples, takes their block into the row, so the caller's value may be left
// empty: it is spent. Status texts go to pStatus when given. Throws CDBException and
// CMemoryException; the row is then left as it was.
void WriteCurve(CDatabase* pDatabase, const CurveWrite& curve, CXYBinary& samples,
                ICurveImportStatus* pStatus);

template <class F> void CColumnTexts::ForEach(F&& f) const
{
    size_t nRow = 0;
    if (m_pArray)
    {
        for (INT_PTR i = 0; i < m_pArray->GetSize(); ++i)
            f(nRow++, m_pArray->GetAt(i).View());
        return;
    }
    for (const Clas3ColumnValues* pPart : m_parts)
        pPart->ForEach([&](INT_PTR, std::string_view text) { f(nRow++, text); });
}
