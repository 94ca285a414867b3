/*
 * Runs one field as a job by passing its calls on to the dealer it owns. Init must come first,
 * since the frame loop uses the dealer without a check.
 */
#include "QXAlpha/Field/Play/QXField.h"

#include "QXAlpha/Engine/Startup/QXModeFrame.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "platform/pivrel/Exception.h"

QXField::QXField() = default;

QXField::~QXField() = default;

void QXField::Init(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam)
{
    m_pDealer = std::make_unique<QXFldDealer>(this, nullptr, -1);
    m_pDealer->Init(a_nFieldID, std::move(a_pParam));
}

void QXField::Term()
{
    ASSERT(m_pDealer != NULL);
    // The dealer's destructor does not call its Term, so the tear-down has to run here while the
    // object still exists.
    m_pDealer->Term();
    m_pDealer.reset();
}

void QXField::Tick()
{
    m_pDealer->ProcessTree();
}

void QXField::Draw()
{
    QXDrawModeScene(m_pDealer.get());
}

bool QXField::Frame()
{
    return QXRunModeFrame(m_pDealer.get());
}

int32_t QXField::Run()
{
    while (!m_pDealer->IsFinished()) {
        if (!Frame())
            break;
    }
    return 0;
}
