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

size_t BytesOf(wchar_t ch, BenchEncoding enc)
{
    switch (enc)
    {
    case benchAnsi: return ch < 0x80 ? 1 : 2;
    case benchUtf8: return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
    default: return 2;
    }
}

void AppendLine(CRandom& rng, std::wstring& text, size_t nChars, double dChinese)
{
    size_t start = text.size();
    while (text.size() - start < nChars)
    {
        if (text.size() > start)
            text += L' ';
        text += RandomWord(rng, dChinese);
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
        const size_t nHanzi = sizeof(kHanzi) / sizeof(kHanzi[0]) - 1;
        for (int i = rng.Between(1, 3); i > 0; --i)
            word += kHanzi[rng.Below(static_cast<uint32_t>(nHanzi))];
        return word;
    }
    for (int i = rng.Between(1, 3); i > 0; --i)
    {
        word += kConsonants[rng.Below(sizeof(kConsonants) / sizeof(wchar_t) - 1)];
        word += kVowels[rng.Below(sizeof(kVowels) / sizeof(wchar_t) - 1)];
        if (rng.Chance(0.3))
            word += kConsonants[rng.Below(sizeof(kConsonants) / sizeof(wchar_t) - 1)];
    }
    if (rng.Chance(0.1))
        word[0] = static_cast<wchar_t>(word[0] - L'a' + L'A');
    return word;
}

std::string MakeText(CRandom& rng, const TextShape& shape)
{
    const double dChinese = 0.25;
    std::wstring text;
    size_t nBytes = shape.enc == benchAnsi ? 0 : shape.enc == benchUtf8 ? 3 : 2;
    // the long line goes somewhere in the first half of the file
    size_t longAt = shape.nLongLine ? rng.Below(static_cast<uint32_t>(shape.nBytes / 2 + 1)) : SIZE_MAX;
    while (nBytes < shape.nBytes)
    {
        size_t start = text.size();
        bool bLong = nBytes >= longAt;
        AppendLine(rng, text, bLong ? shape.nLongLine : static_cast<size_t>(rng.Between(8, 150)), dChinese);
        if (bLong)
            longAt = SIZE_MAX;
        text += shape.bCrLf ? L"\r\n" : L"\n";
        for (size_t i = start; i < text.size(); ++i)
            nBytes += BytesOf(text[i], shape.enc);
    }
    return Encode(text, shape.enc);
}
