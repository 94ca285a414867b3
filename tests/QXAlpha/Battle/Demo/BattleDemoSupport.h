// What the demo battle's tests ask of a battle that runs as the job manager's job: the battle, a
// member's turn waiting for the player, and the lists the battle menu shows.
#pragma once

#include <cstdint>

class QXBtlDealer;

// The controller of the battle job that runs, or null.
QXBtlDealer* RunningBattle();
// A party member's turn waits for the player: the member steers, no key window is open and no
// other state is asked for.
bool MemberAwaitsInput();
// The battle menu's mode, or -1 without a battle.
int32_t MenuMode();
// The row chosen in the list the menu shows in a_nMode (the command list or the ability list), or
// -1.
int32_t SelectedRow(int32_t a_nMode);
