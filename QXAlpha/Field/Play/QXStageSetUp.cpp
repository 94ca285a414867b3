/*
 * Prepares a stage's sound volumes, fixed-camera zones, fog and event fades. Fog passes through
 * three steps: QXApplyStageFog picks on or off from the file's density, QXSetFog loads the colour
 * and writes the renderer's state, and QXFogOf derives the numbers. Nothing is stored here:
 * results go into the global sound system, the renderer, the observer passed in or the returned
 * struct. The globals must therefore exist before these functions are called.
 */
#include "QXAlpha/Field/Play/QXStageSetUp.h"

#include <utility>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Transitions/QXTransition.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

// Game values: the music, voice and effect volumes used while the player has set none.
constexpr int32_t kValueBgmVolume = 39;
constexpr int32_t kValueVoiceVolume = 40;
constexpr int32_t kValueEffectVolume = 41;

}  // namespace

void QXApplyDefaultVolumes()
{
    QXSoundSystem* pSound = g_pSoundSystem;
    // Only a negative volume counts as unset, so a chosen volume of 0 is kept as silence.
    if (pSound->GetBgmVolume() < 0)
        pSound->SetBgmVolume(g_pDM->GetValue(kValueBgmVolume));
    if (pSound->GetVoiceVolume() < 0)
        pSound->SetVoiceVolume(g_pDM->GetValue(kValueVoiceVolume));
    if (pSound->GetEffectVolume() < 0)
        pSound->SetEffectVolume(g_pDM->GetValue(kValueEffectVolume));
    pSound->SetMasterVolume(pSound->GetMaxVolume());
    // The current volumes are read back from the sound system, so these lines must stay below the
    // three checks or a negative volume would be passed on.
    pSound->SetBgmCurrent(pSound->GetBgmVolume());
    pSound->SetVoiceCurrent(pSound->GetVoiceVolume());
    pSound->SetEffectCurrent(pSound->GetEffectVolume());
}

void QXCreateStageCCTVs(QXObserver* a_pObserver, const QXFldInfo& a_rInfo)
{
    for (int32_t i = 0; i < a_rInfo.nCCTV; ++i) {
        const QXFldCCTV& rRecord = a_rInfo.pCCTV[i];
        QXCCTVInfo info;
        info.nKey = rRecord.Key;
        info.vCamera = rRecord.Camera;
        info.nSpeedLevel = rRecord.WordA;
        // The record holds this distance in tens: a CornerScale of 12 gives 120.
        info.fKeepDistance = static_cast<float>(rRecord.CornerScale) * 10.0f;
        info.bSmooth = rRecord.WordB;
        a_pObserver->CreateCCTV(info, rRecord.Corner);
    }
}

QXFldFog QXFogOf(int32_t a_nFogDensity)
{
    // Density 20, for example, gives density 0.005, start 40 and end 1000.
    ASSERT(a_nFogDensity >= 0 && a_nFogDensity < 40);
    const auto d = static_cast<float>(a_nFogDensity);
    return {d * 0.00025f, d * 2.0f, d * 50.0f};
}

void QXSetFog(int32_t a_nColorTable, int32_t a_nFogDensity)
{
    const QXFldFog fog = QXFogOf(a_nFogDensity);
    QXWinDiData colors;
    colors.Load(a_nColorTable);
    const ORVVector3 vColor = colors.GetColor(0);
    const float fColor[4] = {vColor.x, vColor.y, vColor.z, 0.2f};
    gOrvel->orvFogf(GL_FOG_DENSITY, fog.fDensity);
    gOrvel->orvFogi(GL_FOG_MODE, GL_EXP);
    gOrvel->orvFogfv(GL_FOG_COLOR, fColor);
    gOrvel->orvHint(GL_FOG_HINT, GL_NICEST);
    // Under OpenGL's rules GL_EXP mode uses the density alone; the start and end distances count
    // only in GL_LINEAR mode.
    gOrvel->orvFogf(GL_FOG_START, fog.fStart);
    gOrvel->orvFogf(GL_FOG_END, fog.fEnd);
    gOrvel->orvEnable(GL_FOG);
}

void QXApplyStageFog(const QXFldInfo& a_rInfo)
{
    // The early return keeps a negative density from reaching the assertion in QXFogOf. Density 0
    // still goes on and enables fog.
    if (a_rInfo.FogDensity < 0) {
        gOrvel->orvDisable(GL_FOG);
        return;
    }
    QXSetFog(a_rInfo.FogColor, a_rInfo.FogDensity);
}

QXEventCurtains QXCreateEventCurtains(QXGameObj2* a_pParent)
{
    QXEventCurtains curtains{};
    // All four share one ID, so a search by ID cannot tell them apart; the returned struct does.
    curtains.pFadeIn = new QXFadeInCurtain(a_pParent, QXOID_FADE_CURTAIN);
    curtains.pFadeOut = new QXFadeOutCurtain(a_pParent, QXOID_FADE_CURTAIN);
    curtains.pFadeInCurtain = new QXFadeInCurtain(a_pParent, QXOID_FADE_CURTAIN);
    curtains.pFadeOutCurtain = new QXFadeOutCurtain(a_pParent, QXOID_FADE_CURTAIN);
    const std::pair<QXFadeCurtain*, int32_t> placed[] = {{curtains.pFadeIn, -20},
                                                         {curtains.pFadeOut, -19},
                                                         {curtains.pFadeInCurtain, -4},
                                                         {curtains.pFadeOutCurtain, -3}};
    for (const auto& [pCurtain, nDepth] : placed) {
        ASSERT(pCurtain != NULL);
        pCurtain->SetDepthBase(nDepth);
        pCurtain->UpdateVisualPosition();
        pCurtain->SetHideTime(-1);
    }
    g_pWindowSystem->TransformTree();
    return curtains;
}
