/*
 * Builds the battle's windows, shows the set that belongs to the current mode and passes the
 * player's input on. Child windows report to OnReceive, which picks a handler by the sender's id;
 * the handler changes the mode or notifies the owner. Create must run before SetMode, which
 * asserts the windows it works on. A list row may still be running when its choice replaces the
 * lists, so m_nDispatchDepth counts the messages in progress, and windows replaced meanwhile wait
 * in m_Retired until Process frees them.
 */
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Commands/QXBtlAbilityRows.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kTargetingScreen = 57;
constexpr int32_t kTargetingSeqScreen = 22;
constexpr int32_t kSystemScreen = 16;
constexpr int32_t kSystemX = 450;
constexpr int32_t kSystemY = 280;
constexpr int32_t kListScreen = 56;
constexpr int32_t kEventScreen = 55;
constexpr int32_t kResultScreen = 57;
constexpr int32_t kTPGraphScreen = 58;
constexpr int32_t kTPGraphColors = 31;
constexpr int32_t kTPGraphLayer = 0;
// The TP at which the gauge is full; it scales the bar and limits nothing else.
constexpr int32_t kTPMax = 120;
// The bottom frame of the 640-wide layout, and of the 800-wide one that every wider screen uses.
constexpr int32_t kFrameScreen640 = 100;
constexpr int32_t kFrameScreen800 = 206;
constexpr int32_t kWideLayout = 800;
constexpr int32_t kStatusScreen = 216;
constexpr int32_t kDecorScreens[] = {25, 26, 27, 28, 29, 30, 40, 139, 140, 141, 142};
constexpr int32_t kTurnFaceX = 583;
constexpr int32_t kTurnFaceY = 306;
constexpr int32_t kApocalypseX = 537;
constexpr int32_t kApocalypseY = 357;
// Indexed by the count, so its length must match the range of 0 to 3 that ShowApocalypse and
// Create check.
constexpr int32_t kApocalypseScreens[] = {258, 259, 260, 261};
// The command list's entries: normal and focus screens.
constexpr int32_t kAttackScreens[2] = {238, 239};
constexpr int32_t kAttackFullScreens[2] = {47, 48};
constexpr int32_t kAbilityScreens[2] = {43, 44};
constexpr int32_t kWaitScreens[2] = {53, 54};
constexpr int32_t kAbilityRowScreens[2] = {17, 20};
constexpr int32_t kTargetingEntryKey = 46;
// The text of a row the acting character cannot pay for is dimmed.
constexpr int32_t kRowTextColor[3] = {255, 255, 255};
constexpr int32_t kDimRowTextColor[3] = {110, 110, 110};
constexpr float kRowTextX = 20.0f;
constexpr float kRowTextY = 12.0f;
constexpr int32_t kFirstAbilitySlot = 1;  // slot 0 is the command list's attack
constexpr int32_t kLastAbilitySlot = 9;

// The codes of the targeting menu that the controller hears.
bool IsTargetingCode(int32_t a_nCode)
{
    // Each label is a key plus its state, so a key passes only in the states listed: D passes held
    // and released, but not pressed.
    switch (a_nCode) {
    case QXKEY_ARROW_LEFT + QXKS_HELD:
    case QXKEY_ARROW_RIGHT + QXKS_HELD:
    case QXKEY_ARROW_UP + QXKS_HELD:
    case QXKEY_ARROW_UP + QXKS_RELEASED:
    case QXKEY_ARROW_DOWN + QXKS_HELD:
    case QXKEY_ARROW_DOWN + QXKS_RELEASED:
    case QXKEY_SPACE + QXKS_HELD:
    case QXKEY_SPACE + QXKS_PRESSED:
    case QXKEY_D + QXKS_HELD:
    case QXKEY_D + QXKS_RELEASED:
    case QXKEY_TAB + QXKS_PRESSED:
    case QXKEY_TAB + QXKS_RELEASED:
    case QXKEY_CTRL + QXKS_PRESSED:
    case QXKEY_7 + QXKS_RELEASED:
    case QXKEY_ESC + QXKS_RELEASED:
    case QXKEY_SHIFT + QXKS_HELD:
    case QXKEY_SHIFT + QXKS_UP:
    case QXKEY_SHIFT + QXKS_PRESSED:
    case QXKEY_SHIFT + QXKS_RELEASED:
    case QXKEY_8 + QXKS_RELEASED:
    case QXKEY_9 + QXKS_RELEASED:
    case QXKEY_6 + QXKS_RELEASED:
    case QXMOUSE_LEFT + QXKS_HELD:
    case QXMOUSE_LEFT + QXKS_PRESSED:
    case QXMOUSE_LEFT + QXKS_RELEASED:
    case QXMOUSE_RIGHT + QXKS_HELD:
    case QXMOUSE_RIGHT + QXKS_RELEASED:
    case QXWND_MOUSE_MOVE:
        return true;
    default:
        return false;
    }
}

// A 640 x 480 point moved to the bottom-right corner of the screen.
QXPoint CornerPoint(int32_t a_nX, int32_t a_nY)
{
    // One offset carries the vertical shift and the other the horizontal one; both are needed to
    // reach the corner.
    QXPoint point(static_cast<int16_t>(a_nX), static_cast<int16_t>(a_nY));
    point += GetBottomLeftOffset();
    point += GetTopRightOffset();
    return point;
}

// A window of a screen at a point that sends nothing the menu handles.
QXWindow* MakeDecor(int32_t a_nScreen, QXPoint a_Point, QXBtlMenu* a_pMenu)
{
    // The menu is both owner and parent, so the window goes with the menu's tree unless it is
    // deleted earlier. OnReceive has no case for QXBM_DECOR.
    return new QXWindow(a_nScreen, a_Point.x, a_Point.y, a_pMenu, a_pMenu, QXBM_DECOR);
}

}  // namespace

QXBtlMenu::QXBtlMenu(QXBtlDealer* a_pDealer, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWindow(-1, 0, 0, a_pOwner, a_pParent, a_ID), m_pBtlDealer(a_pDealer)
{}

QXBtlMenu::~QXBtlMenu()
{
    // The children go with the window base: the lists, the targeting and event menus, the gauge
    // window, and whatever else the battle hung below the menu.
}

// The order counts: the targeting menu is the parent of the sequence list, and SetMode at the end
// asserts the menus made before it. Most windows start closed or disabled and wait for a mode or a
// call to show them.
void QXBtlMenu::Create()
{
    // Checked before any window is made, as the value is compared with an actor's count, for which
    // there are only four pictures.
    const int32_t nFull = g_pDM->GetValue(QX_VALUE_FULL_GAUGE);
    if (nFull < 0 || nFull > 3)
        ErrorCritical("Apocalypse gauge full value [ %d ] must lie from 0 to 3\n", nFull);

    m_pTargetingMenu = new QXWindow(kTargetingScreen, 0, 0, this, this, QXBM_TARGETING);
    ASSERT(m_pTargetingMenu != NULL);
    m_pTargetingMenu->Disable();
    m_pTargetingMenu->SetWholeScreen(true);

    // It hangs below the targeting menu but names this menu as owner, so the two windows share a
    // tree while the list's messages still come here.
    m_pTargetingSeqList = new QXWListScroll(kTargetingSeqScreen, 0, 0, this, m_pTargetingMenu, QXBM_TARGETING_SEQ);
    ASSERT(m_pTargetingSeqList != NULL);

    m_pSystemMenu = new QXWListScroll(kSystemScreen, kSystemX, kSystemY, this, this, QXBM_SYSTEM);
    ASSERT(m_pSystemMenu != NULL);
    m_pSystemMenu->CloseAll();

    RebuildCommandList();

    m_pAbilityMenuCommand = new QXWListScroll(kListScreen, 0, 0, this, this, QXBM_ABILITY);
    ASSERT(m_pAbilityMenuCommand != NULL);
    m_pAbilityMenuCommand->SetWholeScreen(true);
    m_pAbilityMenuCommand->CloseAll();

    m_pItemMenuCommand = new QXWListScroll(kListScreen, 0, 0, this, this, QXBM_ITEM);
    ASSERT(m_pItemMenuCommand != NULL);
    m_pItemMenuCommand->CloseAll();

    m_pEventMenu = new QXWindow(kEventScreen, 0, 0, this, this, QXBM_EVENT);
    ASSERT(m_pEventMenu != NULL);
    m_pEventMenu->Enable();

    m_pResultMenu = new QXWindow(kResultScreen, 0, 0, this, this, QXBM_RESULT);
    ASSERT(m_pResultMenu != NULL);
    m_pResultMenu->Disable();
    m_pResultMenu->SetWholeScreen(true);

    const QXPoint graph = CornerPoint(0, 0);
    m_pTPGraph =
        new QXWGraph(kTPGraphScreen, kTPGraphColors, kTPGraphLayer, graph.x, graph.y, this, this, QXBM_TP_GRAPH);
    ASSERT(m_pTPGraph);
    m_pTPGraph->UpdateVisualPosition();
    m_pTPGraph->Disable();

    // A width of 1024 takes the 800 frame, a width of 640 the smaller one. The frame's pointer is
    // not kept, since nothing changes it later.
    const int32_t nFrame = g_CreateInfo.m_nWidth >= kWideLayout ? kFrameScreen800 : kFrameScreen640;
    MakeDecor(nFrame, GetBottomLeftOffset(), this);

    m_pStrategyInfo = new QXBtlStatusPanel(kStatusScreen, 0, 0, this, this, QXBM_STATUS);
    ASSERT(m_pStrategyInfo != NULL);

    for (int32_t nScreen : kDecorScreens)
        MakeDecor(nScreen, QXPoint(), this)->Disable();

    // Brings the windows into a defined state, and so needs every menu it asserts to exist.
    SetMode(QXBMENU_IDLE);
}

void QXBtlMenu::RebuildCommandList()
{
    const int32_t* pAttack = kAttackScreens;
    // Either the dealer or the current actor may be missing here, as when Create runs before
    // anyone's turn; the plain attack picture is used then.
    const QXBChr* pChr = m_pBtlDealer != nullptr ? m_pBtlDealer->GetCurActor() : nullptr;
    // The full picture needs exact equality with the configured value.
    if (pChr != nullptr && pChr->GetApocalypse() == g_pDM->GetValue(QX_VALUE_FULL_GAUGE))
        pAttack = kAttackFullScreens;
    // The old list goes through RetireWindow because this can run inside the handling of one of
    // its own rows. The first call has none to retire.
    if (m_pMenuCommand != nullptr)
        RetireWindow(m_pMenuCommand);
    m_pMenuCommand = new QXWList(kListScreen, 0, 0, this, this, QXBM_COMMAND);
    ASSERT(m_pMenuCommand != NULL);
    m_pMenuCommand->SetWholeScreen(true);
    m_pMenuCommand->AddItem(pAttack[0], pAttack[1], -1, QXBM_KEY_ATTACK, QXBUTTON_NORMAL);
    m_pMenuCommand->AddItem(kAbilityScreens[0], kAbilityScreens[1], -1, QXBM_KEY_ABILITY, QXBUTTON_NORMAL);
    m_pMenuCommand->AddItem(kWaitScreens[0], kWaitScreens[1], -1, QXBM_KEY_WAIT, QXBUTTON_NORMAL);
    // Left closed and unfocused; COMMAND mode opens it.
    m_pMenuCommand->CloseAll();
}

void QXBtlMenu::RetireWindow(QXWindow* a_pWindow)
{
    a_pWindow->Disable();
    a_pWindow->CloseTree();
    // Outside any message nobody can be running inside the window, so it is deleted at once. The
    // caller must replace its own pointer either way.
    if (m_nDispatchDepth == 0) {
        delete a_pWindow;
        return;
    }
    // Detached from the tree before m_Retired takes it over; with two owners it would be deleted
    // twice.
    RemoveChild(a_pWindow);
    m_Retired.emplace_back(a_pWindow);
}

void QXBtlMenu::Process()
{
    // Frees retired windows only when no message is being handled. Should Process run from within
    // a handler, they wait for a later call.
    if (m_nDispatchDepth == 0)
        m_Retired.clear();
    QXWindow::Process();
}

void QXBtlMenu::ClearCommandLists()
{
    // A row that chose is still at work while its choice is handled: the lists are replaced then.
    for (QXWListScroll** ppList : {&m_pAbilityMenuCommand, &m_pItemMenuCommand}) {
        QXWListScroll* pOld = *ppList;
        ASSERT(pOld != NULL);
        // An empty list has no row that could be at work, so it can be cleared in place even
        // during a message.
        if (m_nDispatchDepth == 0 || pOld->GetCount() == 0) {
            pOld->ClearItems();
            continue;
        }
        // The replacement takes the old id, since OnReceive tells the lists apart by it.
        auto* pNew = new QXWListScroll(kListScreen, 0, 0, this, this, pOld->m_ID);
        ASSERT(pNew != NULL);
        // The window's own regions are dropped first, so that it ends up with exactly the old
        // list's and not both sets.
        pNew->ClearRegions();
        for (const QXRect& rect : pOld->GetRegions())
            pNew->AddRegion(&rect);
        pNew->SetWholeScreen(pOld->IsWholeScreen());
        if (pOld->IsOpen() == 0)
            pNew->CloseAll();
        if (pOld->GetState() == QXWND_DISABLED)
            pNew->Disable();
        // Retired only after its regions and state have been copied, because outside a message
        // this would delete it.
        RetireWindow(pOld);
        *ppList = pNew;
    }
}

void QXBtlMenu::OpenList(QXWList* a_pList)
{
    a_pList->Enable();
    a_pList->OpenAll();
    // Over the battle's panels and whatever else the menu shows, its rows' texts and numbers too.
    a_pList->StandInFrontOf(this);
}

void QXBtlMenu::SelectFirstRow(QXWList* a_pList)
{
    // The keys of a list reach it through its chosen row: with none chosen, only the pointer would
    // work the list.
    if (a_pList->GetCount() > 0)
        a_pList->Select(a_pList->GetItems().front()->pWindow->m_ID);
}

// Each case changes only the windows it names and leaves the others as the previous mode set them.
// A number without a case changes no window but is still stored as the mode.
void QXBtlMenu::SetMode(int32_t a_nMode)
{
    ASSERT(m_pTargetingMenu != NULL);
    ASSERT(m_pSystemMenu != NULL);
    ASSERT(m_pMenuCommand != NULL);
    ASSERT(m_pAbilityMenuCommand != NULL);
    ASSERT(m_pItemMenuCommand != NULL);
    ASSERT(m_pResultMenu != NULL);
    switch (a_nMode) {
    case QXBMENU_IDLE:
        ClearCommandLists();
        m_pSystemMenu->Disable();
        m_pTargetingMenu->Disable();
        m_pAbilityMenuCommand->Disable();
        m_pAbilityMenuCommand->CloseAll();
        m_pMenuCommand->Disable();
        m_pMenuCommand->CloseAll();
        break;
    case QXBMENU_STEER:
        ClearCommandLists();
        m_pSystemMenu->Disable();
        m_pAbilityMenuCommand->Disable();
        m_pAbilityMenuCommand->CloseAll();
        m_pMenuCommand->Disable();
        m_pMenuCommand->CloseAll();
        m_pTargetingMenu->Enable();
        m_pTargetingMenu->SetFocus();
        break;
    // A scene keeps whatever windows were showing.
    case QXBMENU_EVENT:
        break;
    case QXBMENU_SYSTEM:
        ClearCommandLists();
        m_pTargetingMenu->Disable();
        m_pMenuCommand->Disable();
        m_pAbilityMenuCommand->Disable();
        m_pSystemMenu->SetFocus();
        break;
    case QXBMENU_COMMAND:
        // Clearing comes before filling: FillAbilityMenu only appends, so the rows would double,
        // and clearing may swap the list object it writes to.
        ClearCommandLists();
        FillAbilityMenu();
        m_pSystemMenu->Disable();
        m_pTargetingMenu->Disable();
        m_pAbilityMenuCommand->Disable();
        m_pAbilityMenuCommand->CloseAll();
        m_pItemMenuCommand->Disable();
        m_pItemMenuCommand->CloseAll();
        // Rebuilt at each entry because the attack picture depends on the acting character's gauge
        // at that moment.
        RebuildCommandList();
        OpenList(m_pMenuCommand);
        SelectFirstRow(m_pMenuCommand);
        m_pMenuCommand->SetFocus();
        break;
    // Shows the rows that COMMAND mode filled in and does not build them itself, so it must follow
    // that mode.
    case QXBMENU_ABILITY:
        m_pMenuCommand->Disable();
        m_pMenuCommand->CloseAll();
        OpenList(m_pAbilityMenuCommand);
        SelectFirstRow(m_pAbilityMenuCommand);
        break;
    case QXBMENU_ITEM:
        m_pMenuCommand->Disable();
        m_pMenuCommand->CloseAll();
        OpenList(m_pItemMenuCommand);
        break;
    case QXBMENU_RESULT:
        m_pTargetingMenu->Disable();
        m_pMenuCommand->Disable();
        m_pAbilityMenuCommand->Disable();
        m_pResultMenu->SetFocus();
        break;
    default:
        break;
    }
    m_nMode = a_nMode;
}

int QXBtlMenu::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_pFrom == nullptr)
        return 0;
    // The window system's focus and exclusive codes still concern the menu window itself.
    if (a_pFrom->m_ID == QXWINDOWSYSTEM_ID)
        return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
    // The children's messages carry keys and codes, never addresses.
    const auto nA = static_cast<int32_t>(a_nA);
    const auto nB = static_cast<int32_t>(a_nB);
    // A count rather than a flag, because a handler may set off another message that arrives here
    // before the first is done. Windows must survive until the outermost one ends.
    ++m_nDispatchDepth;
    switch (a_pFrom->m_ID) {
    case QXBM_TARGETING:
        OnTargetingMenu(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_SYSTEM:
        OnSystemMenu(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_EVENT:
        OnEventMenu(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_COMMAND:
        OnMenuCommand(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_ABILITY:
        OnAbilityMenu(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_ITEM:
        OnItemMenu(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_TARGETING_SEQ:
        OnTargetingSeqList(a_pFrom, a_nCode, nA, nB);
        break;
    case QXBM_RESULT:
        OnResultMenu(a_pFrom, a_nCode, nA, nB);
        break;
    default:
        break;
    }
    // Retired windows are not freed even at zero: the sender's own code still runs once this
    // returns. Process does it later.
    --m_nDispatchDepth;
    return 0;
}

int32_t QXBtlMenu::OnTargetingMenu(QXGameObj2*, int32_t a_nCode, int32_t, int32_t)
{
    if (IsTargetingCode(a_nCode))
        NotifyOwner(a_nCode, 0, 0);
    return 0;
}

int32_t QXBtlMenu::OnSystemMenu(QXGameObj2*, int32_t a_nCode, int32_t a_nA, int32_t)
{
    // Resuming returns to steering; other choices in this list have no effect here.
    if (a_nCode == QXWL_CHOSEN && a_nA == QXBM_KEY_RESUME)
        SetMode(QXBMENU_STEER);
    return 0;
}

int32_t QXBtlMenu::OnEventMenu(QXGameObj2*, int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t QXBtlMenu::OnMenuCommand(QXGameObj2*, int32_t a_nCode, int32_t a_nA, int32_t)
{
    switch (a_nCode) {
    case QXKEY_CTRL + QXKS_PRESSED:
        NotifyOwner(a_nCode, 0, 0);
        break;
    // The right button and the cancel code reach the owner as one and the same code, so it has a
    // single case to handle.
    case QXMOUSE_RIGHT + QXKS_RELEASED:
    case QXWL_CANCELLED:
        NotifyOwner(QXWL_CANCELLED, 0, 0);
        break;
    case QXWL_CHOSEN:
        if (a_nA < QXBM_KEY_ATTACK || a_nA > QXBM_KEY_WAIT)
            break;
        // The owner hears of the choice before the sub-list opens. If it sets a mode in response,
        // the one set below for the ability and item keys comes after and stays.
        NotifyOwner(QXWL_CHOSEN, a_nA, 0);
        if (a_nA == QXBM_KEY_ABILITY)
            SetMode(QXBMENU_ABILITY);
        else if (a_nA == QXBM_KEY_ITEM)
            SetMode(QXBMENU_ITEM);
        break;
    default:
        break;
    }
    return 0;
}

// Going back re-enters COMMAND mode, which rebuilds the rows while the row that sent this may
// still be running; that is why replaced lists are retired. A choice is passed on as the ability
// key plus the row's own key, which must lie strictly between head and tail.
int32_t QXBtlMenu::OnAbilityMenu(QXGameObj2*, int32_t a_nCode, int32_t a_nA, int32_t)
{
    if (a_nCode == QXMOUSE_RIGHT + QXKS_RELEASED || a_nCode == QXWL_CANCELLED)
        SetMode(QXBMENU_COMMAND);
    else if (a_nCode == QXWL_CHOSEN && a_nA > QXOID_BCAM_HEAD && a_nA < QXOID_BCAM_TAIL)
        NotifyOwner(QXWL_CHOSEN, QXBM_KEY_ABILITY, a_nA);
    return 0;
}

int32_t QXBtlMenu::OnItemMenu(QXGameObj2*, int32_t a_nCode, int32_t a_nA, int32_t)
{
    if (a_nCode == QXWL_CANCELLED)
        SetMode(QXBMENU_COMMAND);
    else if (a_nCode == QXWL_CHOSEN && a_nA > QXBM_ITEM_ROW_HEAD && a_nA < QXBM_ITEM_ROW_TAIL)
        NotifyOwner(QXWL_CHOSEN, QXBM_KEY_ITEM, a_nA);
    return 0;
}

int32_t QXBtlMenu::OnTargetingSeqList(QXGameObj2*, int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t QXBtlMenu::OnResultMenu(QXGameObj2*, int32_t a_nCode, int32_t, int32_t)
{
    // Just these two inputs leave the result window; others are dropped.
    if (a_nCode == QXKEY_SPACE + QXKS_PRESSED || a_nCode == QXMOUSE_LEFT + QXKS_RELEASED)
        NotifyOwner(a_nCode, 0, 0);
    return 0;
}

void QXBtlMenu::SetTPGraph(int32_t a_nValue)
{
    ASSERT(m_pTPGraph);
    // A TP beyond the scale fills the bar and no more.
    const int32_t nValue = std::clamp(a_nValue, 0, kTPMax);
    // Multiplied before dividing so that whole numbers keep the fraction: 90 TP gives 90 * 100 /
    // 120 = 75 percent, where 90 / 120 alone would be 0.
    m_pTPGraph->SetFill(nValue * 100 / kTPMax, 100);
    m_pTPGraph->Update();
}

void QXBtlMenu::ShowTurnFace(int32_t a_nScreen)
{
    // A face still showing must be hidden first, or its pointer would be lost.
    ASSERT(m_pTurnFace == NULL);
    m_pTurnFace = MakeDecor(a_nScreen, CornerPoint(kTurnFaceX, kTurnFaceY), this);
    ASSERT(m_pTurnFace != NULL);
    m_pTurnFace->Enable();
    m_pTurnFace->ClearRegions();
}

void QXBtlMenu::HideTurnFace()
{
    // Deleting null does nothing, so this may be called with no face showing, as HideTurnWindows
    // does at any time.
    delete m_pTurnFace;
    m_pTurnFace = nullptr;
}

void QXBtlMenu::HideTurnWindows()
{
    ASSERT(m_pStrategyInfo != NULL);
    ASSERT(m_pTPGraph);
    m_pStrategyInfo->Clear();
    m_pTPGraph->Disable();
    HideTurnFace();
    ClearTargetingSeq();
    // -1 stands for no picture and removes the one showing.
    ShowApocalypse(-1);
}

void QXBtlMenu::AddTargetingEntry(int32_t a_nScreen)
{
    ASSERT(m_pTargetingSeqList != NULL);
    const intptr_t nKey = m_pTargetingSeqList->AddItem(a_nScreen, -1, -1, kTargetingEntryKey, QXBUTTON_NORMAL);
    // The new row is looked up by the key AddItem returns, since kTargetingEntryKey is the same
    // for each entry.
    QXWListInfo* pInfo = m_pTargetingSeqList->FindInfo(nKey);
    ASSERT(pInfo != NULL);
    pInfo->pWindow->ClearRegions();
}

void QXBtlMenu::ClearTargetingSeq()
{
    ASSERT(m_pTargetingSeqList != NULL);
    m_pTargetingSeqList->ClearItems();
}

void QXBtlMenu::ShowApocalypse(int32_t a_nCount)
{
    // An unchanged count leaves the window alone, so repeated calls do not rebuild it.
    if (a_nCount == m_nApocalypse)
        return;
    // Must precede the array access below. A count of 2 picks screen 260.
    if (a_nCount < -1 || a_nCount > 3)
        ErrorCritical("Unknown Apocalypse Count [ %d ]\n", a_nCount);
    delete m_pApocalypse;
    m_pApocalypse = nullptr;
    if (a_nCount >= 0) {
        m_pApocalypse = MakeDecor(kApocalypseScreens[a_nCount], CornerPoint(kApocalypseX, kApocalypseY), this);
        ASSERT(m_pApocalypse != NULL);
        m_pApocalypse->Enable();
    }
    m_nApocalypse = a_nCount;
}

// Adds one row for each filled ability slot of the current actor, who must exist. Rows are
// appended, so the caller clears the list first.
void QXBtlMenu::FillAbilityMenu()
{
    ASSERT(m_pBtlDealer != NULL);
    const QXBChr* pChr = m_pBtlDealer->GetCurActor();
    if (pChr == nullptr)
        RaiseAssertionFailedException("m_pBtlDealer->m_pCurActor != NULL", __FILE__, __LINE__);
    ASSERT(m_pAbilityMenuCommand != NULL);
    QXFontSet* const pFonts = g_pOM->GetFontSystem()->GetCurrentSet();
    // Kept to be put back after each row, as the font set is shared with the other texts.
    const uint32_t nColorBefore = pFonts->GetColor();
    int32_t nRows = 0;
    for (int32_t nSlot = kFirstAbilitySlot; nSlot <= kLastAbilitySlot; ++nSlot) {
        const int32_t nAbility = pChr->GetAbility(nSlot);
        // An empty slot makes no row.
        if (nAbility == -1)
            continue;
        const QXBtlAbilityRows rows = QXFindAbilityRows(nAbility, "pAbility != NULL");
        const QXAbilityData* pAbility = rows.pAbt;
        const int32_t nUseTP = rows.UseTP();
        char szText[1024];
        // The stored name fills its field without an end when it is that long. The cost is a
        // single digit (at most three actions): a width of two would put a second blank before it.
        const auto nName = static_cast<int>(strnlen(pAbility->szName, sizeof(pAbility->szName)));
        // The name is set right-aligned in 20 columns: "Fire" at a cost of 2 becomes 16 blanks,
        // then "Fire - 2TP".
        std::snprintf(szText, sizeof(szText), "%20.*s - %dTP", nName, pAbility->szName, nUseTP);
        // The row's texts are drawn as they are made, in the font's colour of the moment; the texts
        // made after the list keep the colour they would have had without it.
        const int32_t* pColor = m_pBtlDealer->CanAfford(nAbility) ? kRowTextColor : kDimRowTextColor;
        // Dimming is all that happens to a row that is too dear. It can still be chosen, and
        // OnAbilityMenu passes it on without looking at the cost, so the owner has to decide.
        pFonts->SetColor(pColor[0], pColor[1], pColor[2]);
        // The key carries the slot and not the row's place: slot 4 is always QXBM_ABILITY_ROW + 4,
        // even when slots 2 and 3 are empty.
        const intptr_t nKey = m_pAbilityMenuCommand->AddNamedItem(szText, kAbilityRowScreens[0], kAbilityRowScreens[1],
                                                                  -1, QXBM_ABILITY_ROW + nSlot, QXBUTTON_NORMAL);
        pFonts->RestoreColor(nColorBefore);
        const QXWListInfo* pInfo = m_pAbilityMenuCommand->FindInfo(nKey);
        ASSERT(pInfo != NULL);
        ASSERT(pInfo->pWindow != NULL);
        if (pInfo->pWindow->GetNameObj() == nullptr)
            RaiseAssertionFailedException("pInfo->pWindow->m_pVNameObj != NULL", __FILE__, __LINE__);
        // The normal, focus and push windows each have a name text of their own. All are moved
        // alike, so the name keeps its place when the row changes its look; the last two windows
        // may be missing.
        for (const QXFrame* pFrame :
             {static_cast<const QXFrame*>(pInfo->pWindow), static_cast<const QXFrame*>(pInfo->pWindow->m_pFocusWindow),
              static_cast<const QXFrame*>(pInfo->pWindow->m_pPushWindow)}) {
            if (pFrame != nullptr && pFrame->GetNameObj() != nullptr)
                pFrame->GetNameObj()->Move(kRowTextX, kRowTextY, 0.0f);
        }
        pInfo->pWindow->TransformTree();
        ++nRows;
    }
    // Closes the rows just added together with their list; ABILITY mode opens them through
    // OpenList. With no rows there is nothing new to close.
    if (nRows > 0) {
        m_pAbilityMenuCommand->CloseAll();
        ASSERT(m_pItemMenuCommand != NULL);
        m_pItemMenuCommand->CloseAll();
    }
}
