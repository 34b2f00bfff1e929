#include "search/bytekeyword.h"
#include "search/codepagespellings.h"

namespace {

// A UTF-16 unit that is half of a character of two: a line converted from UTF-8 holds such
// halves, but a keyword holding one alone spells no bytes.
bool HasLoneSurrogate(const std::wstring& key)
{
    for (size_t i = 0; i < key.size(); ++i)
    {
        const wchar_t c = key[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < key.size() && key[i + 1] >= 0xDC00 && key[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

uint16_t PairOf(const std::string& s, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) << 8 | static_cast<unsigned char>(s[at + 1]));
}

// The characters of the keyword that the code page also spells another way: a file may hold any
// spelling, and the view shows each as the character. Where a character's spellings differ in
// length, only the converted lines tell (none does in Wine's tables).
void TakeOtherSpellings(ByteKeyword& kw, UINT nCodePage)
{
    const CCodePageSpellings& spellings = CCodePageSpellings::For(nCodePage);
    if (spellings.IsEmpty())
        return;
    for (size_t i = 0; i < kw.bytes.size();)
    {
        const size_t n = kw.leadBytes[static_cast<unsigned char>(kw.bytes[i])] && i + 1 < kw.bytes.size() ? 2 : 1;
        wchar_t ch = 0;
        if (MultiByteToWideChar(nCodePage, 0, kw.bytes.data() + i, static_cast<int>(n), &ch, 1) != 1)
            ch = 0;
        for (const std::string& other : spellings.Of(ch))
        {
            if (other == kw.bytes.substr(i, n))
                continue;
            if (other.size() != 2 || n != 2)
            {
                kw.bConvert = true;
                return;
            }
            const unsigned char lead = static_cast<unsigned char>(other[0]);
            if (!kw.respellingRow[lead])
            {
                kw.respellings.emplace_back();
                kw.respellings.back().fill(0);
                kw.respellingRow[lead] = static_cast<unsigned char>(kw.respellings.size());
            }
            kw.respellings[kw.respellingRow[lead] - 1][static_cast<unsigned char>(other[1])] = PairOf(kw.bytes, i);
            kw.leadBytes[lead] = kLeadOfOtherSpelling;
            kw.respelt.resize(kw.bytes.size());
            kw.respelt[i] = kw.respelt[i + 1] = true;
        }
        i += n;
    }
}

} // namespace

ByteKeyword MakeByteKeyword(const std::wstring& key, UINT nCodePage)
{
    ByteKeyword kw;
    if (key.empty())
    {
        kw.bExact = true;
        return kw;
    }
    CPINFOEXW info = {};
    if (!GetCPInfoExW(nCodePage, 0, &info))
        return kw;
    // The converter makes its default character (U+FFFD in UTF-8, '?' in most ANSI code pages)
    // of bytes that make no character, and UTF-8 makes halves of characters of two units: a
    // line may hold such a keyword where the bytes do not. Only the converted lines tell.
    if (key.find(info.UnicodeDefaultChar) != std::wstring::npos || (info.CodePage == CP_UTF8 && HasLoneSurrogate(key)))
    {
        kw.bConvert = true;
        return kw;
    }
    // No flags: some code pages, UTF-8 among them, refuse every one. The conversion back below
    // rejects what a best fit made of the keyword.
    const int nKey = static_cast<int>(key.size());
    int n = WideCharToMultiByte(info.CodePage, 0, key.data(), nKey, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return kw;
    kw.bytes.resize(n);
    WideCharToMultiByte(info.CodePage, 0, key.data(), nKey, &kw.bytes[0], n, nullptr, nullptr);
    // Only a keyword that comes back the same can be looked for in the bytes: one that the
    // encoding cannot spell appears in no text of it.
    int nBack = MultiByteToWideChar(info.CodePage, 0, kw.bytes.data(), n, nullptr, 0);
    std::wstring back(nBack > 0 ? nBack : 0, L'\0');
    if (nBack > 0)
        MultiByteToWideChar(info.CodePage, 0, kw.bytes.data(), n, &back[0], nBack);
    kw.bExact = back == key;
    if (info.MaxCharSize == 2)
    {
        kw.bDoubleByte = true;
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i]; i += 2)
        {
            for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
                kw.leadBytes[b] = kLead;
        }
    }
    if (kw.bExact && info.MaxCharSize <= 2)
        TakeOtherSpellings(kw, info.CodePage);
    return kw;
}
