#pragma once
// A program of a test's own for the files of an extension, while an object of this class exists:
// the extension names a class whose verb ("open", unless another is named) runs a command, as an
// installed program's does.
#include <windows.h>
#include <string>

class CTestAssociation
{
public:
    // command: the verb's command line, "%1" standing for the file opened.
    CTestAssociation(const std::wstring& extension, const std::wstring& command, const std::wstring& verb = L"open");
    ~CTestAssociation();
    CTestAssociation(const CTestAssociation&) = delete;
    CTestAssociation& operator=(const CTestAssociation&) = delete;

    bool m_bMade;

private:
    HKEY m_hClasses;
    std::wstring m_extension, m_class;
};
