// The threaded-loading test (job 1): a spinning cube on the axes while it has the object manager's
// loader thread read two pictures and a music file ahead, takes them and gives them back, over
// and over, with the frame rate and the cycle's step in developer text.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/System/QXJob.h"

class QXWorld;
struct QXBGMObj;
struct QXTextureObj;

// The steps of the load cycle.
enum QXLoadStep : int32_t {
    QXLS_REQUEST = 0,  // queue the requests
    QXLS_TAKE = 1,     // take what they read once all are done
    QXLS_RELEASE = 2,  // give it back
};

// What the cycle asks for: the music file and two request pictures.
constexpr int32_t QX_TEST1_MUSIC = 0;
constexpr int32_t QX_TEST1_PICTURES[2] = {21, 20};
// The cube's corners stand at +-QX_TEST1_CUBE_HALF.
constexpr float QX_TEST1_CUBE_HALF = 15.0f;

class QXTest1 : public QXJob {
public:
    QXTest1();
    // Gives back whatever the cycle holds.
    ~QXTest1() override;

    // Frames until message pumping reports the main window closed.
    int32_t Run() override;
    // The job draws and loads in its frames; its ticks do nothing.
    void Tick() override {}

    // The world, the camera and the renderer state of the test. The value is not used.
    void Init(int32_t a_nValue);
    void End();

    // One frame without presenting it: ticks, one step of the load cycle, the axes and the cube,
    // the developer text.
    void DrawFrame();
    void StepLoadCycle();
    void DrawAxesAndCube();

    int32_t GetLoadStep() const { return m_nLoadStep; }
    QXTextureObj* GetPicture(int a_nIndex) const { return m_pPicture[a_nIndex]; }
    QXBGMObj* GetMusic() const { return m_pMusic; }
    float GetAngle() const { return m_fAngle; }
    const QXCamera& GetCamera() const { return m_Camera; }

private:
    void ReleaseLoaded();

    std::unique_ptr<QXWorld> m_pWorld;
    QXCamera m_Camera;
    int32_t m_nLoadStep;
    QXTextureObj* m_pPicture[2];  // held from the take to the release
    QXBGMObj* m_pMusic;
    float m_fAngle;  // degrees about each axis
    float m_fTime;
};
