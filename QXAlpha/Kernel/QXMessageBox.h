// The game's plain message box: no owner, an OK button. Blocks until the player closes it.
#pragma once

void QXMessageBox(const char* a_szText, const char* a_szCaption);

// Tests receive every box here instead of seeing it; null restores the real boxes.
using QXMessageBoxSink = void (*)(const char* a_szText, const char* a_szCaption);
void SetQXMessageBoxSink(QXMessageBoxSink a_pSink);
