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
    // The next line without its line end: LF ends a line and every CR is dropped. The line is
    // its pieces (see ReadStringPiece) put together.
    // FALSE at the end of the file, for an unreadable encoding, or after a read error,
    // which is reported in a message box; the string is left as it was then.
    BOOL ReadString(CString& rString) override;

    // For a reader that must not hold a long line whole: the next piece of the text, at most
    // nMaxUnits units (8 at the least), each line in as many pieces as it needs; bGoesOn tells
    // that the line goes on in the next piece. Each piece is converted apart, and a line's pieces
    // put together are the line that converting it whole gives, whatever its bytes: no character
    // and no bad sequence spans the end of a piece, and in UTF-16 a piece that the line goes on
    // after never ends between the two halves of a pair. FALSE at the end of the file, as
    // ReadString.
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
    // The one reading core of ReadString and ReadStringPiece: takes the current line's text, up
    // to the next piece of at most nMaxUnits units and a few units beyond it, into m_pending
    // (bytes) or m_wpending (UTF-16 units), and chooses where the piece ends. False at the end
    // of the file, for an unreadable encoding, or after a read error, which it reports.
    bool TakePiece(size_t nMaxUnits, bool& bGoesOn);
    // Puts the piece that TakePiece took, converted, at unit nAt of rOut, which then ends with
    // it, and drops it from the pending text.
    void PutPiece(CString& rOut, int nAt);
    // Where a piece of at most nMax units ends when the line goes on after it: in m_pending, and
    // bGuarded when the piece must be converted with guard bytes after it (see PutPiece); in
    // m_wpending.
    size_t BytePieceEnd(size_t nMax, bool& bGuarded) const;
    size_t UnitPieceEnd(size_t nMax) const;
    UINT ByteCodePage() const { return m_nEncoding == encodingUtf8 ? CP_UTF8 : CP_THREAD_ACP; }
    bool IsUtf16() const { return m_nEncoding == encodingUtf16LE || m_nEncoding == encodingUtf16BE; }

    // Add the current line's text to the pending text until it holds nWant bytes or units, or up
    // to the line's end; true once the end is taken.
    bool TakeLineBytes(size_t nWant);
    bool TakeLineUnits(size_t nWant);
    // Drops the current line's state: the next piece begins a line.
    void ForgetLine();
    // Consumes the rest of the line after a NUL, its LF included.
    void SkipRestOfLine();

    // The encoding from the first bytes of the open file; its position stays at the start.
    int DetectOpenEncoding();
    // Moves past the byte-order mark before the first line of the file.
    void SkipMark(UINT nMarkSize);
    static void ReportFileError(const CFileException& e);

    // the current line's text not yet handed out, and how far the line is read
    std::string m_pending;
    std::wstring m_wpending;
    size_t m_nPiece = 0;        // how much of the pending text the piece taken last holds
    bool m_bGuarded = false;    // that piece is converted with guard bytes after it
    bool m_bLineOpen = false;   // a piece of the line is out and the line goes on
    bool m_bLineTaken = false;  // its end is read: the rest of its text is pending
    bool m_bLineBegun = false;  // a byte of it was read, if only its LF
};
