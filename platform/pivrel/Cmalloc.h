// The base library's allocator: a block of at least the asked size, or null when memory is
// exhausted. Every caller asserts the result; blocks go back with the standard free.
#pragma once

#include <cstddef>

[[nodiscard]] void* Cmalloc(size_t a_nSize);
