// libFuzzer target: any bytes as a save file of slot 1, for event objects of 4 local and 4 global
// switches. An even first byte makes the rest the file's body: it is cut or padded to the length
// such a save has and given its version, and the CRC is put in the last four bytes, so that the
// parts after the check are reached; an odd one writes the rest as it is. The outcomes allowed: a
// load that answers, the file layer's SystemError, the character block's own refusals (its
// precondition on an unknown character and its critical errors, caught as FuzzInput.h says).
// Anything else is a finding.
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Files/FieldFuzzSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kSwitches = 4;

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
    datagen::WriteDataFile(FieldFuzzRoot(), datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
    s_pDM = std::make_unique<QXDataManager>();
    g_pDM = s_pDM.get();
    FuzzCatchCriticalErrors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize == 0)
        return 0;
    MakeManager();
    std::vector<uint8_t> bytes(a_pData + 1, a_pData + a_nSize);
    if ((a_pData[0] & 1) == 0) {
        bytes.resize(QXSaveFile::GetSize(kSwitches, kSwitches));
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
    try {
        volatile size_t nLength = QXSaveFile::GetSlotText(1).size();
        (void)nLength;
        QXSaveGame game;
        if (QXSaveFile::Load(1, nFieldID, kSwitches, kSwitches, &game)) {
            if (game.LocalSwitch.size() != kSwitches || game.GlobalSwitch.size() != kSwitches)
                std::abort();
        }
    } catch (const SystemError&) {
    } catch (const FuzzCriticalError&) {
    } catch (const AssertionFailedException& e) {
        if (e.GetExpression() != "pPrm != NULL")
            throw;
    }
    return 0;
}
