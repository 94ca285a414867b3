// Shared by the transition tests: the sound kinds' fixture (object manager and sound system on the
// sound library's recording stand-in) with a 320 x 240 screen, colour table 8 with four different
// corner colours, the swing's sound 359, and a tick that processes the mode's tree.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"

class TransitionTest : public SoundKindsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Colour table a_nTable whose entry i is kCorner[i].
    void WriteColorTable(int32_t a_nTable);
    // One tick of the mode: its tree processed.
    void Tick() { m_pRoot->ProcessTree(); }

    static constexpr uint8_t kCorner[4][3] = {{200, 10, 20}, {30, 180, 40}, {50, 60, 170}, {90, 100, 110}};

private:
    ORVCreateInfo m_SavedInfo{};
};
