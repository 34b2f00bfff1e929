#include "framework/exceptionbox.h"
#include "framework/exceptions.h"
#include "framework/msgbox.h"
#include <new>

namespace {

const wchar_t kOutOfMemory[] = L"内存不足。";
const wchar_t kInternalError[] = L"程序内部错误。";

// The program has one user-interface thread.
bool s_bReporting = false;

} // namespace

void AfxReportException()
{
    if (s_bReporting)
        return;
    s_bReporting = true;
    // the words are made before the box: with no memory left, even they may fail
    CString strMessage;
    LPCWSTR pszMessage = kInternalError;
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        pszMessage = kOutOfMemory;
    }
    catch (const CException& e)
    {
        try
        {
            strMessage = e.GetErrorMessage();
            if (!strMessage.IsEmpty())
                pszMessage = strMessage;
        }
        catch (const std::bad_alloc&)
        {
            pszMessage = kOutOfMemory;
        }
        catch (...)
        {
            // its words failed otherwise: an internal error, not a lack of memory
        }
    }
    catch (...)
    {
    }
    try
    {
        AfxMessageBox(pszMessage, MB_OK);
    }
    catch (...)
    {
        // the box itself could not be shown: nothing more can be said
    }
    s_bReporting = false;
}

LRESULT AfxProcessWndProcException(HWND hWnd, UINT message)
{
    if (message == WM_PAINT)
        ValidateRect(hWnd, nullptr);
    AfxReportException();
    switch (message)
    {
    case WM_NCCREATE:
        return FALSE;
    case WM_CREATE:
        return -1;
    }
    return 0;
}
