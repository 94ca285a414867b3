// The screens a player reads during the demo battle, laid out for 640 x 480: the health bars along
// the bottom, each naming its member; the TP gauge beside them; the command and ability lists'
// place and rows; the window of the stones won; the encounter's banner; and the words the ending
// scripts show (the victory's and the game over's movies).
#pragma once

#include <cstdint>
#include <filesystem>

namespace datagen {

// Where the bars, the gauge and the lists stand (the screens' offsets).
constexpr std::int32_t DEMO_BAR_BOTTOM = 476;
constexpr std::int32_t DEMO_TP_GAUGE_X = 480, DEMO_TP_GAUGE_Y = 458, DEMO_TP_GAUGE_W = 124, DEMO_TP_GAUGE_H = 12;
constexpr std::int32_t DEMO_LIST_X = 24, DEMO_LIST_Y = 120;
// The ability list's rows: tall enough for the row text 12 below their top.
constexpr std::int32_t DEMO_ABILITY_ROW_W = 260, DEMO_ABILITY_ROW_H = 40;
// The words' colours and movies: the victory's and the game over's, played by their scripts as
// movies 158 and 217 and added over the scene. Their colours lie more than 40 in some channel from
// the marks' (DemoBattleMarks.h), the bars' and the damage numbers'.
constexpr int DEMO_VICTORY_MOVIE = 158;
constexpr int DEMO_GAME_OVER_MOVIE = 217;
constexpr int DEMO_VICTORY_MOVIE_FRAMES = 30;
constexpr int DEMO_GAME_OVER_MOVIE_FRAMES = 30;
constexpr std::uint32_t DEMO_VICTORY_COLOR = 0xFFD8A0;
constexpr std::uint32_t DEMO_GAME_OVER_COLOR = 0xFF0000;

// The numbers that rise over the characters: the digits of the damage (screens 89 to 98, in
// DEMO_DAMAGE_COLOR) and of the recovery (79 to 88, in DEMO_RECOVER_COLOR), each a figure of seven
// bars in a cell of DEMO_DIGIT_WIDTH with room on either side, so that a 1 never reads as part of
// the digit beside it; and the numbers' list (99), five digits wide.
constexpr std::uint32_t DEMO_RECOVER_COLOR = 0x60E070;
constexpr std::int32_t DEMO_DIGIT_WIDTH = 14, DEMO_DIGIT_HEIGHT = 20;
void WriteDemoNumberScreens(const std::filesystem::path& a_Root);
// The combo's marks, each its words in DEMO_COMBO_COLOR on a dark plate: the first, second and
// third press on the beat (139 to 141: "콤보 1" to "콤보 3") and the perfect combo (142, "완벽!");
// and the marks of the gauge's keys in DEMO_APOCALYPSE_COLOR, by their step: a press too late, a
// press missing, all in but the last late, all in time, another try granted, the gauge full.
constexpr std::uint32_t DEMO_COMBO_COLOR = 0xFFE870;
constexpr std::uint32_t DEMO_APOCALYPSE_COLOR = 0xFF8CC8;
constexpr int DEMO_APOCALYPSE_SCREENS[6] = {262, 263, 264, 265, 267, 268};
constexpr const char* DEMO_APOCALYPSE_WORDS[6] = {"늦었다!",      "실패",      "필살!",
                                                  "완벽한 필살!", "한 번 더!", "필살 준비!"};
void WriteDemoComboScreens(const std::filesystem::path& a_Root);

// The battle's screens above and their pictures; a_nBarColors, a_nBackColors the colour tables
// of the bars' back and of the gauges' and windows' backs.
void WriteDemoBattleScreens(const std::filesystem::path& a_Root, int a_nBarBackColors, int a_nBackColors);
// The encounter's banner, screens 143 (below 700 pixels wide) and 144: a band across the middle
// that says enemies appear, with the encounter's sound.
void WriteDemoBannerScreens(const std::filesystem::path& a_Root);

}  // namespace datagen
