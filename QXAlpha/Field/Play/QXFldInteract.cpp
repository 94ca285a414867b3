// The field dealer's interaction with the field's active objects: the player kept out of them, the
// talk prompt and the conversations of wandering characters with their gifts, and treasure boxes,
// plain or locked by a key item. Box and gift states are global switches, so they outlive the field.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"

namespace {

// Distances from the player, in world units.
constexpr float kTalkDistance = 50.0f;
constexpr float kBoxDistance = 30.0f;
constexpr float kClearDistance = 20.0f;

constexpr int32_t kRewardSound = 538;
constexpr int32_t kActTalk = 103;
// The player's box-opening acts: the first for costume-0 model 101, the second for the others.
constexpr int32_t kOpenBoxModel = 101;
constexpr int32_t kActOpenBox = 194;
constexpr int32_t kActOpenBoxOther = 167;
// The box model's acts: 0 closed (repeating), 1 opening.
constexpr int32_t kBoxActClosed = 0;
constexpr int32_t kBoxActOpening = 1;

// A talk line: screen 15 at the bottom-left corner, 460 x 52, for 300 ticks once typed.
constexpr int32_t kLineScreen = 15;
constexpr int32_t kLineLife = 300;
constexpr int32_t kLineW = 460;
constexpr int32_t kLineH = 52;
constexpr int kLineType = 61;
// A message: screen 106 at the corner, 320 x 40, 100 ticks; the key's message 30.
constexpr int32_t kMessageScreen = 106;
constexpr int32_t kMessageLife = 100;
constexpr int32_t kKeyMessageLife = 30;
constexpr int32_t kMessageW = 320;
constexpr int32_t kMessageH = 40;
constexpr int kMessageType = 62;

// Talk states of a wandering character.
enum : int32_t {
    TALK_IDLE = 0,
    TALK_LINE = 1,  // a line shows in its box
    TALK_NEXT = 2,  // the line ended: the next line, the gift or the end
    TALK_PASS = 3,  // idle again at the next tick
    TALK_GIFT = 4,  // the gift's message shows
};

// Box states, in the box's global switch.
enum : int32_t {
    BOX_CLOSED = 0,
    BOX_OPENING = 1,  // the player plays the opening act
    BOX_REWARD = 2,   // the reward's message shows
    BOX_OPENED = 3,
    BOX_REFUSED = 4,  // a message why it stays closed shows; closed again after
};

// Block words of the records.
constexpr int kBlockItem = 0;    // gift or contents
constexpr int kBlockSwitch = 1;  // gift or box switch
constexpr int kBlockKey = 2;     // a locked box's key
constexpr int kBlockLine = 2;    // a character's first talk line
constexpr int kBlockFace = 6;    // a character's portrait
constexpr int32_t kLines = 3;

// The messages, code page 949 formats.
const std::string& ItemReceivedText()
{
    static const std::string strText = Utf8ToCp949("%s 아이템을 획득하였습니다.");
    return strText;
}

const std::string& KeyNeededText()
{
    static const std::string strText = Utf8ToCp949("%s 이(가) 있어야 상자를 열 수 있습니다.");
    return strText;
}

const std::string& KeyUsedText()
{
    static const std::string strText = Utf8ToCp949("%s 아이템을 획득하였습니다.$n%s 아이템을 소모하였습니다.");
    return strText;
}

const std::string& PackFullText()
{
    static const std::string strText = Utf8ToCp949("소지품이 가득 차서 %s 아이템을 받을 수 없습니다.");
    return strText;
}

// The name of the item record; an item the table lacks has an empty name.
const char* ItemName(int32_t a_nItem)
{
    const QXItemData* pItem = g_pDM->FindItem(a_nItem);
    return pItem != nullptr ? pItem->szName : "";
}

std::string FormatText(const char* a_szFormat, ...)
{
    va_list args;
    va_start(args, a_szFormat);
    va_list count;
    va_copy(count, args);
    const int nLength = std::vsnprintf(nullptr, 0, a_szFormat, count);
    va_end(count);
    std::string strText(nLength > 0 ? static_cast<size_t>(nLength) : 0, '\0');
    if (nLength > 0)
        std::vsnprintf(strText.data(), strText.size() + 1, a_szFormat, args);
    va_end(args);
    return strText;
}

bool HasFreeSlot(const QXPartyData& a_rParty)
{
    for (const int32_t nItem : a_rParty.m_Item) {
        if (nItem == -1)
            return true;
    }
    return false;
}

// A message box that has gone (or never was) counts as finished.
bool IsDone(const QXTalkBox* a_pBox)
{
    return a_pBox == nullptr || a_pBox->IsFinished() != 0;
}

}  // namespace

int32_t& QXFldDealer::ObjectSwitch(const QXFldObjInfo& a_rObj) const
{
    ASSERT(g_pEvent != NULL);
    const int32_t nSwitch = a_rObj.Block[kBlockSwitch];
    if (nSwitch < 0 || nSwitch >= g_pEvent->m_nSwitch)
        ErrorCritical("Field %d: %s %d names switch %d\n", m_FldInfo.FieldID,
                      a_rObj.Kind == QXFOT_NPC ? "character" : "box", a_rObj.ID, nSwitch);
    return g_pEvent->m_pSwitch[nSwitch];
}

void QXFldDealer::CreateNpcTalk()
{
    constexpr int32_t kNpcTalkScreen = 240;
    constexpr float kNpcTalkY = 200;
    constexpr int QXOID_PICTURE_FRAME = 45;
    m_pNpcTalk = new QXFrame(0, 0, kNpcTalkScreen, m_pMainWnd->m_pEventMenu->GetVObject(), QXOID_PICTURE_FRAME);
    ASSERT(m_pNpcTalk != NULL);
    m_pNpcTalk->SetVisualPosition(0, kNpcTalkY, EventMenuDepth(1));
    HideNpcTalk();
}

void QXFldDealer::ShowNpcTalk()
{
    if (m_pNpcTalk != nullptr)
        m_pNpcTalk->SetHideTimeTree(0);
    m_bNpcTalkShown = 1;
    m_bNpcTalkAdvance = m_bNpcTalkKept;
    m_bNpcTalkKept = 0;
}

void QXFldDealer::HideNpcTalk()
{
    // The pieces of the field tested on their own may have no prompt.
    if (m_pNpcTalk != nullptr)
        m_pNpcTalk->SetHideTimeTree(-1);
    m_bNpcTalkShown = 0;
    m_bNpcTalkAdvance = 0;
}

void QXFldDealer::HideNpcTalkUnlessKept()
{
    // While the player stays near, this tick's Interact shows the prompt again; a request taken
    // from this tick's keys goes with it, else a one-tick tap would be lost every other tick.
    m_bNpcTalkKept = 0;
    if (m_bNpcTalkHide == 0)
        return;
    m_bNpcTalkKept = m_bNpcTalkAdvance;
    HideNpcTalk();
}

void QXFldDealer::KeepClear()
{
    const ORVVector3 vPlayer = m_pPlayActor->GetLocation();
    if (m_bLastFreeKnown == 0) {
        m_vLastFreePos = vPlayer;
        m_bLastFreeKnown = 1;
    }
    bool bBlocked = false;
    POSITION pos = m_ActiveObjList.GetHeadPosition();
    while (pos != nullptr) {
        auto* pObj = static_cast<QXFActiveObjBase*>(m_ActiveObjList.GetNext(pos));
        if (pObj->IsDisabled() != 0)
            continue;
        const ORVVector3 vAt = pObj->GetVisualPosition();
        pObj->m_fPlayerDist = (vAt - vPlayer).Length();
        if (pObj->m_fPlayerDist < kClearDistance && (vAt - m_vLastFreePos).Length() >= kClearDistance)
            bBlocked = true;
    }
    if (bBlocked) {
        m_pPlayActor->SetLocation(m_vLastFreePos.x, m_vLastFreePos.y, m_vLastFreePos.z);
        m_pPlayActor->TransformTree();
    } else {
        m_vLastFreePos = vPlayer;
    }
}

void QXFldDealer::Interact()
{
    ASSERT(m_pPlayActor != NULL);
    KeepClear();
    m_bNpcTalkHide = 1;
    for (int32_t i = 0; i < m_FldInfo.nObj; ++i) {
        QXFldObjInfo& rObj = m_FldInfo.pObj[i];
        if (m_nInteractTarget >= 0 && m_nInteractTarget != rObj.ID)
            continue;
        if (rObj.Kind == QXFOT_NPC) {
            QXFActiveObjBase* pNpc = FindActiveObject(rObj.ID);
            ASSERT(pNpc != NULL);
            ASSERT(pNpc->m_ID == QXOID_FNPC);
            if (pNpc->IsDisabled() == 0)
                InteractNpc(rObj, static_cast<QXFActiveChr*>(pNpc));
        } else if (rObj.Kind == QXFOT_BOX || rObj.Kind == QXFOT_LOCKBOX) {
            QXFActiveObjBase* pObj = FindActiveObject(rObj.ID);
            ASSERT(pObj != NULL);
            ASSERT(pObj->m_ID == QXOID_FBOXOBJ);
            if (pObj->IsDisabled() == 0 && InteractBox(rObj, static_cast<QXFActiveObj*>(pObj)))
                return;
        }
    }
}

void QXFldDealer::InteractNpc(QXFldObjInfo& a_rObj, QXFActiveChr* a_pNpc)
{
    const ORVVector3 vPlayer = m_pPlayActor->GetLocation();
    const int32_t nCount = a_rObj.Temp2.GetInt();
    switch (a_rObj.Temp1.GetInt()) {
    case TALK_IDLE: {
        if (a_pNpc->m_fPlayerDist >= kTalkDistance) {
            a_pNpc->Resume();
            return;
        }
        if (m_bNpcTalkShown == 0 || m_bNpcTalkAdvance == 0) {
            if (m_bNpcTalkShown == 0) {
                ShowNpcTalk();
                m_bNpcTalkHide = 0;
            }
            a_pNpc->FaceToward(vPlayer.x, vPlayer.y, vPlayer.z);
            a_pNpc->StopAndPlay(QX_ACT_STAND);
            return;
        }
        HideNpcTalk();
        m_pPlayActor->Stop();
        m_pPlayActor->SetActionParams(QXFCA_PLAY_THEN, 0, QX_ACT_STAND, 1, -1, -1, ORVVector3(0, 0, 0));
        ASSERT(nCount >= 0 && nCount < kLines);
        const int32_t nLine = a_rObj.Block[kBlockLine + nCount];
        if (nLine < 0) {
            a_rObj.Temp1.SetInt(TALK_NEXT);
            a_rObj.Temp2.SetInt(0);
            return;
        }
        const char* pText = GetText(nLine);
        if (pText == nullptr)
            ErrorCritical("Field %d: character %d names text %d, which its play book lacks\n", m_FldInfo.FieldID,
                          a_rObj.ID, nLine);
        const QXPoint at = GetBottomLeftOffset();
        QXWindow* pEventMenu = m_pMainWnd->m_pEventMenu;
        // The speaker's face beside its lines, as a scene's talk has it, so that the player sees who speaks.
        const int32_t nFace = a_rObj.Block[kBlockFace] > 0 ? a_rObj.Block[kBlockFace] : -1;
        auto* pBox = new QXTalkBox(-1, 0, nFace, pText, -1, kLineLife, kLineScreen, at.x, at.y, kLineW, kLineH,
                                   pEventMenu, pEventMenu, kLineType);
        pBox->BeginExclusive();
        a_rObj.Temp1.SetInt(TALK_LINE);
        a_rObj.Temp2.SetInt(nCount + 1);
        a_rObj.Temp3.SetObject(pBox);
        m_nInteractTarget = a_rObj.ID;
        m_pMainWnd->SetMenuMode(QXFMM_EVENT);
        a_pNpc->FaceToward(vPlayer.x, vPlayer.y, vPlayer.z);
        a_pNpc->StopAndPlay(kActTalk);
        return;
    }
    case TALK_LINE: {
        auto* pBox = a_rObj.Temp3.GetObject<QXTalkBox>();
        ASSERT(pBox != NULL);
        if (pBox->IsFinished() == 0)
            return;
        delete pBox;
        a_rObj.Temp3.Clear();
        a_rObj.Temp1.SetInt(TALK_NEXT);
        a_pNpc->StopAndPlay(QX_ACT_STAND);
        m_pMainWnd->SetMenuMode(QXFMM_ADVENTURE);
        m_nInteractTarget = -1;
        return;
    }
    case TALK_NEXT: {
        a_rObj.Temp3.Clear();
        if (nCount < kLines && a_rObj.Block[kBlockLine + nCount] >= 0) {
            a_rObj.Temp1.SetInt(TALK_PASS);
            return;
        }
        const int32_t nGift = a_rObj.Block[kBlockItem];
        if (nGift == -1 || ObjectSwitch(a_rObj) != 0) {
            a_pNpc->TurnAway();
            a_rObj.Temp1.SetInt(TALK_PASS);
            a_rObj.Temp2.SetInt(0);
            return;
        }
        EndSteering();
        // With every slot of the pack taken the gift stays due for the next conversation.
        const bool bGiven = m_Party.AddItem(nGift) != 0;
        if (bGiven)
            ObjectSwitch(a_rObj) = 1;
        const std::string strText = FormatText((bGiven ? ItemReceivedText() : PackFullText()).c_str(), ItemName(nGift));
        QXWindow* pEventMenu = m_pMainWnd->m_pEventMenu;
        a_rObj.Temp3.SetObject(new QXTalkBox2(strText.c_str(), -1, kMessageLife, kMessageScreen, 0, 0, kMessageW,
                                              kMessageH, pEventMenu, pEventMenu, kMessageType));
        m_nInteractTarget = a_rObj.ID;
        a_pNpc->FaceToward(vPlayer.x, vPlayer.y, vPlayer.z);
        a_pNpc->StopAndPlay(kActTalk);
        m_pMainWnd->SetMenuMode(QXFMM_ADVENTURE);
        a_pNpc->TurnAway();
        a_rObj.Temp1.SetInt(TALK_GIFT);
        if (bGiven) {
            auto* pSnd = new QXVSndOnceObj(kRewardSound, 1, 0, g_pWindowSystem, QXOID_SND_ONCE);
            ASSERT(pSnd != NULL);
        }
        return;
    }
    case TALK_PASS:
        // A character turned away after its last line walks off first: were it idle at once, a
        // player standing near would stop it again and the conversation would start over.
        if (a_pNpc->IsWalkingOff() == 0)
            a_rObj.Temp1.SetInt(TALK_IDLE);
        return;
    case TALK_GIFT: {
        auto* pBox = a_rObj.Temp3.GetObject<QXTalkBox>();
        ASSERT(pBox != NULL);
        // Once it has walked off, the character waits where it stands until the message is gone:
        // strolling on meanwhile, nothing would keep it from walking into the player, and it would
        // stop for the talk wherever it stood as the message ended, inside the player's figure.
        if (a_pNpc->IsWalkingOff() == 0)
            a_pNpc->StopAndPlay(QX_ACT_STAND);
        if (pBox->IsFinished() == 0)
            return;
        delete pBox;
        a_rObj.Temp1.SetInt(TALK_PASS);
        a_rObj.Temp2.SetInt(0);
        a_rObj.Temp3.Clear();
        m_nInteractTarget = -1;
        return;
    }
    default:
        return;
    }
}

void QXFldDealer::OpenBox(QXFldObjInfo& a_rObj, QXFActiveObj* a_pBox)
{
    m_nInteractTarget = a_rObj.ID;
    const ORVVector3 vTemp = a_rObj.Pos - m_pPlayActor->GetLocation();
    a_pBox->Place(a_rObj.Pos.x, a_rObj.Pos.y, a_rObj.Pos.z, a_rObj.Rot.x, a_rObj.Rot.y, a_rObj.Rot.z);
    a_pBox->m_pVObj->SetAct(kBoxActOpening);
    a_pBox->m_pVObj->SetLoopLimit(1);
    m_pPlayActor->Stop();
    // A player straight above the box (a field that starts it there) keeps its heading.
    m_pPlayActor->FaceToward(vTemp.x, vTemp.y, 0);
    const int32_t nModel = m_pPlayActor->GetChrParam().FindModel(0);
    m_pPlayActor->SetActionParams(QXFCA_PLAY_THEN, 0, nModel == kOpenBoxModel ? kActOpenBox : kActOpenBoxOther, 1, -1,
                                  -1, ORVVector3(0, 0, 0));
    ObjectSwitch(a_rObj) = BOX_OPENING;
    m_pMainWnd->SetMenuMode(QXFMM_EVENT);
}

bool QXFldDealer::InteractBox(QXFldObjInfo& a_rObj, QXFActiveObj* a_pBox)
{
    int32_t& rState = ObjectSwitch(a_rObj);
    const bool bLocked = a_rObj.Kind == QXFOT_LOCKBOX;
    const int32_t nItem = a_rObj.Block[kBlockItem];
    const int32_t nKey = a_rObj.Block[kBlockKey];
    QXWindow* pEventMenu = m_pMainWnd->m_pEventMenu;
    auto message = [&](const std::string& a_strText, int32_t a_nLife) {
        a_rObj.Temp1.SetObject(new QXTalkBox2(a_strText.c_str(), -1, a_nLife, kMessageScreen, 0, 0, kMessageW,
                                              kMessageH, pEventMenu, pEventMenu, kMessageType));
    };
    switch (rState) {
    case BOX_CLOSED:
        if (a_pBox->m_fPlayerDist >= kBoxDistance)
            return false;
        // A box that cannot be emptied, for want of the key or of room in the pack, says why and
        // stays closed.
        if (bLocked && m_Party.HasItem(nKey) == 0) {
            message(FormatText(KeyNeededText().c_str(), ItemName(nKey)), kKeyMessageLife);
        } else if (!HasFreeSlot(m_Party)) {
            message(FormatText(PackFullText().c_str(), ItemName(nItem)), kMessageLife);
        } else {
            OpenBox(a_rObj, a_pBox);
            return false;
        }
        m_nInteractTarget = a_rObj.ID;
        rState = BOX_REFUSED;
        return true;
    case BOX_OPENING: {
        if (m_pPlayActor->GetActionKind() == QXFCA_PLAY_THEN)
            return false;
        EndSteering();
        m_pMainWnd->SetMenuMode(QXFMM_ADVENTURE);
        if (m_Party.AddItem(nItem) == 0) {
            message(FormatText(PackFullText().c_str(), ItemName(nItem)), kMessageLife);
            rState = BOX_REFUSED;
            return false;
        }
        if (bLocked) {
            for (int32_t nSlot = 0; nSlot < MAX_PARTY_ITEM; ++nSlot) {
                if (m_Party.m_Item[nSlot] == nKey) {
                    m_Party.ClearItem(nSlot);
                    break;
                }
            }
            // Two names: the contents, then the key.
            message(FormatText(KeyUsedText().c_str(), ItemName(nItem), ItemName(nKey)), kMessageLife);
        } else {
            message(FormatText(ItemReceivedText().c_str(), ItemName(nItem)), kMessageLife);
        }
        rState = BOX_REWARD;
        auto* pSnd = new QXVSndOnceObj(kRewardSound, 1, 0, g_pWindowSystem, QXOID_SND_ONCE);
        ASSERT(pSnd != NULL);
        return false;
    }
    case BOX_REWARD:
    case BOX_REFUSED: {
        auto* pBox = a_rObj.Temp1.GetObject<QXTalkBox>();
        if (!IsDone(pBox))
            return false;
        delete pBox;
        a_rObj.Temp1.Clear();
        if (rState == BOX_REWARD) {
            rState = BOX_OPENED;
        } else {
            rState = BOX_CLOSED;
            // A box whose contents found no room closes again.
            if (a_pBox->m_pVObj->GetAct() != kBoxActClosed) {
                a_pBox->m_pVObj->SetAct(kBoxActClosed);
                a_pBox->m_pVObj->SetLoopLimit(-1);
            }
        }
        m_nInteractTarget = -1;
        return false;
    }
    default:
        return false;
    }
}
