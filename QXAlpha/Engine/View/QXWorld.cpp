/*
 * Holds a mode's projection and world transform and hands them to the renderer. A changed value
 * waits behind the dirty mark until Apply runs UpdateMatrix, which sends the projection and
 * composes the world matrix that Apply then loads. InitRenderState resets the transform, so
 * rotation, translation and scale must be set after it.
 */
#include "QXAlpha/Engine/View/QXWorld.h"

#include <cmath>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"

QXWorld* g_pWorld = nullptr;

namespace {

constexpr double kDefaultFovX = 45.0;
constexpr double kDefaultNear = 9.0;
constexpr double kDefaultFar = 20000.0;
// Used until a viewport with an area gives the aspect.
constexpr double kDefaultAspect = 4.0 / 3.0;

// The vertical angle a 4:3 screen shows for the default horizontal one, with the game's own
// conversion factors.
double DefaultFovY()
{
    // Half of 45 degrees has a tangent of about 0.4142; times 0.75, the height over width of 4:3,
    // it is 0.3107, which gives a vertical angle of about 34.5 degrees.
    const double dHalf = std::tan(kDefaultFovX / 2.0 * 0.017453292);
    return 2.0 * std::atan(dHalf * 0.75) * 57.2957764;
}

}  // namespace

QXWorld::QXWorld()
    : m_dFovX(kDefaultFovX),
      m_dFovY(DefaultFovY()),
      m_dAspect(kDefaultAspect),
      m_dNear(kDefaultNear),
      m_dFar(kDefaultFar),
      m_nWidth(g_CreateInfo.m_nWidth),
      m_nHeight(g_CreateInfo.m_nHeight),
      m_Ambient{},
      m_bDirty(1),
      m_vTranslation(0, 0, 0),
      m_vRotation(0, 0, 0),
      m_vScale(1, 1, 1)
{
    m_mWorld.SetIdentity();
}

QXWorld::QXWorld(int32_t a_nWidth, int32_t a_nHeight, double a_dFovY, double a_dNear, double a_dFar)
    : m_dFovX(0.0),
      m_dFovY(a_dFovY),
      m_dAspect(kDefaultAspect),
      m_dNear(a_dNear),
      m_dFar(a_dFar),
      m_nWidth(a_nWidth),
      m_nHeight(a_nHeight),
      m_Ambient{},
      m_bDirty(1),
      m_vTranslation(0, 0, 0),
      m_vRotation(0, 0, 0),
      m_vScale(1, 1, 1)
{
    m_mWorld.SetIdentity();
}

// Leaves the projection matrix selected, so a caller must select the model-view matrix before
// loading it, as Apply does. A size of 1024 by 768 gives an aspect of 1.333; 1024 by 0 keeps the
// previous one.
void QXWorld::SetProjection()
{
    gOrvel->orvViewport(0, 0, m_nWidth, m_nHeight);
    gOrvel->orvMatrixMode(GL_PROJECTION);
    gOrvel->orvLoadIdentity();
    // A minimised window has no height (or width): the last aspect stays rather than an infinite
    // or zero one that would poison the projection.
    if (m_nWidth > 0 && m_nHeight > 0)
        m_dAspect = static_cast<float>(m_nWidth) / static_cast<float>(m_nHeight);
    gOrvel->orvPerspective(m_dFovY, m_dAspect, m_dNear, m_dFar);
}

void QXWorld::UpdateMatrix()
{
    SetProjection();
    ORVMatrix mFactor;
    // The order is part of the result: rotations about X, Y and Z, then translation, then scale.
    // Matrix products do not commute, so swapping the translation with a rotation would place the
    // world elsewhere.
    m_mWorld.SetRotateX(m_vRotation.x);
    mFactor.SetRotateY(m_vRotation.y);
    m_mWorld *= mFactor;
    mFactor.SetRotateZ(m_vRotation.z);
    m_mWorld *= mFactor;
    mFactor.SetTranslate(m_vTranslation.x, m_vTranslation.y, m_vTranslation.z);
    m_mWorld *= mFactor;
    mFactor.SetScale(m_vScale.x, m_vScale.y, m_vScale.z);
    m_mWorld *= mFactor;
    m_bDirty = 0;
}

void QXWorld::Apply()
{
    if (m_bDirty == 1)
        UpdateMatrix();
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvLoadIdentity();
    // Loading replaces whatever the matrix held, so the camera's multiplication has to come after
    // this.
    gOrvel->orvLoadMatrixf(m_mWorld.m);
}

void QXWorld::InitRenderState()
{
    SetProjection();
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvLoadIdentity();
    gOrvel->orvShadeModel(GL_SMOOTH);
    gOrvel->orvClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gOrvel->orvClearDepth(1.0);
    gOrvel->orvEnable(GL_DEPTH_TEST);
    // Less or equal lets a later pass draw again at a depth already written.
    gOrvel->orvDepthFunc(GL_LEQUAL);
    gOrvel->orvBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gOrvel->orvHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gOrvel->orvHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    gOrvel->orvPointSize(1.0f);
    gOrvel->orvEnable(GL_CULL_FACE);
    gOrvel->orvAlphaFunc(GL_GEQUAL, 0.5f);
    // Queued draws switch culling per draw from what the queue recorded.
    ORVRegEnable(GL_CULL_FACE);
    // A scale in the model-view matrix also changes the length of normals; renormalising them
    // keeps the lighting independent of it.
    gOrvel->orvEnable(GL_NORMALIZE);
    m_vTranslation = ORVVector3(0, 0, 0);
    m_vRotation = ORVVector3(0, 0, 0);
    m_vScale = ORVVector3(1, 1, 1);
    m_bDirty = 1;
    UpdateMatrix();
}

void QXWorld::SetLightModel(const float* a_pAmbient, float a_fNear, float a_fFar)
{
    // The copy keeps GetAmbient valid after the call: the overload taking three colour values
    // passes a local array.
    for (int i = 0; i < 4; ++i)
        m_Ambient[i] = a_pAmbient[i];
    gOrvel->orvLightModelfv(GL_LIGHT_MODEL_AMBIENT, m_Ambient);
    gOrvel->orvLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    SetNear(a_fNear);
    SetFar(a_fFar);
}

void QXWorld::SetLightModel(float a_fRed, float a_fGreen, float a_fBlue, float a_fNear, float a_fFar)
{
    const float ambient[4] = {a_fRed, a_fGreen, a_fBlue, 1.0f};
    SetLightModel(ambient, a_fNear, a_fFar);
}

void QXWorld::SetFov(double a_dFovY)
{
    // The horizontal angle is not recomputed, so GetFovX keeps its constructed value.
    m_dFovY = a_dFovY;
    m_bDirty = 1;
}

void QXWorld::SetNear(double a_dNear)
{
    m_dNear = a_dNear;
    m_bDirty = 1;
}

void QXWorld::SetFar(double a_dFar)
{
    m_dFar = a_dFar;
    m_bDirty = 1;
}

void QXWorld::SetViewport(int32_t a_nWidth, int32_t a_nHeight)
{
    // GetAspect still answers with the old ratio until SetProjection next runs.
    m_nWidth = a_nWidth;
    m_nHeight = a_nHeight;
    m_bDirty = 1;
}

void QXWorld::SetRotation(const ORVVector3& a_vRotation)
{
    m_vRotation = a_vRotation;
    m_bDirty = 1;
}

void QXWorld::SetTranslation(const ORVVector3& a_vTranslation)
{
    m_vTranslation = a_vTranslation;
    m_bDirty = 1;
}

void QXWorld::SetScale(const ORVVector3& a_vScale)
{
    m_vScale = a_vScale;
    m_bDirty = 1;
}
