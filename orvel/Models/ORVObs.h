// The model objects: a mesh of the engine's tables, a table of named animation sequences, and per
// sequence lists of timed commands that attach other models to bones, switch blending and colour
// effects of submeshes, swap textures and drive a weapon trail. ORVObs is the base of the skinned
// ORVObsPhysique and the static ORVObsStatic. Render turns a frame number that the caller advances
// into a pose, runs the commands and queues the submeshes at priority 3.
//
// The game derives its model classes from these and reads and writes the members directly. The
// engine allocates none of the arrays it uses: whoever creates an object provides and frees the
// bone matrices, the sequence table, the per-submesh values, the blend buffer and the morph sets.
// Main thread only.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Models/ORVTextureSwaps.h"
#include "orvel/Renderer/ORVEL.h"

#include <cstdint>

class ORVObs;

// One timed command; commands form singly linked lists owned by the builder of the sequence.
struct OBS_SEQ_COMMAND {
    int m_nType;         // OBS_CMD_...
    int m_nStart;        // first frame in the sequence: sample x framepersample, 0 in the every-frame list
    int m_Param[5];      // by kind, see below
    ORVObs* m_pAttach;   // kind 0: the attached object (held here, where a pointer fits)
    int m_nTrigger;      // frame within the sample from which a sample's command takes effect
    ORVMatrix m_Matrix;  // placement of kinds 0 and 6
    float m_fValue[6];   // the numbers the placement was made from, carried for the owner
    OBS_SEQ_COMMAND* m_pNext;
};

// Command kinds and their parameters.
enum {
    OBS_CMD_ATTACH = 0,      // m_pAttach drawn on a bone: [1] sequence id, [2] bone, [3] frame offset, [4] length
    OBS_CMD_BLEND = 1,       // [0] submesh or m_nSubMesh for all, [1] blend mode, [2] alpha percent
    OBS_CMD_EFFECT = 2,      // [0] submesh or m_nSubMesh for all, [1] colour effect, [2] percent
    OBS_CMD_TEXTURE = 3,     // [0] submesh, [1] new texture handle, [2] receives the replaced handle
    OBS_CMD_TRAILSETUP = 4,  // read by the object's owner only
    OBS_CMD_TRAIL = 5,       // [0] 0 switches the weapon trail on, any other value off
    OBS_CMD_LOCALMAT = 6,    // the local matrix becomes m_Matrix
    OBS_CMD_ENDBLEND = 7,    // ends the pose blend at once (skinned objects only)
};

// One named animation sequence. pAnim, pKey and pCommand have samplecount + 1 entries; the last is
// the key the last sample interpolates toward and has no commands. The arrays and commands belong
// to the builder.
struct ORVBoneAnimSeq {
    unsigned int seqid;
    unsigned int totalframe;  // 0: Render draws nothing
    unsigned int framepersample;
    unsigned int samplecount;
    int* pAnim;                       // per sample: bone-animation handle holding its key
    int* pKey;                        // per sample: key index in that animation
    OBS_SEQ_COMMAND** pCommand;       // per sample: head of its list, or null
    OBS_SEQ_COMMAND* pGlobalCommand;  // runs on every frame, or null

    ORVBoneAnimSeq()
        : seqid(0),
          totalframe(0),
          framepersample(0),
          samplecount(0),
          pAnim(nullptr),
          pKey(nullptr),
          pCommand(nullptr),
          pGlobalCommand(nullptr)
    {}
};

// One morph set of a skinned object: vertices of the skinned mesh moved toward targets by a weight.
struct OBS_VERTEX_ANIM_SET {
    int key;
    int count;
    uint16_t* pIndex;     // vertex indices into the skinned mesh, as the model file stores them
    ORVVector3* pVertex;  // target positions, one per index
    float weight;         // the weight applied last
};

class ORVObs {
public:
    explicit ORVObs(ORVEL* a_pOrvel);
    ORVObs(const ORVObs&) = default;  // shares the arrays of the source
    ORVObs& operator=(const ORVObs&) = default;
    // Virtual so that a model may be deleted through this class; after every other slot.
    virtual ~ORVObs() = default;

    virtual void ProcessTime() {}
    virtual void Render(int /*a_nFrame*/, ORVMatrix* /*a_pMatrix*/, int /*a_bSwordLight*/, int /*a_nGeff*/,
                        int /*a_nGeffLvl*/, int /*a_nCtn*/, int /*a_nCtnLvl*/)
    {}
    virtual void SetSequence(unsigned int /*a_nId*/) {}
    // Runs the current sequence's every-frame list and the sample's list for one frame that is
    // already reduced to the sequence length; called by Render after the pose is absolute.
    virtual void CommandProcess(int a_nFrame, int a_nSample, int a_nSubFrame);
    virtual void ChangeTexture(OBS_SEQ_COMMAND* /*a_pCmd*/) {}

    void SetKindPhysique() { m_Kind = 0; }
    void SetKindStatic() { m_Kind = 1; }

    ORVEL* m_pOrvel;
    // A mesh handle of the engine's tables; pointer-sized so that a derived class may keep a mesh
    // record of its own here (the secondary-motion objects reach the mesh through a virtual lookup).
    intptr_t m_nMesh;
    ORVMatrix m_WorldMat;  // rebuilt by every Render
    ORVMatrix m_LocalMat;  // under the caller's matrix; identity at construction and after frame 0
    ORVMatrix* animTM;     // one per bone: the pose of the current frame
    int m_bAnimTranslate;  // 0: every bone but bone 0 takes its rest offset as translation
    unsigned int m_nSeq;
    ORVBoneAnimSeq* m_pSeq;
    unsigned int m_nCurSeq;
    ORVBoneAnimSeq* m_pCurSeq;                   // null until SetSequence finds one
    int m_Kind;                                  // 0 skinned, 1 static
    int m_nSubMesh;                              // submeshes; also "all" in commands of kinds 1 and 2
    int* m_pGeff;                                // per submesh: blend mode
    int* m_pCtn;                                 // per submesh: colour effect
    int* m_pGeffLvl;                             // per submesh: alpha percent of the blend mode
    int* m_pCtnLvl;                              // per submesh: percent of the colour effect
    int m_bSwordLight;                           // weapon-trail switch handed to attached objects
    int m_nGeff, m_nGeffLvl, m_nCtn, m_nCtnLvl;  // the overrides of the last Render

protected:
    // The common head of Render: world matrix, overrides, the frame-0 reset of a_nSubMeshes
    // submeshes. Returns false when there is nothing to pose (no sequence, a length of 0, or a
    // frame past the sequence's samples); otherwise gives the frame reduced to the sequence, its
    // sample and subframe.
    bool BeginRender(int a_nFrame, ORVMatrix* a_pMatrix, int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl,
                     int a_nSubMeshes, unsigned int& a_rFrame, unsigned int& a_rSample, unsigned int& a_rSubFrame);
    // The first sequence of that id, or null.
    ORVBoneAnimSeq* FindSequence(unsigned int a_nId) const;
    // Queues one submesh at place a_nPlace of the per-submesh arrays under a_rMatrix, priority 3.
    // A material blend of 1 or 2 first goes into the place's blend mode. A light-mapped format
    // queues one draw per light-map page with the place's own values; any other one draw whose
    // blend and colour pairs are the overrides when given (non-zero), else the place's.
    struct SubMeshDraw {
        unsigned int vertexformat;
        unsigned int vertexbuffer;
        unsigned int indexbuffer;
        unsigned int facecount;
        int material;
        int texture;
        const uint32_t* lightmapfaces;
    };
    void QueueSubMesh(const SubMeshDraw& a_rDraw, int a_nPlace, const ORVMatrix& a_rMatrix) const;

    // Kind 7 on a skinned object: the pose blend ends at once.
    virtual void EndPoseBlend() {}

    // The engine's texture commands' swaps in the shared mesh, undone when the sequence changes
    // and when the object goes.
    ORVTextureSwaps m_TextureSwaps;

private:
    void RunCommand(const OBS_SEQ_COMMAND& a_rCmd);
    void SetSubMeshValues(int a_nTarget, int* a_pValues, int* a_pLevels, int a_nValue, int a_nLevel);
    void DrawAttached(const OBS_SEQ_COMMAND& a_rCmd, int a_nFrame);

    // Set while this object runs its commands: an attached object that is already drawing its own
    // commands further up (a model attached to itself, or a ring of them) is not drawn again.
    int m_bInCommands = 0;
};
