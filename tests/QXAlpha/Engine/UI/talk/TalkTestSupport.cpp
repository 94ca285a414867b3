#include "tests/QXAlpha/Engine/UI/talk/TalkTestSupport.h"

#include <iconv.h>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/FontWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int kEnglishCell = 10;
constexpr int kKoreanCell = 12;

void WriteFonts(const std::filesystem::path& a_Root)
{
    datagen::BitmapFont eng(datagen::FONT_ENG_GLYPHS, kEnglishCell, true);
    for (size_t g = 0; g < eng.Widths.size(); ++g) {
        // Widths run from 2 to 8 and start over every seven glyphs: glyph 0 is 2 wide, glyph 6 is
        // 8, glyph 7 is 2 again. The width of a text thus depends on its letters and not just on
        // their number.
        eng.Widths[g] = static_cast<std::uint8_t>(2 + g % 7);
        for (int r = 1; r < kEnglishCell - 1; ++r)
            eng.SetPixel(static_cast<int>(g), 0, r);
    }
    datagen::BitmapFont kor(datagen::FONT_KOR_GLYPHS, kKoreanCell, false);
    for (int g = 0; g < datagen::FONT_KOR_GLYPHS; ++g)
        for (int r = 2; r < kKoreanCell - 2; ++r)
            for (int c = 2; c < kKoreanCell - 2; ++c)
                kor.SetPixel(g, c, r);
    // The Chinese glyphs have no pixels set; the font is still written for both sets, beside the
    // other two.
    const datagen::BitmapFont chi(datagen::FONT_CHI_GLYPHS, kKoreanCell, false);
    for (int nSet = 0; nSet < 2; ++nSet) {
        datagen::WriteDataFile(a_Root, datagen::FONT_ENG_FILE, nSet, datagen::EncodeFont(eng));
        datagen::WriteDataFile(a_Root, datagen::FONT_KOR_FILE, nSet, datagen::EncodeFont(kor));
        datagen::WriteDataFile(a_Root, datagen::FONT_CHI_FILE, nSet, datagen::EncodeFont(chi));
    }
    std::array<datagen::ColorEntry, 8> entries{};
    for (int nTable : {3, 4})
        datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, nTable, datagen::EncodeWinDiData(entries));
}

}  // namespace

std::string Cp949(const std::string& a_strUtf8)
{
    iconv_t cd = iconv_open("CP949", "UTF-8");
    std::string strIn = a_strUtf8;
    // Twice the input plus one leaves ample room, since Korean takes three bytes in UTF-8 and two
    // here. iconv counts nOut down as it writes, so the resize keeps just the bytes written: for
    // one syllable the buffer has 7, nOut ends at 5 and 2 remain.
    std::string strOut(strIn.size() * 2 + 1, '\0');
    char* pIn = strIn.data();
    char* pOut = strOut.data();
    size_t nIn = strIn.size(), nOut = strOut.size();
    iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    strOut.resize(strOut.size() - nOut);
    return strOut;
}

void TalkTest::SetUp()
{
    WindowTest::SetUp();
    WriteFonts(m_Temp.Path());
    g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
    g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
    g_pOM->InitObjSlotSnd(QXKIND_SND, 20);
    g_pOM->InitObjSlotVoc(QXKIND_VOC, 5);
    g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
    datagen::WriteDataFile(m_Temp.Path(), datagen::OBS_FILE, 2, datagen::EncodeObs(TestSet()));

    UseRecordingSoundLayer();
    g_Fake = RecordingSoundLayer{};
    g_Fake.Filters = {{"Echo", {"Delay", "Mix"}}};
    m_pSound = std::make_unique<QXSoundSystem>();
    ASSERT_EQ(m_pSound->Init(0), 1);
    g_pSoundSystem = m_pSound.get();
    const std::array<std::uint8_t, 40> block{};
    const std::vector<std::uint8_t> wave = datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050);
    datagen::WriteDataFile(m_Temp.Path(), "SED\\%04d.sed", TALK_CLOSE_SOUND,
                           datagen::MakeSoundResource(1, 2, block, wave));
    const int32_t values[10] = {};
    datagen::WriteDataFile(m_Temp.Path(), "SVD\\%04d.svd", TALK_VOICE, datagen::MakeSvd(0, 0, values, wave));
    g_Fake.nStreamLength = 1000;
    // Starting the sound system may leave calls in the log; clearing it last lets a test count
    // from zero.
    g_Fake.Log.clear();
}

void TalkTest::TearDown()
{
    // The windows go first: a talk box still holds its text, sprite and voice.
    m_pWindowSystem->DeleteChildren();
    if (g_pOM != nullptr) {
        g_pOM->DestroyObjSlotFont();
        g_pOM->DestroyObjSlotObs2();
        g_pOM->DestroyObjSlotSnd();
        g_pOM->DestroyObjSlotVoc();
        g_pOM->ReleaseTSlotBuffers();
    }
    m_pSound->Shutdown();
    g_pSoundSystem = nullptr;
    UseRealSoundLayer();
    WindowTest::TearDown();
}

size_t TalkTest::CountCalls(const std::string& a_strCall)
{
    return g_Fake.Calls(a_strCall).size();
}
