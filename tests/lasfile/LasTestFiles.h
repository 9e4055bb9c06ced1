#pragma once
// Temporary LAS files for the reader tests.

#include <string>

// Writes text to a fresh file under the test temp folder and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& text);
std::string ReadWholeFile(const std::string& path);
// The same text with every LF turned into CR LF.
std::string WithCrLf(const std::string& text);
