// Binding of renderer drivers, against the fake drivers in Drv/ beside this program.
#include "tests/support/TempDir.h"
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "orvel/Renderer/ORVDriver.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Module.h"

namespace {

// Paths are given in Windows form, while the files on disk have the form built by DriverFile: this
// one is Drv/libFakeOrvelFull.so in the program's directory.
const char* const FULL_DRIVER = "Drv\\FakeOrvelFull.dll";
const char* const FIVE_DRIVER = "Drv\\FakeOrvelFive.dll";
const char* const NO_OBJECT_DRIVER = "Drv\\FakeOrvelNoObject.dll";

std::string DriverFile(const char* a_szName)
{
    return GetProgramDirectory() + "Drv/lib" + a_szName + ".so";
}

bool IsMapped(const std::string& a_strFile)
{
    // RTLD_NOLOAD yields a handle only if the library is already mapped, so asking does not load
    // it. A successful call still adds a reference, which the dlclose below gives back; without
    // that the library would stay mapped.
    void* hModule = dlopen(a_strFile.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (hModule == nullptr)
        return false;
    dlclose(hModule);
    return true;
}

// Gives back one load whose handle the binder has forgotten.
void DropForgottenLoad(const std::string& a_strFile)
{
    void* hModule = dlopen(a_strFile.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(hModule, nullptr);
    // Two closes: one for the reference the probe above has just taken, one for the forgotten
    // load. With one load left over the count goes from 1 to 2 and then to 0.
    dlclose(hModule);
    dlclose(hModule);
}

ORVCreateInfo WindowedRequest()
{
    ORVCreateInfo info{};
    info.m_nScreenMode = 0;
    info.m_hWnd = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7f12345678a0));  // above 32 bits
    info.m_nWidth = 1024;
    info.m_nHeight = 768;
    info.m_nColorBits = 32;
    info.m_nDepthBits = 24;
    return info;
}

// Returns the text of the exception that creation throws, or a marker that matches no driver
// error. An object created against expectation is deleted by the unique_ptr.
std::string CreateError()
{
    const ORVCreateInfo info = WindowedRequest();
    try {
        std::unique_ptr<ORVEL> pOrvel(CreateOrvel(&info));
    } catch (const Exception& e) {
        return e.GetText();
    }
    return "(no exception)";
}

class ORVDriverTest : public ::testing::Test {
protected:
    // Releasing on both sides keeps the tests independent, since the binding is global to the
    // process. The release must therefore work with no driver bound.
    void SetUp() override { ReleaseOrvelDriver(); }
    void TearDown() override { ReleaseOrvelDriver(); }
};

}  // namespace

TEST_F(ORVDriverTest, MissingLibraryBindsNothing)
{
    EXPECT_EQ(LoadOrvelDriver("Drv\\NoSuchDriver.dll"), ORVDRV_NOT_LOADED);
    EXPECT_EQ(InitializeOrvel(), 0);
    EXPECT_EQ(TerminateOrvel(), 0);
    EXPECT_EQ(GetDisplayModeCount(), 0);
    DISPMODEINFO mode{1, 2, 3};
    EXPECT_EQ(GetDisplayModeInfo(0, &mode), 0);
    // The record keeps its own value, so a caller must look at the result before using the mode.
    EXPECT_EQ(mode.m_nWidth, 1);
    EXPECT_STREQ(LastOrvelError(), g_szNoOrvelDriver);
    EXPECT_EQ(CreateError(), g_szNoOrvelDriver);
}

TEST_F(ORVDriverTest, BoundDriverAnswersThroughItsEntryPoints)
{
    ASSERT_EQ(LoadOrvelDriver(FULL_DRIVER), ORVDRV_BOUND);
    EXPECT_EQ(GetDisplayModeCount(), 0);  // not initialised yet
    // This text differs from g_szNoOrvelDriver: a driver is bound here and refuses by itself until
    // it is initialised.
    EXPECT_EQ(CreateError(), "D3DXERR_GENERIC - Orvel Not Initialized");

    ASSERT_EQ(InitializeOrvel(), 1);
    EXPECT_EQ(GetDisplayModeCount(), 2);
    DISPMODEINFO mode{};
    EXPECT_EQ(GetDisplayModeInfo(1, &mode), 1);
    EXPECT_EQ(mode.m_nWidth, 800);
    EXPECT_EQ(mode.m_nHeight, 600);
    EXPECT_EQ(mode.m_nBpp, 32);
    DISPMODEINFO untouched{9, 9, 9};
    // With two modes the valid indices are 0 and 1. Index 2 gives 0 and leaves the record as it
    // was.
    EXPECT_EQ(GetDisplayModeInfo(2, &untouched), 0);
    EXPECT_EQ(untouched.m_nWidth, 9);

    {
        const ORVCreateInfo info = WindowedRequest();
        // The inner scope destroys the object before the driver is terminated and unloaded. Its
        // virtual functions live in the library, so deleting it later would jump into unmapped
        // code.
        std::unique_ptr<ORVEL> pOrvel(CreateOrvel(&info));
        ASSERT_NE(pOrvel, nullptr);
        EXPECT_STREQ(pOrvel->GetClassNameA(), "FakeOrvel");
        EXPECT_TRUE(pOrvel->IsKindOf(&ORVEL::ClassInfo));  // one class record across libraries
        EXPECT_STREQ(pOrvel->GetOrvelDesc(), "mode 0 window 0x7f12345678a0 1024x768x32 depth 24");
        EXPECT_EQ(pOrvel->UpdateFrame(), 1);
        EXPECT_EQ(pOrvel->orvGetError(), 0u);  // not overridden: the interface's default
    }
    EXPECT_EQ(TerminateOrvel(), 1);
    ReleaseOrvelDriver();
    // One load and one release balance, so nothing keeps the library mapped.
    EXPECT_FALSE(IsMapped(DriverFile("FakeOrvelFull")));
    EXPECT_EQ(InitializeOrvel(), 0);
}

TEST_F(ORVDriverTest, DriverWithoutObjectMakesCreateThrowItsError)
{
    ASSERT_EQ(LoadOrvelDriver(NO_OBJECT_DRIVER), ORVDRV_BOUND);
    EXPECT_EQ(InitializeOrvel(), 1);
    EXPECT_EQ(CreateError(), "DDERR_GENERIC - Creating Primary Surface");
    EXPECT_STREQ(LastOrvelError(), "DDERR_GENERIC - Creating Primary Surface");
    EXPECT_EQ(TerminateOrvel(), 1);
}

TEST_F(ORVDriverTest, LibraryMissingAnEntryIsFreedAndNothingIsBound)
{
    ASSERT_EQ(LoadOrvelDriver(FULL_DRIVER), ORVDRV_BOUND);
    // A failed load also drops the binding made before it, so callers are left with no driver
    // rather than the old one.
    EXPECT_EQ(LoadOrvelDriver(FIVE_DRIVER), ORVDRV_NOT_A_DRIVER);
    EXPECT_EQ(InitializeOrvel(), 0);
    EXPECT_STREQ(LastOrvelError(), g_szNoOrvelDriver);
    EXPECT_FALSE(IsMapped(DriverFile("FakeOrvelFive")));
    // The library bound before was not freed.
    EXPECT_TRUE(IsMapped(DriverFile("FakeOrvelFull")));
    DropForgottenLoad(DriverFile("FakeOrvelFull"));
    EXPECT_FALSE(IsMapped(DriverFile("FakeOrvelFull")));
}

TEST_F(ORVDriverTest, LoadingTwiceAndReleasingOnceKeepsTheLibraryMapped)
{
    ASSERT_EQ(LoadOrvelDriver(FULL_DRIVER), ORVDRV_BOUND);
    // The second load adds a reference to the library, but the binder keeps one handle, so a
    // single release brings the count from 2 to 1.
    ASSERT_EQ(LoadOrvelDriver(FULL_DRIVER), ORVDRV_BOUND);
    ReleaseOrvelDriver();
    EXPECT_TRUE(IsMapped(DriverFile("FakeOrvelFull")));
    EXPECT_EQ(InitializeOrvel(), 0);  // no driver bound
    DropForgottenLoad(DriverFile("FakeOrvelFull"));
    EXPECT_FALSE(IsMapped(DriverFile("FakeOrvelFull")));
}

TEST_F(ORVDriverTest, RelativePathsAreFoundBesideTheProgramNotInTheCurrentDirectory)
{
    const TempDir tempDir;
    const std::filesystem::path& temp = tempDir.Path();
    std::filesystem::create_directory(temp / "Decoy");
    // A loadable copy exists under the temporary directory only, so a search from the current
    // directory would succeed and betray itself.
    std::filesystem::copy_file(DriverFile("FakeOrvelFull"), temp / "Decoy" / "libFakeOrvelFull.so");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp);

    const int nDecoy = LoadOrvelDriver("Decoy\\FakeOrvelFull.dll");
    const int nBeside = LoadOrvelDriver(FULL_DRIVER);

    // The directory is restored before any check, so a fatal failure cannot leave the process in a
    // directory that is about to go away.
    std::filesystem::current_path(previous);
    EXPECT_EQ(nDecoy, ORVDRV_NOT_LOADED);
    EXPECT_EQ(nBeside, ORVDRV_BOUND);
    EXPECT_EQ(InitializeOrvel(), 1);
    EXPECT_EQ(TerminateOrvel(), 1);
}

TEST_F(ORVDriverTest, NullRecordsAreRefused)
{
    ASSERT_EQ(LoadOrvelDriver(FULL_DRIVER), ORVDRV_BOUND);
    ASSERT_EQ(InitializeOrvel(), 1);
    EXPECT_THROW((void)GetDisplayModeInfo(0, nullptr), AssertionFailedException);
    EXPECT_THROW((void)CreateOrvel(nullptr), AssertionFailedException);
    // The refused calls leave the driver initialised, so terminating it still succeeds.
    EXPECT_EQ(TerminateOrvel(), 1);
}
