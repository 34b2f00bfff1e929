#pragma once
// The text reader as tarnel first had it, kept here only as the floor the program must beat:
// one unbuffered read per unit (1 byte for ANSI, 2 for UTF-8, 4 for UTF-16), a zeroed
// 2049-unit line buffer allocated for every line, lines cut at 2048 units, the same line-end
// rules and conversions. Read errors end the file without a message.
#include "framework/file.h"

class CUnitReader
{
public:
    BOOL Open(LPCWSTR lpszFileName);
    BOOL ReadString(CString& rString);
    void Close() { m_file.Close(); }

private:
    static int DetectEncoding(LPCWSTR lpszFileName);
    void SkipMark(UINT nMarkSize);
    BOOL ReadAnsiString(CString& rString);
    BOOL ReadUtf8String(CString& rString);
    BOOL ReadUtf16String(CString& rString);

    CFile m_file;
    int m_nEncoding = 3;
};

// The content test as it was then: true when a line, as read, holds the keyword.
bool UnitReaderFindsKeyword(LPCWSTR lpszFileName, const CString& strKeyword);
