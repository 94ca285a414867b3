// Job 31 run headless as the program runs it: the Direct3D driver on an offscreen game window, the
// engine layer over the demo data set written once per suite, and the demo field entered as a new
// game (or as a parameter says) with a script job ticking beside it, which puts the player's keys
// and mouse into the window layer's event queue and closes the window when it is done.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJob.h"
#include "tests/QXAlpha/Engine/Startup/HeadlessGameTestSupport.h"

class FieldHeadlessTest : public HeadlessGameTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    std::filesystem::path DataRoot() const override;
    void SetUp() override;

    // The field job as its entry runs it, with the script job registered beside it, until the
    // window closes. Without a parameter the field is entered as a new game.
    void RunFieldWith(QXJob& a_rScript, std::unique_ptr<QXFieldParam> pParam = std::make_unique<QXFieldParam>());
    // The same with a script that sees the field's dealer and its own tick count (from 1) and says
    // whether it goes on; the window closes when it does not.
    void RunField(const std::function<bool(int32_t, QXFldDealer&)>& a_Script,
                  std::unique_ptr<QXFieldParam> pParam = std::make_unique<QXFieldParam>());

    // The dealer of the field job running now, or null.
    static QXFldDealer* RunningDealer();

    int32_t m_nScriptTicks = 0;
};
