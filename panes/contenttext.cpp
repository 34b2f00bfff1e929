#include "panes/contenttext.h"
#include <algorithm>

namespace {

const wchar_t kLineBreak[] = L"\r\n";
const size_t kLineBreakLength = 2;
// the note that ends a cut text, with its line break, fits in this many characters
const size_t kNoteRoom = 256;

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

CContentText::CContentText(size_t nMaxChars, size_t nMaxLine)
    : m_nMaxChars(nMaxChars), m_nMaxLine(nMaxLine < 2 ? 2 : nMaxLine)
{
}

void CContentText::ReserveForFile(ULONGLONG nBytes, bool bUtf16)
{
    const ULONGLONG nUnits = bUtf16 ? nBytes : 2 * nBytes;
    // and a line break for each shown line that a long line of the file is cut into
    const ULONGLONG nBound = nUnits + kLineBreakLength * (nUnits / m_nMaxLine + 1);
    m_text.reserve(static_cast<size_t>(std::min<ULONGLONG>(nBound, m_nMaxChars)) + kNoteRoom);
}

bool CContentText::AddLine(LPCWSTR p, size_t n, bool bGoesOn)
{
    if (m_bCut || (!m_bLineOpen && !OpenLine(n > 0)))
        return false;
    for (size_t i = 0; i < n;)
    {
        if (m_nLineUnits == m_nMaxLine)
        {
            CloseLine();
            if (!OpenLine(true))
                return false;
        }
        size_t take = std::min({ n - i, m_nMaxLine - m_nLineUnits, m_nMaxChars - m_nHeld - kLineBreakLength });
        if (take == 0)
            return Cut();
        // a character of two units stays whole, on this shown line or the next
        if (m_nLineUnits + take == m_nMaxLine && IsHighSurrogate(p[i + take - 1]) && (i + take < n || bGoesOn) &&
            --take == 0)
        {
            CloseLine();
            if (!OpenLine(true))
                return false;
            continue;
        }
        m_text.append(p + i, take);
        m_nHeld += take;
        m_nLineUnits += take;
        i += take;
    }
    if (!bGoesOn)
        CloseLine();
    return true;
}

bool CContentText::OpenLine(bool bWithText)
{
    // the line's break must fit, whatever comes of the line, and a character of it if it has any
    if (m_nHeld + kLineBreakLength + (bWithText ? 1 : 0) > m_nMaxChars)
    {
        m_bCut = true;
        return false;
    }
    m_bLineOpen = true;
    m_nLineUnits = 0;
    return true;
}

void CContentText::CloseLine()
{
    m_text += kLineBreak;
    m_nHeld += kLineBreakLength;
    m_bLineOpen = false;
}

bool CContentText::Cut()
{
    // the first half of a character whose second did not fit
    if (m_nLineUnits > 0 && IsHighSurrogate(m_text.back()))
    {
        m_text.pop_back();
        --m_nHeld;
    }
    CloseLine();
    m_bCut = true;
    return false;
}

void CContentText::Finish(const CString& strCutNote)
{
    if (m_bCut)
    {
        m_text += strCutNote.Str();
        m_text += kLineBreak;
    }
}
