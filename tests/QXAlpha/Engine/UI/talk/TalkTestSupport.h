// Shared by the button and talk-box tests: the window tests' work root, window system and input,
// plus what a talk box reaches for: both font sets (English letters 2 to 8 pixels wide, "e" 8 and
// "d" 7; Korean glyphs 12 x 12), the text and sprite tables with atlases, the "more" marker's sprite set
// 2, and a sound system on the sound library's recording stand-in with sound 89 and voice 3 on disk.
#pragma once

#include <memory>
#include <string>

#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"

constexpr int TALK_VOICE = 3;
constexpr int TALK_CLOSE_SOUND = 89;

class TalkTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls of the sound library's stand-in that start with a_strCall.
    static size_t CountCalls(const std::string& a_strCall);

    std::unique_ptr<QXSoundSystem> m_pSound;
};

// Code page 949 bytes of a UTF-8 text.
std::string Cp949(const std::string& a_strUtf8);
