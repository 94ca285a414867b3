// The demo room's floor drawn by the Direct3D driver's renderer object with its light map: the
// scene and atlas generated as the data set makes them, the atlas bound to the scene's mesh
// records, its pages uploaded as textures, each face drawn with its page and light-map
// coordinates, and the back buffer read back.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/LightMapTextures.h"
#include "QXAlpha/Engine/LightMaps/SceneLightMaps.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/World/LightMapRoom.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The floor's 400 x 400 units on a 200 x 200 pixel square from (60, 20), y growing down the screen.
constexpr float kLeft = 60, kTop = 20, kScale = 0.5f;

float PixelX(float a_fX)
{
    return kLeft + (a_fX + datagen::kRoomHalf) * kScale;
}

float PixelY(float a_fY)
{
    return kTop + (a_fY + datagen::kRoomHalf) * kScale;
}

uint8_t Channel(uint32_t a_dwColor, int a_nShift)
{
    return static_cast<uint8_t>(a_dwColor >> a_nShift);
}

class LightMapPixelTest : public D3DOrvelTest {};

TEST_F(LightMapPixelTest, TheRoomsFloorShowsEachLampsSpotAndNoDarkCorner)
{
    TempDir temp;
    const std::string strScene = (temp.Path() / "Map" / "0001.orv").string();
    datagen::WriteLightMapRoom(temp.Path() / "Map" / "0001.orv");
    const std::unique_ptr<MAXScene> pScene = LoadMAXScene(strScene.c_str());
    int nPages = 0;
    QXLightMapPage* pPages = BuildSceneLightMaps(pScene.get(), strScene.c_str(), &nPages);
    ASSERT_NE(pPages, nullptr);

    ORVEL* o = MakeOrvel(16);
    ASSERT_NE(o, nullptr);
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    o->orvClearColor(0, 0, 1, 1);
    o->orvClearDepth(1.0);
    o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    o->orvDisable(GL_CULL_FACE);
    o->orvDisable(GL_LIGHTING);
    o->orvSelectTextureUnit(0);
    o->orvEnable(GL_TEXTURE_2D);
    o->orvColor4f(1, 1, 1, 1);
    std::vector<ORVuint> names = UploadLightMapPages(o, pPages, nPages);

    const MAXMesh& floor = *static_cast<MAXMesh*>(pScene->GetNode("Floor"));
    ASSERT_NE(floor.lightmapindices, nullptr);
    for (int32_t f = 0; f < floor.numfaces; ++f) {
        const int32_t nPage = floor.lightmapindices[f];
        ASSERT_TRUE(nPage >= 0 && nPage < nPages) << f;
        o->orvBindTexture(GL_TEXTURE_2D, names[static_cast<size_t>(nPage)]);
        o->orvBegin(GL_TRIANGLES);
        for (int c = 0; c < 3; ++c) {
            const ORVVector3& p = floor.vertexlist[floor.facelist[f].v[c]];
            const MAXTexVertex& uv = floor.lightmapcoords[3 * f + c];
            o->orvTexCoord2f(uv.u, uv.v);
            o->orvVertex3f(2.0f * PixelX(p.x) / kClientWidth - 1.0f, 1.0f - 2.0f * PixelY(p.y) / kClientHeight, 0.5f);
        }
        o->orvEnd();
    }
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(o, &image));

    // Under the warm lamp (-100, -100): as the page's texel there; under the cool lamp (100, 100)
    // its colour; each corner of the floor lit well over the ambient light; the warm light giving
    // way to the cool one between the lamps; blue background off the floor.
    const QXLightMapPage& rFloorPage = pPages[floor.lightmapindices[0]];
    const uint8_t* pSpotTexel = rFloorPage.pTexels + 3 * (8 + rFloorPage.nSide * 8);
    const uint32_t dwSpot = image.At(static_cast<int>(PixelX(-100)), static_cast<int>(PixelY(-100)));
    EXPECT_TRUE(ColorNear(dwSpot, 0xFF000000u | pSpotTexel[0] << 16 | pSpotTexel[1] << 8 | pSpotTexel[2], 16))
        << std::hex << dwSpot;
    EXPECT_GT(Channel(dwSpot, 16), 140);
    EXPECT_GT(Channel(dwSpot, 16), Channel(dwSpot, 0));
    const uint32_t dwCool = image.At(static_cast<int>(PixelX(100)), static_cast<int>(PixelY(100)));
    EXPECT_GT(Channel(dwCool, 0), 140) << std::hex << dwCool;
    EXPECT_GT(Channel(dwCool, 0), Channel(dwCool, 16)) << std::hex << dwCool;
    for (const float fX : {-190.0f, 190.0f}) {
        for (const float fY : {-190.0f, 190.0f}) {
            const uint32_t dwCorner = image.At(static_cast<int>(PixelX(fX)), static_cast<int>(PixelY(fY)));
            EXPECT_GE(std::max({Channel(dwCorner, 16), Channel(dwCorner, 8), Channel(dwCorner, 0)}), 60)
                << fX << ", " << fY << ": " << std::hex << dwCorner;
        }
    }
    int nLast = 256;
    for (float t : {-100.0f, -40.0f, 40.0f, 100.0f}) {
        const uint32_t dw = image.At(static_cast<int>(PixelX(t)), static_cast<int>(PixelY(t)));
        const int nWarmth = Channel(dw, 16) - Channel(dw, 0);
        EXPECT_LT(nWarmth, nLast) << t;
        nLast = nWarmth;
    }
    EXPECT_TRUE(ColorNear(image.At(20, 120), 0xFF0000FF, 8)) << std::hex << image.At(20, 120);

    DeleteLightMapTextures(o, names);
    FreeSceneLightMaps(pScene.get(), pPages, nPages);
}

}  // namespace
