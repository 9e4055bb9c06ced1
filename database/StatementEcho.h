#pragma once
// What a driver repeats of a statement the program sent. A box shows the driver's reason, never
// the statement: it may run to many lines, hold the values being written, and means nothing to
// the user. The program knows every statement it sends, so it takes out exactly that and leaves
// every other word of the driver's, a value the server quotes in its refusal among them.

#include "framework/db/CDBException.h"

#include <vector>

// strText with what it repeats of each statement taken out: the whole statement, its beginning
// where the driver's record ends inside it, or the rest of it from a place the driver quotes (a
// syntax error's "near '...'"), with the markers' values written in as a driver writes them
// (quoted, with a type cast, NULL, hexadecimal bytes) or left as markers, also where the
// driver's next record goes on with it. A line that only quoted a statement from its beginning
// ("Failed to send '...'", "LINE 1: ...") is left out; elsewhere the statement's place reads
// "...".
CString WithoutStatementsSent(const CString& strText,
                              const std::vector<CDBStatementSent>& statements);
