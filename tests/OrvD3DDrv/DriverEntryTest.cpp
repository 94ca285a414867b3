// The driver's entry points as the engine reaches them through its binder.
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/DriverTestSupport.h"
#include "platform/d3d7/d3dx7.h"
#include "platform/pivrel/Exception.h"

namespace {

using D3DDriver = DriverTest;

// Asks for the count first and then for each index below it, so the order is the driver's own. A
// mode that cannot be read is reported as a failure, but the listing goes on.
std::vector<DISPMODEINFO> ListModes()
{
    std::vector<DISPMODEINFO> modes(static_cast<size_t>(GetDisplayModeCount()));
    for (size_t i = 0; i < modes.size(); ++i)
        EXPECT_EQ(GetDisplayModeInfo(static_cast<int>(i), &modes[i]), 1);
    return modes;
}

// Compares position by position, so the same modes in another order count as different.
bool SameModes(const std::vector<DISPMODEINFO>& a_Left, const std::vector<DISPMODEINFO>& a_Right)
{
    if (a_Left.size() != a_Right.size())
        return false;
    for (size_t i = 0; i < a_Left.size(); ++i)
        if (a_Left[i].m_nWidth != a_Right[i].m_nWidth || a_Left[i].m_nHeight != a_Right[i].m_nHeight ||
            a_Left[i].m_nBpp != a_Right[i].m_nBpp)
            return false;
    return true;
}

// Turns the exception thrown by a failed creation into its text. If creation succeeds, the object
// is destroyed on return and the fixed sentence comes back, which matches no expected error and so
// shows up plainly in the failure message.
std::string CreateError()
{
    ORVCreateInfo info{};
    info.m_nWidth = 640;
    info.m_nHeight = 480;
    try {
        std::unique_ptr<ORVEL> pOrvel(CreateOrvel(&info));
        return "an object was made";
    } catch (const Exception& e) {
        return e.GetText();
    }
}

// Each test runs in a process of its own: the driver's text is as it was loaded.
TEST_F(D3DDriver, ErrorTextIsEmptyAtLoad)
{
    EXPECT_STREQ(LastOrvelError(), "");
}

TEST_F(D3DDriver, NothingBeforeInitialisation)
{
    EXPECT_EQ(GetDisplayModeCount(), 0);
    // The odd values act as markers: a refused query must leave them as they are.
    DISPMODEINFO info{7, 8, 9};
    EXPECT_EQ(GetDisplayModeInfo(0, &info), 0);
    EXPECT_EQ(info.m_nWidth, 7);
    EXPECT_EQ(CreateError(), "E_FAIL - Orvel Not Initialized");
    // Has to follow the failed creation, since the text is empty at load; the same words must
    // arrive by exception and by this call.
    EXPECT_STREQ(LastOrvelError(), "E_FAIL - Orvel Not Initialized");
}

TEST_F(D3DDriver, ModesAreSortedByWidthHeightAndBitsAndRenderable)
{
    ASSERT_EQ(InitializeOrvel(), 1);
    const std::vector<DISPMODEINFO> modes = ListModes();
    ASSERT_FALSE(modes.empty());
    bool bDefault = false;
    for (size_t i = 0; i < modes.size(); ++i) {
        const DISPMODEINFO& mode = modes[i];
        EXPECT_TRUE(mode.m_nBpp == 16 || mode.m_nBpp == 24 || mode.m_nBpp == 32) << mode.m_nBpp;
        bDefault |= mode.m_nWidth == 640 && mode.m_nHeight == 480 && mode.m_nBpp == 16;
        if (i > 0) {
            const DISPMODEINFO& before = modes[i - 1];
            // The comparison is strict, so it rules out duplicates as well as disorder: 640 x 480
            // x 16 comes before 640 x 480 x 32, and both before 800 x 600 x 16.
            EXPECT_LT(std::tie(before.m_nWidth, before.m_nHeight, before.m_nBpp),
                      std::tie(mode.m_nWidth, mode.m_nHeight, mode.m_nBpp));
        }
    }
    EXPECT_TRUE(bDefault) << "the game's default 640 x 480 x 16 is missing";

    DISPMODEINFO info{7, 8, 9};
    const int nCount = GetDisplayModeCount();
    // The count itself is the first index past the end, and -1 the first below the start.
    EXPECT_EQ(GetDisplayModeInfo(nCount, &info), 0);
    EXPECT_EQ(GetDisplayModeInfo(-1, &info), 0);
    EXPECT_EQ(info.m_nWidth, 7);
    EXPECT_EQ(info.m_nHeight, 8);
    EXPECT_EQ(info.m_nBpp, 9);
    ASSERT_EQ(GetDisplayModeInfo(nCount - 1, &info), 1);
    EXPECT_EQ(info.m_nWidth, modes.back().m_nWidth);
    EXPECT_EQ(TerminateOrvel(), 1);
}

// The engine initialises more than once; more starts than the device table has room for must
// still report the current enumeration.
TEST_F(D3DDriver, EveryInitialisationStartsOver)
{
    ASSERT_EQ(InitializeOrvel(), 1);
    const std::vector<DISPMODEINFO> first = ListModes();
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(InitializeOrvel(), 1) << "start " << i;
        EXPECT_TRUE(SameModes(ListModes(), first)) << "start " << i;
        // Terminating on odd turns mixes both kinds of start: turn 1 initialises over a running
        // driver, turn 2 after a termination. The last turn, 24, is even, so the driver is still
        // running for the final termination below.
        if (i % 2 == 1) {
            EXPECT_EQ(TerminateOrvel(), 1);
        }
    }
    EXPECT_EQ(TerminateOrvel(), 1);
}

TEST_F(D3DDriver, TerminationGivesBackTheUtilityLibraryOnceAndForgetsTheDevice)
{
    ASSERT_EQ(InitializeOrvel(), 1);
    ASSERT_EQ(InitializeOrvel(), 1);
    EXPECT_EQ(TerminateOrvel(), 1);
    // The driver held one start of the library, not one per initialisation.
    EXPECT_EQ(D3DXUninitialize(), D3DXERR_NOTINITIALIZED);
    // One termination undoes both initialisations, so a second finds nothing to end and returns 0.
    EXPECT_EQ(TerminateOrvel(), 0);

    // From here the driver must answer as it does before its first initialisation: no modes, an
    // untouched info and the same creation error.
    EXPECT_EQ(GetDisplayModeCount(), 0);
    DISPMODEINFO info{7, 8, 9};
    EXPECT_EQ(GetDisplayModeInfo(0, &info), 0);
    EXPECT_EQ(info.m_nWidth, 7);
    EXPECT_EQ(CreateError(), "E_FAIL - Orvel Not Initialized");
}

}  // namespace
