// A battle map's stage for the battle tests: the field tests' stage (object manager on the recording
// renderer, test characters, block levels) with the models that mark range areas and turns.
#pragma once

#include <cstdint>

#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"

// Every model a range area or a battle character's mark may show.
constexpr int32_t kBattleMarkModels[] = {331, 335, 337, 338, 347, 348, 349, 350};

class BattleStageTest : public FieldStageTest {
protected:
    void SetUp() override;
};
