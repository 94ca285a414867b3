// Placing downloaded files: temporary names, file dates, installing into the game's folder, and
// the date text shown to the player.
#pragma once

#include <ctime>

// A new empty file in the temporary folder, named with the prefix "qx0"; its path (at most 259
// characters) goes to a_pName, which holds at least 260. 1 when a name was made, else 0.
int MakeTempFileName(char* a_pName);
// Sets the file's last-write time; 1 or 0.
int SetFileDate(const char* a_pName, time_t a_nTime);
// Dates the temporary file, installs it as a_pDest under the install folder a_pRoot (folders on
// the way are made) and deletes it. a_pDest is relative ("/" or "\" between folders, at most 259
// characters); a name that is absolute, has a drive, an empty, "." or ".." part, or runs through a
// link is refused, so nothing is written outside the install folder. 1 when installed, else 0.
int InstallDownloadedFile(const char* a_pTemp, const char* a_pDest, time_t a_nTime, const char* a_pRoot);
// "2026년 12월 14일(월) 오후 8:05" in code page 949, local time. The text lives in a buffer that
// the calling thread's next call overwrites.
const char* FormatUpdateTime(time_t a_nTime);
