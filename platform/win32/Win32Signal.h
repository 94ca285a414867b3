// Ending the game on SIGTERM and SIGINT, whatever it is doing. The handlers only note the signal
// and wake a watcher thread. The message pump then reports the window closed, so the game leaves
// its frame loops and shuts down as when the player closes the window. A thread that waits on the
// player in a message box takes no message from the pump: while one waits, on a second signal, and
// whenever the game has not ended within kQuitGrace, the watcher ends the process at once with exit
// code 128 + the signal, taking the box's own process with it, and says why on standard error. The files the game writes are
// written whole or not at all (a new file renamed over the old one), so an end at any moment leaves
// none half-written.
#pragma once

#include <chrono>

// How long the game has to leave by its own shutdown: the frame under way, the shut-down and the
// process's end take a fifth of a second, but on a machine loaded far beyond its processors they
// have been seen to take over a second, and four under the address sanitizer (whose frees each
// call into the kernel). A player in a hurry signals twice.
constexpr std::chrono::milliseconds kQuitGrace{5000};
// The line the watcher writes on standard error as it ends the game, one for each reason, so that
// whoever signalled it can tell why it ended: a game that has not left within that grace, a second
// signal, a thread that waits on the player.
constexpr char kQuitGraceNote[] = "quit signal: the game did not end within its grace and is ended now\n";
constexpr char kQuitSecondSignalNote[] = "quit signal: a second signal ends the game now\n";
constexpr char kQuitPlayerWaitNote[] = "quit signal: a message box waits for the player; the game is ended now\n";

// Installs the handlers and starts the watcher; once per process, later calls do nothing.
void InstallQuitSignals();
// The signal that asked the game to end, or 0.
int GetQuitSignal();

// While one exists the calling thread waits on the player with no message pump running (a message
// box): a quit signal ends the process at once.
class TPlayerWait {
public:
    TPlayerWait();
    ~TPlayerWait();
    TPlayerWait(const TPlayerWait&) = delete;
    TPlayerWait& operator=(const TPlayerWait&) = delete;
};
