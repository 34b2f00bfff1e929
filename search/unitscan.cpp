#include "search/unitscan.h"
#include "framework/textunit.h"
#include <cstring>
#include <cwchar>
#include <emmintrin.h>
#if defined(__i386__)
#include <cpuid.h>
#endif

// The SSE2 loops are compiled for SSE2 whatever the build's own target; a 32-bit build runs
// them only on a processor that has it. Windows keeps a 32-bit program's stack aligned to four
// bytes only, and SSE2 wants sixteen for what it keeps there.
#if defined(__i386__)
#define SSE2_FUNCTION __attribute__((target("sse2"), force_align_arg_pointer))
#else
#define SSE2_FUNCTION
#endif

namespace unitscan {

namespace {

size_t FindLineFeedUnitFrom(const unsigned char* s, size_t i, size_t nUnits, bool bBigEndian)
{
    for (; i < nUnits; ++i)
    {
        if (Utf16Unit(s[2 * i], s[2 * i + 1], bBigEndian) == L'\n')
            return i;
    }
    return nUnits;
}

size_t FindAnyUnitFrom(const unsigned char* s, size_t i, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b,
                       wchar_t c)
{
    for (; i < nUnits; ++i)
    {
        const wchar_t unit = Utf16Unit(s[2 * i], s[2 * i + 1], bBigEndian);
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

// --- sixteen bytes a step ---

namespace {

inline int LowestBit(unsigned mask)
{
    return __builtin_ctz(mask);
}

// Letters A to Z of sixteen bytes lower-cased: c - 'A' is below 26 where the saturating
// c - 'A' - 25 is 0.
SSE2_FUNCTION inline __m128i LowerBytes(__m128i v)
{
    const __m128i off = _mm_sub_epi8(v, _mm_set1_epi8('A'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_subs_epu8(off, _mm_set1_epi8(25)), _mm_setzero_si128());
    return _mm_add_epi8(v, _mm_and_si128(letter, _mm_set1_epi8(0x20)));
}

SSE2_FUNCTION inline __m128i LowerUnits(__m128i v)
{
    const __m128i off = _mm_sub_epi16(v, _mm_set1_epi16('A'));
    const __m128i letter = _mm_cmpeq_epi16(_mm_subs_epu16(off, _mm_set1_epi16(25)), _mm_setzero_si128());
    return _mm_add_epi16(v, _mm_and_si128(letter, _mm_set1_epi16(0x20)));
}

SSE2_FUNCTION inline __m128i SwapBytes(__m128i v)
{
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

SSE2_FUNCTION inline __m128i LoadUnits(const unsigned char* s, bool bBigEndian)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return bBigEndian ? SwapBytes(v) : v;
}

SSE2_FUNCTION const char* FindByteSse2(const char* p, size_t n, char value)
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

SSE2_FUNCTION const char* FindAnyByteSse2(const char* p, size_t n, char a, char b, char c)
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

SSE2_FUNCTION const wchar_t* FindUnitSse2(const wchar_t* p, size_t n, wchar_t value)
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

SSE2_FUNCTION size_t CopyPlainBytesSse2(const unsigned char* s, size_t n, char* out, bool bAsciiOnly)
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

SSE2_FUNCTION size_t CopyPlainUnitsSse2(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian)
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

SSE2_FUNCTION size_t FindAnyUnitSse2(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b, wchar_t c)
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

SSE2_FUNCTION size_t FindLineFeedUnitSse2(const unsigned char* s, size_t nUnits, bool bBigEndian)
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

} // namespace

// --- unit by unit ---

namespace {

const char* FindByteScalar(const char* p, size_t n, char value)
{
    return static_cast<const char*>(memchr(p, value, n));
}

const wchar_t* FindUnitScalar(const wchar_t* p, size_t n, wchar_t value)
{
    return wmemchr(p, value, n);
}

bool DetectSse2()
{
#if defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2) != 0;
#else
    return true;  // every x86-64 processor has it
#endif
}

bool s_bSse2 = DetectSse2();

} // namespace

bool HasSse2()
{
    static const bool bHas = DetectSse2();
    return bHas;
}

bool UseSse2(bool bSse2)
{
    if (bSse2 && !HasSse2())
        return false;
    s_bSse2 = bSse2;
    return true;
}

bool UsesSse2()
{
    return s_bSse2;
}

const char* FindByte(const char* p, size_t n, char value)
{
    return s_bSse2 ? FindByteSse2(p, n, value) : FindByteScalar(p, n, value);
}

const wchar_t* FindUnit(const wchar_t* p, size_t n, wchar_t value)
{
    return s_bSse2 ? FindUnitSse2(p, n, value) : FindUnitScalar(p, n, value);
}

const char* FindAnyByte(const char* p, size_t n, char a, char b, char c)
{
    return s_bSse2 ? FindAnyByteSse2(p, n, a, b, c) : FindAnyByteFrom(p, 0, n, a, b, c);
}

size_t CopyPlainBytes(const unsigned char* s, size_t n, char* out, bool bAsciiOnly)
{
    // without SSE2 the caller takes every byte itself
    return s_bSse2 ? CopyPlainBytesSse2(s, n, out, bAsciiOnly) : 0;
}

size_t CopyPlainUnits(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian)
{
    return s_bSse2 ? CopyPlainUnitsSse2(s, nUnits, out, bBigEndian) : 0;
}

size_t FindLineFeedUnit(const unsigned char* s, size_t nUnits, bool bBigEndian)
{
    return s_bSse2 ? FindLineFeedUnitSse2(s, nUnits, bBigEndian) : FindLineFeedUnitFrom(s, 0, nUnits, bBigEndian);
}

size_t FindAnyUnit(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t a, wchar_t b, wchar_t c)
{
    return s_bSse2 ? FindAnyUnitSse2(s, nUnits, bBigEndian, a, b, c) : FindAnyUnitFrom(s, 0, nUnits, bBigEndian, a, b, c);
}

} // namespace unitscan
