/*
 * Keeps a LAS header and a file handle: construction fills the header with defaults, Reset closes
 * the file and restores them, and GetWellInfo copies the header out to the caller.
 */
#include "lasfile/CLasObject.h"

#include "framework/core/UiHooks.h"

CLasObject::CLasObject()
{
    ResetHeader();
}

CLasObject::~CLasObject()
{
    Reset();
}

void CLasObject::ResetHeader()
{
    m_header = CLasHeaderInfo();
    m_header.m_dVersion = -1.0;
    m_header.m_dStart = -1.0;
    m_header.m_dStop = -1.0;
    m_header.m_dStep = -1.0;
    // -999.25 is the usual LAS null value; start, stop, step and version use -1 to mean not set.
    m_header.m_dNull = -999.25;
    m_header.m_strDelimiter = " ";
}

void CLasObject::Reset()
{
    // The destructor relies on this to close any open file before the header goes back to its
    // defaults.
    CloseFile();
    ResetHeader();
}

int CLasObject::CloseFile()
{
    if (m_file.IsOpen())
    {
        try
        {
            m_file.Close();
        }
        catch (const CFileException&)
        {
            MessageBox(nullptr, m_file.GetFileName() + " -- error", "", MB_OK);
            m_file.Abort();
        }
    }
    return 1;
}

int CLasObject::GetWellInfo(CLasHeaderInfo* pInfo) const
{
    if (!pInfo)
        return 0;
    *pInfo = m_header;
    return 1;
}
