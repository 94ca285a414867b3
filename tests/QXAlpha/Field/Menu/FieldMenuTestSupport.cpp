/*
 * Builds and takes down the world that the field menu's tests run in. SetUp layers it on the field
 * stage: data files go into the work folder first, then the object manager's font slots and
 * buffers, then the window and sound systems, published through globals. A test then makes its
 * menu, feeds one input sample per tick and reads the result. TearDown undoes this with windows
 * first and the stage last, because windows still use the fonts and the window system as they go.
 */
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

// Every screen the menu names: its windows, the system menu's entries, the hidden talk box, the
// save and load rows and their box, and the sound options' tracks and markers (the status screen's
// are the demo set's list).
constexpr int32_t kScreens[] = {16,  55,  57,  109, 112, 130, 120, 121, 122, 123, 124, 125, 126,
                                127, 128, 129, 113, 114, 115, 116, 117, 118, 119, 131, 132};
constexpr int kTalkMarkerSet = 2;

}  // namespace

std::pair<int, int> ScreenSize(int32_t a_nScreen)
{
    // Screen 16 becomes 116 x 14. The width alone identifies the screen; heights repeat, as 16 to
    // 19 all divide to 4 and give 14.
    return {a_nScreen + 100, a_nScreen / 4 + 10};
}

QXFldMenu* MenuFldDealer::MakeMenu()
{
    // The window is made under g_pWindowSystem, so the fixture's SetUp must have run before this
    // call.
    m_pMainWnd = new QXFldMenu(this, g_pWindowSystem, QXFM_MAIN);
    m_pMainWnd->Init();
    return m_pMainWnd;
}

void FieldMenuTest::SetUp()
{
    FieldStageTest::SetUp();
    // Saved before SetScreen overwrites the size, so that TearDown can hand the next test the
    // earlier values.
    m_SavedInfo = g_CreateInfo;
    SetScreen(640, 480);
    for (int32_t nScreen : kScreens)
        WriteScreen(nScreen, ScreenSize(nScreen).first, ScreenSize(nScreen).second);
    for (int32_t nScreen : datagen::DEMO_STATUS_SCREENS)
        WriteScreen(nScreen, ScreenSize(nScreen).first, ScreenSize(nScreen).second);
    datagen::WriteDataFile(Work(), datagen::OBS_FILE, kTalkMarkerSet, datagen::EncodeObs(TestSet()));
    // The rows of the save and load screens and the status screen's values are name texts.
    static const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
    datagen::WriteFontSet(Work(), 0, fonts);
    datagen::WriteFontSet(Work(), 1, fonts);
    for (int n : {3, 4})
        datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
    g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
    g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 128, 16);
    g_pOM->CreateTSlotBuffer(2048, 64, 2048, 16);
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
    m_pSound = std::make_unique<QXSoundSystem>();
    g_pSoundSystem = m_pSound.get();
    setenv("XDG_CONFIG_HOME", m_Store.Path().c_str(), 1);
    SetInput({});
}

void FieldMenuTest::TearDown()
{
    // Windows leave the window system's lists while it is still there, and give their texts back.
    m_pWindowSystem->DeleteChildren();
    if (m_bHearing) {
        // The recording layer has to be in place still when the sound system shuts down, since it
        // was opened on that layer; only then does the real one return.
        m_pSound->Shutdown();
        UseRealSoundLayer();
        g_pOM->DestroyObjSlotSnd();
    }
    g_pOM->DestroyObjSlotFont();
    g_pOM->ReleaseTSlotBuffers();
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    unsetenv("XDG_CONFIG_HOME");
    g_pSoundSystem = nullptr;
    m_pSound.reset();
    SetInput({});
    g_CreateInfo = m_SavedInfo;
    FieldStageTest::TearDown();
}

void FieldMenuTest::HearRefusals()
{
    g_pOM->InitObjSlotSnd(QXKIND_SND, 20);
    UseRecordingSoundLayer();
    // Set before the assertion below, so TearDown cleans up the slots and the layer even when Init
    // fails.
    m_bHearing = true;
    ASSERT_EQ(m_pSound->Init(0), 1);
    const std::array<uint8_t, 40> block{};
    const std::vector<uint8_t> wave = datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050);
    datagen::WriteDataFile(Work(), "SED\\%04d.sed", QX_SOUND_REFUSED, datagen::MakeSoundResource(1, 2, block, wave));
}

int FieldMenuTest::Refusals()
{
    // Counts the refusal sounds now in the list and returns the growth since the last call: with 2
    // seen before and 3 present, the answer is 1. A sound that left the list in between would
    // lower it.
    int nCount = 0;
    for (QXGameObj2* pChild = g_pWindowSystem->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
        // Children of other types cast to null, and the short-circuit below then skips them.
        const auto* pSound = dynamic_cast<const QXVSndObj*>(pChild);
        nCount += pSound != nullptr && pSound->m_pSndObj && pSound->m_pSndObj->nKey == QX_SOUND_REFUSED ? 1 : 0;
    }
    const int nNew = nCount - m_nRefusals;
    m_nRefusals = nCount;
    return nNew;
}

void FieldMenuTest::WriteScreen(int32_t a_nScreen, int32_t a_nW, int32_t a_nH)
{
    datagen::ScreenLayout layout;
    layout.Size[0] = a_nW;
    layout.Size[1] = a_nH;
    datagen::WriteDataFile(Work(), datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(layout));
}

void FieldMenuTest::SetScreen(int32_t a_nW, int32_t a_nH)
{
    g_CreateInfo.m_nWidth = a_nW;
    g_CreateInfo.m_nHeight = a_nH;
}

void FieldMenuTest::SetInput(const Sample& a_Sample)
{
    // Each sample is complete in itself: a key held in the previous one and not named here reads
    // 0. If a key is named twice, the later counter stands.
    std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
    for (const auto& [nKey, nCount] : a_Sample.Keys)
        g_KeyCount[nKey] = nCount;
    g_CursorPos = POINT{a_Sample.nX, a_Sample.nY};
    g_PrevCursorPos = POINT{a_Sample.nPrevX, a_Sample.nPrevY};
    // A test that needs the wheel has to set it after this call.
    g_nWheel = 0;
}
