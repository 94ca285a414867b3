// Shared by the field file tests: a work root in a temporary folder that the file layer reads from,
// fixtures written there with the data writers, and helpers to damage them.
#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The file layer's roots are the temporary work root and nothing else; no preloader runs.
class FieldFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& Root() const { return m_Temp.Path(); }
    void Write(const char* a_szFormat, int a_nNumber, const std::vector<std::uint8_t>& a_Bytes);

    TempDir m_Temp;
};

// The word at a_nOffset replaced (little-endian).
void PatchI32(std::vector<std::uint8_t>& a_Bytes, size_t a_nOffset, std::int32_t a_nValue);
std::int32_t ReadI32(const std::vector<std::uint8_t>& a_Bytes, size_t a_nOffset);

// The messages of the SystemError that a_Call throws, one a line; "no SystemError" when it throws
// none (any other exception fails the test).
std::string SystemErrorText(const std::function<void()>& a_Call);
