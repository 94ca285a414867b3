// The status screen of the field menu: its window tree, the tab switching, the member choice, the
// footer's item descriptions, and the status and runel tabs.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// Live for the whole run: the chosen element button, the plus and minus hold counter, and the window
// under the pointer (entered and not yet left), whose item the footer describes.
int32_t s_nChosenElement = -1;
// Shared by all plus and minus buttons: a press sets it to 0 and each held message from one of
// them adds 1.
int32_t s_nHoldCount = 0;
int32_t s_nPointed = -1;

constexpr int32_t kHeaderScreen = 100;
constexpr int32_t kFooterScreen = 106;
constexpr int32_t kHeaderDepthBase = 20;
// The face of the member shown stands this much lower, at y 34 instead of 10. BuildFaces and the
// face click in OnStatusMenu must use the same drop, or a face lifted again would not land on its
// old place.
constexpr int32_t kFaceDrop = 24;
// Where the description stands on the footer.
constexpr float kDescriptionX = 10.0f;
constexpr float kDescriptionY = 20.0f;
// Held ticks after a press before plus and minus repeat.
constexpr int32_t kHoldDelay = 14;

// The normal and the pushed picture of one status tab.
struct TabScreens {
    int32_t nScreen;
    int32_t nPushScreen;
};
// In tab order: entry i becomes tab id 121 + i, which in turn opens panel 115 + i. The order must
// therefore match kPanelScreens below.
constexpr TabScreens kTabs[] = {{151, 150}, {208, 207}, {153, 152}, {155, 154}};
constexpr int32_t kPanelScreens[] = {146, 147, 148, 233};

// Pictures of elements 1 to 7.
constexpr int32_t kElementScreens[MAX_RUNEL_ELEMENT] = {190, 186, 192, 198, 188, 194, 196};

// The body slots in the order of the stat rows: breast, head, arm, abdomen, leg (indexes into
// GetBodyTypes, which lists head, breast, abdomen, arm, leg).
constexpr int kRowSlot[5] = {1, 0, 3, 2, 4};
// These are the same heights as the fixed stat texts that BuildStatusPanel sets at 45 + 24 * k, so
// an element lands beside its row's stat.
constexpr int32_t kStatusRowY[5] = {45, 69, 93, 117, 141};
// The first five rows belong to the body slots in kRowSlot order, the last two to the elements in
// m_SpareElement.
constexpr int32_t kRunelRowY[7] = {16, 39, 63, 87, 111, 135, 159};

// A writable place in the record, counted in GetBodyTypes order, so that a caller can swap
// bindings in it. The index must lie in 0 to 4; it is not checked. The pointer lives no longer
// than the record.
int16_t* BodySlot(QXChrParam* a_pPrm, int a_nSlot)
{
    int16_t* slots[5] = {&a_pPrm->m_HeadType, &a_pPrm->m_BreastType, &a_pPrm->m_AbdomenType, &a_pPrm->m_ArmType,
                         &a_pPrm->m_LegType};
    return slots[a_nSlot];
}

// A missing window is passed over. The format may use one number or two: a value the format does
// not name is ignored. Text past 31 characters is cut.
void SetValueText(QXWindow* a_pWnd, const char* a_pFormat, int32_t a_nA, int32_t a_nB = 0)
{
    if (a_pWnd == nullptr)
        return;
    char text[32];
    std::snprintf(text, sizeof(text), a_pFormat, a_nA, a_nB);
    a_pWnd->SetName(text);
}

// The y of the runel panel's row that shows the element: its first body slot, else its spare row.
int32_t RunelRowY(const QXChrParam& a_rPrm, const int16_t (&a_Spare)[2], int32_t a_nElement)
{
    const std::array<int16_t, 5> body = a_rPrm.GetBodyTypes();
    for (int k = 0; k < 5; ++k) {
        if (body[kRowSlot[k]] == a_nElement)
            return kRunelRowY[k];
    }
    // An element in neither the body nor the first spare entry is taken to be the second spare
    // one, so the argument must be an element the panel shows.
    return kRunelRowY[a_Spare[0] == a_nElement ? 5 : 6];
}

}  // namespace

// Row k of a panel pairs stat k with body slot kRowSlot[k]: row 0, for example, shows maximum HP
// beside the breast slot. Changing this order means changing kRowSlot with it.
std::array<int32_t, 5> StatusStats(const QXChrParam& a_rPrm)
{
    return {QXChrMaxHP(a_rPrm), QXChrMagicPower(a_rPrm), QXChrStrength(a_rPrm), QXChrArmour(a_rPrm),
            QXChrDexterity(a_rPrm)};
}

QXWindow* MakeTextButton(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID, int32_t a_nX, int32_t a_nY)
{
    return new QXButton(kTextScreen, -1, -1, a_nX, a_nY, a_pOwner, a_pParent, a_ID, QXBUTTON_NORMAL);
}

// The place is absolute, so repeated calls do not add up as MoveVisualPosition does. With a screen
// offset of 4, for example, x 163 becomes a visual x of 167.
void PlaceWindow(QXWindow* a_pWnd, int32_t a_nX, int32_t a_nY)
{
    a_pWnd->SetVisualPosition(static_cast<float>(a_nX + a_pWnd->GetOffsetX()),
                              static_cast<float>(a_nY + a_pWnd->GetOffsetY()), 0.0f);
    a_pWnd->TransformTree();
}

// A Singi of -1, one without a data row and one with an empty name all clear the text, so the name
// of the member shown before does not stay.
void ShowSingiName(QXWindow* a_pWnd, const QXChrParam& a_rPrm)
{
    const QXSingiData* pRow = a_rPrm.m_Singi != -1 ? g_pDM->FindSingi(a_rPrm.m_Singi) : nullptr;
    if (pRow != nullptr && pRow->szName[0] != '\0')
        a_pWnd->SetName(pRow->szName);
    else
        a_pWnd->ClearName();
}

int32_t FaceScreen(int32_t a_nCharacter)
{
    const QXChrParam* pPrm = g_pDM != nullptr ? g_pDM->FindCharacter(a_nCharacter) : nullptr;
    return pPrm != nullptr ? pPrm->m_TalkFace : -1;
}

// The order matters: the panel windows must exist before their builders look them up by type id,
// and the builders must have run before the update at the end fills their texts. Most windows made
// here are not kept in a member; later code finds them again through StatusWindow.
void QXFldMenu::BuildStatusMenu()
{
    CreateStatusMenu(g_CreateInfo.m_nWidth, g_CreateInfo.m_nHeight);
    // A new field rebuilds the marker closed: no element may stay chosen from the last one.
    s_nChosenElement = -1;
    s_nHoldCount = 0;
    s_nPointed = -1;

    auto* pHeader = new QXWindow(kHeaderScreen, 0, -400, this, m_pStatusMenu, 46);
    pHeader->SetDepthBase(kHeaderDepthBase);
    pHeader->UpdateVisualPosition();
    new QXWindow(kFooterScreen, 0, 320, this, m_pStatusMenu, QXFS_FOOTER);

    if (QXWList* pTabs = GetStatusTabs()) {
        for (int i = 0; i < 4; ++i)
            pTabs->AddItem(kTabs[i].nScreen, -1, kTabs[i].nPushScreen, QXFM_TAB_STATUS + i, QXBUTTON_TOGGLE);
        pTabs->CloseAll();
    }

    // Set before BuildFaces, which reads it to decide which face stands dropped.
    m_nStatusMember = 0;
    BuildFaces();

    for (int i = 0; i < 4; ++i) {
        auto* pPanel = new QXWindow(kPanelScreens[i], QXFS_PANEL_X, QXFS_PANEL_Y, this, m_pStatusMenu, QXFS_PANEL + i);
        // Only the first panel stays enabled, to agree with the first tab being made the current
        // one below.
        if (i != 0)
            pPanel->Disable();
    }
    BuildStatusPanel();
    BuildRunelPanel();
    BuildEquipPanel();
    BuildFormationPanel();

    std::fill(std::begin(m_ItemPage), std::end(m_ItemPage), -1);
    FillItemPage(0);
    m_nStatusTab = QXFM_TAB_STATUS;
    m_nStatusMember = 0;
    UpdateStatusMenu();
}

void QXFldMenu::BuildFaces()
{
    // All possible faces are tried, not just those of the present party, which may have been
    // larger before. StatusWindow answers null for a missing one, and deleting null does nothing.
    for (int32_t i = 0; i < MAX_PARTY_MEMBER; ++i)
        delete StatusWindow(QXFS_FACE + i);
    const QXPartyData* pParty = Party();
    // Kept to MAX_PARTY_MEMBER because OnStatusMenu takes just that many type ids from QXFS_FACE
    // on for faces. Without a party there are no faces.
    const int32_t nMembers = pParty != nullptr ? std::clamp(pParty->m_nActor, 0, MAX_PARTY_MEMBER) : 0;
    for (int32_t i = 0; i < nMembers; ++i) {
        const int32_t nY = QXFS_FACE_Y + (i == m_nStatusMember ? kFaceDrop : 0);
        new QXWindow(FaceScreen(pParty->GetMember(i)), QXFS_FACE_X + QXFS_FACE_STEP * i, nY, this, m_pStatusMenu,
                     QXFS_FACE + i);
    }
}

// StatusMember is called here for its side effect alone: it pulls m_nStatusMember back into the
// party before BuildFaces uses it to drop a face.
void QXFldMenu::RebuildPartyWindows()
{
    // Members may have joined or left in the field since the screen was last shown.
    StatusMember();
    BuildFaces();
    BuildFormationPanel();
}

void QXFldMenu::BuildStatusPanel()
{
    QXWindow* pPanel = StatusWindow(QXFS_PANEL);
    for (int k = 0; k < 5; ++k)
        MakeTextButton(this, pPanel, 135 + k, 65, 45 + 24 * k);
    // One picture and one stone text per element, all at y 0 for now: which row an element belongs
    // to depends on the member, so UpdateStatusPanel opens and places them. Element 1 has picture
    // 140 and text 147.
    for (int e = 0; e < MAX_RUNEL_ELEMENT; ++e) {
        new QXWindow(kElementScreens[e], 135, 0, this, pPanel, 140 + e);
        MakeTextButton(this, pPanel, 147 + e, 180, 0);
    }
    new QXWindow(kTextScreen, 338, 45, this, pPanel, 154);
    for (int k = 0; k < 4; ++k)
        new QXWindow(266, 338, 69 + 24 * k, this, pPanel, 155 + k);
}

void QXFldMenu::BuildRunelPanel()
{
    QXWindow* pPanel = StatusWindow(QXFS_PANEL + 1);
    for (int k = 0; k < 5; ++k)
        MakeTextButton(this, pPanel, 159 + k, 80, 16 + 24 * k);
    // Each element gets a button, a stone text and a stock text, with ids from 164, 171 and 178
    // on. They too wait at y 0 until UpdateRunelPanel places them.
    for (int e = 0; e < MAX_RUNEL_ELEMENT; ++e) {
        new QXButton(kElementScreens[e], -1, -1, 163, 0, this, pPanel, 164 + e, QXBUTTON_NORMAL);
        MakeTextButton(this, pPanel, 171 + e, 225, 0);
        MakeTextButton(this, pPanel, 178 + e, 405, 0);
    }
    // Plus and minus belong to a row, not to an element, and never move. OnRunelStep works out at
    // the press which element the row shows.
    for (int r = 0; r < 7; ++r) {
        new QXButton(242, 241, -1, 325, 16 + 24 * r, this, pPanel, QXFS_PLUS + r, QXBUTTON_NORMAL);
        new QXButton(244, 243, -1, 345, 16 + 24 * r, this, pPanel, QXFS_MINUS + r, QXBUTTON_NORMAL);
    }
    // The marker stays closed until OnElementButton puts it on the row of the element chosen
    // first.
    new QXWindow(257, 160, 0, this, pPanel, QXFS_MARKER);
    StatusWindow(QXFS_MARKER)->Close();
}

// Points at the dealer's own party, not at a copy; null when the menu has no dealer.
QXPartyData* QXFldMenu::Party() const
{
    return m_pDealer != nullptr ? &m_pDealer->GetParty() : nullptr;
}

QXChrParam* QXFldMenu::StatusMember()
{
    QXPartyData* pParty = Party();
    if (pParty == nullptr || g_pDM == nullptr)
        return nullptr;
    // With index 3 chosen and a party now of two, the clamp below gives index 1. The stored index
    // itself is corrected, so later uses of m_nStatusMember see it too.
    const int32_t nMembers = std::min(pParty->m_nActor, MAX_PARTY_MEMBER);
    if (nMembers <= 0)
        return nullptr;
    // The party may have shrunk since the member was chosen.
    m_nStatusMember = std::clamp(m_nStatusMember, 0, nMembers - 1);
    return g_pDM->FindCharacter(pParty->GetMember(m_nStatusMember));
}

namespace {

// Searches depth first: a child, then everything below it, then its next sibling. The root itself
// is not tested. The first match ends the search, even when it is no window and the answer is
// null, so a type id should occur once in the tree.
QXWindow* FindWindow(QXGameObj2* a_pRoot, int a_ID)
{
    for (QXGameObj2* pChild = a_pRoot->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
        if (pChild->m_ID == a_ID)
            return dynamic_cast<QXWindow*>(pChild);
        if (QXWindow* pFound = FindWindow(pChild, a_ID))
            return pFound;
    }
    return nullptr;
}

}  // namespace

QXWindow* QXFldMenu::StatusWindow(int a_ID) const
{
    return m_pStatusMenu != nullptr ? FindWindow(m_pStatusMenu, a_ID) : nullptr;
}

// Only the panel of the current tab is redrawn; the others may show old values until their tab is
// chosen, which comes back here. The footer is last because a change on the panel may have altered
// the item under the pointer.
void QXFldMenu::UpdateStatusMenu()
{
    switch (m_nStatusTab) {
    case QXFM_TAB_STATUS:
        UpdateStatusPanel();
        break;
    case QXFM_TAB_STATUS + 1:
        UpdateRunelPanel();
        break;
    case QXFM_TAB_STATUS + 2:
        UpdateEquipPanel();
        break;
    case QXFM_TAB_STATUS + 3:
        UpdateFormationPanel();
        break;
    default:
        break;
    }
    ShowDescription();
}

void QXFldMenu::UpdateStatusPanel()
{
    QXChrParam* pPrm = StatusMember();
    if (pPrm == nullptr)
        return;
    const std::array<int32_t, 5> stats = StatusStats(*pPrm);
    for (int k = 0; k < 5; ++k)
        SetValueText(StatusWindow(135 + k), "% 8d", stats[k]);
    // All elements are closed first, so those the member has not bound stay hidden and nothing is
    // left over from the member shown before.
    for (int e = 0; e < MAX_RUNEL_ELEMENT; ++e) {
        StatusWindow(140 + e)->Close();
        StatusWindow(147 + e)->Close();
    }
    const std::array<int16_t, 5> body = pPrm->GetBodyTypes();
    for (int k = 0; k < 5; ++k) {
        // Elements count from 1, so a slot holding 0 or less is unbound and its row stays without
        // an element.
        const int16_t e = body[kRowSlot[k]];
        if (e < 1 || e > MAX_RUNEL_ELEMENT)
            continue;
        // Ids start at 140 for element 1, hence 139 + e, while the stone counts are indexed from
        // 0. Element 3 uses picture 142, text 149 and index 2.
        QXWindow* pPicture = StatusWindow(139 + e);
        pPicture->Open();
        PlaceWindow(pPicture, 135, kStatusRowY[k]);
        QXWindow* pText = StatusWindow(146 + e);
        pText->Open();
        PlaceWindow(pText, 180, kStatusRowY[k]);
        SetValueText(pText, "% 3d/%3d", pPrm->GetRunelStone(e - 1), pPrm->GetRunelElement(e - 1));
    }
    ShowSingiName(StatusWindow(154), *pPrm);
    for (int k = 0; k < MAX_CHAR_EQUIP; ++k) {
        QXWindow* pName = StatusWindow(155 + k);
        // ItemOfSender is asked with the name window's own type id, so the row and the footer
        // description find the item in the same way.
        const QXItemData* pItem = ItemOfSender(155 + k);
        if (pItem != nullptr && pItem->szName[0] != '\0')
            pName->SetName(pItem->szName);
        else
            pName->ClearName();
    }
}

void QXFldMenu::UpdateRunelPanel()
{
    QXChrParam* pPrm = StatusMember();
    QXPartyData* pParty = Party();
    // This check covers the party as well: StatusMember answers null without one, so showRow can
    // use pParty freely.
    if (pPrm == nullptr)
        return;
    const std::array<int32_t, 5> stats = StatusStats(*pPrm);
    for (int k = 0; k < 5; ++k)
        SetValueText(StatusWindow(159 + k), "% 8d", stats[k]);
    for (int e = 0; e < MAX_RUNEL_ELEMENT; ++e) {
        StatusWindow(164 + e)->Close();
        StatusWindow(171 + e)->Close();
        StatusWindow(178 + e)->Close();
    }
    // Opens and places the three windows of element e, counted from 1: element 1 has button 164,
    // stone text 171 and stock text 178. The stock is the party's, the stones are the member's.
    auto showRow = [&](int32_t e, int32_t nY) {
        QXWindow* pButton = StatusWindow(163 + e);
        pButton->Open();
        PlaceWindow(pButton, 163, nY);
        QXWindow* pText = StatusWindow(170 + e);
        pText->Open();
        PlaceWindow(pText, 225, nY);
        SetValueText(pText, "% 3d/%3d", pPrm->GetRunelStone(e - 1), pPrm->GetRunelElement(e - 1));
        QXWindow* pStock = StatusWindow(177 + e);
        pStock->Open();
        PlaceWindow(pStock, 405, nY);
        SetValueText(pStock, "% 4d", pParty->m_RunelPool[e - 1]);
    };
    const std::array<int16_t, 5> body = pPrm->GetBodyTypes();
    for (int k = 0; k < 5; ++k) {
        const int16_t e = body[kRowSlot[k]];
        if (e >= 1 && e <= MAX_RUNEL_ELEMENT)
            showRow(e, kRunelRowY[k]);
    }
    // Elements whose button is still closed are bound to no body slot. The two lowest take the
    // last two rows and are noted in m_SpareElement. With 2, 1, 4, 7 and 3 bound, these are 5 and
    // 6. This relies on the closing loop and the body rows above having run first.
    int k = 0;
    for (int16_t e = 1; e <= MAX_RUNEL_ELEMENT && k < 2; ++e) {
        if (StatusWindow(163 + e)->IsOpen() != 0)
            continue;
        showRow(e, kRunelRowY[5 + k]);
        m_SpareElement[k++] = e;
    }
}

int32_t QXFldMenu::OnStatusMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t)
{
    const int nSender = a_pFrom != nullptr ? a_pFrom->m_ID : -1;
    switch (a_nCode) {
    case QXWL_CHOSEN:
        if (a_nA < QXFM_TAB_STATUS || a_nA > QXFM_TAB_STATUS + 3)
            break;
        m_nStatusTab = a_nA;
        for (int i = 0; i < 4; ++i)
            StatusWindow(QXFS_PANEL + i)->Disable();
        // Turns a tab id into its panel id: 121 gives 115 and 124 gives 118.
        StatusWindow(a_nA - 6)->Enable();
        // Choosing the equipment tab starts its item list again from party slot 0.
        if (a_nA == QXFM_TAB_STATUS + 2)
            FillItemPage(0);
        UpdateStatusMenu();
        break;
    case QXMOUSE_RIGHT + QXKS_RELEASED:
    case QXWL_CANCELLED:
        SetMenuMode(QXFMM_ADVENTURE);
        // Forgetting the pointed window makes ShowDescription clear the footer, so the old text is
        // not there when the screen opens again.
        s_nPointed = -1;
        ShowDescription();
        break;
    case QXMOUSE_LEFT + QXKS_PRESSED:
        if (nSender >= QXFS_FACE && nSender < QXFS_FACE + MAX_PARTY_MEMBER) {
            // The old face is lifted while m_nStatusMember still names it. A click on the face
            // already shown lifts and drops the same window, which ends where it was.
            if (QXWindow* pOld = StatusWindow(QXFS_FACE + m_nStatusMember)) {
                pOld->MoveVisualPosition(0, -kFaceDrop, 0);
                pOld->TransformTree();
            }
            // A null sender counts as -1 and fails the id test above, so the pointer is set here.
            static_cast<QXWindow*>(a_pFrom)->MoveVisualPosition(0, kFaceDrop, 0);
            a_pFrom->TransformTree();
            m_nStatusMember = nSender - QXFS_FACE;
            UpdateStatusMenu();
        } else if (nSender >= 164 && nSender <= 170) {
            OnElementButton(nSender);
        } else if (nSender >= QXFS_PLUS && nSender < QXFS_MINUS + 7) {
            s_nHoldCount = 0;
            OnRunelStep(nSender, true);
        } else if (nSender >= 201 && nSender <= 213) {
            OnEquipPress(nSender);
        } else if (nSender >= 221 && nSender <= 234) {
            OnFormationPress(a_pFrom);
        }
        break;
    case QXMOUSE_LEFT + QXKS_HELD:
        // The counter goes up only for plus and minus buttons, since the id tests come first. With
        // a delay of 14, the fifteenth held message makes the first repeat, and each one after it
        // another.
        if (nSender >= QXFS_PLUS && nSender < QXFS_MINUS + 7 && ++s_nHoldCount > kHoldDelay)
            OnRunelStep(nSender, false);
        break;
    case QXWND_MOUSE_ENTER:
        s_nPointed = nSender;
        ShowDescription();
        break;
    case QXWND_MOUSE_LEAVE:
        // The pointer may enter the next window before it leaves this one.
        if (nSender == s_nPointed) {
            s_nPointed = -1;
            ShowDescription();
        }
        break;
    default:
        break;
    }
    return 0;
}

// The callback must change only the record and party it is handed, since those are the copies.
// Without a member or a party the answer is false and no refusal is heard.
bool QXFldMenu::ChangeMember(const std::function<bool(QXChrParam&, QXPartyData&)>& a_Change, bool a_bTell)
{
    QXChrParam* pPrm = StatusMember();
    QXPartyData* pParty = Party();
    if (pPrm == nullptr || pParty == nullptr)
        return false;
    return Heard(
        QXChangeGame({pPrm}, pParty, [&](QXGameCopy& a_rCopy) { return a_Change(a_rCopy.Record(), a_rCopy.Party); }),
        a_bTell);
}

// Any result other than QXCHANGE_MADE counts as a refusal.
bool QXFldMenu::Heard(QXChangeResult a_Result, bool a_bTell)
{
    if (a_Result != QXCHANGE_MADE && a_bTell)
        QXPlayRefusedSound();
    return a_Result == QXCHANGE_MADE;
}

void QXFldMenu::OnRunelStep(int32_t a_nButton, bool a_bPress)
{
    const QXChrParam* pPrm = StatusMember();
    if (pPrm == nullptr)
        return;
    // Ids 185 to 191 are plus and 192 to 198 minus; id 194, for example, is minus on row 2.
    const bool bPlus = a_nButton < QXFS_MINUS;
    const int32_t nRow = a_nButton - (bPlus ? QXFS_PLUS : QXFS_MINUS);
    // Rows 0 to 4 go through kRowSlot to a body slot, so row 2 is the arm; rows 5 and 6 read the
    // spare elements that UpdateRunelPanel noted.
    const int32_t e = nRow < 5 ? pPrm->GetBodyTypes()[kRowSlot[nRow]] : m_SpareElement[nRow - 5];
    // A row whose body slot holds no element still has its buttons; they do nothing.
    if (e < 1 || e > MAX_RUNEL_ELEMENT)
        return;
    // Plus takes a stone from the stock while the element holds fewer than its value, minus gives
    // one back. A step that cannot be made, or that would take a stat past what the game shows or a
    // pool past its most, is refused: the player hears it on the press, not on every held repeat.
    const int32_t nStep = bPlus ? 1 : -1;
    const bool bChanged = ChangeMember(
        [&](QXChrParam& a_rPrm, QXPartyData& a_rParty) {
            const int32_t nStones = a_rPrm.GetRunelStone(e - 1);
            int32_t& rStock = a_rParty.m_RunelPool[e - 1];
            if (bPlus ? rStock <= 0 || nStones >= a_rPrm.GetRunelElement(e - 1) : nStones <= 0)
                return false;
            // The member's stones and the party's stock move by the same step in opposite
            // directions, which keeps their sum: 3 stones and a stock of 10 become 4 and 9 on a
            // plus.
            a_rPrm.SetRunelStone(e - 1, nStones + nStep);
            // Reckoned in 64 bits so that giving a stone back to a very large stock cannot
            // overflow in the subtraction.
            rStock = static_cast<int32_t>(int64_t{rStock} - nStep);
            return true;
        },
        a_bPress);
    if (bChanged)
        UpdateStatusMenu();
}

// Two clicks exchange the places of two elements. The first click chooses one and marks its row, a
// second on the same button drops the choice, and a second on another button swaps them. The
// button id less 163 is the element.
void QXFldMenu::OnElementButton(int32_t a_nButton)
{
    QXWindow* pMarker = StatusWindow(QXFS_MARKER);
    const QXChrParam* pPrm = StatusMember();
    if (pPrm == nullptr)
        return;
    if (s_nChosenElement == -1) {
        s_nChosenElement = a_nButton;
        PlaceWindow(pMarker, 160, RunelRowY(*pPrm, m_SpareElement, a_nButton - 163));
        pMarker->Open();
        return;
    }
    if (s_nChosenElement == a_nButton) {
        pMarker->Close();
        s_nChosenElement = -1;
        return;
    }
    // The first body slot holding the element, in row order; else the spare entry holding it.
    int16_t spare[2] = {m_SpareElement[0], m_SpareElement[1]};
    // Takes the record as a parameter because the same search runs on the local copy and on the
    // copy the game rule hands out. The pointer leads into that record or into the local spare
    // array; an element found nowhere else is taken to be the second spare.
    const auto place = [&](QXChrParam& a_rPrm, int16_t a_nElement) -> int16_t* {
        for (int k = 0; k < 5; ++k) {
            int16_t* pSlot = BodySlot(&a_rPrm, kRowSlot[k]);
            if (*pSlot == a_nElement)
                return pSlot;
        }
        return spare[0] == a_nElement ? &spare[0] : &spare[1];
    };
    const auto isSpare = [&](const int16_t* p) { return p == &spare[0] || p == &spare[1]; };
    const auto e = static_cast<int16_t>(a_nButton - 163);
    const auto d = static_cast<int16_t>(s_nChosenElement - 163);
    // Used just to find out where both elements stand: place needs a record it may write to, and
    // the member's own is const here.
    QXChrParam copy = *pPrm;
    // Exchanging two spare elements would bind nothing new, so it ends here without asking the
    // rule and without a refusal sound.
    if (isSpare(place(copy, e)) && isSpare(place(copy, d)))
        return;
    // An element whose stones would take a stat past what the game shows is not bound; the choice
    // stays, as it does between the two spare elements.
    const bool bSwapped = ChangeMember(
        [&](QXChrParam& a_rPrm, QXPartyData&) {
            // If the breast holds 2 and 5 is spare, the breast gets 5 and 2 becomes spare. Only
            // the binding changes; the stone counts are kept by element and are not touched.
            std::swap(*place(a_rPrm, e), *place(a_rPrm, d));
            return true;
        },
        true);
    if (!bSwapped)
        return;
    // The swap worked on the local array, so a refused change has left m_SpareElement alone; it is
    // taken over only now that the change was made.
    m_SpareElement[0] = spare[0];
    m_SpareElement[1] = spare[1];
    pMarker->Close();
    s_nChosenElement = -1;
    UpdateStatusMenu();
}

void QXFldMenu::ShowDescription()
{
    // A window disabled under the pointer (a row emptied by the click, a panel left for another
    // tab) never hears the pointer leave.
    const QXWindow* pPointed = s_nPointed != -1 ? StatusWindow(s_nPointed) : nullptr;
    // Forgetting such a window also keeps its text from coming back at the next redraw if it is
    // enabled again without the pointer entering it.
    if (pPointed == nullptr || pPointed->GetState() == QXWND_DISABLED)
        s_nPointed = -1;
    // What the window holds now: a click may have taken its piece off or brought another to it.
    const QXItemData* pItem = s_nPointed != -1 ? ItemOfSender(s_nPointed) : nullptr;
    QXWindow* pFooter = StatusWindow(QXFS_FOOTER);
    if (pFooter == nullptr)
        return;
    // An item without a description shows an empty footer; a name text is never empty.
    if (pItem != nullptr && pItem->szText[0] != '\0') {
        pFooter->SetName(pItem->szText);
        // The move follows SetName, so the name object is asked for once the footer has a text.
        pFooter->GetNameObj()->Move(kDescriptionX, kDescriptionY, 0.0f);
        pFooter->TransformTree();
    } else {
        pFooter->ClearName();
    }
}
