// Where the engine layer makes and deletes the music manager g_pMM.
#pragma once

// Makes g_pMM (no parent, type id 321); asserts "g_pMM != NULL".
void CreateMusicManager();
// Deletes g_pMM and clears it; nothing when there is none.
void DeleteMusicManager();
