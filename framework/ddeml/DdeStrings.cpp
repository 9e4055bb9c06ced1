// String handles and registered clipboard format names: process-wide tables keyed without case.

#include "framework/ddeml/DdeInternal.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{
struct StringEntry
{
    std::string strText; // as first created; later creations in other case share it
    std::string strKey;
    long nRefs = 0;
};

// Handles are never reused, so a stale handle is refused instead of naming another string.
struct StringTable
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, StringEntry> byId;
    std::unordered_map<std::string, std::uintptr_t> byKey;
    std::uintptr_t nNextId = 1;
};

StringTable& Table()
{
    // Never destroyed: the application object, a global made before this, ends its DDE server in
    // its destructor after main has returned.
    static auto* pTable = new StringTable;
    return *pTable;
}

std::uintptr_t IdOf(HSZ hsz)
{
    return reinterpret_cast<std::uintptr_t>(hsz);
}

struct FormatTable
{
    std::mutex mutex;
    std::unordered_map<std::string, UINT> byKey;
    std::unordered_map<UINT, std::string> names;
    UINT nNext = 0xC000;
};

FormatTable& Formats()
{
    static auto* pTable = new FormatTable; // never destroyed, as the string table
    return *pTable;
}
} // namespace

namespace ddeml_detail
{
std::string FoldCase(std::string_view text)
{
    std::string key(text);
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return key;
}

HSZ MakeStringHandle(std::string_view text)
{
    if (text.empty())
        return nullptr;
    StringTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::string key = FoldCase(text);
    auto found = table.byKey.find(key);
    if (found != table.byKey.end())
    {
        ++table.byId[found->second].nRefs;
        return reinterpret_cast<HSZ>(found->second);
    }
    std::uintptr_t id = table.nNextId++;
    table.byId.emplace(id, StringEntry{std::string(text), key, 1});
    table.byKey.emplace(std::move(key), id);
    return reinterpret_cast<HSZ>(id);
}

bool StringHandleText(HSZ hsz, std::string& rText)
{
    StringTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.byId.find(IdOf(hsz));
    if (found == table.byId.end())
        return false;
    rText = found->second.strText;
    return true;
}
} // namespace ddeml_detail

HSZ DdeCreateStringHandleA(DWORD idInst, LPCSTR psz, int iCodePage)
{
    if (!ddeml_detail::IsInstance(idInst))
        return nullptr;
    if (!psz)
    {
        ddeml_detail::SetLastError(idInst, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    // Text is kept as bytes whatever the code page: the system's text is all one code page.
    return ddeml_detail::MakeStringHandle(psz);
}

// The instance is not checked: handles belong to the process, and an owner may free its handles
// after its instance has ended.
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz)
{
    StringTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.byId.find(IdOf(hsz));
    if (found == table.byId.end())
        return FALSE;
    if (--found->second.nRefs <= 0)
    {
        table.byKey.erase(found->second.strKey);
        table.byId.erase(found);
    }
    return TRUE;
}

BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz)
{
    StringTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.byId.find(IdOf(hsz));
    if (found == table.byId.end())
        return FALSE;
    ++found->second.nRefs;
    return TRUE;
}

DWORD DdeQueryStringA(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int iCodePage)
{
    std::string text;
    if (!hsz || !ddeml_detail::StringHandleText(hsz, text))
    {
        if (psz && cchMax > 0)
            psz[0] = '\0';
        return 0;
    }
    if (!psz)
        return static_cast<DWORD>(text.size());
    if (cchMax == 0)
        return 0;
    DWORD n = std::min<DWORD>(static_cast<DWORD>(text.size()), cchMax - 1);
    std::memcpy(psz, text.data(), n);
    psz[n] = '\0';
    return n;
}

int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2)
{
    if (hsz1 == hsz2)
        return 0;
    if (!hsz1 || !hsz2)
        return hsz1 ? 1 : -1;
    StringTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto a = table.byId.find(IdOf(hsz1));
    auto b = table.byId.find(IdOf(hsz2));
    if (a == table.byId.end() || b == table.byId.end())
        return hsz1 < hsz2 ? -1 : 1;
    int n = a->second.strKey.compare(b->second.strKey);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat)
{
    if (!lpszFormat || !*lpszFormat)
        return 0;
    FormatTable& table = Formats();
    std::lock_guard lock(table.mutex);
    std::string key = ddeml_detail::FoldCase(lpszFormat);
    auto found = table.byKey.find(key);
    if (found != table.byKey.end())
        return found->second;
    if (table.nNext > 0xFFFF)
        return 0;
    UINT format = table.nNext++;
    table.byKey.emplace(std::move(key), format);
    table.names.emplace(format, lpszFormat);
    return format;
}

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount)
{
    if (!lpszFormatName || cchMaxCount <= 0)
        return 0;
    FormatTable& table = Formats();
    std::lock_guard lock(table.mutex);
    auto found = table.names.find(format);
    if (found == table.names.end())
    {
        lpszFormatName[0] = '\0';
        return 0;
    }
    size_t n = std::min(found->second.size(), static_cast<size_t>(cchMaxCount - 1));
    std::memcpy(lpszFormatName, found->second.data(), n);
    lpszFormatName[n] = '\0';
    return static_cast<int>(n);
}
