#pragma once
// The folder where one user's programs on one machine find each other: the sockets of DDE
// services, and the lock and socket of the single-instance guard. Every program of the user finds
// the same folder the same way:
//   1. WELVETRIX_DDE_DIR, when set (tests give each run its own), taken as it is;
//   2. <XDG_RUNTIME_DIR>/welvetrix-dde;
//   3. <home>/.welvetrix-dde-<machine> (homes are often shared between machines, and a socket
//      only works on the machine that made it).
// Otherwise a place is only taken when nobody but the user (or the system) can make entries where the
// folder goes: a folder in a shared place such as /tmp could be made first by another user, who
// would then keep the programs from starting or listen in their place. When none is safe there is
// no folder, and the reason says why in words for the user.
//
// The folder is held open, and sockets are bound through the open folder when its path is too
// long for a socket address, so a home of any length will do.

#include <string>
#include <sys/un.h>
#include <vector>

class CRuntimeFolder
{
public:
    CRuntimeFolder() = default;
    ~CRuntimeFolder();
    CRuntimeFolder(const CRuntimeFolder&) = delete;
    CRuntimeFolder& operator=(const CRuntimeFolder&) = delete;

    // Finds the folder, makes it (private to the user) when missing, checks it and holds it open.
    // false when there is no safe folder; GetProblem then says why.
    bool Open();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetProblem() const { return m_strProblem; }
    int GetFd() const { return m_fd; }

    // The address of a socket file of the folder; false when the name does not fit one.
    bool SocketAddress(const std::string& strName, sockaddr_un& rAddr) const;
    // The names of the folder's entries (without "." and "..").
    std::vector<std::string> FileNames() const;
    bool RemoveFile(const std::string& strName) const;

private:
    int m_fd = -1;
    std::string m_strPath;
    std::string m_strProblem;
};
