#include "database/DateHelpers.h"

#include <array>
#include <cctype>
#include <ctime>
#include <string_view>

namespace
{

// Month m is entry m; entry 0 is empty so that an index is the month number.
constexpr std::array<const char*, 13> kMonthNames = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The longest month word read; a longer word is no month name.
constexpr size_t kMaxMonthWord = 20;
// At most this many digits per number, so a reading never overflows an int.
constexpr int kMaxDigits = 9;

BOOL IsPrintableDate(const TIMESTAMP_STRUCT& date)
{
    return date.year >= 1000 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= 31;
}

const char* MonthName(const TIMESTAMP_STRUCT& date)
{
    return kMonthNames[date.month];
}

bool IsLeapYear(int nYear)
{
    if (nYear % 4 != 0)
        return false;
    if (nYear < 1582)
        return true;
    return nYear % 100 != 0 || nYear % 400 == 0;
}

int DaysInMonth(int nYear, int nMonth)
{
    switch (nMonth)
    {
    case 2:
        return IsLeapYear(nYear) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// A scanf-like reader over [p, end) for the few patterns the date formats use: 'w' a month word,
// 'd' a signed decimal number, a blank any run of white space, any other character itself.
// Every field has a width limit and the reader never looks past end.
class DateScanner
{
public:
    explicit DateScanner(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size())
    {
    }

    // Returns how many fields were read before the first mismatch; values[] gets them in order.
    int Scan(std::string_view pattern, int* values, std::string_view* word)
    {
        int nRead = 0;
        for (char c : pattern)
        {
            if (c == ' ')
            {
                SkipBlanks();
            }
            else if (c == 'w')
            {
                SkipBlanks();
                const char* start = m_p;
                while (m_p < m_end && !IsBlank(*m_p) && size_t(m_p - start) < kMaxMonthWord)
                    ++m_p;
                if (m_p == start)
                    return nRead;
                *word = std::string_view(start, size_t(m_p - start));
                ++nRead;
            }
            else if (c == 'd')
            {
                SkipBlanks();
                if (!ReadNumber(*values++))
                    return nRead;
                ++nRead;
            }
            else
            {
                if (m_p >= m_end || *m_p != c)
                    return nRead;
                ++m_p;
            }
        }
        return nRead;
    }

private:
    static bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

    void SkipBlanks()
    {
        while (m_p < m_end && IsBlank(*m_p))
            ++m_p;
    }

    bool ReadNumber(int& nValue)
    {
        const char* p = m_p;
        bool bNegative = false;
        if (p < m_end && (*p == '+' || *p == '-'))
        {
            bNegative = *p == '-';
            ++p;
        }
        int nDigits = 0;
        int n = 0;
        while (p < m_end && nDigits < kMaxDigits && *p >= '0' && *p <= '9')
        {
            n = n * 10 + (*p - '0');
            ++p;
            ++nDigits;
        }
        if (nDigits == 0)
            return false;
        nValue = bNegative ? -n : n;
        m_p = p;
        return true;
    }

    const char* m_p;
    const char* m_end;
};

// Where each part of the date stands among the numbers a form reads (-1: the month is a word).
struct DateLayout
{
    std::string_view name;
    std::string_view pattern;
    int nYear;
    int nMonth;
    int nDay;
    int nHour;
    int nMinute;
};

// The readable forms; the hour and minute after the date are optional.
constexpr std::array<DateLayout, 6> kLayouts = {{
    {"MMM DD, YYYY", "w d, d d:d", 1, -1, 0, 2, 3},
    {"MM/DD/YYYY", "d/d/d d:d", 2, 0, 1, 3, 4},
    {"YYYY/MM/DD", "d/d/d d:d", 0, 1, 2, 3, 4},
    {"MM-DD-YYYY", "d-d-d d:d", 2, 0, 1, 3, 4},
    {"YYYY-MM-DD", "d-d-d d:d", 0, 1, 2, 3, 4},
    {"DD/MM/YYYY", "d/d/d d:d", 2, 1, 0, 3, 4},
}};

const DateLayout* FindLayout(std::string_view name)
{
    for (const DateLayout& layout : kLayouts)
        if (layout.name == name)
            return &layout;
    return nullptr;
}

int MonthFromWord(std::string_view word)
{
    for (int m = 1; m <= 12; ++m)
        if (CString(word).CompareNoCase(kMonthNames[m]) == 0)
            return m;
    return 13; // no month name: fails the range check
}

// Reads text by layout into date; the date is left zeroed unless the result is TRUE.
BOOL ReadDate(std::string_view text, TIMESTAMP_STRUCT& date, const DateLayout& layout)
{
    date = TIMESTAMP_STRUCT{};
    int values[5] = {0, 0, 0, 0, 0};
    std::string_view word;
    const int nRead = DateScanner(text).Scan(layout.pattern, values, &word);
    const int year = values[layout.nYear];
    const int month = layout.nMonth >= 0 ? values[layout.nMonth] : MonthFromWord(word);
    const int day = values[layout.nDay];
    const int hour = values[layout.nHour];
    const int minute = values[layout.nMinute];
    if (nRead < 3)
        return FALSE;
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return FALSE;
    // A negative hour or minute would wrap to a huge unsigned field: refused like a too large one.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return FALSE;
    date.year = static_cast<decltype(date.year)>(year);
    date.month = static_cast<decltype(date.month)>(month);
    date.day = static_cast<decltype(date.day)>(day);
    date.hour = static_cast<decltype(date.hour)>(hour);
    date.minute = static_cast<decltype(date.minute)>(minute);
    return TRUE;
}

} // namespace

BOOL FormatDate(const TIMESTAMP_STRUCT& date, CString& strText, const CString& strFormat)
{
    if (!IsPrintableDate(date))
        return FALSE;
    if (strFormat == "MMM DD, YYYY" || strFormat == "MMM DD, YY")
        strText.Format("%s %d, %d", MonthName(date), date.day, date.year);
    else if (strFormat == "MMM DD")
        strText.Format("%s %d", MonthName(date), date.day);
    else if (strFormat == "MM/DD/YYYY" || strFormat == "MM/DD/YY")
        strText.Format("%2d/%2d/%d", date.month, date.day, date.year);
    else if (strFormat == "MM/DD")
        strText.Format("%2d/%2d", date.month, date.day);
    else if (strFormat == "DD")
        strText.Format("%2d", date.day);
    return TRUE;
}

BOOL FormatDateTime(const TIMESTAMP_STRUCT& date, CString& strText, const CString& strFormat)
{
    if (!IsPrintableDate(date))
        return FALSE;
    if (strFormat == "MMM DD, YYYY" || strFormat == "MMM DD, YY")
        strText.Format("%s %d, %d %2d:%2d:%2d", MonthName(date), date.day, date.year, date.hour,
                       date.minute, date.second);
    else if (strFormat == "MMM DD")
        strText.Format("%s %d %2d:%2d:%2d", MonthName(date), date.day, date.hour, date.minute,
                       date.second);
    else if (strFormat == "MM/DD/YYYY" || strFormat == "MM/DD/YY")
        strText.Format("%2d/%2d/%d %02d:%02d:%02d", date.month, date.day, date.year, date.hour,
                       date.minute, date.second);
    else if (strFormat == "MM/DD")
        strText.Format("%2d/%2d %2d:%2d:%2d", date.month, date.day, date.hour, date.minute,
                       date.second);
    else if (strFormat == "DD")
        strText.Format("%2d %2d:%2d:%2d", date.day, date.hour, date.minute, date.second);
    return TRUE;
}

BOOL ParseDateTime(const CString& strText, TIMESTAMP_STRUCT& date, const CString& strFormat)
{
    date = TIMESTAMP_STRUCT{};
    const DateLayout* layout = FindLayout(strFormat.View());
    if (layout == nullptr)
        return FALSE;
    return ReadDate(strText.View(), date, *layout);
}

BOOL ParseDateString(const CString& strText, TIMESTAMP_STRUCT& date, const CString& strFormat)
{
    date = TIMESTAMP_STRUCT{};
    CString strDate = strText.GetLength() > 11 ? strText.Left(11) : strText;
    strDate.Trim(' ');
    std::string_view name = strFormat.View();
    constexpr std::string_view kTimeSuffix = " H:M:S";
    if (name.size() > kTimeSuffix.size() && name.ends_with(kTimeSuffix))
        name.remove_suffix(kTimeSuffix.size());
    const DateLayout* layout = FindLayout(name);
    if (layout == nullptr)
        return FALSE;
    return ReadDate(strDate.View(), date, *layout);
}

TIMESTAMP_STRUCT GetTodayTimestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TIMESTAMP_STRUCT today{};
    today.year = static_cast<decltype(today.year)>(local.tm_year + 1900);
    today.month = static_cast<decltype(today.month)>(local.tm_mon + 1);
    today.day = static_cast<decltype(today.day)>(local.tm_mday);
    return today;
}

CString ToOracleDate(const CString& strDate)
{
    int nBlank = strDate.Find(' ');
    if (nBlank < 0)
        return CString();
    CString strMonth = strDate.Left(nBlank);
    CString strRest = strDate.Mid(nBlank + 1);
    int nComma = strRest.Find(',');
    if (nComma < 0)
        return CString();
    CString strDay = strRest.Left(nComma);
    CString strYear = strRest.Mid(nComma + 1);
    strYear.Trim(' ');
    return strDay + "-" + strMonth + "-" + strYear;
}
