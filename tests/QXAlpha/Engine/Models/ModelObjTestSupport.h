// Model objects on the recording renderer: the object manager with the texture, bone-animation and
// model tables, model and animation files written into a fresh work root, and a listener that
// records the act events it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Visual/QXObsListener.h"
#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "orvel/Models/ORVObs.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

class QXObs3;

class ModelObjTest : public FileLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteAni(int32_t a_nID, const datagen::AniFile& a_File);
    void WriteModel(int32_t a_nID, const datagen::ModelFile& a_File);
    // The skinned positions (first three floats of each vertex) of a vertex buffer.
    std::vector<ORVVector3> Positions(unsigned int a_nBuffer, size_t a_nStride) const;

    RecordingOrvel m_Orvel;
};

// Where the animation and the model of that number are read from, under the work root.
std::string AniFileName(int32_t a_nID);
std::string ModelFileName(int32_t a_nID);

// One bone, a_nSamples samples, every pose the translation (x, 0, 0) of its entry in a_Xs (the
// last entry repeats for the rest).
datagen::AniFile SlideAni(const std::vector<float>& a_Xs, uint32_t a_nFramesPerSample = 4);
// A skinned cube of half side a_fHalf on bone 0 (vertices 0 to 7), with no acts.
datagen::ModelFile CubeModel(float a_fHalf);
// An act playing animation a_nAnim over its samples 0 .. a_nKeys - 1.
datagen::ModelAct PlainAct(uint32_t a_nNumber, uint32_t a_nAnim, uint32_t a_nKeys, uint32_t a_nFramesPerKey,
                           uint32_t a_nLength);
datagen::ModelEvent Event(int32_t a_nKey, uint32_t a_nKind, std::array<uint32_t, 5> a_Params = {});

// Records every act event with the model's frame and key at that moment.
class RecordingListener : public QXObsListener {
public:
    struct Entry {
        int nKind;
        int bStart;
        uint32_t nFrame;
        int nParam0;
    };
    int32_t OnActEvent(const void* a_pEvent, int32_t a_bStart) override;
    int32_t OnObsEvent(int16_t, const uint8_t*, int32_t) override { return 0; }

    QXObs3* pModel = nullptr;
    int32_t nAnswer = 1;
    std::vector<Entry> Entries;
};

// Records what the owner of a model is sent.
class RecordingOwner : public QXGameObj2 {
public:
    RecordingOwner() : QXGameObj2(nullptr, 2) {}
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        Received.push_back({a_nCode, static_cast<int>(a_nA), static_cast<int>(a_nB)});
        pFrom = a_pFrom;
        return 0;
    }
    std::vector<std::array<int, 3>> Received;
    QXGameObj2* pFrom = nullptr;
};
