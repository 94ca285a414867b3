// The world the title runs in, for its tests: the demo set's engine and title files in a temporary
// root, a save folder of the test's own, an opened sound system (OpenAL Soft's null device under
// ctest) and movie system, a root UI object and the engine layer on a given renderer, 640 x 480
// unless the test asks for another screen size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Title/QXTitle.h"
#include "QXAlpha/Title/QXTitleMenu.h"
#include "QXAlpha/Title/QXTitleScene.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

struct ORVEL;
struct QXSaveRecord;

class TitleWorld {
public:
    // Writes the files once per process.
    static const std::filesystem::path& Root();

    // Everything up to and including the engine layer, drawing through a_pOrvel.
    explicit TitleWorld(ORVEL* a_pOrvel, int32_t a_nWidth = 640, int32_t a_nHeight = 480);
    // The title first, then the engine layer and the rest; a pending next job is dropped.
    ~TitleWorld();

    // ReloadData and Init of a new title with this start value.
    QXTitle& StartTitle(int32_t a_nValue);
    QXTitle& Title() { return *m_pTitle; }
    QXTitleScene& Scene() { return *m_pTitle->GetScene(); }
    QXTitleMenu& Menu() { return *Scene().GetMenu(); }
    void Tick(int a_nTicks = 1);
    // Ticks until the scene reaches the state, at most a_nMaxTicks; whether it did.
    bool TickUntilState(int32_t a_nState, int a_nMaxTicks = 200);
    // One tick with Esc going down, then one with it up again.
    void PressEsc();
    // A left click on a window of the menu, as the window reports it to its owner.
    void Click(QXGameObj2* a_pWindow);
    void RightClick(QXGameObj2* a_pWindow);

    // A save in slot a_nSlot of the test's save folder.
    void WriteSave(int32_t a_nSlot, const std::string& a_strName, int32_t a_nFieldID, uint32_t a_nPlayTime,
                   int32_t a_nVersion = 4);
    // Flips the low bit of one byte of a slot's save, as damage would.
    static void DamageSave(int32_t a_nSlot, size_t a_nOffset);
    // Replaces a movie with a short one of a_nFrames at 25 frames a second.
    static void WriteShortMovie(int32_t a_nID, int a_nFrames);

private:
    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
    TempDir m_SaveFolder;
    std::unique_ptr<QXSoundSystem> m_pSound;
    std::unique_ptr<QXMovieSystem> m_pMovie;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<QXTitle> m_pTitle;
};

// The next job the title asked for, taken from the job manager (its parameter freed).
struct TakenJob {
    int32_t nJob = 0;
    int32_t nNumber = 0;
    bool bParam = false;
    int32_t nKind = -1;
    int32_t nValue = -1;
    std::shared_ptr<const QXSaveRecord> pSave;  // the save handed to the field, when one was
};
TakenJob TakeNextJob();
// Takes the next job: it must be the field's, loading the save of slot a_nSlot into field a_nField.
::testing::AssertionResult TookLoadJob(int32_t a_nField, int32_t a_nSlot);
