// The engine layer that every mode stands on: the object manager g_pOM with its slot tables and
// texture slot atlases, the global event object g_pEvent, the data manager g_pDM with its tables and
// the music manager g_pMM, plus the mouse cursors (QXMouseCursor.h). The job loop makes it once
// before the first job and frees it after the last, on the main thread.
#pragma once

#include <cstdint>

class QXEvent;

// The global event object: only the 2000 global switches; in no tree, with no plans.
extern QXEvent* g_pEvent;

// Asserts "g_pOM == NULL"; any failure inside (a missing data file, a slot table) ends the game.
// When the process ends without TerminateEngine, the music stops before the sound system goes.
void InitializeEngine();
// Asserts "g_pOM != NULL". The object manager's loader is stopped and its requests dropped before
// any slot table or atlas goes, so that nothing it still reads outlives what it reads for.
void TerminateEngine();

// The texture slot atlases, in the order they are made: nCount atlases of 256 x 256 cut into
// slots of the given size.
struct QXTSlotBufferSize {
    int32_t nCount;
    int32_t nSlotWidth;
    int32_t nSlotHeight;
};
constexpr int32_t QX_TSLOT_ATLAS_SIDE = 256;
constexpr QXTSlotBufferSize QX_TSLOT_BUFFERS[] = {{5, 256, 32},   {5, 128, 32},    {5, 64, 32},
                                                  {12, 256, 256}, {150, 128, 128}, {10, 16, 16}};
