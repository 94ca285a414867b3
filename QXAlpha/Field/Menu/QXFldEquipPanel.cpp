// The status screen's equipment tab (the member's four pieces and the party's items, five a page)
// and its formation tab (which members make the battle order).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"

namespace {

constexpr int32_t kPageRows = 5;
// Keys counted beside the pages instead of listed on them.
constexpr int32_t kCountedKey43 = 43;
constexpr int32_t kCountedKey44 = 44;
// Item words of the equipment slot kind and the owner code.
constexpr int kItemWordKind = 1;
constexpr int kItemWordOwner = 2;
// Character numbers by owner code.
constexpr int32_t kOwnerTable[] = {0, 0, 3, 2, 1, 4, 6, 5, 20};
// Indexed by the item's kind word, which is also the index into m_Equip: kind 2 shows screen 250
// and goes into piece slot 2.
constexpr int32_t kKindScreens[MAX_CHAR_EQUIP] = {248, 249, 250, 251};
constexpr int32_t kOtherKindScreen = 0;
constexpr int32_t kUnsuitedScreen = 255;
constexpr size_t kRowText = 100;
constexpr size_t kRowIndent = 10;
constexpr int32_t kItemNameDepthBase = 20;

constexpr int kEquipButton = 201;  // + slot
constexpr int kItemRow = 205;      // + row
constexpr int kPageBack = 212;
constexpr int kPageForward = 213;
constexpr int kFormationFace = 214;  // + member
constexpr int kJoinButton = 221;     // + member
constexpr int kReserveButton = 228;  // + member

// -1 marks an empty party slot, so empty slots are passed over along with the two counted keys.
bool IsListed(int32_t a_nKey)
{
    return a_nKey != -1 && a_nKey != kCountedKey43 && a_nKey != kCountedKey44;
}

// Owner code 0 suits anyone; another suits only the character of its entry; a code off the table
// suits no one.
bool Suits(const QXItemData& a_rItem, const QXChrParam& a_rPrm)
{
    const int32_t nOwner = a_rItem.nWord[kItemWordOwner];
    if (nOwner == 0)
        return true;
    // The table has nine entries, so codes 1 to 8 are looked up: code 2 suits character 3, and
    // code 1 suits character 0. Code 0 has already returned and does not reach the table's first
    // entry.
    if (nOwner < 0 || nOwner >= static_cast<int32_t>(std::size(kOwnerTable)))
        return false;
    return kOwnerTable[nOwner] == a_rPrm.m_ID;
}

int32_t CountKey(const QXPartyData* a_pParty, int32_t a_nKey)
{
    if (a_pParty == nullptr)
        return 0;
    return static_cast<int32_t>(std::count(std::begin(a_pParty->m_Item), std::end(a_pParty->m_Item), a_nKey));
}

}  // namespace

void QXFldMenu::BuildEquipPanel()
{
    QXWindow* pPanel = StatusWindow(QXFS_PANEL + 2);
    MakeTextButton(this, pPanel, 200, 90, 37);
    // The buttons are not kept in members; the panel is their parent, and later code finds them
    // again by id through StatusWindow.
    for (int k = 0; k < MAX_CHAR_EQUIP; ++k)
        new QXButton(246, 256, -1, 90, 61 + 24 * k, this, pPanel, kEquipButton + k, QXBUTTON_NORMAL);
    for (int k = 0; k < kPageRows; ++k)
        new QXButton(246, 247, -1, 285, 35 + 24 * k, this, pPanel, kItemRow + k, QXBUTTON_NORMAL);
    MakeTextButton(this, pPanel, 210, 105, 157);
    MakeTextButton(this, pPanel, 211, 237, 157);
    new QXButton(252, 166, -1, 283, 157, this, pPanel, kPageBack, QXBUTTON_NORMAL);
    new QXButton(253, 167, -1, 378, 157, this, pPanel, kPageForward, QXBUTTON_NORMAL);
}

void QXFldMenu::BuildFormationPanel()
{
    QXWindow* pPanel = StatusWindow(QXFS_PANEL + 3);
    // Goes over the full range of ids, not the present member count, so that windows of members
    // who have since left go too; deleting a null result does nothing.
    for (int32_t l = 0; l < MAX_PARTY_MEMBER; ++l) {
        delete StatusWindow(kFormationFace + l);
        delete StatusWindow(kJoinButton + l);
        delete StatusWindow(kReserveButton + l);
    }
    const QXPartyData* pParty = Party();
    const int32_t nMembers = pParty != nullptr ? std::clamp(pParty->m_nActor, 0, MAX_PARTY_MEMBER) : 0;
    for (int32_t l = 0; l < nMembers; ++l) {
        new QXWindow(FaceScreen(pParty->GetMember(l)), 60 + 50 * l, 52, this, pPanel, kFormationFace + l);
        new QXButton(235, -1, 234, 76 + 50 * l, 104, this, pPanel, kJoinButton + l, QXBUTTON_TOGGLE);
        new QXButton(235, -1, 234, 76 + 50 * l, 120, this, pPanel, kReserveButton + l, QXBUTTON_TOGGLE);
    }
}

// Collects up to five listed slots from a_nFrom upward into a local page and copies it to
// m_ItemPage only when something was found, so a failed call leaves the current page as it was.
// The page holds slot numbers, not item keys: with listed items in slots 3, 7 and 8 only, a call
// with 0 stores {3, 7, 8, -1, -1}.
int32_t QXFldMenu::FillItemPage(int32_t a_nFrom)
{
    const QXPartyData* pParty = Party();
    if (pParty == nullptr)
        return 0;
    int32_t page[kPageRows] = {-1, -1, -1, -1, -1};
    int32_t nFound = 0;
    for (int32_t nSlot = std::max(a_nFrom, 0); nSlot < MAX_PARTY_ITEM && nFound < kPageRows; ++nSlot) {
        if (IsListed(pParty->GetItem(nSlot)))
            page[nFound++] = nSlot;
    }
    if (nFound == 0)
        return 0;
    std::copy(std::begin(page), std::end(page), m_ItemPage);
    return 1;
}

// Walks down from a_nFrom over up to five listed slots and lets FillItemPage build the page upward
// from the lowest one, so the rows stay in rising order. With every slot listed, 6 finds 6 down to
// 2 and gives the page 2 to 6; 2 finds just three, and the resulting page 0 to 4 overlaps the one
// that began at 3. A negative a_nFrom finds nothing and returns 0.
int32_t QXFldMenu::PrevItemPage(int32_t a_nFrom)
{
    const QXPartyData* pParty = Party();
    if (pParty == nullptr)
        return 0;
    int32_t nLowest = -1;
    int32_t nFound = 0;
    for (int32_t nSlot = std::min(a_nFrom, MAX_PARTY_ITEM - 1); nSlot >= 0 && nFound < kPageRows; --nSlot) {
        if (IsListed(pParty->GetItem(nSlot))) {
            nLowest = nSlot;
            ++nFound;
        }
    }
    if (nFound == 0)
        return 0;
    FillItemPage(nLowest);
    return 1;
}

int32_t QXFldMenu::CountItem44() const
{
    return CountKey(Party(), kCountedKey44);
}

int32_t QXFldMenu::CountItem43() const
{
    return CountKey(Party(), kCountedKey43);
}

// Turns a window id into the item behind it: 155 to 158 and 201 to 204 both mean the status
// member's pieces, 205 to 209 the rows of the current page. An empty piece, an empty row or an id
// outside these gives null.
const QXItemData* QXFldMenu::ItemOfSender(int32_t a_nSender) const
{
    const QXPartyData* pParty = Party();
    const int32_t nMembers = pParty != nullptr ? std::min(pParty->m_nActor, MAX_PARTY_MEMBER) : 0;
    // Without this return for an empty party, the clamp below would get an upper bound of -1 under
    // its lower bound of 0, which std::clamp does not allow.
    if (g_pDM == nullptr || nMembers <= 0)
        return nullptr;
    const QXChrParam* pPrm = g_pDM->FindCharacter(pParty->GetMember(std::clamp(m_nStatusMember, 0, nMembers - 1)));
    int32_t nKey = -1;
    if (a_nSender >= 155 && a_nSender < 155 + MAX_CHAR_EQUIP && pPrm != nullptr)
        nKey = pPrm->m_Equip[a_nSender - 155];
    else if (a_nSender >= kEquipButton && a_nSender < kEquipButton + MAX_CHAR_EQUIP && pPrm != nullptr)
        nKey = pPrm->m_Equip[a_nSender - kEquipButton];
    else if (a_nSender >= kItemRow && a_nSender < kItemRow + kPageRows && m_ItemPage[a_nSender - kItemRow] != -1)
        nKey = pParty->GetItem(m_ItemPage[a_nSender - kItemRow]);
    return nKey != -1 ? g_pDM->FindItem(nKey) : nullptr;
}

void QXFldMenu::UpdateEquipPanel()
{
    QXChrParam* pPrm = StatusMember();
    if (pPrm == nullptr)
        return;
    ShowSingiName(StatusWindow(200), *pPrm);
    for (int k = 0; k < MAX_CHAR_EQUIP; ++k) {
        auto* pButton = static_cast<QXButton*>(StatusWindow(kEquipButton + k));
        const QXItemData* pItem = ItemOfSender(kEquipButton + k);
        QXWindow* pHover = pButton->m_pFocusWindow;
        if (pItem != nullptr && pItem->szName[0] != '\0') {
            pButton->SetName(pItem->szName);
            // At the hover form's origin like the button's own, at the name depth that keeps it
            // over the form's picture.
            if (pHover != nullptr)
                pHover->SetName(pItem->szName);
            pButton->TransformTree();
        } else {
            pButton->ClearName();
            // The hover form of an emptied slot must not go on naming the piece taken off.
            if (pHover != nullptr)
                pHover->ClearName();
        }
    }
    char count[16];
    std::snprintf(count, sizeof(count), "%d", CountItem44());
    StatusWindow(210)->SetName(count);
    std::snprintf(count, sizeof(count), "%d", CountItem43());
    StatusWindow(211)->SetName(count);

    for (int k = 0; k < kPageRows; ++k) {
        QXWindow* pRow = StatusWindow(kItemRow + k);
        if (m_ItemPage[k] == -1) {
            pRow->Disable();
            continue;
        }
        // The name is made anew on each update, so the old one has to go first or names would pile
        // up on the row.
        delete pRow->FindChild(QXFS_ITEM_NAME);
        const QXItemData* pItem = ItemOfSender(kItemRow + k);
        if (pItem == nullptr) {
            pRow->Disable();
            continue;
        }
        const int32_t nKind = pItem->nWord[kItemWordKind];
        int32_t nScreen = nKind >= 0 && nKind < MAX_CHAR_EQUIP ? kKindScreens[nKind] : kOtherKindScreen;
        // Being unsuited outranks the kind: a piece of kind 1 shows 249, or 255 when its owner
        // code names another character.
        if (!Suits(*pItem, *pPrm))
            nScreen = kUnsuitedScreen;
        // Ten blanks make room for the kind's picture; a long name is cut, never overrun.
        std::string text(kRowIndent, ' ');
        // At most 100 - 1 - 10 = 89 characters of the name are copied, which with the indent makes
        // 99.
        text.append(pItem->szName, strnlen(pItem->szName, kRowText - 1 - kRowIndent));
        auto* pName = new QXButton(text.c_str(), nScreen, -1, -1, 5, 3, this, pRow, QXFS_ITEM_NAME, QXBUTTON_NORMAL);
        pName->SetDepthBase(kItemNameDepthBase);
        pName->UpdateVisualPosition();
        pName->TransformTree();
        pRow->Enable();
    }
}

void QXFldMenu::UpdateFormationPanel()
{
    QXPartyData* pParty = Party();
    if (pParty == nullptr)
        return;
    const int32_t nMembers = std::clamp(pParty->m_nActor, 0, MAX_PARTY_MEMBER);
    // Puts every member in reserve first, so that only those the battle order names need switching
    // below: with three members and the order {0, 2, -1, -1}, 0 and 2 end as joined and 1 stays in
    // reserve.
    for (int32_t m = 0; m < nMembers; ++m) {
        if (auto* pJoin = static_cast<QXButton*>(StatusWindow(kJoinButton + m)))
            pJoin->Release();
        if (auto* pReserve = static_cast<QXButton*>(StatusWindow(kReserveButton + m)))
            pReserve->Press();
    }
    for (const int32_t a : pParty->m_BtlActor) {
        if (a < 0 || a >= nMembers)
            continue;
        if (auto* pJoin = static_cast<QXButton*>(StatusWindow(kJoinButton + a)))
            pJoin->Press();
        if (auto* pReserve = static_cast<QXButton*>(StatusWindow(kReserveButton + a)))
            pReserve->Release();
    }
}

void QXFldMenu::OnEquipPress(int32_t a_nSender)
{
    const QXChrParam* pPrm = StatusMember();
    if (pPrm == nullptr)
        return;
    if (a_nSender >= kEquipButton && a_nSender < kEquipButton + MAX_CHAR_EQUIP) {
        const int32_t nPiece = a_nSender - kEquipButton;
        const int32_t nEquip = pPrm->m_Equip[nPiece];
        if (nEquip == -1)
            return;
        // With every party slot in use the piece would have nowhere to go: it stays on.
        const bool bChanged = ChangeMember(
            [&](QXChrParam& a_rPrm, QXPartyData& a_rParty) {
                // The free slot (-1) is looked for before anything is altered, and the key moves
                // to the party only after UnequipItem has succeeded.
                if (a_rParty.HasItem(-1) == 0 || !a_rPrm.UnequipItem(nEquip, &a_rParty))
                    return false;
                a_rParty.AddItem(nEquip);
                a_rPrm.m_Equip[nPiece] = -1;
                return true;
            },
            true);
        if (!bChanged)
            return;
        // Refilled from the same first slot, because the piece may have landed in a slot this page
        // covers; an empty page starts over from slot 0.
        FillItemPage(m_ItemPage[0] != -1 ? m_ItemPage[0] : 0);
        UpdateStatusMenu();
    } else if (a_nSender >= kItemRow && a_nSender < kItemRow + kPageRows) {
        const int32_t nSlot = m_ItemPage[a_nSender - kItemRow];
        const QXItemData* pItem = ItemOfSender(a_nSender);
        if (pItem == nullptr)
            return;
        const int32_t nKind = pItem->nWord[kItemWordKind];
        const int32_t nKey = pItem->nID;
        // A piece of another member, an item that is no piece, a piece whose bonuses would take a
        // stat past what the game shows or an element value past its word stays in the party's
        // items, and the player hears it refused.
        const bool bChanged = ChangeMember(
            [&](QXChrParam& a_rPrm, QXPartyData& a_rParty) {
                if (!Suits(*pItem, a_rPrm) || nKind < 0 || nKind >= MAX_CHAR_EQUIP)
                    return false;
                const int32_t nOld = a_rPrm.m_Equip[nKind];
                // Written while the lambda can still return false, so a refusal depends on
                // ChangeMember not keeping the altered data.
                a_rPrm.m_Equip[nKind] = nKey;
                if (nOld == -1) {
                    a_rParty.ClearItem(nSlot);
                } else {
                    if (!a_rPrm.UnequipItem(nOld, &a_rParty))
                        return false;
                    // The old piece takes the slot the new one leaves, so a swap needs no free
                    // slot, unlike taking a piece off.
                    a_rParty.SetItem(nSlot, nOld);
                }
                return a_rPrm.EquipItem(nKey);
            },
            true);
        if (!bChanged)
            return;
        // Putting on the last listed item can leave nothing from this slot onward. If that item
        // was in slot 40, FillItemPage(40) returns 0 and PrevItemPage(39) shows the items before
        // it.
        const int32_t nFirst = m_ItemPage[0];
        if (FillItemPage(nFirst) == 0)
            PrevItemPage(nFirst - 1);
        UpdateStatusMenu();
    } else if (a_nSender == kPageBack) {
        // On a page that starts at slot 0 this asks for -1, finds nothing and leaves the page
        // alone.
        if (PrevItemPage(m_ItemPage[0] - 1) != 0)
            UpdateStatusMenu();
    } else if (a_nSender == kPageForward) {
        // An empty fifth row means the list ran out on this page, so only a full page can be
        // followed by another.
        if (m_ItemPage[4] != -1 && FillItemPage(m_ItemPage[4] + 1) != 0)
            UpdateStatusMenu();
    }
}

void QXFldMenu::OnFormationPress(QXGameObj2* a_pFrom)
{
    QXPartyData* pParty = Party();
    auto* pButton = dynamic_cast<QXButton*>(a_pFrom);
    // A button already down stands for the member's present state, so a press on it is ignored.
    if (pParty == nullptr || pButton == nullptr || pButton->IsPressed() != 0)
        return;
    const bool bJoin = a_pFrom->m_ID < kReserveButton;
    // Both id ranges reduce to a member index: 223 joins member 2, 230 puts member 2 in reserve.
    const int32_t l = a_pFrom->m_ID - (bJoin ? kJoinButton : kReserveButton);
    // Only a member joins the battle order: the battle builds every slot it names.
    if (l < 0 || l >= MAX_PARTY_MEMBER || pParty->m_ActorID[l] < 0)
        return;
    // At most four fight, and at least one.
    const bool bChanged = Heard(QXChangeGame({}, pParty,
                                             [&](QXGameCopy& a_rCopy) {
                                                 int32_t* pOrder = a_rCopy.Party.m_BtlActor;
                                                 const int32_t nCount = a_rCopy.Party.CountBattleMembers();
                                                 // The count is tested first because the result of
                                                 // std::find is written through, so a joiner needs a
                                                 // free place. Leaving frees a place without moving
                                                 // the others: {0, 2, 3, -1} without 2 becomes {0,
                                                 // -1, 3, -1}, and the next to join goes second.
                                                 if (bJoin ? nCount >= MAX_BATTLE_MEMBER : nCount <= 1)
                                                     return false;
                                                 if (bJoin)
                                                     *std::find(pOrder, pOrder + MAX_BATTLE_MEMBER, -1) = l;
                                                 else
                                                     std::replace(pOrder, pOrder + MAX_BATTLE_MEMBER, l, -1);
                                                 return true;
                                             }),
                                true);
    if (!bChanged) {
        // Refused: the click must not leave the button looking pressed.
        pButton->DisableHoverImage();
        return;
    }
    auto* pJoin = static_cast<QXButton*>(StatusWindow(kJoinButton + l));
    auto* pReserve = static_cast<QXButton*>(StatusWindow(kReserveButton + l));
    // Undoes the DisableHoverImage of an earlier refusal, which may have hit either button.
    // Releasing the opposite button then keeps the pair exclusive.
    pJoin->EnableHoverImage();
    pReserve->EnableHoverImage();
    (bJoin ? pReserve : pJoin)->Release();
}
