// The demo's faces as drawn pictures: each head the mirror image of itself, long hair falling
// beside the cheeks to the shoulders and short hair stopping above the eyes, and the talk face the
// same head risen over a bare band for the name.
#include "tools/datagen/lib/Demo/DemoFaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoModels.h"

namespace {

std::uint32_t Rgb(const datagen::FigureColor& a_Color)
{
    const auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (byte(a_Color[0]) << 16) | (byte(a_Color[1]) << 8) | byte(a_Color[2]);
}

std::uint32_t PixelAt(const datagen::Picture& a_Picture, int a_nX, int a_nY)
{
    const std::uint8_t* p = a_Picture.At(a_nX, a_nY);
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// The looks with faces: the members', the enemies' and the strolling character's.
std::vector<std::pair<std::string, datagen::FigureLook>> FaceLooks()
{
    std::vector<std::pair<std::string, datagen::FigureLook>> looks = {
        {"the enemy", datagen::DemoEnemyLook()}, {"the strolling character", datagen::DemoNpcLook()}};
    for (size_t i = 0; i < datagen::DEMO_PARTY_CHARACTERS.size(); ++i)
        looks.push_back({"member " + std::to_string(i), datagen::DemoMemberLook(i)});
    return looks;
}

TEST(DemoFaces, EachFaceIsItsOwnMirrorImage)
{
    for (const auto& [strWho, look] : FaceLooks()) {
        for (const datagen::Picture& face : {datagen::DemoFacePicture(look), datagen::DemoTalkFacePicture(look)}) {
            SCOPED_TRACE(strWho + ", " + std::to_string(face.nHeight) + " high");
            int nOther = 0;
            for (int y = 0; y < face.nHeight; ++y) {
                for (int x = 0; x < face.nWidth / 2; ++x)
                    nOther += PixelAt(face, x, y) != PixelAt(face, face.nWidth - 1 - x, y) ? 1 : 0;
            }
            EXPECT_EQ(nOther, 0);
        }
    }
}

// On each side of a member's face, beside the skin of the eyes' row, how far down the hair goes:
// long hair to the shoulders' first row, short hair not down to the eyes. Some members wear it long,
// some short.
TEST(DemoFaces, LongHairFallsBesideTheCheeksToTheShouldersAndShortHairStopsAboveTheEyes)
{
    constexpr std::uint32_t kEye = 0x0D0D14;
    int nLong = 0, nShort = 0;
    for (size_t i = 0; i < datagen::DEMO_PARTY_CHARACTERS.size(); ++i) {
        const datagen::FigureLook look = datagen::DemoMemberLook(i);
        (look.bLongHair ? nLong : nShort) += 1;
        const datagen::Picture face = datagen::DemoFacePicture(look);
        SCOPED_TRACE("member " + std::to_string(i));
        int nEyes = -1, nShoulders = -1;
        for (int y = 0; y < face.nHeight; ++y) {
            for (int x = 0; x < face.nWidth; ++x) {
                if (nEyes < 0 && PixelAt(face, x, y) == kEye)
                    nEyes = y;
                if (nShoulders < 0 && PixelAt(face, x, y) == Rgb(look.Top))
                    nShoulders = y;
            }
        }
        ASSERT_GE(nEyes, 0);
        ASSERT_GT(nShoulders, nEyes);
        // The skin's edges on the eyes' row.
        int nLeft = 0;
        while (nLeft < face.nWidth && PixelAt(face, nLeft, nEyes) != Rgb(look.Skin))
            ++nLeft;
        int nRight = face.nWidth - 1;
        while (nRight >= 0 && PixelAt(face, nRight, nEyes) != Rgb(look.Skin))
            --nRight;
        ASSERT_LT(nLeft, nRight);
        for (const auto& [szSide, nFrom, nTo] :
             {std::tuple{"left", 0, nLeft}, std::tuple{"right", nRight + 1, face.nWidth}}) {
            int nLowest = -1;
            for (int y = 0; y < face.nHeight; ++y) {
                for (int x = nFrom; x < nTo; ++x) {
                    if (PixelAt(face, x, y) == Rgb(look.Hair))
                        nLowest = y;
                }
            }
            if (look.bLongHair) {
                EXPECT_EQ(nLowest, nShoulders - 1) << szSide;
            } else {
                EXPECT_LT(nLowest, nEyes) << szSide;
            }
        }
    }
    EXPECT_GT(nLong, 0);
    EXPECT_GT(nShort, 0);
}

// The talk face is the face's head risen by the name's rise, down to where the name's band begins,
// and the band is bare ground for the name its screen writes there.
TEST(DemoFaces, TheTalkFaceIsTheHeadRisenOverABareBand)
{
    for (const auto& [strWho, look] : FaceLooks()) {
        SCOPED_TRACE(strWho);
        const datagen::Picture face = datagen::DemoFacePicture(look);
        const datagen::Picture talk = datagen::DemoTalkFacePicture(look);
        ASSERT_EQ(talk.nWidth, face.nWidth);
        EXPECT_EQ(talk.nHeight, datagen::DEMO_TALK_FACE_HEIGHT);
        EXPECT_EQ(face.nHeight, datagen::DEMO_FACE_HEIGHT);
        int nOther = 0, nBand = 0;
        for (int y = 0; y < talk.nHeight; ++y) {
            for (int x = 0; x < talk.nWidth; ++x) {
                if (y >= datagen::DEMO_FACE_NAME_TOP)
                    nBand += PixelAt(talk, x, y) != datagen::DEMO_FACE_GROUND ? 1 : 0;
                else
                    nOther += PixelAt(talk, x, y) != PixelAt(face, x, y + datagen::DEMO_FACE_NAME_RISE) ? 1 : 0;
            }
        }
        EXPECT_EQ(nOther, 0);
        EXPECT_EQ(nBand, 0);
    }
}

}  // namespace
