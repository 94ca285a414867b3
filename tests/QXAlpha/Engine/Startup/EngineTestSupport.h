// Shared by the engine-layer tests: the files the start-up reads (written once per run by the demo
// set's writer), the system objects the start-up stands on (renderer, sound system, root UI object,
// settings), and shut-down of whatever a test left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingOrvel.h"

class EngineTest : public ::testing::Test {
protected:
    // The user volumes of the test's settings record: all different.
    static constexpr int32_t kBgmVolume = 41;
    static constexpr int32_t kVoiceVolume = 57;
    static constexpr int32_t kEffectVolume = 83;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The folder with the engine's files.
    static const std::filesystem::path& Root();
    // The renderer the start-up draws through and the sound system it gives the volumes to; a
    // test may put its own in.
    virtual RecordingOrvel& Orvel() { return m_Orvel; }
    virtual QXSoundSystem& Sound() { return m_Sound; }

    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
    RecordingOrvel m_Orvel;
    QXSoundSystem m_Sound;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
};
