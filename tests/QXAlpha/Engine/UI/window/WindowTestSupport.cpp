#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"

#include <cstring>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXFrameMedia.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

std::vector<int> CodeRecorder::Take()
{
    std::vector<int> codes;
    for (const Code& code : m_Codes)
        codes.push_back(code.nCode);
    m_Codes.clear();
    return codes;
}

void WindowTest::SetUp()
{
    m_pBoxes = std::make_unique<MessageBoxRecorder>();
    ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
    gOrvel = &m_Orvel;
    ORVClearRender();
    CreateObjManager(nullptr);
    g_pOM->InitObjSlotBgr(QXKIND_BGR, 50);
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
    SetInput({});
}

void WindowTest::TearDown()
{
    // Windows leave the window system's lists while it is still there.
    m_pWindowSystem->DeleteChildren();
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    GetFrameMedia() = QXFrameMedia{};  // a test's stand-in makers go with it
    if (g_pOM != nullptr)
        g_pOM->DestroyObjSlotBgr();
    DestroyObjManager();
    ORVClearRender();
    ORVSetRoots("", "");
    gOrvel = nullptr;
    SetInput({});
    m_pBoxes.reset();
}

void WindowTest::WriteScreen(int a_nScreen, const datagen::ScreenLayout& a_Layout)
{
    datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(a_Layout));
}

void WindowTest::WriteColorTable(int a_nTable)
{
    std::uint8_t corners[4][3];
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            corners[i][c] = static_cast<std::uint8_t>(10 * (c + 1) * (i + 1));
    datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, a_nTable, datagen::EncodeCornerColors(corners));
}

void WindowTest::WritePicture(int a_nPicture, const std::vector<std::array<std::int32_t, 4>>& a_Rects)
{
    datagen::WriteDataFile(
        m_Temp.Path(), datagen::BGR_FILE, a_nPicture,
        datagen::EncodeBgr(a_Rects, datagen::BGR_TYPE_BMP, datagen::WriteBmp(datagen::PatternPicture(16, 16, 24))));
}

void WindowTest::SetInput(const Sample& a_Sample)
{
    std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
    for (const auto& [nKey, nCount] : a_Sample.Keys)
        g_KeyCount[nKey] = nCount;
    g_CursorPos = POINT{a_Sample.nX, a_Sample.nY};
    g_PrevCursorPos = POINT{a_Sample.nPrevX, a_Sample.nPrevY};
    g_nWheel = a_Sample.nWheel;
}
