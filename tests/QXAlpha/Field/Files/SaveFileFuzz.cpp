// libFuzzer target: any bytes as a save file of slot 1, for the game's 2000 local and 2000 global
// switches, listed as the slot lists list it and loaded. An even first byte lays the rest over a
// whole good save from its start (what it does not reach stays that save's) and gives the file its
// version and its CRC, so that the parts after the check are reached; an odd one writes the rest as
// it is. A save that loads goes round: written to slot 2 over nothing and then over an old save,
// each read back the same and written again to the same bytes, and to slot 3 over a folder, which
// fails, stays, and lists as a slot that cannot be read. The outcomes allowed: a load that answers,
// the file layer's SystemError, the character block's own refusals (its precondition on an unknown
// character and its critical errors, caught as FuzzInput.h says). Anything else is a finding.
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Files/FieldFuzzSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/SaveWriter.h"
#include "tools/datagen/lib/Field/WalkWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

void MakeManager()
{
    static std::unique_ptr<QXDataManager> s_pDM;
    if (s_pDM != nullptr)
        return;
    std::vector<datagen::Character> characters;
    for (int32_t nID : QX_SAVE_CHARACTER_IDS) {
        datagen::Character chr;
        chr.nID = nID;
        characters.push_back(chr);
    }
    const std::filesystem::path& root = FieldFuzzRoot();
    datagen::WriteDataFile(root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
    // What the good save names (its field, the screen of the characters' faces, their footstep
    // file) and the tables that a save's characters are checked against.
    datagen::WriteDataFile(root, datagen::FIELD_FILE, 7, datagen::EncodeField({}));
    datagen::WriteDataFile(root, datagen::FRAME_DATA_FILE, 0, datagen::EncodeFrameData({}));
    datagen::WriteDataFile(root, datagen::WALK_FILE, 0, datagen::EncodeWalkFile({}));
    datagen::WriteDataFile(root, datagen::TARGET_FILE, 0, datagen::EncodeTargetTable({{}}));
    datagen::WriteDataFile(root, datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable({{}}));
    datagen::WriteDataFile(root, datagen::ITEM_FILE, 0, datagen::EncodeItemTable({{}}));
    datagen::WriteDataFile(root, datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{QX_VALUE_FULL_GAUGE, 3}}));
    datagen::WriteDataFile(root, datagen::SINGI_FILE, 0, datagen::EncodeSingiTable({{}}));
    s_pDM = std::make_unique<QXDataManager>();
    g_pDM = s_pDM.get();
    s_pDM->ZDLQ_0();
    s_pDM->ZDLQ_1();
    s_pDM->ZDLQ_2();
    s_pDM->ZDLQ_3();
    s_pDM->LoadSingiTable();
    FuzzCatchCriticalErrors();
}

std::vector<uint8_t> FileBytes(int32_t a_nSlot)
{
    std::ifstream file(QXSaveFile::GetPath(a_nSlot), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool SameGame(const QXSaveGame& a_rA, const QXSaveGame& a_rB)
{
    // Bit for bit: a float that is not a number is kept as it was.
    const auto same = [](const void* a_pA, const void* a_pB, size_t a_nSize) {
        return std::memcmp(a_pA, a_pB, a_nSize) == 0;
    };
    return same(a_rA.Name, a_rB.Name, sizeof(a_rA.Name)) && a_rA.FieldID == a_rB.FieldID &&
           same(&a_rA.Party, &a_rB.Party, sizeof(QXPartyData)) && a_rA.LocalSwitch == a_rB.LocalSwitch &&
           a_rA.GlobalSwitch == a_rB.GlobalSwitch && same(&a_rA.Location, &a_rB.Location, sizeof(ORVVector3)) &&
           same(&a_rA.Direction, &a_rB.Direction, sizeof(ORVVector3));
}

bool Load(int32_t a_nSlot, int32_t a_nFieldID, QXSaveGame* a_pGame)
{
    return QXSaveFile::Load(a_nSlot, a_nFieldID, QX_SAVE_LOCAL_SWITCHES, QX_SAVE_GLOBAL_SWITCHES, a_pGame);
}

// The loaded game written to slot 2 and read back, whose bytes are a_pWritten (the first time) or
// must equal them (the times after).
void WriteAndReadBack(const QXSaveGame& a_rGame, std::vector<uint8_t>* a_pWritten)
{
    FuzzRequire(QXSaveFile::Write(2, a_rGame));
    const std::vector<uint8_t> bytes = FileBytes(2);
    FuzzRequire(bytes.size() == QXSaveFile::GetSize(QX_SAVE_LOCAL_SWITCHES, QX_SAVE_GLOBAL_SWITCHES));
    if (a_pWritten->empty())
        *a_pWritten = bytes;
    FuzzRequire(bytes == *a_pWritten);
    QXSaveHeader header;
    FuzzRequire(QXSaveFile::Check(2, &header) == QXSAVE_GOOD);
    FuzzRequire(QXSaveFile::GetSlotText(2) == QXSaveFile::FormatSlotText(&header));
    QXSaveGame again;
    FuzzRequire(Load(2, a_rGame.FieldID, &again));
    FuzzRequire(SameGame(again, a_rGame));
}

void RoundTrip(const QXSaveGame& a_rGame)
{
    std::error_code error;
    std::filesystem::remove_all(QXSaveFile::GetPath(2), error);
    std::vector<uint8_t> written;
    WriteAndReadBack(a_rGame, &written);  // over nothing
    // Over an old save of another field and party.
    datagen::SaveDesc old = datagen::SlotSave("Old", a_rGame.FieldID + 1, 60000);
    old.ActorID[0] = 20;
    const std::vector<uint8_t> oldBytes = datagen::EncodeSave(old);
    WriteFuzzFile(QXSaveFile::GetPath(2).substr(FieldFuzzRoot().string().size() + 1), oldBytes.data(), oldBytes.size());
    WriteAndReadBack(a_rGame, &written);

    // Over a folder: the save fails, the folder stays, nothing of the save is left beside it.
    const std::string strFolder = QXSaveFile::GetPath(3);
    std::filesystem::create_directories(strFolder);
    FuzzRequire(!QXSaveFile::Write(3, a_rGame));
    FuzzRequire(std::filesystem::is_directory(strFolder));
    FuzzRequire(QXSaveFile::Check(3, nullptr) == QXSAVE_UNREADABLE);
    FuzzRequire(QXSaveFile::GetSlotText(3) == QXSaveFile::FormatUnreadableText());
    for (const auto& entry : std::filesystem::directory_iterator(FieldFuzzRoot()))
        FuzzRequire(entry.path().filename().string().rfind(".QX", 0) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize == 0)
        return 0;
    MakeManager();
    std::vector<uint8_t> bytes(a_pData + 1, a_pData + a_nSize);
    if ((a_pData[0] & 1) == 0) {
        static const std::vector<uint8_t> s_Good = datagen::EncodeSave(datagen::SlotSave("Good", 7, 3600000));
        bytes.resize(std::min(bytes.size(), s_Good.size()));
        bytes.insert(bytes.end(), s_Good.begin() + static_cast<std::ptrdiff_t>(bytes.size()), s_Good.end());
        const int32_t nVersion = QX_SAVE_VERSION;
        std::memcpy(bytes.data(), &nVersion, 4);
        uint32_t uCrc = 0;
        Crc32Init(&uCrc);
        Crc32Update(&uCrc, bytes.data(), bytes.size() - 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &uCrc, 4);
    }
    const std::string strPath = QXSaveFile::GetPath(1);
    WriteFuzzFile(strPath.substr(FieldFuzzRoot().string().size() + 1), bytes.data(), bytes.size());
    int32_t nFieldID = 0;
    if (bytes.size() >= 26)
        std::memcpy(&nFieldID, bytes.data() + 22, 4);
    QXSaveHeader header;
    const QXSaveState state = QXSaveFile::Check(1, &header);
    FuzzRequire(QXSaveFile::GetSlotText(1) == QXSaveFile::FormatSlotText(state, header));
    QXSaveGame game;
    bool bLoaded = false;
    try {
        bLoaded = Load(1, nFieldID, &game);
    } catch (const SystemError&) {
    } catch (const FuzzCriticalError&) {
    } catch (const AssertionFailedException& e) {
        if (e.GetExpression() != "pPrm != NULL")
            throw;
    }
    if (bLoaded) {
        FuzzRequire(state == QXSAVE_GOOD);
        FuzzRequire(game.LocalSwitch.size() == QX_SAVE_LOCAL_SWITCHES);
        FuzzRequire(game.GlobalSwitch.size() == QX_SAVE_GLOBAL_SWITCHES);
        RoundTrip(game);
    }
    return 0;
}
