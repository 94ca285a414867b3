// Ending the process from any thread. The game's critical errors may come from any thread (the
// sound library's file callbacks run on their own), while the main thread goes on drawing.
#pragma once

// 1 on the process's main thread, else 0.
int IsMainThread();

// Ends the process with the exit code. On the main thread this is an ordinary exit: the exit
// hooks (the window layer's gives the desktop its display back) and the destructors of static
// objects run. On any other thread the main thread may be inside SDL (video calls belong to it) or
// hold a standard stream's lock, so nothing of either is touched and the process ends at once.
// Nothing is lost by that: the display server takes the window away with the process (full screen
// keeps the desktop's own display mode, so none needs to be given back), and the game writes only
// to standard error, which holds nothing back.
[[noreturn]] void EndProcess(int a_nExitCode);
