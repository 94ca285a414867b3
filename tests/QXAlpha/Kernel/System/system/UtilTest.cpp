/*
 * Checks small kernel helpers against fixed numbers: checksums, random draws, palettes, field of
 * view, number parsing, and the screen's matrix and centre. The random tests share one global
 * generator, so each seeds it before drawing. The screen tests put their own renderer or screen
 * size into globals and undo that at the end.
 */
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/Base/QXUtil.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/support/RecordingOrvel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(SystemCrc32, InitAndOneUpdateGiveTheStandardCrc)
{
    struct TCase {
        const char* szText;
        uint32_t uCrc;
    };
    const TCase cases[] = {
        {"123456789", 0xCBF43926u},
        {"", 0x00000000u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const TCase& c : cases) {
        uint32_t uCrc = 0;
        Crc32Init(&uCrc);
        EXPECT_EQ(uCrc, 0xFFFFFFFFu);
        // One update also does the closing inversion: the empty text folds in no byte, so
        // 0xFFFFFFFF simply turns into 0.
        Crc32Update(&uCrc, c.szText, std::strlen(c.szText));
        EXPECT_EQ(uCrc, c.uCrc) << c.szText;
    }
}

TEST(SystemCrc32, ASecondUpdateGoesOnFromTheFinishedValue)
{
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, "1234", 4);
    EXPECT_EQ(uCrc, 0x9BE3E0A3u) << "the finished CRC-32 of \"1234\"";
    // This update starts from the inverted result 0x9BE3E0A3 instead of the running value
    // 0x641C1F5C, so the pieces do not chain.
    Crc32Update(&uCrc, "56789", 5);
    // Not the CRC-32 of "123456789" (0xCBF43926): callers checksum a buffer in one update.
    EXPECT_EQ(uCrc, 0xF22931C4u);
}

TEST(SystemRand, FixedSeedGivesTheSameSequenceAndCountsDraws)
{
    SeedRand(1);
    // The numbers the Microsoft C runtime's rand gives after srand(1).
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (const int32_t nValue : expected)
        EXPECT_EQ(Rand(), nValue);
    EXPECT_EQ(GetRandCount(), 10u);
    SeedRand(12345);
    EXPECT_EQ(GetRandCount(), 0u) << "seeding resets the counter";
    for (int i = 0; i < 10000; ++i) {
        const int32_t nValue = Rand();
        ASSERT_GE(nValue, 0);
        ASSERT_LE(nValue, QX_RAND_MAX);
    }
    EXPECT_EQ(GetRandCount(), 10000u);
}

TEST(SystemRand, RestoreRandSeedReplaysTheSequence)
{
    SeedRand(99);
    // The number drawn here becomes the saved seed. Restoring seeds the generator with it, so a
    // replay starts from nSaved and not from the state before the save.
    const int32_t nSaved = SaveRandSeed();
    EXPECT_EQ(GetRandCount(), 1u) << "saving draws a number";
    RestoreRandSeed();
    EXPECT_EQ(GetRandCount(), 0u);
    std::array<int32_t, 5> first{};
    for (int32_t& nValue : first)
        nValue = Rand();
    RestoreRandSeed();
    for (const int32_t nValue : first)
        EXPECT_EQ(Rand(), nValue);
    // Seeding by hand with the saved number gives the same first draw as a restore.
    SeedRand(static_cast<uint32_t>(nSaved));
    EXPECT_EQ(Rand(), first[0]);
}

TEST(SystemUtil, BuildPalette16)
{
    std::array<uint8_t, 768> palette{};
    palette.fill(0);
    palette[0] = palette[1] = palette[2] = 255;               // white
    palette[3] = 0x10, palette[4] = 0x20, palette[5] = 0x30;  // a dark blue-grey
    std::array<uint16_t, 256> colors{};
    BuildPalette16(colors.data(), palette.data(), 15);
    EXPECT_EQ(colors[0], 0x7FFF);
    // Each channel keeps its top five bits: 0x10, 0x20 and 0x30 shifted right by 3 give 2, 4 and
    // 6.
    EXPECT_EQ(colors[1], (2 << 10) | (4 << 5) | 6);
    EXPECT_EQ(colors[2], 0);
    BuildPalette16(colors.data(), palette.data(), 16);
    EXPECT_EQ(colors[0], 0xFFFF);
    // Green has six bits here, so 0x20 is shifted by 2 and gives 8; red moves up one bit to make
    // room.
    EXPECT_EQ(colors[1], (2 << 11) | (8 << 5) | 6);
    colors.fill(0x1234);
    BuildPalette16(colors.data(), nullptr, 16);
    EXPECT_EQ(colors[0], 0x1234) << "no palette, no change";
}

TEST(SystemUtil, HorzToVertFovOfA4By3View)
{
    // 2 * atan(tan(45°) * 3/4) = 73.74 degrees.
    EXPECT_NEAR(HorzToVertFov(90.0f), 73.74f, 0.01f);
    EXPECT_NEAR(HorzToVertFov(0.0f), 0.0f, 1e-6f);
}

TEST(SystemUtil, StrToIntReadsLikeAtoi)
{
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("  -17abc"), -17);
    EXPECT_EQ(StrToInt("abc"), 0);
    // Too large for 32 bits, so the result stops at the maximum. C leaves this case of atoi
    // undefined, which is why it is pinned here.
    EXPECT_EQ(StrToInt("99999999999"), INT32_MAX);
}

TEST(SystemScreen, ScreenCallsGoThroughTheRenderer)
{
    RecordingOrvel orvel;
    gOrvel = &orvel;
    ClearScreen();
    PresentScreen();
    orvel.orvMatrixMode(GL_MODELVIEW);
    orvel.orvLoadIdentity();
    orvel.orvTranslatef(1.0f, 2.0f, 3.0f);
    float modelView[16];
    GetModelViewMatrix(modelView);
    // Matrices are column-major, so the translation sits in elements 12 to 14.
    EXPECT_FLOAT_EQ(modelView[12], 1.0f);
    EXPECT_FLOAT_EQ(modelView[14], 3.0f);

    ORVMatrix scale;
    scale.SetScale(2.0f, 2.0f, 2.0f);
    // The product is written back into the argument. The translation is scaled too: 1 and 2 become
    // 2 and 4, where the other order would leave them as they were.
    MultModelViewMatrix(scale);  // scale applied after the translation
    EXPECT_FLOAT_EQ(scale.m[0], 2.0f);
    EXPECT_FLOAT_EQ(scale.m[12], 2.0f);
    EXPECT_FLOAT_EQ(scale.m[13], 4.0f);
    gOrvel = nullptr;

    ASSERT_GE(orvel.Calls().size(), 2u);
    // 0x4100 is the colour bit 0x4000 together with the depth bit 0x100.
    EXPECT_EQ(orvel.Calls()[0], RecordingOrvel::Line("orvClear", 0x4100u));
    EXPECT_EQ(orvel.Calls()[1], RecordingOrvel::Line("UpdateFrame"));
    // One read by GetModelViewMatrix and one by MultModelViewMatrix.
    EXPECT_EQ(orvel.CountOf("orvGetFloatv"), 2u);
}

TEST(SystemScreen, ScreenCenterIsHalfTheScreenSize)
{
    const ORVCreateInfo saved = g_CreateInfo;
    g_CreateInfo.m_nWidth = 1024;
    // An odd height shows the rounding: 769 / 2 is cut down to 384.
    g_CreateInfo.m_nHeight = 769;
    QXPoint center;
    GetScreenCenter(&center);
    EXPECT_EQ(center.x, 512);
    EXPECT_EQ(center.y, 384);
    g_CreateInfo = saved;
}

}  // namespace
