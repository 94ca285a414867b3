// The field menu's screens in the demo set: the system menu's entries and the status screen with
// its tabs and the pieces of its four panels, painted in plain colours so that every piece shows
// where its screen puts it, and with hit rectangles on what the player clicks.
#pragma once

#include <cstdint>
#include <filesystem>

namespace datagen {

// Every screen the status screen opens: its header, footer, tabs, panels, faces (0 for the demo
// members, DemoFaces.h), element pictures, texts, buttons and item names.
constexpr int DEMO_STATUS_SCREENS[] = {0,   100, 106, 146, 147, 148, 233, 150, 151, 152, 153, 154, 155, 207, 208,
                                       186, 188, 190, 192, 194, 196, 198, 254, 266, 241, 242, 243, 244, 257, 246,
                                       247, 256, 252, 253, 166, 167, 234, 235, 248, 249, 250, 251, 255};

// The labels of the system menu's entries (status, save, load, sound options, back to the title)
// and of the status screen's tabs (status, runel, equipment, formation).
constexpr const char* DEMO_SYSTEM_MENU_LABELS[5] = {"상태", "저장하기", "불러오기", "소리 설정", "타이틀로"};
constexpr const char* DEMO_STATUS_TAB_LABELS[4] = {"능력치", "룬엘", "장비", "대열"};
// The labels of the five stats on the status and runel tabs, in the order of their rows: maximum
// HP, magic power, strength, armour, dexterity. The items' texts name them so.
constexpr const char* DEMO_STAT_NAMES[5] = {"최대 HP", "마력", "힘", "방어", "민첩"};

// Colours (0xRRGGBB) for the tests that look at the screens.
constexpr std::uint32_t DEMO_MENU_ENTRY = 0x3A4E6A;
constexpr std::uint32_t DEMO_STATUS_FOOTER = 0x2A2A3A;
// The status, runel, equipment and formation panels.
constexpr std::uint32_t DEMO_STATUS_PANELS[4] = {0x1E3050, 0x32204A, 0x1E402A, 0x4A3018};
// Elements 1 to 7.
constexpr std::uint32_t DEMO_ELEMENT_COLORS[7] = {0xE04030, 0x3070E0, 0xE0D040, 0x40C060, 0xA050E0, 0xF0F0F0, 0x60E0E0};
constexpr std::uint32_t DEMO_PLUS = 0x50A050;
constexpr std::uint32_t DEMO_MINUS = 0xA05050;
// The sign on the plus and minus buttons.
constexpr std::uint32_t DEMO_STEP_SIGN = 0x181818;
constexpr std::uint32_t DEMO_ITEM_BUTTON = 0x485868;
constexpr std::uint32_t DEMO_ITEM_BUTTON_HOVER = 0x7890A8;
// The item names' kind marks: body, head, arm, leg pieces; a piece the member may not wear.
constexpr std::uint32_t DEMO_ITEM_KINDS[4] = {0xD08040, 0x40A0D0, 0x90D040, 0xD040A0};
constexpr std::uint32_t DEMO_ITEM_UNSUITED = 0x606060;
// The mark of an item that is carried, not worn (screen 0, the other kinds').
constexpr std::uint32_t DEMO_ITEM_CARRIED = 0xC8B070;
constexpr std::int32_t DEMO_ELEMENT_WIDTH = 24;
constexpr std::int32_t DEMO_ELEMENT_HEIGHT = 20;
constexpr std::int32_t DEMO_ITEM_BUTTON_WIDTH = 180;
constexpr std::int32_t DEMO_ITEM_BUTTON_HEIGHT = 22;

// The two kinds of item the equipment tab counts beside its pages instead of listing them (keys 44
// and 43), with their names.
constexpr int DEMO_COUNTED_ITEMS[2] = {44, 43};
constexpr const char* DEMO_COUNTED_ITEM_NAMES[2] = {"해독약", "회복약"};

// Writes the screens and their colour tables under a_Root.
void WriteDemoMenu(const std::filesystem::path& a_Root);

}  // namespace datagen
