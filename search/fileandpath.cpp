#include "search/fileandpath.h"
#include <cwchar>

INT_PTR CFileAndPathArray::Add(const CFileAndPath& rec)
{
    // Everything that may run out of memory comes first, the texts, then the record's place: a
    // record is only counted once its place holds it, and record i is always slot i of the
    // chunks. A text kept for a record that could not be added is freed with the store.
    // The records of one folder come one after another: the folder is kept once for them,
    // spelt exactly as it is (on a case-sensitive folder, Docs and docs are two).
    if (m_folders.empty() || wcscmp(m_folders.back(), rec.m_strFilePath) != 0)
        m_folders.push_back(Keep(rec.m_strFilePath));
    const bool bFoundName = !rec.m_strFoundName.IsEmpty();
    LPCWSTR pszName = Keep(rec.m_strFileName, bFoundName ? &rec.m_strFoundName : nullptr);
    const size_t nSlot = static_cast<size_t>(m_nCount) % kEntriesPerChunk;
    if (nSlot == 0)
        m_entries.push_back(std::make_unique<CEntry[]>(kEntriesPerChunk));
    CEntry& entry = m_entries.back()[nSlot];
    entry.pszName = pszName;
    entry.nFolder = static_cast<uint32_t>(m_folders.size() - 1);
    entry.bFoundName = bFoundName;
    return m_nCount++;
}

CFileAndPath CFileAndPathArray::GetAt(INT_PTR nIndex) const
{
    const CEntry& entry = Entry(nIndex);
    const size_t nName = wcslen(entry.pszName);
    return CFileAndPath(CString(entry.pszName, static_cast<int>(nName)), m_folders[entry.nFolder],
                        entry.bFoundName ? CString(entry.pszName + nName + 1) : CString());
}

void CFileAndPathArray::RemoveAll()
{
    m_nCount = 0;
    std::vector<std::unique_ptr<CEntry[]>>().swap(m_entries);
    std::vector<std::unique_ptr<wchar_t[]>>().swap(m_blocks);
    std::vector<LPCWSTR>().swap(m_folders);
    m_nBlockUsed = kBlockChars;
}

const CFileAndPathArray::CEntry& CFileAndPathArray::Entry(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        throw CInvalidArgException();
    const size_t i = static_cast<size_t>(nIndex);
    return m_entries[i / kEntriesPerChunk][i % kEntriesPerChunk];
}

LPCWSTR CFileAndPathArray::Keep(const CString& strFirst, const CString* pSecond)
{
    const size_t nFirst = static_cast<size_t>(strFirst.GetLength()) + 1;
    const size_t nChars = nFirst + (pSecond ? static_cast<size_t>(pSecond->GetLength()) + 1 : 0);
    wchar_t* p;
    if (nChars > kBlockChars)
    {
        // a text longer than a block has one of its own, before the block being filled
        auto block = std::make_unique<wchar_t[]>(nChars);
        p = block.get();
        m_blocks.insert(m_blocks.empty() ? m_blocks.end() : m_blocks.end() - 1, std::move(block));
    }
    else
    {
        if (m_nBlockUsed + nChars > kBlockChars)
        {
            m_blocks.push_back(std::make_unique<wchar_t[]>(kBlockChars));
            m_nBlockUsed = 0;
        }
        p = m_blocks.back().get() + m_nBlockUsed;
        m_nBlockUsed += nChars;
    }
    wmemcpy(p, strFirst, nFirst);
    if (pSecond)
        wmemcpy(p + nFirst, *pSecond, pSecond->GetLength() + 1);
    return p;
}
