#pragma once
// A small, realistic database to run the program against: the set-up row, two wells with a log
// each, curve layers (some with a stored curve), a survey group with stations, a formation-test run
// with a period, and formation tops and a core, so that every import has a target.

#include "tools/kvschema/KvSchema.h"

class CDatabase;

// The well the LAS samples of version 1.2 describe; it carries the stored curves.
inline constexpr const char kSampleUwi[] = "100091604920W300";
inline constexpr const char kSampleLog[] = "MAIN";

// Adds the sample rows to a database that has the schema and no rows. Throws CDBException.
void FillSampleRows(CDatabase& db);
