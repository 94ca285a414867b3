// Labels on the demo's screens: text in the game's language drawn with the demo font (font set 0,
// the one the game selects) into pictures that a screen shows as decorations in front of its
// panels. To label a screen:
//   WriteLabelledPanelScreen(root, 225, colors, 118, 24, DEMO_LABEL_TITLE + 0, "새 게임");
//       a button, an entry or a tab: a panel with its label in the middle;
//   layout.Decorations.push_back(Label(root, DEMO_LABEL_MENU + 7, "음악", 10, 68));
//       a label anywhere on a screen, its text's top-left corner at (10, 68);
//   CentredLabel(root, picture, "예", x, y) the same with the text's middle at (x, y).
// Each label is the picture of its own number ("Bgr\%04d.bgr"); screens that show the same text (a
// button and its hover screen) share one. Texts are UTF-8 here and stored in code page 949.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Media/LabelPicture.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace datagen {

// Picture numbers of the labels, a range for each part of the demo.
constexpr int DEMO_LABEL_TITLE = 1000;   // 1000 to 1019: the title, the slot lists and their box
constexpr int DEMO_LABEL_MENU = 1020;    // 1020 to 1099: the field menu and the compass
constexpr int DEMO_LABEL_BATTLE = 1100;  // 1100 to 1199: the battle
constexpr int DEMO_LABEL_NAMES = 1200;   // 1200 to 1207: the party characters' names on their faces
// White: what a player reads on every panel of the demo.
constexpr std::array<std::uint8_t, 3> DEMO_LABEL_COLOR = {255, 255, 255};

// Font set 0 of the demo set, rasterised once.
const GameFonts& DemoFonts();
// The size of a label's text in pixels.
LabelSize DemoLabelSize(std::string_view a_strUtf8);
// The labels this process has written, by picture number, with their texts (UTF-8): the list the
// checks that read every label back go through.
const std::map<int, std::string>& WrittenDemoLabels();
// Writes the label's picture and gives the decoration that shows it, its text's top-left corner at
// (a_nX, a_nY) from the screen's corner, a_nDepth steps from the screen (in front of a panel at 0).
ScreenDecoration Label(const std::filesystem::path& a_Root, int a_nPicture, std::string_view a_strUtf8,
                       std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nDepth = -1,
                       std::array<std::uint8_t, 3> a_Color = DEMO_LABEL_COLOR);
// The same with the text's middle at (a_nX, a_nY).
ScreenDecoration CentredLabel(const std::filesystem::path& a_Root, int a_nPicture, std::string_view a_strUtf8,
                              std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nDepth = -1,
                              std::array<std::uint8_t, 3> a_Color = DEMO_LABEL_COLOR);
// A screen of one panel of colour table a_nColors over its whole size but the a_nGap rows at its
// bottom, with the label in the panel's middle; a_bRegion makes the screen's rectangle hear the
// mouse (a button's hover or pressed screen has none).
void WriteLabelledPanelScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nColors, std::int32_t a_nWidth,
                              std::int32_t a_nHeight, int a_nPicture, std::string_view a_strUtf8, bool a_bRegion = true,
                              std::int32_t a_nGap = 0);

}  // namespace datagen
