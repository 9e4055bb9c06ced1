/*
 * Picks one per-user folder for the program's sockets and locks, creates it with mode 0700 when it
 * is absent, and keeps it open by descriptor. ChooseFolder tries an environment override first,
 * then a subfolder of XDG_RUNTIME_DIR, then a per-machine folder in the home. It accepts a parent
 * only when that parent is a directory owned by the user or root and not writable by group or
 * others. Open must succeed first: until then SocketAddress and RemoveFile return false and
 * FileNames returns nothing. The latter two resolve names against the held descriptor, not the
 * stored path.
 */
#include "framework/ddeml/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string HomeFolder()
{
    // An unset or empty HOME falls through to the password-database entry of the effective user;
    // an empty result means neither gives a folder, which ChooseFolder reports.
    if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        return pszHome;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::string Env(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    return psz != nullptr ? psz : "";
}

// A folder where nobody but the user (or the system) can make, rename or remove entries.
bool IsPrivatePlace(const std::string& path)
{
    struct stat st
    {
    };
    // The parent must exist as a directory, be owned by the effective user or root, and grant no
    // write to group or others. /tmp, owned by root but world-writable, fails the last test
    // despite its sticky bit; a parent with mode 0700 or 0755 passes.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // Adds a slash only when one is missing: Join("/a/b/", "c") and Join("/a/b", "c") both give
    // "/a/b/c".
    return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

std::string MachineName()
{
    char szHost[256] = {};
    // The buffer is zeroed and one byte is held back, so the name stays terminated even if
    // gethostname truncates without adding a null.
    if (::gethostname(szHost, sizeof(szHost) - 1) != 0 || !*szHost)
        return "localhost";
    std::string name;
    // Keeps at most 24 characters and turns every byte outside letters, digits, '-' and '_' into
    // '_'. For example, "box.lan" becomes "box_lan", so the result is always a single path
    // component.
    for (const char* p = szHost; *p && name.size() < 24; ++p)
    {
        const char ch = *p;
        const bool bPlain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                            (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
        name += bPlain ? ch : '_';
    }
    return name;
}

// The folder to use, or none with the reason.
std::string ChooseFolder(std::string& rProblem)
{
    // Named outright, the folder is taken as it is (a test's own folder made in /tmp, under a
    // name nobody could guess); it must still be the user's own and closed to others.
    const std::string strOverride = Env("WELVETRIX_DDE_DIR");
    if (!strOverride.empty())
        return strOverride;
    std::string strWhyNot;
    const std::string strRuntime = Env("XDG_RUNTIME_DIR");
    // strWhyNot gathers one clause per rejected place. With no XDG_RUNTIME_DIR and a
    // group-writable home, the problem reads "...: XDG_RUNTIME_DIR is not set, and the home folder
    // /home/u can be changed by other users."
    if (strRuntime.empty())
        strWhyNot = "XDG_RUNTIME_DIR is not set";
    else if (IsPrivatePlace(strRuntime))
        return Join(strRuntime, "welvetrix-dde");
    else
        strWhyNot = "XDG_RUNTIME_DIR (" + strRuntime + ") can be changed by other users";

    const std::string strHome = HomeFolder();
    if (strHome.empty())
        strWhyNot += ", and there is no home folder";
    else if (IsPrivatePlace(strHome))
        return Join(strHome, ".welvetrix-dde-" + MachineName());
    else
        strWhyNot += ", and the home folder " + strHome + " can be changed by other users";
    rProblem = "There is no private folder for the program's sockets: " + strWhyNot + ".";
    return {};
}
} // namespace

CRuntimeFolder::~CRuntimeFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CRuntimeFolder::Open()
{
    // Open may be called again: the previous descriptor is closed and both path and problem are
    // recomputed, so a failed reopen leaves the object closed.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_strProblem.clear();
    m_strPath = ChooseFolder(m_strProblem);
    if (m_strPath.empty())
        return false;
    const std::string strWhich = "The folder for the program's sockets, " + m_strPath;
    // An existing entry at the path is accepted here (EEXIST) and judged only after it is opened;
    // the umask can narrow the 0700 mode but never widen it.
    if (::mkdir(m_strPath.c_str(), 0700) != 0 && errno != EEXIST)
    {
        m_strProblem = strWhich + ", cannot be made: " + std::strerror(errno) + ".";
        return false;
    }
    // Checked through the descriptor that is then used, so the folder cannot be swapped between.
    const int fd = ::open(m_strPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // O_NOFOLLOW makes a symbolic link at the path fail with ELOOP, and O_DIRECTORY makes a plain
    // file fail with ENOTDIR; both are reported as not being a folder.
    if (fd < 0)
    {
        m_strProblem = strWhich + (errno == ELOOP || errno == ENOTDIR
                                       ? std::string(", is not a folder.")
                                       : ", cannot be opened: " + std::string(std::strerror(errno)) +
                                             ".");
        return false;
    }
    struct stat st
    {
    };
    // Unlike the parent test in IsPrivatePlace, root ownership is not accepted for the folder
    // itself. Any group or other bit also fails: 0700 passes, while 0710 or 0755 do not.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
        m_strProblem = strWhich + ", belongs to another user.";
    else if ((st.st_mode & 077) != 0)
        m_strProblem = strWhich + ", is open to other users.";
    if (!m_strProblem.empty())
    {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CRuntimeFolder::SocketAddress(const std::string& strName, sockaddr_un& rAddr) const
{
    // The address is cleared and its family set before any check, so a false result still leaves a
    // zeroed AF_UNIX address rather than old bytes.
    rAddr = {};
    rAddr.sun_family = AF_UNIX;
    if (m_fd < 0)
        return false;
    std::string path = Join(m_strPath, strName);
    // A long folder is reached through the descriptor held open on it.
    if (path.size() >= sizeof(rAddr.sun_path))
        path = "/proc/self/fd/" + std::to_string(m_fd) + "/" + strName;
    if (path.size() >= sizeof(rAddr.sun_path))
        return false;
    std::memcpy(rAddr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::vector<std::string> CRuntimeFolder::FileNames() const
{
    std::vector<std::string> names;
    // A listing of its own: the held descriptor's read position is never moved.
    const int fd = m_fd >= 0 ? ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd < 0)
        return names;
    // On success fdopendir takes over fd, so closedir below closes it; only when fdopendir fails
    // must fd be closed here.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr)
    {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool CRuntimeFolder::RemoveFile(const std::string& strName) const
{
    // The name is resolved against the held descriptor, so it reaches the folder that Open checked
    // even if that folder's path has since been renamed. Flag 0 removes only non-directories.
    return m_fd >= 0 && ::unlinkat(m_fd, strName.c_str(), 0) == 0;
}
