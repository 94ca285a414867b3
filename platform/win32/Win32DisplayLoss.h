// The end of the game when its X display goes away (the X server ended: a logout, a crashed
// display). Xlib's own answer runs the exit hooks, and the window layer's hook then waits for an
// answer on the dead connection for ever. The game ends at once instead, with
// kDisplayLostExitCode, saying so on standard error (kDisplayLostNote and the display's name).
#pragma once

constexpr int kDisplayLostExitCode = 1;
constexpr char kDisplayLostNote[] = "lost the connection to the X display ";

// Once the video system runs on X11 (SDL's "x11" driver): installs Xlib's handler for a lost
// connection. Does nothing on other video drivers.
void EndProcessOnDisplayLoss();
