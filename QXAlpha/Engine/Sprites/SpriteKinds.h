// What the sprite visual kinds (flat and camera-facing, QXVObsObj.h and QXVObs2Obj.h) share: one
// tick of their sprite, the act change that first drops what the old act spawned, the sounds and
// child sprites that their acts' events spawn, and the end of a spawned child.
#pragma once

#include <cstdint>

class QXGameObj2;
class QXSprite;
class QXVObject;
class ORVVector3;

// Type ids of the sprite kinds.
constexpr int QXOID_VOBSOBJ = 333;
constexpr int QXOID_VOBSCHILDOBJ = 334;
constexpr int QXOID_VOBS2OBJ = 335;
constexpr int QXOID_VOBS2CHILDOBJ = 336;
constexpr int QXOID_VOBS2POSOBJ = 337;

// Event codes that a sprite kind answers itself.
constexpr int16_t QXOBS_EVENT_SOUND = 1;
constexpr int16_t QXOBS_EVENT_CHILD = 2;
constexpr int16_t QXOBS_EVENT_TAKEN = 8;

// Children spawned while a child is being built (its first act's events run in its constructor)
// nest no deeper than this, so that a set whose act spawns itself cannot recurse without end.
constexpr int QX_SPRITE_SPAWN_DEPTH = 8;

// The flat family spawns plain one-shot sounds and flat children; the camera-facing family
// positional one-shot sounds and camera-facing children.
enum class QXSpriteFamily { Flat, Facing };

// A child sprite of a family, made under a_rParent, which owns it. Each is defined with its child
// kind (QXVObsChildObj.cpp, QXVObs2ChildObj.cpp), so that the shared code needs none of them.
void SpawnFlatSpriteChild(QXVObject& a_rParent, int16_t a_nID, int16_t a_nAct, int16_t a_nParentAct,
                          const ORVVector3& a_rPos, int32_t a_bKeep);
void SpawnFacingSpriteChild(QXVObject& a_rParent, int16_t a_nID, int16_t a_nAct, int16_t a_nParentAct,
                            const ORVVector3& a_rPos, int32_t a_bKeep);

// The visual countdowns; unless the object is paused, the sprite's tick and the frame counter + 1.
void ProcessSpriteKind(QXVObject& a_rSelf, QXSprite& a_rSprite, int32_t& a_rFrameCount);
// Code 0 to each child in turn (spawned children delete themselves on it; one that stays ends the
// loop), then the act restarted at once and its first tick run.
void ChangeSpriteKindAct(QXVObject& a_rSelf, QXSprite& a_rSprite, int32_t a_nAct);
// An act event of a sprite kind's sprite: code 1 spawns a one-shot sound, code 2 a child sprite,
// both children of a_rSelf; codes 1, 2 and 8 are taken (1), any other is left to the sprite (0),
// as is every event of a sprite without a set. The event's values are id, act, x, y, z.
int32_t SpriteKindEvent(QXVObject& a_rSelf, QXSprite* a_pSprite, QXSpriteFamily a_nFamily, int16_t a_nCode,
                        const uint8_t* a_pParam, int32_t a_bStart);
// Whether a spawned child has ended: with keep flag 0 once its frame counter - 1 exceeds its act's
// last tick (one run played), or, following act a_nParentAct (not -1), once its parent's sprite
// plays another act. The parent must then be a sprite kind (asserts "pParent").
bool SpriteChildEnded(const QXSprite& a_rSprite, int32_t a_nFrameCount, int32_t a_bKeep, int16_t a_nParentAct,
                      QXGameObj2* a_pParent);
