#include "search/unitscan.h"
#include <cstring>
#include <cwchar>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace unitscan {

namespace {

size_t FindLineFeedUnitFrom(const unsigned char* s, size_t i, size_t nUnits, bool bBigEndian)
{
    for (; i < nUnits; ++i)
    {
        const unsigned unit = bBigEndian ? (s[2 * i] << 8) | s[2 * i + 1] : (s[2 * i + 1] << 8) | s[2 * i];
        if (unit == '\n')
            return i;
    }
    return nUnits;
}

size_t FindAnyUnitFrom(const unsigned char* s, size_t i, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b,
                       wchar_t c)
{
    for (; i < nUnits; ++i)
    {
        const unsigned unit = bBigEndian ? (s[2 * i] << 8) | s[2 * i + 1] : (s[2 * i + 1] << 8) | s[2 * i];
        if (unit == a || unit == b || unit == c)
            return i;
    }
    return nUnits;
}

const char* FindAnyByteFrom(const char* p, size_t i, size_t n, char a, char b, char c)
{
    for (; i < n; ++i)
    {
        if (p[i] == a || p[i] == b || p[i] == c)
            return p + i;
    }
    return nullptr;
}

} // namespace

#ifdef __SSE2__

namespace {

inline int LowestBit(unsigned mask)
{
    return __builtin_ctz(mask);
}

// Letters A to Z of sixteen bytes lower-cased: c - 'A' is below 26 where the saturating
// c - 'A' - 25 is 0.
inline __m128i LowerBytes(__m128i v)
{
    const __m128i off = _mm_sub_epi8(v, _mm_set1_epi8('A'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_subs_epu8(off, _mm_set1_epi8(25)), _mm_setzero_si128());
    return _mm_add_epi8(v, _mm_and_si128(letter, _mm_set1_epi8(0x20)));
}

inline __m128i LowerUnits(__m128i v)
{
    const __m128i off = _mm_sub_epi16(v, _mm_set1_epi16('A'));
    const __m128i letter = _mm_cmpeq_epi16(_mm_subs_epu16(off, _mm_set1_epi16(25)), _mm_setzero_si128());
    return _mm_add_epi16(v, _mm_and_si128(letter, _mm_set1_epi16(0x20)));
}

inline __m128i SwapBytes(__m128i v)
{
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

inline __m128i LoadUnits(const unsigned char* s, bool bBigEndian)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return bBigEndian ? SwapBytes(v) : v;
}

} // namespace

const char* FindByte(const char* p, size_t n, char value)
{
    const __m128i want = _mm_set1_epi8(value);
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
        if (mask)
            return p + i + LowestBit(mask);
    }
    return static_cast<const char*>(memchr(p + i, value, n - i));
}

const char* FindAnyByte(const char* p, size_t n, char a, char b, char c)
{
    const __m128i wantA = _mm_set1_epi8(a), wantB = _mm_set1_epi8(b), wantC = _mm_set1_epi8(c);
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i any = _mm_or_si128(_mm_cmpeq_epi8(v, wantA), _mm_or_si128(_mm_cmpeq_epi8(v, wantB), _mm_cmpeq_epi8(v, wantC)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(any));
        if (mask)
            return p + i + LowestBit(mask);
    }
    return FindAnyByteFrom(p, i, n, a, b, c);
}

const wchar_t* FindUnit(const wchar_t* p, size_t n, wchar_t value)
{
    const __m128i want = _mm_set1_epi16(static_cast<short>(value));
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, want)));
        if (mask)
            return p + i + LowestBit(mask) / 2;
    }
    for (; i < n; ++i)
    {
        if (p[i] == value)
            return p + i;
    }
    return nullptr;
}

size_t CopyPlainBytes(const unsigned char* s, size_t n, char* out, bool bAsciiOnly)
{
    const __m128i nul = _mm_setzero_si128(), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special) | (bAsciiOnly ? _mm_movemask_epi8(v) : 0));
        // the whole step is stored, but only the bytes before the first that is not plain count
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), LowerBytes(v));
        if (mask)
            return i + LowestBit(mask);
    }
    return i;
}

size_t CopyPlainUnits(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian)
{
    const __m128i nul = _mm_setzero_si128(), lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r');
    size_t i = 0;
    for (; i + 8 <= nUnits; i += 8)
    {
        const __m128i v = LoadUnits(s + 2 * i, bBigEndian);
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, nul), _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), LowerUnits(v));
        if (mask)
            return i + LowestBit(mask) / 2;
    }
    return i;
}

size_t FindAnyUnit(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b, wchar_t c)
{
    const __m128i wantA = _mm_set1_epi16(static_cast<short>(a)), wantB = _mm_set1_epi16(static_cast<short>(b)),
                  wantC = _mm_set1_epi16(static_cast<short>(c));
    size_t i = 0;
    for (; i + 8 <= nUnits; i += 8)
    {
        const __m128i v = LoadUnits(s + 2 * i, bBigEndian);
        const __m128i any = _mm_or_si128(_mm_cmpeq_epi16(v, wantA), _mm_or_si128(_mm_cmpeq_epi16(v, wantB), _mm_cmpeq_epi16(v, wantC)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(any));
        if (mask)
            return i + LowestBit(mask) / 2;
    }
    return FindAnyUnitFrom(s, i, nUnits, bBigEndian, a, b, c);
}

size_t FindLineFeedUnit(const unsigned char* s, size_t nUnits, bool bBigEndian)
{
    const __m128i lf = _mm_set1_epi16('\n');
    size_t i = 0;
    for (; i + 8 <= nUnits; i += 8)
    {
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(LoadUnits(s + 2 * i, bBigEndian), lf)));
        if (mask)
            return i + LowestBit(mask) / 2;
    }
    return FindLineFeedUnitFrom(s, i, nUnits, bBigEndian);
}

#else

const char* FindByte(const char* p, size_t n, char value)
{
    return static_cast<const char*>(memchr(p, value, n));
}

const wchar_t* FindUnit(const wchar_t* p, size_t n, wchar_t value)
{
    return wmemchr(p, value, n);
}

const char* FindAnyByte(const char* p, size_t n, char a, char b, char c)
{
    return FindAnyByteFrom(p, 0, n, a, b, c);
}

size_t CopyPlainBytes(const unsigned char*, size_t, char*, bool)
{
    return 0;
}

size_t CopyPlainUnits(const unsigned char*, size_t, wchar_t*, bool)
{
    return 0;
}

size_t FindLineFeedUnit(const unsigned char* s, size_t nUnits, bool bBigEndian)
{
    return FindLineFeedUnitFrom(s, 0, nUnits, bBigEndian);
}

size_t FindAnyUnit(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b, wchar_t c)
{
    return FindAnyUnitFrom(s, 0, nUnits, bBigEndian, a, b, c);
}

#endif

} // namespace unitscan
