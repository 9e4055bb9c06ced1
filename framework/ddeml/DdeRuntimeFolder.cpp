// Where services put their sockets: a folder only this user can enter, found the same way by every
// program of the user. WELVETRIX_DDE_DIR names it outright (tests give each run its own); otherwise
// a folder in the user's runtime folder. A session without one falls back to the user's home: a
// shared folder such as /tmp would let another user make the folder first and so keep every
// program of ours from starting its service. Homes are often shared between machines, and a
// socket only works on the machine that made it, so the home folder is one per machine. /tmp is
// the last resort, for a home that cannot be used.

#include "framework/ddeml/DdeInternal.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The longest folder path that still leaves room in a socket address (108 bytes) for the file of
// a service: its name, '@', process id, a tag and ".sock".
constexpr size_t kMaxFolderPath = 56;

std::string HomeFolder()
{
    if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        return pszHome;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

// A home where nobody but its user (or the system) can make entries.
bool IsPrivateHome(const std::string& home)
{
    struct stat st
    {
    };
    return !home.empty() && home[0] == '/' && ::stat(home.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string MachineName()
{
    char szHost[256] = {};
    if (::gethostname(szHost, sizeof(szHost) - 1) != 0 || !*szHost)
        return "localhost";
    std::string name;
    for (const char* p = szHost; *p && name.size() < 24; ++p)
    {
        const char ch = *p;
        const bool bPlain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                            (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
        name += bPlain ? ch : '_';
    }
    return name;
}

// The folders to try, in order; only a home folder that cannot be made passes on to the next.
std::vector<std::string> Candidates()
{
    const char* pszOverride = std::getenv("WELVETRIX_DDE_DIR");
    if (pszOverride && *pszOverride)
        return {pszOverride};
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszRuntime && *pszRuntime)
        return {std::string(pszRuntime) + "/welvetrix-dde"};
    std::vector<std::string> candidates;
    const std::string home = HomeFolder();
    if (IsPrivateHome(home))
    {
        std::string path =
            home + (home.back() == '/' ? "" : "/") + ".welvetrix-dde-" + MachineName();
        if (path.size() <= kMaxFolderPath)
            candidates.push_back(path);
    }
    candidates.push_back("/tmp/welvetrix-dde-" + std::to_string(::geteuid()));
    return candidates;
}
} // namespace

namespace ddeml_detail
{
bool PrepareRuntimeFolder(std::string& rPath)
{
    const std::vector<std::string> candidates = Candidates();
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const std::string& path = candidates[i];
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        {
            if (i + 1 < candidates.size())
                continue; // a read-only home, or one the system owns
            return false;
        }
        // A folder someone else made (or opened up) could let another user reach or fake a
        // service.
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) != 0)
            return false;
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        {
            errno = EACCES;
            return false;
        }
        rPath = path;
        return true;
    }
    return false;
}
} // namespace ddeml_detail
