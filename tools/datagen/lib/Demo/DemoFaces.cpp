#include "tools/datagen/lib/Demo/DemoFaces.h"

#include <algorithm>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleText.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

// Pictures ("Bgr\%04d.bgr") of the members' and the enemies' faces.
constexpr int kMemberFacePicture = 720, kEnemyFacePicture = 721;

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

void WriteFace(const std::filesystem::path& a_Root, int a_nScreen, int a_nPicture, const FigureLook& a_Look)
{
    WriteSquarePicture(a_Root, a_nPicture, DemoFacePicture(a_Look));
    ScreenLayout face;
    face.Size[0] = DEMO_FACE_WIDTH;
    face.Size[1] = DEMO_FACE_HEIGHT;
    face.bRegion = true;
    face.Decorations = {PictureAt(a_nPicture, 0, 0)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(face));
}

}  // namespace

Picture DemoFacePicture(const FigureLook& a_Look)
{
    Picture picture;
    picture.nWidth = DEMO_FACE_WIDTH;
    picture.nHeight = DEMO_FACE_HEIGHT;
    picture.nDepth = 32;
    picture.Pixels.resize(static_cast<size_t>(DEMO_FACE_WIDTH) * DEMO_FACE_HEIGHT * 4);
    Fill(picture, 0, 0, DEMO_FACE_WIDTH, DEMO_FACE_HEIGHT,
         {static_cast<std::uint8_t>(DEMO_FACE_GROUND >> 16), static_cast<std::uint8_t>((DEMO_FACE_GROUND >> 8) & 0xFF),
          static_cast<std::uint8_t>(DEMO_FACE_GROUND & 0xFF)});
    const Rgb skin = ToRgb(a_Look.Skin), top = ToRgb(a_Look.Top), hair = ToRgb(a_Look.Hair);
    // Shoulders and neck below the head, as the figure's blocks stand.
    Fill(picture, 4, 36, 40, 8, top);
    Fill(picture, 20, 31, 8, 5, skin);
    // The head, hair over its top and down its sides, and two dark eyes.
    Fill(picture, 12, 9, 24, 23, skin);
    Fill(picture, 11, 5, 26, 6, hair);
    Fill(picture, 11, 11, 3, 8, hair);
    Fill(picture, 34, 11, 3, 8, hair);
    const Rgb eye{13, 13, 20};
    Fill(picture, 17, 19, 4, 4, eye);
    Fill(picture, 27, 19, 4, 4, eye);
    if (a_Look.bHorns) {
        Fill(picture, 14, 0, 4, 5, hair);
        Fill(picture, 30, 0, 4, 5, hair);
    }
    return picture;
}

void WriteDemoFaces(const std::filesystem::path& a_Root)
{
    WriteFace(a_Root, DEMO_MEMBER_FACE, kMemberFacePicture, FigureLook{});
    WriteFace(a_Root, DEMO_ENEMY_FACE, kEnemyFacePicture, DemoEnemyLook());
}

}  // namespace datagen
