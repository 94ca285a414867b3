// The object manager on the recording renderer over a fresh work root, with the texture,
// bone-animation and model tables sized as at engine start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

class ModelResTest : public FileLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteAni(int32_t a_nID, const datagen::AniFile& a_File);
    void WriteAniBytes(int32_t a_nID, const std::vector<uint8_t>& a_Bytes);
    void WriteModel(int32_t a_nID, const datagen::ModelFile& a_File);
    void WriteModelBytes(int32_t a_nID, const std::vector<uint8_t>& a_Bytes);

    RecordingOrvel m_Orvel;
};

// An animation of a_nBones unrelated bones (no children) with a_nSamples samples whose poses
// are translations by (bone, sample, 0).
datagen::AniFile FlatAni(uint32_t a_nBones, uint32_t a_nSamples);
