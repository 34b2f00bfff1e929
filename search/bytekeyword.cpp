#include "search/bytekeyword.h"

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
                kw.leadBytes[b] = true;
        }
    }
    return kw;
}
