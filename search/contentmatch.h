#pragma once
// The content test of the search: whether a line of a text file holds the keyword, the letters
// A to Z of the line lower-cased. A line is the text reader's line (the encoding from the file's
// byte-order mark; LF ends a line; every CR is dropped; a line's text ends at its first NUL),
// but no line is ever held whole: the text goes through in pieces, each beginning with the last
// units of the one before, one fewer than the keyword has, so a keyword that straddles two
// pieces is found and memory stays bounded whatever the file holds. Most keywords are looked
// for in the text's own units, without converting it: UTF-16 text, and UTF-8 and ANSI text in
// the bytes its code page spells the keyword with (a keyword it cannot spell is in none of its
// lines, and the file is not read), the text's other spellings of the keyword's characters
// brought to the keyword's; each piece is then at most 64 KiB of one of the reader's blocks, and
// most pieces are only looked through: their first units, which a match begun before them may
// reach, are tested the whole way, the keyword's length around each place that may be its
// rarest unit is compared with it, and the rest is tested only where such a place may hold it. A
// keyword that only converted lines can hold (see MakeByteKeyword) is looked for in the lines
// the reader converts, in pieces of kConvertedPiece units.
#include "framework/cstring.h"
#include "search/bytekeyword.h"
#include <string>
#include <vector>

class CStdioFileEx;

class CContentMatch
{
public:
    // strKeyword has its letters A to Z lower-cased already, as the search keeps it.
    explicit CContentMatch(const CString& strKeyword);

    // Whether a line of the file holds the keyword. A file that cannot be opened holds nothing;
    // a read error is reported by the reader and ends the test with what was read. An empty
    // keyword is held by any file that has a line.
    bool FileHolds(LPCWSTR pszPath);

    // The keyword as UTF-8 or as the thread's ANSI code page spells it (kept per code page).
    const ByteKeyword& Utf8Keyword();
    const ByteKeyword& AnsiKeyword();

    // The most units of a line that the test of converted lines holds at once, besides the carry.
    static constexpr size_t kConvertedPiece = 64 * 1024;

private:
    // The test of a keyword that only converted lines can tell, one piece of a line at a time.
    bool ConvertedLinesHold(CStdioFileEx& file);

    std::wstring m_strKeyword;
    bool m_bUtf8Made = false;
    ByteKeyword m_utf8;
    LCID m_ansiLocale = 0;  // the thread locale whose code page m_ansi is made for
    ByteKeyword m_ansi;
};

// The streaming tests themselves, one per kind of text, for a keyword in its own units. Each
// takes the text in blocks of any size as they come from the file and tells as soon as a
// line holds the keyword; Finish ends the text. Apart for the core tests.
class CByteTextScan
{
public:
    explicit CByteTextScan(const ByteKeyword& keyword);
    bool Feed(const char* p, size_t n);
    bool Finish() { return m_bFound; }

private:
    // Tests the text of the bytes the whole way, after the carry, and keeps the next carry.
    bool Test(const char* p, size_t n);
    // How many of the block's first bytes a match begun before the block may reach: tested the
    // whole way, they leave the rest of the block to stand alone.
    size_t StartOfBlock(const char* p, size_t n) const;
    // Most blocks hold no NUL, and the keyword's rarest byte, in either case, seldom and never
    // with the rest of the keyword around it: no line of such a block holds the keyword past
    // its start, and only the carry the next block needs is made, from the block's last bytes.
    // False, with nothing done, for a block that must be tested the whole way; bTrailAtStart
    // that the block before ended inside a character.
    bool PassOver(const char* p, size_t n, bool bTrailAtStart);
    // Whether the text around the byte at may hold the keyword with that byte as its rarest: the
    // bytes there are the keyword's, in either case or, for a character of it that the code page
    // spells in several ways, any bytes; or a CR that the text drops joins them.
    bool MayMatchAround(const char* p, size_t n, size_t at) const;
    // Each adds text of the file to the piece, as a line's text is tested: letters A to Z
    // lower-cased, every CR dropped, nothing from a NUL to the end of its line, LF kept so that
    // no match spans two lines. Returns where the piece now ends.
    char* AddText(const unsigned char* s, const unsigned char* e, char* out);
    // One byte, and in a double-byte code page the second byte of its character with it.
    char* AddByte(const unsigned char*& s, const unsigned char* e, char* out);
    // Brings the character of two bytes at pair, which begins with a first byte of another
    // spelling of a character of the keyword, to the keyword's spelling when it is one.
    void Respell(char* pair) const;
    const char* FindKeyword(const char* piece, size_t n);
    // Moves the piece's last units, one fewer than the keyword has, to its front.
    void KeepCarry(size_t n);

    // Whether the byte at pos of the piece begins a character, given a place at or before it
    // where one begins; the piece begins with a character.
    bool CharStartsAt(const char* piece, size_t pos, size_t floor) const;

    const std::string& m_key;
    const std::array<unsigned char, 256>& m_lead;
    const std::array<unsigned char, 256>& m_respellingRow;
    const std::vector<std::array<uint16_t, 256>>& m_respellings;
    const std::vector<bool>& m_respelt;  // the keyword's bytes that other spellings stand for
    bool m_bDoubleByte;
    size_t m_nKnownStart = 0;     // a character of the piece begins here
    size_t m_nRare;               // the keyword's rarest unit, looked for first: where it can,
                                  // of a character the text spells one way only
    bool m_bCanPassOver;          // whether a block may be passed over (see PassOver)
    bool m_bNever;                // no line can hold the keyword
    std::vector<char> m_piece;    // the carry from the last piece, then this piece's text
    size_t m_nCarry = 0;
    bool m_bSkipToLineEnd = false;  // after a NUL, up to the next LF
    bool m_bTrailNext = false;      // the last byte was the lead byte of a double-byte character
    bool m_bFound = false;
};

class CUtf16TextScan
{
public:
    CUtf16TextScan(const std::wstring& keyword, bool bBigEndian);
    bool Feed(const char* p, size_t n);
    // A lone last byte is half a character: U+FFFD, as the reader gives it.
    bool Finish();

private:
    // As CByteTextScan: the whole way, the block's start, and the rest passed over where it may
    // be; bOddAtStart that the block's first byte ends a unit begun in the block before, and
    // nStart where the rest begins.
    bool Test(const char* p, size_t n);
    size_t StartOfBlock(const char* p, size_t n) const;
    bool PassOver(const char* p, size_t n, bool bOddAtStart, size_t nStart);
    bool MayMatchAround(const unsigned char* u, size_t nUnits, size_t at) const;
    // The carry made from the last units of the bytes from p on, which begin a unit.
    void KeepCarryOf(const char* p, size_t n);
    // Tests the piece's first nUnits units and keeps its carry.
    bool Scan(size_t nUnits);
    // One unit of the file, as AddText takes a byte.
    wchar_t* AddUnit(wchar_t* out, wchar_t unit);

    const std::wstring& m_key;
    bool m_bBigEndian;
    size_t m_nRare;
    bool m_bNever;
    std::vector<wchar_t> m_piece;
    size_t m_nCarry = 0;
    int m_nOddByte = -1;          // the first byte of a unit whose second has not come yet
    bool m_bSkipToLineEnd = false;
    bool m_bFound = false;
};
