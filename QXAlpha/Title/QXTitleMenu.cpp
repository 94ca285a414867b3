/*
 * Turns clicks on the title's buttons and save rows into scene states and requests for the field
 * job. Buttons and rows name the menu as their owner, so their events arrive in OnReceive, which
 * passes those of the slot list and confirm window on to OnSlotListEvent. SetState changes the
 * scene's state and starts the matching fade; the scene's own tick waits for that fade and moves
 * on. A load uses the record kept by ReadSlotHeader, so a slot must have been read before LoadSlot
 * is called for it.
 */
#include "QXAlpha/Title/QXTitleMenu.h"

#include <memory>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Title/QXTitleScene.h"
#include "platform/pivrel/Exception.h"

// Set when a row is clicked and read when the confirm window is accepted, so it carries the choice
// between the two events.
int32_t g_nTitleSlot = 0;

namespace {

constexpr int32_t kFieldJob = 31;
constexpr int32_t kFadeOutFrames = 20;
constexpr int32_t kMenuFadeInFrames = 30;  // back from the slot list

// Screens and places of the menu and its windows.
constexpr int32_t kSlotListScreen = 109;
constexpr int32_t kSlotItemScreen = 114;
constexpr int32_t kSlotItemHoverScreen = 113;
constexpr int32_t kConfirmScreen = 115;

struct TitleButton {
    int ID;
    int32_t nScreen;
    int32_t nHoverScreen;
};
// In the order of the rows on screen; Create pairs each entry by index with the member that holds
// its button.
constexpr TitleButton kButtons[4] = {
    {QXOID_TITLE_START, 225, 224},
    {QXOID_TITLE_LOAD, 227, 226},
    {QXOID_TITLE_CONTINUE, 229, 228},
    {QXOID_TITLE_EXIT, 231, 230},
};

bool IsSlotEvent(int a_ID)
{
    // One range test covers the list (93), its rows (from 94) and the confirm window with its
    // buttons (105 to 107), so the ids in between must stay free of other uses.
    return a_ID >= QXOID_TITLE_SLOT_LIST && a_ID <= QXOID_TITLE_CONFIRM_CANCEL;
}

bool IsSlotItem(int a_ID)
{
    return a_ID >= QXOID_TITLE_SLOT_ITEM && a_ID < QXOID_TITLE_SLOT_ITEM + QX_SAVE_SLOT_COUNT;
}

// A hit region over the whole screen for a window standing at (x, y).
void AddScreenRegion(QXWindow* a_pWindow, int32_t a_nX, int32_t a_nY)
{
    // In the window's own coordinates: the slot list at (275, 97) on an 800 x 600 screen gets the
    // edges -275, -97, 525 and 503.
    const QXRect rect(-a_nX, -a_nY, g_CreateInfo.m_nWidth - a_nX, g_CreateInfo.m_nHeight - a_nY);
    a_pWindow->AddRegion(&rect);
}

void RequestField(int32_t a_nFieldID, int32_t a_nKind, int32_t a_nValue,
                  std::shared_ptr<const QXSaveRecord> a_pSave = nullptr)
{
    // The parameter's ownership passes to the job manager. This only names the next job; the title
    // goes on until its scene finishes, so a fade can still play after the request.
    auto pParam = std::make_unique<QXFieldParam>();
    pParam->nKind = a_nKind;
    pParam->nValue = a_nValue;
    pParam->pSave = std::move(a_pSave);
    g_JobManager.SetNextJob(kFieldJob, a_nFieldID, std::move(pParam));
}

}  // namespace

QXTitleMenu::QXTitleMenu(QXTitleScene* a_pScene)
    : QXWindow(-1, 0, 0, a_pScene, g_pWindowSystem, QXOID_TITLE_MENU),
      m_pStartGame(nullptr),
      m_pLoadGame(nullptr),
      m_pContinue(nullptr),
      m_pExit(nullptr),
      m_pSlotList(nullptr),
      m_pConfirm(nullptr),
      m_pScene(a_pScene)
{
    // Until a slot is read it counts as empty and names no field.
    for (int32_t i = 0; i < QX_SAVE_SLOT_COUNT; ++i) {
        m_bSlotEmpty[i] = 1;
        m_nSlotFieldID[i] = -1;
    }
}

QXTitleMenu::~QXTitleMenu() = default;

void QXTitleMenu::Create()
{
    ASSERT(m_pStartGame == NULL);
    ASSERT(m_pContinue == NULL);
    ASSERT(m_pExit == NULL);
    const QXTitleLayout layout = GetTitleLayout();
    // Wide rows start 362, 397, 432 and 467 below the layout's origin, narrow ones 292, 322, 352
    // and 382.
    const int32_t nX = layout.Origin.x + (layout.bWide ? 342 : 261);
    const int32_t nFirstY = layout.Origin.y + (layout.bWide ? 362 : 292);
    const int32_t nSpacing = layout.bWide ? 35 : 30;
    QXButton** const ppButtons[4] = {&m_pStartGame, &m_pLoadGame, &m_pContinue, &m_pExit};
    for (int nRow = 0; nRow < 4; ++nRow) {
        const TitleButton& button = kButtons[nRow];
        *ppButtons[nRow] = new QXButton(button.nScreen, button.nHoverScreen, -1, nX, nFirstY + nRow * nSpacing, this,
                                        this, button.ID, QXBUTTON_NORMAL);
    }
}

QXButton* QXTitleMenu::GetButton(int a_ID) const
{
    for (QXButton* pButton : {m_pStartGame, m_pLoadGame, m_pContinue, m_pExit})
        if (pButton != nullptr && pButton->m_ID == a_ID)
            return pButton;
    return nullptr;
}

void QXTitleMenu::SetDisableTimeTree(int32_t a_nFrames)
{
    QXWindow::SetDisableTimeTree(a_nFrames);
    for (QXButton* pButton : {m_pStartGame, m_pLoadGame, m_pContinue, m_pExit})
        if (pButton != nullptr)
            pButton->SetDisableTimeTree(a_nFrames);
}

void QXTitleMenu::CreateSlotList()
{
    const int32_t nX = (g_CreateInfo.m_nWidth - 250) / 2;
    const int32_t nY = (g_CreateInfo.m_nHeight - 405) / 2;
    m_pSlotList = new QXWindow(kSlotListScreen, nX, nY, this, this, QXOID_TITLE_SLOT_LIST);
    m_pSlotList->ClearRegions();
    AddScreenRegion(m_pSlotList, nX, nY);
    m_pSlotList->Disable();
    m_pConfirm = nullptr;
}

std::string QXTitleMenu::ReadSlotHeader(int32_t a_nSlot)
{
    ASSERT(a_nSlot >= 0 && a_nSlot < QX_SAVE_SLOT_COUNT);
    // The record, the field and the empty mark are replaced together, so they describe the same
    // read of the file.
    m_Slot[a_nSlot] = QXSaveFile::ReadSlot(a_nSlot);
    const QXSlotSave& rSlot = m_Slot[a_nSlot];
    // A file that does not check is listed with its mark; no field is taken from it. A slot where
    // nothing can be read holds no save: it is listed with its mark but cannot be loaded.
    m_nSlotFieldID[a_nSlot] = rSlot.State == QXSAVE_GOOD ? rSlot.Header.FieldID : -1;
    m_bSlotEmpty[a_nSlot] = QXSaveFile::IsLoadable(rSlot.State) ? 0 : 1;
    return QXSaveFile::FormatSlotText(rSlot.State, rSlot.Header);
}

void QXTitleMenu::FillSlotList()
{
    ASSERT(m_pSlotList != NULL);
    // The rows are children of the list and go here. The confirm window is a child of the menu and
    // is not touched.
    m_pSlotList->DeleteChildren();
    for (int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot) {
        const std::string strText = ReadSlotHeader(nSlot);
        // A slot whose text equals that of no header at all gets no row, so rows can have gaps;
        // each keeps the place and id of its slot.
        if (strText == QXSaveFile::FormatSlotText(nullptr))
            continue;
        // The id carries the slot: slot 2 gets 94 + 2 = 96, and OnSlotListEvent subtracts the base
        // again. A row that cannot be loaded has no hover picture.
        new QXButton(strText.c_str(), kSlotItemScreen, m_bSlotEmpty[nSlot] ? -1 : kSlotItemHoverScreen, -1, 25,
                     QXSaveSlotRowY(nSlot), this, m_pSlotList, QXOID_TITLE_SLOT_ITEM + nSlot, QXBUTTON_NORMAL);
    }
}

void QXTitleMenu::OpenSlotList()
{
    Disable();
    FillSlotList();
    m_pSlotList->Enable();
}

void QXTitleMenu::SetState(int32_t a_nState)
{
    // The scene's state is set first, because a case below may replace it with another.
    m_pScene->SetState(a_nState);
    switch (a_nState) {
    case QXTS_FADE_IN:
        Enable();
        m_pSlotList->Disable();
        m_pScene->StartFadeIn(kMenuFadeInFrames);
        break;
    case QXTS_NEW_GAME:
    case QXTS_SLOT_FADE:
    case QXTS_LEAVE_FADE:
        // The scene leaves these states once the curtain is done. It is parked with a disable time
        // of -1 between uses, so it must be set to 0 here to run.
        m_pScene->GetCurtain()->Play(kFadeOutFrames, 0);
        m_pScene->GetCurtain()->SetDisableTime(0);
        break;
    case QXTS_CONTINUE:
        // Read afresh, because the slot list may not have been opened yet and LoadSlot relies on
        // what was last read.
        ReadSlotHeader(0);
        // Without a save to continue from, the menu goes back to waiting and no fade starts.
        if (m_bSlotEmpty[0]) {
            m_pScene->SetState(QXTS_IDLE);
            break;
        }
        LoadSlot(0);
        SetState(QXTS_LEAVE_FADE);
        break;
    default:
        break;
    }
}

int QXTitleMenu::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    // Focus and exclusive changes from the window system keep the window's own bookkeeping.
    if (a_nCode >= QXWS_FOCUS && a_nCode <= QXWS_ENDEXCLUSIVE)
        return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
    // States numbered below QXTS_IDLE take no clicks, which keeps the player from choosing before
    // the opening fade has ended.
    if (m_pScene->GetState() < QXTS_IDLE || a_pFrom == nullptr)
        return 0;
    if (IsSlotEvent(a_pFrom->m_ID))
        return OnSlotListEvent(a_pFrom, a_nCode, static_cast<int32_t>(a_nA), static_cast<int32_t>(a_nB));
    if (a_nCode != QXMOUSE_LEFT + QXKS_RELEASED)
        return 0;
    switch (a_pFrom->m_ID) {
    case QXOID_TITLE_START:
        new QXVSndOnceObj(QX_TITLE_CLICK_SOUND, 1, -1, GetVObject(), QXOID_SND_ONCE);
        // The field is requested at once, but the job changes only after the fade has ended and
        // the scene has finished.
        RequestField(QX_NEW_GAME_FIELD, QXFPK_ENTER, 0);
        SetState(QXTS_NEW_GAME);
        break;
    case QXOID_TITLE_LOAD:
        SetState(QXTS_SLOT_FADE);
        break;
    case QXOID_TITLE_CONTINUE:
        SetState(QXTS_CONTINUE);
        break;
    case QXOID_TITLE_EXIT:
        // No next job is requested on this path; the scene just fades and finishes.
        SetState(QXTS_LEAVE_FADE);
        break;
    default:
        break;
    }
    return 0;
}

int QXTitleMenu::OnSlotListEvent(QXGameObj2* a_pFrom, int a_nCode, int /*a_nA*/, int /*a_nB*/)
{
    const int nID = a_pFrom->m_ID;
    if (a_nCode == QXMOUSE_LEFT + QXKS_RELEASED) {
        if (IsSlotItem(nID)) {
            if (m_bSlotEmpty[nID - QXOID_TITLE_SLOT_ITEM])
                return 0;
            // The row is told directly that the mouse has left, before a confirm window with a
            // region over the whole screen opens above it.
            static_cast<QXWindow*>(a_pFrom)->OnMouseLeave();
            g_nTitleSlot = nID - QXOID_TITLE_SLOT_ITEM;
            OpenConfirm();
        } else if (nID == QXOID_TITLE_CONFIRM_OK) {
            LoadSlot(g_nTitleSlot);
            // Goes straight to leaving without another fade, as the curtain already played on the
            // way to the slot list.
            SetState(QXTS_LEAVE);
        } else if (nID == QXOID_TITLE_CONFIRM_CANCEL && m_pConfirm != nullptr) {
            // Only disabled, because the sender is a button inside this window and deleting the
            // window would destroy it during its own event. OpenConfirm or the right click deletes
            // it later.
            m_pConfirm->Disable();
        }
    } else if (a_nCode == QXMOUSE_RIGHT + QXKS_RELEASED && (nID == QXOID_TITLE_SLOT_LIST || IsSlotItem(nID))) {
        // Here the sender is the list or a row, neither of which belongs to the confirm window, so
        // that window can be deleted at once.
        m_pSlotList->Disable();
        DeleteConfirm();
        SetState(QXTS_FADE_IN);
    }
    return 0;
}

void QXTitleMenu::DeleteConfirm()
{
    delete m_pConfirm;
    // Cleared so that a second call deletes nothing and GetConfirm does not return a dead window.
    m_pConfirm = nullptr;
}

void QXTitleMenu::OpenConfirm()
{
    // A cancelled confirm window still exists in its disabled state, so it goes before its
    // successor is created.
    DeleteConfirm();
    const int32_t nX = (g_CreateInfo.m_nWidth - 180) / 2;
    const int32_t nY = (g_CreateInfo.m_nHeight - 80) / 2;
    m_pConfirm = new QXWindow(kConfirmScreen, nX, nY, this, this, QXOID_TITLE_CONFIRM);
    m_pConfirm->ClearRegions();
    AddScreenRegion(m_pConfirm, nX, nY);
    m_pConfirm->SetVisualPosition(static_cast<float>(nX), static_cast<float>(nY), GetDepthAt(GetLevel() - 1, -20));
    new QXButton(117, 116, -1, 22, 50, this, m_pConfirm, QXOID_TITLE_CONFIRM_OK, QXBUTTON_NORMAL);
    new QXButton(119, 118, -1, 100, 50, this, m_pConfirm, QXOID_TITLE_CONFIRM_CANCEL, QXBUTTON_NORMAL);
    m_pConfirm->StandInFrontOf(this);
}

void QXTitleMenu::LoadSlot(int32_t a_nSlot)
{
    // The save as the list read it is the one the field takes; one that did not check ends the
    // game, naming it.
    const std::shared_ptr<const QXSaveRecord> pSave = QXSaveFile::ForLoad(a_nSlot, m_Slot[a_nSlot]);
    // The record is shared with the job's parameter, so it stays alive after the menu and its
    // slots are destroyed.
    RequestField(pSave->Game.FieldID, QXFPK_LOAD, a_nSlot, pSave);
}
