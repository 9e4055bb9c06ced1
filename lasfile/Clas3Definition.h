#pragma once
// One parameter or definition line of a LAS file: MNEM.UNIT values : DESCRIPTION {FORMAT} | assoc.

#include "framework/core/CArray.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"

struct Clas3Definition
{
    CString m_strSection; // section the line was read in, lower case
    CString m_strMnem;
    CString m_strUnit;
    CArray<double, double> m_values; // values read as numbers, in line order
    CStringArray m_textValues;       // values read as text, in line order
    CString m_strDescription;
    CString m_strFormat;         // the text between "{" and "}"
    CStringArray m_associations; // the names after "|"
};
