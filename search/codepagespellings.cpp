#include "search/codepagespellings.h"
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

CCodePageSpellings::CCodePageSpellings(UINT nCodePage)
{
    CPINFOEXW info = {};
    if (!GetCPInfoExW(nCodePage, 0, &info) || info.MaxCharSize > 2)
        return;
    bool bLead[256] = {};
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i]; i += 2)
    {
        for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
            bLead[b] = true;
    }
    // every character that a sequence makes alone, with the sequence; bytes that make none
    // become the default character
    std::vector<Spelling> made;
    auto take = [&](const char* s, int n) {
        wchar_t w[2];
        if (MultiByteToWideChar(info.CodePage, 0, s, n, w, 2) == 1 && w[0] != info.UnicodeDefaultChar)
        {
            const uint16_t bytes = static_cast<uint16_t>(n == 1 ? static_cast<unsigned char>(s[0])
                                                                : static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]));
            made.push_back({ w[0], bytes });
        }
    };
    for (int b = 1; b < 256; ++b)
    {
        char s[2] = { static_cast<char>(b), 0 };
        if (!bLead[b])
        {
            take(s, 1);
            continue;
        }
        for (int t = 1; t < 256; ++t)
        {
            s[1] = static_cast<char>(t);
            take(s, 2);
        }
    }
    std::sort(made.begin(), made.end());
    for (size_t i = 0; i < made.size();)
    {
        size_t j = i + 1;
        while (j < made.size() && made[j].ch == made[i].ch)
            ++j;
        if (j - i > 1)
            m_spellings.insert(m_spellings.end(), made.begin() + i, made.begin() + j);
        i = j;
    }
    m_spellings.shrink_to_fit();
}

std::vector<std::string> CCodePageSpellings::Of(wchar_t ch) const
{
    std::vector<std::string> spellings;
    auto it = std::lower_bound(m_spellings.begin(), m_spellings.end(), Spelling{ ch, 0 });
    for (; it != m_spellings.end() && it->ch == ch; ++it)
    {
        if (it->bytes < 0x100)
            spellings.emplace_back(1, static_cast<char>(it->bytes));
        else
            spellings.push_back({ static_cast<char>(it->bytes >> 8), static_cast<char>(it->bytes & 0xFF) });
    }
    return spellings;
}

const CCodePageSpellings& CCodePageSpellings::For(UINT nCodePage)
{
    // The search runs on the UI thread, but a table is kept for the process and any thread may
    // ask for one (tests search on threads of their own): the lock keeps two from making the
    // same table, or the map, at once. The tables are few and small.
    static std::mutex s_lock;
    static std::map<UINT, std::unique_ptr<CCodePageSpellings>> s_made;
    std::lock_guard<std::mutex> lock(s_lock);
    std::unique_ptr<CCodePageSpellings>& made = s_made[nCodePage];
    if (!made)
        made.reset(new CCodePageSpellings(nCodePage));
    return *made;
}
