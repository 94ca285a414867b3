// Ending the process from any thread. The game's critical errors may come from any thread (the
// sound library's file callbacks run on their own), while the main thread goes on drawing.
#pragma once

// 1 on the process's main thread, else 0.
int IsMainThread();

// Ends the process with the exit code. On the main thread this is an ordinary exit: the exit
// hooks (the window layer's gives the desktop its display back) and the destructors of static
// objects run. On any other thread the main thread may still be using those objects, so none of
// them is torn down: the main window leaves full screen and is hidden, the standard streams are
// flushed, and the process ends at once.
[[noreturn]] void EndProcess(int a_nExitCode);
