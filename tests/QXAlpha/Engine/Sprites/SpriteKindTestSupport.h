// Shared by the sprite-kind tests: the sound kinds' set-up (object manager, sound system on the
// sound library's recording stand-in, sound 2 on disk, a root object) plus the sprite-set table,
// texture slot atlases, a camera, and the sets their acts spawn from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"
#include "tools/datagen/lib/Models/ObsWriter.h"

// Set 30, sprite slot 0 with frames 0 (4 x 2, hot spot (-2, -2)) and 1 (2 x 2):
// act 0 (last tick 9): frame 0 at tick 0, a sound (sound 2) at tick 2, a child (set 30, act 1, at
//   (5, 6, 7)) at tick 3;
// act 1 (last tick 3): frame 1 at tick 0;
// act 2 (last tick 9): start events: a sound and two children of act 1; frame 0 at tick 0;
// act 3 (last tick 2): a start event spawning set 30's act 3 again, frame 1 at tick 0;
// act 4: no timed events (refused);
// act 5: as act 1, but its last tick is -1.
datagen::ObsSet KindSet();
constexpr int kKindSet = 30;

// Which family a test runs on: the parent's kind and what its events spawn.
struct SpriteFamilyCase {
    const char* szName;
    std::function<QXVObject*(int32_t a_nAct, QXGameObj2* a_pParent)> Make;
    int nChildType;
    int nSoundType;
};
const SpriteFamilyCase& FlatFamily();
const SpriteFamilyCase& FacingFamily();

class SpriteKindsTest : public SoundKindsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void WriteSet(int a_nID, const datagen::ObsSet& a_Set);
    // Processes the root's tree a_nTicks times.
    void Tick(int a_nTicks = 1);
    // The children of a_pObj with that type id.
    static int CountChildren(QXGameObj2* a_pObj, int a_ID);
    static QXGameObj2* FindChild(QXGameObj2* a_pObj, int a_ID);

    QXCamera m_Camera{nullptr};
};
