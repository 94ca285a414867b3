/*
 * Looks the running battle up afresh on every call and keeps nothing between ticks, so without a
 * battle job the answers are null, false or -1. The other queries all go through RunningBattle.
 */
#include "tests/QXAlpha/Battle/Demo/BattleDemoSupport.h"

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"

QXBtlDealer* RunningBattle()
{
    QXBattle* pBattle = FindRunningJob<QXBattle>();
    return pBattle != nullptr ? pBattle->GetDealer() : nullptr;
}

bool MemberAwaitsInput()
{
    const QXBtlDealer* pDealer = RunningBattle();
    // The player state alone is not enough: at step 0 the turn has yet to take the input, which it
    // has at step 1.
    return pDealer != nullptr && pDealer->GetState() == QXBS_PLAYER && pDealer->GetStep() == 1 &&
           pDealer->GetMenu() != nullptr && pDealer->GetMenu()->GetMode() == QXBMENU_STEER &&
           !pDealer->HasPendingState() && pDealer->GetCurActor() != nullptr && pDealer->GetCurActor()->IsPlayer() &&
           pDealer->IsComboActive() == 0 && pDealer->IsApocalypseActive() == 0;
}

int32_t MenuMode()
{
    const QXBtlDealer* pDealer = RunningBattle();
    return pDealer != nullptr && pDealer->GetMenu() != nullptr ? pDealer->GetMenu()->GetMode() : -1;
}

int32_t SelectedRow(int32_t a_nMode)
{
    const QXBtlDealer* pDealer = RunningBattle();
    // For a mode of the menu's own, a match also means the menu exists, since MenuMode gives -1
    // without one.
    if (pDealer == nullptr || MenuMode() != a_nMode)
        return -1;
    const QXBtlMenu* pMenu = pDealer->GetMenu();
    // Any mode but QXBMENU_COMMAND reads the ability list. The cast gives both branches one
    // pointer type.
    const QXWList* pList =
        a_nMode == QXBMENU_COMMAND ? static_cast<const QXWList*>(pMenu->m_pMenuCommand) : pMenu->m_pAbilityMenuCommand;
    return pList != nullptr ? pList->GetSelectedId() : -1;
}
