#pragma once
// The start-up check that the database carries a set-up row of the data-model version this program
// is built for.

#include "framework/core/WinTypes.h"

class CDynaDatabase;

// TRUE when the database may be used (also when pDatabase is NULL: nothing to check). Otherwise it
// has shown "Missing Database Setup." or the version message (caption "Security Error") and
// posted the quit message; the caller ends start-up. A set-up table that cannot be read gives the
// driver's reason on a line after "Missing Database Setup."; an empty one gives that text alone.
BOOL CheckDatabaseSetup(CDynaDatabase* pDatabase);
