// The data manager: the character records, the party block and the read-only game tables that
// the modes share. One instance, g_pDM, made and loaded by the engine-layer start-up and freed by
// its shut-down. Only the main thread uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataFileRows.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "orvel/Files/ORVFile.h"

// The game value of a full Apocalypse gauge.
constexpr int32_t QX_VALUE_FULL_GAUGE = 56;

class QXDataManager {
public:
    // Loads character file 0; every table empty.
    QXDataManager();
    // Frees the characters; the tables must have been freed before.
    virtual ~QXDataManager();

    QXDataManager(const QXDataManager&) = delete;
    QXDataManager& operator=(const QXDataManager&) = delete;

    // Appends one record per row of "CharData\%04d.cha" (loading twice lists them twice).
    void LoadCharData(int32_t a_nNumber);
    void FreeCharacters();
    // The first listed record with the id, or null.
    QXChrParam* FindCharacter(int32_t a_nID);
    const QXChrParam* FindCharacter(int32_t a_nID) const;
    // Copies the fields of a_pPrm over the listed record with the id and returns the listed record,
    // which keeps its own model table. An id that is not listed is a critical error.
    QXChrParam* ReplaceCharacter(int32_t a_nID, const QXChrParam* a_pPrm);
    // The character block of a save file: the count 8, then the eight party characters in their
    // order there, each as its listed record stands.
    void SaveCharacters(QXSaveCharacterBlock* a_pBlock) const;
    // Takes a save's character block over the listed records of its ids: every stored field and the
    // stones and equipment, current TP and HP full (QXSavedChr). The block has been checked: eight
    // records, each of a listed character (a failed precondition else).
    void LoadCharacters(const QXSaveCharacterBlock& a_rBlock);

    QXAdvModelData* LoadModelTable(int32_t a_nNumber);
    void FreeModelTable(QXAdvModelData* a_pModelData);

    // A new game's party: "Pat\0000.pat" with the play time 0. A block the game cannot use
    // (CheckParty) is a critical error naming the file and what is wrong with it.
    void LoadParty();
    // A numbered party file, checked alike; the play time stays.
    void LoadPartyById(int32_t a_nNumber);
    QXPartyData* CopyParty(QXPartyData* a_pDest) const;
    // Whether the game can play with a party block, from a party file or a save alike: the block's
    // own rule (QXPartyData::FindFault), and every member a party character (IsPartyCharacterId)
    // this manager has: the field makes the player and the battle each member from its record as a
    // party character, and only the party characters' records are saved and written back.
    QXPartyFault CheckParty(const QXPartyData& a_rParty) const;

    // Whether the data set has the numbered data file (QXDataFileExists), or the preloader's file
    // of a type and number (CLoadManager::GetFileName): each name is asked of the file layer once
    // while the character records stay loaded (until FreeCharacters), so that the game's rule
    // opens no file on a click or a held button.
    bool HasDataFile(const char* a_szFormat, int32_t a_nNumber) const;
    bool HasPreloadFile(uint16_t a_nType, int32_t a_nNumber) const;
    // The eight enemy character ids of "Mon\%04d.mon" (-1 = none) into a_pDest.
    int32_t* LoadMonsterGroup(int32_t* a_pDest, int32_t a_nNumber);

    void ZDLQ_0();  // the targeting table
    void ZDLQ_1();  // the ability table
    void ZDLQ_2();  // the item table
    void ZDLQ_3();  // the value table
    void LoadSingiTable();
    void LoadParticleTable();

    void FreeTargetTable();
    void FreeAbilityTable();
    void FreeItemTable();
    void FreeValueTable();
    void FreeSingiTable();
    void FreeParticleTable();

    QXTargetData* FindTarget(int32_t a_nID);
    QXAbilityData* FindAbility(int32_t a_nID);
    QXItemData* FindItem(int32_t a_nID);
    QXSingiData* FindSingi(int32_t a_nID);
    QXParticleData* FindParticle(int32_t a_nID);
    // The value of the first row with the key; a missing key is a critical error.
    int32_t GetValue(int32_t a_nKey);

    QXPtrList m_ChrList;  // of QXChrParam, owned, in file order
    QXPartyData m_PartyData;
    std::unique_ptr<QXTargetData[]> m_pTarget;
    int32_t m_nTarget;
    std::unique_ptr<QXAbilityData[]> m_pAbility;
    int32_t m_nAbility;
    std::unique_ptr<QXItemData[]> m_pItem;
    int32_t m_nItem;
    std::unique_ptr<QXValueData[]> m_pValue;
    int32_t m_nValue;
    std::unique_ptr<QXSingiData[]> m_pSingi;
    int32_t m_nSingi;
    std::unique_ptr<QXParticleData[]> m_pParticle;
    int32_t m_nParticle;
    int32_t m_nEncounterStep;
    int32_t m_nEncounterCnt;

private:
    void ReadParty(int32_t a_nNumber);
    bool HasFile(const std::string& a_strName) const;

    mutable std::unordered_map<std::string, bool> m_FileFound;  // HasDataFile's answers
};

// The one data manager; null outside the engine-layer start-up and shut-down.
extern QXDataManager* g_pDM;

// The table loaders applied to g_pDM.
void LoadTargetTable();
void LoadAbilityTable();
void LoadItemTable();
void LoadValueTable();

// A new game's data set over g_pDM's character records, as the start-up and the title load it:
// the party block (LoadParty), the targeting, ability, item and value tables (the exported
// loaders), the effect-object and the Singi tables. Then each character a save holds is asked of
// the rule a save is checked by (QXFindChrFault): a data set whose new game no save could be
// written of is the data set's critical error, naming the character and the fault.
void LoadGameData();

// The table loaders under their exported names, each applied to the data manager it is given.
extern "C" {
__attribute__((visibility("default"))) void ZDLQ_0(QXDataManager* a_pDM);
__attribute__((visibility("default"))) void ZDLQ_1(QXDataManager* a_pDM);
__attribute__((visibility("default"))) void ZDLQ_2(QXDataManager* a_pDM);
__attribute__((visibility("default"))) void ZDLQ_3(QXDataManager* a_pDM);
}
