/*
 * Adds one short animation to the field stage and writes the same animated box model under each
 * battle mark's number.
 */
#include "tests/QXAlpha/Battle/Level/BattleStageTestSupport.h"

namespace {

constexpr int32_t kAnim = 2;

}  // namespace

void BattleStageTest::SetUp()
{
    FieldStageTest::SetUp();
    WriteAni(kAnim, SlideAni({0, 0}));
    datagen::ModelFile mark = datagen::BoxModel(1, -1);
    mark.Acts.push_back(PlainAct(0, kAnim, 2, 4, 8));
    for (int32_t nModel : kBattleMarkModels)
        WriteModel(nModel, mark);
}
