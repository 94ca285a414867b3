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

// True for the modes that cannot write: "r" without "+".
bool ORVIsReadOnlyMode(const char* a_szMode);
