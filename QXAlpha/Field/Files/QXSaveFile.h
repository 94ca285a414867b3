// Saved games: one file "QX%02d.sav" per slot in the folder where the settings live, holding the
// field, the party block, the field's local and the global event switches, the player's place and
// the party characters, and a CRC-32 of every byte before it in its last four bytes.
//
// A save is laid out whole in memory, its CRC with it (QXSaveLayout.h), written to a temporary
// file beside the slot's file and renamed over it only once all of it is on the disk, so a save
// that fails leaves the previous one as it was; one that a killed copy of the game left is removed
// later. Every use of a slot's file (the slot lists, the field it names, a load) reads the whole
// file once and checks it before anything of it is taken.
// A file whose CRC holds may still have been edited by hand: it is taken only when it holds a game
// the game can play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXDataFileRows.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Files/QXSaveLayout.h"
#include "orvel/Math/ORVVector.h"

constexpr int32_t QX_SAVE_SLOT_COUNT = 11;  // slot 0 is the automatic save

// What the check of a slot's whole file found.
enum QXSaveState : int32_t {
    QXSAVE_EMPTY = 0,          // no file
    QXSAVE_GOOD = 1,           // a save of this version whose length, CRC and party block hold
    QXSAVE_OTHER_VERSION = 2,  // a save of another version, told by its header
    QXSAVE_DAMAGED = 3,        // too short for a header, another length, a CRC that does not hold, or no game to play
                               // (QXSaveFile::Check)
    QXSAVE_UNREADABLE = 4,  // something that cannot be read as a file: a folder, a pipe, a file the player may not read
};

// Where the slot lists (the title's and the field menu's save and load screens) put a slot's row:
// the automatic save on top, slots 1 to 10 below it.
constexpr int32_t QXSaveSlotRowY(int32_t a_nSaveSlot)
{
    return a_nSaveSlot == 0 ? 72 : 120 + 25 * (a_nSaveSlot - 1);
}

// What the slot lists show: the first 30 bytes of a save.
struct QXSaveHeader {
    int32_t Version = 0;
    char Name[QX_FLD_NAME_SIZE + 1] = {};  // the field's name, always terminated
    int32_t FieldID = -1;
    uint32_t PlayTime = 0;  // milliseconds
};

// A game as a save holds it, apart from the party characters, which stay in the data manager.
struct QXSaveGame {
    char Name[QX_FLD_NAME_SIZE] = {};
    int32_t FieldID = 0;
    QXPartyData Party{};
    std::vector<int32_t> LocalSwitch;   // the field event object's
    std::vector<int32_t> GlobalSwitch;  // the global event object's
    ORVVector3 Location{0, 0, 0};
    ORVVector3 Direction{0, 0, 0};  // the player's facing direction vector
};

// A save file as read, whole, before anything of it is taken.
struct QXSaveRecord {
    int32_t Version = 0;
    QXSaveGame Game;
    QXSaveCharacterBlock Characters{};
};

// A slot's file as the slot lists read it, whole and once: what its check found, its header when it
// has one, and a good save's record, which a load of the slot then takes as it was read.
struct QXSlotSave {
    QXSaveState State = QXSAVE_EMPTY;
    QXSaveHeader Header;
    std::shared_ptr<const QXSaveRecord> pRecord;
};

class QXSaveFile {
public:
    // The one place of a slot's file: the settings folder joined to "QX%02d.sav".
    static std::string GetPath(int32_t a_nSaveSlot);
    static bool Exists(int32_t a_nSaveSlot);
    // The bytes of a save with these switch counts.
    static uint32_t GetSize(int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch);

    // Reads the slot's whole file once and checks it as this game saves it: a header of another
    // version is told before the length and the CRC. Something at the slot's path that cannot be
    // read is told as such (never waited on), so that the slot lists show it and play goes on. A
    // file of the right length and CRC is good when it holds a game the game can play
    // (IsPlayable); the data manager's tables must be loaded.
    static QXSlotSave ReadSlot(int32_t a_nSaveSlot);
    // ReadSlot's state; the header goes to a_pHeader (may be null) whenever the file has one.
    static QXSaveState Check(int32_t a_nSaveSlot, QXSaveHeader* a_pHeader);
    // The one check of what a save holds, made on the whole file as read before anything of it is
    // taken, and on a game before it is written: a field whose file the game has, a party block
    // the game can use (QXDataManager::CheckParty), a finite location and direction of the player,
    // and a character block of the eight party characters, each once, each of them, as the load
    // would leave it, a record the party characters' rule takes (QXFindChrFault). What is wrong
    // goes to a_pWhy (may be null).
    static bool IsPlayable(const QXSaveRecord& a_rRecord, std::string* a_pWhy = nullptr);
    // Whether a slot list's row of a slot in that state may be chosen for a load: not when nothing
    // can be read there (choosing a damaged save or one of another version ends the game naming it).
    static bool IsLoadable(QXSaveState a_State) { return a_State != QXSAVE_EMPTY && a_State != QXSAVE_UNREADABLE; }
    // The row text of a slot in the slot lists, from its check: "       %s (%d:%02d)" with the
    // name, hours and minutes of play of a good save, a mark for a file that does not check or
    // cannot be read, " " for none.
    static std::string GetSlotText(int32_t a_nSaveSlot);
    static std::string FormatSlotText(QXSaveState a_State, const QXSaveHeader& a_rHeader);
    // The text of a good save's header; null stands for a slot without one.
    static std::string FormatSlotText(const QXSaveHeader* a_pHeader);
    // The marks of a file that does not check, of a save of another version and of a slot whose
    // path holds something that cannot be read.
    static std::string FormatDamagedText();
    static std::string FormatUnreadableText();
    static std::string FormatVersionText(int32_t a_nVersion);
    // The record of a slot the player chose to load, as a slot list read it (a_rRead): a save of
    // another version or a damaged file ends the game, naming the file; a missing file is the file
    // layer's open error.
    static std::shared_ptr<const QXSaveRecord> ForLoad(int32_t a_nSaveSlot, const QXSlotSave& a_rRead);

    // Writes the slot's file from the game and the data manager's party characters. False when it
    // was not written: a game the load would refuse (IsPlayable) is never written, and a file that
    // could not be written whole is not kept; the player has been told by a box, the slot keeps its
    // previous file and the game goes on. Temporary saves left by killed copies of the game go
    // first (RemoveStrayTemps).
    static bool Write(int32_t a_nSaveSlot, const QXSaveGame& a_rGame);
    // Removes from the saves' folder the temporary saves that copies of the game killed while they
    // saved left behind: regular files named as the writer names them (".QX00.sav.XXXXXX" to
    // ".QX10.sav.XXXXXX"), a minute old or older, that no running copy holds locked (a writer holds
    // its temporary file locked until it is renamed into place). Nothing else in the folder is
    // touched. Start-up calls it, and every save.
    static void RemoveStrayTemps();
    // Reads the slot's file once (ReadSlot) and takes it (Take) into a field a_nFieldID being set
    // up by event objects with these switch counts. False when it is damaged, and then neither the
    // game nor the data manager has changed. A missing file is the file layer's open error,
    // another version ends the game naming the file.
    static bool Load(int32_t a_nSaveSlot, int32_t a_nFieldID, int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch,
                     QXSaveGame* a_pGame);
    // Takes a save's record into a field a_nFieldID being set up by event objects with these switch
    // counts: the party characters into the data manager, the rest into a_pGame. False, and nothing
    // taken, when the record is of another field or other switch counts (a file changed since it was
    // chosen) or holds no game the game can play.
    static bool Take(const QXSaveRecord& a_rRecord, int32_t a_nFieldID, int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch,
                     QXSaveGame* a_pGame);
    // Ends the game with the message of a damaged or altered save, naming the slot's file.
    [[noreturn]] static void ErrorDamaged(int32_t a_nSaveSlot);
};
