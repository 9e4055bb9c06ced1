#pragma once
// What the benchmarks share for the LAS files they generate: where the files go, and the number
// layout of their data lines.

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The folder of generated files: WELVETRIX_BENCH_DIR, else /tmp/welvetrix-bench. Files are kept
// between runs, so a large one is written once.
inline std::filesystem::path BenchDir()
{
    const char* dir = std::getenv("WELVETRIX_BENCH_DIR");
    std::filesystem::path p = dir && *dir ? dir : "/tmp/welvetrix-bench";
    std::filesystem::create_directories(p);
    return p;
}

// Appends value with "%10.4f" layout without going through printf.
inline void AppendFixed(std::string& out, double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    size_t n = static_cast<size_t>(r.ptr - buf);
    if (n < 10)
        out.append(10 - n, ' ');
    out.append(buf, n);
}

// Appends nValues pseudo-random values in "%10.4f" layout, each after separator; about one in 97
// is the LAS null, written as nullText. seed carries the sequence from row to row, so a file comes
// out the same every time.
inline void AppendValues(std::string& row, int nValues, unsigned& seed, std::string_view separator,
                         std::string_view nullText)
{
    for (int i = 0; i < nValues; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        row += separator;
        if ((seed >> 8) % 97 == 0)
            row += nullText;
        else
            AppendFixed(row, static_cast<double>((seed >> 8) % 1000000) / 1000.0 - 100.0);
    }
}

// The generated file of that name in BenchDir(), written by write the first time it is asked for.
// It is written under another name and then renamed, so a run stopped half way leaves no file
// that a later run would take as whole.
inline std::filesystem::path
EnsureGeneratedFile(const std::string& strName,
                    const std::function<void(const std::filesystem::path&)>& write)
{
    std::filesystem::path p = BenchDir() / strName;
    if (!std::filesystem::exists(p))
    {
        std::filesystem::path tmp = p;
        tmp += ".part";
        write(tmp);
        std::filesystem::rename(tmp, p);
    }
    return p;
}
