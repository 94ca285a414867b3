// The render queue as tests see it: emptied with its recorded state set back to the start values
// (lighting and culling off, every light off and zero, colour white), and the draws queued since.
#pragma once

#include <vector>

#include "orvel/Queue/ORVRender.h"

void ResetRenderQueue();

// Copies of the queued draws of one list, in queue order.
std::vector<RENDERINFO> QueuedDraws(bool a_bBlended);
