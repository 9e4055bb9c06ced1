/*
 * Keeps a number and its text in step: formatting renders the value with a "%0.<n>lf" format and
 * reads the text back, so the value is the rounded one shown. Text set from outside is cleaned,
 * then parsed the same way. All reading goes through one "C" locale.
 */
#include "lasfile/CFormattedNumber.h"

#include <cstdlib>
#include <locale.h>

namespace
{
locale_t CLocale()
{
    // Made once, on the first call, and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

bool ScanDouble(const char* psz, double& rValue)
{
    if (!psz)
        return false;
    char* end = nullptr;
    // strtod_l leaves end at psz when no number starts the text ("abc"), and rValue then stays as
    // it was.
    double value = strtod_l(psz, &end, CLocale());
    if (end == psz)
        return false;
    rValue = value;
    return true;
}

CFormattedNumber::CFormattedNumber() : m_dValue(0.0), m_nDecimals(0), m_strFormat("%0.0lf") {}

CFormattedNumber::CFormattedNumber(double dValue, int nDecimals) : m_dValue(dValue), m_nDecimals(0)
{
    // SetDecimals builds the format first, so (3.14159, 2) renders "3.14" and reads back 3.14.
    SetDecimals(nDecimals);
    m_dValue = dValue;
    FormatText();
}

void CFormattedNumber::SetDecimals(int nDecimals)
{
    m_nDecimals = nDecimals;
    // "%%" gives a literal percent, so 2 decimals make "%0.2lf".
    m_strFormat.Format("%%0.%dlf", nDecimals);
}

void CFormattedNumber::SetValue(double dValue)
{
    m_dValue = dValue;
    FormatText();
}

void CFormattedNumber::FormatText()
{
    // CString::Format has no length limit, so very large values render in full.
    m_strText.Format(m_strFormat, m_dValue);
    ParseText();
}

void CFormattedNumber::ParseText() { ScanDouble(m_strText, m_dValue); }

void CFormattedNumber::SetNumberText(const char* lpszText)
{
    m_strText = lpszText;
    m_strText.Remove(',');
    ParseText();
}

void CFormattedNumber::ReadDatabaseText()
{
    // Trimming trailing zeros would corrupt an exponent ("1.0e+20" -> "1.0e+2").
    if (m_strText.FindOneOf("eE") >= 0)
        ParseText();
    else
        TrimZeros();
}

void CFormattedNumber::TrimZeros()
{
    if (m_strText.IsEmpty())
        return;
    // A text with an exponent is already exact; stripping zeros from "1.0e+20" would change it.
    if (m_strText.Find('.') < 0 || m_strText.FindOneOf("eE") >= 0)
    {
        ParseText();
        return;
    }
    // ".500" becomes "0.500", then "0.5"; "12.000" loses its zeros and its point to become "12".
    if (m_strText[0] == '.')
        m_strText.Insert(0, '0');
    m_strText.TrimRight('0');
    if (!m_strText.IsEmpty() && m_strText[m_strText.GetLength() - 1] == '.')
        m_strText.Delete(m_strText.GetLength() - 1);
    ParseText();
}
