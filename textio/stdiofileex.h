#pragma once
// CStdioFileEx: reads a text file line by line as wide strings, whatever its encoding.
// The encoding is decided once, when the file is opened, from its byte-order mark.
#include "framework/stdiofile.h"

enum TextEncoding
{
    encodingUtf8 = 0,
    encodingUtf16LE = 1,
    encodingUtf16BE = 2,
    encodingAnsi = 3,
    encodingUnreadable = 4,
};

// UTF-8 bytes up to the first NUL as a wide string; malformed sequences become U+FFFD.
CString Utf8ToWide(const char* psz);

class CStdioFileEx : public CStdioFile
{
public:
    CStdioFileEx() = default;
    ~CStdioFileEx() override = default;

    // Opens the file shared with other readers and writers and sets m_nEncoding from its first
    // bytes, even when the open fails.
    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // The next line without its line end: LF ends a line and every CR is dropped.
    // FALSE at the end of the file, for an unreadable encoding, or after a read error,
    // which is reported in a message box; the string is left as it was then.
    BOOL ReadString(CString& rString) override;

    // For a reader that must not hold a long line whole: the next piece of the text, at most
    // nMaxUnits units (8 at the least), each line in as many pieces as it needs; bGoesOn tells
    // that the line goes on in the next piece. A line's pieces put together are the line that
    // ReadString gives: they are cut between characters, where converting them apart gives what
    // converting the line whole gives. FALSE at the end of the file, as ReadString.
    BOOL ReadStringPiece(CString& rString, size_t nMaxUnits, bool& bGoesOn);

    // The next bytes of the text as they lie in the file, after its byte-order mark: the
    // reader's own block, valid until the next call. For a reader that looks at the text
    // without taking it line by line. False at the end of the file, for an unreadable
    // encoding, or after a read error, which is reported as ReadString reports it.
    bool ReadTextBytes(const char*& pBytes, size_t& nBytes);

    // Opens the file by itself and judges its first three bytes.
    static int DetectEncoding(LPCWSTR lpszFileName);

    int m_nEncoding = encodingAnsi;

private:
    BOOL ReadAnsiString(CString& rString);
    BOOL ReadUtf8String(CString& rString);
    BOOL ReadUtf16String(CString& rString);

    // The encoding from the first bytes of the open file; its position stays at the start.
    int DetectOpenEncoding();
    // Moves past the byte-order mark before the first line of the file.
    void SkipMark(UINT nMarkSize);
    // Adds one unit of a UTF-16 line to out; true when it ends the line. After a NUL the rest
    // of the line is dropped.
    static bool AddUtf16Unit(std::wstring& out, wchar_t unit, bool& cut);
    // Line bytes without CRs, cut at the first NUL.
    bool ReadByteLine();
    static void ReportFileError(const CFileException& e);

    // ReadStringPiece: adds the current line's text to m_pending (bytes) or m_wpending (UTF-16
    // units) until it holds nWant, or up to the line's end; true once the end is taken.
    bool TakeLineBytes(size_t nWant);
    bool TakeLineUnits(size_t nWant);
    // Consumes the rest of the line after a NUL, its LF included.
    void SkipRestOfLine();
    // The longest start of m_pending, of at most nMax bytes (nMax + 1 held), that ends between
    // two characters of the code page.
    size_t PieceEnd(UINT nCodePage, size_t nMax) const;

    std::string m_line;
    std::wstring m_wline;
    // a line being read in pieces: its text not yet handed out, and how far it is read
    std::string m_pending;
    std::wstring m_wpending;
    bool m_bLineOpen = false;   // a piece of the line is out and the line goes on
    bool m_bLineTaken = false;  // its end is read: the rest of its text is pending
    bool m_bLineBegun = false;  // a byte of it was read, if only its LF
};
