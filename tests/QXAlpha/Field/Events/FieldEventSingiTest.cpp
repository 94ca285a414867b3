// The field command in which the player picks a character's next Singi: the children offered, the
// confirmation, the bonuses applied and the box that tells them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"
#include "platform/win32/Win32Text.h"

namespace {

datagen::SingiRow Row(int32_t a_nID, const char* a_szName, int32_t a_nChild1, int32_t a_nChild2)
{
    datagen::SingiRow row;
    row.nID = a_nID;
    row.strName = a_szName;
    row.Word.fill(-1);
    row.Word[3] = a_nChild1;
    row.Word[4] = a_nChild2;
    row.Word[8] = row.Word[9] = row.Word[10] = row.Word[11] = row.Word[12] = row.Word[13] = 0;
    return row;
}

class FieldSingiTest : public FieldEventTest {
protected:
    void SetUp() override
    {
        FieldEventTest::SetUp();
        Build();
        for (const int32_t nScreen : {102, 103, 106, 107, 108, 115, 116, 117, 118, 119})
            WriteScreen(nScreen, 120, 40);
    }
    // Answers the open choice box with its item a_nItem (0 the first) and calls the command.
    void Choose(int a_nSlot, int32_t a_nItem)
    {
        auto* pBox = static_cast<QXWChoiceBox*>(m_pDealer->GetMainWnd()->m_pChoiceMenu);
        ASSERT_NE(pBox, nullptr);
        pBox->SetAnswer(237 + a_nItem);
        pBox->SetPhase(QXWCB_ANSWERED);
        Call(a_nSlot);
    }
    // Starts 807 for the character, which must offer one item, chooses it and confirms; the slot.
    int ChooseTheOnlyItem(int32_t a_nChr)
    {
        const int nSlot = Start(807, {a_nChr});
        auto* pBox = static_cast<QXWChoiceBox*>(m_pDealer->GetMainWnd()->m_pChoiceMenu);
        EXPECT_NE(pBox, nullptr);
        if (pBox == nullptr)
            return nSlot;
        EXPECT_EQ(pBox->GetCount(), 1);
        Choose(nSlot, 0);
        Confirm(nSlot, true);
        Call(nSlot);
        return nSlot;
    }
    // The box that tells the raise, under the field menu's event window; null when there is none.
    const QXTalkBox* RaiseBox()
    {
        QXWindow* pEventMenu = m_pDealer->GetMainWnd()->m_pEventMenu;
        EXPECT_NE(pEventMenu, nullptr);
        const QXTalkBox* pBox = nullptr;
        for (QXGameObj2* pChild = pEventMenu != nullptr ? pEventMenu->m_pChildHead : nullptr;
             pChild != nullptr && pBox == nullptr; pChild = pChild->m_pNext)
            pBox = dynamic_cast<const QXTalkBox*>(pChild);
        return pBox;
    }
    // Answers the open yes/no box and calls the command.
    void Confirm(int a_nSlot, bool a_bYes)
    {
        QXWYesNoBox* pYesNo = m_pDealer->GetMainWnd()->m_pYesNoBox;
        ASSERT_NE(pYesNo, nullptr);
        pYesNo->OnReceive(a_bYes ? pYesNo->GetYesButton() : pYesNo->GetNoButton(), QXMOUSE_LEFT + QXKS_RELEASED, 0, 0);
        Call(a_nSlot);
    }
};

TEST_F(FieldSingiTest, ARowWithOneChildOffersOneItemAndRaisesOnlyItsCharacter)
{
    datagen::SingiRow child = Row(41, "Only", -1, -1);
    child.Word[9] = 3;
    LoadSingi({Row(40, "Lone", 41, -1), child});
    QXChrParam* pPrm = m_pDM->FindCharacter(1);
    pPrm->m_Singi = 40;
    const int32_t nStr = pPrm->m_Str;
    const int32_t nPartnerStr = m_pDM->FindCharacter(3)->m_Str;
    ChooseTheOnlyItem(1);
    EXPECT_EQ(pPrm->m_Singi, 41);
    EXPECT_EQ(pPrm->m_Str, nStr + 3);
    EXPECT_EQ(m_pDM->FindCharacter(3)->m_Str, nPartnerStr);
}

TEST_F(FieldSingiTest, ChoosingASingiAsksAgainOnNoAndAppliesTheChildOnYes)
{
    datagen::SingiRow child = Row(31, "Second", -1, -1);
    child.Word[0] = 12;  // material key
    child.Word[5] = 70;  // an ability
    child.Word[8] = 5;   // HP base
    child.Word[9] = 6;   // strength
    child.Word[13] = 2;  // element 2
    child.Word[14] = 4;
    LoadSingi({Row(30, "Root", 32, 31), Row(32, "First", -1, -1), child});
    QXChrParam* pPrm = m_pDM->FindCharacter(0);
    QXChrParam* pPartner = m_pDM->FindCharacter(3);
    pPrm->m_Singi = 30;
    const int32_t nHP = pPrm->m_HPBase;
    const int32_t nPartnerStr = pPartner->m_Str;
    const int16_t nElement = pPrm->m_RunelElement[1];
    QXFldMenu* pMenu = m_pDealer->GetMainWnd();

    const int nSlot = Start(807, {0});
    // The first tick's second call finds the box still open.
    ASSERT_TRUE(Call(nSlot));
    auto* pBox = static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetCount(), 2);
    Choose(nSlot, 1);
    EXPECT_EQ(pMenu->m_pChoiceMenu, nullptr);
    Confirm(nSlot, false);
    EXPECT_EQ(pMenu->m_pYesNoBox, nullptr);
    Call(nSlot);  // asked again
    ASSERT_NE(pMenu->m_pChoiceMenu, nullptr);
    EXPECT_EQ(pPrm->m_Singi, 30);
    Choose(nSlot, 1);
    Confirm(nSlot, true);
    Call(nSlot);  // applied
    EXPECT_EQ(pPrm->m_Singi, 31);
    EXPECT_EQ(pPrm->m_NewMaterialKey, 12);
    EXPECT_EQ(pPrm->m_HPBase, nHP + 5);
    EXPECT_EQ(pPrm->m_RunelElement[1], nElement + 4);
    EXPECT_EQ(pPartner->m_Str, nPartnerStr + 6);
    bool bAbility = false;
    for (const int32_t nAbility : pPrm->m_Ability)
        bAbility = bAbility || nAbility == 70;
    EXPECT_TRUE(bAbility);
    EXPECT_TRUE(IsLive(nSlot));
    // The box that tells the raise closes after its life; then the command ends.
    int nTicks = 0;
    for (; nTicks < 2000 && IsLive(nSlot); ++nTicks) {
        WindowSystem()->ProcessTree();
        Call(nSlot);
    }
    EXPECT_FALSE(IsLive(nSlot));
    EXPECT_GT(nTicks, 1);
}

// Rows 51 and 61 are missing: a child without a row is not offered, and the answer names the
// child that was.
TEST_F(FieldSingiTest, AChildWithoutARowIsNotOfferedAndTheAnswerNamesTheChildThatWas)
{
    LoadSingi({Row(50, "Root", 51, 52), Row(52, "Second", -1, -1)});
    QXChrParam* pPrm = m_pDM->FindCharacter(1);
    pPrm->m_Singi = 50;
    const int nSlot = ChooseTheOnlyItem(1);
    EXPECT_EQ(pPrm->m_Singi, 52);
    EXPECT_TRUE(IsLive(nSlot)) << "the box that tells the raise";
}

// Nothing to choose from: a character without a Singi (none, -1, which the rule takes and which
// commands 800 and 801 set), at a row at the end of its line, at a row whose children have no rows,
// or at a Singi without a row. The command ends in its first call with the warning that names it
// and the Singi; it offers nothing and changes nothing.
TEST_F(FieldSingiTest, NoChildToChooseEndsTheCommandWithAWarningAndChangesNothing)
{
    struct Case {
        const char* szWhat;
        int16_t nSingi;
    };
    const Case cases[] = {
        {"no Singi", -1},
        {"a row at the end of its line", 63},
        {"children without rows", 60},
        {"a Singi without a row", 64},
    };
    LoadSingi({Row(60, "Root", 61, 62), Row(63, "Leaf", -1, -1)});
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        QXChrParam* pPrm = m_pDM->FindCharacter(1);
        pPrm->m_Singi = c.nSingi;
        const QXChrParam before = *pPrm;
        RecordedBoxes().clear();
        const int nSlot = Start(807, {1});
        EXPECT_FALSE(IsLive(nSlot));
        EXPECT_EQ(m_pDealer->GetMainWnd()->m_pChoiceMenu, nullptr);
        EXPECT_EQ(std::memcmp(pPrm, &before, sizeof(QXChrParam)), 0);
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        const std::string& strText = RecordedBoxes()[0].strText;
        EXPECT_NE(strText.find("Field Command 807 ChooseChildSingi Refused : " + std::to_string(c.nSingi) + " "),
                  std::string::npos)
            << strText;
    }
}

// The text a talk box was given.
struct TalkText : QXTalkBox {
    static const char* Of(const QXTalkBox& a_rBox) { return (a_rBox.*&TalkText::m_pString).get(); }
};

// Fault mended: the box told every rise, also one the rule refused (a stat past 9999). The rises
// the rule takes are made; a refused one is heard and left out of the box.
TEST_F(FieldSingiTest, ARiseTheRuleRefusesIsHeardAndLeftOutOfTheBox)
{
    HearRefusals();
    datagen::SingiRow child = Row(71, "Strong", -1, -1);
    child.Word[8] = 5;   // HP base
    child.Word[9] = 6;   // strength: (3330 + 6) x 3 is past 9999
    child.Word[10] = 2;  // armour class
    LoadSingi({Row(70, "Root", 71, -1), child});
    QXChrParam* pPrm = m_pDM->FindCharacter(1);
    MakePlayable(pPrm);
    pPrm->m_Singi = 70;
    pPrm->m_Str = 3330;
    ASSERT_EQ(QXFindChrFault(*pPrm), QXCHR_USABLE);
    ChooseTheOnlyItem(1);
    EXPECT_EQ(pPrm->m_Singi, 71);
    EXPECT_EQ(pPrm->m_HPBase, 25);
    EXPECT_EQ(pPrm->m_Str, 3330);
    EXPECT_EQ(pPrm->m_AC, 2);
    EXPECT_EQ(QXFindChrFault(*pPrm), QXCHR_USABLE);
    EXPECT_EQ(Refusals(), 1);
    const QXTalkBox* pBox = RaiseBox();
    ASSERT_NE(pBox, nullptr) << "the box that tells the raise";
    const std::string strText = Cp949ToUtf8(TalkText::Of(*pBox));
    EXPECT_NE(strText.find("체력이 5 증가하였습니다."), std::string::npos) << strText;
    EXPECT_NE(strText.find("방어력이 2 증가하였습니다."), std::string::npos) << strText;
    EXPECT_EQ(strText.find("공격력이"), std::string::npos) << strText;
}

// A child is taken whole or not at all: a child the rule refuses (an ability without its row), or
// one whose abilities the record has no slots left for, is not taken. Character 0's Singi raises
// character 3 too; neither record changes, no rise is given, no box tells one, and the command
// ends with the warning that names it, the child and why.
TEST_F(FieldSingiTest, AChildNotTakenGivesNoRiseAndNoBox)
{
    constexpr int32_t kAbility = 55;
    constexpr int32_t kSecondAbility = 56;
    struct Case {
        const char* szWhat;
        int32_t nChildAbility;  // the second of the child's abilities; the first is kAbility
        int nFilled;            // ability slots the record has filled with kAbility
        const char* szWhy;
    };
    const Case cases[] = {
        {"an ability without a row", 99999, 0, "(Ability Error)"},
        {"no slot for the second ability", kSecondAbility, 9, "(No Ability Slot for Ability 56)"},
    };
    datagen::AbilityRow ability;
    ability.nID = kAbility;
    datagen::AbilityRow second = ability;
    second.nID = kSecondAbility;
    LoadTables({ability, second}, {datagen::ItemRow{}});
    HearRefusals();
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        datagen::SingiRow child = Row(81, "Gifted", -1, -1);
        child.Word[5] = kAbility;
        child.Word[6] = c.nChildAbility;
        child.Word[8] = 5;  // HP base
        child.Word[9] = 6;  // strength
        LoadSingi({Row(80, "Root", 81, -1), child});
        QXChrParam* pPrm = m_pDM->FindCharacter(0);
        QXChrParam* pPartner = m_pDM->FindCharacter(3);
        MakePlayable(pPrm);
        MakePlayable(pPartner);
        pPrm->m_Singi = 80;
        std::fill_n(pPrm->m_Ability, c.nFilled, kAbility);
        ASSERT_EQ(QXFindChrFault(*pPrm), QXCHR_USABLE);
        const QXChrParam before = *pPrm;
        const QXChrParam partnerBefore = *pPartner;
        RecordedBoxes().clear();
        const int nSlot = ChooseTheOnlyItem(0);
        EXPECT_FALSE(IsLive(nSlot)) << "no box tells a rise";
        EXPECT_EQ(RaiseBox(), nullptr);
        EXPECT_EQ(std::memcmp(pPrm, &before, sizeof(QXChrParam)), 0);
        EXPECT_EQ(std::memcmp(pPartner, &partnerBefore, sizeof(QXChrParam)), 0);
        EXPECT_EQ(Refusals(), 0) << "no rise was asked for";
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        const std::string& strText = RecordedBoxes()[0].strText;
        EXPECT_NE(strText.find("Field Command 807 ChooseChildSingi Refused : 81 "), std::string::npos) << strText;
        EXPECT_NE(strText.find(c.szWhy), std::string::npos) << strText;
    }
}

// An element value near the bottom of its 16-bit word: a rise that would take it below the word's
// least is not given (the value stays, the player hears the refusal) while the other rises are.
TEST_F(FieldSingiTest, AnElementRiseBelowTheWordsLeastIsRefusedWithTheSound)
{
    HearRefusals();
    datagen::SingiRow child = Row(91, "Sinking", -1, -1);
    child.Word[8] = 5;     // HP base
    child.Word[13] = 2;    // element 2
    child.Word[14] = -10;  // -32763 - 10 is below -32768
    LoadSingi({Row(90, "Root", 91, -1), child});
    QXChrParam* pPrm = m_pDM->FindCharacter(1);
    pPrm->m_Singi = 90;
    pPrm->m_RunelElement[1] = -32763;
    const int32_t nHP = pPrm->m_HPBase;
    ChooseTheOnlyItem(1);
    EXPECT_EQ(pPrm->m_Singi, 91);
    EXPECT_EQ(pPrm->m_RunelElement[1], -32763);
    EXPECT_EQ(pPrm->m_HPBase, nHP + 5);
    EXPECT_EQ(Refusals(), 1);
}

// Every bonus in its own line, in the order HP, strength, armour, intelligence, dexterity, then
// the element's line.
TEST(FieldSingiTextTest, TheRaiseIsToldBonusByBonusInItsOrderAndTheElementLast)
{
    QXSingiData row{};
    const int32_t bonus[5] = {5, 6, 7, 8, 9};
    for (int i = 0; i < 5; ++i)
        row.nWord[SINGI_WORD_HP_BASE + i] = bonus[i];
    row.nWord[SINGI_WORD_SOKSUNG] = 2;
    row.nWord[SINGI_WORD_ELEMENT_BONUS] = 4;
    EXPECT_EQ(Cp949ToUtf8(QXFldEvent::SingiRaiseText("< A >", row)),
              "< A >$n체력이 5 증가하였습니다.$n공격력이 6 증가하였습니다.$n방어력이 7 증가하였습니다.$n"
              "지력이 8 증가하였습니다.$n민첩성이 9 증가하였습니다.$n火<화> 루넬의 친화도가 4 증가하였습니다.");
    row.nWord[SINGI_WORD_SOKSUNG] = 0;
    const std::string strText = Cp949ToUtf8(QXFldEvent::SingiRaiseText("< A >", row));
    EXPECT_EQ(strText.substr(strText.size() - 2), "$n") << "no element: an empty last line";
}

}  // namespace
