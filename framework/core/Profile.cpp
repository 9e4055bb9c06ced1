#include "framework/core/Profile.h"

#include "framework/core/CFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
CString g_strProfileName;

// How reading a settings file went.
enum class FileRead
{
    whole,     // every line was read
    missing,   // there is no such file: it reads as empty
    unreadable // it could not be opened or read whole, or is no regular file
};

// The file's lines, each without its CR LF or LF. A read that fails part way gives no lines: its
// first lines are not the file, and a write that kept only them would lose the rest.
FileRead ReadLines(const char* lpszFileName, std::vector<std::string>& lines)
{
    lines.clear();
    CFile file;
    CFileException error;
    if (!file.Open(lpszFileName ? lpszFileName : "", CFile::modeRead, &error))
        return error.m_lOsError == ENOENT || error.m_lOsError == ENOTDIR ? FileRead::missing
                                                                         : FileRead::unreadable;
    // A named pipe or a device is no settings file (and might never end).
    if (!file.IsRegularFile())
        return FileRead::unreadable;
    std::string text;
    try
    {
        constexpr UINT kChunk = 1 << 16;
        for (UINT n = kChunk; n == kChunk;)
        {
            const size_t at = text.size();
            text.resize(at + kChunk);
            n = file.Read(text.data() + at, kChunk);
            text.resize(at + n);
        }
    }
    catch (const CFileException&)
    {
        return FileRead::unreadable;
    }
    for (size_t at = 0; at < text.size();)
    {
        size_t lf = text.find('\n', at);
        if (lf == std::string::npos)
            lf = text.size();
        std::string& line = lines.emplace_back(text, at, lf - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        at = lf + 1;
    }
    return FileRead::whole;
}

std::string_view TrimView(std::string_view s)
{
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool SameName(std::string_view a, const char* b) { return CString(a).CompareNoCase(b) == 0; }

// The section name of a "[name]" line, or false when the line is not a section header.
bool SectionOf(const std::string& line, std::string_view& name)
{
    std::string_view t = TrimView(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    auto close = t.find(']');
    if (close == std::string_view::npos)
        return false;
    name = TrimView(t.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false.
bool EntryOf(const std::string& line, std::string_view& key, std::string_view& value)
{
    auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    std::string_view all(line);
    key = TrimView(all.substr(0, eq));
    value = TrimView(all.substr(eq + 1));
    return !key.empty();
}
} // namespace

CString GetPrivateProfileString(const char* lpszSection, const char* lpszKey, const char* lpszDefault,
                                const char* lpszFileName)
{
    CString fallback(lpszDefault ? lpszDefault : "");
    if (!lpszSection || !lpszKey)
        return fallback;
    // A file that cannot be read gives the default, as a missing one does.
    std::vector<std::string> lines;
    if (ReadLines(lpszFileName, lines) != FileRead::whole)
        return fallback;
    bool inSection = false;
    for (const std::string& line : lines)
    {
        std::string_view name, key, value;
        if (SectionOf(line, name))
            inSection = SameName(name, lpszSection);
        else if (inSection && EntryOf(line, key, value) && SameName(key, lpszKey))
        {
            // A value wrapped in matching quotes is returned without them, as Windows does.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return CString(value);
        }
    }
    return fallback;
}

UINT GetPrivateProfileInt(const char* lpszSection, const char* lpszKey, int nDefault,
                          const char* lpszFileName)
{
    CString marker = "\x01";
    CString value = GetPrivateProfileString(lpszSection, lpszKey, marker, lpszFileName);
    if (value == marker)
        return static_cast<UINT>(nDefault);
    return static_cast<UINT>(std::strtol(value, nullptr, 10));
}

BOOL WritePrivateProfileString(const char* lpszSection, const char* lpszKey, const char* lpszValue,
                               const char* lpszFileName)
{
    if (!lpszSection || !lpszFileName || !*lpszFileName)
        return FALSE;
    // Only a file read whole (or not there yet) is rewritten: one that could not be read would
    // lose every line but the one written.
    std::vector<std::string> lines;
    if (ReadLines(lpszFileName, lines) == FileRead::unreadable)
        return FALSE;
    std::vector<std::string> out;
    out.reserve(lines.size() + 2);
    bool inSection = false, sectionFound = false, written = false;
    size_t sectionEnd = 0; // where a new key of the section goes: after its last non-blank line
    for (const std::string& line : lines)
    {
        std::string_view name, key, value;
        if (SectionOf(line, name))
        {
            inSection = SameName(name, lpszSection);
            if (inSection)
            {
                sectionFound = true;
                if (!lpszKey)
                    continue; // the section header goes with the section
                out.push_back(line);
                sectionEnd = out.size();
                continue;
            }
        }
        else if (inSection)
        {
            if (!lpszKey)
                continue;
            if (!written && EntryOf(line, key, value) && SameName(key, lpszKey))
            {
                if (lpszValue)
                    out.push_back(std::string(key) + "=" + lpszValue);
                written = true;
                sectionEnd = out.size();
                continue;
            }
            out.push_back(line);
            if (!TrimView(line).empty())
                sectionEnd = out.size();
            continue;
        }
        out.push_back(line);
    }
    if (lpszKey && lpszValue && !written)
    {
        std::string entry = std::string(lpszKey) + "=" + lpszValue;
        if (sectionFound)
            out.insert(out.begin() + static_cast<long>(sectionEnd), entry);
        else
        {
            out.push_back(std::string("[") + lpszSection + "]");
            out.push_back(entry);
        }
    }
    std::string tmp = std::string(lpszFileName) + ".tmp";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string& line : out)
            file << line << '\n';
        file.flush();
        if (!file)
            return FALSE;
    }
    // Replace the file in one step so a failure never leaves it half-written.
    return std::rename(tmp.c_str(), lpszFileName) == 0;
}

void AfxSetProfileName(const char* lpszFileName) { g_strProfileName = lpszFileName; }
CString AfxGetProfileName() { return g_strProfileName; }

CString AfxGetProfileString(const char* lpszSection, const char* lpszKey, const char* lpszDefault)
{
    return GetPrivateProfileString(lpszSection, lpszKey, lpszDefault, g_strProfileName);
}

UINT AfxGetProfileInt(const char* lpszSection, const char* lpszKey, int nDefault)
{
    return GetPrivateProfileInt(lpszSection, lpszKey, nDefault, g_strProfileName);
}

BOOL AfxWriteProfileString(const char* lpszSection, const char* lpszKey, const char* lpszValue)
{
    return WritePrivateProfileString(lpszSection, lpszKey, lpszValue, g_strProfileName);
}

BOOL AfxWriteProfileInt(const char* lpszSection, const char* lpszKey, int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return AfxWriteProfileString(lpszSection, lpszKey, text);
}
