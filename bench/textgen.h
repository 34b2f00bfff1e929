#pragma once
// Names and text for the generated corpora. Words are made without the letters q, x, y and z,
// so a keyword holding one of them occurs only where the generator plants it: the best case of a
// content search, whose blocks then never hold the keyword's rarest letter. Ordinary text holds
// every letter as often as English text does, and Chinese characters whose bytes in code page
// 936 are those of ASCII letters too.
#include "bench/rng.h"
#include <string>

enum BenchEncoding
{
    benchAnsi,      // code page 936, no mark
    benchUtf8,      // with its mark
    benchUtf16LE,   // with its mark
    benchUtf16BE,   // with its mark
};

const char* EncodingName(BenchEncoding enc);

// A pronounceable lower-case word, sometimes capitalised, or a few Chinese characters.
std::wstring RandomWord(CRandom& rng, double dChinese);
// A word of ordinary text: letters drawn as often as in English, sometimes capitalised and
// followed by a comma or a full stop, or a few Chinese characters, simplified or traditional.
std::wstring OrdinaryWord(CRandom& rng, double dChinese);

struct TextShape
{
    BenchEncoding enc = benchUtf8;
    size_t nBytes = 0;        // about this many bytes on disk, mark included
    bool bCrLf = true;        // else LF alone
    size_t nLongLine = 0;     // when not 0, one line of this many characters somewhere in the file
    bool bOrdinary = false;   // words of ordinary text (OrdinaryWord) in place of RandomWord's
};

// The bytes of a text file as it lies on disk.
std::string MakeText(CRandom& rng, const TextShape& shape);
