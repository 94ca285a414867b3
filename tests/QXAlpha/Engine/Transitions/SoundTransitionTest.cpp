// The sound transition: the volume percent of music, effects and voices follows its mover tick by
// tick; other kinds are left alone while the fade still takes its ticks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/Transitions/QXSoundTransition.h"
#include "tests/QXAlpha/Engine/Transitions/TransitionTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

using SoundTransitionTest = TransitionTest;

struct FadedKind {
    const char* szName;
    // Makes the object under a_pParent with its volume percent at 80.
    std::function<QXVObject*(QXGameObj2* a_pParent)> Make;
    std::function<int32_t(QXVObject*)> Volume;
};

// a_Args: what the kind's constructor takes before the parent and the type id.
template <class Kind, class... Args>
FadedKind Sample(const char* a_szName, int a_TypeID, Args... a_Args)
{
    return {a_szName,
            [=](QXGameObj2* a_pParent) {
                auto* p = new Kind(a_Args..., a_pParent, a_TypeID);
                p->SetVolume(80);
                return p;
            },
            [](QXVObject* a_p) { return static_cast<Kind*>(a_p)->GetVolume(); }};
}

TEST_F(SoundTransitionTest, EveryKindOfSoundFollowsTheMoverAndTheFadeEndsTheTickAfter)
{
    const std::vector<FadedKind> kinds = {
        Sample<QXVBGMObj>("music", QXOID_BGM, 1, 1),
        Sample<QXVSndObj>("sound", QXOID_SND, 2, 1),
        Sample<QXVSnd3Obj>("positional sound", QXOID_SND3, 2, 1),
        Sample<QXVSndOnceObj>("one-shot sound", QXOID_SND_ONCE, 2, 1, int16_t{-1}),
        Sample<QXVSnd3OnceObj>("one-shot positional sound", QXOID_SND3_ONCE, 2, 1, int16_t{-1}),
        Sample<QXVVocObj>("voice", QXOID_VOC, 3, 1),
    };
    // The faded objects stand outside the ticked tree, so the one-shots stay.
    QXVObject holder(nullptr, 1);
    for (const FadedKind& kind : kinds) {
        QXVObject* pSound = kind.Make(&holder);
        auto* pFade = new QXSoundTransition(pSound, 20, 6, 0.0f, m_pRoot.get(), 300);
        EXPECT_EQ(pFade->GetMover()->GetValue(), ORVVector3(80, 0, 0)) << kind.szName;
        EXPECT_EQ(kind.Volume(pSound), 80) << kind.szName << ": disabled, nothing moved";
        pFade->SetDisableTime(0);
        std::vector<int32_t> volumes;
        for (int i = 0; i < 6; ++i) {
            Tick();
            volumes.push_back(kind.Volume(pSound));
        }
        EXPECT_EQ(volumes, (std::vector<int32_t>{70, 60, 50, 40, 30, 20})) << kind.szName;
        EXPECT_EQ(pFade->IsDone(), 0) << kind.szName;
        Tick();
        EXPECT_EQ(pFade->IsDone(), 1) << kind.szName;
        EXPECT_EQ(pFade->GetPhase(), 1) << kind.szName;
        Tick();
        EXPECT_EQ(kind.Volume(pSound), 20) << kind.szName;
        delete pFade;
        delete pSound;
    }
}

TEST_F(SoundTransitionTest, OtherKindsAreLeftAloneButTheFadeStillTakesItsTicks)
{
    // A movie's type id, and a plain object that merely carries the music kind's type id.
    for (int nType : {350, QXOID_BGM}) {
        QXVObject other(nullptr, nType);
        QXSoundTransition fade(m_pRoot.get(), 300);
        fade.Start(&other, 100, 4, 0.0f);
        EXPECT_EQ(fade.GetMover()->GetValue(), ORVVector3(0, 0, 0)) << "volume 0 for any other kind";
        fade.SetDisableTime(0);
        for (int i = 0; i < 4; ++i) {
            Tick();
            EXPECT_EQ(fade.IsDone(), 0) << nType;
        }
        EXPECT_EQ(fade.GetMover()->GetValue(), ORVVector3(100, 0, 0));
        Tick();
        EXPECT_EQ(fade.IsDone(), 1) << nType;
    }
}

TEST_F(SoundTransitionTest, TheSoundObjectIsRequiredAndNotOwned)
{
    EXPECT_EQ(FailedAssertion([&] { QXSoundTransition(nullptr, 0, 5, 0.0f, m_pRoot.get(), 300); }),
              "a_pSndObj != NULL");
    QXSoundTransition fade(m_pRoot.get(), 300);
    EXPECT_EQ(fade.GetSoundObject(), nullptr);
    EXPECT_EQ(fade.GetMover()->m_ID, QXOID_TRANSITION_MOVER);
    EXPECT_EQ(FailedAssertion([&] { fade.Start(nullptr, 0, 5, 0.0f); }), "m_pSndObject != NULL");

    // The object outlives the transition that faded it.
    auto pMusic = std::make_unique<QXVBGMObj>(1, 1, nullptr, QXOID_BGM);
    {
        QXSoundTransition owner(pMusic.get(), 0, 5, 0.0f, m_pRoot.get(), 300);
        EXPECT_EQ(owner.GetSoundObject(), pMusic.get());
    }
    pMusic->SetVolume(33);
    EXPECT_EQ(pMusic->GetVolume(), 33);
}

}  // namespace
