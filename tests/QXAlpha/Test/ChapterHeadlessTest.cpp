// The chapter prototype run by the job loop as the program runs it, headless: the Direct3D driver on
// an offscreen game window and the engine layer over the demo data set without field 651. A script
// job ticking beside the jobs presses 0, waits until the field plays, and closes the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXJobTable.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Input.h"
#include "tests/QXAlpha/Engine/Startup/HeadlessGameTestSupport.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SdlEventPusher.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Field/FieldWriter.h"

namespace {

std::unique_ptr<TempDir> g_pData;

// Calls the script once a tick with the tick count (from 1) until it says it is done.
class ScriptJob : public QXJob {
public:
    explicit ScriptJob(std::function<bool(int32_t)> a_Script) : m_Script(std::move(a_Script)) {}
    void Tick() override
    {
        if (!m_bDone)
            m_bDone = !m_Script(++m_nTick);
    }

private:
    std::function<bool(int32_t)> m_Script;
    int32_t m_nTick = 0;
    bool m_bDone = false;
};

class ChapterHeadlessTest : public HeadlessGameTest {
protected:
    static void SetUpTestSuite()
    {
        g_pData = std::make_unique<TempDir>();
        datagen::WriteDemoData(g_pData->Path());
        // Only field 0 can be the field that plays.
        std::filesystem::remove(datagen::DataFilePath(g_pData->Path(), datagen::FIELD_FILE, datagen::DEMO_FIELD));
    }
    static void TearDownTestSuite() { g_pData.reset(); }

    std::filesystem::path DataRoot() const override { return g_pData->Path(); }
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedCalls = g_EngineCalls;
        g_EngineCalls = QXEngineCalls{&InitializeEngine, &TerminateEngine};
        FillJobTable();
    }
    void TearDown() override
    {
        g_EngineCalls = m_SavedCalls;
        HeadlessGameTest::TearDown();
    }

    QXEngineCalls m_SavedCalls{};
};

TEST_F(ChapterHeadlessTest, KeyZeroLeavesThePrototypeForFieldZeroWhichPlays)
{
    constexpr int32_t kKeyDown = 5, kKeyUp = 8, kFieldTicks = 20, kGiveUp = 900;
    int32_t nFieldStart = 0;
    bool bWorldBeforeKey = false;
    ScriptJob script([&](int32_t a_nTick) {
        if (a_nTick < kKeyDown)
            bWorldBeforeKey = bWorldBeforeKey || g_pWorld != nullptr;
        if (a_nTick == kKeyDown)
            PushKey(SDL_SCANCODE_0, true);
        else if (a_nTick == kKeyUp)
            PushKey(SDL_SCANCODE_0, false);
        if (nFieldStart == 0 && g_pWorld != nullptr)
            nFieldStart = a_nTick;
        if ((nFieldStart != 0 && a_nTick >= nFieldStart + kFieldTicks) || a_nTick >= kGiveUp) {
            PushClose();
            return false;
        }
        return true;
    });
    QXJob* const hScript = g_JobManager.AddJob(33, &script);
    RunJobLoop(21, -1);
    g_JobManager.RemoveJob(hScript);

    EXPECT_FALSE(bWorldBeforeKey) << "the prototype keeps its view to itself";
    EXPECT_GT(nFieldStart, kKeyDown);
    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    // Entered without a parameter: no automatic save.
    EXPECT_FALSE(QXSaveFile::Exists(0));
    EXPECT_TRUE(RecordedBoxes().empty());
}

}  // namespace
