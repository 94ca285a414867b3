/*
 * Builds the field's menu windows and shows or hides them according to a mode. Init makes the
 * windows, and SetMenuMode then opens, closes and refocuses them. Messages from the child windows
 * come back through OnReceive, which sorts them by sender id to a handler for each screen. The
 * adventure handler passes chosen input codes on to the owner, while the system menu's handler
 * leads to the status, save, load and sound modes, back to the adventure mode, or out to another
 * job.
 */
#include "QXAlpha/Field/Menu/QXFldMenu.h"

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kAdventureScreen = 57;
constexpr int32_t kEventScreen = 55;
constexpr int32_t kSystemScreen = 16;
constexpr int32_t kSaveScreen = 112;
constexpr int32_t kLoadScreen = 109;
constexpr int32_t kSoundScreen = 130;
constexpr int32_t kStatusScreen = 57;
constexpr int32_t kStatusTabScreen = 16;
// The system menu's corner stands this far from the screen's bottom-right corner.
constexpr int32_t kSystemW = 197;
constexpr int32_t kSystemH = 195;
// Panel sizes the save, load and sound screens are centred by.
constexpr int32_t kFilePanelW = 250;
constexpr int32_t kFilePanelH = 405;
constexpr int32_t kSoundPanelW = 250;
constexpr int32_t kSoundPanelH = 200;
// The status screen is laid out for 640 x 480, centred and 30 pixels lower.
constexpr int32_t kStatusLayoutW = 640;
constexpr int32_t kStatusLayoutH = 480;
constexpr int32_t kStatusDrop = 30;
constexpr int32_t kStatusTabX = 510;
constexpr int32_t kStatusTabY = 130;
// The save, load and sound screens sit two depth levels in front.
constexpr int32_t kScreenLevel = -2;
constexpr int kHiddenTalkType = 61;
// The event's question and its yes/no box.
constexpr int32_t kChoiceScreen = 103;
constexpr int QXOID_CHOICE_BOX = 53;
constexpr int32_t kYesNoScreen = 115;
constexpr int32_t kYesNoW = 180;
constexpr int32_t kYesNoH = 80;
constexpr int QXOID_YESNO_BOX = 90;
constexpr int32_t kTitleJob = 51;
constexpr int32_t kTitleAtMenu = 2;

// The system menu's entries: normal and hover screens, key.
struct SystemEntry {
    int32_t nScreen;
    int32_t nHoverScreen;
    int nKey;
};
// The key is what the list hands back with QXWL_CHOSEN, and OnSystemMenu switches on it; an entry
// added here needs a case there.
constexpr SystemEntry kSystemEntries[] = {
    {121, 120, QXFM_KEY_STATUS}, {123, 122, QXFM_KEY_SAVE}, {125, 124, QXFM_KEY_LOAD},
    {127, 126, QXFM_KEY_SOUND},  {129, 128, QXFM_KEY_QUIT},
};

// The codes the adventure window hands on to the dealer.
bool IsAdventureCode(int32_t a_nCode)
{
    // Each code is a key, or a mouse button, plus a state, so states are let through one by one:
    // up and down pass both held and released, left and right only held.
    switch (a_nCode) {
    case QXKEY_ARROW_LEFT + QXKS_HELD:
    case QXKEY_ARROW_RIGHT + QXKS_HELD:
    case QXKEY_ARROW_UP + QXKS_HELD:
    case QXKEY_ARROW_UP + QXKS_RELEASED:
    case QXKEY_ARROW_DOWN + QXKS_HELD:
    case QXKEY_ARROW_DOWN + QXKS_RELEASED:
    case QXKEY_SPACE + QXKS_HELD:
    case QXKEY_D + QXKS_HELD:
    case QXKEY_TAB + QXKS_PRESSED:
    case QXMOUSE_LEFT + QXKS_HELD:
    case QXMOUSE_LEFT + QXKS_UP:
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

// The senders whose messages belong to the status screen and its panels.
bool IsStatusSender(int a_nID)
{
    // Ids 210 and 211, which show the counts, and the faces from 214 fall outside these ranges, so
    // OnReceive drops messages from them.
    return InRange(a_nID, 119, 134) || InRange(a_nID, 155, 158) || InRange(a_nID, 164, 170) ||
           InRange(a_nID, 185, 198) || InRange(a_nID, 201, 209) || a_nID == 212 || a_nID == 213 ||
           InRange(a_nID, 221, 234);
}

}  // namespace

// The region is relative to the frame's own corner, so one that covers the screen starts at minus
// the frame's position. Old regions are cleared first, since AddRegion alone would add to them.
void SetOnlyRegion(QXFrame* a_pFrame, int32_t a_nLeft, int32_t a_nTop, int32_t a_nRight, int32_t a_nBottom)
{
    a_pFrame->ClearRegions();
    const QXRect rect(a_nLeft, a_nTop, a_nRight, a_nBottom);
    a_pFrame->AddRegion(&rect);
}

// Makes no windows: the menu pointers stay null until Init, and SetMenuMode uses them without a
// test, so Init has to come first.
QXFldMenu::QXFldMenu(QXFldDealer* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWindow(-1, 0, 0, a_pOwner, a_pParent, a_ID),
      m_nMenuMode(QXFMM_NONE),
      m_pNoneMenu(nullptr),
      m_pAdventureMenu(nullptr),
      m_pEventMenu(nullptr),
      m_pSystemMenu(nullptr),
      m_pChoiceMenu(nullptr),
      m_pSaveMenu(nullptr),
      m_pLoadMenu(nullptr),
      m_pSoundMenu(nullptr),
      m_pConfirmBox(nullptr),
      m_pStatusMenu(nullptr),
      m_nStatusTab(QXFM_TAB_STATUS),
      m_nStatusMember(0),
      m_SpareElement{0, 0},
      m_ItemPage{0, 0, 0, 0, 0},
      m_pYesNoBox(nullptr),
      m_pDealer(a_pOwner)
{}

QXFldMenu::~QXFldMenu()
{
    delete m_pSaveMenu;
    delete m_pLoadMenu;
    delete m_pNoneMenu;
    delete m_pAdventureMenu;
    delete m_pSystemMenu;
    delete m_pEventMenu;
    // The window base frees the rest: the sound and status screens, a confirmation box.
}

void QXFldMenu::Init()
{
    const int32_t nW = g_CreateInfo.m_nWidth;
    const int32_t nH = g_CreateInfo.m_nHeight;

    m_pNoneMenu = new QXWindow(-1, 0, 0, this, this, QXFM_NONE);
    ASSERT(m_pNoneMenu != NULL);

    m_pAdventureMenu = new QXWindow(kAdventureScreen, 0, 0, this, this, QXFM_ADVENTURE);
    ASSERT(m_pAdventureMenu != NULL);
    m_pAdventureMenu->Disable();
    const QXRect screen(0, 0, nW, nH);
    m_pAdventureMenu->AddRegion(&screen);

    CreateSystemMenu(nW, nH);

    // The differing last arguments do not outlast Init: the SetMenuMode call at its end disables
    // the save, load and sound screens alike.
    m_pSaveMenu = CreateScreen(kSaveScreen, kFilePanelW, kFilePanelH, QXFM_SAVE, 0);
    m_pLoadMenu = CreateScreen(kLoadScreen, kFilePanelW, kFilePanelH, QXFM_LOAD, 1);
    m_pConfirmBox = nullptr;
    m_pSoundMenu = CreateScreen(kSoundScreen, kSoundPanelW, kSoundPanelH, QXFM_SOUND, 1);
    CreateSoundSliders();

    m_pEventMenu = new QXWindow(kEventScreen, 0, 0, this, this, QXFM_EVENT);
    ASSERT(m_pEventMenu != NULL);
    m_pEventMenu->Enable();

    // Never shown: it only has to stay in the tree. Silent when its short life ends.
    auto* pTalk =
        new QXTalkBox(-1, 0, -1, "T", 1, 1, kEventScreen, 0, 0, 200, 200, nullptr, m_pNoneMenu, kHiddenTalkType);
    pTalk->SetHideTime(-1);
    pTalk->DisableCloseSound();

    BuildStatusMenu();

    // Has to come last: this mode reaches into the none, adventure, system, save, load, sound and
    // status windows, all of which must exist by now.
    SetMenuMode(QXFMM_NONE);
}

QXWChoiceBox* QXFldMenu::OpenChoiceBox(const char* a_pQuestion)
{
    auto* pBox = new QXWChoiceBox(a_pQuestion, kChoiceScreen, 0, 0, this, this, QXOID_CHOICE_BOX);
    pBox->StandInFrontOf(this);
    m_pChoiceMenu = pBox;
    return pBox;
}

QXWYesNoBox* QXFldMenu::OpenYesNoBox()
{
    const int32_t nW = g_CreateInfo.m_nWidth;
    const int32_t nH = g_CreateInfo.m_nHeight;
    m_pYesNoBox = new QXWYesNoBox(kYesNoScreen, (nW - kYesNoW) / 2, (nH - kYesNoH) / 2, this, this, QXOID_YESNO_BOX);
    // The left and top are the box's position negated: on 640 x 480 the box stands at (230, 200)
    // and its region runs from (-230, -200) to (640, 480), so it covers the whole screen.
    SetOnlyRegion(m_pYesNoBox, (kYesNoW - nW) / 2, (kYesNoH - nH) / 2, nW, nH);
    m_pYesNoBox->StandInFrontOf(this);
    return m_pYesNoBox;
}

void QXFldMenu::CreateSystemMenu(int32_t a_nW, int32_t a_nH)
{
    m_pSystemMenu = new QXWList(kSystemScreen, a_nW - kSystemW, a_nH - kSystemH, this, this, QXFM_SYSTEM);
    ASSERT(m_pSystemMenu != NULL);
    for (const SystemEntry& entry : kSystemEntries)
        m_pSystemMenu->AddItem(entry.nScreen, entry.nHoverScreen, -1, entry.nKey, QXBUTTON_NORMAL);
    m_pSystemMenu->Disable();
    m_pSystemMenu->CloseAll();
    // From the screen's top-left corner past its bottom-right one: the list hears the mouse anywhere.
    SetOnlyRegion(m_pSystemMenu, kSystemW - a_nW, kSystemH - a_nH, a_nW, a_nH);
}

// Centres a panel and gives it a region over the whole screen. On 640 x 480 the 250 x 405 file
// panel lands at (195, 37), the spare 75 pixels of height halved and rounded down, with a region
// from (-195, -37) to (640, 480).
QXWindow* QXFldMenu::CreateScreen(int32_t a_nScreen, int32_t a_nPanelW, int32_t a_nPanelH, int a_ID, int32_t a_bEnabled)
{
    const int32_t nW = g_CreateInfo.m_nWidth;
    const int32_t nH = g_CreateInfo.m_nHeight;
    const int32_t nX = (nW - a_nPanelW) / 2;
    const int32_t nY = (nH - a_nPanelH) / 2;
    auto* pScreen = new QXWindow(a_nScreen, nX, nY, this, this, a_ID);
    if (a_bEnabled == 0)
        pScreen->Disable();
    SetOnlyRegion(pScreen, -nX, -nY, nW, nH);
    pScreen->MoveVisualPosition(0, 0, pScreen->GetDepthAt(kScreenLevel, 0));
    pScreen->TransformTree();
    return pScreen;
}

void QXFldMenu::CreateStatusMenu(int32_t a_nW, int32_t a_nH)
{
    // The screen and its tab list; the status screen's own build fills them.
    const int32_t nX = (a_nW - kStatusLayoutW) / 2;
    // At 640 x 480 the screen lands at (0, 30), at 800 x 600 at (80, 90).
    const int32_t nY = (a_nH - kStatusLayoutH) / 2 + kStatusDrop;
    m_pStatusMenu = new QXWindow(kStatusScreen, nX, nY, this, this, QXFM_STATUS);
    ASSERT(m_pStatusMenu != NULL);
    SetOnlyRegion(m_pStatusMenu, -nX, -nY, a_nW, a_nH);
    new QXWList(kStatusTabScreen, kStatusTabX, kStatusTabY, this, m_pStatusMenu, QXFM_STATUS_TABS);
    m_nStatusTab = QXFM_TAB_STATUS;
    m_nStatusMember = 0;
}

QXWList* QXFldMenu::GetStatusTabs() const
{
    // The tab list is not kept in a member, so it is looked up by id among the status screen's
    // children; null means there is none, and callers test for that.
    for (QXGameObj2* pChild = m_pStatusMenu->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
        if (pChild->m_ID == QXFM_STATUS_TABS)
            return dynamic_cast<QXWList*>(pChild);
    }
    return nullptr;
}

void QXFldMenu::CloseSystemMenu()
{
    m_pSystemMenu->CloseAll();
    m_pSystemMenu->Disable();
}

void QXFldMenu::CloseStatusMenu()
{
    if (QXWList* pTabs = GetStatusTabs())
        pTabs->CloseAll();
    m_pStatusMenu->Disable();
}

void QXFldMenu::DisableScreens()
{
    m_pSaveMenu->Disable();
    m_pLoadMenu->Disable();
    m_pSoundMenu->Disable();
}

// Save, load, sound and status close only the system menu: when OnSystemMenu opens them, the
// system mode has already disabled the adventure window. The adventure mode is the way back and
// closes all of these screens again.
void QXFldMenu::SetMenuMode(int32_t a_nMode)
{
    switch (a_nMode) {
    case QXFMM_NONE:
        CloseSystemMenu();
        m_pAdventureMenu->Disable();
        DisableScreens();
        CloseStatusMenu();
        m_pNoneMenu->SetFocus();
        break;
    case QXFMM_ADVENTURE:
        CloseSystemMenu();
        DisableScreens();
        CloseStatusMenu();
        m_pAdventureMenu->SetFocus();
        break;
    case QXFMM_EVENT:
        CloseSystemMenu();
        m_pAdventureMenu->Disable();
        DisableScreens();
        // Events take the input through their own exclusive boxes: no menu window keeps the focus.
        if (m_pNoneMenu->IsInFocusList() != 0 && g_pWindowSystem != nullptr)
            g_pWindowSystem->KillFocus(m_pNoneMenu);
        break;
    case QXFMM_SYSTEM:
        m_pAdventureMenu->Disable();
        m_pSystemMenu->OpenAll();
        m_pSystemMenu->Enable();
        break;
    case QXFMM_SAVE:
        CloseSystemMenu();
        m_pSaveMenu->Enable();
        break;
    case QXFMM_LOAD:
        CloseSystemMenu();
        m_pLoadMenu->Enable();
        break;
    case QXFMM_SOUND:
        CloseSystemMenu();
        m_pSoundMenu->Enable();
        break;
    case QXFMM_STATUS:
        CloseSystemMenu();
        if (QXWList* pTabs = GetStatusTabs())
            pTabs->OpenAll();
        RebuildPartyWindows();
        m_pStatusMenu->Enable();
        // Plays the part of a tab choice so that the remembered tab is handled like a clicked one.
        // The handler has to accept a null sender, and m_nMenuMode still holds the previous mode
        // during this call.
        OnStatusMenu(nullptr, QXWL_CHOSEN, m_nStatusTab, 0);
        break;
    default:
        break;
    }
    // Stored even for a mode the switch does not know; in that case no window changes.
    m_nMenuMode = a_nMode;
}

int QXFldMenu::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_pFrom == nullptr)
        return 0;
    // The window system's focus and exclusive codes still concern the menu window itself.
    if (a_pFrom->m_ID == QXWINDOWSYSTEM_ID)
        return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
    // Answers for the yes/no box are caught ahead of the id ranges and handed on with their full
    // arguments. This pointer decides whether the box is called, so it has to be null once the box
    // is gone.
    if (m_pYesNoBox != nullptr && (a_pFrom->m_ID == QXFM_YES || a_pFrom->m_ID == QXFM_NO)) {
        m_pYesNoBox->OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
        return 0;
    }
    // The screens' messages carry keys and counts, never addresses.
    const auto nA = static_cast<int32_t>(a_nA);
    const auto nB = static_cast<int32_t>(a_nB);
    const int nSender = a_pFrom->m_ID;
    // Single ids are tried first, then the ranges of the save, load and sound screens: sender 100
    // goes to OnLoadMenu. A sender that matches nothing is dropped.
    if (nSender == QXFM_ADVENTURE) {
        OnAdventureMenu(a_pFrom, a_nCode, nA, nB);
    } else if (nSender == QXFM_EVENT) {
        OnEventMenu(a_pFrom, a_nCode, nA, nB);
    } else if (nSender == QXFM_SYSTEM) {
        OnSystemMenu(a_pFrom, a_nCode, nA, nB);
    } else if (InRange(nSender, 78, 92)) {
        OnSaveMenu(a_pFrom, a_nCode, nA, nB);
    } else if (InRange(nSender, 93, 107)) {
        OnLoadMenu(a_pFrom, a_nCode, nA, nB);
    } else if (InRange(nSender, 108, 111)) {
        OnSoundMenu(a_pFrom, a_nCode, nA, nB);
    } else if (IsStatusSender(nSender)) {
        OnStatusMenu(a_pFrom, a_nCode, nA, nB);
    }
    return 0;
}

int32_t QXFldMenu::OnAdventureMenu(QXGameObj2*, int32_t a_nCode, int32_t, int32_t)
{
    // Only the code travels on; the message's two arguments are replaced with 0.
    if (IsAdventureCode(a_nCode))
        NotifyOwner(a_nCode, 0, 0);
    return 0;
}

int32_t QXFldMenu::OnSystemMenu(QXGameObj2*, int32_t a_nCode, int32_t a_nA, int32_t)
{
    // Releasing the right button and cancelling the list both lead back to the adventure mode, not
    // to the none mode.
    if (a_nCode == QXMOUSE_RIGHT + QXKS_RELEASED || a_nCode == QXWL_CANCELLED) {
        SetMenuMode(QXFMM_ADVENTURE);
        return 0;
    }
    if (a_nCode != QXWL_CHOSEN)
        return 0;
    switch (a_nA) {
    case QXFM_KEY_STATUS:
        SetMenuMode(QXFMM_STATUS);
        // Comes after SetMenuMode, which opens the tab list; selecting the remembered tab keeps
        // the list in step with the panel.
        if (QXWList* pTabs = GetStatusTabs())
            pTabs->Select(m_nStatusTab);
        break;
    case QXFM_KEY_SAVE:
        // Filled before the mode change, so that the list is ready when the screen is enabled.
        FillSaveList();
        SetMenuMode(QXFMM_SAVE);
        break;
    case QXFM_KEY_LOAD:
        FillLoadList();
        SetMenuMode(QXFMM_LOAD);
        break;
    case QXFM_KEY_SOUND:
        SetMenuMode(QXFMM_SOUND);
        break;
    case QXFM_KEY_QUIT:
        // The dealer's Exit runs before the next job is set; without a dealer the job is still
        // changed.
        if (m_pDealer != nullptr)
            m_pDealer->Exit();
        g_JobManager.SetNextJob(kTitleJob, kTitleAtMenu);
        break;
    default:
        break;
    }
    return 0;
}

int32_t QXFldMenu::OnEventMenu(QXGameObj2*, int32_t, int32_t, int32_t)
{
    // Messages sent by the event window end here without effect.
    return 0;
}
