// The sound options of the field menu: three sliders (music, effects, voices), each a track the
// player clicks and a marker whose place shows the user volume. The volumes live in the sound
// system, which hands them to the settings record when the game shuts down.
#include <algorithm>

#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kTrackScreen = 114;
constexpr int32_t kTrackHoverScreen = 132;
constexpr int32_t kMarkerScreen = 131;
constexpr int32_t kTrackX = 20;
// A marker stands at the volume plus this; a click counts from 7 pixels further right.
constexpr int32_t kMarkerBase = 100;
constexpr int32_t kClickOffset = 7;
constexpr int32_t kMaxVolume = 100;
constexpr int kRows = 3;
constexpr int32_t kRowY[kRows] = {68, 93, 118};
// The music channel whose music follows the row's volume, or -1.
constexpr int32_t kMusicChannel[kRows] = {0, 1, -1};

int32_t ClampVolume(int32_t a_nVolume)
{
    return std::clamp(a_nVolume, 0, kMaxVolume);
}

int32_t UserVolume(int a_nRow)
{
    switch (a_nRow) {
    case 0:
        return g_pSoundSystem->GetBgmVolume();
    case 1:
        return g_pSoundSystem->GetEffectVolume();
    default:
        return g_pSoundSystem->GetVoiceVolume();
    }
}

void SetUserVolume(int a_nRow, int32_t a_nVolume)
{
    switch (a_nRow) {
    case 0:
        g_pSoundSystem->SetBgmVolume(a_nVolume);
        break;
    case 1:
        g_pSoundSystem->SetEffectVolume(a_nVolume);
        break;
    default:
        g_pSoundSystem->SetVoiceVolume(a_nVolume);
        break;
    }
}

}  // namespace

void QXFldMenu::CreateSoundSliders()
{
    ASSERT(g_pSoundSystem != NULL);
    for (int nRow = 0; nRow < kRows; ++nRow) {
        new QXButton(kTrackScreen, kTrackHoverScreen, -1, kTrackX, kRowY[nRow], this, m_pSoundMenu,
                     QXFM_SOUND_TRACK + nRow, QXBUTTON_NORMAL);
        // A volume not set yet (below 0) shows at the left end.
        new QXWindow(kMarkerScreen, ClampVolume(UserVolume(nRow)) + kMarkerBase, kRowY[nRow], nullptr, m_pSoundMenu,
                     QXFM_SOUND_MARKER + nRow);
    }
}

int32_t QXFldMenu::OnSoundMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t, int32_t)
{
    if (a_nCode == QXMOUSE_RIGHT + QXKS_RELEASED) {
        SetMenuMode(QXFMM_ADVENTURE);
        return 0;
    }
    if (a_nCode != QXMOUSE_LEFT + QXKS_PRESSED || a_pFrom == nullptr)
        return 0;
    const int nRow = a_pFrom->m_ID - QXFM_SOUND_TRACK;
    if (nRow < 0 || nRow >= kRows)
        return 0;

    // The screen's x as it stands now: its visual place without the screen definition's offset.
    const float fScreenX = m_pSoundMenu->GetVisualPosition().x - static_cast<float>(m_pSoundMenu->GetOffsetX());
    const POINT cursor = GetCursorPosition();
    const float fValue = static_cast<float>(cursor.x - kClickOffset) - fScreenX - static_cast<float>(kMarkerBase);
    // Truncated toward zero, then kept to 0 to 100 (clamped first so that no value is out of range).
    const auto nValue = static_cast<int32_t>(std::clamp(fValue, 0.0f, static_cast<float>(kMaxVolume)));

    SetUserVolume(nRow, nValue);
    // Playing music takes the new user volume at its own percent.
    const int32_t nChannel = kMusicChannel[nRow];
    if (nChannel >= 0 && g_pMM != nullptr && g_pMM->IsUsed(nChannel) != 0)
        g_pMM->GetMusic(nChannel)->SetVolume(g_pSoundSystem->GetBgmCurrent());

    if (auto* pMarker = dynamic_cast<QXWindow*>(m_pSoundMenu->FindChild(QXFM_SOUND_MARKER + nRow)))
        PlaceWindow(pMarker, nValue + kMarkerBase, kRowY[nRow]);
    return 0;
}
