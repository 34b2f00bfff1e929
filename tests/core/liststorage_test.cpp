// What the result list sets aside before it is filled.
#include "panes/listline.h"
#include <gtest/gtest.h>

TEST(ListStorage, RoomForTheLinesIsWorkedOutWithoutWrapping)
{
    struct
    {
        INT_PTR nCount;
        int nItems;
        UINT nBytes;
    } const cases[] = {
        { 0, 0, 0 },
        { -1, 0, 0 },
        { 1000, 1000, 128000 },
        // 64 characters of two bytes a line: past 33,554,431 lines the bytes no longer fit a UINT
        { 33554431, 33554431, 4294967168u },
        { 33554432, 33554432, UINT_MAX },
        { 40000000, 40000000, UINT_MAX },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ListStorageItems(c.nCount), c.nItems) << c.nCount;
        EXPECT_EQ(ListStorageBytes(c.nCount), c.nBytes) << c.nCount;
    }
}
