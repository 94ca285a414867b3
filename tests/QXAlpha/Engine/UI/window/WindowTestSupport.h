// Shared by the window tests: a work root in a temporary folder with screen definitions, colour
// tables and pictures written by the data writers, the object manager over the recording renderer,
// a window system as g_pWindowSystem, and the kernel's input sample set directly per tick.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

#include <gtest/gtest.h>

// Collects the codes windows send it.
class CodeRecorder : public QXGameObj2 {
public:
    struct Code {
        QXGameObj2* pFrom;
        int nCode;
        int nA;
    };
    CodeRecorder() : QXGameObj2(nullptr, 500) {}
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg) override
    {
        m_Codes.push_back({a_pFrom, a_nCode, static_cast<int>(a_nA)});
        return 1;
    }
    // The codes alone, and forgets them.
    std::vector<int> Take();

    std::vector<Code> m_Codes;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteScreen(int a_nScreen, const datagen::ScreenLayout& a_Layout);
    // Colour table a_nTable with corner colours (10 i, 20 i, 30 i) for entry i.
    void WriteColorTable(int a_nTable);
    // A small picture with these rectangles.
    void WritePicture(int a_nPicture, const std::vector<std::array<std::int32_t, 4>>& a_Rects);

    // One input sample: every key up except those given with their counters, pointer at (x, y)
    // after (px, py), wheel notches.
    struct Sample {
        std::vector<std::pair<int, int>> Keys;
        int nX = 0, nY = 0, nPrevX = 0, nPrevY = 0;
        int nWheel = 0;
    };
    static void SetInput(const Sample& a_Sample);

    TempDir m_Temp;
    RecordingOrvel m_Orvel;
    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    CodeRecorder m_Owner;
};
