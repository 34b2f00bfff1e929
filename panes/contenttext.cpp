#include "panes/contenttext.h"

static bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

CContentText::CContentText(size_t nMaxChars, size_t nMaxLine)
    : m_nMaxChars(nMaxChars), m_nMaxLine(nMaxLine < 2 ? 2 : nMaxLine)
{
}

bool CContentText::AddLine(const CString& strLine, bool bGoesOn)
{
    if (m_bCut)
        return false;
    const wchar_t* p = strLine.Str().c_str();
    size_t n = static_cast<size_t>(strLine.GetLength());
    // the first half of a character whose second the reader did not take
    if (bGoesOn && n > 0 && IsHighSurrogate(p[n - 1]))
        --n;
    for (;;)
    {
        const size_t room = m_nMaxChars - m_nShown;
        size_t piece = n < m_nMaxLine ? n : m_nMaxLine;
        if (piece > room)
            piece = room;
        // a character of two units stays whole, in this piece or the next
        if (piece < n && piece > 0 && IsHighSurrogate(p[piece - 1]))
            --piece;
        // a full text cut here: the file goes on, even if only with a line break
        if (room == 0 || (piece == 0 && n > 0))
        {
            m_bCut = true;
            return false;
        }
        AddPiece(p, piece);
        p += piece;
        n -= piece;
        if (n == 0)
        {
            m_bCut = bGoesOn;
            return !m_bCut;
        }
    }
}

void CContentText::AddPiece(const wchar_t* p, size_t n)
{
    m_text.append(p, n);
    m_text += L"\r\n";
    m_nShown += n;
}

void CContentText::Finish(const CString& strCutNote)
{
    if (m_bCut)
    {
        m_text += strCutNote.Str();
        m_text += L"\r\n";
    }
}
