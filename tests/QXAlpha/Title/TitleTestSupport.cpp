/*
 * Puts together the global state the title screen needs, drives the title with simulated keys and
 * clicks, and takes everything down again. The constructor installs its systems in process-wide
 * globals and the destructor clears them, so only one world may exist at a time. StartTitle has to
 * come before ticking or reaching the scene and menu, because those use the title it creates.
 * Field files and movies go into the root shared by the whole process and stay there for later
 * tests. Jobs the title asks for wait in the global job manager until TakeNextJob removes them.
 */
#include "tests/QXAlpha/Title/TitleTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Input.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/SaveWriter.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace {

// The USB HID usage of Esc, which the platform layer's scancodes follow.
constexpr int kEscScancode = 41;

}  // namespace

const std::filesystem::path& TitleWorld::Root()
{
    // Removed when the test program ends.
    static const TempDir s_Root;
    // A function-local static is initialised on the first call alone, so the lambda is the
    // write-once guard. It must stay below s_Root, whose folder it fills.
    static const bool s_bWritten = [] {
        datagen::WriteEngineData(s_Root.Path());
        datagen::WriteDemoTitle(s_Root.Path());
        return true;
    }();
    (void)s_bWritten;
    return s_Root.Path();
}

TitleWorld::TitleWorld(ORVEL* a_pOrvel, int32_t a_nWidth, int32_t a_nHeight)
{
    // Made first and released last, so the recorder is in place while every other system starts
    // and stops.
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    setenv("XDG_CONFIG_HOME", m_SaveFolder.Path().c_str(), 1);
    ORVSetRoots("", (Root().string() + "/").c_str());
    gOrvel = a_pOrvel;
    g_CreateInfo.m_nWidth = a_nWidth;
    g_CreateInfo.m_nHeight = a_nHeight;
    ORVClearRender();
    g_pSetting = std::make_unique<QXSetting>(GetDefaultSetting());
    m_pSound = std::make_unique<QXSoundSystem>();
    // A constructor cannot use ASSERT_*, which returns from the function, so a failed start is
    // recorded and the set-up goes on.
    EXPECT_EQ(m_pSound->Init(0), 1);
    // The globals for sound, movies and windows only borrow; the members own the objects.
    // g_pSetting is the exception and owns its object itself.
    g_pSoundSystem = m_pSound.get();
    m_pMovie = std::make_unique<QXMovieSystem>();
    EXPECT_EQ(m_pMovie->Init(), 1);
    g_pMovieSystem = m_pMovie.get();
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
    InitializeEngine();
    // Starts with Esc up, whatever an earlier test left behind.
    SetScancodeState(kEscScancode, false);
}

TitleWorld::~TitleWorld()
{
    // Null when the test never called StartTitle.
    if (m_pTitle != nullptr)
        m_pTitle->End();
    m_pTitle.reset();
    // The result is dropped on purpose: the call empties the job manager and frees the job's
    // parameter, so the next world does not find a stale job.
    TakeNextJob();
    TerminateEngine();
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    g_pMovieSystem = nullptr;
    m_pMovie.reset();
    m_pSound->Shutdown();
    g_pSoundSystem = nullptr;
    m_pSound.reset();
    g_pSetting.reset();
    ORVClearRender();
    gOrvel = nullptr;
    ORVSetRoots("", "");
    unsetenv("XDG_CONFIG_HOME");
    m_pBoxes.reset();
}

// The world keeps ownership; the returned reference dangles after the next StartTitle or the end
// of the world.
QXTitle& TitleWorld::StartTitle(int32_t a_nValue)
{
    m_pTitle = std::make_unique<QXTitle>();
    QXTitle::ReloadData();
    m_pTitle->Init(a_nValue, 0);
    return *m_pTitle;
}

void TitleWorld::Tick(int a_nTicks)
{
    for (int i = 0; i < a_nTicks; ++i)
        m_pTitle->Tick();
}

// The state is checked before each tick, so a scene already there is not ticked. The check after
// the loop also counts a state reached on the very last tick.
bool TitleWorld::TickUntilState(int32_t a_nState, int a_nMaxTicks)
{
    for (int i = 0; i < a_nMaxTicks && Scene().GetState() != a_nState; ++i)
        Tick();
    return Scene().GetState() == a_nState;
}

void TitleWorld::PressEsc()
{
    SetScancodeState(kEscScancode, true);
    // Without a tick between the two changes the key would be up again before the title could see
    // it down.
    Tick();
    SetScancodeState(kEscScancode, false);
    Tick();
}

void TitleWorld::Click(QXGameObj2* a_pWindow)
{
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(a_pWindow, nullptr);
    static_cast<QXWindow*>(a_pWindow)->NotifyOwner(QXMOUSE_LEFT + QXKS_RELEASED, 0, 0);
}

void TitleWorld::RightClick(QXGameObj2* a_pWindow)
{
    ASSERT_NE(a_pWindow, nullptr);
    static_cast<QXWindow*>(a_pWindow)->NotifyOwner(QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
}

void TitleWorld::WriteSave(int32_t a_nSlot, const std::string& a_strName, int32_t a_nFieldID, uint32_t a_nPlayTime,
                           int32_t a_nVersion)
{
    datagen::SaveDesc save = datagen::SlotSave(a_strName, a_nFieldID, a_nPlayTime);
    // Replaces the version SlotSave filled in, so a test can write a save of another version.
    save.nVersion = a_nVersion;
    datagen::WriteFileBytes(QXSaveFile::GetPath(a_nSlot), datagen::EncodeSave(save));
    // A save is taken only where the game has its field.
    datagen::WriteDataFile(Root(), datagen::FIELD_FILE, a_nFieldID, datagen::EncodeField({}));
}

void TitleWorld::DamageSave(int32_t a_nSlot, size_t a_nOffset)
{
    std::fstream file(QXSaveFile::GetPath(a_nSlot), std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(static_cast<std::streamoff>(a_nOffset));
    const int nByte = file.get();
    // Reading moved the position one byte on. The seek goes back to it, and a file stream also
    // needs one between a read and a write.
    file.seekp(static_cast<std::streamoff>(a_nOffset));
    file.put(static_cast<char>(nByte ^ 1));
}

void TitleWorld::WriteShortMovie(int32_t a_nID, int a_nFrames)
{
    datagen::MovieDesc desc;
    desc.nWidth = 64;
    desc.nHeight = 48;
    desc.nFrameRate = 25;
    desc.nFrames = a_nFrames;
    char szName[32];
    // Pads the number to four digits: movie 7 becomes Mov/0007.BMC.
    std::snprintf(szName, sizeof(szName), "Mov/%04d.BMC", a_nID);
    datagen::WriteFileBytes(Root() / szName, datagen::MakeMovie(desc, datagen::ColorPerSecond({0x4080C0}, 25)));
}

TakenJob TakeNextJob()
{
    TakenJob job;
    if (!g_JobManager.HasNextJob())
        return job;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&job.nJob, &job.nNumber, &pParam);
    if (pParam != nullptr) {
        // Takes ownership, so the parameter is freed on leaving the block. The cast is unchecked:
        // a pending job's parameter must be a QXFieldParam. Copying pSave shares the record and
        // keeps it alive afterwards.
        const std::unique_ptr<QXFieldParam> pField(static_cast<QXFieldParam*>(pParam));
        job.bParam = true;
        job.nKind = pField->nKind;
        job.nValue = pField->nValue;
        job.pSave = pField->pSave;
    }
    return job;
}

::testing::AssertionResult TookLoadJob(int32_t a_nField, int32_t a_nSlot)
{
    // The job is consumed even when it does not match. With none pending the defaults come back,
    // and the failure reads job 0, number 0, kind -1, value -1.
    const TakenJob job = TakeNextJob();
    if (job.nJob == 31 && job.nNumber == a_nField && job.bParam && job.nKind == QXFPK_LOAD && job.nValue == a_nSlot)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "job " << job.nJob << " number " << job.nNumber << " kind " << job.nKind
                                         << " value " << job.nValue;
}
