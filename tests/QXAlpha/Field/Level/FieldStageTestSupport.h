// A field map's stage for the field tests: the object manager on the recording renderer with the
// model, animation, texture and map tables, a data manager over test characters whose model tables
// name a test figure, sprite sets, and levels whose collision trees are unions of solid blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tools/datagen/lib/Field/LevelWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

// The test figure: a static box 10 wide and 20 high standing on its origin, its box corners
// (-5, -5, 0) to (5, 5, 20). Its acts loop over 8 frames (a run completes every 8 ticks).
constexpr int32_t kFigureModel = 10;
// The same figure under another costume.
constexpr int32_t kFigureModel2 = 11;
constexpr int32_t kShadowModel = 198;
// Acts of the figure besides 100, 101 and 102.
constexpr int32_t kActOpen = 2;
constexpr int32_t kActWave = 7;
constexpr int32_t kActBow = 8;
constexpr int32_t kActLength = 8;
// The costumes of every test character: 0 the figure, 1 the second figure.
constexpr int32_t kCostume2 = 1;
// Test characters: ids 0 to 3 with height class 3 (head at 50); 9 with the class a_nHeightClass
// of TestCharacters.
constexpr int32_t kOddChr = 9;

// The characters of the test's character file.
std::vector<datagen::Character> TestCharacters(int16_t a_nOddHeightClass = 0);
// Every character a save keeps: the test characters, and copies of character 0 for the other ids.
std::vector<datagen::Character> SavedCharacters();
// A party of one character, who walks the field and fights first, as a party file makes it: a
// save of it loads.
void MakePartyOfOne(QXPartyData* a_pParty, int32_t a_nChrID);

// A field or battle level that counts the point and segment tests it is asked.
template <class Level>
class CountingLevel : public Level {
public:
    using Level::Level;
    int TestPoint(float a_fX, float a_fY, float a_fZ) override
    {
        ++nPoints;
        return Level::TestPoint(a_fX, a_fY, a_fZ);
    }
    int TestSegment(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2) override
    {
        ++nSegments;
        return Level::TestSegment(a_fX1, a_fY1, a_fZ1, a_fX2, a_fY2, a_fZ2);
    }
    int nPoints = 0;
    int nSegments = 0;
};

class FieldStageTest : public ModelObjTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Map a_nMap (its guide the same number) with the blocks as its solid space.
    void WriteLevel(int32_t a_nMap, const std::vector<datagen::SolidBlock>& a_Blocks);
    // The data manager over a character file of these characters, made the global one.
    void MakeDataManager(const std::vector<datagen::Character>& a_Characters);
    // The holders of the model's record in the object manager (0 when it is not loaded).
    uint32_t ModelHolders(int32_t a_nModel) const;

    std::unique_ptr<QXDataManager> m_pDM;
};
