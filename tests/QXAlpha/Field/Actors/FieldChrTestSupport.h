// Field characters under test: a dealer over a block level (or none) and characters whose body
// the tests can read and push.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Field/Actors/QXFChr.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"

class TestChr : public QXFChr {
public:
    TestChr(QXGameObj2* a_pDealer, int32_t a_nChrID, QXGameObj2* a_pParent, int32_t a_nFirstAct = QX_ACT_STAND)
        : QXFChr(a_pDealer, 1, a_nChrID, 0, a_nFirstAct, a_pParent, QXOID_FCHR)
    {}
    // Records what its model sends it.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        Received.push_back({a_nCode, static_cast<int>(a_nA), static_cast<int>(a_nB)});
        pFrom = a_pFrom;
        return QXFChr::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
    }
    std::vector<std::array<int, 3>> Received;
    QXGameObj2* pFrom = nullptr;

    using QXActorObj::m_bGravity;
    using QXActorObj::m_fBounce;
    using QXActorObj::m_fTimeStep;
    using QXActorObj::m_vImpulse;
    using QXActorObj::m_vVelocity;
    using QXFChr::m_nActionTick;
    using QXFChr::m_vLastLocation;
};

class FieldChrTest : public FieldStageTest {
protected:
    static constexpr int32_t kMap = 4;

    void SetUp() override;
    void TearDown() override;

    // The dealer over map kMap of these blocks, or over no ground without blocks.
    TestFldDealer& MakeDealer(const std::vector<datagen::SolidBlock>& a_Blocks = {});
    // A character of the dealer's level, standing at the point.
    TestChr& MakeChr(float a_fX = 0, float a_fY = 0, float a_fZ = 0, int32_t a_nChrID = 0);
    // a_nTicks of the scene's processing.
    void Run(int a_nTicks);

    std::unique_ptr<TestFldDealer> m_pDealer;
};
