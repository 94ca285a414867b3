// The chapter prototype's scene: a world and a camera of its own, the axes, and placeholder objects
// for one of three modes (navigation, town, shop) until the mode "leave" ends the prototype.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"

class QXCamera;
class QXChapterObj;
class QXChapterSceneObj;
class QXWorld;

enum QXChapterMode : int32_t {
    QXCM_NONE = 0,
    QXCM_NAVIGATION = 1,
    QXCM_TOWN = 2,
    QXCM_SHOP = 3,
    QXCM_LEAVE = 4,
};

constexpr int QXOID_CHAPTER_SCENE = 9;
// The boxes of the town.
constexpr int32_t QX_CHAPTER_TOWN_BOXES = 10;
// The scene files the placeholders of navigation, town and shop stand for, under the data root.
constexpr const char* QX_CHAPTER_SCENE_FILES[3] = {"Chapter\\Navigation.orv", "Chapter\\Town.orv", "Chapter\\Shop.orv"};

class QXChapterScene : public QXGameObj2 {
public:
    QXChapterScene();
    // The placeholders go with the tree; world and camera with their owners.
    ~QXChapterScene() override;

    // World, camera, then navigation. The value is not used.
    void Init(int32_t a_nValue);
    // Drops the placeholders of the mode before, then builds those of a_nMode; an unknown mode is
    // warned about and leaves none.
    void SetMode(int32_t a_nMode);
    // Advances the free-running value.
    void Process() override;
    // World and camera, then the axes untextured.
    void Render() override;

    int32_t GetMode() const { return m_nMode; }
    int32_t GetObjectCount() const { return static_cast<int32_t>(m_ppObject.size()); }
    QXChapterSceneObj* GetSceneObj() const { return m_pSceneObj; }
    QXCamera* GetCamera() const { return m_pCamera.get(); }
    float GetTime() const { return m_fTime; }

private:
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    // The stored placeholders and the scene's; children of the scene, which owns them.
    std::vector<QXChapterObj*> m_ppObject;
    QXChapterSceneObj* m_pSceneObj;
    int32_t m_nMode;
    float m_fTime;
};
