// A texture file read by the engine, uploaded by the driver, drawn on a quad and read back.
#include "DrawFixture.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/cimage/CImageImpl.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

void PutWord(std::vector<uint8_t>& a_Bytes, uint32_t a_nValue, int a_nSize)
{
    for (int i = 0; i < a_nSize; ++i)
        a_Bytes.push_back(static_cast<uint8_t>(a_nValue >> (8 * i)));
}

// A texture file holding an 8 x 8 24-bit Windows bitmap: red on the left half, green on the right.
// (Written here rather than with the data writers, so that this test program loads no more
// libraries than the driver's own tests.)
std::vector<uint8_t> HalfRedHalfGreenTxr()
{
    std::vector<uint8_t> file;
    PutWord(file, CXIMAGE_FORMAT_BMP, 4);
    file.resize(file.size() + 28, 0);
    const uint32_t nPixels = 8 * 8 * 3;
    file.push_back('B');
    file.push_back('M');
    PutWord(file, 14 + 40 + nPixels, 4);
    PutWord(file, 0, 4);
    PutWord(file, 14 + 40, 4);
    for (uint32_t nWord : {40u, 8u, 8u})
        PutWord(file, nWord, 4);
    PutWord(file, 1, 2);
    PutWord(file, 24, 2);
    for (uint32_t nWord : {0u, nPixels, 0u, 0u, 0u, 0u})
        PutWord(file, nWord, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            file.insert(file.end(), {0, uint8_t(x < 4 ? 0 : 255), uint8_t(x < 4 ? 255 : 0)});  // blue, green, red
    return file;
}

}  // namespace

TEST_F(D3DOrvelDrawTest, TextureFileIsDrawnWithItsColours)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("txr_draw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Txrs");
    const std::vector<uint8_t> file = HalfRedHalfGreenTxr();
    std::ofstream(root / "Txrs" / "0031.txr", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const std::string strRoot = root.string() + "/";
    ORVSetRoots("", strRoot.c_str());

    const int nHandle = AddORVTexture(o, 31, 0, 0, nullptr, 8);
    ASSERT_GE(nHandle, 0);
    o->orvSelectTextureUnit(0);
    o->orvEnable(GL_TEXTURE_2D);
    o->orvBindTexture(GL_TEXTURE_2D, GetORVTexture(nHandle)->texname);
    o->orvColor4f(1, 1, 1, 1);
    Quad({20, 20, 100, 100}, 0.5f, true);
    const BackBufferImage image = Read();
    for (int y : {30, 90}) {
        EXPECT_TRUE(ColorNear(image.At(30, y), 0xFFFF0000, 8)) << std::hex << image.At(30, y);
        EXPECT_TRUE(ColorNear(image.At(90, y), 0xFF00FF00, 8)) << std::hex << image.At(90, y);
    }
    EXPECT_TRUE(ColorNear(image.At(10, 10), Pack({64, 128, 192}), 3)) << "outside the quad";
    DeleteORVTexture(o, nHandle);
    std::filesystem::remove_all(root);
}
