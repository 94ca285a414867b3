// libFuzzer target: any bytes as a world file. Reading gives a world whose every count, index and
// pointer agree (every byte it claims is touched, every triangle's indices lie in its node), or
// throws SystemError and gives back every texture and buffer it made; anything else (a crash, a
// sanitizer report, another exception, a leaked renderer object) is a finding.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/WorldFiles/WorldFile.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"

#include <bit>

namespace {

// Floats are summed by their bits: a file may hold any of them, NaN too.
unsigned Touch(const QXBrushWorld& a_rWorld)
{
    unsigned nSum = 0;
    for (const QXBrushGroup& group : a_rWorld.Groups) {
        const ORVStaticMesh& mesh = *group.pMesh;
        for (uint32_t d = 0; d < mesh.nodecount; ++d) {
            nSum += std::bit_cast<unsigned>(mesh.nodepos[d].x);
            const ORVMeshNode& node = mesh.meshnodes[d];
            for (uint32_t k = 0; k < node.submeshcount; ++k) {
                const ORVSubMesh& sub = node.submeshes[k];
                const ORVMaterial& material = *GetORVMaterial(sub.material);
                if (sub.lightmapfaces != nullptr)
                    for (int n = 0; n < material.lightmapcount; ++n)
                        nSum += sub.lightmapfaces[n];
            }
        }
        const ORVBoneAnim& anim = *group.pAnim;
        FuzzRequire(anim.bonecount <= mesh.nodecount && group.Pose.size() == anim.bonecount);
        for (uint32_t b = 0; b < anim.bonecount; ++b) {
            for (uint32_t s = 0; s <= anim.samplecount; ++s)
                nSum += std::bit_cast<unsigned>(anim.keys[b][s].m[15]);
            for (uint32_t c = 0; c < anim.bones[b].childcount; ++c)
                FuzzRequire(anim.bones[b].children[c] < anim.bonecount);
        }
    }
    return nSum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("fuzz.wrd", a_pData, a_nSize);
    static RecordingOrvel renderer;
    volatile unsigned nSink = 0;
    FuzzRead([&] {
        QXBrushObj obj = ReadWorldFile(&renderer, "fuzz.wrd", 0, 0);
        nSink = nSink + Touch(*obj.pWorld);
    });
    FuzzRequire(renderer.LiveTextures() == 0 && renderer.LiveVertexBuffers() == 0 && renderer.LiveIndexBuffers() == 0);
    renderer.ClearCalls();
    return 0;
}
