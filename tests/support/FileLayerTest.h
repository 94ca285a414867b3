// Shared set-up of the file-layer tests: a work root and a second root in a fresh temporary
// directory, with helpers to write fixtures and read handles.
#pragma once

#include "orvel/Files/ORVFile.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/PackWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// a_nSize bytes that differ from member to member (a_nSeed) and from byte to byte.
std::vector<std::uint8_t> TestBytes(size_t a_nSize, unsigned int a_nSeed);
std::vector<std::uint8_t> TextBytes(const std::string& a_strText);
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& a_Path);

// Reads a handle to its end through Cfread.
std::vector<std::uint8_t> ReadAll(CFILE* a_pFile);

// The messages of the SystemError that a_Call throws; fails the test when it throws nothing else.
std::vector<std::string> SystemErrorMessages(const std::function<void()>& a_Call);

// Tests with the work root Work/ and the second root CD/ set in a temporary directory.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Work() const { return m_Temp.Path() / "Work"; }
    std::filesystem::path CD() const { return m_Temp.Path() / "CD"; }

    // Writes a file under a root; a_strName uses '/' between folders.
    void WriteLoose(const std::filesystem::path& a_Root, const std::string& a_strName,
                    const std::vector<std::uint8_t>& a_Bytes);

    TempDir m_Temp;
};
