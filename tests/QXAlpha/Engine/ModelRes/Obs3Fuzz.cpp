// libFuzzer target: any bytes as a model file, read through the model kind on the recording
// renderer (any bone-animation number opens one stand-in animation). Reading either gives a record
// that is copied and given back, or throws SystemError; either way no slot, animation reference or
// renderer buffer may be left. Anything else (a crash, a sanitizer report, another exception, a
// leak, an exit) is a finding.
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/ModelRes/AnyAniHook.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Models/AniWriter.h"

namespace {

struct World {
    RecordingOrvel orvel;
    AnyAniHook* pHook = nullptr;

    World()
    {
        datagen::AniFile ani;
        ani.nSamples = 2;
        ani.nFramesPerSample = 4;
        ani.Bones.resize(5);
        for (datagen::AniBone& bone : ani.Bones)
            bone.Poses.assign(3, datagen::AniIdentity());
        datagen::WriteFileBytes(FuzzRoot() / "any.ani", datagen::WriteAni(ani));
        pHook = new AnyAniHook("any.ani");
        gOrvel = &orvel;
        CreateObjManager(nullptr);
        g_pOM->SetTextureLimits(0, 0);
        g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
        // Room for every key a file of the fuzzer's lengths can name.
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 8000);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
    }
};

World& TheWorld()
{
    static World* pWorld = new World();
    return *pWorld;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    World& world = TheWorld();
    WriteFuzzInput("3dOBS/0001.3do", a_pData, a_nSize);
    FuzzRead([] {
        QXObs3Obj* pObj = g_pOM->CreateObs3Obj(1, 0);
        QXObs3Obj* pCopy = g_pOM->CreateObs3Obj(1, 0);
        g_pOM->ReleaseObs3Obj(pCopy);
        g_pOM->ReleaseObs3Obj(pObj);
    });
    FuzzRequire(g_pOM->ObjSlotObs3()->GetUsedCount() == 0 && g_pOM->ObjSlotBoneAnim()->GetUsedCount() == 0 &&
                world.orvel.LiveVertexBuffers() == 0 && world.orvel.LiveIndexBuffers() == 0);
    world.orvel.ClearCalls();  // the call log would only grow
    return 0;
}
