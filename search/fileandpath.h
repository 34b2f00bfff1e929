#pragma once
// One result: a file's name and the folder that holds it; and the store of the results.
#include "framework/exceptions.h"
#include <cstdint>
#include <memory>
#include <vector>

class CFileAndPath
{
public:
    CFileAndPath(CString strFileName = CString(), CString strFilePath = CString(), CString strFoundName = CString())
        : m_strFileName(strFileName), m_strFilePath(strFilePath), m_strFoundName(strFoundName) {}

    // The folder, one backslash and the name the file has there.
    CString GetFullPath() const
    {
        return m_strFilePath + L'\\' + (m_strFoundName.IsEmpty() ? m_strFileName : m_strFoundName);
    }

    CString m_strFileName;  // as the list shows it
    CString m_strFilePath;  // never ends in a backslash
    // The name as the folder spells it, when the list shows it otherwise (a search lists names
    // lower-cased); on a case-sensitive file system only this one reaches the file.
    CString m_strFoundName;
};

// The result store: records in the order they were added since the last clear, each held as a
// copy and handed out as a copy. A search may hold hundreds of thousands of them, so the texts
// lie side by side in large blocks rather than in a string each, and a folder is kept once for
// all the records of it that come in a row: a record costs little more than its name.
class CFileAndPathArray
{
public:
    CFileAndPathArray() = default;
    CFileAndPathArray(const CFileAndPathArray&) = delete;
    CFileAndPathArray& operator=(const CFileAndPathArray&) = delete;

    INT_PTR GetSize() const { return m_nCount; }
    INT_PTR GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Appends a copy of the record and returns its index, which is the size before the call.
    INT_PTR Add(const CFileAndPath& rec);
    // A copy of the record at the index; an index outside the store throws CInvalidArgException.
    CFileAndPath GetAt(INT_PTR nIndex) const;
    // Destroys every record and releases the storage.
    void RemoveAll();

    // The name and the folder of a record where the store keeps them, until it is next changed:
    // for a reader of every record, such as the list, that needs no copy of each.
    LPCWSTR PeekFileName(INT_PTR nIndex) const { return Entry(nIndex).pszName; }
    LPCWSTR PeekFilePath(INT_PTR nIndex) const { return m_folders[Entry(nIndex).nFolder]; }

private:
    struct CEntry
    {
        LPCWSTR pszName;    // the found name, when there is one, follows it in its block
        uint32_t nFolder;   // index into m_folders
        uint32_t bFoundName;
    };
    static constexpr size_t kEntriesPerChunk = 4096;
    static constexpr size_t kBlockChars = 32 * 1024;

    const CEntry& Entry(INT_PTR nIndex) const;
    // A copy of the texts, one after the other, each ending in a NUL, in a block of the store.
    LPCWSTR Keep(const CString& strFirst, const CString* pSecond = nullptr);

    INT_PTR m_nCount = 0;
    std::vector<std::unique_ptr<CEntry[]>> m_entries;
    std::vector<std::unique_ptr<wchar_t[]>> m_blocks;
    size_t m_nBlockUsed = kBlockChars;  // of the last block; none yet
    std::vector<LPCWSTR> m_folders;
};
