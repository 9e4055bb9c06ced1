#pragma once
// A named pipe that nobody writes to, for tests that a reader refuses one at once. Opening such a
// pipe for reading waits for a writer; should the reader under test wait after all, a watchdog
// opens the writing end after a second (and again while the reader is not done), so the test
// fails instead of hanging.

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class UnwrittenFifo
{
public:
    explicit UnwrittenFifo(std::string path) : m_path(std::move(path))
    {
        ::unlink(m_path.c_str());
        m_bMade = ::mkfifo(m_path.c_str(), 0600) == 0;
        m_watchdog = std::thread([this] { Watch(); });
    }
    ~UnwrittenFifo()
    {
        Done();
        m_watchdog.join();
        ::unlink(m_path.c_str());
    }
    UnwrittenFifo(const UnwrittenFifo&) = delete;
    UnwrittenFifo& operator=(const UnwrittenFifo&) = delete;

    const std::string& Path() const { return m_path; }
    bool Made() const { return m_bMade; }
    // Ends the watch once the read under test has returned; TRUE when the watchdog had to open
    // the writing end, that is, when the reader waited for a writer.
    bool Done()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone = true;
        m_done.notify_all();
        return m_bRescued;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        std::chrono::milliseconds wait{1000};
        while (!m_done.wait_for(lock, wait, [this] { return m_bDone; }))
        {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                m_bRescued = true;
                ::close(fd);
            }
            wait = std::chrono::milliseconds{50};
        }
    }

    std::string m_path;
    bool m_bMade = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    bool m_bRescued = false;
    std::thread m_watchdog;
};
