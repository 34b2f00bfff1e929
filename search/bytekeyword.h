#pragma once
// The keyword as a byte encoding spells it, for the content test of files in that encoding.
#include <windows.h>
#include <array>
#include <string>

// What a test of bytes needs of the keyword in one byte encoding.
struct ByteKeyword
{
    std::string bytes;    // the keyword in the encoding, letters A to Z lower-cased
    bool bExact = false;  // false when the encoding cannot spell the keyword
    // the keyword is looked for in the converted lines, not in the bytes (see MakeByteKeyword)
    bool bConvert = false;
    // the lead bytes of a double-byte code page; none for UTF-8 and single-byte pages
    std::array<bool, 256> leadBytes = {};
    bool bDoubleByte = false;
};

// What the test of a file in a byte encoding (a code page, UTF-8 among them) needs of the keyword.
ByteKeyword MakeByteKeyword(const std::wstring& key, UINT nCodePage);
