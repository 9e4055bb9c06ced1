/*
 * Checks that a GHND block starts zero-filled, keeps its handle and its old bytes when grown with
 * GlobalReAlloc, and zero-fills the grown part.
 */
#include "framework/core/CLongBinary.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, MovableBlocksGrowZeroFilledAndKeepTheirHandle)
{
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    std::memset(p, 0xAB, 16);
    // FALSE here means the only lock has been released.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalReAlloc(h, 4096 + 16, GHND), h);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[15], 0xAB);
    EXPECT_EQ(p[16], 0);
    EXPECT_EQ(p[4095 + 16], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    // A null handle can be neither grown nor sized.
    EXPECT_EQ(GlobalReAlloc(nullptr, 10, GHND), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
}
