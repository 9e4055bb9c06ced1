// The archive stream: byte forms of texts, counts and numbers, read-back, and reads past the end.

#include "framework/core/CArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace
{

// The archive is closed and destroyed inside the block, so every buffered byte has reached the
// file before GetBytes reads it.
std::string Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.GetBytes();
}

// Gives at most nMax bytes as uppercase hex pairs; sz holds two digits and the terminator.
std::string Hex(const std::string& bytes, size_t nMax = 16)
{
    std::string out;
    char sz[4];
    for (size_t i = 0; i < bytes.size() && i < nMax; ++i)
    {
        std::snprintf(sz, sizeof(sz), "%02X", static_cast<unsigned char>(bytes[i]));
        out += sz;
    }
    return out;
}

// Lengths below 255 take one byte; 255 to 65533 take FF and a little-endian WORD (256 is FF 00
// 01); from 65534 on, FF FFFF and a DWORD (70000 = 0x11170 is 70 11 01 00).
TEST(CArchiveText, LengthPrefixHasThreeFormsByLength)
{
    struct Case
    {
        size_t nLength;
        const char* pszPrefix; // hex of the bytes before the characters
    } cases[] = {
        {0, "00"},
        {1, "01"},
        {254, "FE"},
        {255, "FFFF00"},
        {256, "FF0001"},
        {65533, "FFFDFF"},
        {65534, "FFFFFFFEFF0000"},
        {70000, "FFFFFF70110100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLength);
        const CString str(std::string(c.nLength, 'x'));
        const std::string bytes = Stored([&](CArchive& ar) { ar << str; });
        const std::string strPrefix(c.pszPrefix);
        // The prefix is half the hex digits, and each character is one byte: 256 characters give 3
        // + 256 = 259 bytes.
        ASSERT_EQ(bytes.size(), strPrefix.size() / 2 + c.nLength);
        EXPECT_EQ(Hex(bytes, strPrefix.size() / 2), strPrefix);

        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, str);
    }
}

TEST(CArchiveText, EightBitCharactersTravelUnchanged)
{
    // The NUL and the bytes above 0x7F are stored as they are: one length byte 05, then the five
    // bytes.
    const CString str(std::string("a\xE9\xFF\x00z", 5));
    const std::string bytes = Stored([&](CArchive& ar) { ar << str; });
    EXPECT_EQ(bytes, std::string("\x05"
                                 "a\xE9\xFF\x00z",
                                 6));
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadStringValue(), str);
}

TEST(CArchiveText, WidePrefixAndShortTextAreRefused)
{
    {
        // FF followed by the word 0xFFFE marks wide text, which this archive refuses to load.
        CMemFile file(std::string("\xFF\xFE\xFF\x01\x00", 5));
        CArchive ar(&file, CArchive::load);
        CString str;
        EXPECT_THROW(ar >> str, CArchiveException);
    }
    {
        // The length byte says 5 but only 3 characters follow, so the read fails with endOfFile
        // instead of returning a short text.
        CMemFile file(std::string("\x05"
                                  "abc",
                                  4));
        CArchive ar(&file, CArchive::load);
        CString str;
        try
        {
            ar >> str;
            FAIL() << "a text longer than the archive was read";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(CArchiveNumbers, LittleEndianFieldByField)
{
    const std::string bytes = Stored(
        [](CArchive& ar)
        {
            ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456)
               << static_cast<DWORD>(0x789ABCDE) << static_cast<short>(-2) << static_cast<LONG>(-3)
               << 1.0;
        });
    // Each value is written least significant byte first: 0x3456 is 56 34, short -2 is FE FF, LONG
    // -3 is FD FF FF FF, and 1.0 is 00 00 00 00 00 00 F0 3F, 21 bytes in all.
    EXPECT_EQ(Hex(bytes, 64), "125634DEBC9A78FEFFFDFFFFFF000000000000F03F");

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    BYTE by;
    WORD w;
    DWORD dw;
    short n;
    LONG l;
    double d;
    ar >> by >> w >> dw >> n >> l >> d;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(dw, 0x789ABCDEu);
    EXPECT_EQ(n, -2);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(d, 1.0);
    // All 21 bytes are consumed, so one more byte is a read past the end.
    EXPECT_THROW(ar >> by, CArchiveException);
}

TEST(CArchiveCount, WordBelowFfffElseEscapedDword)
{
    // 0xFFFE still fits the WORD form; 0xFFFF itself is the escape, so it is written as FFFF
    // followed by a DWORD.
    EXPECT_EQ(Hex(Stored([](CArchive& ar) { ar.WriteCount(0xFFFE); })), "FEFF");
    EXPECT_EQ(Hex(Stored([](CArchive& ar) { ar.WriteCount(0xFFFF); })), "FFFFFFFF0000");
    const std::string bytes = Stored(
        [](CArchive& ar)
        {
            ar.WriteCount(3);
            ar.WriteCount(100000);
        });
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 3u);
    EXPECT_EQ(ar.ReadCount(), 100000u);
}

TEST(CArchiveDirection, StoringDoesNotReadAndLoadingDoesNotWrite)
{
    // Both archives share one file; each throws when used against its own direction.
    CMemFile file;
    CArchive store(&file, CArchive::store);
    EXPECT_TRUE(store.IsStoring());
    BYTE by = 0;
    EXPECT_THROW(store >> by, CArchiveException);
    CArchive load(&file, CArchive::load);
    EXPECT_TRUE(load.IsLoading());
    EXPECT_THROW(load << by, CArchiveException);
}

TEST(CArchiveBuffer, LargeWritesReachTheFileInOrder)
{
    std::string expected;
    const std::string bytes = Stored(
        [&](CArchive& ar)
        {
            // Lengths cycle through 0 to 299, so texts of 255 and more use the three-byte prefix
            // among the one-byte ones.
            for (int i = 0; i < 3000; ++i)
            {
                const CString str(
                    std::string(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26)));
                ar << str;
            }
        });
    CMemFile file(bytes);
    // A 64-byte load buffer is smaller than most of these texts, so reads cross many refills and
    // must keep the stored order.
    CArchive ar(&file, CArchive::load, 64);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(ar.ReadStringValue().GetLength(), i % 300) << i;
    EXPECT_THROW(ar.ReadStringValue(), CArchiveException);
}

} // namespace
