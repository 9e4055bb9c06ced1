#pragma once
// Dates by format name: the texts the record classes, the imports and the LAS 3.0 export show and
// read. Format names compare exactly (case included). None of these throws.

#include "framework/core/CString.h"
#include "framework/db/DbTypes.h"

// Writes the date in the named form. FALSE, leaving the text alone, when the year is outside
// 1000..9999, the month outside 1..12 or the day outside 1..31. An unknown format name gives TRUE
// and leaves the text alone.
BOOL FormatDate(const TIMESTAMP_STRUCT& date, CString& strText, const CString& strFormat);

// As FormatDate, with the time of day after the date.
BOOL FormatDateTime(const TIMESTAMP_STRUCT& date, CString& strText, const CString& strFormat);

// Reads a date (and an optional hour and minute) in the named form. The date is zeroed first and
// stays zeroed when the text is no valid date of that form (FALSE).
BOOL ParseDateTime(const CString& strText, TIMESTAMP_STRUCT& date, const CString& strFormat);

// The reading of LAS date values: only the first 11 characters count, blanks around them are
// dropped, and each format name has a twin ending in " H:M:S" that reads the same.
BOOL ParseDateString(const CString& strText, TIMESTAMP_STRUCT& date, const CString& strFormat);

// Today's local date at 00:00:00.
TIMESTAMP_STRUCT GetTodayTimestamp();

// "Mar 5, 2019" -> "5-Mar-2019"; "" when the text has no blank or no comma after it.
CString ToOracleDate(const CString& strDate);
