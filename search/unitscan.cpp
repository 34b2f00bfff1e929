/*
 * Scans and copies text in blocks, with a unit-by-unit form behind each block loop. The public
 * functions at the end choose a form by s_loops, which is set from the processor's features as the
 * program starts and which UseLoops can change. A block loop compares a whole block, turns the
 * result into a bit mask and takes its lowest set bit as the first hit. The searches give a tail
 * shorter than a block to a plain loop or memchr, while the copies leave it to their caller. Loads
 * are unaligned, so text may start at any address.
 */
#include "search/unitscan.h"
#include "framework/textunit.h"
#include <cstring>
#include <cwchar>
#include <cpuid.h>
#include <immintrin.h>

// The SSE2 and AVX2 loops are compiled for their instructions whatever the build's own target;
// they run only on a processor that has them. Windows keeps a 32-bit program's stack aligned to
// four bytes only, and SSE2 wants sixteen for what it keeps there. The AVX2 loops keep nothing
// there: their few values stay in registers (64-bit Windows could not align a spill to 32).
#if defined(__i386__)
#define SSE2_FUNCTION __attribute__((target("sse2"), force_align_arg_pointer))
#define AVX2_FUNCTION __attribute__((target("avx2"), force_align_arg_pointer))
#else
#define SSE2_FUNCTION
#define AVX2_FUNCTION __attribute__((target("avx2")))
#endif

namespace unitscan {

namespace {

// Takes a start index so that a block loop can hand over its tail; i counts units, and unit i lies
// at bytes 2 * i and 2 * i + 1.
size_t FindLineFeedUnitFrom(const unsigned char* s, size_t i, size_t nUnits, bool bBigEndian)
{
    for (; i < nUnits; ++i)
    {
        if (Utf16Unit(s[2 * i], s[2 * i + 1], bBigEndian) == L'\n')
            return i;
    }
    return nUnits;
}

size_t FindFoldedOrNulUnitFrom(const unsigned char* s, size_t i, size_t nUnits, bool bBigEndian, wchar_t folded)
{
    // Setting 0x20 on both sides makes 'K' (0x4B) and 'k' (0x6B) equal. It also pairs units that
    // are no letters, such as '@' (0x40) and '`' (0x60), so a hit is a candidate and not proof of
    // the unit asked for.
    const wchar_t want = static_cast<wchar_t>(folded | 0x20);
    for (; i < nUnits; ++i)
    {
        const wchar_t unit = Utf16Unit(s[2 * i], s[2 * i + 1], bBigEndian);
        if (unit == 0 || (unit | 0x20) == want)
            return i;
    }
    return nUnits;
}

const char* FindFoldedOrNulFrom(const char* p, size_t i, size_t n, char folded)
{
    const unsigned char want = static_cast<unsigned char>(folded | 0x20);
    for (; i < n; ++i)
    {
        // As unsigned char, byte 0xE9 is 233 and can equal want; as a signed char it would widen
        // to a negative int and never match.
        const unsigned char b = static_cast<unsigned char>(p[i]);
        if (b == 0 || (b | 0x20) == want)
            return p + i;
    }
    // The byte searches report a miss as null, unlike the searches over file units, which return
    // nUnits.
    return nullptr;
}

} // namespace

// --- sixteen bytes a step ---

namespace {

// The mask must not be 0, for which __builtin_ctz has no defined result; each caller tests it
// first. Mask 0x0030 gives 4.
inline int LowestBit(unsigned mask)
{
    return __builtin_ctz(mask);
}

// Letters A to Z of sixteen bytes lower-cased: c - 'A' is below 26 where the saturating
// c - 'A' - 25 is 0.
SSE2_FUNCTION inline __m128i LowerBytes(__m128i v)
{
    // The subtraction wraps for bytes below 'A', so one unsigned test covers both ends of the
    // range: 'Z' gives 25, '[' gives 26 and '@' gives 255.
    const __m128i off = _mm_sub_epi8(v, _mm_set1_epi8('A'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_subs_epu8(off, _mm_set1_epi8(25)), _mm_setzero_si128());
    // The compare left 0xFF in the letter lanes and 0 in the others, so the AND adds 0x20 to
    // letters and nothing to the rest: 'K' 0x4B becomes 0x6B.
    return _mm_add_epi8(v, _mm_and_si128(letter, _mm_set1_epi8(0x20)));
}

// Works on whole 16-bit lanes, so a unit whose low byte merely looks like a letter stays as it is:
// U+0141 minus 'A' is 0x100, far above 25.
SSE2_FUNCTION inline __m128i LowerUnits(__m128i v)
{
    const __m128i off = _mm_sub_epi16(v, _mm_set1_epi16('A'));
    const __m128i letter = _mm_cmpeq_epi16(_mm_subs_epu16(off, _mm_set1_epi16(25)), _mm_setzero_si128());
    return _mm_add_epi16(v, _mm_and_si128(letter, _mm_set1_epi16(0x20)));
}

SSE2_FUNCTION inline __m128i SwapBytes(__m128i v)
{
    // Each shift stays within its 16-bit lane and fills with zeros, so lane 0x4100 becomes 0x0041.
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// Reads sixteen bytes whatever the text's length, so the caller must have eight whole units left
// at s. The result holds the units in the processor's own order.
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
        // One bit for each byte, bit 0 for the byte at the lowest address, so the lowest set bit
        // is the first match.
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
        if (mask)
            return p + i + LowestBit(mask);
    }
    // At most fifteen bytes are left; with none left, memchr gets length 0 and returns null.
    return static_cast<const char*>(memchr(p + i, value, n - i));
}

// A lane of v that is NUL or, its 0x20 bit set, want.
SSE2_FUNCTION inline __m128i FoldedOrNul(__m128i v, __m128i fold, __m128i want)
{
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, fold), want), _mm_cmpeq_epi8(v, _mm_setzero_si128()));
}

SSE2_FUNCTION const char* FindFoldedOrNulSse2(const char* p, size_t n, char folded)
{
    const __m128i fold = _mm_set1_epi8(0x20), want = _mm_set1_epi8(static_cast<char>(folded | 0x20));
    size_t i = 0;
    // four steps at once, and one test for them: most text holds neither; a NUL leaves the
    // least of the bytes at 0
    for (; i + 64 <= n; i += 64)
    {
        const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
        const __m128i a = _mm_loadu_si128(q), b = _mm_loadu_si128(q + 1), c = _mm_loadu_si128(q + 2),
                      d = _mm_loadu_si128(q + 3);
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(a, fold), want),
                                                       _mm_cmpeq_epi8(_mm_or_si128(b, fold), want)),
                                          _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(c, fold), want),
                                                       _mm_cmpeq_epi8(_mm_or_si128(d, fold), want)));
        const __m128i least = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
        // This tells that the block holds a hit but not where. The break leaves i at the block's
        // start, and the loop below looks through it again: a hit at offset 37 is found in its
        // third step, as bit 5.
        if (_mm_movemask_epi8(_mm_or_si128(hits, _mm_cmpeq_epi8(least, _mm_setzero_si128()))))
            break;
    }
    // Also takes the whole steps of a tail shorter than 64 bytes.
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(FoldedOrNul(v, fold, want)));
        if (mask)
            return p + i + LowestBit(mask);
    }
    return FindFoldedOrNulFrom(p, i, n, folded);
}

AVX2_FUNCTION const char* FindFoldedOrNulAvx2(const char* p, size_t n, char folded)
{
    const __m256i fold = _mm256_set1_epi8(0x20), want = _mm256_set1_epi8(static_cast<char>(folded | 0x20)),
                  zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 128 <= n; i += 128)
    {
        const __m256i* q = reinterpret_cast<const __m256i*>(p + i);
        const __m256i a = _mm256_loadu_si256(q), b = _mm256_loadu_si256(q + 1), c = _mm256_loadu_si256(q + 2),
                      d = _mm256_loadu_si256(q + 3);
        const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, fold), want),
                                                             _mm256_cmpeq_epi8(_mm256_or_si256(b, fold), want)),
                                             _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(c, fold), want),
                                                             _mm256_cmpeq_epi8(_mm256_or_si256(d, fold), want)));
        // The unsigned minimum of four bytes is 0 exactly when one of them is 0, so one compare
        // stands for four.
        const __m256i least = _mm256_min_epu8(_mm256_min_epu8(a, b), _mm256_min_epu8(c, d));
        const __m256i any = _mm256_or_si256(hits, _mm256_cmpeq_epi8(least, zero));
        // testz gives 1 when no bit of its operand is set, so the negation means that some lane
        // matched.
        if (!_mm256_testz_si256(any, any))
            break;
    }
    for (; i + 32 <= n; i += 32)
    {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i any = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(v, fold), want), _mm256_cmpeq_epi8(v, zero));
        // All 32 bits are in use, and a match in byte 31 sets the sign bit of the int; the cast
        // makes it an ordinary mask bit.
        const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(any));
        if (mask)
            return p + i + LowestBit(mask);
    }
    // Up to 31 bytes remain here, and i carries the position on so that the result still points
    // into p.
    return FindFoldedOrNulFrom(p, i, n, folded);
}

SSE2_FUNCTION const wchar_t* FindUnitSse2(const wchar_t* p, size_t n, wchar_t value)
{
    const __m128i want = _mm_set1_epi16(static_cast<short>(value));
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // The mask has two bits for each unit, hence the halving below: a match in unit 3 sets
        // bits 6 and 7, and 6 / 2 is 3.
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

// The count returned ends before the first special byte, which the caller has to handle itself.
// out needs room for n bytes, since whole steps are stored.
SSE2_FUNCTION size_t CopyPlainBytesSse2(const unsigned char* s, size_t n, char* out, bool bAsciiOnly)
{
    const __m128i nul = _mm_setzero_si128(), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        // The sign bits of v itself mark the bytes of 0x80 and above, so bAsciiOnly needs no
        // further compare.
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special) | (bAsciiOnly ? _mm_movemask_epi8(v) : 0));
        // the whole step is stored, but only the bytes before the first that is not plain count
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), LowerBytes(v));
        // With mask bit 5 the lowest, i + 5 bytes count; the eleven stored after them are to be
        // overwritten or ignored.
        if (mask)
            return i + LowestBit(mask);
    }
    // Fewer than sixteen bytes may be left uncopied, so a result below n does not by itself mean
    // that a special byte was met.
    return i;
}

SSE2_FUNCTION size_t CopyPlainUnitsSse2(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian)
{
    const __m128i nul = _mm_setzero_si128(), lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r');
    size_t i = 0;
    for (; i + 8 <= nUnits; i += 8)
    {
        // The bytes are swapped on loading, because the units are stored to out as wchar_t and the
        // constants above are in the processor's order too.
        const __m128i v = LoadUnits(s + 2 * i, bBigEndian);
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, nul), _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), LowerUnits(v));
        // The mask is tested after the store, so the plain units before the special one are
        // already in out.
        if (mask)
            return i + LowestBit(mask) / 2;
    }
    return i;
}

// The unit's 0x20 bit and the unit itself as a lane of the file's bytes holds them: a unit low
// byte first is the lane as it is, one high byte first the lane with its bytes swapped.
inline unsigned short LaneOf(unsigned unit, bool bBigEndian)
{
    // High byte first, 0x20 becomes 0x2000 and 0x044F becomes 0x4F04, the values a low-byte-first
    // load sees in such text.
    return static_cast<unsigned short>(bBigEndian ? ((unit & 0xFF) << 8) | ((unit >> 8) & 0xFF) : unit);
}

SSE2_FUNCTION size_t FindFoldedOrNulUnitSse2(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t folded)
{
    // compared as the file has the units, in either order of bytes: no swap
    const __m128i fold = _mm_set1_epi16(static_cast<short>(LaneOf(0x20, bBigEndian)));
    // The 0x20 bit is set before the bytes are swapped, so that it lands where fold has it.
    const __m128i want = _mm_set1_epi16(static_cast<short>(LaneOf(folded | 0x20, bBigEndian)));
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 32 <= nUnits; i += 32)
    {
        const __m128i* q = reinterpret_cast<const __m128i*>(s + 2 * i);
        const __m128i a = _mm_loadu_si128(q), b = _mm_loadu_si128(q + 1), c = _mm_loadu_si128(q + 2),
                      d = _mm_loadu_si128(q + 3);
        // SSE2 has no unsigned minimum for 16-bit lanes, so each of the four vectors is compared
        // with zero by itself.
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(a, fold), want), _mm_cmpeq_epi16(a, zero)),
                         _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(b, fold), want), _mm_cmpeq_epi16(b, zero))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(c, fold), want), _mm_cmpeq_epi16(c, zero)),
                         _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(d, fold), want), _mm_cmpeq_epi16(d, zero))));
        if (_mm_movemask_epi8(any))
            break;
    }
    // Finds the exact unit in a block that broke off the loop above, or goes through the whole
    // steps of a shorter tail.
    for (; i + 8 <= nUnits; i += 8)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        const __m128i any = _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, fold), want), _mm_cmpeq_epi16(v, zero));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(any));
        if (mask)
            return i + LowestBit(mask) / 2;
    }
    // The plain loop builds each unit from its two bytes, so it takes the original folded value
    // and not the swapped lane.
    return FindFoldedOrNulUnitFrom(s, i, nUnits, bBigEndian, folded);
}

AVX2_FUNCTION size_t FindFoldedOrNulUnitAvx2(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t folded)
{
    const __m256i fold = _mm256_set1_epi16(static_cast<short>(LaneOf(0x20, bBigEndian)));
    const __m256i want = _mm256_set1_epi16(static_cast<short>(LaneOf(folded | 0x20, bBigEndian)));
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 64 <= nUnits; i += 64)
    {
        const __m256i* q = reinterpret_cast<const __m256i*>(s + 2 * i);
        const __m256i a = _mm256_loadu_si256(q), b = _mm256_loadu_si256(q + 1), c = _mm256_loadu_si256(q + 2),
                      d = _mm256_loadu_si256(q + 3);
        const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(_mm256_or_si256(a, fold), want),
                                                             _mm256_cmpeq_epi16(_mm256_or_si256(b, fold), want)),
                                             _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_or_si256(c, fold), want),
                                                             _mm256_cmpeq_epi16(_mm256_or_si256(d, fold), want)));
        // The lanes must be whole and unsigned: a minimum by bytes would take the zero byte of
        // U+0100 for a NUL, and a signed one would put units from 0x8000 up below 0.
        const __m256i least = _mm256_min_epu16(_mm256_min_epu16(a, b), _mm256_min_epu16(c, d));
        const __m256i any = _mm256_or_si256(hits, _mm256_cmpeq_epi16(least, zero));
        if (!_mm256_testz_si256(any, any))
            break;
    }
    for (; i + 16 <= nUnits; i += 16)
    {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 2 * i));
        const __m256i any = _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_or_si256(v, fold), want), _mm256_cmpeq_epi16(v, zero));
        const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(any));
        // Two mask bits a unit again: a match in unit 15 has bit 30 as its lowest, and 30 / 2 is
        // 15.
        if (mask)
            return i + LowestBit(mask) / 2;
    }
    return FindFoldedOrNulUnitFrom(s, i, nUnits, bBigEndian, folded);
}

SSE2_FUNCTION size_t FindLineFeedUnitSse2(const unsigned char* s, size_t nUnits, bool bBigEndian)
{
    // The line feed is in the processor's order, since LoadUnits has already swapped text stored
    // high byte first.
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
    // __get_cpuid returns 0 when the processor does not offer the leaf, which counts as having no
    // SSE2.
    return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2) != 0;
#else
    return true;  // every x86-64 processor has it
#endif
}

bool DetectAvx2()
{
    // The processor has AVX and AVX2, and the system saves the wide registers when it switches
    // threads: XSAVE turned on, and both SSE and AVX state in its set (Vista and Windows 7
    // before SP1 keep only the SSE half).
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The OSXSAVE bit has to be tested before xgetbv below, which raises an invalid-opcode
    // exception where the system has not turned XSAVE on.
    if (!DetectSse2() || !__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    unsigned lo = 0, hi = 0;
    // ECX = 0 selects the register that lists the state the system saves; its low half comes back
    // in EAX.
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    // Bit 1 is the SSE state and bit 2 the AVX state, and both are needed: 7 passes, while 3
    // leaves only 2 after the mask and fails.
    if ((lo & 6) != 6)
        return false;
    // AVX2 is reported in leaf 7, subleaf 0; __get_cpuid_count returns 0 if the processor has no
    // such leaf.
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2) != 0;
}

ScanLoops WidestLoops()
{
    return DetectAvx2() ? loopsAvx2 : DetectSse2() ? loopsSse2 : loopsUnitByUnit;
}

// Until this initializer has run the value is 0, loopsUnitByUnit, so a scan from another static
// initializer uses loops that need no special instructions. It is read and written without a lock,
// so switch loops only while no other thread scans.
ScanLoops s_loops = WidestLoops();

} // namespace

bool HasLoops(ScanLoops loops)
{
    // Detected apart from s_loops, so the answer stays the processor's own after UseLoops has
    // chosen a narrower set.
    static const ScanLoops widest = WidestLoops();
    // Relies on the enum's order, narrowest first; a new set has to be placed by its width.
    return loops <= widest;
}

bool UseLoops(ScanLoops loops)
{
    // Without this test a later scan could run into an instruction the processor lacks.
    if (!HasLoops(loops))
        return false;
    s_loops = loops;
    return true;
}

ScanLoops UsedLoops()
{
    return s_loops;
}

const char* FindByte(const char* p, size_t n, char value)
{
    // The comparison takes in loopsAvx2 as well, for which this search has no wider form.
    return s_loops >= loopsSse2 ? FindByteSse2(p, n, value) : FindByteScalar(p, n, value);
}

const wchar_t* FindUnit(const wchar_t* p, size_t n, wchar_t value)
{
    return s_loops >= loopsSse2 ? FindUnitSse2(p, n, value) : FindUnitScalar(p, n, value);
}

const char* FindFoldedOrNul(const char* p, size_t n, char folded)
{
    switch (s_loops)
    {
    case loopsAvx2: return FindFoldedOrNulAvx2(p, n, folded);
    case loopsSse2: return FindFoldedOrNulSse2(p, n, folded);
    // Starting at index 0, the tail loop becomes the whole search.
    default: return FindFoldedOrNulFrom(p, 0, n, folded);
    }
}

size_t FindFoldedOrNulUnit(const unsigned char* s, size_t nUnits, bool bBigEndian, wchar_t folded)
{
    switch (s_loops)
    {
    case loopsAvx2: return FindFoldedOrNulUnitAvx2(s, nUnits, bBigEndian, folded);
    case loopsSse2: return FindFoldedOrNulUnitSse2(s, nUnits, bBigEndian, folded);
    default: return FindFoldedOrNulUnitFrom(s, 0, nUnits, bBigEndian, folded);
    }
}

size_t CopyPlainBytes(const unsigned char* s, size_t n, char* out, bool bAsciiOnly)
{
    // without SSE2 the caller takes every byte itself
    return s_loops >= loopsSse2 ? CopyPlainBytesSse2(s, n, out, bAsciiOnly) : 0;
}

size_t CopyPlainUnits(const unsigned char* s, size_t nUnits, wchar_t* out, bool bBigEndian)
{
    // A result of 0 leaves out untouched when there is no SSE2, and the caller goes on from the
    // first unit.
    return s_loops >= loopsSse2 ? CopyPlainUnitsSse2(s, nUnits, out, bBigEndian) : 0;
}

size_t FindLineFeedUnit(const unsigned char* s, size_t nUnits, bool bBigEndian)
{
    // Both forms return nUnits when there is no line feed, so the caller need not know which one
    // ran.
    return s_loops >= loopsSse2 ? FindLineFeedUnitSse2(s, nUnits, bBigEndian) : FindLineFeedUnitFrom(s, 0, nUnits, bBigEndian);
}

} // namespace unitscan
