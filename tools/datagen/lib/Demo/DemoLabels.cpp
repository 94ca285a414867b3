/*
 * Turns a text into a picture file and the decoration that shows it, and builds one-panel screens
 * around such a label. Measuring and drawing share one font set and one conversion to code page
 * 949, so centring fits the drawn text. Label also notes each text in a process-wide record.
 */
#include "tools/datagen/lib/Demo/DemoLabels.h"

#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

std::map<int, std::string>& LabelRecord()
{
    // Made on first use and kept; WrittenDemoLabels returns this same map, so a reference taken
    // early also sees later labels.
    static std::map<int, std::string> s_Labels;
    return s_Labels;
}

}  // namespace

const GameFonts& DemoFonts()
{
    static const GameFonts fonts = RasteriseFonts(DEFAULT_FONT_FACE, 16);
    return fonts;
}

LabelSize DemoLabelSize(std::string_view a_strUtf8)
{
    return MeasureLabel(DemoFonts(), Utf8ToCp949(a_strUtf8));
}

const std::map<int, std::string>& WrittenDemoLabels()
{
    return LabelRecord();
}

ScreenDecoration Label(const std::filesystem::path& a_Root, int a_nPicture, std::string_view a_strUtf8,
                       std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nDepth, std::array<std::uint8_t, 3> a_Color)
{
    const Picture picture = DrawLabel(DemoFonts(), Utf8ToCp949(a_strUtf8), a_Color);
    WriteDataFile(a_Root, BGR_FILE, a_nPicture, EncodeBgr({}, BGR_TYPE_TGA, WriteTga(picture)));
    // A second label under the same number replaces the text here, so labels sharing a number need
    // the same text.
    LabelRecord()[a_nPicture] = std::string(a_strUtf8);
    return PictureAt(a_nPicture, a_nX, a_nY, a_nDepth);
}

ScreenDecoration CentredLabel(const std::filesystem::path& a_Root, int a_nPicture, std::string_view a_strUtf8,
                              std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nDepth,
                              std::array<std::uint8_t, 3> a_Color)
{
    const LabelSize size = DemoLabelSize(a_strUtf8);
    // Halves round down: a 41 x 16 text centred at (59, 12) starts at (39, 4).
    return Label(a_Root, a_nPicture, a_strUtf8, a_nX - size.nWidth / 2, a_nY - size.nHeight / 2, a_nDepth, a_Color);
}

void WriteLabelledPanelScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nColors, std::int32_t a_nWidth,
                              std::int32_t a_nHeight, int a_nPicture, std::string_view a_strUtf8, bool a_bRegion,
                              std::int32_t a_nGap)
{
    ScreenLayout layout;
    layout.Size[0] = a_nWidth;
    layout.Size[1] = a_nHeight;
    layout.bRegion = a_bRegion;
    // Only the panel shrinks, not the screen: height 24 with gap 4 gives a 20-high panel and a
    // label centred at 10.
    const std::int32_t nPanelHeight = a_nHeight - a_nGap;
    layout.Decorations = {Panel(a_nColors, 0, 0, a_nWidth, nPanelHeight),
                          CentredLabel(a_Root, a_nPicture, a_strUtf8, a_nWidth / 2, nPanelHeight / 2)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(layout));
}

}  // namespace datagen
