#pragma once
// How a number the file gave as a number is written back as text: exactly, in as few digits as
// read back to the same value, so a query or a table never states a value the file does not hold.

#include "framework/core/CString.h"

// The shortest text that reads back as the same double, in plain decimals where that fits
// ("-0.125", "1669.75", "-999.25", "20"); the C locale's '.' whatever the toolkit set.
CString ShortestNumberText(double value);
