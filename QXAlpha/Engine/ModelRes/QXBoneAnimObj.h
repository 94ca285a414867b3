// The bone-animation kind of the object manager: the sampled skeleton poses of "Ainim\%04d.ani"
// that skinned models play. The slot's record owns the poses; every copy borrows them.
#pragma once

#include <cstdint>

#include "orvel/Tables/ORVMesh.h"

struct CFILE;

struct QXBoneAnimObj {
    int32_t nKey = 0;              // the animation number
    ORVBoneAnim* pAnim = nullptr;  // owned by the slot's record, borrowed by copies
};

// Reads an animation file from its start. Every count is checked against what the file holds and
// the bone tree is checked (child indices inside the skeleton, every bone the child of at most one
// bone and bone 0 of none), so that walking it from bone 0 ends. A bad file throws SystemError
// naming it and leaves nothing allocated.
[[nodiscard]] ORVBoneAnim* QXReadBoneAnim(CFILE* a_pFile);
// Frees the poses, bones, inverse poses, flags and the record; null does nothing.
void QXFreeBoneAnim(ORVBoneAnim* a_pAnim);
