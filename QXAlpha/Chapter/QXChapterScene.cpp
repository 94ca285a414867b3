/*
 * Keeps the chapter prototype's mode and rebuilds its placeholders each time a mode is set, even
 * the same one. Init has to run before anything else, since SetMode asserts the camera and Render
 * applies both world and camera. The placeholders are made as children of the scene, while the
 * scene also holds pointers to some of them, so SetMode must drop both together.
 */
#include "QXAlpha/Chapter/QXChapterScene.h"

#include "QXAlpha/Chapter/QXChapterBox.h"
#include "QXAlpha/Chapter/QXChapterSceneObj.h"
#include "QXAlpha/Engine/View/QXAxes.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kAxisLength = 600.0f;
constexpr float kTimeStep = 0.1f;

}  // namespace

QXChapterScene::QXChapterScene()
    : QXGameObj2(nullptr, QXOID_CHAPTER_SCENE), m_pSceneObj(nullptr), m_nMode(QXCM_NONE), m_fTime(0.0f)
{}

QXChapterScene::~QXChapterScene() = default;

void QXChapterScene::Init(int32_t /*a_nValue*/)
{
    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    m_pCamera = std::make_unique<QXCamera>(nullptr);
    m_pCamera->Init();
    m_pCamera->Set(0.0f, -900.0f, 0.0f, 0.0f, 1.0f, 0.0f, 10.0f);
    SetMode(QXCM_NAVIGATION);
}

void QXChapterScene::SetMode(int32_t a_nMode)
{
    ASSERT(m_pCamera != NULL);
    // The stored placeholders are deleted and forgotten before DeleteChildren takes the rest. The
    // other way round, these pointers would be deleted a second time.
    for (size_t i = 0; i < m_ppObject.size(); ++i) {
        ASSERT(m_ppObject[i] != NULL);
        delete m_ppObject[i];
    }
    m_ppObject.clear();
    delete m_pSceneObj;
    m_pSceneObj = nullptr;
    // The navigation box is not stored; it goes with the mode all the same, so that boxes do not
    // pile up at the origin each time the navigation comes back.
    DeleteChildren();
    // Set before the switch, so an unknown mode ends as none.
    m_nMode = QXCM_NONE;

    switch (a_nMode) {
    case QXCM_NAVIGATION:
        m_pCamera->Set(0.0f, -600.0f, 400.0f, 0.0f, 1.0f, -0.5f, 10.0f);
        new QXChapterBox(this, 0.0f, 0.0f, 0.0f);
        m_pSceneObj = new QXChapterSceneObj(this, QX_CHAPTER_SCENE_FILES[0]);
        m_nMode = QXCM_NAVIGATION;
        break;
    case QXCM_TOWN:
        m_pCamera->Set(100.0f, -400.0f, 200.0f, 0.0f, 1.0f, 0.0f, 10.0f);
        for (int32_t i = 0; i < QX_CHAPTER_TOWN_BOXES; ++i)
            m_ppObject.push_back(new QXChapterBox(this, 40.0f * static_cast<float>(i), 0.0f, 0.0f));
        m_pSceneObj = new QXChapterSceneObj(this, QX_CHAPTER_SCENE_FILES[1]);
        m_nMode = QXCM_TOWN;
        break;
    case QXCM_SHOP:
        m_pCamera->Set(-100.0f, -400.0f, 200.0f, 0.0f, 1.0f, 0.0f, 10.0f);
        m_pSceneObj = new QXChapterSceneObj(this, QX_CHAPTER_SCENE_FILES[2]);
        m_nMode = QXCM_SHOP;
        break;
    case QXCM_LEAVE:
        m_nMode = QXCM_LEAVE;
        break;
    default:
        ErrorWarning("Unknown Chapter Mode");
        break;
    }
}

void QXChapterScene::Process()
{
    // Grows by 0.1 per tick, about 1.0 in ten ticks, and a change of mode does not reset it.
    m_fTime += kTimeStep;
}

void QXChapterScene::Render()
{
    ASSERT(gOrvel != NULL);
    // World and camera are applied first, as the axes are drawn with the state they set.
    m_pWorld->Apply();
    m_pCamera->Apply();
    gOrvel->orvDisable(GL_TEXTURE_2D);
    DrawAxes(gOrvel, kAxisLength);
}
