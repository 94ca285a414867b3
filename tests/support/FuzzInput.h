// What every fuzz target of a file reader does around the reader: the input written as a file
// under a folder of the target's own, which the file layer reads as its work root, and the one
// error a reader may answer any input with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/pivrel/Exception.h"

// The target's folder under the temporary folder, made on the first call and set as the file
// layer's work root, so that readers find the input by its plain name; removed at exit.
const std::filesystem::path& FuzzRoot();

// Writes the input as a_Name under the root (its folders made as needed) and returns the whole
// path. The run stops when the file cannot be written: a target that reads nothing finds nothing.
std::filesystem::path WriteFuzzInput(const std::filesystem::path& a_Name, const uint8_t* a_pData, size_t a_nSize);

// A promise of the code under test that the input broke: the run stops and the fuzzer keeps the
// input as a finding.
inline void FuzzRequire(bool a_bHolds)
{
    if (!a_bHolds)
        std::abort();
}

// The game's critical error (ErrorCritical), which ends the program once its box is closed: the
// documented answer to data the game cannot go on with. Once FuzzCatchCriticalErrors is called
// the box throws this instead, so that a target can take it as a valid outcome; other boxes are
// answered as closed.
struct FuzzCriticalError {};
void FuzzCatchCriticalErrors();

// Runs a_Read and says whether it finished. Allowed (SystemError unless named: the file layer's
// and the readers' answer to bad data) is a valid outcome of any input; any other exception
// reaches the fuzzer as a finding.
template <class Allowed = SystemError, class Read>
bool FuzzRead(Read&& a_Read)
{
    try {
        a_Read();
        return true;
    } catch (const Allowed&) {
        return false;
    }
}
