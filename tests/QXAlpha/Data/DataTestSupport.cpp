/*
 * Backs the data tests with files they write themselves. SetUp points the file layer at the
 * fixture's temporary root, the write helpers encode rows into files there, and MakeManager then
 * publishes a manager through g_pDM. Fixtures are therefore written before the manager that reads
 * them is made.
 */
#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "orvel/Files/ORVFile.h"
#include "platform/win32/Win32MessageBox.h"
#include "tools/datagen/lib/Base/DataGen.h"

#include <cstdio>

namespace {

int PrintBox(const char* a_szCaption, const char* a_szText, uint32_t /*a_uType*/)
{
    std::fprintf(stderr, "%s: %s\n", a_szCaption, a_szText);
    // Answers as if OK was pressed, so no test waits for a click.
    return IDOK;
}

}  // namespace

std::string CriticalBox(const std::string& a_strMessage)
{
    // The message goes in unescaped, so callers escape literal brackets themselves.
    return "Kesta Runel - Critical: [^\n]*\\( Error Level 1 \\)\n\n" + a_strMessage;
}

datagen::Character TestCharacter(std::int32_t a_nID)
{
    datagen::Character chr;
    chr.nID = a_nID;
    chr.strName = "Chr" + std::to_string(a_nID);
    chr.byDropType = 3;
    chr.nAux = 11;
    // Varies with the id, as HP base does: id 3 gives 43 and 123.
    chr.nMaxTP = 40 + a_nID;
    chr.nWTP = 3;
    chr.nHPBase = 120 + a_nID;
    chr.nApocalypseGauge = 7;
    chr.nStr = 21;
    chr.nAC = 22;
    chr.nInt = 23;
    chr.nDex = 24;
    chr.nStat8 = 25;
    chr.nStat9 = 26;
    chr.nStat10 = 27;
    chr.nTalkFace = 31;
    chr.nTurnFace = 32;
    chr.Word = {1, 41, 42, 43, 44, 45};
    chr.Bytes = {51, 52, 53, 54, 55, 56};
    chr.nWord2 = 61;
    chr.nMaterialKey = 62;
    chr.nNewMaterialKey = 63;
    chr.nWord3 = 64;
    chr.nWord4 = 65;
    chr.nSingi = 66;
    chr.BodyType = {1, 2, 0, 0, 7};
    chr.RunelElement = {30, 12, 0, 5, 0, 0, 9};
    chr.Ability = {71, 72, -1, -1, -1, -1, -1, -1, -1, -1};
    chr.Equip = {81, -1, 82, -1};
    return chr;
}

void DataTest::SetUp()
{
    SetMessageBoxSink(&PrintBox);
    ORVSetRoots("", Root().c_str());
}

void DataTest::TearDown()
{
    // Cleared before the manager is destroyed, so the global never dangles; another manager's
    // pointer is left alone.
    if (m_pDM != nullptr && g_pDM == m_pDM.get())
        g_pDM = nullptr;
    m_pDM.reset();
    ORVSetRoots("", "");
    SetMessageBoxSink(nullptr);
}

void DataTest::Write(const char* a_szFormat, int a_nNumber, const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteDataFile(Root(), a_szFormat, a_nNumber, a_Bytes);
}

void DataTest::WriteCharacters(const std::vector<datagen::Character>& a_Characters)
{
    Write(datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(a_Characters));
}

QXDataManager& DataTest::MakeManager()
{
    // A second call destroys the previous manager, invalidating references to it.
    m_pDM = std::make_unique<QXDataManager>();
    g_pDM = m_pDM.get();
    return *m_pDM;
}
