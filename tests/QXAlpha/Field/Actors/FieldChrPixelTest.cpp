// A field character in the demo room, drawn by the Direct3D driver's renderer object through the
// level's tree and the render queue, seen straight down, and read back: the character shows where
// its location puts it, and moves there when its location changes.
#include "tests/QXAlpha/Field/Actors/FieldRoomPixelSupport.h"

namespace {

class FieldChrPixelTest : public FieldRoomPixelTest {
protected:
    void Frame(BackBufferImage* a_pImage)
    {
        DrawScene();
        ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), a_pImage));
    }
};

TEST_F(FieldChrPixelTest, TheCharacterShowsWhereItsLocationPutsIt)
{
    const ORVVector3 vHere(60, -40, 0);
    const ORVVector3 vThere(-50, 45, 0);
    BackBufferImage empty;
    Frame(&empty);
    for (const ORVVector3& v : {vHere, vThere})
        ASSERT_FALSE(White(empty.At(PixelX(v.x), PixelY(v.y)))) << std::hex << empty.At(PixelX(v.x), PixelY(v.y));

    m_pDealer->MakeSlots(1);
    QXFChr* pChr = m_pDealer->AddActor(0, 1, 0);
    pChr->SetLocation(vHere.x, vHere.y, vHere.z);
    pChr->TransformTree();
    BackBufferImage image;
    Frame(&image);
    EXPECT_TRUE(White(image.At(PixelX(vHere.x), PixelY(vHere.y))))
        << std::hex << image.At(PixelX(vHere.x), PixelY(vHere.y));
    // Its edges: 8 either way of the location, the floor 4 beyond.
    EXPECT_TRUE(White(image.At(PixelX(vHere.x + 6), PixelY(vHere.y - 6))));
    EXPECT_EQ(image.At(PixelX(vHere.x + 12), PixelY(vHere.y)), empty.At(PixelX(vHere.x + 12), PixelY(vHere.y)));
    EXPECT_EQ(image.At(PixelX(vThere.x), PixelY(vThere.y)), empty.At(PixelX(vThere.x), PixelY(vThere.y)));

    pChr->SetLocation(vThere.x, vThere.y, vThere.z);
    pChr->TransformTree();
    Frame(&image);
    EXPECT_TRUE(White(image.At(PixelX(vThere.x), PixelY(vThere.y))))
        << std::hex << image.At(PixelX(vThere.x), PixelY(vThere.y));
    EXPECT_EQ(image.At(PixelX(vHere.x), PixelY(vHere.y)), empty.At(PixelX(vHere.x), PixelY(vHere.y)));
}

}  // namespace
