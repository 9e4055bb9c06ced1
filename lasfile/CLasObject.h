#pragma once
// A second LAS header holder kept beside the model. Nothing reads a file into it, so it always
// answers with its defaults.

#include "framework/core/CStdioFile.h"
#include "lasfile/CLasHeaderInfo.h"

class CLasObject
{
public:
    CLasObject();
    virtual ~CLasObject();
    CLasObject(const CLasObject&) = delete;
    CLasObject& operator=(const CLasObject&) = delete;

    void ResetHeader();
    void Reset();
    // Closes the file when it is open; a close error is shown in a box. Returns 1.
    int CloseFile();
    // 0 when pInfo is NULL, else 1.
    int GetWellInfo(CLasHeaderInfo* pInfo) const;

private:
    CLasHeaderInfo m_header;
    CStdioFile m_file;
};
