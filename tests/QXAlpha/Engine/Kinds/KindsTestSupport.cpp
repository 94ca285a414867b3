/*
 * Builds a sound system on the recording layer for each test and takes it down again. SetUp
 * installs the layer before the system starts; tests then read the logged calls through LastValue
 * and CountCalls.
 */
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"

#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

void SoundKindsTest::SetUp()
{
    ObjectsTest::SetUp();
    UseRecordingSoundLayer();
    g_Fake = RecordingSoundLayer{};
    g_Fake.Filters = {{"Echo", {"Delay", "Mix"}}, {"Chorus", {"Depth"}}, {"Gain", {"Gain"}}};
    ASSERT_EQ(m_pSystem->Init(0), 1);
    g_pSoundSystem = m_pSystem.get();
    WriteMusic(1, {0xFF, 0xFB, 0x90, 0x64});
    WriteSound(2, datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050));
    const int32_t values[10] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    WriteLoose(Work(), "SVD/0003.svd", datagen::MakeSvd(4242, 2, values, {1, 2, 3}));
    m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
    // Drops the calls logged during setup, so a test sees just its own.
    g_Fake.Log.clear();
}

void SoundKindsTest::TearDown()
{
    m_pRoot.reset();
    // A test that used no voice may have left this table unbuilt.
    if (g_pOM->ObjSlotVoc()->IsInitialized())
        g_pOM->DestroyObjSlotVoc();
    m_pSystem->Shutdown();
    g_pSoundSystem = nullptr;
    UseRealSoundLayer();
    ObjectsTest::TearDown();
}

int32_t SoundKindsTest::LastValue(const std::string& a_strCall)
{
    const std::vector<std::string> calls = g_Fake.Calls(a_strCall);
    if (calls.empty())
        return -1;
    // Takes the text after the last space: a call ending in " 3 25" gives 25.
    return std::stoi(calls.back().substr(calls.back().rfind(' ') + 1));
}

size_t SoundKindsTest::CountCalls(const std::string& a_strCall)
{
    return g_Fake.Calls(a_strCall).size();
}
