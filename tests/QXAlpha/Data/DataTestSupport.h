// Shared by the data tests: a work root in a temporary folder that the file layer reads from,
// fixtures written with the data writers, and the message boxes shown.
#pragma once

#include "QXAlpha/Data/QXDataManager.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The regular expression of the critical error box with the message (a regular expression) that
// a death test sees on standard error.
std::string CriticalBox(const std::string& a_strMessage);

// A party character (ids 0 to 6 and 20 give the party's runel stones) with distinct values.
datagen::Character TestCharacter(std::int32_t a_nID);

// Boxes go to standard error only (a critical box ends the process, so a death test reads it
// there). The file layer's roots are the temporary work root and nothing else; no preloader runs,
// so death tests may fork.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& Root() const { return m_Temp.Path(); }
    void Write(const char* a_szFormat, int a_nNumber, const std::vector<std::uint8_t>& a_Bytes);
    // Character file 0 with the given characters.
    void WriteCharacters(const std::vector<datagen::Character>& a_Characters);
    // The manager over character file 0, made the global one.
    QXDataManager& MakeManager();

    TempDir m_Temp;
    std::unique_ptr<QXDataManager> m_pDM;
};
