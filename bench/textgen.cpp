/*
 * Builds words, lines and whole text files from a CRandom. MakeText adds line after line through
 * AppendLine, which takes its words from RandomWord or OrdinaryWord, and at the end hands the
 * finished wide string to Encode. The size aimed at is in encoded bytes while the text is still
 * wide characters, so BytesOf has to agree with what Encode writes. Every choice is drawn from the
 * one generator passed in: adding, dropping or reordering a draw changes all the text that follows
 * for the same seed.
 */
#include "bench/textgen.h"
#include <windows.h>

namespace {

const wchar_t kConsonants[] = L"bcdfghjklmnprstvw";
const wchar_t kVowels[] = L"aeiou";
// Common characters, all of them in code page 936.
const wchar_t kHanzi[] =
    L"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种"
    L"面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本"
    L"去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比";

// Traditional characters, most of them outside GB2312: in code page 936 their second bytes range
// over 0x40 to 0xFE, ASCII letters among them, where a simplified character's are all 0xA1 or more.
const wchar_t kTraditional[] =
    L"們這個說國來時會為對發後現經過還與開點樣體關長問題應當從學實種電機動話總麼頭給聽讀寫買賣門見車馬"
    L"鳥魚雲風飛龍語書畫廣場氣東華義樂歡觀變邊進運達遠連選號處裡將區醫藥錢鐵銀陽陰隊難離響顯類驗";

// How often each letter is in English text, per ten thousand letters.
const struct
{
    wchar_t ch;
    int nPer10000;
} kLetterShares[] = {
    { L'e', 1270 }, { L't', 906 }, { L'a', 817 }, { L'o', 751 }, { L'i', 697 }, { L'n', 675 }, { L's', 633 },
    { L'h', 609 }, { L'r', 599 }, { L'd', 425 }, { L'l', 403 }, { L'c', 278 }, { L'u', 276 }, { L'm', 241 },
    { L'w', 236 }, { L'f', 223 }, { L'g', 202 }, { L'y', 197 }, { L'p', 193 }, { L'b', 149 }, { L'v', 98 },
    { L'k', 77 }, { L'j', 15 }, { L'x', 15 }, { L'q', 10 }, { L'z', 7 },
};

// Draws a number below the sum of the shares and walks the table, taking off each share until the
// number falls inside one. A pick of 1300 is past e's 1270, which leaves 30, and that is below t's
// 906, so the letter is t.
wchar_t OrdinaryLetter(CRandom& rng)
{
    // Summed from the table because the shares add up to 10,002, not 10,000; a changed share needs
    // no other edit. Worked out once, at the first call.
    static const int nTotal = [] {
        int n = 0;
        for (const auto& l : kLetterShares)
            n += l.nPer10000;
        return n;
    }();
    int pick = static_cast<int>(rng.Below(static_cast<uint32_t>(nTotal)));
    for (const auto& l : kLetterShares)
    {
        if (pick < l.nPer10000)
            return l.ch;
        pick -= l.nPer10000;
    }
    // Not reached, as pick starts below the sum of all shares; it gives every path a return value.
    return L'e';
}

// Counts one UTF-16 unit at a time. The 2 for ANSI and the 3 for UTF-8 hold for the characters of
// this file's tables, none of which needs a surrogate pair; a pair would be counted as 6 bytes in
// UTF-8, where it takes 4.
size_t BytesOf(wchar_t ch, BenchEncoding enc)
{
    switch (enc)
    {
    case benchAnsi: return ch < 0x80 ? 1 : 2;
    case benchUtf8: return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
    default: return 2;
    }
}

// Adds whole words, so the line ends at or a little past nChars and never inside a word. nChars
// counts wide characters, the spaces included but not the line end, which MakeText adds.
void AppendLine(CRandom& rng, std::wstring& text, size_t nChars, double dChinese, bool bOrdinary)
{
    size_t start = text.size();
    while (text.size() - start < nChars)
    {
        if (text.size() > start)
            text += L' ';
        text += bOrdinary ? OrdinaryWord(rng, dChinese) : RandomWord(rng, dChinese);
    }
}

std::string Encode(const std::wstring& text, BenchEncoding enc)
{
    std::string bytes;
    if (enc == benchAnsi || enc == benchUtf8)
    {
        UINT cp = enc == benchAnsi ? 936 : CP_UTF8;
        if (enc == benchUtf8)
            bytes = "\xEF\xBB\xBF";
        // The first call only asks for the size. The length is passed explicitly, so no
        // terminating null is counted or written, and the second call writes behind the mark
        // already in bytes.
        int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        size_t at = bytes.size();
        bytes.resize(at + n);
        WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), &bytes[at], n, nullptr, nullptr);
        return bytes;
    }
    const bool big = enc == benchUtf16BE;
    bytes.reserve(2 + 2 * text.size());
    bytes += big ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t ch : text)
    {
        // Split by value, so the byte order written depends on enc alone and not on the machine.
        char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>(ch >> 8);
        bytes += big ? hi : lo;
        bytes += big ? lo : hi;
    }
    return bytes;
}

} // namespace

const char* EncodingName(BenchEncoding enc)
{
    switch (enc)
    {
    case benchAnsi: return "ANSI";
    case benchUtf8: return "UTF-8";
    case benchUtf16LE: return "UTF-16 LE";
    default: return "UTF-16 BE";
    }
}

std::wstring RandomWord(CRandom& rng, double dChinese)
{
    std::wstring word;
    if (rng.Chance(dChinese))
    {
        // Less one for the literal's terminating null, which must not be drawn; the other tables'
        // sizes are cut the same way.
        const size_t nHanzi = sizeof(kHanzi) / sizeof(kHanzi[0]) - 1;
        for (int i = rng.Between(1, 3); i > 0; --i)
            word += kHanzi[rng.Below(static_cast<uint32_t>(nHanzi))];
        return word;
    }
    // One to three syllables of two or three letters each, so a word has 2 to 9 letters.
    for (int i = rng.Between(1, 3); i > 0; --i)
    {
        word += kConsonants[rng.Below(sizeof(kConsonants) / sizeof(wchar_t) - 1)];
        word += kVowels[rng.Below(sizeof(kVowels) / sizeof(wchar_t) - 1)];
        if (rng.Chance(0.3))
            word += kConsonants[rng.Below(sizeof(kConsonants) / sizeof(wchar_t) - 1)];
    }
    // The first character is always a lower-case consonant here, as the Chinese branch has already
    // returned, so the shift to upper case holds.
    if (rng.Chance(0.1))
        word[0] = static_cast<wchar_t>(word[0] - L'a' + L'A');
    return word;
}

std::wstring OrdinaryWord(CRandom& rng, double dChinese)
{
    std::wstring word;
    if (rng.Chance(dChinese))
    {
        const size_t nSimplified = sizeof(kHanzi) / sizeof(kHanzi[0]) - 1;
        const size_t nTraditional = sizeof(kTraditional) / sizeof(kTraditional[0]) - 1;
        // Drawn once for the word, so the two tables are not mixed within it.
        const bool bTraditional = rng.Chance(0.5);
        for (int i = rng.Between(1, 4); i > 0; --i)
            word += bTraditional ? kTraditional[rng.Below(static_cast<uint32_t>(nTraditional))]
                                 : kHanzi[rng.Below(static_cast<uint32_t>(nSimplified))];
        return word;
    }
    // English words are 4.7 letters long on average
    for (int i = rng.Chance(0.5) ? rng.Between(1, 4) : rng.Between(3, 9); i > 0; --i)
        word += OrdinaryLetter(rng);
    // Both length ranges start at 1 or more, so word[0] exists. This comes before the punctuation,
    // which is only ever added at the end.
    if (rng.Chance(0.1))
        word[0] = static_cast<wchar_t>(word[0] - L'a' + L'A');
    if (rng.Chance(0.08))
        word += rng.Chance(0.5) ? L',' : L'.';
    return word;
}

std::string MakeText(CRandom& rng, const TextShape& shape)
{
    const double dChinese = 0.25;
    std::wstring text;
    // Starts at the size of the mark Encode will write: none for ANSI, 3 bytes for UTF-8, 2 for
    // UTF-16.
    size_t nBytes = shape.enc == benchAnsi ? 0 : shape.enc == benchUtf8 ? 3 : 2;
    // the long line goes somewhere in the first half of the file
    size_t longAt = shape.nLongLine ? rng.Below(static_cast<uint32_t>(shape.nBytes / 2 + 1)) : SIZE_MAX;
    // Checked only between lines, so the file runs past shape.nBytes by less than its last line. A
    // size no larger than the mark gives no lines at all.
    while (nBytes < shape.nBytes)
    {
        size_t start = text.size();
        bool bLong = nBytes >= longAt;
        AppendLine(rng, text, bLong ? shape.nLongLine : static_cast<size_t>(rng.Between(8, 150)), dChinese,
                   shape.bOrdinary);
        // The count never gets to SIZE_MAX, so no second long line follows.
        if (bLong)
            longAt = SIZE_MAX;
        text += shape.bCrLf ? L"\r\n" : L"\n";
        // Counts only what this turn added, line end included. In UTF-8 with CR LF, ten ASCII
        // letters add 12 bytes and ten Chinese characters add 32.
        for (size_t i = start; i < text.size(); ++i)
            nBytes += BytesOf(text[i], shape.enc);
    }
    return Encode(text, shape.enc);
}
