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

    // For a reader that needs only the beginning of a file, whatever its lines: a line longer
    // than the limit comes back in part and the rest of it is passed over; IsLineCut tells.
    // The part is the text of the line's first 4 x nUnits bytes, or its first nUnits units in
    // UTF-16: at least nUnits characters' worth. 0, the default, reads every line whole.
    void SetLineLimit(size_t nUnits) { m_nLineLimit = nUnits; }
    // Whether the last line read came back in part.
    bool IsLineCut() const { return m_bLineCut; }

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
    // Adds one unit of a UTF-16 line; true when it ends the line. After a NUL the rest of
    // the line is dropped.
    bool AddUtf16Unit(wchar_t unit, bool& cut);
    // Line bytes without CRs, cut at the first NUL.
    bool ReadByteLine();
    static void ReportFileError(const CFileException& e);

    std::string m_line;
    std::wstring m_wline;
    size_t m_nLineLimit = 0;
    bool m_bLineCut = false;
};
