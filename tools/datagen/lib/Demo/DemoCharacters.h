// The demo's character file: the party's characters 0 to 6 and 20 (DEMO_PARTY_CHARACTERS), each
// bound to a different element, then one enemy (DEMO_ENEMY_ID).
#pragma once

#include <vector>

#include "tools/datagen/lib/Tables/CharacterWriter.h"

namespace datagen {

std::vector<Character> DemoCharacters();

}  // namespace datagen
