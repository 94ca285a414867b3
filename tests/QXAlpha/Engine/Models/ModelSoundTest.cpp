// The sounds a model's acts start: positional one-shot sounds of the model kinds, against the sound
// library's recording stand-in, that end when they finish or when the model's act changes.
#include <gtest/gtest.h>

#include <functional>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

constexpr int kModel = 1;
constexpr int kAnim = 1;
constexpr int kSound = 5;

class ModelSoundTest : public SoundKindsTest {
protected:
    void SetUp() override
    {
        SoundKindsTest::SetUp();
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
        SetDynamicMode(0);
        QXObs3::SetDefaultBlend();
        ORVClearRender();
        WriteSound(kSound, datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 330.0, 0.5), 1, 22050));
        WriteLoose(Work(), AniFileName(kAnim), datagen::WriteAni(SlideAni({0, 10, 20})));
        // Act 100: a sound at key 1 (frame 4); act 200: a sound when it starts; act 300: none.
        // The sound number is the first parameter; the others hold numbers of no sound.
        datagen::ModelFile file = CubeModel(1);
        datagen::ModelAct act = PlainAct(100, kAnim, 3, 4, 12);
        act.Events = {Event(1, 10, {kSound, 7, 9})};
        file.Acts.push_back(act);
        act = PlainAct(200, kAnim, 3, 4, 12);
        act.Events = {Event(-1, 10, {kSound, 7, 9})};
        file.Acts.push_back(act);
        file.Acts.push_back(PlainAct(300, kAnim, 3, 4, 12));
        WriteLoose(Work(), ModelFileName(kModel), datagen::WriteModel(file));
    }
    void TearDown() override
    {
        m_pRoot.reset();
        g_pOM->DestroyObjSlotObs3();
        g_pOM->DestroyObjSlotBoneAnim();
        ORVClearRender();
        QXObs3::SetDefaultBlend();
        SoundKindsTest::TearDown();
    }
    static std::vector<QXVSnd3OnceObj*> Sounds(QXGameObj2& a_rObj)
    {
        std::vector<QXVSnd3OnceObj*> out;
        for (QXGameObj2* p = a_rObj.m_pChildHead; p != nullptr; p = p->m_pNext)
            if (p->m_ID == QXOID_SND3_ONCE)
                out.push_back(dynamic_cast<QXVSnd3OnceObj*>(p));
        return out;
    }
};

// The model kinds, each made playing a_nAct under a_pParent.
struct ModelKindCase {
    const char* szName;
    std::function<QXVObs3Obj*(int32_t a_nAct, QXGameObj2* a_pParent)> Make;
};

const ModelKindCase kKinds[] = {
    {"model",
     [](int32_t a_nAct, QXGameObj2* a_pParent) -> QXVObs3Obj* {
         return new QXVObs3Obj(kModel, a_nAct, a_pParent, QXOID_VOBS3);
     }},
    {"attached model",
     [](int32_t a_nAct, QXGameObj2* a_pParent) -> QXVObs3Obj* {
         ORVMatrix attach;
         attach.SetIdentity();
         return new QXVObs3ChildObj(kModel, a_nAct, -1, -1, attach, 1, a_pParent, QXOID_VOBS3_CHILD);
     }},
    {"counted model",
     [](int32_t a_nAct, QXGameObj2* a_pParent) -> QXVObs3Obj* {
         return new QXVObs3CountObj(kModel, a_nAct, -1, a_pParent, QXOID_VOBS3_COUNT);
     }},
};

// The stand-in's sample status is "done" while a sound starts (a channel is free) and "playing"
// while a started one plays.
TEST_F(ModelSoundTest, AKeySoundEventPlaysTheSoundOnceAtItsKey)
{
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);  // frame 0
    for (int i = 0; i < 3; ++i)
        model.Process();  // frames 1 to 3
    EXPECT_TRUE(Sounds(model).empty());
    model.Process();  // frame 4: key 1
    const std::vector<QXVSnd3OnceObj*> sounds = Sounds(model);
    ASSERT_EQ(sounds.size(), 1u);
    QXVSnd3OnceObj* pSound = sounds[0];
    EXPECT_EQ(pSound->m_pSndObj->nKey, kSound);
    EXPECT_EQ(pSound->GetLoopCount(), 1);
    EXPECT_EQ(pSound->GetAct(), 100);
    EXPECT_EQ(pSound->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 1u);
    EXPECT_EQ(LastValue("AIL_set_3D_sample_loop_count"), 1);
    g_Fake.nSampleStatus = SMP_PLAYING;

    // While it plays, the act going on keeps it; once the sample is done it goes.
    for (int i = 0; i < 3; ++i)
        model.ProcessTree();
    EXPECT_EQ(Sounds(model).size(), 1u);
    g_Fake.nSampleStatus = SMP_DONE;
    model.ProcessTree();
    EXPECT_TRUE(Sounds(model).empty());
}

// The event is the visual object's to answer, but it does not count as handled.
TEST_F(ModelSoundTest, ASoundEventIsNotReportedHandled)
{
    QXVObs3Obj model(kModel, 300, m_pRoot.get(), QXOID_VOBS3);
    OBS_SEQ_COMMAND cmd{};
    cmd.m_nType = 10;
    cmd.m_Param[0] = kSound;
    EXPECT_EQ(model.OnActEvent(&cmd, 1), 0);
    ASSERT_EQ(Sounds(model).size(), 1u);
    EXPECT_EQ(Sounds(model)[0]->GetLoopCount(), 0);
    EXPECT_EQ(Sounds(model)[0]->GetAct(), 300);
}

// A start event's sound repeats (loop count 0) over every pass of the act and ends at the first
// tick after the model's act changes, on each model kind.
TEST_F(ModelSoundTest, AStartSoundRepeatsUntilTheModelsActChanges)
{
    for (const ModelKindCase& kind : kKinds) {
        QXVObs3Obj* pModel = kind.Make(200, m_pRoot.get());
        g_Fake.nSampleStatus = SMP_PLAYING;
        std::vector<QXVSnd3OnceObj*> sounds = Sounds(*pModel);
        ASSERT_EQ(sounds.size(), 1u) << kind.szName;
        EXPECT_EQ(sounds[0]->GetLoopCount(), 0) << kind.szName;
        EXPECT_EQ(sounds[0]->GetAct(), 200) << kind.szName;
        for (int i = 0; i < 30; ++i)
            m_pRoot->ProcessTree();  // two and a half passes of the act
        EXPECT_EQ(pModel->GetAct(), 200) << kind.szName;
        EXPECT_EQ(Sounds(*pModel).size(), 1u) << kind.szName << ": started once, still playing";

        pModel->SetAct(300);
        EXPECT_EQ(Sounds(*pModel).size(), 1u) << kind.szName << ": until the sound's next tick";
        m_pRoot->ProcessTree();
        EXPECT_TRUE(Sounds(*pModel).empty()) << kind.szName;
        delete pModel;
        g_Fake.nSampleStatus = SMP_DONE;
    }
}

}  // namespace
