/*
 * Draws the compass and writes its three screens: the dial, the needle and a small marker. The
 * dial and the needle are painted pixel by pixel into clear 32-bit pictures and stored as Targa
 * backgrounds, while the marker is a plain panel with its own colour table. WriteDemoCompass does
 * it all, storing the pictures and then the screens that refer to them by number. The needle and
 * the marker are centred on their screens' origins, and their depths of 0, -2 and -4 stack them
 * over the dial.
 */
#include "tools/datagen/lib/Demo/DemoCompass.h"

#include <array>
#include <cmath>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

constexpr int kDialPicture = DEMO_LABEL_MENU + 70;
constexpr int kNeedlePicture = DEMO_LABEL_MENU + 71;
constexpr int kMarkerColors = 62;
// The dial's middle in its screen, where the needle turns.
constexpr float kMiddleX = 48.0f, kMiddleY = 47.0f;
// The needle's picture is drawn with its pivot in its middle.
constexpr int kNeedleSide = 64;

using Rgb = std::array<std::uint8_t, 3>;

// Splits 0xRRGGBB by letting each cast keep the low eight bits: 0x40E0FF gives 0x40, 0xE0 and
// 0xFF.
Rgb ToRgb(std::uint32_t a_nColor)
{
    return {static_cast<std::uint8_t>(a_nColor >> 16), static_cast<std::uint8_t>(a_nColor >> 8),
            static_cast<std::uint8_t>(a_nColor)};
}

// A clear square picture of 32-bit pixels.
Picture ClearPicture(int a_nSide)
{
    Picture picture;
    picture.nWidth = a_nSide;
    picture.nHeight = a_nSide;
    picture.nDepth = 32;
    picture.Pixels.assign(static_cast<size_t>(a_nSide) * static_cast<size_t>(a_nSide) * 4, 0);
    return picture;
}

// Replaces the pixel, alpha included, without blending, so whatever is painted last shows. Points
// outside the picture are ignored.
void Paint(Picture& a_rPicture, int a_nX, int a_nY, Rgb a_Color, std::uint8_t a_nAlpha = 255)
{
    if (a_nX < 0 || a_nY < 0 || a_nX >= a_rPicture.nWidth || a_nY >= a_rPicture.nHeight)
        return;
    std::uint8_t* p =
        &a_rPicture.Pixels[(static_cast<size_t>(a_nY) * static_cast<size_t>(a_rPicture.nWidth) + a_nX) * 4];
    p[0] = a_Color[0];
    p[1] = a_Color[1];
    p[2] = a_Color[2];
    p[3] = a_nAlpha;
}

// Stores the picture at its own size without padding, so the sides chosen here, 128 and 64, are
// already powers of two.
void WritePicture(const std::filesystem::path& a_Root, int a_nPicture, const Picture& a_Picture)
{
    WriteDataFile(a_Root, BGR_FILE, a_nPicture, EncodeBgr({}, BGR_TYPE_TGA, WriteTga(a_Picture)));
}

// The dial: a dark round face in a light rim, and a notch of the rim's colour at its top.
Picture DialPicture()
{
    // Only the top-left 96 x 96 is painted, the size of the dial's screen; the rest stays clear.
    Picture picture = ClearPicture(128);
    const Rgb face = ToRgb(DEMO_COMPASS_FACE), rim = ToRgb(DEMO_COMPASS_RIM);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Distances are taken from pixel centres, hence the half. The face reaches 42 pixels
            // out and the rim 46, which stays inside the 96 on all sides of the middle.
            const float fR =
                std::hypot(static_cast<float>(x) + 0.5f - kMiddleX, static_cast<float>(y) + 0.5f - kMiddleY);
            if (fR <= 42.0f)
                Paint(picture, x, y, face, 220);
            else if (fR <= 46.0f)
                Paint(picture, x, y, rim);
        }
    }
    // The notch narrows downwards, from x 43 to 53 in row 4 to the single column 48 in row 13. It
    // comes after the face because it paints over it.
    for (int y = 4; y < 14; ++y)
        for (int x = static_cast<int>(kMiddleX) - (14 - y) / 2; x <= static_cast<int>(kMiddleX) + (14 - y) / 2; ++x)
            Paint(picture, x, y, rim);
    return picture;
}

// The needle about the picture's middle: a red head pointing up, a grey tail, a hub.
Picture NeedlePicture()
{
    Picture picture = ClearPicture(kNeedleSide);
    const int c = kNeedleSide / 2;
    const Rgb head = ToRgb(DEMO_COMPASS_NEEDLE), tail{170, 170, 180}, hub{40, 40, 40};
    for (int y = 0; y < kNeedleSide; ++y) {
        for (int x = 0; x < kNeedleSide; ++x) {
            const int dx = x - c, dy = y - c;
            // The head widens by one pixel to either side for every five rows below its tip: dx
            // must be 0 at dy -30 and may reach 5 at dy -1.
            if (dy >= -30 && dy < 0 && std::abs(dx) * 30 <= (30 + dy) * 6)
                Paint(picture, x, y, head);
            else if (dy >= 0 && dy <= 14 && std::abs(dx) <= 2)
                Paint(picture, x, y, tail);
            // Tested apart from the head and tail and after them, so the hub covers both where
            // they meet.
            if (dx * dx + dy * dy <= 9)
                Paint(picture, x, y, hub);
        }
    }
    return picture;
}

}  // namespace

void WriteDemoCompass(const std::filesystem::path& a_Root)
{
    WritePicture(a_Root, kDialPicture, DialPicture());
    WritePicture(a_Root, kNeedlePicture, NeedlePicture());
    ScreenLayout dial;
    dial.Size[0] = 96;
    dial.Size[1] = 96;
    dial.Decorations = {PictureAt(kDialPicture, 0, 0, 0)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 136, EncodeScreen(dial));
    // In front of the dial, which stands at the same depth.
    ScreenLayout needle;
    needle.Size[0] = 8;
    needle.Size[1] = 40;
    // Shifting the picture by half its side puts the pivot pixel (32, 32) on the screen's origin.
    // A new kNeedleSide keeps that, but the head's and tail's lengths are fixed numbers.
    needle.Decorations = {PictureAt(kNeedlePicture, -kNeedleSide / 2, -kNeedleSide / 2, -2)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 137, EncodeScreen(needle));
    WriteColors(a_Root, kMarkerColors, DEMO_COMPASS_MARKER);
    ScreenLayout marker;
    marker.Size[0] = 8;
    marker.Size[1] = 8;
    // The panel runs from -4 to 4 both ways, so the marker's middle, not its corner, sits on the
    // origin.
    marker.Decorations = {Panel(kMarkerColors, -4, -4, 8, 8, -4)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 138, EncodeScreen(marker));
}

}  // namespace datagen
