// A texture file read by the engine, uploaded by the driver, drawn on a quad and read back.
#include "DrawFixture.h"
#include "orvel/ORVELEnums.h"
#include "orvel/ORVFile.h"
#include "orvel/ORVMesh.h"
#include "orvel/ORVTextureLoad.h"
#include "platform/cimage/CImageImpl.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/PictureWriter.h"

#include <filesystem>
#include <fstream>

TEST_F(D3DOrvelDrawTest, TextureFileIsDrawnWithItsColours)
{
    // An 8 x 8 picture: red on the left half, green on the right.
    datagen::Picture picture;
    picture.nWidth = 8;
    picture.nHeight = 8;
    picture.nDepth = 24;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.Pixels.insert(picture.Pixels.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0});
    TempDir root;
    std::filesystem::create_directories(root.Path() / "Txrs");
    const std::vector<uint8_t> file = datagen::WriteTxr(CXIMAGE_FORMAT_BMP, datagen::WriteBmp(picture));
    std::ofstream(root.Path() / "Txrs" / "0031.txr", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const std::string strRoot = root.Path().string() + "/";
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
}
