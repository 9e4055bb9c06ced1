#include "framework/core/Profile.h"

#include "framework/core/CFile.h"
#include "framework/core/TextEncoding.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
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

// One line of a settings file: its text, and the CR LF, LF (or nothing, on a last line without
// one) that ended it, so that a line nobody changes is written back exactly as it was.
struct Line
{
    std::string text;
    std::string ending;
};

// The UTF-8 byte-order mark (kUtf8ByteOrderMark) an editor may put at the start of a file belongs
// to no line: the first line is read without it, and a write keeps it where it was. A file that
// has it holds its text in UTF-8: names and values the program gives (Windows-1252) are looked up
// and written in UTF-8, and the values read are given back in Windows-1252. A file without it
// holds the program's bytes as they are.

// A name or value of the program as the file holds it; nullptr stays nullptr.
class InFile
{
public:
    InFile(const char* psz, bool bUtf8)
        : m_psz(psz)
    {
        if (psz && bUtf8)
        {
            m_text = Windows1252ToUtf8(psz);
            m_psz = m_text.c_str();
        }
    }
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;
    operator const char*() const { return m_psz; }

private:
    const char* m_psz;
    std::string m_text;
};

// The file's bytes and its lines. A read that fails part way gives no lines: its first lines are
// not the file, and a write that kept only them would lose the rest. On unreadable, errno says why.
FileRead ReadLines(const char* lpszFileName, std::vector<Line>& lines, std::string& text)
{
    lines.clear();
    text.clear();
    CFile file;
    CFileException error;
    if (!file.Open(lpszFileName ? lpszFileName : "", CFile::modeRead, &error))
    {
        errno = static_cast<int>(error.m_lOsError);
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::unreadable;
    }
    // A named pipe or a device is no settings file (and might never end).
    if (!file.IsRegularFile())
    {
        errno = EINVAL;
        return FileRead::unreadable;
    }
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
    catch (const CFileException& e)
    {
        text.clear();
        errno = static_cast<int>(e.m_lOsError);
        return FileRead::unreadable;
    }
    for (size_t at = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
         at < text.size();)
    {
        size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > at && text[end - 1] == '\r')
            --end;
        lines.push_back({text.substr(at, end - at), text.substr(end, next - end)});
        at = next;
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

// The file a name stands for: a symbolic link is followed to its end (also to a target that does
// not exist yet), so that a write leaves the link a link and gives its target the new text.
bool FinalTarget(const std::string& strName, std::string& strTarget)
{
    namespace fs = std::filesystem;
    strTarget = strName;
    for (int nHops = 0; nHops < 40; ++nHops)
    {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(strTarget, ec);
        if (ec || status.type() != fs::file_type::symlink)
            return true; // not a link, or not there: the open or the write says what is wrong
        const fs::path link = fs::read_symlink(strTarget, ec);
        if (ec)
        {
            errno = ec.value();
            return false;
        }
        strTarget = link.is_absolute() ? link.string()
                                       : (fs::path(strTarget).parent_path() / link).string();
    }
    errno = ELOOP;
    return false;
}

// The whole text at the file's start; false with errno on a failed write.
bool WriteAll(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();)
    {
        const ssize_t n =
            ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new empty file in the given one's folder, with the mode a new file gets (0666 less the umask);
// its name in strNew. The name is short whatever the file's own: one beside a name near the
// system's limit would pass it. -1 with errno when the folder takes no new file.
int CreateBeside(const std::string& strPath, std::string& strNew)
{
    static std::atomic<unsigned> s_nNext{0};
    const size_t nSlash = strPath.rfind('/');
    const std::string strFolder = nSlash == std::string::npos ? "" : strPath.substr(0, nSlash + 1);
    for (int nTry = 0; nTry < 100; ++nTry)
    {
        strNew = strFolder + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(s_nNext++);
        const int fd = ::open(strNew.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes the text over the file itself, which keeps its owner, permissions and links. It is not
// one step: a write that fails part way puts the old text back as far as the disk lets it.
bool WriteInPlace(const std::string& strPath, const std::string& text, const std::string& old)
{
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!WriteAll(fd, text) || ::ftruncate(fd, static_cast<off_t>(text.size())) != 0 ||
        ::fsync(fd) != 0)
    {
        const int err = errno;
        if (WriteAll(fd, old))
            (void)::ftruncate(fd, static_cast<off_t>(old.size()));
        ::close(fd);
        errno = err;
        return false;
    }
    return ::close(fd) == 0;
}

// Gives the file at strPath the new text in one step: a new file beside it, renamed over it, so a
// failure never leaves it half-written. The new file takes the old one's permissions, owner and
// group. Where that cannot be had (the folder takes no new file, or the file belongs to someone
// else and may not be given away) the file is written where it is. pOld is the file's present
// text, nullptr when there is none yet. False with errno on failure; the file is then as it was.
bool ReplaceFile(const std::string& strPath, const std::string& text, const std::string* pOld)
{
    struct stat old{};
    const bool bExists = pOld && ::stat(strPath.c_str(), &old) == 0;
    // A file its owner made read-only stays as it is, although its folder would take a new one.
    if (bExists && ::faccessat(AT_FDCWD, strPath.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    std::string strNew;
    const int fd = CreateBeside(strPath, strNew);
    if (fd < 0)
    {
        if (bExists && (errno == EACCES || errno == EPERM))
            return WriteInPlace(strPath, text, *pOld);
        return false;
    }
    const auto fail = [&](int err)
    {
        ::close(fd);
        ::unlink(strNew.c_str());
        errno = err;
        return false;
    };
    if (bExists)
    {
        struct stat fresh{};
        if (::fstat(fd, &fresh) != 0)
            return fail(errno);
        if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
        {
            fail(errno);
            return WriteInPlace(strPath, text, *pOld);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(errno);
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0)
    {
        const int err = errno;
        ::unlink(strNew.c_str());
        errno = err;
        return false;
    }
    if (::rename(strNew.c_str(), strPath.c_str()) != 0)
    {
        const int err = errno;
        ::unlink(strNew.c_str());
        errno = err;
        return false;
    }
    return true;
}
} // namespace

CString GetPrivateProfileString(const char* lpszSection, const char* lpszKey, const char* lpszDefault,
                                const char* lpszFileName)
{
    CString fallback(lpszDefault ? lpszDefault : "");
    if (!lpszSection || !lpszKey)
        return fallback;
    // A file that cannot be read gives the default, as a missing one does.
    std::vector<Line> lines;
    std::string text;
    if (ReadLines(lpszFileName, lines, text) != FileRead::whole)
        return fallback;
    const bool bUtf8 = text.starts_with(kUtf8ByteOrderMark);
    const InFile section(lpszSection, bUtf8);
    const InFile wanted(lpszKey, bUtf8);
    bool inSection = false;
    for (const Line& line : lines)
    {
        std::string_view name, key, value;
        if (SectionOf(line.text, name))
            inSection = SameName(name, section);
        else if (inSection && EntryOf(line.text, key, value) && SameName(key, wanted))
        {
            // A value wrapped in matching quotes is returned without them, as Windows does.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            if (!bUtf8)
                return CString(value);
            // A character that Windows-1252 cannot hold comes back as "?".
            std::string program;
            Utf8ToWindows1252(value, program);
            return CString(program);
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

namespace
{
// A line that comes after another in out: the one before it gets the ending it lacked at the end
// of the file, and the new one ends as its neighbour does.
void AddLine(std::vector<Line>& out, size_t at, std::string text, const std::string& strEnding)
{
    std::string ending = strEnding;
    if (at > 0)
    {
        Line& before = out[at - 1];
        if (before.ending.empty())
            before.ending = strEnding;
        ending = before.ending;
    }
    out.insert(out.begin() + static_cast<long>(at), Line{std::move(text), ending});
}

// The lines of a settings file once key=value is written into the section (see
// WritePrivateProfileString).
void WriteKey(const std::vector<Line>& lines, std::vector<Line>& out, const std::string& strEnding,
              const char* lpszSection, const char* lpszKey, const char* lpszValue)
{
    bool inSection = false, sectionFound = false, written = false;
    size_t sectionEnd = 0; // where a new key of the section goes: after its last non-blank line
    for (const Line& line : lines)
    {
        std::string_view name, key, value;
        if (SectionOf(line.text, name))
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
            if (!written && EntryOf(line.text, key, value) && SameName(key, lpszKey))
            {
                if (lpszValue)
                    out.push_back({std::string(key) + "=" + lpszValue, line.ending});
                written = true;
                sectionEnd = out.size();
                continue;
            }
            out.push_back(line);
            if (!TrimView(line.text).empty())
                sectionEnd = out.size();
            continue;
        }
        out.push_back(line);
    }
    if (lpszKey && lpszValue && !written)
    {
        std::string entry = std::string(lpszKey) + "=" + lpszValue;
        if (sectionFound)
            AddLine(out, sectionEnd, std::move(entry), strEnding);
        else
        {
            AddLine(out, out.size(), std::string("[") + lpszSection + "]", strEnding);
            AddLine(out, out.size(), std::move(entry), strEnding);
        }
    }
}

// The lines of a settings file once the section is given exactly these "key=value" lines (see
// WritePrivateProfileSection). The first section of the name keeps its header and its place and
// gets the entries in place of its lines; the blank lines that end it stay, to set it apart from
// the next one. Further sections of the name go whole: their entries would be read as its own.
void WriteSection(const std::vector<Line>& lines, std::vector<Line>& out,
                  const std::string& strEnding, const char* lpszSection,
                  const std::vector<std::string>& entries)
{
    enum class In
    {
        other,   // another section, or the lines before the first
        first,   // the first section of the name
        further, // a later section of the name
    } in = In::other;
    std::vector<Line> blanks; // blank lines of the first section since its last other line
    const auto addEntries = [&]
    {
        for (const std::string& entry : entries)
            AddLine(out, out.size(), entry, strEnding);
    };
    bool sectionFound = false;
    for (const Line& line : lines)
    {
        std::string_view name;
        if (SectionOf(line.text, name))
        {
            out.insert(out.end(), blanks.begin(), blanks.end());
            blanks.clear();
            if (!SameName(name, lpszSection))
                in = In::other;
            else if (sectionFound)
            {
                in = In::further;
                continue;
            }
            else
            {
                in = In::first;
                sectionFound = true;
                out.push_back(line);
                addEntries();
                continue;
            }
        }
        else if (in == In::first)
        {
            if (TrimView(line.text).empty())
                blanks.push_back(line);
            else
                blanks.clear();
            continue;
        }
        else if (in == In::further)
            continue;
        out.push_back(line);
    }
    out.insert(out.end(), blanks.begin(), blanks.end());
    if (!sectionFound)
    {
        AddLine(out, out.size(), std::string("[") + lpszSection + "]", strEnding);
        addEntries();
    }
}

// Reads the file a name stands for, has edit(lines, out, strEnding, bUtf8) turn its lines into the
// new ones (bUtf8: the file holds UTF-8, see kUtf8ByteOrderMark), and gives the file those in one
// step when they differ. False with errno on failure.
template <typename Edit> BOOL EditProfile(const char* lpszFileName, Edit edit)
{
    if (!lpszFileName || !*lpszFileName)
    {
        errno = EINVAL;
        return FALSE;
    }
    std::string strTarget;
    if (!FinalTarget(lpszFileName, strTarget))
        return FALSE;
    // Only a file read whole (or not there yet) is rewritten: one that could not be read would
    // lose every line but those written.
    std::vector<Line> lines;
    std::string old;
    const FileRead read = ReadLines(strTarget.c_str(), lines, old);
    if (read == FileRead::unreadable)
        return FALSE;
    // Lines written anew end as the file's lines do: as the line before them, else as the file's
    // first line, LF in a file that has no line ending yet.
    std::string strEnding = "\n";
    for (const Line& line : lines)
        if (!line.ending.empty())
        {
            strEnding = line.ending;
            break;
        }
    std::vector<Line> out;
    out.reserve(lines.size() + 2);
    const bool bUtf8 = old.starts_with(kUtf8ByteOrderMark);
    edit(lines, out, strEnding, bUtf8);
    std::string text(bUtf8 ? kUtf8ByteOrderMark : std::string_view());
    text.reserve(old.size() + 64);
    for (const Line& line : out)
        text += line.text + line.ending;
    // Nothing to change: the file is left alone (also one that could not be written).
    if (read == FileRead::whole && text == old)
        return TRUE;
    return ReplaceFile(strTarget, text, read == FileRead::whole ? &old : nullptr);
}
} // namespace

BOOL WritePrivateProfileString(const char* lpszSection, const char* lpszKey, const char* lpszValue,
                               const char* lpszFileName)
{
    if (!lpszSection)
    {
        errno = EINVAL;
        return FALSE;
    }
    return EditProfile(lpszFileName,
                       [&](const std::vector<Line>& lines, std::vector<Line>& out,
                           const std::string& strEnding, bool bUtf8)
                       {
                           WriteKey(lines, out, strEnding, InFile(lpszSection, bUtf8),
                                    InFile(lpszKey, bUtf8), InFile(lpszValue, bUtf8));
                       });
}

BOOL WritePrivateProfileSection(const char* lpszSection, const char* lpszEntries,
                                const char* lpszFileName)
{
    if (!lpszSection)
    {
        errno = EINVAL;
        return FALSE;
    }
    if (!lpszEntries)
        return WritePrivateProfileString(lpszSection, nullptr, nullptr, lpszFileName);
    // The entries as they are written: a key listed twice keeps its first place, its first
    // spelling and its last value.
    std::vector<std::string> keys, entries;
    for (const char* p = lpszEntries; *p; p += std::strlen(p) + 1)
    {
        const std::string entry(p);
        std::string_view key, value;
        if (!EntryOf(entry, key, value))
            continue; // a string without "key=" is no entry
        const std::string strKey(key);
        size_t n = 0;
        while (n < keys.size() && !SameName(keys[n], strKey.c_str()))
            ++n;
        if (n == keys.size())
        {
            keys.push_back(strKey);
            entries.emplace_back();
        }
        entries[n] = keys[n] + "=" + std::string(value);
    }
    return EditProfile(lpszFileName,
                       [&](const std::vector<Line>& lines, std::vector<Line>& out,
                           const std::string& strEnding, bool bUtf8)
                       {
                           if (!bUtf8)
                           {
                               WriteSection(lines, out, strEnding, lpszSection, entries);
                               return;
                           }
                           std::vector<std::string> utf8;
                           for (const std::string& entry : entries)
                               utf8.push_back(Windows1252ToUtf8(entry));
                           WriteSection(lines, out, strEnding, InFile(lpszSection, true), utf8);
                       });
}

void AfxSetProfileName(const char* lpszFileName)
{
    g_strProfileName = lpszFileName;
}
CString AfxGetProfileName()
{
    return g_strProfileName;
}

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
