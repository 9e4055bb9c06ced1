// Where services put their sockets: a folder only this user can enter. WELVETRIX_DDE_DIR names it
// outright (tests give each run its own); otherwise a folder in the user's runtime folder, or in
// /tmp when the session has none.

#include "framework/ddeml/DdeInternal.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ddeml_detail
{
bool PrepareRuntimeFolder(std::string& rPath)
{
    std::string path;
    const char* pszOverride = std::getenv("WELVETRIX_DDE_DIR");
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszOverride && *pszOverride)
        path = pszOverride;
    else if (pszRuntime && *pszRuntime)
        path = std::string(pszRuntime) + "/welvetrix-dde";
    else
        path = "/tmp/welvetrix-dde-" + std::to_string(::geteuid());

    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // A folder someone else made (or opened up) could let another user reach or fake a service.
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
} // namespace ddeml_detail
