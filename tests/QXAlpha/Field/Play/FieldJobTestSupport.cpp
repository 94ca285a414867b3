/*
 * Sets up and tears down a field by hand, without the job's own loop. The demo files are written
 * once per suite, the engine starts anew for each test, and the test itself moves the field on
 * through Tick. Enter must come before Tick or Leave, which use the dealer unchecked. A test may
 * enter several fields in turn, with a Leave between them so that each dealer gets its Term.
 */
#include "tests/QXAlpha/Field/Play/FieldJobTestSupport.h"

#include <cstdlib>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

void FieldJobTest::SetUpTestSuite()
{
    EngineTest::SetUpTestSuite();
    datagen::WriteDemoRoom(Root());
    datagen::WriteDemoWorld(Root());
    datagen::WriteDemoModels(Root());
    datagen::WriteDemoField(Root());
}

void FieldJobTest::SetUp()
{
    EngineTest::SetUp();
    // Set before the engine starts; the 1 replaces a value already in the environment.
    setenv("XDG_CONFIG_HOME", m_Store.Path().c_str(), 1);
    InitializeEngine();
}

void FieldJobTest::TearDown()
{
    // A test that called Leave itself has left the pointer null, so Term is not run twice.
    if (m_pDealer != nullptr)
        Leave();
    unsetenv("XDG_CONFIG_HOME");
    EngineTest::TearDown();
}

std::unique_ptr<QXFieldParam> FieldJobTest::Param(int32_t a_nKind, int32_t a_nValue)
{
    auto pParam = std::make_unique<QXFieldParam>();
    pParam->nKind = a_nKind;
    pParam->nValue = a_nValue;
    return pParam;
}

void FieldJobTest::WriteField(int32_t a_nFieldID, const datagen::FieldDesc& a_rField)
{
    datagen::WriteDataFile(Root(), datagen::FIELD_FILE, a_nFieldID, datagen::EncodeField(a_rField));
}

QXFldDealer& FieldJobTest::Enter(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam)
{
    m_pDealer = std::make_unique<QXFldDealer>(nullptr, nullptr, -1);
    m_pDealer->Init(a_nFieldID, std::move(a_pParam));
    return *m_pDealer;
}

void FieldJobTest::Leave()
{
    m_pDealer->Term();
    m_pDealer.reset();
}

void FieldJobTest::Tick(int32_t a_nTicks)
{
    for (int32_t i = 0; i < a_nTicks; ++i)
        m_pDealer->ProcessTree();
}

PendingJob TakePending()
{
    PendingJob job;
    g_JobManager.TakeNextJob(&job.nJob, &job.nNumber, &job.pParam);
    return job;
}
