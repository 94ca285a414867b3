// The field on the whole engine layer over the demo data set (the demo room as field 651), on the
// recording renderer: a dealer set up and torn down as the field's job does, with saves in a
// settings folder of the test's own.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "tests/QXAlpha/Field/Play/EncounterPathSeed.h"
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Field/FieldWriter.h"

class FieldJobTest : public EngineTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<QXFieldParam> Param(int32_t a_nKind, int32_t a_nValue = 0);
    // Field a_nFieldID written from a_rField into the data folder.
    static void WriteField(int32_t a_nFieldID, const datagen::FieldDesc& a_rField);
    // A dealer with the field set up; torn down by TearDown unless the test did.
    QXFldDealer& Enter(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam);
    void Leave();
    // a_nTicks ticks of the dealer's tree.
    void Tick(int32_t a_nTicks);

    std::unique_ptr<QXFldDealer> m_pDealer;
    TempDir m_Store;  // XDG_CONFIG_HOME: where the saves go
};

// The pending job, taken: its id, number and parameter (owned by the caller).
struct PendingJob {
    int32_t nJob = 0;
    int32_t nNumber = 0;
    void* pParam = nullptr;
};
PendingJob TakePending();
