#pragma once
// A plain-text picture of a whole model, for comparing two reads and for readable failures.

#include "lasfile/CLas3.h"

#include <string>

std::string DumpModel(const CLas3& las);
