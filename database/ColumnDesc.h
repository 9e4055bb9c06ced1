#pragma once
// One column of a table class: its name, kind and size (maximum length of a text, decimals of a
// number, 0 otherwise). The schema tool and the schema tests read these.

enum class ColumnKind
{
    Text,
    Number,
    NumberText,
    Timestamp,
    Samples,
    LongBinary
};

struct ColumnDesc
{
    const char* pszName;
    ColumnKind kind;
    int nSize;
};
