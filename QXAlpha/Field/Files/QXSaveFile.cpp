#include "QXAlpha/Field/Files/QXSaveFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

#include "QXAlpha/Data/QXChrRecord.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Text.h"

namespace {

static_assert(QXSaveLayout::FIELD_ID - QXSaveLayout::NAME == QX_FLD_NAME_SIZE);

uint32_t Crc32(const uint8_t* a_pBytes, size_t a_nSize)
{
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, a_pBytes, a_nSize);
    return uCrc;
}

// Each part of a save record with where the layout puts it in the file, handed to a_Part as
// (offset, the part's memory, its size): what the writer writes there and the reader takes from
// there. The switch vectors hold the layout's counts.
template <class Record, class Part>
void ForEachPart(Record& a_rRecord, const QXSaveLayout& a_rLayout, Part a_Part)
{
    auto& rGame = a_rRecord.Game;
    a_Part(QXSaveLayout::VERSION, &a_rRecord.Version, sizeof(a_rRecord.Version));
    a_Part(QXSaveLayout::NAME, rGame.Name, QX_FLD_NAME_SIZE);
    a_Part(QXSaveLayout::FIELD_ID, &rGame.FieldID, sizeof(rGame.FieldID));
    // The party block is stored as it lies in memory.
    a_Part(QXSaveLayout::PARTY, &rGame.Party, sizeof(QXPartyData));
    a_Part(QXSaveLayout::LOCAL_SWITCHES, rGame.LocalSwitch.data(), 4 * rGame.LocalSwitch.size());
    a_Part(a_rLayout.GlobalSwitches(), rGame.GlobalSwitch.data(), 4 * rGame.GlobalSwitch.size());
    a_Part(a_rLayout.Location(), &rGame.Location, sizeof(ORVVector3));
    a_Part(a_rLayout.Direction(), &rGame.Direction, sizeof(ORVVector3));
    a_Part(a_rLayout.CharacterCount(), &a_rRecord.Characters, sizeof(QXSaveCharacterBlock));
}
static_assert(sizeof(QXSaveCharacterBlock) == QXSaveLayout().Tail() - QXSaveLayout().CharacterCount());

// The bytes of a save file, its CRC included; the tail stays zero.
std::vector<uint8_t> Encode(const QXSaveRecord& a_rRecord)
{
    const QXSaveLayout layout(static_cast<int32_t>(a_rRecord.Game.LocalSwitch.size()),
                              static_cast<int32_t>(a_rRecord.Game.GlobalSwitch.size()));
    std::vector<uint8_t> bytes(layout.Size(), 0);
    ForEachPart(a_rRecord, layout, [&](uint32_t a_nOffset, const void* a_pPart, size_t a_nSize) {
        std::memcpy(bytes.data() + a_nOffset, a_pPart, a_nSize);
    });
    const uint32_t uCrc = Crc32(bytes.data(), layout.Crc());
    std::memcpy(bytes.data() + layout.Crc(), &uCrc, sizeof(uCrc));
    return bytes;
}

// The record of a save's bytes, checked for length and CRC, laid out as a_rLayout says.
QXSaveRecord Decode(const std::vector<uint8_t>& a_rBytes, const QXSaveLayout& a_rLayout)
{
    ASSERT(a_rBytes.size() == a_rLayout.Size());
    QXSaveRecord record;
    record.Game.LocalSwitch.resize(static_cast<size_t>(a_rLayout.nLocalSwitch));
    record.Game.GlobalSwitch.resize(static_cast<size_t>(a_rLayout.nGlobalSwitch));
    ForEachPart(record, a_rLayout, [&](uint32_t a_nOffset, void* a_pPart, size_t a_nSize) {
        std::memcpy(a_pPart, a_rBytes.data() + a_nOffset, a_nSize);
    });
    return record;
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
    uint8_t bytes[QXSaveLayout::HEADER_SIZE];
    if (Cfread(bytes, 1, sizeof(bytes), a_pFile) != sizeof(bytes))
        return false;
    std::memcpy(&a_pHeader->Version, bytes + QXSaveLayout::VERSION, 4);
    std::memcpy(a_pHeader->Name, bytes + QXSaveLayout::NAME, QX_FLD_NAME_SIZE);
    a_pHeader->Name[QX_FLD_NAME_SIZE] = '\0';
    std::memcpy(&a_pHeader->FieldID, bytes + QXSaveLayout::FIELD_ID, 4);
    std::memcpy(&a_pHeader->PlayTime, bytes + QXSaveLayout::PLAY_TIME, 4);
    return true;
}

// Reads the whole of an open save, laid out as a_rLayout says, once, into a record, and checks it.
// Its header goes to a_pHeader when it has one; the record goes to a_pRecord (may be null) when
// the save is good.
QXSaveState ReadChecked(CFILE* a_pFile, const QXSaveLayout& a_rLayout, QXSaveHeader* a_pHeader, QXSaveRecord* a_pRecord)
{
    if (!ReadHeaderOf(a_pFile, a_pHeader))
        return QXSAVE_DAMAGED;
    // Another version may have other sizes: it is told as such before its length is looked at.
    if (a_pHeader->Version != QX_SAVE_VERSION)
        return QXSAVE_OTHER_VERSION;
    const uint32_t nSize = a_rLayout.Size();
    if (a_pFile->nLast + 1u != nSize)
        return QXSAVE_DAMAGED;
    std::vector<uint8_t> bytes(nSize);
    Cfseek(a_pFile, 0, 0);
    if (Cfread(bytes.data(), 1, nSize, a_pFile) != nSize)
        return QXSAVE_DAMAGED;
    uint32_t uStored = 0;
    std::memcpy(&uStored, bytes.data() + a_rLayout.Crc(), 4);
    if (Crc32(bytes.data(), a_rLayout.Crc()) != uStored)
        return QXSAVE_DAMAGED;
    QXSaveRecord record = Decode(bytes, a_rLayout);
    if (!QXSaveFile::IsPlayable(record))
        return QXSAVE_DAMAGED;
    if (a_pRecord != nullptr)
        *a_pRecord = std::move(record);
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

// Writes the bytes and makes the file durable; whether all of them reached it. The file layer
// throws at a write it sees fail; most failures show only when the stream's buffer goes to the
// file.
bool WriteBytes(const char* a_szPath, const std::vector<uint8_t>& a_rBytes)
{
    CFilePtr pFile;
    try {
        pFile.reset(Cfopen(a_szPath, "wb"));
        Cfwrite(a_rBytes.data(), 1, static_cast<uint32_t>(a_rBytes.size()), pFile.get());
    } catch (const SystemError&) {
        return false;
    }
    // On the disk before it takes the slot's place.
    if (std::fflush(pFile->pStream) != 0 || ::fsync(fileno(pFile->pStream)) != 0)
        return false;
    return CloseWritten(std::move(pFile));
}

// Closes a descriptor at the end of its scope.
class DescriptorGuard {
public:
    explicit DescriptorGuard(int a_fd) : m_fd(a_fd) {}
    ~DescriptorGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DescriptorGuard(const DescriptorGuard&) = delete;
    DescriptorGuard& operator=(const DescriptorGuard&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The name of a slot's file, "QX%02d.sav".
std::string SlotFileName(int32_t a_nSaveSlot)
{
    char szName[16];
    std::snprintf(szName, sizeof(szName), "QX%02d.sav", static_cast<int>(a_nSaveSlot));
    return szName;
}

// A temporary save is named "." + the slot's file name + "." + mkstemp's six letters and digits:
// hidden, as the settings writer's are.
constexpr size_t kTempSuffixSize = 6;
std::string TempNamePrefix(const std::string& a_strSlotFile)
{
    return "." + a_strSlotFile + ".";
}

bool IsTempSaveName(const std::string& a_strName)
{
    auto isSuffixChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    for (int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot) {
        const std::string strPrefix = TempNamePrefix(SlotFileName(nSlot));
        if (a_strName.size() == strPrefix.size() + kTempSuffixSize && a_strName.rfind(strPrefix, 0) == 0)
            return std::all_of(a_strName.end() - kTempSuffixSize, a_strName.end(), isSuffixChar);
    }
    return false;
}

// A temporary save that a killed copy of the game left is removed once no copy holds its lock and
// it is this old. The writer holds the lock from just after the file's creation to its rename; the
// age covers that first moment, and file systems whose locks other copies do not see.
constexpr std::chrono::seconds kStrayTempAge{60};

bool IsOldEnough(const struct stat& a_rInfo)
{
    const auto modified = std::chrono::system_clock::from_time_t(a_rInfo.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - modified >= kStrayTempAge;
}

// Removes the file at a_strPath when no copy of the game can still be writing it: a regular file
// (a link or a folder stays), old enough, whose lock this copy gets.
void RemoveIfStray(const std::string& a_strPath)
{
    struct stat seen {};
    if (::lstat(a_strPath.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) || !IsOldEnough(seen))
        return;
    const DescriptorGuard file(Win32OpenRegularFile(a_strPath, O_RDONLY | O_NOFOLLOW));
    if (file.Get() < 0 || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Judged again under the lock: the file at the path must still be the one locked (a writer may
    // have renamed it away), and still old.
    struct stat locked {};
    struct stat now {};
    if (::fstat(file.Get(), &locked) != 0 || !IsOldEnough(locked) || ::lstat(a_strPath.c_str(), &now) != 0 ||
        now.st_dev != locked.st_dev || now.st_ino != locked.st_ino)
        return;
    ::unlink(a_strPath.c_str());
}

// Writes the save to a temporary file beside a_Path and renames it over a_Path; whether it got
// there. The temporary file is gone whenever it did not, before anyone is told.
bool WriteInPlaceOf(const std::filesystem::path& a_Path, const std::vector<uint8_t>& a_rBytes)
{
    // A name of its own, so that another copy of the game saving the same slot meanwhile writes
    // to another.
    std::filesystem::path temp = a_Path;
    temp.replace_filename(TempNamePrefix(a_Path.filename().string()) + std::string(kTempSuffixSize, 'X'));
    std::string strTemp = temp.string();
    // Locked until the rename or the removal, so that no copy of the game takes the file for one
    // that a killed copy left. A lock that cannot be had leaves the age alone to guard the file.
    const DescriptorGuard lock(::mkostemp(strTemp.data(), O_CLOEXEC));
    if (lock.Get() < 0)
        return false;
    while (::flock(lock.Get(), LOCK_EX) != 0 && errno == EINTR) {}
    TempFileGuard guard(strTemp);
    if (!WriteBytes(strTemp.c_str(), a_rBytes))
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
    return GetRegistryStoreDirectory() + SlotFileName(a_nSaveSlot);
}

void QXSaveFile::RemoveStrayTemps()
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(GetRegistryStoreDirectory(), error), end; !error && it != end;
         it.increment(error)) {
        if (IsTempSaveName(it->path().filename().string()))
            RemoveIfStray(it->path().string());
    }
}

bool QXSaveFile::Exists(int32_t a_nSaveSlot)
{
    return ORVFileExist(GetPath(a_nSaveSlot).c_str()) != 0;
}

uint32_t QXSaveFile::GetSize(int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch)
{
    ASSERT(a_nLocalSwitch >= 0 && a_nGlobalSwitch >= 0);
    return QXSaveLayout(a_nLocalSwitch, a_nGlobalSwitch).Size();
}

QXSlotSave QXSaveFile::ReadSlot(int32_t a_nSaveSlot)
{
    QXSlotSave slot;
    if (!Exists(a_nSaveSlot))
        return slot;
    // What the file layer cannot open or read stays unreadable: it opens regular files alone and
    // never waits on a pipe.
    slot.State = QXSAVE_UNREADABLE;
    try {
        const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
        auto pRecord = std::make_shared<QXSaveRecord>();
        slot.State = ReadChecked(pFile.get(), QXSaveLayout(), &slot.Header, pRecord.get());
        if (slot.State == QXSAVE_GOOD)
            slot.pRecord = std::move(pRecord);
    } catch (const SystemError&) {}
    return slot;
}

QXSaveState QXSaveFile::Check(int32_t a_nSaveSlot, QXSaveHeader* a_pHeader)
{
    const QXSlotSave slot = ReadSlot(a_nSaveSlot);
    if (a_pHeader != nullptr)
        *a_pHeader = slot.Header;
    return slot.State;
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

std::shared_ptr<const QXSaveRecord> QXSaveFile::ForLoad(int32_t a_nSaveSlot, const QXSlotSave& a_rRead)
{
    switch (a_rRead.State) {
    case QXSAVE_GOOD:
        return a_rRead.pRecord;
    case QXSAVE_OTHER_VERSION:
        ErrorVersion(a_nSaveSlot, a_rRead.Header.Version);
    case QXSAVE_EMPTY: {
        // As a load of a slot without a file ends: the file layer's open error. One that came since
        // the list was read is no save the list showed.
        const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
        ErrorDamaged(a_nSaveSlot);
    }
    default:
        ErrorDamaged(a_nSaveSlot);
    }
}

bool QXSaveFile::IsPlayable(const QXSaveRecord& a_rRecord, std::string* a_pWhy)
{
    ASSERT(g_pDM != NULL);
    std::string strWhy;
    const QXSaveGame& rGame = a_rRecord.Game;
    const QXPartyFault party = g_pDM->CheckParty(rGame.Party);
    if (!QXDataFileExists(QX_FIELD_FILE, rGame.FieldID)) {
        strWhy = "Field " + std::to_string(rGame.FieldID);
    } else if (party != QXPARTY_USABLE) {
        strWhy = QXPartyData::GetFaultName(party);
    } else {
        for (const ORVVector3* pVector : {&rGame.Location, &rGame.Direction}) {
            if (!std::isfinite(pVector->x) || !std::isfinite(pVector->y) || !std::isfinite(pVector->z))
                strWhy = "Location Error";
        }
    }
    const QXSaveCharacterBlock& rBlock = a_rRecord.Characters;
    if (strWhy.empty() && rBlock.nCount != QX_SAVE_CHARACTER_COUNT)
        strWhy = "Character Count " + std::to_string(rBlock.nCount);
    // Each party character once: a record of another would take the place of a record the game
    // keeps.
    std::set<int32_t> ids(std::begin(QX_SAVE_CHARACTER_IDS), std::end(QX_SAVE_CHARACTER_IDS));
    for (const QXChrSaveRecord& rSaved : rBlock.Record) {
        if (!strWhy.empty())
            break;
        const int32_t nID = rSaved.Head.m_ID;  // a packed record's field, taken by value
        const QXChrParam* pListed = g_pDM->FindCharacter(nID);
        if (ids.erase(nID) == 0 || pListed == nullptr) {
            strWhy = "Character " + std::to_string(nID);
            break;
        }
        const QXChrFault fault = QXFindChrFault(QXSavedChr(*pListed, rSaved));
        if (fault != QXCHR_USABLE)
            strWhy = "Character " + std::to_string(nID) + ": " + QXChrParam::GetFaultName(fault);
    }
    if (a_pWhy != nullptr)
        *a_pWhy = strWhy;
    return strWhy.empty();
}

bool QXSaveFile::Write(int32_t a_nSaveSlot, const QXSaveGame& a_rGame)
{
    ASSERT(g_pDM != NULL);
    QXSaveRecord record;
    record.Version = QX_SAVE_VERSION;
    record.Game = a_rGame;
    g_pDM->SaveCharacters(&record.Characters);
    const std::filesystem::path path = GetPath(a_nSaveSlot);
    // What the load would refuse is never written: the slot keeps the save it has.
    std::string strWhy;
    if (!IsPlayable(record, &strWhy)) {
        static const std::string strText =
            Utf8ToCp949("저장할 수 없는 게임입니다. 이전의 Save File은 그대로 남습니다.");
        ErrorWarning("%s\n%s\n(%s)", strText.c_str(), path.c_str(), strWhy.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    RemoveStrayTemps();
    if (!WriteInPlaceOf(path, Encode(record))) {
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
    // The whole file is read once and checked before anything of it is taken.
    QXSaveHeader header;
    QXSaveRecord record;
    switch (ReadChecked(pFile.get(), QXSaveLayout(a_nLocalSwitch, a_nGlobalSwitch), &header, &record)) {
    case QXSAVE_GOOD:
        break;
    case QXSAVE_OTHER_VERSION:
        ErrorVersion(a_nSaveSlot, header.Version);
    default:
        return false;
    }
    return Take(record, a_nFieldID, a_nLocalSwitch, a_nGlobalSwitch, a_pGame);
}

bool QXSaveFile::Take(const QXSaveRecord& a_rRecord, int32_t a_nFieldID, int32_t a_nLocalSwitch,
                      int32_t a_nGlobalSwitch, QXSaveGame* a_pGame)
{
    ASSERT(a_pGame != NULL);
    const QXSaveGame& rGame = a_rRecord.Game;
    if (rGame.FieldID != a_nFieldID || rGame.LocalSwitch.size() != static_cast<size_t>(a_nLocalSwitch) ||
        rGame.GlobalSwitch.size() != static_cast<size_t>(a_nGlobalSwitch) || !IsPlayable(a_rRecord))
        return false;
    g_pDM->LoadCharacters(a_rRecord.Characters);
    *a_pGame = rGame;
    return true;
}

void QXSaveFile::ErrorDamaged(int32_t a_nSaveSlot)
{
    static const std::string strDamaged = Utf8ToCp949("Save File이 손상되었거나 조작되었습니다!");
    ErrorCritical("%s\n%s", strDamaged.c_str(), GetPath(a_nSaveSlot).c_str());
}
