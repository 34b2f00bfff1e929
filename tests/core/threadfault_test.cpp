// A processor fault in any thread becomes a Windows exception that the process's handlers see, as
// on Windows. The tests rely on it; the emulated 32-bit Wine of the 32-bit tests once killed the
// whole process instead, for a fault in any thread but the first.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

const DWORD kCaught = 0xCA7C4ED;

struct FaultCase
{
    const char* name;
    DWORD code;
    DWORD (*take)(void* nowhere);
};

const FaultCase* g_pFault;   // the fault the thread in g_idFaulter takes
DWORD g_idFaulter;

// Where the faulting thread goes on from its handler: it ends, saying so.
[[noreturn]] void EndCaught()
{
    ExitThread(kCaught);
}

LONG CALLBACK OnFault(EXCEPTION_POINTERS* pInfo)
{
    if (GetCurrentThreadId() != g_idFaulter || pInfo->ExceptionRecord->ExceptionCode != g_pFault->code)
        return EXCEPTION_CONTINUE_SEARCH;
    // on at EndCaught, its stack as a call would leave it
    CONTEXT& context = *pInfo->ContextRecord;
#ifdef _WIN64
    context.Rsp = (context.Rsp & ~DWORD64(15)) - 8;
    context.Rip = reinterpret_cast<DWORD64>(&EndCaught);
#else
    context.Esp = (context.Esp & ~DWORD(15)) - 4;
    context.Eip = reinterpret_cast<DWORD>(&EndCaught);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

DWORD ReadReserved(void* nowhere)
{
    return *static_cast<volatile DWORD*>(nowhere);
}

DWORD DivideByZero(void*)
{
    // both unknown to the compiler, which would make 1 / x into x == 1
    volatile DWORD dividend = 1, zero = 0;
    return dividend / zero;
}

DWORD RunIllegalInstruction(void*)
{
    __builtin_trap();
}

DWORD StopAtBreakpoint(void*)
{
    DebugBreak();
    return 0;
}

const FaultCase kFaults[] = {
    { "access violation", EXCEPTION_ACCESS_VIOLATION, ReadReserved },
    { "integer division by zero", EXCEPTION_INT_DIVIDE_BY_ZERO, DivideByZero },
    { "illegal instruction", EXCEPTION_ILLEGAL_INSTRUCTION, RunIllegalInstruction },
    { "breakpoint", EXCEPTION_BREAKPOINT, StopAtBreakpoint },
};

DWORD WINAPI TakeFault(void* nowhere)
{
    g_idFaulter = GetCurrentThreadId();
    return g_pFault->take(nowhere);
}

} // namespace

TEST(ThreadFault, AFaultInASecondThreadReachesAHandlerOfTheProcess)
{
    // reserved, never committed: any access faults
    void* pNowhere = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(pNowhere, nullptr);
    PVOID hHandler = AddVectoredExceptionHandler(1, OnFault);
    ASSERT_NE(hHandler, nullptr);
    for (const FaultCase& fault : kFaults)
    {
        SCOPED_TRACE(fault.name);
        g_pFault = &fault;
        HANDLE hThread = CreateThread(nullptr, 0, TakeFault, pNowhere, 0, nullptr);
        ASSERT_NE(hThread, nullptr);
        EXPECT_EQ(WaitForSingleObject(hThread, 60000), WAIT_OBJECT_0);
        DWORD exitCode = 0;
        GetExitCodeThread(hThread, &exitCode);
        EXPECT_EQ(exitCode, kCaught) << "the thread's fault did not reach the handler";
        CloseHandle(hThread);
    }
    RemoveVectoredExceptionHandler(hHandler);
    VirtualFree(pNowhere, 0, MEM_RELEASE);
}
