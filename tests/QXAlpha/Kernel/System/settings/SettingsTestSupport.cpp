#include "tests/QXAlpha/Kernel/System/settings/SettingsTestSupport.h"

#include <cstring>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "orvel/Renderer/ORVDriver.h"

void SettingsFixture::SetUp()
{
    RegistryStoreTest::SetUp();
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    SetFreeRun();
}

void SettingsFixture::TearDown()
{
    TerminateOrvel();
    ReleaseOrvelDriver();
    g_pSetting.reset();
    m_pBoxes.reset();
    SetFreeRun();
    RegistryStoreTest::TearDown();
}

std::optional<QXSetting> SettingsFixture::StoredSetting()
{
    const auto value = StoredValue();
    if (!value || value->size() != sizeof(QXSetting))
        return std::nullopt;
    QXSetting setting;
    std::memcpy(&setting, value->data(), sizeof setting);
    return setting;
}
