#pragma once
// A number held with the text that shows it and a fixed number of decimals. An empty text means no
// value (a NULL column). Printing and reading never depend on the process locale.

#include "framework/core/CString.h"

class CFormattedNumber
{
public:
    CFormattedNumber();
    CFormattedNumber(double dValue, int nDecimals);
    CFormattedNumber(const CFormattedNumber&) = default;
    CFormattedNumber& operator=(const CFormattedNumber&) = default;

    // Changes how the value is rendered next time; touches neither the text nor the value.
    void SetDecimals(int nDecimals);
    void SetValue(double dValue);
    // Renders the value with the format, then reads it back so the value is the rounded one.
    void FormatText();
    // Reads a number from the start of the text as scanf("%lf") does; keeps the value when none.
    void ParseText();
    // Takes a text with thousands separators (",") removed.
    void SetNumberText(const char* lpszText);
    // Normalises a decimal text from the database: "12.500" -> "12.5", ".5" -> "0.5".
    void TrimZeros();
    // Reads the text as the database gave it: a decimal text is normalised (TrimZeros), a text
    // with an exponent is kept and only its value read.
    void ReadDatabaseText();
    double GetValueOr(double dFallback) const { return m_strText.IsEmpty() ? dFallback : m_dValue; }

    CString m_strText;
    double m_dValue;
    int m_nDecimals;
    CString m_strFormat;
};

// Reads a double from the start of a text like scanf("%lf") in the "C" locale: leading blanks are
// skipped and the longest numeric prefix is read. Returns false when there is no number.
bool ScanDouble(const char* psz, double& rValue);
