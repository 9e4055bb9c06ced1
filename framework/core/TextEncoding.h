#pragma once
// The system's text is Windows-1252; what comes in from outside (a driver's message, a file saved
// as UTF-8) may be UTF-8. These functions move text between the two by the characters it holds,
// never by its bytes alone, and never depend on the user's locale.

#include <cstddef>
#include <string>
#include <string_view>

// The code point of a Windows-1252 byte; 0 for the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t Windows1252CodePoint(unsigned char byte);

// The Windows-1252 byte of a code point; false when the code page has no byte for it (a code point
// above 0xFF that is not one of its 27 characters at 0x80 to 0x9F, or one of the five undefined
// bytes' C1 controls).
bool Windows1252Byte(char32_t cp, char& byte);

// The length of the well-formed UTF-8 sequence at nAt (shortest form, no surrogate, at most
// U+10FFFF) and its code point; 0 when the bytes there are not one. ASCII is a sequence of one.
size_t DecodeUtf8(std::string_view text, size_t nAt, char32_t& cp);

// How many bytes at nAt begin a UTF-8 sequence that the text breaks off: a lead byte and the
// continuation bytes that fit it; 0 when the byte at nAt leads no sequence. Meant for where
// DecodeUtf8 found no whole sequence.
size_t Utf8CutSequenceLength(std::string_view text, size_t nAt);

// Appends the UTF-8 form of cp.
void AppendUtf8(std::string& out, char32_t cp);

// Whether every byte above ASCII in text belongs to a well-formed UTF-8 sequence, and at least one
// does. Windows-1252 text beyond ASCII almost never reads so (a letter would have to be followed by
// the right run of punctuation bytes), so this tells a UTF-8 text from a Windows-1252 one.
bool IsUtf8BeyondAscii(std::string_view text);

// How many bytes at the start of text are ASCII (text.size() when all are). Many bytes are looked
// at a time: a file reader asks this of all it reads.
size_t AsciiPrefix(std::string_view text);

// How many bytes at the start of text are ASCII or well-formed UTF-8 sequences (text.size() when
// all are). A piece of a longer text may end inside a sequence: fewer than four bytes left over at
// its end may still be the start of one, to be judged with the bytes that follow.
size_t Utf8WellFormedPrefix(std::string_view text);

// Windows-1252 text in UTF-8; a byte that Windows-1252 leaves undefined stays as it is.
std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 text in Windows-1252. A character that Windows-1252 cannot hold becomes "?", and a byte
// that is not part of a well-formed sequence is kept as it is. Returns how many characters became
// "?" (0 when the text came over whole).
size_t Utf8ToWindows1252(std::string_view text, std::string& out);

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
