#pragma once
// CContentText: the text the content view shows for a file, built piece by piece as the reader
// hands the file's lines over.
// An edit control lays out each line in time and memory that grow with its length, and holds
// all of its text: a file of hundreds of megabytes, or one line of them, would hold the window
// for minutes or exhaust a 32-bit process. So a line longer than kMaxShownLine characters is
// shown on as many lines of that length as it needs, and the text, line breaks included, holds
// at most kMaxShownChars characters; a text cut there ends with a line that says so. Every
// ordinary file is shown exactly as its lines are.
#include "framework/cstring.h"
#include <string>

class CContentText
{
public:
    static constexpr size_t kMaxShownChars = 16 * 1024 * 1024;
    static constexpr size_t kMaxShownLine = 64 * 1024;

    explicit CContentText(size_t nMaxChars = kMaxShownChars, size_t nMaxLine = kMaxShownLine);

    // Makes room at once for the text of a file of nBytes bytes, so that it is built in one
    // buffer of about the size it will have: a byte gives at most one character (a LF two, as
    // a line break), and in UTF-16 two bytes at most one.
    void ReserveForFile(ULONGLONG nBytes, bool bUtf16);
    // Adds n characters of a line of the file; bGoesOn when the line goes on in the next call.
    // False once the text is cut: no more of the file is wanted.
    bool AddLine(LPCWSTR p, size_t n, bool bGoesOn = false);
    bool AddLine(const CString& strLine, bool bGoesOn = false)
    {
        return AddLine(strLine, static_cast<size_t>(strLine.GetLength()), bGoesOn);
    }
    // Ends a cut text with a line that says so; a whole file's text is left as it is.
    void Finish(const CString& strCutNote);

    bool IsCut() const { return m_bCut; }
    size_t GetMaxChars() const { return m_nMaxChars; }
    const std::wstring& GetText() const { return m_text; }

private:
    // A shown line is opened before its first character, when there is room for its break and,
    // bWithText, for a character.
    bool OpenLine(bool bWithText);
    void CloseLine();
    bool Cut();

    size_t m_nMaxChars;
    size_t m_nMaxLine;
    size_t m_nHeld = 0;       // characters of m_text, line breaks included
    size_t m_nLineUnits = 0;  // characters of the shown line being filled
    bool m_bLineOpen = false;
    bool m_bCut = false;
    std::wstring m_text;
};
