// COM on the program's thread: a single-threaded apartment while the guard lives, none after.
#include "framework/comapartment.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// What the thread's COM answers to a request for the multithreaded apartment, undone at once.
HRESULT AskForMultithreaded()
{
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr))
        CoUninitialize();
    return hr;
}

} // namespace

TEST(ComApartment, TheThreadIsSingleThreadedWhileTheGuardLivesAndFreeAfter)
{
    // a thread of its own, which no other test has given COM
    std::thread([] {
        {
            CComApartment com;
            EXPECT_EQ(com.GetResult(), S_OK);
            EXPECT_EQ(AskForMultithreaded(), RPC_E_CHANGED_MODE) << "the thread is in a single-threaded apartment";
            {
                CComApartment nested;
                EXPECT_EQ(nested.GetResult(), S_FALSE) << "a second guard finds COM started and keeps it so";
            }
            EXPECT_EQ(AskForMultithreaded(), RPC_E_CHANGED_MODE) << "the nested guard left the apartment as it was";
        }
        EXPECT_EQ(AskForMultithreaded(), S_OK) << "the guard ended COM on the thread";
    }).join();
}
