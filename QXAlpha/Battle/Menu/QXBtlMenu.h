// The battle's root interface window, kept by the battle controller as its menu for the life of a
// battle. Its children are every window the player uses in a battle: the full-screen input catcher
// of steering and aiming with the list of chosen targets, the command list (attack, abilities,
// wait), the ability and item lists, the system menu, the window under which events put their talk
// boxes, the input catcher of the victory, the TP graph, the status panel, the acting character's
// face and the Apocalypse gauge. One menu mode (0 to 7) says which of them show and take the input.
//
// The menu decides nothing about the battle: it turns list choices and raw input into messages to
// its owner, the controller (through NotifyOwner, so into the controller's OnReceive), which the
// battle's commands answer.
//
// The windows stand where a 640 x 480 layout puts them, the corner ones moved by the window system's
// offsets on larger screens; the bottom frame has its own screen for widths of 800 and more.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Commands/QXBtlCommandMenu.h"
#include "QXAlpha/Engine/UI/QXWindow.h"

class QXBtlDealer;
class QXBtlStatusPanel;
class QXWGraph;
class QXWList;
class QXWListScroll;

// Type ids of the menu and its windows: the channels its OnReceive tells apart.
constexpr int QXBM_MAIN = 246;
constexpr int QXBM_TARGETING = 248;
constexpr int QXBM_TARGETING_SEQ = 250;
constexpr int QXBM_EVENT = 251;
constexpr int QXBM_RESULT = 252;
constexpr int QXBM_SYSTEM = 255;
constexpr int QXBM_COMMAND = 260;
constexpr int QXBM_ABILITY = 268;
constexpr int QXBM_ITEM = 291;
constexpr int QXBM_STATUS = 42;
constexpr int QXBM_DECOR = 46;  // windows that send nothing the menu handles
constexpr int QXBM_TP_GRAPH = 48;

// Keys of the command list and the rows of the ability and item lists.
constexpr int32_t QXBM_KEY_ATTACK = 261;
constexpr int32_t QXBM_KEY_ABILITY = 262;
constexpr int32_t QXBM_KEY_ITEM = 264;
constexpr int32_t QXBM_KEY_WAIT = 267;
constexpr int32_t QXBM_KEY_RESUME = 259;  // the system menu's entry back to the battle
constexpr int32_t QXOID_BCAM_HEAD = 269;  // ability rows lie strictly between head and tail
constexpr int32_t QXOID_BCAM_TAIL = 290;
constexpr int32_t QXBM_ABILITY_ROW = 270;    // + the ability slot
constexpr int32_t QXBM_ITEM_ROW_HEAD = 292;  // item rows lie strictly between head and tail
constexpr int32_t QXBM_ITEM_ROW_TAIL = 313;

// Menu modes.
enum QXBtlMenuMode : int32_t {
    QXBMENU_IDLE = 0,
    QXBMENU_STEER = 1,
    QXBMENU_EVENT = 2,
    QXBMENU_SYSTEM = 3,
    QXBMENU_COMMAND = 4,
    QXBMENU_ABILITY = 5,
    QXBMENU_ITEM = 6,
    QXBMENU_RESULT = 7,
};

class QXBtlMenu : public QXWindow, public QXBtlCommandMenu {
public:
    // No screen definition, at (0, 0); no child windows until Create, no Apocalypse gauge shown.
    QXBtlMenu(QXBtlDealer* a_pDealer, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXBtlMenu() override;

    // Builds the child windows for the current screen size and ends in mode 0. The value table's
    // full Apocalypse gauge must lie from 0 to 3, the counts the gauge window can show.
    void Create();
    // Shows the windows of modes 0 to 7 and stores the mode; any other value is only stored.
    void SetMode(int32_t a_nMode);
    int32_t GetMode() const { return m_nMode; }

    // The acting character's TP out of 120.
    void SetTPGraph(int32_t a_nValue) override;
    // The acting character's face of that screen near the bottom-right corner; none may show yet.
    void ShowTurnFace(int32_t a_nScreen);
    void HideTurnFace();
    // The windows of the turns away: the bars, the TP graph, the faces and the Apocalypse gauge.
    void HideTurnWindows();
    // One entry of that screen at the end of the chosen targets, and all of them away.
    void AddTargetingEntry(int32_t a_nScreen) override;
    void ClearTargetingSeq() override;
    // The gauge window of a count from 0 to 3, or none for -1; another count is a critical error.
    void ShowApocalypse(int32_t a_nCount) override;
    QXBtlStatusPanel* GetStrategyInfo() override { return m_pStrategyInfo; }
    int32_t GetApocalypseCount() const { return m_nApocalypse; }

    // A child's message by its sender's channel; other senders are dropped. Answers 0.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    // Once a tick: the lists that a mode change replaced while one of their rows was still at work
    // go now.
    void Process() override;

    // The handlers of the channels; each answers 0.
    virtual int32_t OnTargetingMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnSystemMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnEventMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnMenuCommand(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnAbilityMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnItemMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnTargetingSeqList(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    virtual int32_t OnResultMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB);

    // One row per filled ability slot 1 to 9 of the acting character: "%20s - %2dTP" of the name
    // and the TP actions, keyed 270 + slot.
    void FillAbilityMenu();
    // The command list made anew: attack (its full-gauge images when the acting character's
    // Apocalypse gauge is full), abilities and wait, all closed.
    void RebuildCommandList();

    // The child windows are the menu's children in the game-object tree; these do not own them.
    QXWindow* m_pTargetingMenu = nullptr;
    QXWListScroll* m_pTargetingSeqList = nullptr;  // a child of the targeting menu
    QXWGraph* m_pTPGraph = nullptr;
    QXWindow* m_pEventMenu = nullptr;
    QXWListScroll* m_pSystemMenu = nullptr;
    QXWList* m_pMenuCommand = nullptr;
    QXWListScroll* m_pAbilityMenuCommand = nullptr;
    QXWListScroll* m_pItemMenuCommand = nullptr;
    QXBtlStatusPanel* m_pStrategyInfo = nullptr;
    QXWindow* m_pTurnFace = nullptr;
    QXWindow* m_pResultMenu = nullptr;
    QXWindow* m_pApocalypse = nullptr;

protected:
    // Every row of the ability and item lists away.
    void ClearCommandLists();
    // Takes a list out of the tree, hidden; it is deleted at once unless a message of the menu's
    // children is being handled, when one of its rows may still be at work, and then next tick.
    void RetireWindow(QXWindow* a_pWindow);
    // Shows a list with its rows in front of all else the menu shows.
    void OpenList(QXWList* a_pList);
    // The list's first row chosen, which gives it the keys.
    static void SelectFirstRow(QXWList* a_pList);

    int32_t m_nMode = QXBMENU_IDLE;
    QXBtlDealer* m_pBtlDealer;  // not owned
    int32_t m_nApocalypse = -1;
    int32_t m_nDispatchDepth = 0;                      // messages of the children being handled
    std::vector<std::unique_ptr<QXWindow>> m_Retired;  // out of the tree, deleted next tick
};
