// Libraries come from the system folder, never from beside the program.
#include "framework/systemlibrary.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Built beside the test programs by the build (tests/core/planted_library.cpp).
const wchar_t kPlanted[] = L"tarnel_planted.dll";

std::wstring ModulePath(HMODULE hModule)
{
    wchar_t szPath[MAX_PATH] = {};
    GetModuleFileNameW(hModule, szPath, MAX_PATH);
    return szPath;
}

std::wstring SystemFolder()
{
    wchar_t szSystem[MAX_PATH] = {};
    GetSystemDirectoryW(szSystem, MAX_PATH);
    return szSystem;
}

} // namespace

TEST(SystemLibrary, IsLoadedFromTheSystemFolderAndNoOther)
{
    HMODULE hTheme = LoadSystemLibrary(L"uxtheme.dll");
    ASSERT_NE(hTheme, nullptr);
    EXPECT_EQ(CompareStringOrdinal(ModulePath(hTheme).c_str(), -1, (SystemFolder() + L"\\uxtheme.dll").c_str(), -1,
                                   TRUE),
              CSTR_EQUAL)
        << ModulePath(hTheme);
    EXPECT_NE(GetProcAddress(hTheme, "OpenThemeData"), nullptr);
    FreeLibrary(hTheme);

    // a library that lies beside the program only is not one of the system's
    EXPECT_EQ(LoadSystemLibrary(kPlanted), nullptr);
}

TEST(SystemLibrary, ALibraryPlantedBesideTheProgramIsNotLoadedOnceTheSearchIsLimited)
{
    // the plant works: before the limit, loading by name finds it beside the program
    HMODULE hBefore = LoadLibraryW(kPlanted);
    ASSERT_NE(hBefore, nullptr) << "the planted library was not built beside the test program";
    EXPECT_NE(GetProcAddress(hBefore, "PlantedLibraryMark"), nullptr);
    ASSERT_TRUE(FreeLibrary(hBefore));
    ASSERT_EQ(GetModuleHandleW(kPlanted), nullptr);

    LimitDllSearchToSystem();
    EXPECT_EQ(LoadLibraryW(kPlanted), nullptr);
    // the system's own libraries are still found by name
    HMODULE hTheme = LoadLibraryW(L"uxtheme.dll");
    EXPECT_NE(hTheme, nullptr);
    if (hTheme)
        FreeLibrary(hTheme);
}
