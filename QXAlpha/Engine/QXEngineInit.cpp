#include "QXAlpha/Engine/QXEngineInit.h"

// The object manager, cursors, event object, data manager and music manager are set up here as
// they are built; nothing of them exists yet.
void InitializeEngine() {}

void TerminateEngine() {}
