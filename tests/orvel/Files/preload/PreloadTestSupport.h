// Shared set-up of the preloader tests: a work root in a temporary directory and a preloader
// without a thread of its own, installed as the file layer's preloader; the tests drive its
// loader passes themselves.
#pragma once

#include "orvel/Files/CLoadManager.h"
#include "tests/support/FileLayerTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

constexpr std::int32_t KB = 1024;
constexpr std::int32_t MB = 1024 * 1024;

class PreloadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the preloader by one with an arena of a_nKBytes.
    void UseArena(std::int32_t a_nKBytes);

    std::filesystem::path Work() const { return m_Temp.Path() / "Work"; }
    // Writes a file under the work root; a_strName uses '\' between folders as the game does.
    void WriteData(const std::string& a_strName, const std::vector<std::uint8_t>& a_Bytes);
    std::filesystem::path DataPath(const std::string& a_strName) const;

    // Runs loader passes until one does nothing (at most a_nMax).
    int RunPasses(int a_nMax = 100);
    std::uint8_t Step(std::uint32_t a_nRequest);

    TempDir m_Temp;
    std::unique_ptr<CLoadManager> m_pLM;
};
