#include "bench/scanspeed.h"
#include "bench/rng.h"
#include "bench/timing.h"
#include "search/contentmatch.h"
#include "search/unitscan.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The reader's largest block, fresh in the processor's cache as a read leaves it, scanned over
// and over, 256 MiB in all, in the pieces the content test takes of a block.
const size_t kTextBytes = 256u << 10;
const size_t kTimes = 1024;
const size_t kBlock = 64 * 1024;

// Lines of lower- and upper-case words, of the letters given.
std::string Text(const char* pszLetters)
{
    CRandom rng(20261216);
    const std::string letters = pszLetters;
    std::string text;
    text.reserve(kTextBytes);
    size_t nLine = 0;
    while (text.size() < kTextBytes)
    {
        const size_t nWord = 2 + rng.Below(8);
        for (size_t i = 0; i < nWord; ++i)
        {
            const char c = letters[rng.Below(static_cast<uint32_t>(letters.size()))];
            text += i == 0 && rng.Below(4) == 0 ? static_cast<char>(c - 32) : c;
        }
        nLine += nWord + 1;
        if (nLine > 70)
        {
            text += "\r\n";
            nLine = 0;
        }
        else
            text += ' ';
    }
    return text;
}

std::string Utf16(const std::string& text)
{
    std::string out;
    out.reserve(2 * text.size());
    for (char c : text)
    {
        out += c;
        out += '\0';
    }
    return out;
}

template <class Scan>
double MegabytesPerSecond(const std::string& text, const std::function<Scan*()>& make)
{
    Runs runs;
    runs.nTimed = 5;
    bool bFound = false;
    const double ms = MedianMs(runs, [&] {
        bFound = false;
        std::unique_ptr<Scan> scan(make());
        for (size_t i = 0; i < kTimes && !bFound; ++i)
        {
            for (size_t at = 0; at < text.size() && !bFound; at += kBlock)
                bFound = scan->Feed(text.data() + at, std::min(kBlock, text.size() - at));
        }
        bFound = bFound || scan->Finish();
    });
    if (bFound)
        fprintf(stderr, "the keyword was found in text that does not hold it\n");
    return static_cast<double>(kTimes * text.size()) / (1 << 20) / (ms / 1000);
}

} // namespace

void PrintScanSpeed()
{
    const int nBits = static_cast<int>(8 * sizeof(void*));
    // the keyword's rarest letter is x: a text without it is passed over block by block, one
    // with it everywhere is copied and looked through
    const std::wstring strKeyword = L"xylophone";
    const struct
    {
        const char* what;
        std::string bytes;
    } texts[] = {
        { "text without the keyword's rarest letter", Text("abcdefghijklmnopqrstuvw") },
        { "text with it in every line", Text("abcdefghijklmnopqrstuvwxyz") },
    };
    CContentMatch match(strKeyword.c_str());
    const ByteKeyword& kw = match.Utf8Keyword();
    const unitscan::ScanLoops old = unitscan::UsedLoops();
    for (const auto& t : texts)
    {
        const std::string wide = Utf16(t.bytes);
        for (unitscan::ScanLoops loops : { unitscan::loopsAvx2, unitscan::loopsSse2, unitscan::loopsUnitByUnit })
        {
            if (!unitscan::UseLoops(loops))
                continue;
            const char* pszLoops = loops == unitscan::loopsAvx2 ? "AVX2" : loops == unitscan::loopsSse2 ? "SSE2" : "unit by unit";
            printf("scan\t%d\tUTF-8, %s\t%s\t%.0f\n", nBits, t.what, pszLoops,
                   MegabytesPerSecond<CByteTextScan>(t.bytes, [&] { return new CByteTextScan(kw); }));
            printf("scan\t%d\tUTF-16, %s\t%s\t%.0f\n", nBits, t.what, pszLoops,
                   MegabytesPerSecond<CUtf16TextScan>(wide, [&] { return new CUtf16TextScan(strKeyword, false); }));
        }
    }
    unitscan::UseLoops(old);
}
