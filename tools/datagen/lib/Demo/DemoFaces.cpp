#include "tools/datagen/lib/Demo/DemoFaces.h"

#include <algorithm>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleText.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

// Pictures ("Bgr\%04d.bgr") of the faces: party character i's talk face and turn face, and the
// enemies' face. A character's talk face number is also the number of its talk portrait's picture
// (the talk box shows that picture).
constexpr int kMemberTalkFacePicture = 740, kMemberTurnFacePicture = 760, kEnemyFacePicture = 723,
              kEarlierMemberFacePicture = 724;
// The portrait's head: the face's drawing four times as large, its middle on the portrait's.
constexpr std::int32_t kPortraitScale = 4;

struct Rgb {
    std::uint8_t r, g, b;
};

Rgb ToRgb(const FigureColor& a_Color)
{
    const auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(a_Color[0]), byte(a_Color[1]), byte(a_Color[2])};
}

// Paints the rectangle from (a_nX, a_nY), a_nW by a_nH, opaque.
void Fill(Picture& a_rPicture, std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nW, std::int32_t a_nH, Rgb a_Rgb)
{
    for (std::int32_t y = std::max(a_nY, 0); y < std::min(a_nY + a_nH, a_rPicture.nHeight); ++y) {
        for (std::int32_t x = std::max(a_nX, 0); x < std::min(a_nX + a_nW, a_rPicture.nWidth); ++x) {
            std::uint8_t* p = &a_rPicture.Pixels[(static_cast<size_t>(y) * a_rPicture.nWidth + x) * 4];
            p[0] = a_Rgb.r;
            p[1] = a_Rgb.g;
            p[2] = a_Rgb.b;
            p[3] = 255;
        }
    }
}

// A face's screen showing the picture, which it writes, and more in front of it.
void WriteFace(const std::filesystem::path& a_Root, int a_nScreen, int a_nPicture, const Picture& a_Picture,
               std::vector<ScreenDecoration> a_More = {})
{
    WriteSquarePicture(a_Root, a_nPicture, a_Picture);
    ScreenLayout face;
    face.Size[0] = a_Picture.nWidth;
    face.Size[1] = a_Picture.nHeight;
    face.bRegion = true;
    face.Decorations = {PictureAt(a_nPicture, 0, 0)};
    face.Decorations.insert(face.Decorations.end(), a_More.begin(), a_More.end());
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(face));
}

Rgb ToRgb(std::uint32_t a_nColor)
{
    return {static_cast<std::uint8_t>(a_nColor >> 16), static_cast<std::uint8_t>((a_nColor >> 8) & 0xFF),
            static_cast<std::uint8_t>(a_nColor & 0xFF)};
}

Picture BlankPicture(std::int32_t a_nWidth, std::int32_t a_nHeight)
{
    Picture picture;
    picture.nWidth = a_nWidth;
    picture.nHeight = a_nHeight;
    picture.nDepth = 32;
    picture.Pixels.resize(static_cast<size_t>(a_nWidth) * a_nHeight * 4);
    return picture;
}

// The head of a face box's drawing, a_nScale times as large, its corner at (a_nX, a_nY).
void PaintHead(Picture& a_rPicture, const FigureLook& a_Look, std::int32_t a_nScale, std::int32_t a_nX,
               std::int32_t a_nY)
{
    const auto Part = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Rgb a_Rgb) {
        Fill(a_rPicture, a_nX + x * a_nScale, a_nY + y * a_nScale, w * a_nScale, h * a_nScale, a_Rgb);
    };
    const Rgb skin = ToRgb(a_Look.Skin), top = ToRgb(a_Look.Top), hair = ToRgb(a_Look.Hair);
    // Shoulders and neck below the head, as the figure's blocks stand.
    Part(4, 36, 40, 8, top);
    Part(20, 31, 8, 5, skin);
    // The head, hair over its top and down its sides, and two dark eyes.
    Part(12, 9, 24, 23, skin);
    Part(11, 5, 26, 6, hair);
    if (a_Look.bLongHair) {
        // Down beside the cheeks and on past the neck to the shoulders.
        Part(9, 11, 5, 25, hair);
        Part(34, 11, 5, 25, hair);
    } else {
        Part(11, 11, 3, 8, hair);
        Part(34, 11, 3, 8, hair);
    }
    const Rgb eye{13, 13, 20};
    Part(17, 19, 4, 4, eye);
    Part(27, 19, 4, 4, eye);
    if (a_Look.bHorns) {
        Part(14, 0, 4, 5, hair);
        Part(30, 0, 4, 5, hair);
    }
}

}  // namespace

Picture DemoFacePicture(const FigureLook& a_Look)
{
    Picture picture = BlankPicture(DEMO_FACE_WIDTH, DEMO_FACE_HEIGHT);
    Fill(picture, 0, 0, DEMO_FACE_WIDTH, DEMO_FACE_HEIGHT, ToRgb(DEMO_FACE_GROUND));
    PaintHead(picture, a_Look, 1, 0, 0);
    return picture;
}

Picture DemoTalkFacePicture(const FigureLook& a_Look)
{
    Picture picture = BlankPicture(DEMO_FACE_WIDTH, DEMO_TALK_FACE_HEIGHT);
    const Rgb ground = ToRgb(DEMO_FACE_GROUND);
    Fill(picture, 0, 0, DEMO_FACE_WIDTH, DEMO_TALK_FACE_HEIGHT, ground);
    PaintHead(picture, a_Look, 1, 0, -DEMO_FACE_NAME_RISE);
    Fill(picture, 0, DEMO_FACE_NAME_TOP, DEMO_FACE_WIDTH, DEMO_TALK_FACE_HEIGHT - DEMO_FACE_NAME_TOP, ground);
    return picture;
}

Picture DemoPortraitPicture(const FigureLook& a_Look)
{
    constexpr std::int32_t W = DEMO_PORTRAIT_WIDTH, H = DEMO_PORTRAIT_HEIGHT, R = DEMO_TALK_RIM_WIDTH;
    Picture picture = BlankPicture(W, H);
    Fill(picture, 0, 0, W, H, ToRgb(DEMO_TALK_GROUND));
    // The shoulders down on the bottom rim; the rim goes round over their ends.
    PaintHead(picture, a_Look, kPortraitScale, (W - DEMO_FACE_WIDTH * kPortraitScale) / 2,
              H - R - DEMO_FACE_HEIGHT * kPortraitScale);
    const Rgb rim = ToRgb(DEMO_TALK_RIM);
    Fill(picture, 0, 0, W, R, rim);
    Fill(picture, 0, H - R, W, R, rim);
    Fill(picture, 0, 0, R, H, rim);
    Fill(picture, W - R, 0, R, H, rim);
    return picture;
}

void WriteDemoFaces(const std::filesystem::path& a_Root)
{
    constexpr std::int32_t nNameY = (DEMO_FACE_NAME_TOP + DEMO_TALK_FACE_HEIGHT) / 2;
    for (std::size_t i = 0; i < DEMO_PARTY_CHARACTERS.size(); ++i) {
        const FigureLook look = DemoMemberLook(i);
        const int n = static_cast<int>(i);
        WriteFace(a_Root, DEMO_MEMBER_FACE + n, kMemberTalkFacePicture + n, DemoTalkFacePicture(look),
                  {CentredLabel(a_Root, DEMO_LABEL_NAMES + n, DEMO_PARTY_NAMES[i], DEMO_FACE_WIDTH / 2, nNameY)});
        WriteFace(a_Root, DEMO_MEMBER_TURN_FACE + n, kMemberTurnFacePicture + n, DemoFacePicture(look));
        WriteSquarePicture(a_Root, DEMO_MEMBER_FACE + n, DemoPortraitPicture(look));
    }
    WriteFace(a_Root, DEMO_EARLIER_MEMBER_FACE, kEarlierMemberFacePicture, DemoFacePicture(FigureLook{}));
    WriteSquarePicture(a_Root, DEMO_EARLIER_MEMBER_FACE, DemoPortraitPicture(FigureLook{}));
    WriteFace(a_Root, DEMO_ENEMY_FACE, kEnemyFacePicture, DemoFacePicture(DemoEnemyLook()));
    WriteSquarePicture(a_Root, DEMO_ENEMY_FACE, DemoPortraitPicture(DemoEnemyLook()));
    WriteSquarePicture(a_Root, DEMO_NPC_FACE, DemoPortraitPicture(DemoNpcLook()));
}

}  // namespace datagen
