// The field command in which the player picks the next Singi of a character: a choice between the
// two rows the current one can become, a yes/no confirmation (no asks again), the new row's values
// and bonuses applied, and a box that tells what was raised.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/UI/QXRect.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"

namespace {

enum : int32_t { kAsk = 0, kChoosing = 1, kConfirming = 2, kApplying = 3, kShowing = 4 };

constexpr int32_t kChoiceItemScreen = 107;
constexpr int32_t kChoiceFocusScreen = 108;
constexpr int32_t kFirstChoiceKey = 237;
constexpr int32_t kResultScreen = 106;
constexpr int32_t kResultLife = 300;
constexpr int32_t kResultW = 320;
constexpr int32_t kResultH = 20;
constexpr int QXOID_RESULT_BOX = 62;
// The character whose Singi also raises the stats of the character of kPartnerChr.
constexpr int32_t kLeadChr = 0;
constexpr int32_t kPartnerChr = 3;

std::string Format(const char* a_szFormat, const std::string& a_strA, const std::string& a_strB = "")
{
    char szText[512];
    std::snprintf(szText, sizeof(szText), a_szFormat, a_strA.c_str(), a_strB.c_str());
    return szText;
}

// Sums of the table's words wrap as 32-bit words instead of overflowing; the game's rule then
// refuses what would pass what the game shows.
int32_t Plus(int32_t a_nA, int32_t a_nB)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a_nA) + static_cast<uint32_t>(a_nB));
}

// One rise of a row: HP base, strength, armour class, intelligence, dexterity (QXSINGI_RISE_DEX)
// or the element value (QXSINGI_RISE_ELEMENT), given to the record; false when the element value
// would leave its 16-bit word.
bool GiveRise(QXChrParam& a_rPrm, const QXSingiData& a_rRow, int a_nRise)
{
    int32_t* const pBase[] = {&a_rPrm.m_HPBase, &a_rPrm.m_Str, &a_rPrm.m_AC, &a_rPrm.m_Int, &a_rPrm.m_Dex};
    if (a_nRise < QXSINGI_RISE_ELEMENT) {
        *pBase[a_nRise] = Plus(*pBase[a_nRise], a_rRow.nWord[SINGI_WORD_HP_BASE + a_nRise]);
        return true;
    }
    int16_t& rValue = a_rPrm.m_RunelElement[a_rRow.nWord[SINGI_WORD_SOKSUNG] - 1];
    const int64_t nValue = int64_t{rValue} + a_rRow.nWord[SINGI_WORD_ELEMENT_BONUS];
    if (nValue < INT16_MIN || nValue > INT16_MAX)
        return false;
    rValue = static_cast<int16_t>(nValue);
    return true;
}

// The line that names the element raised, or an empty text.
std::string ElementLine(int32_t a_nElement, int32_t a_nBonus)
{
    static const char* const kLines[] = {
        "地<지> 루넬의 친화도가 %d 증가하였습니다.", "火<화> 루넬의 친화도가 %d 증가하였습니다.",
        "風<풍> 루넬의 친화도가 %d 증가하였습니다.", "暗<암> 루넬의 친화도가 %d 증가하였습니다.",
        "水<수> 루넬의 친화도가 %d 증가하였습니다.", "電<전> 루넬의 친화도가 %d 증가하였습니다.",
        "光<광> 루넬의 친화도가 %d 증가하였습니다.",
    };
    if (a_nElement < 1 || a_nElement > 7)
        return "";
    char szText[256];
    std::snprintf(szText, sizeof(szText), Utf8ToCp949(kLines[a_nElement - 1]).c_str(), a_nBonus);
    return szText;
}

// The children of the character's Singi that have a row of their own, in the order the row names
// them: the items offered, answer 0 the first. None for a character without a Singi (-1, which the
// rule takes) or at a row at the end of its line.
std::vector<int32_t> OfferedChildren(int32_t a_nSingi)
{
    std::vector<int32_t> children;
    const QXSingiData* pRow = a_nSingi != -1 ? g_pDM->FindSingi(a_nSingi) : nullptr;
    if (pRow == nullptr)
        return children;
    for (const int32_t nChild : {pRow->nWord[SINGI_WORD_CHILD_RUNEL1], pRow->nWord[SINGI_WORD_CHILD_RUNEL2]}) {
        if (nChild >= 0 && g_pDM->FindSingi(nChild) != nullptr)
            children.push_back(nChild);
    }
    return children;
}

bool IsOffered(const std::vector<int32_t>& a_Children, int32_t a_nChild)
{
    return std::find(a_Children.begin(), a_Children.end(), a_nChild) != a_Children.end();
}

}  // namespace

std::string QXFldEvent::SingiRaiseText(const std::string& a_strTitle, const QXSingiData& a_rRow, uint32_t a_nRisen)
{
    static const char* const kLines[] = {
        "$n체력이 %d 증가하였습니다.", "$n공격력이 %d 증가하였습니다.", "$n방어력이 %d 증가하였습니다.",
        "$n지력이 %d 증가하였습니다.", "$n민첩성이 %d 증가하였습니다.",
    };
    std::string strText = a_strTitle;
    for (int i = 0; i < QXSINGI_RISE_ELEMENT; ++i) {
        if ((a_nRisen & (1u << i)) == 0)
            continue;
        char szLine[128];
        std::snprintf(szLine, sizeof(szLine), Utf8ToCp949(kLines[i]).c_str(), a_rRow.nWord[SINGI_WORD_HP_BASE + i]);
        strText += szLine;
    }
    if ((a_nRisen & (1u << QXSINGI_RISE_ELEMENT)) != 0)
        strText += "$n" + ElementLine(a_rRow.nWord[SINGI_WORD_SOKSUNG], a_rRow.nWord[SINGI_WORD_ELEMENT_BONUS]);
    return strText;
}

uint32_t QXFldEvent::GiveSingiRises(const std::vector<QXChrParam*>& a_Records, const QXSingiData& a_rRow)
{
    uint32_t nRisen = 0;
    const int nRises = a_rRow.nWord[SINGI_WORD_SOKSUNG] > 0 ? QXSINGI_RISE_COUNT : QXSINGI_RISE_ELEMENT;
    for (int nRise = 0; nRise < nRises; ++nRise) {
        const QXChangeResult result = QXChangeGame(a_Records, nullptr, [&](QXGameCopy& a_rCopy) {
            for (QXChrParam& rPrm : a_rCopy.Records) {
                if (!GiveRise(rPrm, a_rRow, nRise))
                    return false;
            }
            return true;
        });
        if (result == QXCHANGE_MADE)
            nRisen |= 1u << nRise;
    }
    // Without an element the row's last line is empty, and it is shown as such.
    if (nRises == QXSINGI_RISE_ELEMENT)
        nRisen |= 1u << QXSINGI_RISE_ELEMENT;
    return nRisen;
}

void QXFldEvent::ChooseChildSingi(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXChrParam* pChrParam = CharacterRecord(Word(pObj, 1));
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    if (pObj->nTicks == 0)
        pObj->temp1.nValue = kAsk;
    // Found again at every call: the Singi may have changed while the boxes were open.
    const std::vector<int32_t> children = OfferedChildren(pChrParam->m_Singi);
    // With no child to offer or take there is nothing to choose: the data set's command changes
    // nothing, and the warning names the Singi.
    const auto endWithoutChild = [&] {
        WarnRefused(a_nIndex, pChrParam->m_Singi, "No Child Singi");
        FreeObject(a_nIndex);
    };

    switch (pObj->temp1.nValue) {
    case kAsk: {
        if (children.empty()) {
            endWithoutChild();
            break;
        }
        const std::string strQuestion =
            Format(Utf8ToCp949("%s - 루넬를 선택하시오.").c_str(), std::string(pChrParam->m_Name));
        QXWChoiceBox* pBox = pMenu->OpenChoiceBox(strQuestion.c_str());
        ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
        for (const int32_t nChild : children)
            pBox->AddChoice(g_pDM->FindSingi(nChild)->szName, kChoiceItemScreen, kChoiceFocusScreen, -1,
                            kFirstChoiceKey + pBox->GetCount());
        pObj->temp1.nValue = kChoosing;
        break;
    }
    case kChoosing: {
        ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
        auto* pBox = static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu);
        if (pBox->GetPhase() != QXWCB_ANSWERED)
            break;
        // The answer names the item offered, which names the child: temp2 keeps the child's id.
        const int32_t nItem = pBox->GetAnswer() - kFirstChoiceKey;
        if (nItem < 0 || nItem >= static_cast<int32_t>(children.size())) {
            delete pMenu->m_pChoiceMenu;
            pMenu->m_pChoiceMenu = nullptr;
            endWithoutChild();
            break;
        }
        pObj->temp2.nValue = children[static_cast<size_t>(nItem)];
        pMenu->OpenYesNoBox();
        delete pMenu->m_pChoiceMenu;
        pMenu->m_pChoiceMenu = nullptr;
        pObj->temp1.nValue = kConfirming;
        break;
    }
    case kConfirming: {
        QXWYesNoBox* pYesNo = pMenu->m_pYesNoBox;
        if (pYesNo == nullptr || pYesNo->IsAnswered() == 0)
            break;
        pObj->temp1.nValue = pYesNo->GetAnswer() != 0 ? kApplying : kAsk;
        delete pYesNo;
        pMenu->m_pYesNoBox = nullptr;
        break;
    }
    case kApplying: {
        const auto nChild = static_cast<int32_t>(pObj->temp2.nValue);
        if (!IsOffered(children, nChild)) {
            endWithoutChild();
            break;
        }
        const QXSingiData* pNewSingi = g_pDM->FindSingi(nChild);
        ASSERT(pNewSingi != NULL);
        if (pNewSingi->nWord[SINGI_WORD_SOKSUNG] > 0)
            ASSERT_TEXT(pNewSingi->nWord[SINGI_WORD_SOKSUNG] < 8, "pNewSingi->nSoksung < 8");
        // The child taken whole or not at all: its id, its material and every ability it brings.
        // A row whose abilities the game has not, or that the record has no slots left for, is the
        // data set's fault: nothing is taken, and the warning says so.
        int32_t nNoSlot = -1;
        const QXChangeResult taken = ChangeGameBy(a_nIndex, nChild, {pChrParam}, nullptr, [&](QXGameCopy& a_rCopy) {
            QXChrParam& rPrm = a_rCopy.Record();
            rPrm.m_Singi = static_cast<int16_t>(nChild);
            rPrm.m_NewMaterialKey = static_cast<int16_t>(pNewSingi->nWord[SINGI_WORD_MATERIAL_KEY]);
            for (int32_t i = 0; i < 3; ++i) {
                const int32_t nAbility = pNewSingi->nWord[SINGI_WORD_ABILITY + i];
                if (nAbility > -1 && !rPrm.AddAbility(nAbility)) {
                    nNoSlot = nAbility;
                    return false;
                }
            }
            return true;
        });
        if (nNoSlot != -1)
            WarnRefused(a_nIndex, nChild, ("No Ability Slot for Ability " + std::to_string(nNoSlot)).c_str());
        if (taken != QXCHANGE_MADE) {
            FreeObject(a_nIndex);
            break;
        }
        std::vector<QXChrParam*> raised = {pChrParam};
        std::string strTitle;
        if (pChrParam->m_ID == kLeadChr) {
            QXChrParam* pPartner = g_pDM->FindCharacter(kPartnerChr);
            ASSERT(pPartner != NULL);
            raised.push_back(pPartner);
            strTitle = Format("< %s, %s >", std::string(pChrParam->m_Name), std::string(pPartner->m_Name));
        } else {
            strTitle = Format("< %s >", std::string(pChrParam->m_Name));
        }
        // A rise that would take a stat past what the game shows is not given: the player hears it,
        // and the box tells only what rose.
        const uint32_t nRisen = GiveSingiRises(raised, *pNewSingi);
        if (nRisen != (1u << QXSINGI_RISE_COUNT) - 1)
            QXPlayRefusedSound();
        const std::string strText = SingiRaiseText(strTitle, *pNewSingi, nRisen);
        QXWindow* pEventMenu = pMenu->m_pEventMenu;
        auto* pBox = new QXTalkBox2(strText.c_str(), -1, kResultLife, kResultScreen, 0, 0, kResultW, kResultH,
                                    pEventMenu, pEventMenu, QXOID_RESULT_BOX);
        pBox->BeginExclusive();
        pObj->temp2.pObject = pBox;
        pObj->temp1.nValue = kShowing;
        break;
    }
    case kShowing: {
        auto* pBox = pObj->temp2.Get<QXTalkBox2>();
        ASSERT(pBox != NULL);
        if (pBox->IsFinished() == 0)
            break;
        delete pBox;
        pObj->temp2.pObject = nullptr;
        FreeObject(a_nIndex);
        break;
    }
    default:
        break;
    }
}
