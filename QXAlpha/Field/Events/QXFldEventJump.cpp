// Field commands that leave the field, lock it for a scene, point the compass, and set and compute
// switches and values of character records; and the party commands.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <functional>
#include <memory>
#include <string>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"

namespace {

// Job numbers given to SetNextJob. Its second argument is the script's field or battle number for
// the first two jobs, and 0 for the title.
constexpr int32_t kFieldJob = 31;
constexpr int32_t kBattleJob = 41;
constexpr int32_t kTitleJob = 51;

// Keeps the low 32 bits by going through unsigned types, so a result outside the range wraps
// instead of being clamped: 4294967295 becomes -1 and 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t a_nValue)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a_nValue)));
}

// One selectable value of a character record, with its stored width and signedness.
struct ChrValue {
    // SelectValue sets at most one of the three pointers. The one that is set decides both width
    // and sign: a byte reads as 0 to 255, a short as -32768 to 32767.
    uint8_t* pByte = nullptr;
    int16_t* pShort = nullptr;
    int32_t* pWord = nullptr;

    bool IsValid() const { return pByte != nullptr || pShort != nullptr || pWord != nullptr; }
    // Needs IsValid to hold first: with no pointer set, the last line would read through null.
    // Every width is widened to 64 bits, so the caller can compute without caring which field it
    // is.
    int64_t Get() const
    {
        if (pByte != nullptr)
            return *pByte;
        if (pShort != nullptr)
            return *pShort;
        return *pWord;
    }
    // Truncated to the width.
    void Set(int64_t a_nValue) const
    {
        // The high bits are dropped without a warning: 300 stored in the byte becomes 44, and
        // 40000 stored in a short becomes -25536.
        const auto nBits = static_cast<uint64_t>(a_nValue);
        if (pByte != nullptr)
            *pByte = static_cast<uint8_t>(nBits);
        else if (pShort != nullptr)
            *pShort = static_cast<int16_t>(static_cast<uint16_t>(nBits));
        else
            *pWord = static_cast<int32_t>(static_cast<uint32_t>(nBits));
    }
};

constexpr int32_t kSelectorWTP = 3;

// Maps a script's selector to a field of this one record. The result points into a_rPrm, so the
// selection has to be made again for each record or copy. An unknown selector gives a value whose
// IsValid is false. The case numbers are what scripts pass, so renumbering them changes what
// existing scripts touch.
ChrValue SelectValue(QXChrParam& a_rPrm, int32_t a_nSelector)
{
    ChrValue value;
    switch (a_nSelector) {
    case 0:
        value.pByte = &a_rPrm.m_DropType;
        break;
    case 1:
        value.pShort = &a_rPrm.m_nAux;
        break;
    case 2:
        value.pWord = &a_rPrm.m_MaxTP;
        break;
    case kSelectorWTP:
        value.pWord = &a_rPrm.m_WTP;
        break;
    case 4:
        value.pWord = &a_rPrm.m_HPBase;
        break;
    case 5:
        value.pWord = &a_rPrm.m_ApocalypseGauge;
        break;
    case 6:
        value.pWord = &a_rPrm.m_Str;
        break;
    case 7:
        value.pWord = &a_rPrm.m_AC;
        break;
    case 8:
        value.pWord = &a_rPrm.m_Int;
        break;
    case 9:
        value.pWord = &a_rPrm.m_Dex;
        break;
    case 10:
        value.pShort = &a_rPrm.m_nAdvModel;
        break;
    case 11:
        value.pShort = &a_rPrm.m_Word[4];
        break;
    case 12:
        value.pShort = &a_rPrm.m_Singi;
        break;
    case 13:
        value.pShort = &a_rPrm.m_TalkFace;
        break;
    default:
        break;
    }
    return value;
}

// The battle divides its turn counter by the wait count: a script never takes it to 0 or below,
// whoever's record it is.
bool StoreValue(const ChrValue& a_rValue, int32_t a_nSelector, int64_t a_nNew)
{
    // The test uses the wrapped number because that is what the 32-bit field would hold:
    // 4294967296 is positive, but would be stored as 0 and is therefore refused.
    if (a_nSelector == kSelectorWTP && Wrap32(a_nNew) <= 0) {
        DebugPrint("QXFldEvent: a wait count of %d is refused", Wrap32(a_nNew));
        return false;
    }
    a_rValue.Set(a_nNew);
    return true;
}

}  // namespace

void QXFldEvent::EndToField(int a_nIndex)
{
    const int32_t nField = Word(GetObject(a_nIndex), 1);
    m_pFldDealer->Exit();
    g_JobManager.SetNextJob(kFieldJob, nField, std::make_unique<QXFieldParam>());
    FreeObject(a_nIndex);
}

void QXFldEvent::EndToFieldAt(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    // Unlike EndToField, this command hands words 2 and 3 over as the field link before leaving.
    // The object is read again for the field number below, so it is freed last.
    SetFieldLink(Word(pObj, 2), Word(pObj, 3));
    m_pFldDealer->ExitWithLoadingFrame();
    g_JobManager.SetNextJob(kFieldJob, Word(pObj, 1), std::make_unique<QXFieldParam>());
    FreeObject(a_nIndex);
}

void QXFldEvent::BeginEvent(int a_nIndex)
{
    // The lock outlives this command: the object is freed at once, and the dealer stays locked
    // until an EndEvent command unlocks it.
    m_pFldDealer->LockEvent();
    FreeObject(a_nIndex);
}

void QXFldEvent::EndEvent(int a_nIndex)
{
    m_pFldDealer->UnlockEvent();
    FreeObject(a_nIndex);
}

void QXFldEvent::EndToBattle(int a_nIndex)
{
    const int32_t nBattle = Word(GetObject(a_nIndex), 1);
    m_pFldDealer->Exit();
    g_JobManager.SetNextJob(kBattleJob, nBattle);
    FreeObject(a_nIndex);
}

void QXFldEvent::SetCompass(int a_nIndex)
{
    // The compass is given coordinates taken from the object's record when the command runs, not a
    // reference to the object.
    const QXFldObjInfo* pObj = ObjectRecord(Word(GetObject(a_nIndex), 1));
    m_pFldDealer->SetCompassTarget(pObj->Pos.x, pObj->Pos.y, pObj->Pos.z);
    FreeObject(a_nIndex);
}

void QXFldEvent::EndToTitle(int a_nIndex)
{
    m_pFldDealer->Exit();
    g_JobManager.SetNextJob(kTitleJob, 0);
    FreeObject(a_nIndex);
}

// The common way for these commands to change records or the party: a_Change edits a QXGameCopy
// and returns whether it has a change to make. Only QXCHANGE_REFUSED is reported here. Other
// results go back silently, which lets SetFieldPlayer handle QXCHANGE_CANNOT itself. Call it
// before FreeObject, because the warning reads the command's kind from the object.
QXChangeResult QXFldEvent::ChangeGameBy(int a_nIndex, int32_t a_nValue, const std::vector<QXChrParam*>& a_Records,
                                        QXPartyData* a_pParty, const std::function<bool(QXGameCopy&)>& a_Change)
{
    // Starts as an empty text so that the warning always has a string to print.
    const char* szFault = "";
    const QXChangeResult result = QXChangeGame(a_Records, a_pParty, a_Change, &szFault);
    if (result == QXCHANGE_REFUSED)
        WarnRefused(a_nIndex, a_nValue, szFault);
    return result;
}

void QXFldEvent::WarnRefused(int a_nIndex, int32_t a_nValue, const char* a_szWhy)
{
    const int32_t nCode = GetObject(a_nIndex)->nKind;
    const Command* pCommand = FindCommand(nCode);
    // A kind without a table entry prints an empty name, since a null pointer must not reach %s.
    ErrorWarning("Field Command %d %s Refused : %d (%s)\n", nCode, pCommand != nullptr ? pCommand->szName : "",
                 a_nValue, a_szWhy);
}

// Shared by the set and calculate commands. The new value is worked out once from the live record
// and then stored in the copy. An unknown selector changes nothing and gives no warning, but the
// command still ends. The callers' lambdas read the words of the object, so they must run before
// FreeObject.
void QXFldEvent::ChangeCharacterValue(int a_nIndex, int32_t a_nSelector,
                                      const std::function<int64_t(int64_t)>& a_NewValue)
{
    QXChrParam* pChrParam = CharacterRecord(Word(GetObject(a_nIndex), 1));
    const ChrValue old = SelectValue(*pChrParam, a_nSelector);
    if (old.IsValid()) {
        const int64_t nNew = a_NewValue(old.Get());
        ChangeGameBy(a_nIndex, Wrap32(nNew), {pChrParam}, nullptr, [&](QXGameCopy& a_rCopy) {
            // The field is selected again inside the copy. Storing through old would write to the
            // live record and bypass QXChangeGame.
            return StoreValue(SelectValue(a_rCopy.Record(), a_nSelector), a_nSelector, nNew);
        });
    }
    FreeObject(a_nIndex);
}

// Both the data manager and the character must exist. AddPartyMember and RemovePartyMember call
// this for the check alone and drop the result.
QXChrParam* QXFldEvent::CharacterRecord(int32_t a_nID)
{
    ASSERT(g_pDM != NULL);
    QXChrParam* pChrParam = g_pDM->FindCharacter(a_nID);
    ASSERT(pChrParam != NULL);
    return pChrParam;
}

void QXFldEvent::SetCharacterValue(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    ChangeCharacterValue(a_nIndex, Word(pObj, 2), [&](int64_t) { return int64_t{Word(pObj, 3)}; });
}

void QXFldEvent::CalcCharacterValue(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    ChangeCharacterValue(a_nIndex, Word(pObj, 2), [&](int64_t a_nOld) {
        // Narrowing the old value loses nothing, as the widest field a selector can reach has 32
        // bits.
        return int64_t{QXStageEvent::Calculate(static_cast<int32_t>(a_nOld), Word(pObj, 3), Word(pObj, 4))};
    });
}

void QXFldEvent::AddPartyMember(int a_nIndex)
{
    const int32_t nChr = Word(GetObject(a_nIndex), 1);
    CharacterRecord(nChr);
    // The callback returns false both for a full party and for a character who is already in it.
    // This flag tells them apart: a duplicate ends the command quietly, a full party raises the
    // exception.
    bool bFull = false;
    ChangeGameBy(a_nIndex, nChr, {}, &m_pFldDealer->GetParty(), [&](QXGameCopy& a_rCopy) {
        QXPartyData& rParty = a_rCopy.Party;
        int32_t* const pEnd = std::end(rParty.m_ActorID);
        if (std::find(rParty.m_ActorID, pEnd, nChr) != pEnd)
            return false;
        // A negative number marks a free slot.
        int32_t* pFree = std::find_if(rParty.m_ActorID, pEnd, [](int32_t a_nID) { return a_nID < 0; });
        if (pFree == pEnd) {
            bFull = true;
            return false;
        }
        *pFree = nChr;
        ++rParty.m_nActor;
        // m_BtlActor holds slot indexes into m_ActorID, not character numbers. A character put in
        // slot 1 is entered here as 1, in the first battle place that is negative. With no such
        // place the character joins the party without one.
        int32_t* pBattle = std::find_if(std::begin(rParty.m_BtlActor), std::end(rParty.m_BtlActor),
                                        [](int32_t a_nMember) { return a_nMember < 0; });
        if (pBattle != std::end(rParty.m_BtlActor))
            *pBattle = static_cast<int32_t>(pFree - rParty.m_ActorID);
        return true;
    });
    FreeObject(a_nIndex);
    // Raised only after the object is freed, so the command is already finished when the exception
    // leaves.
    if (bFull)
        RaiseAssertionFailedException("Party member add failure", __FILE__, __LINE__);
}

void QXFldEvent::RemovePartyMember(int a_nIndex)
{
    const int32_t nChr = Word(GetObject(a_nIndex), 1);
    CharacterRecord(nChr);
    ChangeGameBy(a_nIndex, nChr, {}, &m_pFldDealer->GetParty(), [&](QXGameCopy& a_rCopy) {
        QXPartyData& rParty = a_rCopy.Party;
        int32_t nSlot = 0;
        while (nSlot < MAX_PARTY_MEMBER && rParty.m_ActorID[nSlot] != nChr)
            ++nSlot;
        if (nSlot == MAX_PARTY_MEMBER)
            return false;
        rParty.m_ActorID[nSlot] = -1;
        --rParty.m_nActor;
        // The first slot still taken after the removal, or MAX_PARTY_MEMBER when the party is now
        // empty; in that case neither replacement below is made.
        int32_t nFirstLeft = 0;
        while (nFirstLeft < MAX_PARTY_MEMBER && rParty.m_ActorID[nFirstLeft] == -1)
            ++nFirstLeft;
        for (int32_t& nBattle : rParty.m_BtlActor) {
            if (nBattle != nSlot)
                continue;
            nBattle = -1;
            // If the battle list has lost its last member, the first one left takes place 0. With
            // members in slots 0 and 1 and only slot 0 in battle, removing slot 0 turns that
            // battle entry from 0 to -1 and then to 1.
            if (rParty.CountBattleMembers() == 0 && nFirstLeft < MAX_PARTY_MEMBER)
                rParty.m_BtlActor[0] = nFirstLeft;
        }
        // The member who walks in the field must be one who is still there.
        if (rParty.m_FldPlayActor == nSlot && nFirstLeft < MAX_PARTY_MEMBER)
            rParty.m_FldPlayActor = nFirstLeft;
        // Members stay in slots 0 to m_nActor - 1, as the status screen and the formation count them.
        rParty.Compact();
        return true;
    });
    FreeObject(a_nIndex);
}

void QXFldEvent::ClearRunelStones(int a_nIndex)
{
    const int32_t nChr = Word(GetObject(a_nIndex), 1);
    ChangeGameBy(a_nIndex, nChr, {CharacterRecord(nChr)}, nullptr, [](QXGameCopy& a_rCopy) {
        std::fill(std::begin(a_rCopy.Record().m_RunelStone), std::end(a_rCopy.Record().m_RunelStone), 0);
        return true;
    });
    FreeObject(a_nIndex);
}

void QXFldEvent::SetFieldPlayer(int a_nIndex)
{
    const int32_t nChr = Word(GetObject(a_nIndex), 1);
    const QXChrParam* pChrParam = CharacterRecord(nChr);
    // Every member slot: removals leave gaps, so the members are not all below the member count.
    const QXChangeResult result = ChangeGameBy(a_nIndex, nChr, {}, &m_pFldDealer->GetParty(), [&](QXGameCopy& a_rCopy) {
        QXPartyData& rParty = a_rCopy.Party;
        const int32_t* pMember = std::find(std::begin(rParty.m_ActorID), std::end(rParty.m_ActorID), nChr);
        if (pMember == std::end(rParty.m_ActorID))
            return false;
        // The slot index is stored, not the character number, just as RemovePartyMember compares
        // it.
        rParty.m_FldPlayActor = static_cast<int32_t>(pMember - rParty.m_ActorID);
        return true;
    });
    FreeObject(a_nIndex);
    // A character outside the party is the only case in which the callback returns false. The
    // object is already freed here, but the name comes from the character record, which does not
    // depend on it.
    if (result != QXCHANGE_CANNOT)
        return;
    // Korean for "is not in the party data", placed after the name. Being static, it is converted
    // once, on first use.
    static const std::string strText = Utf8ToCp949(" 는 파티데이타에 없다.");
    ErrorCritical("%s%s", pChrParam->m_Name, strText.c_str());
}

void QXFldEvent::AddCharacterAbility(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nAbility = Word(pObj, 2);
    // A refusal is logged with the ability number, not the character number. AddAbility's own
    // result decides whether there is a change.
    ChangeGameBy(a_nIndex, nAbility, {CharacterRecord(Word(pObj, 1))}, nullptr,
                 [&](QXGameCopy& a_rCopy) { return a_rCopy.Record().AddAbility(nAbility); });
    FreeObject(a_nIndex);
}
