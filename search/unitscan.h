#pragma once
// The loops the content test spends its time in: looking through text for the keyword's rarest
// unit, copying text with its letters A to Z lower-cased, and looking for one unit. Where the
// processor has SSE2 they take sixteen bytes a step, and the look through the text thirty-two
// with AVX2; elsewhere they go unit by unit, and the copies leave everything to their caller.
// The choice is made at run time: a 32-bit build runs on processors with SSE2 and without, and
// either build on processors with AVX2 and without, under systems that keep its registers or not.
#include <cstddef>

namespace unitscan {

// The first place in [p, p + n) that holds value, or null.
const char* FindByte(const char* p, size_t n, char value);
const wchar_t* FindUnit(const wchar_t* p, size_t n, wchar_t value);

// The first place in [p, p + n) that holds a NUL or a byte b with b | 0x20 == folded | 0x20,
// or null: for a letter, the letter in either case, which is what a text that only has its
// letters A to Z lower-cased can hold of it. Most text holds neither: the look through a block
// for its keyword's rarest letter.
const char* FindFoldedOrNul(const char* p, size_t n, char folded);
// The same for nUnits UTF-16 units, low byte first or, with bBigEndian, high byte first: the
// index of the first that is U+0000 or a unit u with u | 0x20 == folded | 0x20, or nUnits.
size_t FindFoldedOrNulUnit(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t folded);

// Copies bytes to out, letters A to Z lower-cased, up to the first NUL, LF or CR, or with
// bAsciiOnly the first byte of 0x80 or more, in steps of sixteen: it stops before a last step
// shorter than that. Returns the number of bytes copied; out may be written up to sixteen bytes
// beyond them, never beyond n.
size_t CopyPlainBytes(const unsigned char* s, size_t n, char* out, bool bAsciiOnly);

// The same for UTF-16 text: nUnits units, copied as units in steps of eight. Returns the number
// of units copied.
size_t CopyPlainUnits(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian);

// The index of the first unit U+000A among nUnits UTF-16 units, or nUnits.
size_t FindLineFeedUnit(const unsigned char* s, size_t nUnits, bool bBigEndian);

// The sets of loops, each wider than the one before.
enum ScanLoops
{
    loopsUnitByUnit,
    loopsSse2,   // sixteen bytes a step
    loopsAvx2,   // the look through the text thirty-two bytes a step, the rest as with SSE2
};
// Whether the processor has the loops, and the system keeps the registers they use.
bool HasLoops(ScanLoops loops);
// Which loops run: the widest the processor has, as the program starts; tests choose each in
// turn. False, with nothing changed, when the processor lacks them.
bool UseLoops(ScanLoops loops);
ScanLoops UsedLoops();

} // namespace unitscan
