// What the player hears when the game refuses what was asked of it: a change the game's rule does
// not take, a battle command without targets or TP, a choice the actor cannot pay for.
#pragma once

#include <cstdint>

constexpr int32_t QX_SOUND_REFUSED = 568;

// Plays the refusal over the interface.
void QXPlayRefusedSound();
