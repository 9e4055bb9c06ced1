/*
 * Implements CString's operations over a std::string, clamping out-of-range indexes and treating
 * null pointers as empty strings instead of failing. Case changes and case-blind compares touch
 * ASCII letters only, so bytes above 127 are left as they are. Format, FormatV and AppendFormat
 * all go through FormatCLocale, which switches the calling thread to a cached "C" locale for one
 * vsnprintf pass, or two when the text needs 256 bytes or more.
 */
#include "framework/core/CString.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace
{
constexpr const char* kWhitespace = " \t\r\n\v\f";

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The locale is created once and kept for the process's life; uselocale swaps it in for the
// calling thread only.
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

std::string FormatCLocale(const char* pszFormat, va_list args)
{
    // The process locale may have been changed by a GUI toolkit; numbers must keep ".".
    locale_t previous = uselocale(CLocale());
    // Short results fit this stack buffer and need one pass; vsnprintf returns the full length
    // either way, which sizes the second pass.
    char small[256];
    va_list copy;
    // Each vsnprintf pass uses up a va_list, so each pass works on its own copy and args stays
    // usable.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
    va_end(copy);
    std::string out;
    // A negative n, vsnprintf's error result, matches neither branch and gives an empty string.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small)
        out.assign(small, static_cast<size_t>(n));
    else if (n >= 0)
    {
        // One extra byte makes room for the terminator that vsnprintf writes, and the later resize
        // drops it; n = 300 allocates 301 bytes, formats, then trims to 300.
        out.resize(static_cast<size_t>(n) + 1);
        va_list again;
        va_copy(again, args);
        std::vsnprintf(out.data(), out.size(), pszFormat, again);
        va_end(again);
        out.resize(static_cast<size_t>(n));
    }
    uselocale(previous);
    return out;
}

char CString::GetAt(int nIndex) const
{
    // A read out of range gives '\0' instead of throwing.
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    // A write out of range is ignored.
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator=(const char* psz)
{
    m_str = psz ? psz : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const char* psz)
{
    if (psz)
        m_str += psz;
    return *this;
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // A start at or past the end finds nothing. The substring overload also allows nStart equal to
    // the length, so an empty pszSub can match at the end.
    if (nStart >= GetLength())
        return -1;
    auto pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* pszSub, int nStart) const
{
    if (!pszSub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetLength())
        return -1;
    auto pos = m_str.find(pszSub, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    auto pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* pszCharSet) const
{
    // A null or empty set matches nothing.
    if (!pszCharSet || !*pszCharSet)
        return -1;
    auto pos = m_str.find_first_of(pszCharSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    const int len = GetLength();
    // "abcdef".Mid(4, 10) clamps nCount to 2 and gives "ef"; Mid(6, 1) gives an empty string.
    if (nFirst >= len)
        return CString();
    if (nCount > len - nFirst)
        nCount = len - nFirst;
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    if (nCount <= 0)
        return CString();
    return CString(m_str.substr(0, static_cast<size_t>(std::min(nCount, GetLength()))));
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    const int len = GetLength();
    if (nCount >= len)
        return *this;
    return CString(m_str.substr(static_cast<size_t>(len - nCount)));
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    // When every byte is in the set, the result is npos and substr copies the whole string. An
    // empty set gives an empty result.
    auto pos = m_str.find_first_not_of(pszCharSet ? pszCharSet : "");
    return CString(m_str.substr(0, pos));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    // With no set nothing is excluded, so the whole string comes back.
    if (!pszCharSet || !*pszCharSet)
        return *this;
    auto pos = m_str.find_first_of(pszCharSet);
    return CString(m_str.substr(0, pos));
}

CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft(char chTarget)
{
    // A one-byte set lets the char overloads reuse the string ones; '\0' would make an empty set,
    // so it trims nothing.
    const char set[2] = {chTarget, '\0'};
    return chTarget ? TrimLeft(set) : *this;
}

CString& CString::TrimRight(char chTarget)
{
    const char set[2] = {chTarget, '\0'};
    return chTarget ? TrimRight(set) : *this;
}

CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }

CString& CString::TrimLeft(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return *this;
    // When every byte is a target, pos is npos and erase(0, npos) clears the string.
    auto pos = m_str.find_first_not_of(pszTargets);
    m_str.erase(0, pos);
    return *this;
}

CString& CString::TrimRight(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return *this;
    auto pos = m_str.find_last_not_of(pszTargets);
    // npos means every byte is a target, so the string is cleared; otherwise it is kept through
    // the last byte that is not a target.
    m_str.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::Trim(const char* pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = AsciiUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = AsciiLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Compare(const char* psz) const
{
    // strcmp's sign is narrowed to -1, 0 or 1, and a null psz compares as empty.
    int r = std::strcmp(m_str.c_str(), psz ? psz : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* psz) const
{
    // Bytes are read unsigned, so bytes above 127 sort after ASCII. The loop stops at the first
    // difference or the shared terminator; "abc" against "ABD" lowers to c and d and gives -1.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;; ++a, ++b)
    {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_str)
        if (c == chOld)
        {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    const std::string_view oldText(pszOld);
    const std::string_view newText(pszNew ? pszNew : "");
    // The result is built apart and swapped in only when something matched, so a string with no
    // match is left untouched.
    std::string out;
    int n = 0;
    size_t start = 0;
    for (;;)
    {
        size_t pos = m_str.find(oldText, start);
        if (pos == std::string::npos)
            break;
        out.append(m_str, start, pos - start);
        out.append(newText);
        // Scanning resumes after the replaced text, so matches never overlap and new text is never
        // rescanned; replacing "aa" with "b" in "aaa" gives "ba" and a count of 1.
        start = pos + oldText.size();
        ++n;
    }
    if (n)
    {
        out.append(m_str, start, std::string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    // std::remove packs the kept bytes to the front, and the length of the leftover tail is the
    // count removed.
    auto it = std::remove(m_str.begin(), m_str.end(), ch);
    int n = static_cast<int>(m_str.end() - it);
    m_str.erase(it, m_str.end());
    return n;
}

int CString::Insert(int nIndex, char ch)
{
    // The index is clamped, so Insert(-5, 'x') prepends and a large index appends; the new length
    // is returned.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    if (psz)
        m_str.insert(static_cast<size_t>(nIndex), psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    // erase clamps nCount to the bytes that are left, so Delete(2, 100) on "abcdef" leaves "ab".
    if (nCount > 0 && nIndex < GetLength())
        m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    return GetLength();
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) { m_str = FormatCLocale(pszFormat, args); }

void CString::AppendFormat(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    m_str += FormatCLocale(pszFormat, args);
    va_end(args);
}

char* CString::GetBuffer(int nMinBufLength)
{
    // The string only grows here; a smaller request keeps the current length. The caller fills the
    // buffer in place, then calls ReleaseBuffer.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    // With a negative length the string is cut at the first '\0' the caller wrote; after
    // GetBuffer(64) and a 5-byte C string, the length drops to 5. A larger nNewLength never grows
    // the string.
    if (nNewLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else
        m_str.resize(std::min(static_cast<size_t>(nNewLength), m_str.size()));
}
