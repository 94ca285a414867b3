// What the title opens: the logo and opening movies (generated clips), its music and click sound,
// the back boards of both screen sizes, the four menu buttons with their hover screens, the save
// slot list with its rows and the confirm window, and the colour tables they are painted in.
#pragma once

#include <cstdint>
#include <filesystem>

namespace datagen {

// Colours of the demo title, as 0xRRGGBB, for the tests that look at it.
constexpr std::uint32_t DEMO_TITLE_BOARD = 0x1C2A48;
constexpr std::uint32_t DEMO_TITLE_BUTTON = 0x8C6A3C;
constexpr std::uint32_t DEMO_TITLE_BUTTON_HOVER = 0xE0B060;
// The menu buttons' size, and their labels: Start Game, Load, Continue, Exit.
constexpr std::int32_t DEMO_TITLE_BUTTON_WIDTH = 118;
constexpr std::int32_t DEMO_TITLE_BUTTON_HEIGHT = 24;
constexpr const char* DEMO_TITLE_BUTTON_LABELS[4] = {"새 게임", "불러오기", "이어하기", "끝내기"};
// Colours of the slot lists (the panel, a row, a row under the pointer) and the rows' size. The
// lists paint their rows in their own screens at the rows' places; a row's own screen shows nothing
// but hears the mouse, so that the sound options use it as the hit area of a track.
constexpr std::uint32_t DEMO_SLOT_LIST = 0x202830;
constexpr std::uint32_t DEMO_SLOT_ROW = 0x34404C;
constexpr std::uint32_t DEMO_SLOT_ROW_HOVER = 0x56708A;
constexpr std::int32_t DEMO_SLOT_ROW_WIDTH = 200;
constexpr std::int32_t DEMO_SLOT_ROW_HEIGHT = 22;
// The box that asks before a save or a load: its panel and its edge.
constexpr std::uint32_t DEMO_SLOT_BOX = 0x3A4E6E;
constexpr std::uint32_t DEMO_SLOT_BOX_EDGE = 0x9AAAC0;
// The sound options: the groove a knob slides in, from a volume of 0 to 100, and the knob, in the
// title button's hover colour, whose middle stands where a click sets that volume.
constexpr std::uint32_t DEMO_SOUND_TRACK = 0x5A6E84;
constexpr std::uint32_t DEMO_SOUND_KNOB = DEMO_TITLE_BUTTON_HOVER;
constexpr std::int32_t DEMO_SOUND_MARKER_WIDTH = 14;

// The screens the title's slot list shares with the field menu's save and load screens (the lists,
// their rows, the box with yes and no), the sound options' panel, tracks and markers, and their
// colour tables.
void WriteDemoSlotScreens(const std::filesystem::path& a_Root);
void WriteDemoTitle(const std::filesystem::path& a_Root);
// "SED\0538.sed", a short high tone: the title's click, and the field's reward for a gift or a box.
void WriteDemoClickSound(const std::filesystem::path& a_Root);

}  // namespace datagen
