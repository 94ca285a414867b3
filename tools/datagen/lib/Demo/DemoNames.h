// The names the demo's people, places and things go by on the game's screens, in the game's
// language (UTF-8 here, stored in code page 949): the room, the party's characters, the enemy, the
// abilities, the pieces of equipment and the Singi.
#pragma once

#include <array>
#include <cstddef>

#include "tools/datagen/lib/Demo/DemoField.h"

namespace datagen {

// The party's characters, in the order of DEMO_PARTY_CHARACTERS.
constexpr std::array<const char*, DEMO_PARTY_CHARACTERS.size()> DEMO_PARTY_NAMES = {"루안", "세라", "도윤", "미르",
                                                                                    "하람", "가온", "누리", "소하"};
constexpr const char* DEMO_ENEMY_NAME = "뿔도깨비";
// Abilities 0 to 7: the blow, the blast and the recovery; the blow's combo links (the second
// press's, the third's, the perfect combo's) and the full gauge's blow; the enemies' blow.
constexpr const char* DEMO_ABILITY_NAMES[8] = {"타격",   "폭발",        "치유",      "연타",
                                               "삼연타", "회심의 일격", "필살 일격", "뿔 받기"};
// The four pieces of equipment, items 0 to 3: for the body, the head, the arm and the legs.
constexpr const char* DEMO_EQUIPMENT_NAMES[4] = {"돌 부적", "가죽 모자", "쇠 팔찌", "날랜 장화"};
// The room the field and the battle take place in, as the save and load lists name it.
constexpr const char* DEMO_ROOM_NAME = "시작의 방";
// Singi 0, which the first character has.
constexpr const char* DEMO_SINGI_NAME = "바람의 피리";

// The name of party character a_nChr; null for a character not in the party.
constexpr const char* DemoPartyName(int a_nChr)
{
    for (std::size_t i = 0; i < DEMO_PARTY_CHARACTERS.size(); ++i) {
        if (DEMO_PARTY_CHARACTERS[i] == a_nChr)
            return DEMO_PARTY_NAMES[i];
    }
    return nullptr;
}

}  // namespace datagen
