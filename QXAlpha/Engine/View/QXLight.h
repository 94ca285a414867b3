// The light manager of one game mode: the map's point lights, the renderer light slots given to
// the lights that are on, and the light set-up of each 3-D model with a distance fall-off. All
// light state is recorded in the render queue, never sent to the renderer directly; the queue
// packs the lights that are on into the renderer's lights at draw time.
#pragma once

#include <cstdint>
#include <vector>

#include "QXAlpha/Kernel/Base/QXObject.h"
#include "orvel/Math/ORVVector.h"

constexpr int32_t MAX_LIGHT_OBJECT = 64;

// One light as the field file stores it (76 bytes).
struct QXLightParam {
    float Diffuse[4];  // r, g, b, a
    float Specular[4];
    float fNear;      // full brightness up to here
    float fFar;       // no light from here on
    int32_t bEnable;  // 1 on
    int32_t nID;      // the name events use; not unique
    int32_t Reserved[3];
    float Position[4];  // x, y, z, w as the renderer's light position takes it
};
static_assert(sizeof(QXLightParam) == 76);

class QXLight : public QXObject {
public:
    QXLight();

    // Keeps a copy, off; a param that is enabled turns that very light on. Returns 1.
    int32_t AddLight(const QXLightParam& a_rParam);
    // The first light of that id in the order added; an unknown id ends the game. Without a free
    // slot a warning is shown and the light stays off; a light already on stays as it is.
    void TurnOn(int32_t a_nID);
    // Every light of that id that is on; an unknown id does nothing.
    void TurnOff(int32_t a_nID);
    // The first light of that id; 0 when there is none.
    int32_t IsOn(int32_t a_nID) const;
    void RemoveLight(int32_t a_nID);
    void RemoveAll();
    // The lowest free slot with the light's colours recorded, or -1 when all are taken.
    int32_t AllocSlot(const QXLightParam& a_rParam);
    void FreeSlot(int32_t a_nSlot);
    // Records lighting on, every light off, then the lights that reach a_rPosition with their
    // attenuation and position. Once per 3-D model per frame; allocates nothing.
    void Apply(const ORVVector3& a_rPosition);

    int32_t GetLightCount() const { return static_cast<int32_t>(m_Lights.size()); }

private:
    struct QXLightInfo {
        int32_t nSlot;  // 0 to 63, -1 when off
        QXLightParam Light;
    };

    void TurnOnInfo(QXLightInfo* pInfo);

    std::vector<QXLightInfo> m_Lights;  // in the order added
    int32_t m_bLightSlot[MAX_LIGHT_OBJECT];
};

// The current mode's light manager; set by the mode's dealer, valid while that mode runs.
extern QXLight* g_pLight;
