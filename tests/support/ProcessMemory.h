#pragma once
// The process's own memory figures as the kernel keeps them, for tests and benchmarks that bound
// what an operation costs.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:", "VmSize:"); 0 when it is not there.
inline long ProcessStatusKb(const char* pszKey)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(pszKey);
    while (std::getline(f, line))
        if (line.compare(0, n, pszKey) == 0)
            return std::strtol(line.c_str() + n, nullptr, 10);
    return 0;
}

// Starts the kernel's peak resident size ("VmHWM:") again from the present size. Free heap memory
// goes back to the system first, so what comes next cannot hide its peak in memory that earlier
// work left in the heap.
inline void ResetPeakResident()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
