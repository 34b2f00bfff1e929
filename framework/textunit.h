#pragma once
// Two small steps on units of text that the framework and the search both take.
#include <cwchar>

// The letters A to Z lower-cased and every other unit as it is: the only case folding the
// program does, for names and for text alike.
template <class Unit>
constexpr Unit LowerAToZ(Unit ch)
{
    return ch >= Unit('A') && ch <= Unit('Z') ? static_cast<Unit>(ch + (Unit('a') - Unit('A'))) : ch;
}

// A UTF-16 unit from its two bytes in the order they lie in a file: low byte first or, with
// bBigEndian, high byte first.
inline wchar_t Utf16Unit(unsigned char first, unsigned char second, bool bBigEndian)
{
    return static_cast<wchar_t>(bBigEndian ? (first << 8) | second : (second << 8) | first);
}
