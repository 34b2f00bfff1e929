#pragma once
// CContentText: the text the content view shows for a file, built line by line.
// An edit control lays out each line in time and memory that grow with its length, and holds
// all of its text twice over: a file of hundreds of megabytes, or one line of them, would
// hold the window for minutes or exhaust a 32-bit process. So a line longer than
// kMaxShownLine characters is shown in pieces of that length, and after kMaxShownChars
// characters of the file the text ends with a line that says so. Every ordinary file is
// shown exactly as its lines are.
#include "framework/cstring.h"
#include <string>

class CContentText
{
public:
    static constexpr size_t kMaxShownChars = 16 * 1024 * 1024;
    static constexpr size_t kMaxShownLine = 64 * 1024;

    explicit CContentText(size_t nMaxChars = kMaxShownChars, size_t nMaxLine = kMaxShownLine);

    // Adds one line of the file, or the first part of one that goes on (bGoesOn), which cuts
    // the text there; false once the text is cut and no more lines are wanted.
    bool AddLine(const CString& strLine, bool bGoesOn = false);
    // Ends a cut text with a line that says so; a whole file's text is left as it is.
    void Finish(const CString& strCutNote);

    bool IsCut() const { return m_bCut; }
    size_t GetMaxChars() const { return m_nMaxChars; }
    const std::wstring& GetText() const { return m_text; }

private:
    void AddPiece(const wchar_t* p, size_t n);

    size_t m_nMaxChars;
    size_t m_nMaxLine;
    size_t m_nShown = 0;
    bool m_bCut = false;
    std::wstring m_text;
};
