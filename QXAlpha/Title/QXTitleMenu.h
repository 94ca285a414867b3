// The title's menu window: four picture buttons (start a new game, choose a save slot, continue from
// the automatic save, leave the game), the list of save slots with its confirm window, and the
// state changes each choice makes in the title scene.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"

class QXButton;
class QXTitleScene;

// Type ids: the menu and its buttons, the slot list with its items, the confirm window and its
// buttons.
constexpr int QXOID_TITLE_MENU = 363;
constexpr int QXOID_TITLE_START = 364;
constexpr int QXOID_TITLE_LOAD = 365;
constexpr int QXOID_TITLE_CONTINUE = 366;
constexpr int QXOID_TITLE_EXIT = 367;
constexpr int QXOID_TITLE_SLOT_LIST = 93;
constexpr int QXOID_TITLE_SLOT_ITEM = 94;  // plus the slot
constexpr int QXOID_TITLE_CONFIRM = 105;
constexpr int QXOID_TITLE_CONFIRM_OK = 106;
constexpr int QXOID_TITLE_CONFIRM_CANCEL = 107;

// The field a new game starts in, and the button click's sound effect.
constexpr int32_t QX_NEW_GAME_FIELD = 651;
constexpr int32_t QX_TITLE_CLICK_SOUND = 538;

// The slot chosen last in the title's list.
extern int32_t g_nTitleSlot;

class QXTitleMenu : public QXWindow {
public:
    // At (0, 0) under the window system, with the scene as its owner.
    explicit QXTitleMenu(QXTitleScene* a_pScene);
    ~QXTitleMenu() override;

    // The four buttons in the column of the title's layout (GetTitleLayout).
    void Create();
    // The slot list, closed, with a hit region over the whole screen so that a right click anywhere
    // takes it away.
    void CreateSlotList();
    // The list's rows afresh from the save files: a button for each slot that holds a save.
    void FillSlotList();
    // Disables the menu, fills the list and enables it.
    void OpenSlotList();
    // The row text of a slot from the check of its whole file, read once: what was read is kept
    // for the slot (whether it holds a file, the field of a good save, the save a load takes).
    std::string ReadSlotHeader(int32_t a_nSlot);
    // The scene's state, and what entering that state does to the menu.
    void SetState(int32_t a_nState);

    // The buttons' type ids lie outside the rule objects' range, which the tree walk passes over:
    // the menu takes them along, so that the menu disabled while the movies play hides them too.
    void SetDisableTimeTree(int32_t a_nFrames) override;
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    virtual int OnSlotListEvent(QXGameObj2* a_pFrom, int a_nCode, int a_nA, int a_nB);

    QXButton* GetButton(int a_ID) const;
    QXWindow* GetSlotList() const { return m_pSlotList; }
    QXWindow* GetConfirm() const { return m_pConfirm; }
    int32_t IsSlotEmpty(int32_t a_nSlot) const { return m_bSlotEmpty[a_nSlot]; }
    int32_t GetSlotFieldID(int32_t a_nSlot) const { return m_nSlotFieldID[a_nSlot]; }

private:
    void DeleteConfirm();
    void OpenConfirm();
    // Requests the field job for a save slot, which takes the save as the slot was last read.
    void LoadSlot(int32_t a_nSlot);

    // The tree owns the windows below; the menu only names them.
    QXButton* m_pStartGame;
    QXButton* m_pLoadGame;
    QXButton* m_pContinue;
    QXButton* m_pExit;
    QXWindow* m_pSlotList;
    QXWindow* m_pConfirm;
    QXTitleScene* m_pScene;
    int32_t m_bSlotEmpty[QX_SAVE_SLOT_COUNT];  // 1: no save to load (no file, or nothing readable there)
    int32_t m_nSlotFieldID[QX_SAVE_SLOT_COUNT];
    QXSlotSave m_Slot[QX_SAVE_SLOT_COUNT];  // each slot as it was last read
};
