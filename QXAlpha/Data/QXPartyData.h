// The party block: the game state that the field and the battle copy in and write back and that
// save files store. The same 4184 bytes in memory and on disk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <climits>

#include "QXAlpha/Data/QXChrParam.h"
#include "platform/pivrel/Exception.h"

constexpr int MAX_PARTY_MEMBER = 7;
constexpr int MAX_BATTLE_MEMBER = 4;
constexpr int MAX_PARTY_ITEM = 1024;
// The most stones of an element the party's pool may hold: far above what play gathers, so that
// the bonuses of a victory are always added within the block's word.
constexpr int32_t QX_MAX_RUNEL_POOL = 99999999;

// What keeps a party block from being used; QXPARTY_USABLE when nothing does.
enum QXPartyFault : int32_t {
    QXPARTY_USABLE = 0,
    QXPARTY_MEMBER,        // a member slot below -1, or a member count that does not count the members
    QXPARTY_FIELD_PLAYER,  // a field player that is no member
    QXPARTY_BATTLE_ORDER,  // an entry that is no member slot, a member named twice, or nobody to fight
    QXPARTY_CHARACTER,     // a member that is no party character the game has
    QXPARTY_PLAY_TIME,     // a play time below none
    QXPARTY_RUNEL_POOL,    // a pool of an element above QX_MAX_RUNEL_POOL
};

struct QXPartyData {
    int32_t m_PlayTime;                     // milliseconds, never below 0
    int32_t m_nActor;                       // member slots that hold a character
    int32_t m_ActorID[MAX_PARTY_MEMBER];    // character ids, -1 = empty
    int32_t m_FldPlayActor;                 // member index of the one who walks in the field
    int32_t m_BtlActor[MAX_BATTLE_MEMBER];  // battle order: member indexes, -1 = empty
    int32_t m_Reserved;                     // kept from the party file into saves
    int32_t m_RunelPool[MAX_RUNEL_ELEMENT];
    int32_t m_Item[MAX_PARTY_ITEM];  // item ids, -1 = empty

    int32_t GetMember(int32_t a_nIndex) const
    {
        ASSERT(a_nIndex >= 0);
        ASSERT(a_nIndex < MAX_PARTY_MEMBER);
        return m_ActorID[a_nIndex];
    }

    int32_t GetFieldPlayer() const
    {
        ASSERT(m_FldPlayActor >= 0 && m_FldPlayActor < m_nActor);
        return m_ActorID[m_FldPlayActor];
    }

    // A battle order entry: a member slot, or -1 for none.
    static bool IsBattleSlot(int32_t a_nMember) { return a_nMember >= -1 && a_nMember < MAX_PARTY_MEMBER; }

    // What keeps the block from being used as it stands, whichever file it came from: every member
    // slot holds a character id or -1, the member count counts the slots that hold one, the field
    // player is one of them, and the battle order names member slots or none, no slot twice and at
    // least one member (as the formation tab and the party commands keep it: the battle makes each
    // member it names once, and needs one). The gaps a member who left leaves are kept. Whether
    // the members are characters the game has is the data manager's to say (CheckParty). The play
    // time is not below 0 (AddPlayTime keeps it there) and no element's pool holds more than
    // QX_MAX_RUNEL_POOL stones.
    QXPartyFault FindFault() const
    {
        int32_t nMembers = 0;
        for (const int32_t nID : m_ActorID) {
            if (nID < -1)
                return QXPARTY_MEMBER;
            if (nID != -1)
                ++nMembers;
        }
        if (m_nActor != nMembers)
            return QXPARTY_MEMBER;
        if (m_FldPlayActor < 0 || m_FldPlayActor >= MAX_PARTY_MEMBER || m_ActorID[m_FldPlayActor] == -1)
            return QXPARTY_FIELD_PLAYER;
        int32_t nFighters = 0;
        for (int i = 0; i < MAX_BATTLE_MEMBER; ++i) {
            const int32_t nMember = m_BtlActor[i];
            if (!IsBattleSlot(nMember))
                return QXPARTY_BATTLE_ORDER;
            if (nMember == -1)
                continue;
            for (int k = 0; k < i; ++k) {
                if (m_BtlActor[k] == nMember)
                    return QXPARTY_BATTLE_ORDER;
            }
            if (m_ActorID[nMember] != -1)
                ++nFighters;
        }
        if (nFighters == 0)
            return QXPARTY_BATTLE_ORDER;
        if (m_PlayTime < 0)
            return QXPARTY_PLAY_TIME;
        for (const int32_t nPool : m_RunelPool) {
            if (nPool > QX_MAX_RUNEL_POOL)
                return QXPARTY_RUNEL_POOL;
        }
        return QXPARTY_USABLE;
    }

    // The text that names a fault in an error.
    static const char* GetFaultName(QXPartyFault a_Fault)
    {
        switch (a_Fault) {
        case QXPARTY_USABLE:
            return "No Error";
        case QXPARTY_MEMBER:
            return "Party Member Error";
        case QXPARTY_FIELD_PLAYER:
            return "Field Player Error";
        case QXPARTY_BATTLE_ORDER:
            return "Battle Order Error";
        case QXPARTY_CHARACTER:
            return "Party Character Error";
        case QXPARTY_PLAY_TIME:
            return "Play Time Error";
        case QXPARTY_RUNEL_POOL:
            return "Runel Pool Error";
        }
        return "Unknown Error";
    }

    // Adds the milliseconds played since the last count. The count stops at the most the block's
    // word holds, 596 hours and 31 minutes, rather than turn into a time below none.
    void AddPlayTime(uint32_t a_nMilliseconds)
    {
        const int64_t nPlayTime = static_cast<int64_t>(m_PlayTime) + a_nMilliseconds;
        m_PlayTime = static_cast<int32_t>(std::min<int64_t>(nPlayTime, INT32_MAX));
    }

    // Adds stones to the pool of an element slot (0 to 6). A pool stops at QX_MAX_RUNEL_POOL: the
    // stones it cannot hold are lost, as the game never holds a party it would refuse.
    void AddRunelPool(int32_t a_nSlot, int64_t a_nStones)
    {
        ASSERT(a_nSlot >= 0 && a_nSlot < MAX_RUNEL_ELEMENT);
        m_RunelPool[a_nSlot] =
            static_cast<int32_t>(std::clamp<int64_t>(m_RunelPool[a_nSlot] + a_nStones, INT32_MIN, QX_MAX_RUNEL_POOL));
    }

    // The stones the pool of an element slot (0 to 6) has room for before its most.
    int64_t GetPoolRoom(int32_t a_nSlot) const
    {
        ASSERT(a_nSlot >= 0 && a_nSlot < MAX_RUNEL_ELEMENT);
        return std::max<int64_t>(int64_t{QX_MAX_RUNEL_POOL} - m_RunelPool[a_nSlot], 0);
    }

    int32_t CountBattleMembers() const
    {
        int32_t nCount = 0;
        for (const int32_t nMember : m_BtlActor) {
            if (nMember != -1)
                ++nCount;
        }
        return nCount;
    }

    // Moves the members forward over empty slots, keeping their order; the battle order and the
    // field player follow their members to their new slots. m_nActor stays as it is. A battle
    // order entry that names an empty slot is emptied first: a member moved into that slot would
    // otherwise be named twice.
    void Compact()
    {
        for (int32_t& nMember : m_BtlActor) {
            if (nMember >= 0 && nMember < MAX_PARTY_MEMBER && m_ActorID[nMember] < 0)
                nMember = -1;
        }
        for (;;) {
            int i = 0;
            while (i < MAX_PARTY_MEMBER && m_ActorID[i] >= 0)
                ++i;
            if (i == MAX_PARTY_MEMBER)
                return;
            int j = i + 1;
            while (j < MAX_PARTY_MEMBER && m_ActorID[j] < 0)
                ++j;
            if (j == MAX_PARTY_MEMBER)
                return;
            m_ActorID[i] = m_ActorID[j];
            for (int32_t& nMember : m_BtlActor) {
                if (nMember == j)
                    nMember = i;
            }
            if (m_FldPlayActor == j)
                m_FldPlayActor = i;
            m_ActorID[j] = -1;
        }
    }

    // 1 when the item went into the first empty slot, 0 when all are filled.
    int32_t AddItem(int32_t a_Key)
    {
        for (int32_t& nItem : m_Item) {
            if (nItem == -1) {
                nItem = a_Key;
                return 1;
            }
        }
        return 0;
    }

    int32_t SetItem(int32_t a_nSlot, int32_t a_Key)
    {
        ASSERT(a_nSlot >= 0 && a_nSlot < MAX_PARTY_ITEM);
        ASSERT(a_Key != -1);
        m_Item[a_nSlot] = a_Key;
        return a_nSlot;
    }

    void ClearItem(int32_t a_nSlot)
    {
        ASSERT(a_nSlot >= 0 && a_nSlot < MAX_PARTY_ITEM);
        m_Item[a_nSlot] = -1;
    }

    int32_t GetItem(int32_t a_nSlot) const
    {
        ASSERT(a_nSlot >= 0 && a_nSlot < MAX_PARTY_ITEM);
        return m_Item[a_nSlot];
    }

    int32_t HasItem(int32_t a_Key) const
    {
        for (const int32_t nItem : m_Item) {
            if (nItem == a_Key)
                return 1;
        }
        return 0;
    }
};
static_assert(sizeof(QXPartyData) == 4184 && offsetof(QXPartyData, m_FldPlayActor) == 36 &&
              offsetof(QXPartyData, m_Reserved) == 56 && offsetof(QXPartyData, m_RunelPool) == 60 &&
              offsetof(QXPartyData, m_Item) == 88);
