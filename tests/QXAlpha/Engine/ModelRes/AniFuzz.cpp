// libFuzzer target: any bytes as a bone-animation file. Reading either gives an animation whose
// bone tree can be walked from bone 0 or throws SystemError; anything else (a crash, a sanitizer
// report, another exception, a leak) is a finding.
#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "tests/support/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("fuzz.ani", a_pData, a_nSize);
    FuzzRead([] {
        CFILE* pFile = Cfopen("fuzz.ani", "rb");
        ORVBoneAnim* pAnim = nullptr;
        try {
            pAnim = QXReadBoneAnim(pFile);
        } catch (...) {
            Cfclose(pFile);
            throw;
        }
        Cfclose(pFile);
        if (pAnim->bonecount > 0) {
            std::vector<ORVMatrix> pose(pAnim->bonecount);
            for (uint32_t b = 0; b < pAnim->bonecount; ++b)
                pose[b] = pAnim->keys[b][pAnim->samplecount];
            MakeAbsoluteMatrix(pAnim->bones, 0, pose.data(), nullptr, pAnim->bonecount);
        }
        QXFreeBoneAnim(pAnim);
    });
    return 0;
}
