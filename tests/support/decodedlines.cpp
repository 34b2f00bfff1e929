/*
 * Splits bytes into lines by one of two paths. UTF-16 is joined into units first and split on
 * those, while other encodings are split as bytes and each finished line goes through Decode. In
 * both, pending records whether anything followed the last LF, so a final LF adds no empty line.
 */
#include "tests/support/decodedlines.h"
#include "textio/stdiofileex.h"
#include <windows.h>

namespace {

std::wstring Decode(const std::string& bytes, UINT codePage)
{
    if (bytes.empty())
        return std::wstring();
    // The first call only measures; a length of zero would make it fail, hence the early return
    // above.
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
    return wide;
}

template <class Text>
Text CutAtNul(const Text& line)
{
    // Without a NUL, find gives npos and substr keeps the whole line.
    return line.substr(0, line.find(typename Text::value_type(0)));
}

} // namespace

std::vector<std::wstring> DecodedLines(const std::string& body, int nEncoding)
{
    std::vector<std::wstring> lines;
    if (nEncoding == encodingUtf16LE || nEncoding == encodingUtf16BE)
    {
        const bool bigEndian = nEncoding == encodingUtf16BE;
        std::wstring line;
        bool pending = false;
        for (size_t i = 0; i + 1 < body.size(); i += 2)
        {
            unsigned char b0 = body[i], b1 = body[i + 1];
            // Unsigned bytes keep values from 0x80 up from sign-extending into the other half;
            // little-endian 0A 00 gives 0x000A, an LF.
            wchar_t unit = static_cast<wchar_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
            if (unit == L'\n')
            {
                lines.push_back(CutAtNul(line));
                line.clear();
                pending = false;
                continue;
            }
            // Set before the CR test, so a lone CR after the last LF still gives an empty line.
            pending = true;
            if (unit != L'\r')
                line += unit;
        }
        if (body.size() % 2 == 1)
        {
            // half a character
            line += L'\xFFFD';
            pending = true;
        }
        if (pending)
            lines.push_back(CutAtNul(line));
        return lines;
    }
    const UINT codePage = nEncoding == encodingUtf8 ? CP_UTF8 : CP_THREAD_ACP;
    std::string line;
    bool pending = false;
    for (char ch : body)
    {
        if (ch == '\n')
        {
            // Converted only once complete, so no multibyte character is decoded in pieces.
            lines.push_back(Decode(CutAtNul(line), codePage));
            line.clear();
            pending = false;
            continue;
        }
        pending = true;
        if (ch != '\r')
            line += ch;
    }
    if (pending)
        lines.push_back(Decode(CutAtNul(line), codePage));
    return lines;
}
