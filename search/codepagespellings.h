#pragma once
// The characters that a code page spells in more than one way. Code page 932 repeats hundreds of
// characters in its NEC and IBM rows (髙 is both EE E0 and FB FC, Ⅰ both 87 54 and FA 4A), 950
// a few (U+5341 is both A2 CC and A4 51): a file may hold any of the spellings, and the reader
// shows each as its character. Found by decoding every sequence of the code page once.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

class CCodePageSpellings
{
public:
    // Every spelling of ch, when the code page has more than one; else none.
    std::vector<std::string> Of(wchar_t ch) const;
    bool IsEmpty() const { return m_spellings.empty(); }

    // The spellings of a code page of one or two bytes a character, made the first time a thread
    // asks and kept for every thread after; none for other code pages (UTF-8 has one spelling
    // for each character).
    static const CCodePageSpellings& For(UINT nCodePage);

private:
    explicit CCodePageSpellings(UINT nCodePage);

    struct Spelling
    {
        wchar_t ch;
        uint16_t bytes;  // one byte, or a first byte in the high half and a second in the low
        bool operator<(const Spelling& other) const { return ch != other.ch ? ch < other.ch : bytes < other.bytes; }
    };
    std::vector<Spelling> m_spellings;  // of the characters with several, in order
};
