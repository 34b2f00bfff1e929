#pragma once
// The keyword as a byte encoding spells it, for the content test of files in that encoding.
#include <windows.h>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What leadBytes says of a byte.
enum : unsigned char
{
    kNotLead = 0,
    kLead = 1,                 // it begins a character of two bytes
    kLeadOfOtherSpelling = 2,  // and among them another spelling of a character of the keyword
};

// What a test of bytes needs of the keyword in one byte encoding.
struct ByteKeyword
{
    std::string bytes;    // the keyword in the encoding, letters A to Z lower-cased
    bool bExact = false;  // false when the encoding cannot spell the keyword
    // the keyword is looked for in the converted lines, not in the bytes (see MakeByteKeyword)
    bool bConvert = false;
    // the first bytes of a double-byte code page; none for UTF-8 and single-byte pages
    std::array<unsigned char, 256> leadBytes = {};
    bool bDoubleByte = false;
    // Characters of the keyword that the code page also spells another way (see
    // CCodePageSpellings). A text holding one is brought to the keyword's spelling before it is
    // compared, with one look whatever the keyword: each first byte of another spelling has a
    // row (respellingRow gives 1 + its place, 0 for none), which gives for each second byte the
    // keyword's own spelling, first byte high, or 0 where the pair is no other spelling.
    std::array<unsigned char, 256> respellingRow = {};
    std::vector<std::array<uint16_t, 256>> respellings;
    // which bytes of the keyword belong to such characters; empty when none does
    std::vector<bool> respelt;
};

// What the test of a file in a byte encoding (a code page, UTF-8 among them) needs of the keyword.
ByteKeyword MakeByteKeyword(const std::wstring& key, UINT nCodePage);
