// libFuzzer target: any bytes as a bone-animation file. Reading either gives an animation whose
// bone tree can be walked from bone 0 or throws SystemError; anything else (a crash, a sanitizer
// report, another exception, a leak) is a finding.
#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "platform/pivrel/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path& Root()
{
    static std::filesystem::path root = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kranifuzzXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            std::abort();
        ORVSetRoots("", (strTemplate + "/").c_str());
        return std::filesystem::path(strTemplate);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const std::filesystem::path path = Root() / "fuzz.ani";
    if (std::FILE* pFile = std::fopen(path.c_str(), "wb")) {
        std::fwrite(a_pData, 1, a_nSize, pFile);
        std::fclose(pFile);
    } else {
        std::abort();
    }
    try {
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
    } catch (const SystemError&) {}
    return 0;
}
