/*
 * Checks the string array, object list and string map: element order after inserts and removes,
 * walking and removing by POSITION, and case-sensitive key lookup with iteration over every entry.
 */
#include "framework/core/CMapStringToString.h"
#include "framework/core/CObList.h"
#include "framework/core/CStringArray.h"

#include <gtest/gtest.h>

TEST(Collections, StringArrayInsertRemove)
{
    CStringArray a;
    a.Add("b");
    a.InsertAt(0, "a");
    a.Add("c");
    a.RemoveAt(1);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a.GetAt(1), "c");
}

TEST(Collections, ObListWalksAndRemovesByPosition)
{
    struct Item : CObject
    {
        int n;
        explicit Item(int v) : n(v) {}
    };
    Item i1(1), i2(2), i3(3);
    CObList list;
    list.AddTail(&i2);
    list.AddHead(&i1);
    list.AddTail(&i3);
    // After AddHead the list is 1, 2, 3, so i2's position is the middle one.
    POSITION pos = list.Find(&i2);
    ASSERT_NE(pos, nullptr);
    list.RemoveAt(pos);
    std::vector<int> seen;
    for (POSITION p = list.GetHeadPosition(); p;)
        seen.push_back(static_cast<Item*>(list.GetNext(p))->n);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveHead();
    list.RemoveTail();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(Collections, MapLooksUpExactKeysAndIterates)
{
    CMapStringToString map;
    map.SetAt("UWI", "100");
    map["Top"] = "1200";
    CString value;
    EXPECT_TRUE(map.Lookup("UWI", value));
    EXPECT_EQ(value, "100");
    // Keys match exactly: "uwi" does not find "UWI".
    EXPECT_FALSE(map.Lookup("uwi", value));
    int count = 0;
    CString key;
    for (POSITION pos = map.GetStartPosition(); pos;)
    {
        map.GetNextAssoc(pos, key, value);
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(map.RemoveKey("UWI"));
    EXPECT_EQ(map.GetCount(), 1);
}
