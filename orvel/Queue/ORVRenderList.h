// One list of the render queue and the computing of its drawing order (internal to the engine).
#pragma once

#include "orvel/Queue/ORVRender.h"

struct ORVRenderList {
    RENDERINFO entries[ORV_MAX_RENDER];
    unsigned int count;
    unsigned int order[ORV_MAX_RENDER];  // entry indices in drawing order
};

// Opaque order: for each entry not yet drawn, in queue order, with ORVFVF_TEX2 it leads every later
// entry of its texture, and within them the entries of one second texture follow each other; with
// ORVFVF_TEX1 it leads every later entry of its texture; otherwise it is drawn alone. An entry
// taken into a group is drawn there whatever its own format.
void ORVSortOpaqueList(ORVRenderList& a_rList);

// Blended order: ascending priority, then from the most negative eye z of the model origin under
// the view a_pView (16 floats) to the nearest; equal keys as a selection sort that swaps each
// chosen entry to the front leaves them. An entry whose depth is not a number is drawn last of its
// priority.
void ORVSortBlendList(ORVRenderList& a_rList, const float* a_pView);

// Draws a list's entries in its drawing order with the opaque or the blended routines.
void ORVDrawOpaqueList(ORVEL* a_pOrvel, const ORVRenderList& a_rList);
void ORVDrawBlendList(ORVEL* a_pOrvel, const ORVRenderList& a_rList);
