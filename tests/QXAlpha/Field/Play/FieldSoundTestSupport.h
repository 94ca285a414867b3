// The field's sounds under test: a field stage with the object manager's sound table and a sound
// system on the sound library's recording stand-in, and a dealer with an environment object whose
// placed sound records and footstep floor the tests set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"

// A placed sound record: kind 11, its sound, positional flag, repeat mode and enabled flag.
struct PlacedSound {
    int32_t nID;
    int32_t nSound;
    int16_t nPositional;
    int16_t nRepeat;
    int16_t nEnabled;
    ORVVector3 vPos{0, 0, 0};
    ORVVector3 vRot{0, 0, 0};
};

class SoundFldDealer : public TestFldDealer {
public:
    SoundFldDealer() : TestFldDealer(-1) { m_pEnvironmentObj = new QXRuleObject(this, 17); }

    // The object records: the sounds, then a record of another kind with id a_nOtherID.
    void SetObjects(const std::vector<PlacedSound>& a_Sounds, int32_t a_nOtherID = -1);
    // One tick of the sounds: the environment's tree (finished sounds give their channel back),
    // then the placed sounds' rules.
    void Tick()
    {
        m_pEnvironmentObj->ProcessTree();
        ProcessSounds();
    }
    QXVObject* Container() const { return m_pEnvironmentObj->GetVObject(); }
    void SetCurFloor(int32_t a_nFloor) { m_nCurFloor = a_nFloor; }
};

class FieldSoundTest : public FieldStageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "SED/%04d.sed": a short tone.
    void WriteSound(int32_t a_nID);
    static size_t CountCalls(const std::string& a_strCall);

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
};
