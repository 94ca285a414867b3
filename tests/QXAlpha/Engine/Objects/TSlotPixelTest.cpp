// An atlas made and filled through the Direct3D driver's renderer object, drawn on a quad and
// read back: a picture uploaded into one slot shows in that slot's part of the texture only.
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/OrvD3DDrv/DrawFixture.h"

namespace {

class TSlotPixelTest : public D3DOrvelDrawTest {
protected:
    void SetUp() override
    {
        D3DOrvelDrawTest::SetUp();
        gOrvel = o;
    }
    void TearDown() override
    {
        gOrvel = nullptr;
        D3DOrvelDrawTest::TearDown();
    }
};

TEST_F(TSlotPixelTest, PictureLandsInItsSlotOnly)
{
    QXTSlotBuffer atlas;
    ASSERT_EQ(atlas.Create(64, 64, 32, 32), 4);
    // Slot 1 is the upper right quarter: a green picture a little smaller than the slot.
    std::vector<uint8_t> green(28 * 28 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    QXSlotTexture* pPicture = QXObjManager::MakeTexture32(28, 28, green.data());
    atlas.Upload(atlas.GetSlotAt(1), pPicture);
    QXObjManager::FreeTexture32(pPicture);

    o->orvSelectTextureUnit(0);
    o->orvEnable(GL_TEXTURE_2D);
    o->orvBindTexture(GL_TEXTURE_2D, static_cast<ORVuint>(atlas.GetTexture()));
    o->orvColor4f(1, 1, 1, 1);
    Quad({0, 0, 128, 128}, 0.5f, true);  // two screen pixels a texel
    const BackBufferImage image = Read();
    // The slot's picture, then its unfilled margin and the other slots: still the cleared black.
    EXPECT_TRUE(ColorNear(image.At(70, 6), 0xFF00FF00)) << std::hex << image.At(70, 6);
    EXPECT_TRUE(ColorNear(image.At(116, 52), 0xFF00FF00)) << std::hex << image.At(116, 52);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{124, 6}, {70, 60}, {20, 20}, {100, 100}, {20, 100}})
        EXPECT_TRUE(ColorNear(image.At(x, y), 0xFF000000)) << x << ", " << y << ": " << std::hex << image.At(x, y);
}

}  // namespace
