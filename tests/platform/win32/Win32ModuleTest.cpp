// Module loading of the window layer: name and path mapping, loading and entry lookup.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvel/Renderer/ORVDriver.h"
#include "platform/win32/Win32Module.h"

TEST(Win32ModuleTest, DecoratedNamesMapToPlainSymbols)
{
    // One leading underscore is dropped, then one final @ with its digits. An @ that is followed
    // by anything else, or by nothing, stays part of the name.
    const struct {
        const char* szDecorated;
        const char* szSymbol;
    } cases[] = {
        {"_InitailizeOrvelR@0", "InitailizeOrvelR"},
        {"_TerminateOrvelR@0", "TerminateOrvelR"},
        {"_GetDisplayModeCountR@0", "GetDisplayModeCountR"},
        {"_GetDisplayModeInfoR@8", "GetDisplayModeInfoR"},
        {"_CreateOrvelObject@4", "CreateOrvelObject"},
        {"_LastOrvelErrorR@0", "LastOrvelErrorR"},
        {"Plain", "Plain"},
        {"_NoSize", "NoSize"},
        {"NoUnderscore@12", "NoUnderscore"},
        {"__Twice@4", "_Twice"},        // one underscore only
        {"_Inner@8@4", "Inner@8"},      // one suffix only
        {"_Letters@4x", "Letters@4x"},  // not digits: kept
        {"_Bare@", "Bare@"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapEntryName(c.szDecorated), c.szSymbol) << c.szDecorated;
    // A null name is accepted and gives an empty one.
    EXPECT_EQ(MapEntryName(nullptr), "");
}

TEST(Win32ModuleTest, ModulePathsMapToSharedObjectsBesideTheProgram)
{
    // Relative paths start from here. Backslashes become slashes, and a .dll ending in either case
    // becomes .so with lib put before the file name. Absolute paths keep their folder, and other
    // endings leave the name unchanged.
    const std::string strDir = GetProgramDirectory();
    const struct {
        const char* szPath;
        std::string strFile;
    } cases[] = {
        {"Drv\\OrvD3DDrv.dll", strDir + "Drv/libOrvD3DDrv.so"},
        {"OrvD3DDrv.DLL", strDir + "libOrvD3DDrv.so"},
        {"Drv/Sub\\X.dll", strDir + "Drv/Sub/libX.so"},
        {"/opt/kr/Drv/X.dll", "/opt/kr/Drv/libX.so"},
        {"Drv\\libY.so", strDir + "Drv/libY.so"},
        {"Drv\\Z.dlls", strDir + "Drv/Z.dlls"},
        {"", strDir},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapModulePath(c.szPath), c.strFile) << c.szPath;
}

TEST(Win32ModuleTest, ProgramDirectoryHoldsThisProgram)
{
    const std::string strDir = GetProgramDirectory();
    ASSERT_FALSE(strDir.empty());
    EXPECT_EQ(strDir.front(), '/');
    EXPECT_EQ(strDir.back(), '/');
    // Ties the test to the program's file name: it passes only where renderer_tests lies in the
    // same folder.
    EXPECT_TRUE(std::filesystem::exists(strDir + "renderer_tests"));
}

TEST(Win32ModuleTest, EntriesAreFoundByDecoratedNameAndStayLocal)
{
    // Resolves to Drv/libFakeOrvelFull.so beside the program, which must have been built before
    // this test runs.
    ModuleHandle hModule = LoadModule("Drv\\FakeOrvelFull.dll");
    ASSERT_NE(hModule, nullptr) << GetModuleError();
    // The entry comes back untyped, so the cast has to match the function's real signature.
    auto pCount = reinterpret_cast<GetDisplayModeCountRProc>(GetModuleEntry(hModule, "_GetDisplayModeCountR@0"));
    ASSERT_NE(pCount, nullptr);
    EXPECT_EQ(pCount(), 0);
    EXPECT_EQ(GetModuleEntry(hModule, "_NoSuchEntry@0"), nullptr);
    EXPECT_STRNE(GetModuleError(), "");
    // Loaded locally: its symbols do not join the global scope.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "GetDisplayModeCountR"), nullptr);
    FreeModule(hModule);
}

TEST(Win32ModuleTest, MissingModulesAndNullHandlesGiveNothing)
{
    // A failed load gives null and leaves a text to report. The lookup that follows uses malloc
    // because a null handle passed on to dlsym would search the whole process on Linux and find
    // it.
    EXPECT_EQ(LoadModule("Drv\\NoSuchDriver.dll"), nullptr);
    EXPECT_STRNE(GetModuleError(), "");
    // A null handle must not search the libraries already loaded.
    EXPECT_EQ(GetModuleEntry(nullptr, "malloc"), nullptr);
    // Freeing a null handle must be harmless, so callers need not check after a failed load.
    FreeModule(nullptr);
}
