#pragma once
// One result: a file's name and the folder that holds it.
#include "framework/carray.h"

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

// The result store: records in the order they were added since the last clear.
typedef CArray<CFileAndPath, CFileAndPath&> CFileAndPathArray;
