// What the field and the battle set up alike: the sound volumes the player has not chosen, the
// camera zones of a field file's fixed cameras, and the fog of a field file.
#pragma once

#include <cstdint>

class QXFadeInCurtain;
class QXFadeOutCurtain;
class QXGameObj2;
class QXObserver;
struct QXFldInfo;

// The four full-screen panels of the event scripts' fades.
struct QXEventCurtains {
    QXFadeInCurtain* pFadeIn;
    QXFadeOutCurtain* pFadeOut;
    QXFadeInCurtain* pFadeInCurtain;
    QXFadeOutCurtain* pFadeOutCurtain;
};

struct QXFldFog {
    float fDensity;
    float fStart;
    float fEnd;
};

// A music, voice or effect volume below 0 takes the game's default (values 39, 40, 41); then the
// master volume and the current volumes are applied to the sound system.
void QXApplyDefaultVolumes();
// One camera zone for each fixed-camera record of the file.
void QXCreateStageCCTVs(QXObserver* a_pObserver, const QXFldInfo& a_rInfo);
// The fog of a density in 0 to 39 (an assertion otherwise): density d * 0.00025, start d * 2 and
// end d * 50.
QXFldFog QXFogOf(int32_t a_nFogDensity);
// Fog on the renderer: the colour table's first colour at alpha 0.2 and the density's distances.
void QXSetFog(int32_t a_nColorTable, int32_t a_nFogDensity);
// The file's fog: off for a density below 0, else QXSetFog.
void QXApplyStageFog(const QXFldInfo& a_rInfo);
// The fades under the window, at depths -20, -19, -4 and -3, placed and hidden; then the window
// system's tree is transformed.
QXEventCurtains QXCreateEventCurtains(QXGameObj2* a_pParent);
