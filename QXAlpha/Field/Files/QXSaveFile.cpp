#include "QXAlpha/Field/Files/QXSaveFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Text.h"

namespace {

constexpr uint32_t kFieldIDOffset = 22;
constexpr uint32_t kPartyOffset = 26;
constexpr uint32_t kSwitchOffset = kPartyOffset + sizeof(QXPartyData);  // 4210
constexpr uint32_t kPlaceBytes = 24;                                    // the player's location and direction
constexpr uint32_t kCharacterBytes = 4 + QX_SAVE_CHARACTER_COUNT * 281;
constexpr uint32_t kTailBytes = 4 + 1020 + 4;  // an int32 0, zero bytes, the CRC

void Put(std::vector<uint8_t>& a_rBytes, const void* a_pData, size_t a_nSize)
{
    const auto* p = static_cast<const uint8_t*>(a_pData);
    a_rBytes.insert(a_rBytes.end(), p, p + a_nSize);
}

// Reads the packed fields of a save that is already in memory and checked for length.
class SaveCursor {
public:
    SaveCursor(const std::vector<uint8_t>& a_rBytes, uint32_t a_nOffset) : m_rBytes(a_rBytes), m_nOffset(a_nOffset) {}

    void Bytes(void* a_pDest, size_t a_nSize)
    {
        ASSERT(m_nOffset + a_nSize <= m_rBytes.size());
        std::memcpy(a_pDest, m_rBytes.data() + m_nOffset, a_nSize);
        m_nOffset += static_cast<uint32_t>(a_nSize);
    }
    int32_t Int()
    {
        int32_t nValue = 0;
        Bytes(&nValue, sizeof(nValue));
        return nValue;
    }
    float Float()
    {
        float fValue = 0;
        Bytes(&fValue, sizeof(fValue));
        return fValue;
    }
    ORVVector3 Vector()
    {
        ORVVector3 v;
        v.x = Float();
        v.y = Float();
        v.z = Float();
        return v;
    }

private:
    const std::vector<uint8_t>& m_rBytes;
    uint32_t m_nOffset;
};

uint32_t Crc32(const uint8_t* a_pBytes, size_t a_nSize)
{
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, a_pBytes, a_nSize);
    return uCrc;
}

void CheckSlot(int32_t a_nSaveSlot)
{
    ASSERT(a_nSaveSlot >= 0);
    ASSERT(a_nSaveSlot < QX_SAVE_SLOT_COUNT);
}

[[noreturn]] void ErrorVersion(int32_t a_nSaveSlot, int32_t a_nVersion)
{
    char szText[128];
    std::snprintf(szText, sizeof(szText), "Save File 버젼이 다릅니다. (현재버젼:%d, 파일버젼:%d)", QX_SAVE_VERSION,
                  a_nVersion);
    ErrorCritical("%s\n%s", Utf8ToCp949(szText).c_str(), QXSaveFile::GetPath(a_nSaveSlot).c_str());
}

// The header of an open save; false when the file is too short for one.
bool ReadHeaderOf(CFILE* a_pFile, QXSaveHeader* a_pHeader)
{
    uint8_t bytes[QX_SAVE_HEADER_SIZE];
    if (Cfread(bytes, 1, sizeof(bytes), a_pFile) != sizeof(bytes))
        return false;
    std::memcpy(&a_pHeader->Version, bytes, 4);
    std::memcpy(a_pHeader->Name, bytes + 4, QX_FLD_NAME_SIZE);
    a_pHeader->Name[QX_FLD_NAME_SIZE] = '\0';
    std::memcpy(&a_pHeader->FieldID, bytes + 22, 4);
    std::memcpy(&a_pHeader->PlayTime, bytes + 26, 4);
    return true;
}

// Reads and checks the whole of an open save made with these switch counts. Its header goes to
// a_pHeader when it has one; its bytes go to a_pBytes (may be null) when it is good.
QXSaveState ReadChecked(CFILE* a_pFile, int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch, QXSaveHeader* a_pHeader,
                        std::vector<uint8_t>* a_pBytes)
{
    if (!ReadHeaderOf(a_pFile, a_pHeader))
        return QXSAVE_DAMAGED;
    // Another version may have other sizes: it is told as such before its length is looked at.
    if (a_pHeader->Version != QX_SAVE_VERSION)
        return QXSAVE_OTHER_VERSION;
    const uint32_t nSize = QXSaveFile::GetSize(a_nLocalSwitch, a_nGlobalSwitch);
    if (a_pFile->nLast + 1u != nSize)
        return QXSAVE_DAMAGED;
    std::vector<uint8_t> bytes(nSize);
    Cfseek(a_pFile, 0, 0);
    if (Cfread(bytes.data(), 1, nSize, a_pFile) != nSize)
        return QXSAVE_DAMAGED;
    uint32_t uStored = 0;
    std::memcpy(&uStored, bytes.data() + nSize - 4, 4);
    if (Crc32(bytes.data(), nSize - 4) != uStored)
        return QXSAVE_DAMAGED;
    // A file whose CRC holds may still have been made by hand: it must hold a game the game can
    // play. Its field is one the game has, its party one that a party file could hold, the player
    // stands somewhere and faces somewhere, and its characters are records the game can play, by
    // the rule a character file is read by and with what they name there.
    int32_t nFieldID = 0;
    std::memcpy(&nFieldID, bytes.data() + kFieldIDOffset, sizeof(nFieldID));
    if (!QXDataFileOpens(QX_FIELD_FILE, nFieldID))
        return QXSAVE_DAMAGED;
    QXPartyData party;
    std::memcpy(&party, bytes.data() + kPartyOffset, sizeof(party));
    ASSERT(g_pDM != NULL);
    if (g_pDM->CheckParty(party) != QXPARTY_USABLE)
        return QXSAVE_DAMAGED;
    const uint32_t nPlace = kSwitchOffset + 4 * static_cast<uint32_t>(a_nLocalSwitch + a_nGlobalSwitch);
    SaveCursor place(bytes, nPlace);
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(place.Float()))
            return QXSAVE_DAMAGED;
    }
    if (!g_pDM->CheckCharacterBlock(bytes.data() + nPlace + kPlaceBytes, kCharacterBytes))
        return QXSAVE_DAMAGED;
    if (a_pBytes != nullptr)
        *a_pBytes = std::move(bytes);
    return QXSAVE_GOOD;
}

// Closes a file that was written, and whether everything written reached it.
bool CloseWritten(CFilePtr a_pFile)
{
    const bool bFlushed = std::fflush(a_pFile->pStream) == 0 && std::ferror(a_pFile->pStream) == 0;
    return Cfclose(a_pFile.release()) == 0 && bFlushed;
}

// Removes the temporary file of a save unless the save got to its end.
class TempFileGuard {
public:
    explicit TempFileGuard(const std::string& a_strPath) : m_strPath(a_strPath) {}
    ~TempFileGuard()
    {
        if (!m_bKept) {
            std::error_code error;
            std::filesystem::remove(m_strPath, error);
        }
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void Keep() { m_bKept = true; }

private:
    std::string m_strPath;
    bool m_bKept = false;
};

// Writes every byte but the CRC's, which stay zero; whether all of them reached the file. The
// file layer throws at a write it sees fail; most failures show only when the stream's buffer goes
// to the file, at the close.
bool WriteBody(const char* a_szPath, const QXSaveGame& a_rGame)
{
    std::vector<uint8_t> head;
    head.reserve(kSwitchOffset + 4 * (a_rGame.LocalSwitch.size() + a_rGame.GlobalSwitch.size()) + kPlaceBytes);
    const int32_t nVersion = QX_SAVE_VERSION;
    Put(head, &nVersion, 4);
    Put(head, a_rGame.Name, QX_FLD_NAME_SIZE);
    Put(head, &a_rGame.FieldID, 4);
    // The party block is stored as it lies in memory.
    Put(head, &a_rGame.Party, sizeof(QXPartyData));
    Put(head, a_rGame.LocalSwitch.data(), 4 * a_rGame.LocalSwitch.size());
    Put(head, a_rGame.GlobalSwitch.data(), 4 * a_rGame.GlobalSwitch.size());
    for (const ORVVector3* pVector : {&a_rGame.Location, &a_rGame.Direction}) {
        const float values[3] = {pVector->x, pVector->y, pVector->z};
        Put(head, values, sizeof(values));
    }
    CFilePtr pFile;
    try {
        pFile.reset(Cfopen(a_szPath, "wb"));
        Cfwrite(head.data(), 1, static_cast<uint32_t>(head.size()), pFile.get());
        g_pDM->SaveCharacters(pFile.get());
        const uint8_t tail[kTailBytes] = {};
        Cfwrite(tail, 1, kTailBytes, pFile.get());
    } catch (const SystemError&) {
        return false;
    }
    return CloseWritten(std::move(pFile));
}

// Puts the CRC of every byte before the last four into them and makes the file durable; whether
// the file had the save's length and all of it got there. A file of another length is never
// stamped: it would check.
bool WriteCrc(const char* a_szPath, uint32_t a_nSize)
{
    CFilePtr pFile;
    std::vector<uint8_t> bytes(a_nSize - 4);
    try {
        pFile.reset(Cfopen(a_szPath, "r+b"));
        if (pFile->nLast + 1u != a_nSize)
            return false;
        if (Cfread(bytes.data(), 1, a_nSize - 4, pFile.get()) != a_nSize - 4)
            return false;
        const uint32_t uCrc = Crc32(bytes.data(), bytes.size());
        Cfseek(pFile.get(), -4, 2);
        Cfwrite(&uCrc, 4, 1, pFile.get());
    } catch (const SystemError&) {
        return false;
    }
    // On the disk before it takes the slot's place.
    if (std::fflush(pFile->pStream) != 0 || ::fsync(fileno(pFile->pStream)) != 0)
        return false;
    return CloseWritten(std::move(pFile));
}

// Writes the save to a temporary file beside a_Path and renames it over a_Path; whether it got
// there. The temporary file is gone whenever it did not, before anyone is told.
bool WriteInPlaceOf(const std::filesystem::path& a_Path, const QXSaveGame& a_rGame)
{
    // A name of its own, so that another copy of the game saving the same slot meanwhile writes
    // to another; hidden, as the settings writer's are.
    std::filesystem::path temp = a_Path;
    temp.replace_filename(std::string(".").append(a_Path.filename().string()).append(".XXXXXX"));
    std::string strTemp = temp.string();
    const int nTemp = ::mkostemp(strTemp.data(), O_CLOEXEC);
    if (nTemp < 0)
        return false;
    ::close(nTemp);
    TempFileGuard guard(strTemp);
    const uint32_t nSize = QXSaveFile::GetSize(static_cast<int32_t>(a_rGame.LocalSwitch.size()),
                                               static_cast<int32_t>(a_rGame.GlobalSwitch.size()));
    if (!WriteBody(strTemp.c_str(), a_rGame) || !WriteCrc(strTemp.c_str(), nSize))
        return false;
    std::error_code error;
    std::filesystem::rename(strTemp, a_Path, error);
    if (error)
        return false;
    guard.Keep();
    return true;
}

}  // namespace

std::string QXSaveFile::GetPath(int32_t a_nSaveSlot)
{
    CheckSlot(a_nSaveSlot);
    char szName[16];
    std::snprintf(szName, sizeof(szName), "QX%02d.sav", static_cast<int>(a_nSaveSlot));
    return GetRegistryStoreDirectory() + szName;
}

bool QXSaveFile::Exists(int32_t a_nSaveSlot)
{
    return ORVFileExist(GetPath(a_nSaveSlot).c_str()) != 0;
}

uint32_t QXSaveFile::GetSize(int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch)
{
    ASSERT(a_nLocalSwitch >= 0 && a_nGlobalSwitch >= 0);
    return kSwitchOffset + 4 * static_cast<uint32_t>(a_nLocalSwitch + a_nGlobalSwitch) + kPlaceBytes + kCharacterBytes +
           kTailBytes;
}

QXSaveState QXSaveFile::Check(int32_t a_nSaveSlot, QXSaveHeader* a_pHeader)
{
    if (!Exists(a_nSaveSlot))
        return QXSAVE_EMPTY;
    QXSaveHeader header;
    // What the file layer cannot open or read stays unreadable: it opens regular files alone and
    // never waits on a pipe.
    QXSaveState state = QXSAVE_UNREADABLE;
    try {
        const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
        state = ReadChecked(pFile.get(), QX_SAVE_LOCAL_SWITCHES, QX_SAVE_GLOBAL_SWITCHES, &header, nullptr);
    } catch (const SystemError&) {}
    if (a_pHeader != nullptr)
        *a_pHeader = header;
    return state;
}

std::string QXSaveFile::GetSlotText(int32_t a_nSaveSlot)
{
    QXSaveHeader header;
    const QXSaveState state = Check(a_nSaveSlot, &header);
    return FormatSlotText(state, header);
}

std::string QXSaveFile::FormatSlotText(QXSaveState a_State, const QXSaveHeader& a_rHeader)
{
    switch (a_State) {
    case QXSAVE_GOOD:
        return FormatSlotText(&a_rHeader);
    case QXSAVE_OTHER_VERSION:
        return FormatVersionText(a_rHeader.Version);
    case QXSAVE_DAMAGED:
        return FormatDamagedText();
    case QXSAVE_UNREADABLE:
        return FormatUnreadableText();
    default:
        return FormatSlotText(nullptr);
    }
}

std::string QXSaveFile::FormatSlotText(const QXSaveHeader* a_pHeader)
{
    if (a_pHeader == nullptr)
        return " ";
    const uint32_t nMinutes = a_pHeader->PlayTime / 60000;
    char szText[64];
    // The minutes in two figures, as a clock shows them: 0:02, not 0:2.
    std::snprintf(szText, sizeof(szText), "       %s (%d:%02d)", a_pHeader->Name, static_cast<int>(nMinutes / 60),
                  static_cast<int>(nMinutes % 60));
    return szText;
}

std::string QXSaveFile::FormatDamagedText()
{
    static const std::string strText = Utf8ToCp949("       손상된 Save File");
    return strText;
}

std::string QXSaveFile::FormatUnreadableText()
{
    static const std::string strText = Utf8ToCp949("       읽을 수 없는 Save File");
    return strText;
}

std::string QXSaveFile::FormatVersionText(int32_t a_nVersion)
{
    char szText[64];
    std::snprintf(szText, sizeof(szText), "       Save File 버젼 %d", static_cast<int>(a_nVersion));
    return Utf8ToCp949(szText);
}

int32_t QXSaveFile::ReadFieldID(int32_t a_nSaveSlot)
{
    const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
    QXSaveHeader header;
    switch (ReadChecked(pFile.get(), QX_SAVE_LOCAL_SWITCHES, QX_SAVE_GLOBAL_SWITCHES, &header, nullptr)) {
    case QXSAVE_GOOD:
        return header.FieldID;
    case QXSAVE_OTHER_VERSION:
        ErrorVersion(a_nSaveSlot, header.Version);
    default:
        ErrorDamaged(a_nSaveSlot);
    }
}

bool QXSaveFile::Write(int32_t a_nSaveSlot, const QXSaveGame& a_rGame)
{
    ASSERT(g_pDM != NULL);
    const std::filesystem::path path = GetPath(a_nSaveSlot);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!WriteInPlaceOf(path, a_rGame)) {
        // A full disk, a size limit, something else standing at the slot's path: the slot keeps
        // what it had, and the game goes on.
        ErrorWarning("File Write Error : %s", path.c_str());
        return false;
    }
    // The rename is made durable with the folder, so a power cut now keeps the new save.
    Win32SyncDirectory(path.parent_path().string());
    return true;
}

bool QXSaveFile::Load(int32_t a_nSaveSlot, int32_t a_nFieldID, int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch,
                      QXSaveGame* a_pGame)
{
    ASSERT(a_pGame != NULL);
    ASSERT(g_pDM != NULL);
    const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
    // The whole file is read and checked before anything of it is taken.
    QXSaveHeader header;
    std::vector<uint8_t> bytes;
    switch (ReadChecked(pFile.get(), a_nLocalSwitch, a_nGlobalSwitch, &header, &bytes)) {
    case QXSAVE_GOOD:
        break;
    case QXSAVE_OTHER_VERSION:
        ErrorVersion(a_nSaveSlot, header.Version);
    default:
        return false;
    }

    SaveCursor cursor(bytes, 4);
    QXSaveGame game;
    cursor.Bytes(game.Name, QX_FLD_NAME_SIZE);
    game.FieldID = cursor.Int();
    ASSERT(game.FieldID == a_nFieldID);
    cursor.Bytes(&game.Party, sizeof(QXPartyData));
    game.LocalSwitch.resize(static_cast<size_t>(a_nLocalSwitch));
    cursor.Bytes(game.LocalSwitch.data(), 4 * game.LocalSwitch.size());
    game.GlobalSwitch.resize(static_cast<size_t>(a_nGlobalSwitch));
    cursor.Bytes(game.GlobalSwitch.data(), 4 * game.GlobalSwitch.size());
    game.Location = cursor.Vector();
    game.Direction = cursor.Vector();

    // The data manager checks its whole block before it changes a record.
    Cfseek(pFile.get(), static_cast<int32_t>(kSwitchOffset + 4 * (a_nLocalSwitch + a_nGlobalSwitch) + kPlaceBytes), 0);
    g_pDM->LoadCharacters(pFile.get());
    *a_pGame = std::move(game);
    return true;
}

void QXSaveFile::ErrorDamaged(int32_t a_nSaveSlot)
{
    static const std::string strDamaged = Utf8ToCp949("Save File이 손상되었거나 조작되었습니다!");
    ErrorCritical("%s\n%s", strDamaged.c_str(), GetPath(a_nSaveSlot).c_str());
}
