// The field's one window: the root of the field's interface, owned by the window system and kept by
// the field dealer for the life of the field. Its children are every screen of the field menu: an
// input sink, the adventure window that turns keys and the mouse into walking for the dealer, the
// system menu, the save, load, sound-option and status screens, the window under which events put
// their talk boxes, and the slots of an event's choice box and yes/no box. One menu mode (0 to 7)
// says which of them are open, enabled and focused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"

struct QXItemData;

class QXFldDealer;
class QXWList;
class QXWChoiceBox;
class QXWYesNoBox;

// Type ids of the menu's windows: the sender kinds its OnReceive tells apart.
constexpr int QXFM_MAIN = 66;
constexpr int QXFM_NONE = 67;
constexpr int QXFM_ADVENTURE = 68;
constexpr int QXFM_EVENT = 69;
constexpr int QXFM_SYSTEM = 72;
constexpr int QXFM_SAVE = 78;
constexpr int QXFM_LOAD = 93;
constexpr int QXFM_SOUND = 108;
// The save screen's rows (slot 0 and slots 1 to 10 after it) and its box with yes and no; the load
// screen's the same from 94 on.
constexpr int QXFM_SAVE_ROW = 79;  // + slot
constexpr int QXFM_SAVE_BOX = 90;
constexpr int QXFM_SAVE_YES = 91;
constexpr int QXFM_SAVE_NO = 92;
constexpr int QXFM_LOAD_ROW = 94;  // + slot
constexpr int QXFM_LOAD_BOX = 105;
constexpr int QXFM_LOAD_YES = 106;
constexpr int QXFM_LOAD_NO = 107;
// The sound options' tracks (music, effects, voices) and their markers.
constexpr int QXFM_SOUND_TRACK = 109;   // + row
constexpr int QXFM_SOUND_MARKER = 112;  // + row
constexpr int QXFM_STATUS = 119;
constexpr int QXFM_STATUS_TABS = 120;
constexpr int QXFM_YES = 64;
constexpr int QXFM_NO = 65;
// Keys of the system menu's entries.
constexpr int QXFM_KEY_STATUS = 73;
constexpr int QXFM_KEY_SAVE = 74;
constexpr int QXFM_KEY_LOAD = 75;
constexpr int QXFM_KEY_SOUND = 76;
constexpr int QXFM_KEY_QUIT = 77;
// The first status tab.
constexpr int32_t QXFM_TAB_STATUS = 121;

// Menu modes.
enum QXFldMenuMode : int32_t {
    QXFMM_NONE = 0,
    QXFMM_ADVENTURE = 1,
    QXFMM_EVENT = 2,
    QXFMM_SYSTEM = 3,
    QXFMM_SAVE = 4,
    QXFMM_LOAD = 5,
    QXFMM_SOUND = 6,
    QXFMM_STATUS = 7,
};

class QXFldMenu : public QXWindow {
public:
    // No screen definition, at (0, 0); no choice box and no yes/no box.
    QXFldMenu(QXFldDealer* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXFldMenu() override;

    // Builds the window tree for the current screen size and ends in mode 0.
    void Init();
    // Opens, enables and focuses the windows of modes 0 to 7; any other value is only stored.
    void SetMenuMode(int32_t a_nMode);
    int32_t GetMenuMode() const { return m_nMenuMode; }

    // A child's message by its sender's type id; unknown senders are dropped. Answers 0.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    // The adventure window's walking codes go on to the dealer, with the menu as sender.
    virtual int32_t OnAdventureMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnSystemMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnEventMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    // The save and load screens: back to play, a row's confirmation box, and its answer.
    virtual int32_t OnSaveMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnLoadMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    // The sound options: back to play, or a click on a track sets that volume from the cursor.
    virtual int32_t OnSoundMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnStatusMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);

    // The save screen's eleven rows, or the load screen's rows of the slots that hold a save, read
    // afresh from the save files; both screens lose their old rows first.
    void FillSaveList();
    void FillLoadList();

    // The status screen: the member faces, the four tab panels and the footer; the current tab drawn.
    void BuildStatusMenu();
    // Redraws the panel of the current tab for the member shown.
    void UpdateStatusMenu();
    // The item page from party slot a_nFrom on, or back from it; 1 when an item was found.
    int32_t FillItemPage(int32_t a_nFrom);
    int32_t PrevItemPage(int32_t a_nFrom);
    int32_t CountItem44() const;
    int32_t CountItem43() const;
    // A window of the status screen's tree by type id; null when there is none.
    QXWindow* StatusWindow(int a_ID) const;

    // The child windows are the menu's children in the game-object tree; these do not own them.
    int32_t m_nMenuMode;
    QXWindow* m_pNoneMenu;
    QXWindow* m_pAdventureMenu;
    QXWindow* m_pEventMenu;
    QXWList* m_pSystemMenu;
    QXWindow* m_pChoiceMenu;  // set and cleared by the event's choice commands
    QXWindow* m_pSaveMenu;
    QXWindow* m_pLoadMenu;
    QXWindow* m_pSoundMenu;
    QXWindow* m_pConfirmBox;  // the save or load screen's, made when first needed
    QXWindow* m_pStatusMenu;
    int32_t m_nStatusTab;
    int32_t m_nStatusMember;
    int16_t m_SpareElement[2];
    int32_t m_ItemPage[5];
    QXWYesNoBox* m_pYesNoBox;                   // set and cleared by the event's yes/no command
    QXSlotSave m_LoadSlot[QX_SAVE_SLOT_COUNT];  // each slot as the load screen last read it

    // The event's question, whose choices the event adds, and its yes/no box: each made the menu's
    // own (m_pChoiceMenu, m_pYesNoBox) and standing in front of all the menu shows, the event
    // window's talk and text boxes and pictures too. The yes/no box hears clicks over the whole screen.
    QXWChoiceBox* OpenChoiceBox(const char* a_pQuestion);
    QXWYesNoBox* OpenYesNoBox();

private:
    void CreateSystemMenu(int32_t a_nW, int32_t a_nH);
    // A screen centred for a panel of that size, hearing the mouse on the whole screen, one depth
    // level below the others; disabled unless a_bEnabled.
    QXWindow* CreateScreen(int32_t a_nScreen, int32_t a_nPanelW, int32_t a_nPanelH, int a_ID, int32_t a_bEnabled);
    void CreateStatusMenu(int32_t a_nW, int32_t a_nH);
    // The three volume sliders of the sound options, markers at the sound system's user volumes.
    void CreateSoundSliders();
    // A slot row of the save or load screen with the slot's text.
    QXWindow* AddSlotRow(QXWindow* a_pScreen, int a_ID, int32_t a_nSlot, int32_t a_nHoverScreen,
                         const std::string& a_strText);
    // A new confirmation box in place of the old one, in front of all the menu shows.
    void OpenConfirmBox(int a_ID, int a_nYesID, int a_nNoID);
    void DisableConfirmBox();
    // The members' faces, the one shown dropped; made anew, any old ones deleted.
    void BuildFaces();
    // The faces and the formation rows of the party as it is now, the member shown kept among them.
    void RebuildPartyWindows();
    void BuildStatusPanel();
    void BuildRunelPanel();
    void BuildEquipPanel();
    // The formation rows of the members, made anew, any old ones deleted.
    void BuildFormationPanel();
    void UpdateStatusPanel();
    void UpdateRunelPanel();
    void UpdateEquipPanel();
    void UpdateFormationPanel();
    // One step of a plus or minus button, from its press or a held repeat.
    void OnRunelStep(int32_t a_nButton, bool a_bPress);
    void OnElementButton(int32_t a_nButton);
    void OnEquipPress(int32_t a_nSender);
    void OnFormationPress(QXGameObj2* a_pFrom);
    void ShowDescription();
    // The item under an equipment button or item row; null when it holds none.
    const QXItemData* ItemOfSender(int32_t a_nSender) const;
    // The member shown, clamped to the party as it is now; null without members.
    QXChrParam* StatusMember();
    QXPartyData* Party() const;
    // Makes a change of the member shown and of the party, worked out by a_Change on copies of
    // both, through the game's rule (QXChangeGame): only when a_Change could make it and the rule
    // takes it; otherwise nothing changes and, with a_bTell, the player hears the refusal. Whether
    // the change was made.
    bool ChangeMember(const std::function<bool(QXChrParam&, QXPartyData&)>& a_Change, bool a_bTell);
    // Whether a change was made; the player hears it refused otherwise, with a_bTell.
    static bool Heard(QXChangeResult a_Result, bool a_bTell);
    void CloseSystemMenu();
    void CloseStatusMenu();
    void DisableScreens();
    QXWList* GetStatusTabs() const;

    QXFldDealer* m_pDealer;  // the owner
};
