#include "QXAlpha/Battle/QXBattle.h"

#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Engine/Startup/QXModeFrame.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "platform/pivrel/Exception.h"

QXBattle::QXBattle() = default;

QXBattle::~QXBattle() = default;

void QXBattle::Init(int32_t a_nStage, std::unique_ptr<QXBattleParam> a_pParam)
{
    m_pDealer = std::make_unique<QXBtlDealer>(this, nullptr, -1);
    try {
        m_pDealer->Initialize(a_nStage, a_pParam.get());
    } catch (...) {
        // A stage that cannot be built leaves nothing behind: no world, camera or menu of a battle
        // that never began stays published while the error goes up.
        m_pDealer->Terminate();
        m_pDealer.reset();
        throw;
    }
    a_pParam.reset();
}

void QXBattle::Term()
{
    ASSERT(m_pDealer != NULL);
    m_pDealer->Terminate();
    m_pDealer.reset();
}

void QXBattle::Tick()
{
    m_pDealer->ProcessTree();
}

int32_t QXBattle::Run()
{
    while (!m_pDealer->IsFinished()) {
        if (!QXRunModeFrame(m_pDealer.get()))
            break;
    }
    return 0;
}
