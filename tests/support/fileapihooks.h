#pragma once
// What reaches the system's calls that list a folder and open a file by name, while an object
// of this class exists: each path, and each entry a listing gives, which a test may change.
// Under Wine some things are seen only so: a path of any length is reached, and the attributes
// of a cloud placeholder are not kept.
#include <windows.h>
#include <functional>

class CFileApiHooks
{
public:
    CFileApiHooks();
    ~CFileApiHooks();
    CFileApiHooks(const CFileApiHooks&) = delete;
    CFileApiHooks& operator=(const CFileApiHooks&) = delete;

    // each pattern listed (FindFirstFileExW) and each path opened (CreateFileW)
    std::function<void(LPCWSTR)> onPath;
    // each entry of a listing, as the listing gives it
    std::function<void(WIN32_FIND_DATAW&)> onEntry;
};
