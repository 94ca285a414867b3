// How a frame makes the decorations whose kinds live elsewhere: flat sprites and one-shot sound
// effects. The modules of those kinds register their makers once at start-up; until they do, such a
// decoration leaves its slot empty and the rest of the screen is built as usual.
#pragma once

#include <cstdint>

class QXGameObj2;
class QXVObject;

struct QXFrameMedia {
    // A flat sprite of a sprite set playing one act, as a child of a_pParent (type id 333).
    QXVObject* (*pMakeSprite)(int32_t a_nSpriteSet, int16_t a_nAct, QXGameObj2* a_pParent) = nullptr;
    // A sound effect with its loop count, as a child of a_pParent (type id 344).
    QXVObject* (*pMakeSound)(int32_t a_nSound, int32_t a_nLoops, QXGameObj2* a_pParent) = nullptr;
    // Starts a sound decoration at the player's effect volume, or stops it.
    void (*pPlaySound)(QXVObject* a_pSound) = nullptr;
    void (*pStopSound)(QXVObject* a_pSound) = nullptr;
};

// The makers in use; a null member leaves that kind out.
QXFrameMedia& GetFrameMedia();
