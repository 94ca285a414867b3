/*
 * Builds the world in which the sprite-kind tests run: a set file on disk, the tables that load it
 * and a camera to draw with. The fixture extends the sound fixture, whose set-up has to come first
 * because it creates the object manager used here. Tests take a family case, make a parent under
 * the root and drive it with Tick; events in the set then spawn children, which the list helpers
 * find by type id. Tear-down runs the other way, from the sprites to the tables they draw on.
 */
#include "tests/QXAlpha/Engine/Sprites/SpriteKindTestSupport.h"

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"

datagen::ObsSet KindSet()
{
    datagen::ObsSet set;
    // Both limits are highest numbers, not counts: 0 gives one sprite slot and 5 gives six acts.
    set.nSprMax = 0;
    set.nActMax = 5;
    datagen::ObsSprite spr;
    spr.nSlot = 0;
    spr.nFrameMax = 1;
    for (int i = 0; i < 256; ++i) {
        // Red rises while green falls, so no two entries have the same colour and a wrong index
        // shows.
        spr.Palette[3 * i] = static_cast<std::uint8_t>(i);
        spr.Palette[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
        spr.Palette[3 * i + 2] = static_cast<std::uint8_t>(i / 2);
    }
    spr.Frames.push_back(datagen::MakeObsFrame(0, 4, 2, TestIndices(4, 2, 0), -2, -2));
    spr.Frames.push_back(datagen::MakeObsFrame(1, 2, 2, TestIndices(2, 2, 1)));
    set.Sprites.push_back(spr);

    // The arguments are the event code, its tick and its parameters: here sound 2 at tick 2. For
    // the child they are set, act and position.
    const datagen::ObsEvent sound = datagen::MakeObsEvent(QXOBS_EVENT_SOUND, 2, {2});
    const datagen::ObsEvent child = datagen::MakeObsEvent(QXOBS_EVENT_CHILD, 3, {kKindSet, 1, 5, 6, 7});
    datagen::ObsAct act0;
    act0.nNumber = 0;
    act0.nLength = 9;
    act0.Frames = {{0, 0}};
    act0.Timed = {datagen::MakeObsEvent(0, 0, {0, 0}), sound, child};
    datagen::ObsAct act1;
    act1.nNumber = 1;
    act1.nLength = 3;
    act1.Frames = {{0, 1}};
    act1.Timed = {datagen::MakeObsEvent(0, 0, {0, 1})};
    datagen::ObsAct act2;
    act2.nNumber = 2;
    act2.nLength = 9;
    act2.Frames = {{0, 0}};
    // The same events serve as start events. They fire when the act begins, so their ticks 2 and 3
    // play no part here.
    act2.Start = {sound, child, child};
    act2.Timed = {datagen::MakeObsEvent(0, 0, {0, 0})};
    datagen::ObsAct act3;
    act3.nNumber = 3;
    act3.nLength = 2;
    act3.Frames = {{0, 1}};
    // Only the set and the act are given. As the act names itself, each child spawns the next
    // until the nesting limit stops it.
    act3.Start = {datagen::MakeObsEvent(QXOBS_EVENT_CHILD, 0, {kKindSet, 3})};
    act3.Timed = {datagen::MakeObsEvent(0, 0, {0, 1})};
    datagen::ObsAct act4;
    act4.nNumber = 4;
    act4.nLength = 2;
    // Timed stays empty, which is what makes a sprite refuse this act and keep -1 as its current
    // act.
    act4.Frames = {{0, 1}};
    datagen::ObsAct act5 = act1;
    act5.nNumber = 5;
    // The act ends before its first tick, for the test of a child that is over at birth.
    act5.nLength = -1;
    set.Acts = {act0, act1, act2, act3, act4, act5};
    return set;
}

const SpriteFamilyCase& FlatFamily()
{
    // The case is built on the first call, so other files may call this while their own globals
    // are being initialised.
    static const SpriteFamilyCase family{"flat",
                                         [](int32_t a_nAct, QXGameObj2* a_pParent) -> QXVObject* {
                                             return new QXVObsObj(kKindSet, a_nAct, a_pParent, QXOID_VOBSOBJ);
                                         },
                                         QXOID_VOBSCHILDOBJ, QXOID_SND_ONCE};
    return family;
}

const SpriteFamilyCase& FacingFamily()
{
    static const SpriteFamilyCase family{"camera-facing",
                                         [](int32_t a_nAct, QXGameObj2* a_pParent) -> QXVObject* {
                                             return new QXVObs2Obj(kKindSet, a_nAct, a_pParent, QXOID_VOBS2OBJ);
                                         },
                                         QXOID_VOBS2CHILDOBJ, QXOID_SND3_ONCE};
    return family;
}

void SpriteKindsTest::SetUp()
{
    SoundKindsTest::SetUp();
    g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
    g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
    WriteSet(kKindSet, KindSet());
    // Standing at (0, -100, 0) and looking along +y at the origin, z up.
    m_Camera.Set(0, 0, 0, 0, 1, 0, 100);
    g_pCamera = &m_Camera;
}

// The sprites go first, while the sets they hold and the manager still exist. The camera pointer
// is cleared because it refers to a member of this fixture.
void SpriteKindsTest::TearDown()
{
    m_pRoot.reset();
    g_pCamera = nullptr;
    g_pOM->DestroyObjSlotObs2();
    SoundKindsTest::TearDown();
}

void SpriteKindsTest::WriteSet(int a_nID, const datagen::ObsSet& a_Set)
{
    datagen::WriteDataFile(Work(), datagen::OBS_FILE, a_nID, datagen::EncodeObs(a_Set));
}

void SpriteKindsTest::Tick(int a_nTicks)
{
    for (int t = 0; t < a_nTicks; ++t)
        m_pRoot->ProcessTree();
}

int SpriteKindsTest::CountChildren(QXGameObj2* a_pObj, int a_ID)
{
    int nCount = 0;
    for (QXGameObj2* p = a_pObj->m_pChildHead; p != nullptr; p = p->m_pNext)
        nCount += p->m_ID == a_ID ? 1 : 0;
    return nCount;
}

// Returns the first match in list order, or null when there is none; the nesting test relies on
// null to end its walk.
QXGameObj2* SpriteKindsTest::FindChild(QXGameObj2* a_pObj, int a_ID)
{
    for (QXGameObj2* p = a_pObj->m_pChildHead; p != nullptr; p = p->m_pNext)
        if (p->m_ID == a_ID)
            return p;
    return nullptr;
}
