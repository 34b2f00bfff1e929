#pragma once
// The thread's ANSI code page chosen by a test, whatever the environment says, through a locale
// that has it; the thread's locale is set back after.
#include <windows.h>

class CThreadCodePage
{
public:
    // 936, 932, 950, 1252 or CP_UTF8 (Wine gives Hindi UTF-8 for its ANSI code page).
    explicit CThreadCodePage(UINT nCodePage) : m_old(GetThreadLocale())
    {
        const LANGID lang = nCodePage == 932 ? 0x0411 : nCodePage == 950 ? 0x0404 : nCodePage == 1252 ? 0x0409
                          : nCodePage == CP_UTF8 ? 0x0439 : 0x0804;
        SetThreadLocale(MAKELCID(lang, SORT_DEFAULT));
        CPINFOEXW info = {};
        m_bHas = GetCPInfoExW(CP_THREAD_ACP, 0, &info) && info.CodePage == nCodePage;
    }
    ~CThreadCodePage() { SetThreadLocale(m_old); }
    CThreadCodePage(const CThreadCodePage&) = delete;
    CThreadCodePage& operator=(const CThreadCodePage&) = delete;

    // Whether the thread has the code page asked for: no locale here may have it.
    bool Has() const { return m_bHas; }

private:
    LCID m_old;
    bool m_bHas = false;
};
