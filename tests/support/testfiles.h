#pragma once
// Fixtures on disk and a window on the application's message boxes.
#include "framework/cstring.h"
#include "framework/msgbox.h"
#include <string>
#include <vector>

// A fresh folder under the temporary folder, removed with everything in it.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const CString& Path() const { return m_strPath; }
    // Path below this folder; rel uses backslashes.
    CString operator/(LPCWSTR rel) const { return m_strPath + L'\\' + rel; }

private:
    CString m_strPath;
};

void WriteBytes(LPCWSTR path, const std::string& bytes);
// The first 64 KB of what a program reads at a path that it opens as written, Win32's rewriting
// included; "(error N)" when the path opens nothing.
std::string ReadAsWritten(LPCWSTR path);
void MakeDir(LPCWSTR path);
void RemoveTree(LPCWSTR path);

// Text encoders for fixtures.
std::string ToUtf8(const std::wstring& text);
std::string ToUtf16(const std::wstring& text, bool bigEndian);
std::string ToCodePage(const std::wstring& text, UINT codePage);

// Records every AfxMessageBox while it exists, instead of showing one.
class CMessageBoxCapture
{
public:
    CMessageBoxCapture();
    ~CMessageBoxCapture();
    CMessageBoxCapture(const CMessageBoxCapture&) = delete;
    CMessageBoxCapture& operator=(const CMessageBoxCapture&) = delete;
    std::vector<std::wstring> texts;
    std::vector<std::wstring> captions;
    std::vector<HWND> owners;

private:
    AFX_MSGBOX_HOOK m_pfnOldHook;
};
