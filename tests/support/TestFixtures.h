#pragma once
// Paths of the files the tests read from the repository's test data. A missing file fails the test
// that asked for it, with the path, before anything tries to read it: a missing fixture must never
// look like a fault of the code under test, nor crash the test program.

#include <filesystem>
#include <stdexcept>
#include <string>

inline std::string ExistingFixture(const std::string& strFolder, const std::string& strRelative)
{
    std::string strPath = strFolder + "/" + strRelative;
    std::error_code error;
    if (!std::filesystem::exists(strPath, error))
        throw std::runtime_error("missing test fixture: " + strPath);
    return strPath;
}

#ifdef WELVETRIX_CORPUS_DIR
// A LAS file of the test corpus (tests/data/las unless the build names another folder).
inline std::string CorpusFilePath(const std::string& strRelative)
{
    return ExistingFixture(WELVETRIX_CORPUS_DIR, strRelative);
}

// The corpus folder itself, for tests that walk every file in it.
inline std::string CorpusFolder()
{
    std::error_code error;
    if (!std::filesystem::is_directory(WELVETRIX_CORPUS_DIR, error))
        throw std::runtime_error("missing test fixture folder: " WELVETRIX_CORPUS_DIR);
    return WELVETRIX_CORPUS_DIR;
}
#endif
