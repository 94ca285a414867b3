// The demo data beside the program, as the jobs' fixture wrote it (KR_DEMO_DATA_DIR, which the
// program defines), read by the engine layer that runs on the real driver and an offscreen game
// window.
#pragma once

#include <filesystem>

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "tests/QXAlpha/Engine/Startup/HeadlessGameTestSupport.h"

class DemoGameTest : public HeadlessGameTest {
protected:
    explicit DemoGameTest(int a_nClientWidth = kClientWidth, int a_nClientHeight = kClientHeight)
        : HeadlessGameTest(a_nClientWidth, a_nClientHeight)
    {}
    std::filesystem::path DataRoot() const override { return KR_DEMO_DATA_DIR; }
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        if (HasFatalFailure())
            return;
        InitializeEngine();
    }
};
