/*
 * Sets up a 320 x 240 screen, colour table 8 and sound 359 over the sound kinds' fixture, and puts
 * the global create info back after each test.
 */
#include "tests/QXAlpha/Engine/Transitions/TransitionTestSupport.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

void TransitionTest::SetUp()
{
    SoundKindsTest::SetUp();
    // Kept before the size is overwritten, because g_CreateInfo is global and outlives the test.
    m_SavedInfo = g_CreateInfo;
    g_CreateInfo.m_nWidth = 320;
    g_CreateInfo.m_nHeight = 240;
    WriteColorTable(8);
    WriteSound(359, datagen::MakeWav(datagen::MakeTone(200, 1, 22050, 220.0, 0.5), 1, 22050));
}

void TransitionTest::TearDown()
{
    SoundKindsTest::TearDown();
    g_CreateInfo = m_SavedInfo;
}

void TransitionTest::WriteColorTable(int32_t a_nTable)
{
    datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, a_nTable, datagen::EncodeCornerColors(kCorner));
}
