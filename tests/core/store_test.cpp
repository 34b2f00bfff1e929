/*
 * Checks the record that pairs a file name with its folder, and the array that stores such
 * records. Records go in through Add, which answers with the new index, and come out as copies
 * through GetAt or as bare strings through PeekFileName and PeekFilePath. The tests cover joined
 * paths, clearing, bad indexes, and the exact return of large, long and nearly equal texts.
 */
#include "search/fileandpath.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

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
    // The reference makes this an assignment of the record to itself. Its strings must survive,
    // which they would not if the target were emptied before the source was copied.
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
    // After clearing, numbering starts again at 0, and the same record added twice is kept twice.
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
    // With two records the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (INT_PTR bad : { INT_PTR(-1), INT_PTR(2), INT_PTR(100) })
        EXPECT_THROW(store.GetAt(bad), CInvalidArgException) << "index " << bad;
    EXPECT_EQ(store.GetSize(), 2);
    EXPECT_EQ(store.GetAt(1).m_strFileName, L"a.txt");
}

TEST(ResultStore, GivesBackEveryRecordAsItWasAdded)
{
    // many records over several folders, some of a folder that comes back after another, names
    // as found beside names as shown, and texts longer than the store's blocks
    CFileAndPathArray store;
    std::vector<CFileAndPath> added;
    const std::wstring longName(70000, L'n'), longFolder = L"C:\\" + std::wstring(40000, L'f');
    for (int i = 0; i < 10000; ++i)
    {
        // The folder changes every 300 records and comes round again: records 0 to 299 are in
        // folder0, 300 to 599 in folder1, and folder0 returns at 1200. Records 999, 1999 and so on
        // break into a run with the long folder.
        const std::wstring folder = i % 1000 == 999 ? longFolder : L"C:\\data\\folder" + std::to_wstring(i / 300 % 4);
        std::wstring name = L"file" + std::to_wstring(i) + L".txt";
        CString found;
        // Only every seventh record has a found name; for the others it must come back empty.
        if (i % 7 == 0)
            found = (L"FILE" + std::to_wstring(i) + L".TXT").c_str();
        // Records 1, 2501, 5001 and 7501 get the long name. None of them also has the long folder.
        if (i % 2500 == 1)
            name = longName;
        added.emplace_back(name.c_str(), folder.c_str(), found);
        ASSERT_EQ(store.Add(added.back()), i);
    }
    ASSERT_EQ(store.GetSize(), 10000);
    for (int i = 0; i < 10000; ++i)
    {
        const CFileAndPath rec = store.GetAt(i);
        // ASSERT stops at the first record that differs, instead of reporting thousands.
        ASSERT_EQ(rec.m_strFileName, added[i].m_strFileName) << i;
        ASSERT_EQ(rec.m_strFilePath, added[i].m_strFilePath) << i;
        ASSERT_EQ(rec.m_strFoundName, added[i].m_strFoundName) << i;
        ASSERT_STREQ(store.PeekFileName(i), added[i].m_strFileName) << i;
        ASSERT_STREQ(store.PeekFilePath(i), added[i].m_strFilePath) << i;
    }
    EXPECT_THROW(store.PeekFileName(10000), CInvalidArgException);
    store.RemoveAll();
    EXPECT_EQ(store.GetSize(), 0);
    // Record 1 carries the name of 70,000 characters, so the cleared store has to take an
    // oversized text as its very first.
    EXPECT_EQ(store.Add(added[1]), 0);
    EXPECT_EQ(store.GetAt(0).m_strFileName, added[1].m_strFileName);
}

TEST(ResultStore, KeepsEachFolderAsItIsSpelt)
{
    // a folder is kept once for the records of it that come in a row; on a case-sensitive folder
    // or file system "Docs" and "docs" are two folders, each holding its own files
    CFileAndPathArray store;
    // The third folder differs from the one before it in case alone, so a comparison that ignored
    // case would give it back as "Docs". The last record returns to the first spelling after two
    // others.
    const std::vector<std::pair<LPCWSTR, LPCWSTR>> records = {
        { L"a.txt", L"C:\\data\\Docs" }, { L"b.txt", L"C:\\data\\Docs" }, { L"a.txt", L"C:\\data\\docs" },
        { L"c.txt", L"C:\\data\\DOCS" }, { L"d.txt", L"C:\\data\\DOCS" }, { L"e.txt", L"C:\\data\\Docs" },
    };
    for (const auto& r : records)
        store.Add(CFileAndPath(r.first, r.second));
    ASSERT_EQ(store.GetSize(), static_cast<INT_PTR>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_STREQ(store.PeekFilePath(static_cast<INT_PTR>(i)), records[i].second) << i;
        EXPECT_EQ(store.GetAt(static_cast<INT_PTR>(i)).GetFullPath(), CString(records[i].second) + L"\\" + records[i].first)
            << i;
    }
}
