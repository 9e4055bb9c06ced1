/*
 * Helpers for LAS files on disk. WriteTempFile writes text byte for byte into a per-user folder
 * under the gtest temp dir, ReadWholeFile reads a file back unchanged, and WithCrLf converts LF
 * line ends to CR LF.
 */
#include "LasTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

std::string WriteTempFile(const std::string& name, const std::string& text)
{
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                ("lasfile_tests." + std::to_string(::getuid()));
    std::filesystem::create_directories(dir);
    // CTest runs tests in parallel processes: each file name carries the test and the process.
    static int counter = 0;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    // The name joins test, process id, a per-process counter and the given name, for example
    // Las3Reader.X.4242.3.test.las, so repeated calls within one test never overwrite each other.
    std::filesystem::path path =
        dir / (prefix + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + "." + name);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return path.string();
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // An LF that already follows a CR is left alone, so text that is already CR LF does not
        // gain a second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}
