#include "search/fileandpath.h"
#include <gtest/gtest.h>

TEST(ResultRecord, KeepsNameAndFolderInOrder)
{
    CFileAndPath empty;
    EXPECT_TRUE(empty.m_strFileName.IsEmpty());
    EXPECT_TRUE(empty.m_strFilePath.IsEmpty());

    CFileAndPath rec(L"a.txt", L"C:\\x");
    EXPECT_EQ(rec.m_strFileName, L"a.txt");
    EXPECT_EQ(rec.m_strFilePath, L"C:\\x");
    EXPECT_EQ(rec.GetFullPath(), L"C:\\x\\a.txt");

    CFileAndPath other(L"b.txt", L"D:\\y");
    other = rec;
    EXPECT_EQ(other.m_strFileName, L"a.txt");
    EXPECT_EQ(other.m_strFilePath, L"C:\\x");
    CFileAndPath& self = other;
    other = self;
    EXPECT_EQ(other.m_strFileName, L"a.txt");
    EXPECT_EQ(other.m_strFilePath, L"C:\\x");
}

TEST(ResultStore, AppendsInOrderAndClearsToEmpty)
{
    CFileAndPathArray store;
    store.RemoveAll();
    EXPECT_EQ(store.GetSize(), 0);

    const wchar_t* names[] = { L"a.txt", L"b.doc", L"c" };
    for (int i = 0; i < 3; ++i)
    {
        CFileAndPath rec(names[i], L"C:\\data");
        EXPECT_EQ(store.Add(rec), i);
    }
    ASSERT_EQ(store.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store.GetAt(i).m_strFileName, names[i]);

    store.RemoveAll();
    EXPECT_EQ(store.GetSize(), 0);
    CFileAndPath again(L"z", L"C:\\");
    EXPECT_EQ(store.Add(again), 0);
    EXPECT_EQ(store.Add(again), 1);
}

TEST(ResultStore, HoldsItsOwnCopies)
{
    CFileAndPathArray store;
    CFileAndPath rec(L"a.txt", L"C:\\data");
    store.Add(rec);
    rec.m_strFileName = L"changed-after-add";

    CFileAndPath fetched = store.GetAt(0);
    fetched.m_strFileName = L"changed-copy";
    fetched.m_strFilePath = L"D:\\elsewhere";

    EXPECT_EQ(store.GetAt(0).m_strFileName, L"a.txt");
    EXPECT_EQ(store.GetAt(0).m_strFilePath, L"C:\\data");
}

TEST(ResultStore, GetAtOutsideTheStoreRaisesAndChangesNothing)
{
    CFileAndPathArray store;
    EXPECT_THROW(store.GetAt(0), CInvalidArgException);
    CFileAndPath rec(L"a.txt", L"C:\\data");
    store.Add(rec);
    store.Add(rec);
    for (INT_PTR bad : { INT_PTR(-1), INT_PTR(2), INT_PTR(100) })
        EXPECT_THROW(store.GetAt(bad), CInvalidArgException) << "index " << bad;
    EXPECT_EQ(store.GetSize(), 2);
    EXPECT_EQ(store.GetAt(1).m_strFileName, L"a.txt");
}
