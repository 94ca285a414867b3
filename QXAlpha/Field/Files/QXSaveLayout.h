// Where each part of a save file lies: the one layout the game's writer and reader and their
// tests go by. All numbers are little-endian; the party block and the character records are stored
// as they lie in memory.
#pragma once

#include <cstdint>

#include "QXAlpha/Data/QXDataFileRows.h"
#include "QXAlpha/Data/QXPartyData.h"

constexpr int32_t QX_SAVE_VERSION = 4;
// The switch counts of the field's event object and of the global one, which every save of this
// game holds.
constexpr int32_t QX_SAVE_LOCAL_SWITCHES = 2000;
constexpr int32_t QX_SAVE_GLOBAL_SWITCHES = 2000;

struct QXSaveLayout {
    static constexpr uint32_t VERSION = 0;        // int32
    static constexpr uint32_t NAME = 4;           // char[18], the field's name
    static constexpr uint32_t FIELD_ID = 22;      // int32
    static constexpr uint32_t PARTY = 26;         // the party block, its play time first
    static constexpr uint32_t PLAY_TIME = PARTY;  // uint32 milliseconds
    static constexpr uint32_t HEADER_SIZE = 30;   // version, name, field and play time: what the slot lists read
    static constexpr uint32_t LOCAL_SWITCHES = PARTY + sizeof(QXPartyData);  // int32 each
    static constexpr uint32_t CHARACTER_SIZE = sizeof(QXChrSaveRecord);
    static constexpr uint32_t TAIL_SIZE = 4 + 1020;  // an int32 0 and zero bytes
    static constexpr uint32_t CRC_SIZE = 4;          // uint32 CRC-32 of every byte before it

    // A layout with other switch counts than the game's (the tests' short files).
    constexpr explicit QXSaveLayout(int32_t a_nLocalSwitch = QX_SAVE_LOCAL_SWITCHES,
                                    int32_t a_nGlobalSwitch = QX_SAVE_GLOBAL_SWITCHES)
        : nLocalSwitch(a_nLocalSwitch), nGlobalSwitch(a_nGlobalSwitch)
    {}

    constexpr uint32_t GlobalSwitches() const { return LOCAL_SWITCHES + 4 * static_cast<uint32_t>(nLocalSwitch); }
    constexpr uint32_t Location() const
    {
        return GlobalSwitches() + 4 * static_cast<uint32_t>(nGlobalSwitch);
    }                                                                       // float[3]
    constexpr uint32_t Direction() const { return Location() + 12; }        // float[3]
    constexpr uint32_t CharacterCount() const { return Direction() + 12; }  // int32, 8
    constexpr uint32_t Character(int32_t a_nIndex) const
    {
        return CharacterCount() + 4 + CHARACTER_SIZE * static_cast<uint32_t>(a_nIndex);
    }
    constexpr uint32_t Tail() const { return Character(QX_SAVE_CHARACTER_COUNT); }
    constexpr uint32_t Crc() const { return Tail() + TAIL_SIZE; }
    constexpr uint32_t Size() const { return Crc() + CRC_SIZE; }

    int32_t nLocalSwitch;
    int32_t nGlobalSwitch;
};

static_assert(QXSaveLayout::LOCAL_SWITCHES == 4210 && QXSaveLayout::CHARACTER_SIZE == 281);
static_assert(QXSaveLayout().Size() == 23514 && QXSaveLayout().Crc() == 23510);
