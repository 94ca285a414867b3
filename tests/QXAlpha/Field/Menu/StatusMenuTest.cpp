// The status screen: member choice, runel stones and element swaps, the equipment pages, the
// formation, and the refusals that keep the party's data whole.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoItems.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr int kPress = QXMOUSE_LEFT + QXKS_PRESSED;
constexpr int kHeld = QXMOUSE_LEFT + QXKS_HELD;
constexpr int kTabRunel = 122;
constexpr int kTabEquip = 123;
constexpr int kTabFormation = 124;
// Test items: 50 to 57 body armour (kind 0) for anyone; 60 a kind-1 piece only character 3 may wear;
// 61 with a name longer than the row holds; 62 body armour without a description; 63 and 64 body
// armour that give 40 to element 2 and take 40 from it, and nothing else; 65 body armour that adds 5
// to element 2's value; 70 no equipment.
constexpr int32_t kArmour = 50;
constexpr int32_t kOwned = 60;
constexpr int32_t kLongName = 61;
constexpr int32_t kUndescribed = 62;
constexpr int32_t kElementUp = 63;
constexpr int32_t kElementDown = 64;
constexpr int32_t kElementArmour = 65;
constexpr int32_t kPlain = 70;
// Character 0: HP base 100, Str 10, AC 20, Int 30, Dex 40; head 1, breast 2, abdomen 3, arm 4, leg 5.
constexpr int32_t kHPBase = 100;

datagen::ItemRow Item(int32_t a_nID, const std::string& a_strName, int32_t a_nKind, int32_t a_nOwner)
{
    datagen::ItemRow row{a_nID, a_strName, {}, "about " + a_strName};
    row.Word[1] = a_nKind;
    row.Word[2] = a_nOwner;
    row.Word[4] = a_nID - kArmour + 1;  // HP base bonus
    return row;
}

class StatusMenuTest : public FieldMenuTest {
protected:
    void SetUp() override
    {
        FieldMenuTest::SetUp();
        std::vector<datagen::Character> characters = TestCharacters();
        for (datagen::Character& chr : characters) {
            chr.nHPBase = kHPBase;
            chr.nStr = 10;
            chr.nAC = 20;
            chr.nInt = 30;
            chr.nDex = 40;
            chr.BodyType = {1, 2, 3, 4, 5};
            chr.RunelElement = {9, 12, 15, 18, 21, 24, 27};
        }
        MakeDataManager(characters);
        std::vector<datagen::ItemRow> items;
        for (int32_t nID = kArmour; nID < kArmour + 8; ++nID)
            items.push_back(Item(nID, "Armour" + std::to_string(nID), 0, 0));
        items.push_back(Item(kOwned, "Gloves", 1, 2));
        items.push_back(Item(kLongName, std::string(120, 'L'), 0, 0));
        items.push_back(Item(kUndescribed, "Plate", 0, 0));
        items.back().strText.clear();
        for (const int32_t nID : {kElementUp, kElementDown}) {
            items.push_back(Item(nID, "Halo" + std::to_string(nID), 0, 0));
            items.back().Word[4] = 0;
            items.back().Word[ITEM_WORD_ELEMENT] = 2;
            items.back().Word[ITEM_WORD_ELEMENT_BONUS] = nID == kElementUp ? 40 : -40;
        }
        items.push_back(Item(kElementArmour, "Runed Mail", 0, 0));
        items.back().Word[12] = 2;
        items.back().Word[13] = 5;
        items.push_back(Item(kPlain, "Herb", 9, 0));
        datagen::WriteDataFile(Work(), datagen::ITEM_FILE, 0, datagen::EncodeItemTable(items));
        ZDLQ_2(g_pDM);
        // A click that changes nothing sounds.
        HearRefusals();
    }

    // The party of these characters, all in the battle order up to four, no items, stock 10 each.
    QXFldMenu* Make(MenuFldDealer& a_rDealer, std::vector<int32_t> a_Members, std::vector<int32_t> a_Items = {})
    {
        QXPartyData& party = a_rDealer.GetParty();
        party = {};
        std::fill(std::begin(party.m_ActorID), std::end(party.m_ActorID), -1);
        std::fill(std::begin(party.m_BtlActor), std::end(party.m_BtlActor), -1);
        std::fill(std::begin(party.m_Item), std::end(party.m_Item), -1);
        std::fill(std::begin(party.m_RunelPool), std::end(party.m_RunelPool), 10);
        party.m_nActor = static_cast<int32_t>(a_Members.size());
        for (size_t i = 0; i < a_Members.size(); ++i) {
            party.m_ActorID[i] = a_Members[i];
            if (i < MAX_BATTLE_MEMBER)
                party.m_BtlActor[i] = static_cast<int32_t>(i);
        }
        std::copy(a_Items.begin(), a_Items.end(), party.m_Item);
        m_pMenu = a_rDealer.MakeMenu();
        return m_pMenu;
    }

    QXWindow* Wnd(int a_ID) const { return m_pMenu->StatusWindow(a_ID); }
    void Press(int a_ID, int a_nCode = kPress) { m_pMenu->OnReceive(Wnd(a_ID), a_nCode, 0, 0); }
    void Tab(int a_nTab) { m_pMenu->OnStatusMenu(nullptr, QXWL_CHOSEN, a_nTab, 0); }
    QXChrParam* Chr(int32_t a_nID) const { return g_pDM->FindCharacter(a_nID); }
    // Character a_nID wears the body armour a_nKey, its bonuses added.
    void Wear(int32_t a_nID, int32_t a_nKey) const
    {
        Chr(a_nID)->m_Equip[0] = a_nKey;
        Chr(a_nID)->EquipItem(a_nKey);
    }
    std::vector<int32_t> Page() const { return {m_pMenu->m_ItemPage, m_pMenu->m_ItemPage + 5}; }

    QXFldMenu* m_pMenu = nullptr;
};

TEST_F(StatusMenuTest, ATabEnablesItsPanelAloneAndOtherKeysChangeNothing)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    EXPECT_EQ(m_pMenu->m_nStatusTab, 121);
    for (int nTab : {kTabEquip, 125, kTabRunel, 120}) {
        Tab(nTab);
        const int nWant = nTab == 125 ? kTabEquip : nTab == 120 ? kTabRunel : nTab;
        EXPECT_EQ(m_pMenu->m_nStatusTab, nWant) << nTab;
        for (int nPanel = QXFS_PANEL; nPanel < QXFS_PANEL + 4; ++nPanel) {
            EXPECT_EQ(Wnd(nPanel)->GetState() == QXWND_DISABLED, nPanel != nWant - 6) << nTab << " " << nPanel;
        }
    }
}

TEST_F(StatusMenuTest, AnEmptyBodySlotAddsNothingToItsStatAndShowsNoElement)
{
    Chr(0)->m_BreastType = 0;
    MenuFldDealer dealer;
    Make(dealer, {0, 1});  // draws the status tab of member 0 at once
    EXPECT_EQ(StatusStats(*Chr(0))[0], kHPBase * 5);
    int nShown = 0;
    for (int id = 140; id <= 146; ++id)
        nShown += Wnd(id)->IsOpen();
    EXPECT_EQ(nShown, 4);
    Tab(kTabRunel);
    // Elements 2, 6 and 7 sit in no body slot; the first two of them fill the spare rows.
    EXPECT_EQ(m_pMenu->m_SpareElement[0], 2);
    EXPECT_EQ(m_pMenu->m_SpareElement[1], 6);
}

TEST_F(StatusMenuTest, PlusAndMinusMoveOneStoneBetweenStockAndMemberWithinTheirLimits)
{
    struct TCase {
        const char* pName;
        int nButton;  // row 0 holds element 2 (breast): value 12, stones 4 after loading
        int32_t nStones, nStock;
        int32_t nWantStones, nWantStock;
        int nRefusals;  // a step that cannot be made is heard refused
    };
    const TCase cases[] = {
        {"plus", QXFS_PLUS, 4, 10, 5, 9, 0},
        {"plus without stock", QXFS_PLUS, 4, 0, 4, 0, 1},
        {"plus at the value", QXFS_PLUS, 12, 3, 12, 3, 1},
        {"minus", QXFS_MINUS, 4, 10, 3, 11, 0},
        {"minus without stones", QXFS_MINUS, 0, 10, 0, 10, 1},
    };
    for (const TCase& c : cases) {
        MenuFldDealer dealer;
        Make(dealer, {0});
        Tab(kTabRunel);
        Chr(0)->SetRunelStone(1, c.nStones);
        dealer.GetParty().m_RunelPool[1] = c.nStock;
        Press(c.nButton);
        EXPECT_EQ(Chr(0)->GetRunelStone(1), c.nWantStones) << c.pName;
        EXPECT_EQ(dealer.GetParty().m_RunelPool[1], c.nWantStock) << c.pName;
        EXPECT_EQ(Refusals(), c.nRefusals) << c.pName;
        delete m_pMenu;
    }
}

TEST_F(StatusMenuTest, AHeldPlusButtonRepeatsFromTheFifteenthHeldTick)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    Tab(kTabRunel);
    Chr(0)->SetRunelStone(1, 0);
    Press(QXFS_PLUS);
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 1);
    for (int i = 0; i < 14; ++i)
        Press(QXFS_PLUS, kHeld);
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 1);
    Press(QXFS_PLUS, kHeld);
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 2);
    Press(QXFS_PLUS, kHeld);
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 3);
    // A new press starts the count again.
    Press(QXFS_PLUS);
    Press(QXFS_PLUS, kHeld);
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 4);
}

TEST_F(StatusMenuTest, TwoSpareElementsDoNotSwapAndTheFirstStaysChosen)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    Tab(kTabRunel);
    Press(163 + 6);
    Press(163 + 7);
    EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 1);
    EXPECT_EQ(m_pMenu->m_SpareElement[0], 6);
    EXPECT_EQ(m_pMenu->m_SpareElement[1], 7);
    // Still the first choice: choosing it again clears it.
    Press(163 + 6);
    EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 0);
}

TEST_F(StatusMenuTest, SwappingTheBreastElementChangesTheMaximumHP)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    Tab(kTabRunel);
    Chr(0)->SetRunelStone(5, 8);  // element 6, spare
    const int32_t nOldHP = StatusStats(*Chr(0))[0];
    Press(163 + 2);  // the breast's element
    Press(163 + 6);
    EXPECT_EQ(Chr(0)->m_BreastType, 6);
    EXPECT_EQ(StatusStats(*Chr(0))[0], (kHPBase + 8) * 5);
    EXPECT_NE(StatusStats(*Chr(0))[0], nOldHP);
    EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 0);
    EXPECT_EQ(m_pMenu->m_SpareElement[0], 2);
}

TEST_F(StatusMenuTest, ANewBuildForgetsTheChosenElement)
{
    {
        MenuFldDealer dealer;
        Make(dealer, {0});
        Tab(kTabRunel);
        Press(163 + 2);
        EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 1);
        delete m_pMenu;
    }
    MenuFldDealer dealer;
    Make(dealer, {0});
    Tab(kTabRunel);
    Press(163 + 6);  // a first choice again, not a swap with the old one
    EXPECT_EQ(Chr(0)->m_BreastType, 2);
    EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 1);
}

TEST_F(StatusMenuTest, TheMemberShownFollowsTheFaceAndIsClampedWhenThePartyShrinks)
{
    MenuFldDealer dealer;
    Make(dealer, {0, 3});
    Press(QXFS_FACE + 1);
    EXPECT_EQ(m_pMenu->m_nStatusMember, 1);
    dealer.GetParty().m_nActor = 1;
    dealer.GetParty().m_ActorID[1] = -1;
    m_pMenu->UpdateStatusMenu();
    EXPECT_EQ(m_pMenu->m_nStatusMember, 0);
}

TEST_F(StatusMenuTest, ItemPagesStepFiveAtATimeAndStopAtTheEnds)
{
    MenuFldDealer dealer;
    // Keys 43 and 44 are counted, not listed.
    Make(dealer, {0}, {50, 43, 51, 52, 53, 44, 54, 55, 56, 44});
    Tab(kTabEquip);
    EXPECT_EQ(Page(), (std::vector<int32_t>{0, 2, 3, 4, 6}));
    EXPECT_EQ(m_pMenu->CountItem44(), 2);
    EXPECT_EQ(m_pMenu->CountItem43(), 1);
    Press(213);
    EXPECT_EQ(Page(), (std::vector<int32_t>{7, 8, -1, -1, -1}));
    EXPECT_EQ(Wnd(205 + 2)->GetState(), QXWND_DISABLED);
    Press(213);
    EXPECT_EQ(Page(), (std::vector<int32_t>{7, 8, -1, -1, -1}));
    Press(212);
    EXPECT_EQ(Page(), (std::vector<int32_t>{0, 2, 3, 4, 6}));
    Press(212);
    EXPECT_EQ(Page(), (std::vector<int32_t>{0, 2, 3, 4, 6}));
}

TEST_F(StatusMenuTest, EquippingTheLastItemOfTheLastPageMovesThePageBack)
{
    MenuFldDealer dealer;
    Make(dealer, {0}, {50, 51, 52, 53, 54, 55});
    Tab(kTabEquip);
    Press(213);
    ASSERT_EQ(Page(), (std::vector<int32_t>{5, -1, -1, -1, -1}));
    Press(205);
    EXPECT_EQ(Chr(0)->m_Equip[0], 55);
    EXPECT_EQ(dealer.GetParty().m_Item[5], -1);
    EXPECT_EQ(Chr(0)->GetHPBase(), kHPBase + 6);
    EXPECT_EQ(Page(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // Another piece for the same slot swaps places with the one worn.
    Press(205);
    EXPECT_EQ(Chr(0)->m_Equip[0], 50);
    EXPECT_EQ(dealer.GetParty().m_Item[0], 55);
    EXPECT_EQ(Chr(0)->GetHPBase(), kHPBase + 1);
}

TEST_F(StatusMenuTest, AnItemOfOneOwnerSuitsOnlyThatCharacter)
{
    struct TCase {
        int32_t nMember;  // character id
        int32_t nWantEquip;
        int32_t nWantScreen;
    };
    for (const TCase& c : {TCase{0, -1, 255}, TCase{2, -1, 255}, TCase{3, kOwned, 249}}) {
        MenuFldDealer dealer;
        Make(dealer, {c.nMember}, {kOwned});
        Tab(kTabEquip);
        auto* pName = static_cast<QXFrame*>(Wnd(205)->FindChild(QXFS_ITEM_NAME));
        ASSERT_NE(pName, nullptr);
        EXPECT_EQ(pName->GetSize().sx, ScreenSize(c.nWantScreen).first) << "character " << c.nMember;
        Press(205);
        EXPECT_EQ(Chr(c.nMember)->m_Equip[1], c.nWantEquip) << "character " << c.nMember;
        delete m_pMenu;
    }
}

TEST_F(StatusMenuTest, ItemsThatAreNoEquipmentStayInThePack)
{
    MenuFldDealer dealer;
    Make(dealer, {0}, {kPlain});
    Tab(kTabEquip);
    Press(205);
    EXPECT_EQ(dealer.GetParty().m_Item[0], kPlain);
    EXPECT_EQ(std::count(Chr(0)->m_Equip, Chr(0)->m_Equip + 4, -1), 4);
}

// The demo's items, each alone in the pack of the member who may wear any of them: clicking its
// row puts on the four pieces of equipment and nothing else.
TEST_F(StatusMenuTest, OfTheDemoItemsOnlyTheFourPiecesOfEquipmentCanBePutOn)
{
    const std::vector<datagen::ItemRow> items = datagen::DemoItems();
    datagen::WriteDataFile(Work(), datagen::ITEM_FILE, 0, datagen::EncodeItemTable(items));
    g_pDM->FreeItemTable();
    ZDLQ_2(g_pDM);
    std::set<std::string> worn;
    for (const datagen::ItemRow& item : items) {
        MenuFldDealer dealer;
        Make(dealer, {0}, {item.nID});
        Tab(kTabEquip);
        Press(205);
        for (int32_t& nEquip : Chr(0)->m_Equip) {
            if (nEquip == item.nID)
                worn.insert(Cp949ToUtf8(item.strName));
            nEquip = -1;
        }
        delete m_pMenu;
    }
    EXPECT_EQ(worn, (std::set<std::string>(std::begin(datagen::DEMO_EQUIPMENT_NAMES),
                                           std::end(datagen::DEMO_EQUIPMENT_NAMES))));
}

TEST_F(StatusMenuTest, UnequippingNeedsAFreePartySlot)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    Wear(0, kArmour);
    QXPartyData& party = dealer.GetParty();
    std::fill(std::begin(party.m_Item), std::end(party.m_Item), kPlain);
    Tab(kTabEquip);
    Press(201);
    EXPECT_EQ(Chr(0)->m_Equip[0], kArmour);
    EXPECT_EQ(Chr(0)->GetHPBase(), kHPBase + 1);
    EXPECT_EQ(std::count(std::begin(party.m_Item), std::end(party.m_Item), kArmour), 0);

    party.m_Item[700] = -1;
    Press(201);
    EXPECT_EQ(Chr(0)->m_Equip[0], -1);
    EXPECT_EQ(Chr(0)->GetHPBase(), kHPBase);
    EXPECT_EQ(party.m_Item[700], kArmour);
}

TEST_F(StatusMenuTest, TakingOffWithAnEmptyPageShowsThePieceFromSlotZero)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    Wear(0, kArmour);
    Tab(kTabEquip);
    ASSERT_EQ(Page(), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
    Press(201);
    EXPECT_EQ(Page(), (std::vector<int32_t>{0, -1, -1, -1, -1}));
    EXPECT_EQ(Wnd(205)->GetState(), QXWND_NORMAL);
}

TEST_F(StatusMenuTest, ALongItemNameIsCutToTheRow)
{
    MenuFldDealer dealer;
    Make(dealer, {0}, {kLongName});
    Tab(kTabEquip);
    auto* pName = static_cast<QXFrame*>(Wnd(205)->FindChild(QXFS_ITEM_NAME));
    ASSERT_NE(pName, nullptr);
    EXPECT_NE(pName->GetNameObj(), nullptr);
    EXPECT_EQ(Wnd(205)->GetState(), QXWND_NORMAL);
}

TEST_F(StatusMenuTest, TheBattleOrderKeepsOneToFourMembers)
{
    MenuFldDealer dealer;
    Make(dealer, {0, 1, 2, 3, 9});
    Tab(kTabFormation);
    QXPartyData& party = dealer.GetParty();
    auto* pJoin = static_cast<QXButton*>(Wnd(221 + 4));
    EXPECT_EQ(pJoin->IsPressed(), 0);
    EXPECT_EQ(static_cast<QXButton*>(Wnd(228 + 4))->IsPressed(), 1);
    Press(221 + 4);
    EXPECT_EQ(party.CountBattleMembers(), 4);
    EXPECT_EQ(std::count(std::begin(party.m_BtlActor), std::end(party.m_BtlActor), 4), 0);
    EXPECT_EQ(pJoin->IsHoverImageEnabled(), 0);

    for (int l : {0, 1, 2})
        Press(228 + l);
    EXPECT_EQ(party.CountBattleMembers(), 1);
    auto* pReserve = static_cast<QXButton*>(Wnd(228 + 3));
    Press(228 + 3);
    EXPECT_EQ(party.m_BtlActor[3], 3);
    EXPECT_EQ(pReserve->IsHoverImageEnabled(), 0);

    Press(221 + 4);
    EXPECT_EQ(party.m_BtlActor[0], 4);
    EXPECT_EQ(pJoin->IsHoverImageEnabled(), 1);
}

TEST_F(StatusMenuTest, ASmallPartyCanAllJoin)
{
    MenuFldDealer dealer;
    Make(dealer, {0, 1, 2});
    QXPartyData& party = dealer.GetParty();
    party.m_BtlActor[1] = -1;
    party.m_BtlActor[2] = -1;
    Tab(kTabFormation);
    EXPECT_EQ(static_cast<QXButton*>(Wnd(221 + 1))->IsPressed(), 0);
    Press(221 + 1);
    Press(221 + 2);
    EXPECT_EQ(party.CountBattleMembers(), 3);
}

TEST_F(StatusMenuTest, TheRightButtonReturnsToPlayAndClearsTheFooter)
{
    MenuFldDealer dealer;
    Make(dealer, {0}, {kArmour});
    m_pMenu->SetMenuMode(QXFMM_STATUS);
    Tab(kTabEquip);
    Press(205, QXWND_MOUSE_ENTER);
    EXPECT_NE(Wnd(QXFS_FOOTER)->GetNameObj(), nullptr);
    m_pMenu->OnReceive(m_pMenu->m_pStatusMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_ADVENTURE);
    EXPECT_EQ(Wnd(QXFS_FOOTER)->GetNameObj(), nullptr);
}

TEST_F(StatusMenuTest, TheDescriptionStandsInsideTheFooterWhileAnItemIsUnderThePointer)
{
    MenuFldDealer dealer;
    Make(dealer, {0}, {kArmour, kUndescribed});
    m_pMenu->SetMenuMode(QXFMM_STATUS);
    Tab(kTabEquip);
    QXWindow* pFooter = Wnd(QXFS_FOOTER);
    Press(205, QXWND_MOUSE_ENTER);
    ASSERT_NE(pFooter->GetNameObj(), nullptr);
    const ORVVector3 vAt = pFooter->GetNameObj()->GetPosition();
    EXPECT_FLOAT_EQ(vAt.x, 10.0f);
    EXPECT_FLOAT_EQ(vAt.y, 20.0f);
    // An item without a description empties the footer; both leave it empty only when the last
    // of them is left.
    Press(206, QXWND_MOUSE_ENTER);
    EXPECT_EQ(pFooter->GetNameObj(), nullptr);
    Press(205, QXWND_MOUSE_ENTER);
    Press(206, QXWND_MOUSE_LEAVE);
    EXPECT_NE(pFooter->GetNameObj(), nullptr);
    Press(205, QXWND_MOUSE_LEAVE);
    EXPECT_EQ(pFooter->GetNameObj(), nullptr);
}

TEST_F(StatusMenuTest, LeavingAPieceThatWasTakenAwayClearsTheFooter)
{
    // The piece under the pointer is clicked away: taken off, or put on from the page's only row.
    for (const int nSender : {201, 205}) {
        MenuFldDealer dealer;
        Make(dealer, {0}, nSender == 205 ? std::vector<int32_t>{kArmour} : std::vector<int32_t>{});
        if (nSender == 201)
            Wear(0, kArmour);
        m_pMenu->SetMenuMode(QXFMM_STATUS);
        Tab(kTabEquip);
        Press(nSender, QXWND_MOUSE_ENTER);
        ASSERT_NE(Wnd(QXFS_FOOTER)->GetNameObj(), nullptr) << nSender;
        Press(nSender);
        Press(nSender, QXWND_MOUSE_LEAVE);
        EXPECT_EQ(Wnd(QXFS_FOOTER)->GetNameObj(), nullptr) << nSender;
        // Entering and leaving an empty slot changes nothing.
        Press(202, QXWND_MOUSE_ENTER);
        Press(202, QXWND_MOUSE_LEAVE);
        Press(nSender == 201 ? 205 : 201, QXWND_MOUSE_ENTER);
        EXPECT_NE(Wnd(QXFS_FOOTER)->GetNameObj(), nullptr) << nSender;
        Press(202, QXWND_MOUSE_LEAVE);
        EXPECT_NE(Wnd(QXFS_FOOTER)->GetNameObj(), nullptr) << nSender;
        m_pMenu->OnReceive(m_pMenu->m_pStatusMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
        delete m_pMenu;
    }
}

TEST_F(StatusMenuTest, AnEquipmentButtonsHoverFormNamesThePieceWornAndNothingOnceItIsOff)
{
    MenuFldDealer dealer;
    Make(dealer, {0});
    Wear(0, kArmour);
    Tab(kTabEquip);
    auto* pButton = static_cast<QXButton*>(Wnd(201));
    ASSERT_NE(pButton->m_pFocusWindow, nullptr);
    ASSERT_NE(pButton->m_pFocusWindow->GetNameObj(), nullptr);
    const ORVVector3 vAt = pButton->m_pFocusWindow->GetNameObj()->GetPosition();
    EXPECT_FLOAT_EQ(vAt.x, 0.0f);
    EXPECT_FLOAT_EQ(vAt.y, 0.0f);
    EXPECT_NE(pButton->GetNameObj(), nullptr);
    Press(201);
    EXPECT_EQ(pButton->GetNameObj(), nullptr);
    EXPECT_EQ(pButton->m_pFocusWindow->GetNameObj(), nullptr);
}

TEST_F(StatusMenuTest, ClickingTheFaceShownLeavesItDroppedAndAnotherFaceTakesTheDrop)
{
    MenuFldDealer dealer;
    Make(dealer, {0, 1, 2});
    auto y = [&](int a_nMember) { return Wnd(QXFS_FACE + a_nMember)->GetVisualPosition().y; };
    const float fUp = y(1);
    const float fDown = y(0);
    EXPECT_FLOAT_EQ(fDown, fUp + 24);
    Press(QXFS_FACE);
    EXPECT_EQ(m_pMenu->m_nStatusMember, 0);
    EXPECT_FLOAT_EQ(y(0), fDown);
    Press(QXFS_FACE + 2);
    EXPECT_EQ(m_pMenu->m_nStatusMember, 2);
    EXPECT_FLOAT_EQ(y(0), fUp);
    EXPECT_FLOAT_EQ(y(1), fUp);
    EXPECT_FLOAT_EQ(y(2), fDown);
    Press(QXFS_FACE + 2);
    EXPECT_FLOAT_EQ(y(2), fDown);
}

TEST_F(StatusMenuTest, TheScreenOpensAgainOnTheMemberAndTabLastShown)
{
    MenuFldDealer dealer;
    Make(dealer, {0, 1});
    // Member 1 has other elements in its head and leg: its runel tab lists other spare elements.
    Chr(1)->m_HeadType = 6;
    Chr(1)->m_LegType = 7;
    m_pMenu->SetMenuMode(QXFMM_SYSTEM);
    m_pMenu->OnReceive(m_pMenu->m_pSystemMenu, QXWL_CHOSEN, QXFM_KEY_STATUS, 0);
    auto* pTabs = dynamic_cast<QXWList*>(Wnd(QXFM_STATUS_TABS));
    ASSERT_NE(pTabs, nullptr);
    Press(QXFS_FACE + 1);
    // The tab list's own click on the runel tab.
    pTabs->OnReceive(pTabs->FindChild(kTabRunel), kPress, 0, 0);
    ASSERT_EQ(m_pMenu->m_nStatusTab, kTabRunel);
    m_pMenu->OnReceive(m_pMenu->m_pStatusMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
    ASSERT_EQ(m_pMenu->GetMenuMode(), QXFMM_ADVENTURE);
    m_pMenu->m_SpareElement[0] = m_pMenu->m_SpareElement[1] = 0;

    m_pMenu->SetMenuMode(QXFMM_SYSTEM);
    m_pMenu->OnReceive(m_pMenu->m_pSystemMenu, QXWL_CHOSEN, QXFM_KEY_STATUS, 0);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_STATUS);
    EXPECT_EQ(m_pMenu->m_nStatusTab, kTabRunel);
    EXPECT_EQ(m_pMenu->m_nStatusMember, 1);
    EXPECT_EQ(pTabs->GetSelectedId(), kTabRunel);
    for (int nPanel = QXFS_PANEL; nPanel < QXFS_PANEL + 4; ++nPanel)
        EXPECT_EQ(Wnd(nPanel)->GetState() == QXWND_DISABLED, nPanel != QXFS_PANEL + 1) << nPanel;
    // Redrawn for member 1: elements 1 and 5 are its spare ones.
    EXPECT_EQ(m_pMenu->m_SpareElement[0], 1);
    EXPECT_EQ(m_pMenu->m_SpareElement[1], 5);
    EXPECT_GT(Wnd(QXFS_FACE + 1)->GetVisualPosition().y, Wnd(QXFS_FACE)->GetVisualPosition().y);
}

// Members who leave or join while the field runs show on the screen's next visit: its faces and
// formation rows follow the party as it is then, and the member shown stays one of them.
TEST_F(StatusMenuTest, TheFacesAndFormationRowsFollowThePartyAtEachVisit)
{
    for (const int32_t nChr : {0, 1, 2, 3}) {
        Chr(nChr)->m_TalkFace = static_cast<int16_t>(300 + nChr);
        WriteScreen(300 + nChr, 40 + nChr, 40);
    }
    MenuFldDealer dealer;
    Make(dealer, {0, 1, 2});
    auto open = [&] {
        m_pMenu->SetMenuMode(QXFMM_SYSTEM);
        m_pMenu->OnReceive(m_pMenu->m_pSystemMenu, QXWL_CHOSEN, QXFM_KEY_STATUS, 0);
        ASSERT_EQ(m_pMenu->GetMenuMode(), QXFMM_STATUS);
    };
    auto pressed = [&](int a_ID) { return static_cast<QXButton*>(Wnd(a_ID))->IsPressed(); };
    open();
    Press(QXFS_FACE + 2);
    m_pMenu->OnReceive(m_pMenu->m_pStatusMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);

    // Character 1 leaves: the party closes up behind member 0.
    QXPartyData& party = dealer.GetParty();
    party.m_ActorID[1] = 2;
    party.m_ActorID[2] = -1;
    party.m_nActor = 2;
    party.m_BtlActor[1] = 1;
    party.m_BtlActor[2] = -1;
    open();
    ASSERT_NE(Wnd(QXFS_FACE + 1), nullptr);
    EXPECT_EQ(Wnd(QXFS_FACE + 1)->GetSize().sx, 42) << "character 2's face";
    EXPECT_EQ(Wnd(QXFS_FACE + 2), nullptr);
    EXPECT_EQ(m_pMenu->m_nStatusMember, 1);
    EXPECT_GT(Wnd(QXFS_FACE + 1)->GetVisualPosition().y, Wnd(QXFS_FACE)->GetVisualPosition().y) << "the one shown";
    Tab(kTabFormation);
    EXPECT_EQ(Wnd(214 + 1)->GetSize().sx, 42);
    EXPECT_EQ(Wnd(221 + 2), nullptr);
    EXPECT_EQ(pressed(221 + 1), 1);
    m_pMenu->OnReceive(m_pMenu->m_pStatusMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);

    // Character 3 joins in the third slot, outside the battle order.
    party.m_ActorID[2] = 3;
    party.m_nActor = 3;
    open();
    ASSERT_NE(Wnd(QXFS_FACE + 2), nullptr);
    EXPECT_EQ(Wnd(QXFS_FACE + 2)->GetSize().sx, 43);
    ASSERT_NE(Wnd(221 + 2), nullptr);
    EXPECT_EQ(pressed(221 + 2), 0);
    EXPECT_EQ(pressed(228 + 2), 1);
    Press(221 + 2);
    EXPECT_EQ(party.m_BtlActor[2], 2);
    Press(QXFS_FACE + 2);
    EXPECT_EQ(m_pMenu->m_nStatusMember, 2);
    EXPECT_GT(Wnd(QXFS_FACE + 2)->GetVisualPosition().y, Wnd(QXFS_FACE + 1)->GetVisualPosition().y);
}

// The status screen keeps a party character the game's rule takes within it: the stats shown stay
// within four figures and a pool within its most whatever the player clicks. Character 0 is made a
// record the rule takes (a turn's TP, no faces the fixture lacks); a refusal sounds over the
// interface.
class StatusRuleTest : public StatusMenuTest {
protected:
    void SetUp() override
    {
        StatusMenuTest::SetUp();
        QXChrParam* pPrm = Chr(0);
        pPrm->m_MaxTP = 30;
        pPrm->m_TalkFace = pPrm->m_TurnFace = -1;
        for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i)
            pPrm->SetRunelStone(i, 2);
        ASSERT_EQ(QXFindChrFault(*pPrm), QXCHR_USABLE);
    }

    MenuFldDealer m_Dealer;
};

TEST_F(StatusRuleTest, AStoneThatWouldTakeAStatPastFourFiguresStaysInThePool)
{
    // Fault mended: a plus took a stat past 9999, and the save then written was refused.
    struct Case {
        const char* szName;
        int nRow;  // 0 breast (element 2), 2 arm (element 4), 4 leg (element 5)
        void (*pSet)(QXChrParam&);
        bool bTaken;
    };
    const Case cases[] = {
        // (Str + 2 stones) x 3 = 9999.
        {"strength 9999", 2, [](QXChrParam& p) { p.m_Str = 3331; }, false},
        {"strength 9996", 2, [](QXChrParam& p) { p.m_Str = 3330; }, true},
        // (HP base + 2) x 5 = 9995: one more stone makes 10000.
        {"max HP 9995", 0, [](QXChrParam& p) { p.m_HPBase = 1997; }, false},
        {"dexterity 9999", 4, [](QXChrParam& p) { p.m_Dex = 9997; }, false},
        {"dexterity 9998", 4, [](QXChrParam& p) { p.m_Dex = 9996; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Make(m_Dealer, {0});
        Tab(kTabRunel);
        c.pSet(*Chr(0));
        const int32_t e = Chr(0)->GetBodyTypes()[c.nRow == 0 ? 1 : c.nRow == 2 ? 3 : 4];
        Press(QXFS_PLUS + c.nRow);
        EXPECT_EQ(Chr(0)->GetRunelStone(e - 1), c.bTaken ? 3 : 2);
        EXPECT_EQ(m_Dealer.GetParty().m_RunelPool[e - 1], c.bTaken ? 9 : 10);
        EXPECT_EQ(Refusals(), c.bTaken ? 0 : 1);
        EXPECT_EQ(QXFindChrFault(*Chr(0)), QXCHR_USABLE);
        delete m_pMenu;
        m_pMenu = nullptr;
    }
}

TEST_F(StatusRuleTest, AHeldPlusStopsAtTheBoundAndSoundsOnlyOnItsPress)
{
    Make(m_Dealer, {0});
    Tab(kTabRunel);
    Chr(0)->m_Str = 3329;  // (3329 + 2) x 3 = 9993: room for two stones on the arm
    Press(QXFS_PLUS + 2);
    for (int i = 0; i < 30; ++i)
        Press(QXFS_PLUS + 2, kHeld);
    EXPECT_EQ(Chr(0)->GetRunelStone(3), 4);
    EXPECT_EQ(QXChrStrength(*Chr(0)), 9999);
    EXPECT_EQ(Refusals(), 0);
    Press(QXFS_PLUS + 2);
    EXPECT_EQ(Chr(0)->GetRunelStone(3), 4);
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(StatusRuleTest, AMinusIntoAFullPoolIsRefused)
{
    Make(m_Dealer, {0});
    Tab(kTabRunel);
    m_Dealer.GetParty().m_RunelPool[1] = QX_MAX_RUNEL_POOL;
    Press(QXFS_MINUS);  // the breast's element 2
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 2);
    EXPECT_EQ(m_Dealer.GetParty().m_RunelPool[1], QX_MAX_RUNEL_POOL);
    EXPECT_EQ(Refusals(), 1);
    m_Dealer.GetParty().m_RunelPool[1] = QX_MAX_RUNEL_POOL - 1;
    Press(QXFS_MINUS);
    EXPECT_EQ(Chr(0)->GetRunelStone(1), 1);
    EXPECT_EQ(m_Dealer.GetParty().m_RunelPool[1], QX_MAX_RUNEL_POOL);
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(StatusRuleTest, AnElementWhoseStonesWouldTakeAStatPastFourFiguresIsNotBound)
{
    Make(m_Dealer, {0});
    Tab(kTabRunel);
    Chr(0)->m_RunelElement[5] = 5000;
    Chr(0)->SetRunelStone(5, 5000);  // element 6, spare
    // On the arm: (10 + 5000) x 3.
    Press(163 + 6);
    Press(163 + 4);
    EXPECT_EQ(Chr(0)->m_ArmType, 4);
    EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 1) << "the choice stays";
    EXPECT_EQ(Refusals(), 1);
    // On the leg: 40 + 5000.
    Press(163 + 5);
    EXPECT_EQ(Chr(0)->m_LegType, 6);
    EXPECT_EQ(QXChrDexterity(*Chr(0)), 5040);
    EXPECT_EQ(Wnd(QXFS_MARKER)->IsOpen(), 0);
    EXPECT_EQ(Refusals(), 0);
}

TEST_F(StatusRuleTest, APieceWhoseBonusWouldTakeAStatPastFourFiguresStaysWithTheItems)
{
    // Armour 57 gives 8 to the HP base: (1997 + 2) x 5 = 9995 would become 10035.
    Make(m_Dealer, {0}, {kArmour + 7, kArmour});
    Tab(kTabEquip);
    Chr(0)->m_HPBase = 1997;
    Press(205);
    EXPECT_EQ(Chr(0)->m_Equip[0], -1);
    EXPECT_EQ(m_Dealer.GetParty().m_Item[0], kArmour + 7);
    EXPECT_EQ(Chr(0)->m_HPBase, 1997);
    EXPECT_EQ(Refusals(), 1);
    // Armour 50 gives 1: 10000 too.
    Press(206);
    EXPECT_EQ(Chr(0)->m_Equip[0], -1);
    EXPECT_EQ(Refusals(), 1);
    Chr(0)->m_HPBase = 1996;
    Press(206);
    EXPECT_EQ(Chr(0)->m_Equip[0], kArmour);
    EXPECT_EQ(QXChrMaxHP(*Chr(0)), 9995);
    EXPECT_EQ(Refusals(), 0);
}

// One behaviour for a pool without room: a piece taken off gives back the stones its element's value
// no longer holds as far as the pool has room, and the rest stay on the member (as they may after
// the battle's key that lowers the values). Fault mended: the stones past the pool's most vanished.
TEST_F(StatusRuleTest, APieceTakenOffGivesBackTheStonesThePoolHasRoomForAndTheRestStay)
{
    struct Case {
        const char* szWhat;
        int32_t nRoom;
        int16_t nStonesLeft;
    };
    const Case cases[] = {{"room for all", 5, 12}, {"room for two", 2, 15}, {"no room", 0, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Make(m_Dealer, {0});
        Wear(0, kElementArmour);
        ASSERT_EQ(Chr(0)->m_RunelElement[1], 17);
        Chr(0)->SetRunelStone(1, 17);
        QXPartyData& party = m_Dealer.GetParty();
        party.m_RunelPool[1] = QX_MAX_RUNEL_POOL - c.nRoom;
        ASSERT_EQ(QXFindChrFault(*Chr(0)), QXCHR_USABLE);
        Tab(kTabEquip);
        Press(201);
        EXPECT_EQ(Chr(0)->m_Equip[0], -1);
        EXPECT_EQ(party.m_Item[0], kElementArmour);
        EXPECT_EQ(Chr(0)->m_RunelElement[1], 12);
        EXPECT_EQ(Chr(0)->GetRunelStone(1), c.nStonesLeft);
        EXPECT_EQ(party.m_RunelPool[1], QX_MAX_RUNEL_POOL);
        EXPECT_EQ(Refusals(), 0);
        EXPECT_EQ(QXFindChrFault(*Chr(0)), QXCHR_USABLE);
        delete m_pMenu;
        m_pMenu = nullptr;
    }
}

// Fault mended: the false of EquipItem was not heeded, and the piece went on without its element
// bonus.
TEST_F(StatusRuleTest, APieceWhoseElementBonusWouldLeaveTheWordStaysWithTheItems)
{
    struct Case {
        const char* szName;
        int32_t nItem;
        int16_t nElement;  // element 2's value before the click
        bool bTaken;
    };
    const Case cases[] = {
        {"past the top", kElementUp, INT16_MAX - 39, false},
        {"to the top", kElementUp, INT16_MAX - 40, true},
        {"below the least", kElementDown, INT16_MIN + 39, false},
        {"to the least", kElementDown, INT16_MIN + 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Make(m_Dealer, {0}, {c.nItem});
        Tab(kTabEquip);
        Chr(0)->m_RunelElement[1] = c.nElement;
        const QXChrParam before = *Chr(0);
        Press(205);
        EXPECT_EQ(Chr(0)->m_Equip[0], c.bTaken ? c.nItem : -1);
        EXPECT_EQ(m_Dealer.GetParty().m_Item[0], c.bTaken ? -1 : c.nItem);
        EXPECT_EQ(Chr(0)->m_RunelElement[1], c.bTaken ? c.nElement + (c.nItem == kElementUp ? 40 : -40) : c.nElement);
        EXPECT_EQ(Chr(0)->m_HPBase, before.m_HPBase);
        EXPECT_EQ(Chr(0)->m_Str, before.m_Str);
        EXPECT_EQ(Refusals(), c.bTaken ? 0 : 1);
        Chr(0)->m_Equip[0] = -1;
        delete m_pMenu;
        m_pMenu = nullptr;
    }
}

// A piece whose element bonus could not be taken back out of its element's value stays worn, both
// when it is clicked off and when another piece is put on in its place: the click is refused with
// the sound and nothing changes. Element 2 at 32728 with the piece of -40 on: taken off it would be
// 32768.
TEST_F(StatusRuleTest, APieceThatCannotComeOffStaysOnWhenClickedOffOrSwapped)
{
    struct Case {
        const char* szName;
        int nClicked;
    };
    const Case cases[] = {{"taken off", 201}, {"swapped for the armour on the page", 205}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Make(m_Dealer, {0}, {kArmour});
        Wear(0, kElementDown);
        Chr(0)->m_RunelElement[1] = INT16_MAX - 39;
        ASSERT_EQ(QXFindChrFault(*Chr(0)), QXCHR_USABLE);
        Tab(kTabEquip);
        const QXChrParam before = *Chr(0);
        const QXPartyData party = m_Dealer.GetParty();
        Press(c.nClicked);
        EXPECT_EQ(Chr(0)->m_Equip[0], kElementDown);
        EXPECT_EQ(m_Dealer.GetParty().m_Item[0], kArmour);
        EXPECT_EQ(std::memcmp(Chr(0), &before, sizeof(before)), 0) << "the record changed";
        EXPECT_EQ(std::memcmp(&m_Dealer.GetParty(), &party, sizeof(party)), 0) << "the party changed";
        EXPECT_EQ(Refusals(), 1);
        Chr(0)->m_Equip[0] = -1;
        delete m_pMenu;
        m_pMenu = nullptr;
    }
}

}  // namespace
