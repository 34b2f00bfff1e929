#pragma once
// COM for the calling thread, in a single-threaded apartment, while the object lives. The shell
// asks it of callers of ShellExecuteW: the handlers it runs for a file may be COM objects.
#include <objbase.h>

class CComApartment
{
public:
    // the way the shell asks for it; the DDE of OLE 1 is of no use to this program
    CComApartment() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    // Each successful CoInitializeEx, the one that finds COM started too, needs its CoUninitialize.
    ~CComApartment()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;

    // S_OK, S_FALSE when the thread had COM in this apartment already, or the failure.
    HRESULT GetResult() const { return m_hr; }

private:
    HRESULT m_hr;
};
