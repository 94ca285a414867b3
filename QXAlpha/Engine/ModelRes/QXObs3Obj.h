// The model kind of the object manager: everything a model object needs from "3dOBS\%04d.3do" —
// a skinned or a static mesh with its materials and textures, the acts, the secondary-motion
// descriptions, an optional box and the morph sets. The engine object of a model points straight
// into its record, so every holder has a record of its own: the slot's record owns the meshes,
// textures, buffers, bone-animation references and dynamics; a copy has act arrays, event lists,
// skinned submesh array and morph sets of its own and borrows the rest.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/ModelRes/QXObs3Act.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Models/ORVDynamics.h"
#include "orvel/Models/ORVObs.h"
#include "orvel/Tables/ORVMesh.h"

struct QXTSlot;

constexpr int32_t QXOBS3T_STATIC = 0;
constexpr int32_t QXOBS3T_PHYSIQUE = 1;

// One secondary-motion description as the file gives it: kind 1 (one) is the spring kind, any
// other kind (two) the cloth kind. Both layouts begin with the same fields up to the submesh, so
// one.kind, one.vertices and the rest of that head can be read whichever the kind. A new one is
// all zero.
union QXObs3Dynamics {
    QXObs3Dynamics() : two() {}
    int kind;
    ORVDynamics1Info one;
    ORVDynamics2Info two;
};

struct QXObs3Obj {
    int32_t nKey = 0;                      // the model number
    ORVPhyMesh* pPhyMesh = nullptr;        // set for QXOBS3T_PHYSIQUE
    ORVStaticMesh* pStaticMesh = nullptr;  // set for QXOBS3T_STATIC
    QXObs3Dynamics** pDynamics = nullptr;  // skinned models only; shared by copies
    int32_t nDynamics = 0;
    QXObs3Act* pActs = nullptr;  // null when the model has no acts
    int32_t nActs = 0;
    uint32_t bBox = 0;  // 1 when the file gave the box
    ORVVector3 Box[8] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};  // corner points
    int32_t Type = QXOBS3T_STATIC;
    OBS_VERTEX_ANIM_SET* pVertexAnim = nullptr;  // morph sets, null when there are none
    int32_t nVertexAnim = 0;
};

// A picture for ScaleSlotUVs: kind 0 an engine texture handle (one reference, handed over to the
// submesh), kind 1 a texture slot in an atlas, whose texture name nTexture then takes.
struct QXObs3TexSlot {
    int32_t nKind = 0;
    int32_t nTexture = -1;
    QXTSlot* pSlot = nullptr;
};

struct CFILE;
class QXObs3Resources;

// Reads a model file from its start into a record whose fields are still empty (the key is left
// as it is). Every count, index and link is checked against the file and the body; a bad file
// throws SystemError naming it, and then everything read, the bone-animation references taken
// included, has been given back and the record is empty again.
void QXReadObs3(CFILE* a_pFile, QXObs3Obj& a_rObj, QXObs3Resources& a_rRes);
// Gives back everything a slot's record owns and empties it.
void QXFreeObs3(QXObs3Obj& a_rObj, QXObs3Resources& a_rRes);
// A holder's own record, as CopyObs3Obj describes it.
[[nodiscard]] QXObs3Obj* QXCopyObs3(const QXObs3Obj& a_rObj);
// Gives back what a copy owns (not the record itself) and empties it.
void QXFreeObs3Copy(QXObs3Obj& a_rObj);
