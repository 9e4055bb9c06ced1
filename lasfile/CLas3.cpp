#include "lasfile/CLas3.h"

#include "framework/core/TextEncoding.h"
#include "framework/core/UiHooks.h"
#include "framework/core/WaitCursor.h"
#include "lasfile/Clas3ModelBytes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{
constexpr const char* kCountryCodes =
    "AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ "
    "BA BB BD BE BF BG BH  BI BJ BM BN  BO BR  BS  BT BV  BW  BY  BZ "
    "CA CC CD CF CG CH  CI CK CL CM CN CO CR  CS CU CV  CX  CY  CZ "
    "DE DJ DK DM  DO  DZ "
    "EC EE EG EH ER ES ET FI FJ FK FM FO FR FX GA GB GD GE GF GH GI "
    "GL GM  GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL "
    "IN IO IQ IR IS IT JM JO JP KE KG KH KI KM KN KP KR KW KY KZ "
    "LA LB LC LI LK LR LS LT  LU LV LY MA MC MD MG MH  MK ML MM MN MO  MP MQ "
    "MR MS MT MU MV MW MX MY MZ  NA NC  NE NF NG  NI NL NO NP NR  NU  NZ  "
    "OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RU RW SA SB  SC SD SE "
    "SG SH SI SJ SK SL SM SN SO  SR ST  SU  SV SY SZ TC TD TF  TG TH  TJ TK TL TM TN TO TP  "
    "TR TT TV TW TZ UA UG  UK UM US UY UZ VA VC VE VG VI  VN  VU  WF  WS YE YT YU  "
    "ZA ZM  ZR ZW";

constexpr const char* kWhite = " \t\r\n\v\f";

std::string_view TrimView(std::string_view s)
{
    size_t b = s.find_first_not_of(kWhite);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(kWhite) - b + 1);
}

bool StartsWithNoCase(const CString& s, const char* prefix)
{
    return s.Left(static_cast<int>(std::char_traits<char>::length(prefix))).CompareNoCase(prefix) ==
           0;
}

bool StartsWith(const CString& s, const char* prefix)
{
    return s.View().starts_with(prefix);
}
bool Holds(const CString& s, const char* part)
{
    return s.Find(part) >= 0;
}
} // namespace

CLas3::CLas3()
{
    InitSections();
}

CLas3::~CLas3()
{
    FreeSections();
}

void CLas3::Swap(CLas3& other) noexcept
{
    using std::swap;
    swap(m_strErrors, other.m_strErrors);
    swap(m_pUserDefined, other.m_pUserDefined);
    swap(m_pFile, other.m_pFile);
    swap(m_strSection, other.m_strSection);
    swap(m_strPath, other.m_strPath);
    swap(m_sectionNames, other.m_sectionNames);
    swap(m_pDrilling, other.m_pDrilling);
    swap(m_pTops, other.m_pTops);
    swap(m_pTest, other.m_pTest);
    swap(m_pInclinometry, other.m_pInclinometry);
    swap(m_pCores, other.m_pCores);
    swap(m_pCurves, other.m_pCurves);
    swap(m_pHeader, other.m_pHeader);
    swap(m_bVersSeen, other.m_bVersSeen);
    swap(m_bWellSeen, other.m_bWellSeen);
    swap(m_bDataSeen, other.m_bDataSeen);
    swap(m_bParametersSeen, other.m_bParametersSeen);
    swap(m_bDefinitionsSeen, other.m_bDefinitionsSeen);
    swap(m_mnemonics, other.m_mnemonics);
    swap(m_strPendingLine, other.m_strPendingLine);
    swap(m_bPendingLine, other.m_bPendingLine);
    swap(m_strFirstValue, other.m_strFirstValue);
    swap(m_bDataDropped, other.m_bDataDropped);
    swap(m_fileText, other.m_fileText);
    swap(m_strDecodedLine, other.m_strDecodedLine);
    swap(m_bCharactersLost, other.m_bCharactersLost);
    swap(m_nHeaders, other.m_nHeaders);
    swap(m_bFileStart, other.m_bFileStart);
    swap(m_nLine, other.m_nLine);
    swap(m_nFileBytes, other.m_nFileBytes);
    swap(m_nBytesRead, other.m_nBytesRead);
    swap(m_nModelBytes, other.m_nModelBytes);
    swap(m_bRefused, other.m_bRefused);
    swap(m_definitionSetByName, other.m_definitionSetByName);
}

void CLas3::InitSections()
{
    m_pFile.reset();
    m_strPath.Empty();
    m_strSection.Empty();
    m_strErrors.Empty();
    m_pHeader = std::make_unique<Clas3Header>();
    m_pCurves = std::make_unique<Clas3Curves>();
    m_pCores = std::make_unique<Clas3Cores>();
    m_pDrilling = std::make_unique<Clas3Drilling>();
    m_pTops = std::make_unique<Clas3Tops>();
    m_pTest = std::make_unique<Clas3Test>();
    m_pUserDefined = std::make_unique<Clas3UserDefined>();
    m_pInclinometry = std::make_unique<Clas3Inclinometry>();
    m_bVersSeen = FALSE;
    m_bWellSeen = FALSE;
    // The names and flags of the previous file go too: a read that cannot even open its file
    // must not leave the old section list beside the new empty model.
    m_sectionNames.RemoveAll();
    m_mnemonics.RemoveAll();
    m_bDataSeen = FALSE;
    m_bParametersSeen = FALSE;
    m_bDefinitionsSeen = FALSE;
}

void CLas3::FreeSections()
{
    m_pHeader.reset();
    m_pCurves.reset();
    m_pCores.reset();
    m_pInclinometry.reset();
    m_pDrilling.reset();
    m_pTops.reset();
    m_pTest.reset();
    m_pUserDefined.reset();
}

int CLas3::ReadLasFile(const CString& strPath)
{
    m_strPath = strPath;
    m_pFile = std::make_unique<CStdioFile>();
    m_bVersSeen = FALSE;
    if (!OpenFile())
    {
        CloseFile();
        return 0;
    }
    int result = ParseSections();
    CloseFile();
    if (result != 1)
    {
        MessageBox(nullptr, "Failed to parse the LAS file:\n" + m_strErrors, "Error reading file",
                   MB_OK | MB_ICONERROR);
        return 0;
    }
    // The read succeeded, but a dropped data block means the user would not see all of the data,
    // and a character read as "?" would be imported so: say so rather than import either silently.
    if (m_bDataDropped || m_bCharactersLost)
        MessageBox(nullptr, m_strErrors, "Error reading file", MB_OK | MB_ICONWARNING);
    return 1;
}

void CLas3::AddError(const CString& strMessage)
{
    std::string& errors = m_strErrors.Str();
    const std::string& message = strMessage.Str();
    if (!errors.empty() && errors.back() != '\n' && !message.empty() && message.front() != '\n')
        errors += '\n';
    errors += message;
}

BOOL CLas3::OpenFile()
{
    if (!m_pFile)
        m_pFile = std::make_unique<CStdioFile>();
    if (m_pFile->Open(m_strPath, CFile::modeRead | CFile::typeText))
    {
        m_bFileStart = TRUE;
        m_nLine = 0;
        // The memory the model may take is weighed against the whole file from the start, so a
        // large header followed by large data reads.
        try
        {
            m_nFileBytes = static_cast<size_t>(m_pFile->GetLength());
        }
        catch (const CFileException&)
        {
            m_nFileBytes = 0;
        }
        return TRUE;
    }
    // A path that is there but is no file, such as a folder or a socket, is refused as a named
    // pipe is, with the same reason, when the reading starts: only a missing or unreadable file
    // fails here.
    std::error_code error;
    const auto status = std::filesystem::status(std::string(m_strPath.View()), error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        m_bFileStart = TRUE;
        m_nLine = 0;
        m_nFileBytes = 0;
        return TRUE;
    }
    MessageBox(nullptr, "Failed to open \n" + m_strPath, "File Error", MB_OK);
    return FALSE;
}

void CLas3::CloseFile()
{
    if (!m_pFile)
        return;
    if (m_pFile->IsOpen())
    {
        try
        {
            m_pFile->Close();
        }
        catch (const CFileException& e)
        {
            CString name = e.m_strFileName.IsEmpty() ? m_pFile->GetFilePath() : e.m_strFileName;
            MessageBox(nullptr, name + " -- error", "", MB_OK);
            m_pFile->Abort();
        }
    }
    m_pFile.reset();
    m_bPendingLine = FALSE;
}

namespace
{
// The longest line the reader takes. A header line is copied several times over while it is
// parsed, and a line is held whole in the read buffer, so a line of many megabytes could exhaust
// memory; no real LAS line comes near this (a row of 10,000 values is about 120 KB).
constexpr size_t kMaxLineBytes = size_t(4) << 20;

// How many bytes at the start of a file the encoding check weighs: enough to see past blank lines
// and a few characters outside ASCII, and all of it in the first read.
constexpr size_t kEncodingSample = 1024;

// How many of the nUnit-byte units of the text hold one character of the Latin alphabets (ASCII
// or Latin-1) in a wide encoding of the given byte order: a character byte that is not NUL, and
// NUL in the unit's high bytes (both of them in UTF-32, whose units beyond the basic plane are
// rare).
size_t WideUnits(std::string_view text, size_t nUnit, bool bBigEndian)
{
    size_t n = 0;
    for (size_t at = 0; at + nUnit <= text.size(); at += nUnit)
    {
        const std::string_view unit = text.substr(at, nUnit);
        const size_t low = bBigEndian ? nUnit - 1 : 0;
        const size_t high = bBigEndian ? 0 : nUnit - 1;
        const bool bHighNul = unit[high] == 0 && (nUnit == 2 || unit[bBigEndian ? 1 : 2] == 0);
        if (bHighNul && unit[low] != 0)
            ++n;
    }
    return n;
}

// Whether the text shows one byte order of a wide encoding clearly: an eighth or more of its units
// are Latin characters of that order, and more than four times as many as of the other. Blank
// lines, blanks and digits are Latin characters too; a character of another alphabet counts for
// neither order, and the stray NUL bytes of an ASCII file make few units of either.
bool HasWideLayout(std::string_view text, size_t nUnit)
{
    const size_t nUnits = text.size() / nUnit;
    if (nUnits == 0)
        return false;
    const size_t little = WideUnits(text, nUnit, false);
    const size_t big = WideUnits(text, nUnit, true);
    const size_t most = std::max(little, big);
    return most * 8 >= nUnits && most > 4 * std::min(little, big);
}

// The name of the encoding the start of a file shows when it is UTF-16 or UTF-32 (a byte-order
// mark, or the layout of wide characters); nullptr for ASCII or UTF-8.
const char* WideEncoding(std::string_view start)
{
    using namespace std::string_view_literals;
    if (start.starts_with("\xFF\xFE\0\0"sv) || start.starts_with("\0\0\xFE\xFF"sv))
        return "UTF-32";
    if (start.starts_with("\xFF\xFE"sv) || start.starts_with("\xFE\xFF"sv))
        return "UTF-16";
    if (start.starts_with(kUtf8ByteOrderMark) || start.find('\0') == std::string_view::npos)
        return nullptr;
    if (HasWideLayout(start, 4))
        return "UTF-32";
    if (HasWideLayout(start, 2))
        return "UTF-16";
    return nullptr;
}

// Why the file cannot be read as text, or an empty text when it can: it is not a regular file (a
// named pipe would wait for a writer, a device may never end, a folder or a socket does not even
// open as a file), or its start shows UTF-16 or UTF-32. rbUtf8Mark: the file starts with a UTF-8
// byte-order mark. The start is looked at once: a read that fails within it is met by the line
// reader, which names the line the failing byte belongs to; a second look that needed more bytes
// than the first one got would meet the error before any line was read.
CString StartRefusal(CStdioFile& file, bool& rbUtf8Mark)
{
    using namespace std::string_view_literals;
    rbUtf8Mark = false;
    if (!file.IsRegularFile())
        return "\nCritical: The file is not a regular file; only a regular file can be read as a "
               "LAS file";
    const std::string_view start = file.Peek(kEncodingSample);
    if (const char* encoding = WideEncoding(start))
        return CString("\nCritical: The file is written in ") + encoding +
               "; save it as ASCII or UTF-8 and open it again";
    rbUtf8Mark = start.starts_with(kUtf8ByteOrderMark);
    return CString();
}

// A read that failed (a failing disk, a network share gone): the line the read had reached and
// the system's reason.
CString UnreadableReason(const CFileException& e, size_t nLine)
{
    const std::string reason =
        std::error_code(static_cast<int>(e.m_lOsError), std::generic_category()).message();
    return "\nCritical: Line " + CString(std::to_string(nLine)) +
           " could not be read: " + CString(reason);
}
} // namespace

// The next raw line. The file ends lines at CR LF and LF; a lone CR ends one too (files from old
// Macintosh systems use nothing else). A UTF-8 byte-order mark in front of the first line is not
// part of it. A file that is not a regular file or is in UTF-16 or UTF-32, a line longer than the
// reader takes, and a read error refuse the file at once: the bytes are not taken for text, nor
// the lines before a failed read for the whole file.
BOOL CLas3::NextRawLine(std::string_view& raw)
{
    // A refused file reads as if it ended there. A path that did not open as a file is refused
    // at its start (OpenFile).
    if (m_bRefused || !m_pFile || (!m_pFile->IsOpen() && !m_bFileStart))
        return FALSE;
    try
    {
        // Before the first line: what kind of file it is and how its text is written. A UTF-8
        // mark is taken off before the first line is read, so the line's limit is on its text.
        if (m_bFileStart)
        {
            m_bFileStart = FALSE;
            bool bUtf8Mark = false;
            if (const CString strReason = StartRefusal(*m_pFile, bUtf8Mark); !strReason.IsEmpty())
            {
                Refuse(strReason);
                return FALSE;
            }
            m_fileText = FileText::Undecided;
            if (bUtf8Mark)
            {
                char mark[3];
                m_pFile->Read(mark, sizeof mark);
                m_fileText = FileText::Utf8;
            }
        }
        if (!m_pFile->ReadLineView(raw, CStdioFile::lineEndsAny, kMaxLineBytes))
            return FALSE;
    }
    catch (const CFileException& e)
    {
        Refuse(UnreadableReason(e, m_nLine + 1));
        return FALSE;
    }
    ++m_nLine;
    m_nBytesRead += raw.size() + 1;
    if (raw.size() > kMaxLineBytes)
    {
        Refuse("\nCritical: Line " + CString(std::to_string(m_nLine)) +
               " is too long: the reader takes lines of at most " +
               CString(std::to_string(kMaxLineBytes >> 20)) + " MB");
        return FALSE;
    }
    // Once a file is known to be Windows-1252 its bytes are the program's text; an ASCII line reads
    // the same in either encoding.
    if (m_fileText != FileText::Windows1252 && !m_pFile->LastLineIsAscii())
        DecodeLine(raw);
    return TRUE;
}

// Rare: a line beyond ASCII in a file that may be UTF-8. The first such line of a file without
// the mark decides how the whole file is read. A UTF-8 line comes back as a view of its text in
// Windows-1252; a character that Windows-1252 cannot hold reads as "?", and the line is named in
// the messages so the value is not taken for what the file holds. A byte that is no part of a
// well-formed sequence stays as it is (a Windows-1252 letter in a file saved with the mark).
void CLas3::DecodeLine(std::string_view& raw)
{
    if (m_fileText == FileText::Undecided)
        m_fileText = FileIsUtf8(raw) ? FileText::Utf8 : FileText::Windows1252;
    if (m_fileText != FileText::Utf8)
        return;
    const size_t nLost = Utf8ToWindows1252(raw, m_strDecodedLine);
    raw = m_strDecodedLine;
    if (nLost == 0)
        return;
    m_bCharactersLost = TRUE;
    AddError("\nCharacter Error ( line " + CString(std::to_string(m_nLine)) + ": " +
             CString(std::to_string(nLost)) +
             (nLost == 1 ? " character outside Windows-1252 reads as ? )"
                         : " characters outside Windows-1252 read as ? )"));
}

// Whether the file is UTF-8: every byte beyond ASCII in it, up to the Ctrl-Z that ends its text,
// belongs to a well-formed sequence. Windows-1252 text almost never reads so, but one line alone
// may, so the whole file is weighed, in one pass of its own before any line beyond ASCII is
// taken. A file that cannot be read again is judged by the line at hand; the reading itself
// meets the failure where it lies.
bool CLas3::FileIsUtf8(std::string_view line)
{
    constexpr UINT kChunk = 1 << 20;
    try
    {
        CFile file;
        if (!file.Open(m_strPath, CFile::modeRead))
            return IsUtf8BeyondAscii(line);
        // Up to three bytes of a sequence cut off by a piece are kept in front of the next one.
        const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk + 3);
        size_t nKept = 0;
        for (bool bEnd = false; !bEnd;)
        {
            const UINT nGot = file.Read(buffer.get() + nKept, kChunk);
            bEnd = nGot < kChunk;
            std::string_view text(buffer.get(), nKept + nGot);
            if (const size_t nCtrlZ = text.find('\x1a', nKept); nCtrlZ != std::string_view::npos)
            {
                text = text.substr(0, nCtrlZ);
                bEnd = true;
            }
            const size_t nGood = Utf8WellFormedPrefix(text);
            if (nGood < text.size() && (bEnd || text.size() - nGood >= 4))
                return false;
            nKept = text.size() - nGood;
            std::memmove(buffer.get(), buffer.get() + nGood, nKept);
        }
        return true;
    }
    catch (const CFileException&)
    {
        return IsUtf8BeyondAscii(line);
    }
}

// The next non-empty raw line, trimmed (a line of blanks comes back empty). A header line that a
// section reader handed back comes first.
BOOL CLas3::NextLine(std::string_view& line)
{
    if (m_bPendingLine)
    {
        m_bPendingLine = FALSE;
        line = m_strPendingLine.View();
        return TRUE;
    }
    std::string_view raw;
    do
    {
        if (!NextRawLine(raw))
            return FALSE;
    } while (raw.empty());
    line = TrimView(raw);
    return TRUE;
}

BOOL CLas3::NextSectionLine(std::string_view& line, SectionEnd& end)
{
    end = SectionEnd::EndOfFile;
    if (!NextLine(line))
        return FALSE;
    if (!line.starts_with('~'))
        return TRUE;
    // Only a line that starts with "~" ends a section; a "~" inside a comment or a description
    // is text. The header line is kept for the main loop, which copies it again.
    if (!WithinMemoryBudget(nullptr, line.size()))
        return FALSE;
    PushBack(line);
    end = SectionEnd::Header;
    return FALSE;
}

void CLas3::PushBack(std::string_view line)
{
    m_strPendingLine = CString(line);
    m_bPendingLine = TRUE;
}

BOOL CLas3::ReadLine(CString& strLine, CString& strCopy)
{
    strLine.Empty();
    std::string_view line;
    if (!NextLine(line) || !WithinMemoryBudget(nullptr, line.size()))
        return FALSE;
    strLine = CString(line);
    strCopy = strLine;
    return TRUE;
}

void CLas3::CollapseBlanks(CString& strLine)
{
    std::string& s = strLine.Str();
    size_t out = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ' || out == 0 || s[out - 1] != ' ')
            s[out++] = s[i];
    s.resize(out);
}

int CLas3::ParseSections()
{
    // A long file takes a while: the reader shows the wait cursor until it is done.
    CCoreWaitCursor wait;
    m_sectionNames.RemoveAll();
    m_mnemonics.RemoveAll();
    m_strErrors.Empty();
    m_bDataSeen = FALSE;
    m_bParametersSeen = FALSE;
    m_bDefinitionsSeen = FALSE;
    m_bDataDropped = FALSE;
    m_bCharactersLost = FALSE;
    m_bPendingLine = FALSE;
    m_nHeaders = 0;
    m_definitionSetByName.clear();
    m_nBytesRead = 0;
    m_nModelBytes = 0;
    m_bRefused = FALSE;
    int result = 1;

    CString line;
    CString copy;
    while (ReadLine(line, copy))
    {
        CollapseBlanks(line);
        line.Trim();
        if (!StartsWith(line, "~"))
            continue;
        ParseSectionHeader(line);
        ++m_nHeaders;
        if (m_nHeaders == 1 && !m_bVersSeen)
        {
            AddError("\nVersion is not the first section");
            result = -1;
        }
        else if (m_nHeaders == 2)
        {
            if (!m_bWellSeen)
            {
                AddError("\nWell is not the second section");
                result = -1;
            }
            else if (m_bVersSeen && !ValidateWellSection())
                result = -1;
        }
    }
    // A refused file is refused for its reason alone: that it ended early says nothing more.
    if (m_bRefused)
        return -1;
    // A file without its ~Version and ~Well sections is not a LAS file, even though no header
    // was out of order.
    if (m_nHeaders == 0)
    {
        AddError("\nVersion is not the first section");
        result = -1;
    }
    if (m_nHeaders < 2)
    {
        AddError("\nWell is not the second section");
        result = -1;
    }
    if (m_pHeader->m_dVersion >= 3.0)
        CheckAllAssociations();
    return result;
}

// A LAS file is mostly data, which the model holds in about the file's size. Header lines,
// comments and sections cost far more than their text (each is a record of its own), and so do
// the messages of refused lines; a file made of little else could take many times its size and
// exhaust the machine. The read stops, and the file is refused, once the model would pass twice
// the file's size plus a fixed allowance no real file's header comes near. Returns FALSE then.
// pOpenBlock is a data block still being filled; nLineBytes the length of a line about to be
// parsed, whose pieces are copied several times over on the way.
BOOL CLas3::WithinMemoryBudget(const Clas3CellBlock* pOpenBlock, size_t nLineBytes)
{
    constexpr size_t kAllowance = size_t(56) << 20;
    constexpr size_t kCopiesOfALine = 8;
    if (m_bRefused)
        return FALSE;
    // The messages are held once more, whole, by the box that shows them when the file fails.
    size_t bytes = m_nModelBytes + m_strErrors.Str().capacity() * 3;
    if (pOpenBlock)
        bytes += pOpenBlock->GetBytes();
    bytes += kCopiesOfALine * nLineBytes;
    if (bytes <= 2 * std::max(m_nFileBytes, m_nBytesRead) + kAllowance)
        return TRUE;
    Refuse(pOpenBlock ? "\nCritical: Too many values in the data for the size of the file"
                      : "\nCritical: Too many header lines and sections for the size of the file");
    return FALSE;
}

// Stops the read: the file is refused for the reason given. The reason goes first, not last: the
// messages before it may run to megabytes (one per refused line), and the box that shows them has
// room for their start only.
void CLas3::Refuse(const CString& strReason)
{
    m_bRefused = TRUE;
    // The first message may not begin with its own line break.
    std::string& errors = m_strErrors.Str();
    if (!errors.empty() && errors.front() != '\n')
        errors.insert(0, 1, '\n');
    errors.insert(0, strReason.View());
}

void CLas3::ParseSectionHeader(CString& strLine)
{
    const double vers = m_pHeader->m_dVersion;
    if (m_bDataSeen && vers <= 2.0)
    {
        AddError("\nCritial: ASCII data must be the last section of the file");
        return;
    }
    CString text = strLine.Mid(strLine.Find('~') + 1);
    if (vers > 0 && vers < 3)
        text = text.Left(1);
    CString name;
    CString association;
    int bar = text.Find('|');
    int blank = text.Find(' ');
    if (bar >= 0)
    {
        name = text.Left(bar);
        association = text.Mid(bar + 1);
        association.Trim();
        association.MakeLower();
    }
    else if (blank >= 0)
        name = text.Left(blank);
    else
        name = text;
    name.Trim();
    if (name.IsEmpty())
        return;
    name.MakeLower();
    m_strSection = name;
    m_sectionNames.Add(name);
    m_nModelBytes += Clas3ModelBytes::ArrayText(name);
    if (!WithinMemoryBudget())
        return;

    const bool las3 = vers > 2.0;
    if ((las3 && name == "version") || (!las3 && (name == "v" || name == "version")))
    {
        if (ReadVersionSection() != SectionEnd::EndOfFile)
            return;
    }
    if ((las3 && name == "well") || (!las3 && (name == "w" || name == "well")))
    {
        if (ReadWellSection() != SectionEnd::EndOfFile)
            return;
    }
    // LAS 3.0 keeps the LAS 2.0 titles ~Parameter, ~Curve and ~ASCII (or ~A) for the log group.
    if ((las3 && (Holds(name, "log_parameter") || name == "parameter")) ||
        (!las3 && (name == "parameter" || StartsWith(name, "p"))))
    {
        m_bParametersSeen = TRUE;
        ReadDefinitionSection(m_pCurves.get(), TRUE);
        return;
    }
    if ((las3 && (StartsWith(name, "log_definition") || name == "curve")) ||
        (!las3 && (name == "curve" || name == "c")))
    {
        m_bDefinitionsSeen = TRUE;
        ReadDefinitionSection(m_pCurves.get(), FALSE);
        return;
    }
    if ((StartsWith(name, "log_data") && StartsWith(association, "log_definition")) ||
        name == "ascii" || name == "a")
    {
        m_bDataSeen = TRUE;
        if (!m_bDefinitionsSeen)
            AddError("\nCritial: ASCII block found but no Definitions");
        else
            ReadDataSection(m_pCurves.get(), name);
        return;
    }
    if (m_bDataSeen)
    {
        // LAS 3.0 neither requires log parameters nor puts the log data last: a section after the
        // log data is read as if it came first, and the message stays as a note.
        if (vers >= 3.0 && !m_bParametersSeen)
            AddError("\nLog Data found but no Parameters");
        else if (!m_bDefinitionsSeen)
            AddError("\nLog Data found but no Definitions");
    }
    if (!las3)
        return;

    struct FamilyPrefix
    {
        const char* prefix;
        Clas3DataSection* family;
        const char* noDefinition;
    };
    const FamilyPrefix families[] = {
        {"core_", m_pCores.get(), "\nCore Data has no associated Definition"},
        {"inclinometry_", m_pInclinometry.get(),
         "\nInclinometry Data has no associated Definition"},
        {"drilling_", m_pDrilling.get(), "\nDrilling Data has no associated Definition"},
        {"tops_", m_pTops.get(), "\nTops Data has no associated Definition"},
        {"test_", m_pTest.get(), "\nTest Data has no associated Definition"},
    };
    auto readData = [&](Clas3DataSection* family, const char* noDefinition)
    {
        if (!association.IsEmpty() && Holds(association, "_definition"))
        {
            m_bDefinitionsSeen = TRUE;
            ReadDataSection(family, association);
        }
        else
            AddError(noDefinition);
    };
    for (const FamilyPrefix& f : families)
    {
        if (!StartsWith(name, f.prefix))
            continue;
        CString kind = name.Mid(static_cast<int>(std::char_traits<char>::length(f.prefix)));
        if (StartsWith(kind, "parameter"))
        {
            m_bParametersSeen = TRUE;
            ReadDefinitionSection(f.family, TRUE);
            return;
        }
        if (StartsWith(kind, "definition"))
        {
            m_bDefinitionsSeen = TRUE;
            ReadDefinitionSection(f.family, FALSE);
            return;
        }
        if (StartsWith(kind, "data"))
        {
            readData(f.family, f.noDefinition);
            return;
        }
    }
    if (Holds(name, "_parameter"))
    {
        m_bParametersSeen = TRUE;
        ReadDefinitionSection(m_pUserDefined.get(), TRUE);
    }
    else if (Holds(name, "_definition"))
    {
        m_bDefinitionsSeen = TRUE;
        ReadDefinitionSection(m_pUserDefined.get(), FALSE);
    }
    else if (Holds(name, "_data"))
        readData(m_pUserDefined.get(), "\nUser Defined Data has no associated Definition");
}

CLas3::SectionEnd CLas3::ReadVersionSection()
{
    std::string_view view;
    SectionEnd end = SectionEnd::EndOfFile;
    while (NextSectionLine(view, end) && WithinMemoryBudget(nullptr, view.size()))
    {
        CString line(view);
        if (StartsWith(line, "#"))
        {
            m_pHeader->m_versionComments.Add(line);
            m_nModelBytes += Clas3ModelBytes::ArrayText(line);
            continue;
        }
        if (StartsWithNoCase(line, "vers"))
        {
            if (m_bVersSeen)
            {
                AddError("\nCritial: Multiple VERS. lines found in ~Version section");
                return SectionEnd::Error;
            }
            m_bVersSeen = TRUE;
        }
        Clas3Definition def;
        if (!ParseDataLine(line, &def))
            continue;
        Clas3Header& h = *m_pHeader;
        if (def.m_strMnem.CompareNoCase("VERS") == 0)
        {
            if (def.m_values.GetSize() > 0)
                h.m_dVersion = def.m_values[0];
            h.m_strVersDescription = def.m_strDescription;
            if (h.m_dVersion > 2.0)
                h.m_nWrap = 0;
        }
        if (def.m_strMnem.CompareNoCase("WRAP") == 0 && h.m_dVersion <= 2.0 &&
            def.m_textValues.GetSize() > 0)
        {
            h.m_strWrapDescription = def.m_strDescription;
            h.m_nWrap = def.m_textValues[0].CompareNoCase("NO") == 0 ? 0 : 1;
        }
        if (def.m_strMnem.CompareNoCase("DLM") == 0 && def.m_textValues.GetSize() > 0)
        {
            const CString& dlm = def.m_textValues[0];
            if (dlm.CompareNoCase("COMMA") == 0)
                h.m_chDelimiter = ',';
            else if (dlm.CompareNoCase("TAB") == 0)
                h.m_chDelimiter = '\t';
            else if (dlm.CompareNoCase("SPACE") == 0)
                h.m_chDelimiter = ' ';
            h.m_strDlmDescription = def.m_strDescription;
        }
    }
    if (m_bRefused)
        end = SectionEnd::EndOfFile;
    return end;
}

CLas3::SectionEnd CLas3::ReadWellSection()
{
    m_bWellSeen = TRUE;
    int n = 0;
    std::string_view view;
    SectionEnd end = SectionEnd::EndOfFile;
    while (NextSectionLine(view, end) && WithinMemoryBudget(nullptr, view.size()))
    {
        CString line(view);
        if (StartsWith(line, "#"))
        {
            m_pHeader->m_wellComments.Add(line);
            m_nModelBytes += Clas3ModelBytes::ArrayText(line);
            continue;
        }
        Clas3Definition def;
        if (!ParseDataLine(line, &def))
            continue;
        if (IsLas12())
            SwapLas12WellLine(def);
        ++n;
        if (m_pHeader->m_dVersion > 2.0)
        {
            const CString& mnem = def.m_strMnem;
            const char* fault = nullptr;
            if (mnem.CompareNoCase("STRT") == 0 && n != 1)
                fault = "**Critical: START not first line of well section";
            else if (mnem.CompareNoCase("STOP") == 0 && n != 2)
                fault = "**Critical: STOP not second line of well section";
            else if (mnem.CompareNoCase("STEP") == 0 && n != 3)
                fault = "**Critical: STEP not third line of well section";
            if (fault)
            {
                AddError(fault);
                return SectionEnd::Error;
            }
        }
        CopyWellLine(def);
    }
    if (m_bRefused)
        end = SectionEnd::EndOfFile;
    return end;
}

// Copies a parsed ~Well line into its item. VALUE is the first text value; a line of numbers only
// keeps its first value exactly as written: well identifiers such as "0123456" must keep their
// leading zeros.
void CLas3::CopyWellLine(const Clas3Definition& def)
{
    Clas3WellItem* item = m_pHeader->FindWellItem(def.m_strMnem);
    if (!item)
        return;
    const int index = static_cast<int>(item - m_pHeader->m_wellItems);
    const bool hasNumber = def.m_values.GetSize() > 0;
    const bool hasText = def.m_textValues.GetSize() > 0;
    const CString value = hasText ? def.m_textValues[0] : m_strFirstValue;
    item->m_strMnem = def.m_strMnem;
    item->m_strDescription = def.m_strDescription;
    switch (index)
    {
    case Clas3Header::STRT:
        item->m_strUnit = def.m_strUnit;
        item->m_dValue = hasNumber ? def.m_values[0] : -1.0;
        break;
    case Clas3Header::STOP:
    case Clas3Header::STEP:
    case Clas3Header::NULLVALUE:
        item->m_strUnit = def.m_strUnit;
        if (hasNumber)
            item->m_dValue = def.m_values[0];
        break;
    case Clas3Header::LATI:
    case Clas3Header::LONGITUDE:
    case Clas3Header::GDAT:
    case Clas3Header::X:
    case Clas3Header::Y:
        item->m_strUnit = def.m_strUnit;
        if (hasNumber && !hasText)
            item->m_dValue = def.m_values[0];
        if (hasNumber || hasText)
            item->m_strValue = value;
        break;
    case Clas3Header::DATE:
        item->m_strFormat = def.m_strFormat.IsEmpty() ? CString("DD/MM/YYYY") : def.m_strFormat;
        [[fallthrough]];
    default:
        if (hasNumber || hasText)
            item->m_strValue = value;
        break;
    }
}

BOOL CLas3::ValidateWellSection()
{
    const Clas3WellItem& ctry = WellItem(Clas3Header::CTRY);
    if (m_pHeader->m_dVersion > 2.0 && ctry.m_strMnem.IsEmpty())
    {
        AddError("Critical: Country missing in Well Section");
        return FALSE;
    }
    if (ctry.m_strValue.IsEmpty() || m_pHeader->m_dVersion <= 2.0)
        return TRUE;
    if (!IsValidCountryCode(ctry.m_strValue))
    {
        AddError("Critical: Unrecognized country code [" + ctry.m_strValue + "]");
        return FALSE;
    }
    return TRUE;
}

BOOL CLas3::IsValidCountryCode(const CString& strCode) const
{
    CString code = strCode;
    code.MakeUpper();
    return CString(kCountryCodes).Find(code) >= 0;
}

const Clas3WellItem& CLas3::WellItem(int nItem) const
{
    // A freed model answers like an empty one.
    static const Clas3WellItem empty;
    return m_pHeader ? m_pHeader->m_wellItems[nItem] : empty;
}
