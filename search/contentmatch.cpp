#include "search/contentmatch.h"
#include "framework/textunit.h"
#include "search/unitscan.h"
#include "textio/stdiofileex.h"
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace {

// Letters A to Z lower-cased, every other byte as it is.
struct LowerTable
{
    unsigned char bytes[256];
    constexpr LowerTable() : bytes()
    {
        for (int i = 0; i < 256; ++i)
            bytes[i] = LowerAToZ(static_cast<unsigned char>(i));
    }
};
constexpr LowerTable kLower;

// How common a unit is in text, roughly: the keyword's least common unit is looked for first,
// so that few places of a piece need a closer look.
int Commonness(unsigned unit)
{
    static const char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";  // the most common first
    if (unit == ' ')
        return 100;
    if (unit >= 'a' && unit <= 'z')
        return 90 - 3 * static_cast<int>(strchr(kLetters, static_cast<int>(unit)) - kLetters);
    if (unit >= '0' && unit <= '9')
        return 40;
    if (unit >= 0xC0 && unit <= 0xFF)
        return 60;  // first bytes of characters: few values, used over and over
    return unit < 0x80 ? 30 : 50;
}

// Of the units not in skip, when there are any.
template <class Unit>
size_t RarestUnit(const std::basic_string<Unit>& key, const std::vector<bool>& skip = std::vector<bool>())
{
    using U = typename std::make_unsigned<Unit>::type;
    size_t best = key.size();
    for (size_t i = 0; i < key.size(); ++i)
    {
        if (i < skip.size() && skip[i])
            continue;
        if (best == key.size() || Commonness(static_cast<U>(key[i])) < Commonness(static_cast<U>(key[best])))
            best = i;
    }
    return best == key.size() ? 0 : best;
}

// A line never holds these: LF ends it, every CR is dropped and NUL ends its text.
template <class Unit>
bool HasLineControl(const std::basic_string<Unit>& key)
{
    for (Unit u : key)
    {
        if (u == Unit('\n') || u == Unit('\r') || u == Unit('\0'))
            return true;
    }
    return false;
}

// A block is passed over with a look at each byte that may be the keyword's rarest, and tested
// the whole way once such bytes come more often than one in this many after the first few: the
// look at each costs more than the test then (ordinary text holds an x in some 600 bytes).
constexpr size_t kFewLooks = 8;
constexpr size_t kBytesPerLook = 64;

// The reader's blocks grow for a long file; the scans take them in pieces of at most this, so
// that the text a scan keeps stays small (and in the processor's cache) whatever the block.
constexpr size_t kScanPiece = 64 * 1024;

// The file's text through the scan, in the reader's blocks.
template <class Scan>
bool ScanFile(CStdioFileEx& file, Scan& scan)
{
    const char* p = nullptr;
    size_t n = 0;
    while (file.ReadTextBytes(p, n))
    {
        for (size_t at = 0; at < n; at += kScanPiece)
        {
            if (scan.Feed(p + at, std::min(kScanPiece, n - at)))
                return true;
        }
    }
    return scan.Finish();
}

} // namespace

CContentMatch::CContentMatch(const CString& strKeyword) : m_strKeyword(strKeyword.Str())
{
}

const ByteKeyword& CContentMatch::Utf8Keyword()
{
    if (!m_bUtf8Made)
    {
        m_utf8 = MakeByteKeyword(m_strKeyword, CP_UTF8);
        m_bUtf8Made = true;
    }
    return m_utf8;
}

const ByteKeyword& CContentMatch::AnsiKeyword()
{
    // the thread's code page follows its locale, which may change between two searches
    const LCID lcid = GetThreadLocale();
    if (lcid != m_ansiLocale)
    {
        m_ansi = MakeByteKeyword(m_strKeyword, CP_THREAD_ACP);
        m_ansiLocale = lcid;
    }
    return m_ansi;
}

bool CContentMatch::FileHolds(LPCWSTR pszPath)
{
    CStdioFileEx file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeText))
        return false;
    bool bHolds = false;
    switch (file.m_nEncoding)
    {
    case encodingUtf8:
    case encodingAnsi:
    {
        const ByteKeyword& kw = file.m_nEncoding == encodingUtf8 ? Utf8Keyword() : AnsiKeyword();
        if (kw.bConvert)
        {
            bHolds = ConvertedLinesHold(file);
        }
        // a keyword the encoding cannot spell is in no line of the file: nothing to read
        else if (kw.bExact)
        {
            CByteTextScan scan(kw);
            bHolds = ScanFile(file, scan);
        }
        break;
    }
    case encodingUtf16LE:
    case encodingUtf16BE:
    {
        CUtf16TextScan scan(m_strKeyword, file.m_nEncoding == encodingUtf16BE);
        bHolds = ScanFile(file, scan);
        break;
    }
    default:
        break;
    }
    file.Close();
    return bHolds;
}

bool CContentMatch::ConvertedLinesHold(CStdioFileEx& file)
{
    // Lines in pieces, each piece preceded by the last units of the one before in its line,
    // one fewer than the keyword has.
    const size_t m = m_strKeyword.size();
    std::wstring text;
    CString strPiece;
    bool bGoesOn = false;
    while (file.ReadStringPiece(strPiece, kConvertedPiece, bGoesOn))
    {
        text += strPiece.Str();
        for (wchar_t& ch : text)
            ch = LowerAToZ(ch);
        if (text.find(m_strKeyword) != std::wstring::npos)
            return true;
        if (!bGoesOn)
            text.clear();
        else if (text.size() >= m)
            text.erase(0, text.size() - (m - 1));
    }
    return false;
}

// --- bytes: UTF-8 and the ANSI code pages ---

CByteTextScan::CByteTextScan(const ByteKeyword& keyword)
    : m_key(keyword.bytes), m_lead(keyword.leadBytes), m_respellingRow(keyword.respellingRow),
      m_respellings(keyword.respellings), m_respelt(keyword.respelt),
      m_bDoubleByte(keyword.bDoubleByte), m_nRare(RarestUnit(keyword.bytes, keyword.respelt)),
      m_bNever(!keyword.bExact || HasLineControl(keyword.bytes))
{
    // the rare byte of a character the file may spell another way need not be in the file
    m_bCanPassOver = !m_key.empty() && (keyword.respelt.empty() || !keyword.respelt[m_nRare]);
}

bool CByteTextScan::Feed(const char* p, size_t n)
{
    if (m_bFound || m_bNever || n == 0)
        return m_bFound;
    // the empty keyword is in every line, and any byte makes a line
    if (m_key.empty())
        return m_bFound = true;
    if (!m_bCanPassOver)
        return Test(p, n);
    // The block's first units may end a match begun before it: they are tested the whole way,
    // and the rest of the block passed over where it may be.
    const size_t nStart = StartOfBlock(p, n);
    const bool bTrailAtStart = m_bTrailNext;
    if (nStart > 0 && Test(p, nStart))
        return true;
    if (nStart == n || PassOver(p, n, bTrailAtStart))
        return false;
    return Test(p + nStart, n - nStart);
}

bool CByteTextScan::Test(const char* p, size_t n)
{
    if (m_piece.size() < m_nCarry + n)
        m_piece.resize(m_nCarry + n);
    char* const piece = m_piece.data();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    const size_t len = static_cast<size_t>(AddText(s, s + n, piece + m_nCarry) - piece);
    m_nKnownStart = 0;
    if (FindKeyword(piece, len))
        return m_bFound = true;
    KeepCarry(len);
    return false;
}

size_t CByteTextScan::StartOfBlock(const char* p, size_t n) const
{
    // A match begun before the block ends within its first units, one fewer than the keyword has:
    // its first bytes but the CRs, which the text drops, or sooner where its line ends.
    const size_t keep = m_key.size() - 1;
    size_t i = 0;
    for (size_t nUnits = 0; i < n && nUnits < keep; ++i)
    {
        if (p[i] == '\n')
            return i + 1;
        nUnits += p[i] != '\r';
    }
    return i;
}

bool CByteTextScan::PassOver(const char* p, size_t n, bool bTrailAtStart)
{
    // outside the part of a line after a NUL
    if (m_bSkipToLineEnd)
        return false;
    // A match inside the block holds the rarest byte, or its upper case, where the file holds
    // it: the text of a block only has its letters lower-cased, its CRs dropped and other
    // spellings of the keyword's characters brought to the keyword's, and the rarest byte is of
    // a character spelt one way. Each such byte is looked at with the keyword's length around
    // it; a NUL anywhere changes the text more than that.
    const char rare = m_key[m_nRare];
    size_t nLooks = 0;
    for (const char* at = p; (at = unitscan::FindFoldedOrNul(at, n - static_cast<size_t>(at - p), rare)) != nullptr; ++at)
    {
        if (*at == '\0' || MayMatchAround(p, n, static_cast<size_t>(at - p)))
            return false;
        // where the letter is common, a look at each costs more than testing the whole way
        if (++nLooks >= kFewLooks && static_cast<size_t>(at - p) < kBytesPerLook * nLooks)
            return false;
    }
    // The carry is the last units of the block's text, and none from before a LF, since no
    // match spans one: only the block's last bytes are looked at, however long its last line.
    const size_t keep = m_key.size() - 1;
    size_t from = n, nUnits = 0;
    while (from > 0 && nUnits < keep && p[from - 1] != '\n')
        nUnits += p[--from] != '\r';
    const bool bLineStart = from > 0 && p[from - 1] == '\n';
    // a block too short for the carry: the carry before it is part of the next one
    if (nUnits < keep && !bLineStart)
        return false;
    // The text is made from where a character begins, as the whole block's text would have it:
    // after a LF, at the block's start unless the block before ended inside a character, or
    // after a byte that cannot begin a character of two (such a byte ends one). CRs, dropped,
    // end nothing.
    if (!bLineStart)
    {
        while (from > 0 && (m_lead[static_cast<unsigned char>(p[from - 1])] || p[from - 1] == '\r'))
            --from;
        if (from == 0 && bTrailAtStart)
            return false;
    }
    if (m_piece.size() < n - from)
        m_piece.resize(n - from);
    char* const piece = m_piece.data();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    m_bTrailNext = false;
    const size_t len = static_cast<size_t>(AddText(s + from, s + n, piece) - piece);
    m_nKnownStart = 0;
    KeepCarry(len);
    return true;
}

bool CByteTextScan::MayMatchAround(const char* p, size_t n, size_t at) const
{
    // the place where a match that holds this byte as its rarest would begin
    const size_t m = m_key.size();
    if (at < m_nRare || at - m_nRare + m > n)
        return false;  // the carry before the block and the test of its start, or the next block's carry
    const char* w = p + (at - m_nRare);
    // Without a CR the text there is the bytes, letters lower-cased (but second bytes of
    // characters of two); a CR before a LF ends the line; any other CR joins what is around it.
    for (size_t k = 0; k < m; ++k)
    {
        if (w[k] == '\n')
            return false;
        if (w[k] == '\r')
            return !(w + k + 1 < p + n && w[k + 1] == '\n');
    }
    for (size_t k = 0; k < m; ++k)
    {
        if ((w[k] | 0x20) != (m_key[k] | 0x20) && !(k < m_respelt.size() && m_respelt[k]))
            return false;
    }
    return true;
}

char* CByteTextScan::AddText(const unsigned char* s, const unsigned char* e, char* out)
{
    while (s < e)
    {
        if (m_bSkipToLineEnd)
        {
            s = reinterpret_cast<const unsigned char*>(
                unitscan::FindByte(reinterpret_cast<const char*>(s), static_cast<size_t>(e - s), '\n'));
            if (!s)
                return out;
            m_bSkipToLineEnd = false;
        }
        // most text is runs of plain bytes (in a double-byte code page, of ASCII)
        if (!m_bTrailNext)
        {
            const size_t nPlain = unitscan::CopyPlainBytes(s, static_cast<size_t>(e - s), out, m_bDoubleByte);
            s += nPlain;
            out += nPlain;
            if (s == e)
                break;
        }
        // then byte by byte up to the next plain one; at least one byte, and a whole character
        do
            out = AddByte(s, e, out);
        while (s < e && !m_bSkipToLineEnd && (m_bTrailNext || *s <= '\r' || (m_bDoubleByte && *s >= 0x80)));
    }
    return out;
}

char* CByteTextScan::AddByte(const unsigned char*& s, const unsigned char* e, char* out)
{
    const unsigned char c = *s++;
    if (m_bTrailNext)
    {
        // the second byte of a character is no letter, whatever its value
        if (c == '\r')
            return out;
        if (c != '\n' && c != '\0')
        {
            *out++ = static_cast<char>(c);
            m_bTrailNext = false;
            if (m_lead[static_cast<unsigned char>(out[-2])] == kLeadOfOtherSpelling)
                Respell(out - 2);
            return out;
        }
        // A first byte whose second never came stands alone: the converter makes its default
        // character of it, which a keyword looked for in bytes never holds. It is dropped, as
        // a match could not go on past it anyway: its line ends after it.
        --out;
        m_bTrailNext = false;
    }
    if (c > '\r')
    {
        const unsigned char lead = m_lead[c];
        if (!lead)
        {
            *out++ = static_cast<char>(kLower.bytes[c]);
            return out;
        }
        *out++ = static_cast<char>(c);
        if (s < e && *s > '\r')
        {
            *out++ = static_cast<char>(*s++);
            if (lead == kLeadOfOtherSpelling)
                Respell(out - 2);
        }
        else
            m_bTrailNext = true;
        return out;
    }
    if (c == '\0')
        m_bSkipToLineEnd = true;
    else if (c != '\r')
        *out++ = static_cast<char>(c);  // LF too, so that no match spans two lines
    return out;
}

void CByteTextScan::Respell(char* pair) const
{
    const unsigned char row = m_respellingRow[static_cast<unsigned char>(pair[0])];
    const uint16_t own = row ? m_respellings[row - 1][static_cast<unsigned char>(pair[1])] : 0;
    if (own)
    {
        pair[0] = static_cast<char>(own >> 8);
        pair[1] = static_cast<char>(own & 0xFF);
    }
}

bool CByteTextScan::CharStartsAt(const char* piece, size_t pos, size_t floor) const
{
    // A byte that cannot be a first byte ends a character; from there on, or from the known
    // start, the bytes that can be pair up.
    size_t k = pos;
    while (k > floor && m_lead[static_cast<unsigned char>(piece[k - 1])])
        --k;
    return (pos - k) % 2 == 0;
}

const char* CByteTextScan::FindKeyword(const char* piece, size_t n)
{
    const size_t m = m_key.size();
    if (n < m)
        return nullptr;
    const char rare = m_key[m_nRare];
    const char* p = piece + m_nRare;
    const char* const last = piece + (n - m) + m_nRare;  // the rare byte's last possible place
    while (p <= last)
    {
        p = unitscan::FindByte(p, static_cast<size_t>(last - p) + 1, rare);
        if (!p)
            return nullptr;
        const char* start = p - m_nRare;
        if (memcmp(start, m_key.data(), m) == 0)
        {
            if (!m_bDoubleByte)
                return start;
            // in a double-byte code page no match starts inside a character; the places asked
            // rise, so each check looks back no further than the last
            const size_t pos = static_cast<size_t>(start - piece);
            const bool bStarts = CharStartsAt(piece, pos, m_nKnownStart);
            m_nKnownStart = bStarts ? pos : pos + 1;
            if (bStarts)
                return start;
        }
        ++p;
    }
    return nullptr;
}

void CByteTextScan::KeepCarry(size_t n)
{
    const size_t keep = m_key.size() - 1 < n ? m_key.size() - 1 : n;
    size_t from = n - keep;
    // the next piece begins with a whole character
    if (m_bDoubleByte && !CharStartsAt(m_piece.data(), from, m_nKnownStart <= from ? m_nKnownStart : 0))
        --from;
    memmove(m_piece.data(), m_piece.data() + from, n - from);
    m_nCarry = n - from;
}

// --- UTF-16 ---

CUtf16TextScan::CUtf16TextScan(const std::wstring& keyword, bool bBigEndian)
    : m_key(keyword), m_bBigEndian(bBigEndian), m_nRare(RarestUnit(keyword)), m_bNever(HasLineControl(keyword))
{
}

wchar_t* CUtf16TextScan::AddUnit(wchar_t* out, wchar_t unit)
{
    if (m_bSkipToLineEnd)
    {
        if (unit == L'\n')
        {
            m_bSkipToLineEnd = false;
            *out++ = unit;
        }
        return out;
    }
    if (unit > L'\r')
    {
        *out++ = LowerAToZ(unit);
        return out;
    }
    if (unit == L'\0')
        m_bSkipToLineEnd = true;
    else if (unit != L'\r')
        *out++ = unit;
    return out;
}

bool CUtf16TextScan::Feed(const char* p, size_t n)
{
    if (m_bFound || m_bNever || n == 0)
        return m_bFound;
    if (m_key.empty())
        return m_bFound = true;
    // as CByteTextScan::Feed: the block's first units the whole way, the rest passed over where it may be
    const size_t nStart = StartOfBlock(p, n);
    const bool bOddAtStart = m_nOddByte >= 0;
    if (nStart > 0 && Test(p, nStart))
        return true;
    if (nStart == n || PassOver(p, n, bOddAtStart, nStart))
        return false;
    return Test(p + nStart, n - nStart);
}

bool CUtf16TextScan::Test(const char* p, size_t n)
{
    if (m_piece.size() < m_nCarry + n / 2 + 1)
        m_piece.resize(m_nCarry + n / 2 + 1);
    wchar_t* const piece = m_piece.data();
    wchar_t* out = piece + m_nCarry;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* const e = s + n;
    // a unit split between two blocks
    if (m_nOddByte >= 0)
    {
        out = AddUnit(out, Utf16Unit(static_cast<unsigned char>(m_nOddByte), *s++, m_bBigEndian));
        m_nOddByte = -1;
    }
    while (e - s >= 2)
    {
        if (m_bSkipToLineEnd)
        {
            const size_t nLeft = static_cast<size_t>(e - s) / 2;
            const size_t nSkip = unitscan::FindLineFeedUnit(s, nLeft, m_bBigEndian);
            s += 2 * nSkip;
            if (nSkip == nLeft)
                break;
            m_bSkipToLineEnd = false;  // the LF is the next unit, and is kept
        }
        const size_t nUnits = static_cast<size_t>(e - s) / 2;
        const size_t nPlain = unitscan::CopyPlainUnits(s, nUnits, out, m_bBigEndian);
        s += 2 * nPlain;
        out += nPlain;
        // then the unit that is not plain, or the units of a last step shorter than eight
        for (size_t i = nPlain; i < nUnits && (i == nPlain || nUnits - nPlain < 8); ++i, s += 2)
            out = AddUnit(out, Utf16Unit(s[0], s[1], m_bBigEndian));
    }
    if (s < e)
        m_nOddByte = *s;
    return Scan(static_cast<size_t>(out - piece));
}

size_t CUtf16TextScan::StartOfBlock(const char* p, size_t n) const
{
    // As CByteTextScan::StartOfBlock, in units. The unit split with the block before goes first,
    // and on top: the block's whole units are looked through from the next one, and a match may
    // begin with it.
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    const size_t keep = m_key.size() - 1;
    size_t i = 0, nUnits = 0;
    if (m_nOddByte >= 0)
    {
        i = 1;
        if (Utf16Unit(static_cast<unsigned char>(m_nOddByte), s[0], m_bBigEndian) == L'\n')
            return i;
    }
    for (; i + 1 < n && nUnits < keep; i += 2)
    {
        const wchar_t unit = Utf16Unit(s[i], s[i + 1], m_bBigEndian);
        if (unit == L'\n')
            return i + 2;
        nUnits += unit != L'\r';
    }
    return i;
}

bool CUtf16TextScan::PassOver(const char* p, size_t n, bool bOddAtStart, size_t nStart)
{
    if (m_bSkipToLineEnd)
        return false;
    // As CByteTextScan::PassOver: each unit that may be the rarest, and no NUL, over the whole
    // units of the block; the one split with the block before was tested with its start.
    const unsigned char* const s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* const u = s + (bOddAtStart ? 1 : 0);
    const size_t nUnits = (n - (bOddAtStart ? 1 : 0)) / 2;
    const wchar_t rare = m_key[m_nRare];
    size_t nLooks = 0;
    for (size_t at = 0; (at += unitscan::FindFoldedOrNulUnit(u + 2 * at, nUnits - at, m_bBigEndian, rare)) < nUnits; ++at)
    {
        if (Utf16Unit(u[2 * at], u[2 * at + 1], m_bBigEndian) == L'\0' || MayMatchAround(u, nUnits, at))
            return false;
        if (++nLooks >= kFewLooks && 2 * at < kBytesPerLook * nLooks)
            return false;
    }
    KeepCarryOf(p + nStart, n - nStart);
    return true;
}

bool CUtf16TextScan::MayMatchAround(const unsigned char* u, size_t nUnits, size_t at) const
{
    const size_t m = m_key.size();
    if (at < m_nRare || at - m_nRare + m > nUnits)
        return false;  // the test of the block's start, or the next block's carry
    const size_t from = at - m_nRare;
    auto unit = [&](size_t i) { return Utf16Unit(u[2 * i], u[2 * i + 1], m_bBigEndian); };
    for (size_t k = 0; k < m; ++k)
    {
        const wchar_t c = unit(from + k);
        if (c == L'\n')
            return false;
        if (c == L'\r')
            return !(from + k + 1 < nUnits && unit(from + k + 1) == L'\n');
    }
    for (size_t k = 0; k < m; ++k)
    {
        if ((unit(from + k) | 0x20) != (m_key[k] | 0x20))
            return false;
    }
    return true;
}

void CUtf16TextScan::KeepCarryOf(const char* p, size_t n)
{
    // the block's units from here on begin a unit: the one split with the block before is behind
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    const size_t nUnits = n / 2;
    auto unit = [&](size_t i) { return Utf16Unit(s[2 * i], s[2 * i + 1], m_bBigEndian); };
    // The carry: the block's last units that are not CRs, lower-cased, after its last LF, since
    // no match spans a LF; units of the carry before when the block has too few.
    const size_t keep = m_key.size() - 1;
    size_t from = nUnits, nKept = 0;
    bool bLineFeed = false;
    while (from > 0 && nKept < keep)
    {
        const wchar_t c = unit(from - 1);
        if (c == L'\n')
        {
            bLineFeed = true;
            break;
        }
        --from;
        nKept += c != L'\r';
    }
    const size_t nOld = bLineFeed ? 0 : std::min(m_nCarry, keep - nKept);
    if (m_piece.size() < nOld + nKept)
        m_piece.resize(nOld + nKept);
    wmemmove(m_piece.data(), m_piece.data() + (m_nCarry - nOld), nOld);
    wchar_t* out = m_piece.data() + nOld;
    for (size_t i = from; i < nUnits; ++i)
    {
        const wchar_t c = unit(i);
        if (c != L'\r')
            *out++ = LowerAToZ(c);
    }
    m_nCarry = nOld + nKept;
    m_nOddByte = n % 2 ? s[n - 1] : -1;
}

bool CUtf16TextScan::Finish()
{
    if (m_bFound || m_bNever || m_nOddByte < 0)
        return m_bFound;
    m_nOddByte = -1;
    if (m_key.empty())
        return m_bFound = true;
    if (m_piece.size() < m_nCarry + 1)
        m_piece.resize(m_nCarry + 1);
    wchar_t* out = AddUnit(m_piece.data() + m_nCarry, L'\xFFFD');
    return Scan(static_cast<size_t>(out - m_piece.data()));
}

bool CUtf16TextScan::Scan(size_t n)
{
    const size_t m = m_key.size();
    const wchar_t* const piece = m_piece.data();
    if (n >= m)
    {
        const wchar_t rare = m_key[m_nRare];
        const wchar_t* p = piece + m_nRare;
        const wchar_t* const last = piece + (n - m) + m_nRare;
        while (p <= last)
        {
            p = unitscan::FindUnit(p, static_cast<size_t>(last - p) + 1, rare);
            if (!p)
                break;
            if (wmemcmp(p - m_nRare, m_key.data(), m) == 0)
                return m_bFound = true;
            ++p;
        }
    }
    const size_t keep = m - 1 < n ? m - 1 : n;
    wmemmove(m_piece.data(), piece + (n - keep), keep);
    m_nCarry = keep;
    return false;
}
