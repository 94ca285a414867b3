#include "QXAlpha/Engine/View/QXLight.h"

#include <algorithm>
#include <cmath>

#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Types.h"

QXLight* g_pLight = nullptr;

QXLight::QXLight() : m_bLightSlot{} {}

int32_t QXLight::AddLight(const QXLightParam& a_rParam)
{
    // The copy starts off; an enabled light is turned on by itself, not by its id, so that a light
    // sharing the id of an earlier one cannot be left marked on without a slot.
    m_Lights.push_back({-1, a_rParam});
    QXLightInfo* pInfo = &m_Lights.back();
    pInfo->Light.bEnable = 0;
    if (a_rParam.bEnable == 1)
        TurnOnInfo(pInfo);
    return 1;
}

void QXLight::TurnOnInfo(QXLightInfo* pInfo)
{
    // Events may name a light that is already on (or lights of a shared id in another state).
    if (pInfo->nSlot != -1)
        return;
    const int32_t nSlot = AllocSlot(pInfo->Light);
    if (nSlot == -1) {
        ErrorWarning("Light Slot Not enough\n");
        return;
    }
    pInfo->nSlot = nSlot;
    pInfo->Light.bEnable = 1;
}

void QXLight::TurnOn(int32_t a_nID)
{
    for (QXLightInfo& info : m_Lights) {
        if (info.Light.nID == a_nID) {
            TurnOnInfo(&info);
            return;
        }
    }
    ErrorCritical("Light Not Found [ %d ]\n", a_nID);
}

void QXLight::TurnOff(int32_t a_nID)
{
    for (QXLightInfo& info : m_Lights) {
        if (info.Light.nID != a_nID)
            continue;
        QXLightInfo* pInfo = &info;
        if (pInfo->nSlot == -1)
            continue;  // already off
        FreeSlot(pInfo->nSlot);
        pInfo->nSlot = -1;
        pInfo->Light.bEnable = 0;
    }
}

int32_t QXLight::IsOn(int32_t a_nID) const
{
    for (const QXLightInfo& info : m_Lights) {
        if (info.Light.nID == a_nID)
            return info.Light.bEnable;
    }
    return 0;
}

void QXLight::RemoveLight(int32_t a_nID)
{
    std::erase_if(m_Lights, [this, a_nID](const QXLightInfo& info) {
        if (info.Light.nID != a_nID)
            return false;
        if (info.nSlot != -1)
            FreeSlot(info.nSlot);
        return true;
    });
}

void QXLight::RemoveAll()
{
    for (const QXLightInfo& info : m_Lights) {
        if (info.nSlot != -1)
            FreeSlot(info.nSlot);
    }
    m_Lights.clear();
}

int32_t QXLight::AllocSlot(const QXLightParam& a_rParam)
{
    for (int32_t i = 0; i < MAX_LIGHT_OBJECT; ++i) {
        if (m_bLightSlot[i] != 0)
            continue;
        ORVRegLightfv(GL_LIGHT0 + i, GL_SPECULAR, a_rParam.Specular);
        ORVRegLightfv(GL_LIGHT0 + i, GL_DIFFUSE, a_rParam.Diffuse);
        m_bLightSlot[i] = 1;
        return i;
    }
    return -1;
}

void QXLight::FreeSlot(int32_t a_nSlot)
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_LIGHT_OBJECT);
    // The assertion text keeps the spaces inside the brackets.
    // clang-format off
    ASSERT(m_bLightSlot[ a_nSlot ] == TRUE);
    // clang-format on
    m_bLightSlot[a_nSlot] = 0;
}

void QXLight::Apply(const ORVVector3& a_rPosition)
{
    ORVRegEnable(GL_LIGHTING);
    for (int32_t i = 0; i < MAX_LIGHT_OBJECT; ++i)
        ORVRegDisable(GL_LIGHT0 + i);
    for (const QXLightInfo& info : m_Lights) {
        const QXLightInfo* pInfo = &info;
        if (pInfo->Light.bEnable != 1) {
            ASSERT(pInfo->nSlot == -1);
            continue;
        }
        ASSERT(pInfo->nSlot != -1);
        const ORVVector3 vLight(pInfo->Light.Position[0], pInfo->Light.Position[1], pInfo->Light.Position[2]);
        const float fDistance = (vLight - a_rPosition).Length();
        const float fNear = pInfo->Light.fNear;
        const float fFar = pInfo->Light.fFar;
        float fAttenuation;
        if (fDistance <= fNear)
            fAttenuation = 1.0f;
        else if (fDistance < fFar)
            fAttenuation = (fFar - fNear) / (fFar - fDistance);
        else
            continue;  // out of reach (a distance that is not a number too)
        const unsigned int nLight = GL_LIGHT0 + static_cast<unsigned int>(pInfo->nSlot);
        ORVRegLightf(nLight, GL_CONSTANT_ATTENUATION, fAttenuation);
        ORVRegLightfv(nLight, GL_POSITION, pInfo->Light.Position);
        ORVRegEnable(nLight);
    }
}
