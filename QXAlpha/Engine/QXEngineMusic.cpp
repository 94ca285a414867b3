#include "QXAlpha/Engine/QXEngineMusic.h"

// The music manager is not built yet: the engine layer runs without one, and g_pMM stays null.
void CreateMusicManager() {}

void DeleteMusicManager() {}
