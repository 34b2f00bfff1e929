#pragma once
// The loops the content test spends its time in: copying text with its letters A to Z
// lower-cased and looking for one unit. Where the processor has SSE2 they take sixteen bytes a
// step; elsewhere they go unit by unit, and the copies leave everything to their caller. The
// choice is made at run time: a 32-bit build runs on processors with SSE2 and without.
#include <cstddef>

namespace unitscan {

// The first place in [p, p + n) that holds value, or null.
const char* FindByte(const char* p, size_t n, char value);
const wchar_t* FindUnit(const wchar_t* p, size_t n, wchar_t value);
// The first place in [p, p + n) that holds any of the three values, or null.
const char* FindAnyByte(const char* p, size_t n, char a, char b, char c);

// Copies bytes to out, letters A to Z lower-cased, up to the first NUL, LF or CR, or with
// bAsciiOnly the first byte of 0x80 or more, in steps of sixteen: it stops before a last step
// shorter than that. Returns the number of bytes copied; out may be written up to sixteen bytes
// beyond them, never beyond n.
size_t CopyPlainBytes(const unsigned char* s, size_t n, char* out, bool bAsciiOnly);

// The same for UTF-16 text: nUnits units, low byte first or, with bBigEndian, high byte first,
// copied as units in steps of eight. Returns the number of units copied.
size_t CopyPlainUnits(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian);

// The index of the first unit U+000A among nUnits UTF-16 units, or nUnits.
size_t FindLineFeedUnit(const unsigned char* s, size_t nUnits, bool bBigEndian);
// The index of the first of nUnits UTF-16 units that is a, b or c, or nUnits.
size_t FindAnyUnit(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b, wchar_t c);

// Whether the processor has SSE2.
bool HasSse2();
// Which loops run: the SSE2 ones where the processor has them, as the program starts; tests
// choose either to run both. False when SSE2 is asked for and the processor lacks it.
bool UseSse2(bool bSse2);
bool UsesSse2();

} // namespace unitscan
