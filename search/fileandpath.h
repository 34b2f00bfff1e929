#pragma once
// One result: a file's name and the folder that holds it.
#include "framework/carray.h"

class CFileAndPath
{
public:
    CFileAndPath(CString strFileName = CString(), CString strFilePath = CString())
        : m_strFileName(strFileName), m_strFilePath(strFilePath) {}

    // The folder, one backslash and the name.
    CString GetFullPath() const { return m_strFilePath + L'\\' + m_strFileName; }

    CString m_strFileName;
    CString m_strFilePath;  // never ends in a backslash
};

// The result store: records in the order they were added since the last clear.
typedef CArray<CFileAndPath, CFileAndPath&> CFileAndPathArray;
