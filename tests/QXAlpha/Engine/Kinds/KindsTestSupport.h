// The sound kinds over the object manager and a sound system on the sound library's recording
// stand-in: music 1, sound 2 (a wave image) and voice 3 are on disk, and a root object holds the
// kinds a test makes (deleted before the tables go).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"

class SoundKindsTest : public ObjectsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The last number of the last logged call that starts with a_strCall; -1 when there is none.
    static int32_t LastValue(const std::string& a_strCall);
    static size_t CountCalls(const std::string& a_strCall);

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
    std::unique_ptr<QXVObject> m_pRoot;
};
