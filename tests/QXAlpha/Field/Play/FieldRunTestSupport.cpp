/*
 * Runs the real field job in its own loop while a second job plays the test's script. RunField
 * wraps the script in a ScriptJob, and RunFieldWith registers both jobs and stays in the field's
 * Run until the window closes. A script returning false pushes that close, so one that never does
 * keeps the run going.
 */
#include "tests/QXAlpha/Field/Play/FieldRunTestSupport.h"

#include <utility>

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace {

std::unique_ptr<TempDir> g_pData;

// Ticks beside the field: calls the script with its tick count (from 1) until the script says it
// is done, then closes the window.
class ScriptJob : public QXJob {
public:
    ScriptJob(std::function<bool(int32_t)> a_Script, std::function<void()> a_Close)
        : m_Script(std::move(a_Script)), m_Close(std::move(a_Close))
    {}
    void Tick() override
    {
        // Ticks may still come after the close is pushed; the flag keeps the script and the close
        // from being called again.
        if (m_bDone)
            return;
        // Counted before the call: a script that first returns false on its third call leaves the
        // count at 3.
        if (!m_Script(++m_nTick)) {
            m_bDone = true;
            m_Close();
        }
    }
    int32_t GetTick() const { return m_nTick; }

private:
    std::function<bool(int32_t)> m_Script;
    std::function<void()> m_Close;
    int32_t m_nTick = 0;
    bool m_bDone = false;
};

}  // namespace

void FieldHeadlessTest::SetUpTestSuite()
{
    g_pData = std::make_unique<TempDir>();
    datagen::WriteDemoData(g_pData->Path());
}

void FieldHeadlessTest::TearDownTestSuite()
{
    g_pData.reset();
}

std::filesystem::path FieldHeadlessTest::DataRoot() const
{
    return g_pData->Path();
}

void FieldHeadlessTest::SetUp()
{
    HeadlessGameTest::SetUp();
    // A fatal assertion in the base set-up returns only from that function, so the failure has to
    // be checked before the engine starts.
    if (HasFatalFailure())
        return;
    InitializeEngine();
}

void FieldHeadlessTest::RunFieldWith(QXJob& a_rScript, std::unique_ptr<QXFieldParam> pParam)
{
    QXField field;
    ClearFreeRun();
    QXJob* const hField = g_JobManager.AddJob(33, &field);
    field.Init(datagen::DEMO_FIELD, std::move(pParam));
    QXJob* const hScript = g_JobManager.AddJob(33, &a_rScript);
    field.Run();
    // The field is a local, so its job must be out of the manager before this function returns.
    g_JobManager.RemoveJob(hScript);
    field.Term();
    g_JobManager.RemoveJob(hField);
}

void FieldHeadlessTest::RunField(const std::function<bool(int32_t, QXFldDealer&)>& a_Script,
                                 std::unique_ptr<QXFieldParam> pParam)
{
    // The dealer is looked up afresh each tick and must exist by then, as the pointer is
    // dereferenced unchecked.
    ScriptJob script([&](int32_t a_nTick) { return a_Script(a_nTick, *RunningDealer()); }, [this] { PushClose(); });
    RunFieldWith(script, std::move(pParam));
    m_nScriptTicks = script.GetTick();
}

QXFldDealer* FieldHeadlessTest::RunningDealer()
{
    const QXField* pField = FindRunningJob<QXField>();
    return pField != nullptr ? pField->GetDealer() : nullptr;
}
