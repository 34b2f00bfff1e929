// The application object is a global, as the program's own is, and the order in which the
// globals of different files are built is not given: what its constructor gives the framework
// must be there when the program runs, even when it is built before the framework's own globals.
#include "framework/msgbox.h"
#include "framework/winapp.h"
#include <gtest/gtest.h>

namespace {

class CNamedApp : public CWinApp
{
public:
    CNamedApp() : CWinApp(L"named-by-a-global") {}
};

// before every global of the default priority, the framework's included (a GCC attribute)
CNamedApp g_app __attribute__((init_priority(101)));

} // namespace

TEST(ApplicationObject, AGlobalKeepsTheNameItsConstructorGave)
{
    EXPECT_EQ(AfxGetApp(), &g_app);
    EXPECT_STREQ(AfxGetAppName(), L"named-by-a-global");
    EXPECT_STREQ(g_app.m_pszAppName, L"named-by-a-global");
}
