// The BSP-build test's scene (job 11): builds a collision tree from the text scene
// "MAXScene\%04d.orv" numbered by the command line's "/file:" and writes it as "0003.gid" under the
// work root, then shows the window system over a world and camera of its own until the window
// closes. Without a number it says so in the debugger output and finishes at once.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Visual/QXDealer.h"

class QXCamera;
class QXWorld;

// The text scenes the test builds from, and the file it writes.
constexpr const char* QX_UITEST_SCENE_FORMAT = "MAXScene\\%04d.orv";
constexpr const char* QX_UITEST_GID = "0003.gid";
// The share of the polygons the splitter choice samples.
constexpr float QX_UITEST_SPLITTER_PERCENT = 10.0f;

class QXUITestScene : public QXDealer {
public:
    explicit QXUITestScene(QXJob* a_pJob);
    // Leaves the view globals naming nothing of it.
    ~QXUITestScene() override;

    // a_nScene: the scene's number, negative when the command line gave none.
    void Init(int32_t a_nScene);
    // The countdowns, the window system's tree and the free-running angle.
    void Process() override;
    // World and camera, then the window system's tree.
    void Render() override;
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    float GetAngle() const { return m_fAngle; }

private:
    void BuildTree(int32_t a_nScene);

    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    float m_fAngle;
};
