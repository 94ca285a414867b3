// Paths of the game's data names on Linux.
//
// The game names its files the Windows way ("Txrs\0001.txr", roots ending in a backslash). The
// rules decided here, once for every caller:
// - A backslash in a name becomes '/' when the operating-system path is composed; the names
//   themselves keep their backslashes (the file layer splits them at backslashes).
// - A name starting with '/' is absolute. So are the Windows forms "X:..." and "\\...": a drive
//   letter has no meaning here, so "C:\Save\QX01.sav" names "/Save/QX01.sav", and "\\host\x"
//   names "/host/x".
// - A root is a directory path; one that does not end with '/' (or '\') gets '/' appended. An
//   empty root stays empty and means "no such root".
// - When a path does not exist exactly, each of its components is matched without regard to
//   ASCII case in its folder (the data names do not agree on case: "3DOBS" and "3dOBS"). An exact
//   match always wins; among several inexact ones the first in byte order is taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// True when the two texts are equal with ASCII letters compared without regard to case.
bool Win32EqualNoCase(std::string_view a_A, std::string_view a_B);

// True when the name is absolute in one of the forms above.
bool Win32IsAbsoluteName(std::string_view a_Name);

// The name with every backslash turned into '/', and nothing else changed.
std::string Win32Slashes(std::string_view a_Name);

// The operating-system form of a name: backslashes become '/', a drive prefix "X:" is dropped.
std::string Win32OSName(std::string_view a_Name);

// A root in the form the file layer joins names to: "" stays "", anything else ends with '/'.
std::string Win32MakeRoot(std::string_view a_Root);

// The root (already made with Win32MakeRoot) joined to the operating-system form of the name.
std::string Win32JoinRoot(std::string_view a_Root, std::string_view a_Name);

// The path itself when it exists, else the path with each component replaced by its
// case-insensitive match where there is one. Components that match nothing are kept as given,
// so a file about to be created lands in the matching folder.
std::string Win32FindPath(const std::string& a_strPath);

// Existence tests on operating-system paths, exactly as given (no case matching).
bool Win32PathExists(const std::string& a_strPath);
bool Win32IsDirectory(const std::string& a_strPath);
bool Win32IsRegularFile(const std::string& a_strPath);

// Opens a path where a regular file is expected without ever blocking: the open itself does not
// wait (a FIFO would wait for a writer for ever), and anything but a regular file (a FIFO, a
// device, a directory) is closed again and counts as missing (errno ENOENT). a_nFlags are the
// open(2) access and creation flags; O_CLOEXEC is added. Returns the descriptor, in blocking mode
// again, with the file's size in *a_pnSize (optional); -1 with errno set when it does not open.
int Win32OpenRegularFile(const std::string& a_strPath, int a_nFlags, std::uint64_t* a_pnSize = nullptr);

// Makes the folder's own entries durable, so that a file just renamed into it is still there under
// its new name after a power cut. False when the folder cannot be opened or synced.
bool Win32SyncDirectory(const std::string& a_strDirectory);
