// How a frame makes the decorations whose kinds live in their own modules: flat sprites and sound
// effects. The table starts out with those kinds (QXVObsObj, QXVSndObj), so every screen gets them
// without any start-up step; a tool or test may put its own makers in, and a null member leaves
// that kind out (the slot stays empty and the rest of the screen is built as usual).
#pragma once

#include <cstdint>

class QXGameObj2;
class QXVObject;

// The game's own makers.
// A QXVObsObj of a_nSpriteSet playing act a_nAct, type id 333.
QXVObject* MakeFrameSprite(int32_t a_nSpriteSet, int16_t a_nAct, QXGameObj2* a_pParent);
// A QXVSndObj of a_nSound with a_nLoops loops, type id 344; idle until played.
QXVObject* MakeFrameSound(int32_t a_nSound, int32_t a_nLoops, QXGameObj2* a_pParent);
// At the player's effect volume, then started; anything but a QXVSndObj is left alone.
void PlayFrameSound(QXVObject* a_pSound);
void StopFrameSound(QXVObject* a_pSound);

struct QXFrameMedia {
    // A flat sprite of a sprite set playing one act, as a child of a_pParent (type id 333).
    QXVObject* (*pMakeSprite)(int32_t a_nSpriteSet, int16_t a_nAct, QXGameObj2* a_pParent) = MakeFrameSprite;
    // A sound effect with its loop count, as a child of a_pParent (type id 344).
    QXVObject* (*pMakeSound)(int32_t a_nSound, int32_t a_nLoops, QXGameObj2* a_pParent) = MakeFrameSound;
    // Starts a sound decoration at the player's effect volume, or stops it.
    void (*pPlaySound)(QXVObject* a_pSound) = PlayFrameSound;
    void (*pStopSound)(QXVObject* a_pSound) = StopFrameSound;
};

// The makers in use.
QXFrameMedia& GetFrameMedia();
