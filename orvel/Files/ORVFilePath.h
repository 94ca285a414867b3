// Path composition shared by the file layer and the pack lookup (internal to the engine).
#pragma once

#include <string>
#include <string_view>

// Throws SystemError "File Open Error : <name>".
[[noreturn]] void ORVThrowOpenError(const char* a_szName);

// The operating-system path of a_Name joined to a_Root (a root as kept in WorkDir or CDDir; an
// absolute name is given with an empty root), with the case-insensitive match applied. Throws
// SystemError naming a_szCaller when the composed path does not fit in ORV_MAX_PATH - 1 characters.
std::string ORVComposePath(std::string_view a_Root, std::string_view a_Name, const char* a_szCaller);

// True when a relative name climbs above the root it is joined to: some ".." component (between
// backslashes or slashes) has fewer folders before it than it leaves. "Txrs\..\Bgr\x" stays inside.
bool ORVNameLeavesRoot(std::string_view a_Name);

// Throws SystemError "File Open Error : <name>" for a relative name that climbs out of its root;
// absolute names are left alone.
void ORVCheckNameInsideRoot(const char* a_szName);

// True for the modes that cannot write: "r" without "+".
bool ORVIsReadOnlyMode(const char* a_szMode);
