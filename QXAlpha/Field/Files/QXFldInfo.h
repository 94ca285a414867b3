// A loaded field: the field file's header and its record sections, and the field's play book. The
// field and the battle (as its stage) load it with QXFldCommon::LoadField and keep it as a member.
//
// These are the records in memory, not the file's byte layout: the reader fills them field by
// field, some in another order than the file's, and adds the runtime words that the file lacks.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Bsp/QXPlane.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Field/Files/QXFldWord.h"
#include "QXAlpha/Field/Files/QXPlayBook.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Models/ORVWaterPlane.h"

constexpr int32_t MAX_FLD_ENCOUNTER = 5;
constexpr int32_t MAX_FLD_MONSTER_GROUP = 5;
constexpr int32_t QX_FLD_NAME_SIZE = 18;
constexpr int32_t QX_FLD_BLOCK_WORDS = 10;  // the 20-byte block of actor and object records

// Object kinds (QXFldObjInfo::Kind).
enum : int32_t {
    QXFOT_SPRITE = 1,   // decoration: a camera-facing sprite
    QXFOT_MODEL = 2,    // decoration: a 3-D model
    QXFOT_NPC = 3,      // a wandering character the player can talk to
    QXFOT_COMPASS = 4,  // the compass target point
    QXFOT_NONE = 5,     // no run-time object
    QXFOT_BOX = 6,      // a treasure box
    QXFOT_LOCKBOX = 7,  // a treasure box locked by a key item
    QXFOT_SOUND = 11,   // a placed sound
};

// One encounter row: the battle map and the regions where it applies.
struct QXFldEncounter {
    int32_t MapID = -1;                        // -1 none
    int32_t Region[5] = {-1, -1, -1, -1, -1};  // region ids, -1 = empty
};
static_assert(sizeof(QXFldEncounter) == 24);

// One placed character.
struct QXFldActorInfo {
    int32_t ActorID = 0;  // the key
    int32_t CharID = 0;   // the data manager's character record
    ORVVector3 Pos{0, 0, 0};
    ORVVector3 Rot{0, 0, 0};  // angles about x, y, z
    int32_t Temp1 = 0;        // runtime words, not in the file
    int32_t Temp2 = 0;
    int16_t Block[QX_FLD_BLOCK_WORDS] = {};  // the int16 at byte offset 2 x i of the block

    // Above 0: the character is made when the field starts.
    int16_t StartFlag() const { return Block[1]; }
    // On a battle stage: the side the actor fights on (QXFAT_*); record byte 36.
    int16_t TeamWord() const { return Block[2]; }
};

// Team words of a battle stage's actors.
enum : int16_t {
    QXFAT_ENEMY = 0,
    QXFAT_GUEST = 1,
    QXFAT_PARTY = 2,
};

// One placed object. The block's int16 fields depend on the kind (byte offset 2 x i is Block[i]):
// NPC: 0 gift item, 2 gift switch, 4/6/8 talk lines, 10 roaming value, 12 the picture of its
// portrait beside its lines (0, which a record leaves there unless it names one, or below: none);
// boxes: 0 contents item, 2 box switch, 4 key item (locked only); sounds: 0 positional flag,
// 2 repeat mode, 4 enabled.
struct QXFldObjInfo {
    int32_t ID = 0;      // the key
    int32_t FileID = 0;  // model, sprite set or sound
    int32_t Kind = 0;
    ORVVector3 Pos{0, 0, 0};
    ORVVector3 Rot{0, 0, 0};
    int16_t Block[QX_FLD_BLOCK_WORDS] = {};
    // Runtime words, not in the file.
    int32_t Counter = 0;  // placed sounds: sound objects made since the last reset
    QXFldWord Temp1;      // the runtime object, or an NPC's talk state
    QXFldWord Temp2;      // NPC: lines told in this conversation
    QXFldWord Temp3;      // NPC: its open talk box
};

// A fixed-camera zone (the same 124 bytes as in the file).
struct QXFldCCTV {
    int32_t Key = 0;
    ORVVector3 Camera{0, 0, 0};
    ORVVector3 Corner[8];
    int32_t CornerScale = 0;  // the camera manager takes ten times this
    int32_t WordA = 0;
    int32_t WordB = 0;
};
static_assert(sizeof(QXFldCCTV) == 124);

// A region box, with the six planes of its faces built from the corners (normals outward for
// corners wound as the fixed-camera zones are).
struct QXFldRegion {
    int32_t ID = 0;
    ORVVector3 RefPoint{0, 0, 0};  // kept, not consulted
    ORVVector3 Corner[8];
    QXPlane Plane[6];
};

// An event camera path: nSampleCnt + 1 samples. The command's parameters 1 and 2 are the path's
// frame count and frames per key, as the camera manager reads a path; the file does not promise
// that they fit the samples.
struct QXFldEventCam {
    int32_t ID = 0;
    int32_t Param[3] = {};  // for the event-camera command
    int32_t nSampleCnt = 0;
    std::unique_ptr<QXEventCamKey[]> pCam;
    QXEventCamData Path{0, 0, nullptr};  // the parameters and the samples, for the camera manager
};
static_assert(sizeof(QXEventCamKey) == 76);

// The grids a water surface points into: one block each, addressed by its row arrays.
struct QXFldWaterGrid {
    std::unique_ptr<ORVWaterVertex[]> pVertex;
    std::unique_ptr<int32_t[]> pMask;
    std::unique_ptr<ORVWaterVertex*[]> ppVertexRow;
    std::unique_ptr<int32_t*[]> ppMaskRow;
};

struct QXFldInfo {
    int32_t FieldID = 0;  // the number the file was opened with
    int32_t LevelID = 0;
    int32_t MusicID = -1;  // music channel 0; -1 none
    int32_t PlayBookID = 0;
    int32_t Reserved1 = 0;
    int32_t EncounterFreq = 0;  // class 0..5
    QXFldEncounter DefaultEncounter;
    QXFldEncounter Encounter[MAX_FLD_ENCOUNTER];
    int32_t FloorKind = 0;  // footstep floor kind 0..8
    int32_t Reserved2[5] = {};
    int32_t Reserved3[6] = {};
    int32_t MonsterGroup[MAX_FLD_MONSTER_GROUP] = {-1, -1, -1, -1, -1};  // -1 = empty
    int32_t BattleID[MAX_FLD_MONSTER_GROUP] = {-1, -1, -1, -1, -1};
    int32_t MusicID2 = -1;             // music channel 1; -1 none
    int32_t FogColor = 0;              // colour table whose entry 0 is the fog colour
    int32_t FogDensity = -1;           // class 0..39; below 0 no fog
    int32_t EventOnly = 0;             // non-zero: no player character
    char Name[QX_FLD_NAME_SIZE] = {};  // NUL-padded, not always terminated
    uint8_t Reserved4[766] = {};
    float Ambient[4] = {};
    float Near = 0;
    float Far = 0;

    int32_t nLight = 0;
    std::unique_ptr<QXLightParam[]> pLight;
    int32_t nActor = 0;
    std::unique_ptr<QXFldActorInfo[]> pActor;
    int32_t nObj = 0;
    std::unique_ptr<QXFldObjInfo[]> pObj;
    int32_t nCCTV = 0;
    std::unique_ptr<QXFldCCTV[]> pCCTV;
    int32_t nRegion = 0;
    std::unique_ptr<QXFldRegion[]> pRegion;
    QXPlayBook PlayBook;
    int32_t nEventCam = 0;
    std::unique_ptr<QXFldEventCam[]> pEventCam;
    int32_t nWaterPlane = 0;
    std::unique_ptr<ORVWaterPlane[]> pWaterPlane;
    std::unique_ptr<QXFldWaterGrid[]> pWaterGrid;  // what pWaterPlane[i] points into
};
