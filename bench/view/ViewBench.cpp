// CPU cost of one frame's view work against the recording renderer: the world and the camera
// applied, then 200 visual objects transformed and drawn as a model kind draws (8 lights applied,
// the model-view read back, one draw queued). The baseline does the same matrix products, renderer
// calls and queue records directly, without the object tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/RecordingOrvel.h"

namespace {

constexpr int kObjects = 200;
constexpr int kLights = 8;

// Three corners of x, y, z, matching the ORVFVF_XYZ format and the count of 3 that both benchmarks
// queue it with.
float g_Triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Draws as the model kinds do.
class BenchModel : public QXVObject {
public:
    BenchModel(float a_fX, QXGameObj2* a_pParent) : QXVObject(a_fX, 0, 0, a_pParent, 336) {}
    void Render() override
    {
        if (IsHidden())
            return;
        PushMatrix();
        PushMatrix2();
        ORVMatrix modelView;
        // Read only after both pushes, so that the matrix queued with the draw holds the object's
        // own two matrices on top of the world and camera.
        GetModelViewMatrix(modelView.m);
        g_pLight->Apply(GetWorldPosition());
        ORVRegRender(ORVFVF_XYZ, GL_TRIANGLES, g_Triangle, 0u, 3u, -1, -1, 0u, ORV_BLEND_OPAQUE, 100u, 0u, 0u,
                     modelView, 0u);
        PopMatrix2();
        PopMatrix();
    }
};

struct Scene {
    // Declaration order matters: camera takes the address of world. Destruction runs backwards, so
    // root goes first and orvel last, after the destructor body has already cleared the globals.
    RecordingOrvel orvel;
    QXWorld world;
    QXCamera camera{&world};
    QXLight light;
    QXVObject root{nullptr, 323};

    Scene()
    {
        gOrvel = &orvel;
        world.InitRenderState();
        camera.Set(0, -600, 100, 0, 1, -0.3f, 120);
        for (int i = 0; i < kLights; ++i) {
            // BM_DirectFrame repeats these positions and the 100 to 5000 range by hand, so a
            // change here must be made there too.
            QXLightParam param{};
            param.Diffuse[0] = 1.0f;
            param.fNear = 100.0f;
            param.fFar = 5000.0f;
            param.bEnable = 1;
            param.nID = i;
            param.Position[0] = 10.0f * i;
            param.Position[3] = 1.0f;
            light.AddLight(param);
        }
        g_pWorld = &world;
        g_pCamera = &camera;
        g_pLight = &light;
        for (int i = 0; i < kObjects; ++i) {
            auto* pModel = new BenchModel(static_cast<float>(i), &root);
            // The arguments are the angles about X, Y and Z, though the turns are multiplied in
            // the order Z, X, Y. Object 5 gets 0.5 about X, 0.2 about Y and 0.3 about Z.
            pModel->SetRotationZXY(0.1f * i, 0.2f, 0.3f);
        }
    }
    ~Scene()
    {
        light.RemoveAll();
        g_pWorld = nullptr;
        g_pCamera = nullptr;
        g_pLight = nullptr;
        gOrvel = nullptr;
    }
};

void BM_ViewFrame(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        // Each pass queues 200 draws and never draws them, so without this the queue would grow
        // with the iterations.
        ORVClearRender();
        scene.root.TransformTree();
        // The world loads its matrix over the top of the stack and the camera multiplies onto it;
        // the other way round the camera would be lost.
        scene.world.Apply();
        scene.camera.Apply();
        scene.root.RenderTree();
        scene.orvel.ClearCalls();
    }
    ORVClearRender();
}
BENCHMARK(BM_ViewFrame);

// The same work written out: matrices, renderer calls and queue records for each object.
void BM_DirectFrame(benchmark::State& state)
{
    // Built for its world, camera and recorder; the loop below leaves its object tree alone.
    Scene scene;
    RecordingOrvel& orvel = scene.orvel;
    const ORVMatrix world = scene.world.GetMatrix();
    const ORVMatrix view = scene.camera.GetViewMatrix();
    std::vector<ORVVector3> positions;
    for (int i = 0; i < kObjects; ++i)
        positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    float lightPositions[kLights][4];
    for (int i = 0; i < kLights; ++i) {
        lightPositions[i][0] = 10.0f * i;
        lightPositions[i][1] = lightPositions[i][2] = 0.0f;
        lightPositions[i][3] = 1.0f;
    }
    for (auto _ : state) {
        ORVClearRender();
        orvel.orvMatrixMode(GL_MODELVIEW);
        orvel.orvLoadIdentity();
        orvel.orvLoadMatrixf(world.m);
        orvel.orvMultMatrixf(view.m);
        orvel.orvPushMatrix();
        // Stands for the tree's root, which adds a matrix level but no movement.
        orvel.orvMultMatrixf(ORVMatrix(MatIdentity().data()).m);
        for (int i = 0; i < kObjects; ++i) {
            // Four products make local and four more make second, which stays an identity. They
            // are done for each object to match the tree's work: 8 times 200, or 1,600 a frame.
            ORVMatrix local, factor, second;
            local.SetTranslate(positions[i].x, 0, 0);
            factor.SetScale(1, 1, 1);
            local *= factor;
            factor.SetRotateZ(0.3f);
            local *= factor;
            factor.SetRotateX(0.1f * i);
            local *= factor;
            factor.SetRotateY(0.2f);
            local *= factor;
            second.SetScale(1, 1, 1);
            factor.SetTranslate(0, 0, 0);
            second *= factor;
            for (int r = 0; r < 3; ++r) {
                factor.SetIdentity();
                second *= factor;
            }
            orvel.orvPushMatrix();
            orvel.orvMultMatrixf(local.m);
            orvel.orvPushMatrix();
            orvel.orvMultMatrixf(second.m);
            ORVMatrix modelView;
            orvel.orvGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
            ORVRegEnable(GL_LIGHTING);
            // Switching every slot off first keeps slots beyond the eight lights dark.
            for (unsigned int l = 0; l < ORV_MAX_RENDER_LIGHT; ++l)
                ORVRegDisable(GL_LIGHT0 + l);
            for (int l = 0; l < kLights; ++l) {
                const ORVVector3 d(lightPositions[l][0] - positions[i].x, 0, 0);
                const float fDistance = d.Length();
                // Full strength up to 100, then the divisor grows with distance. Object 199 is 199
                // from light 0, giving 4900 / 4801, about 1.02. Both branches give 1 at 100, and
                // no distance here comes near 5000, where the division would fail.
                const float fAttenuation = fDistance <= 100.0f ? 1.0f : 4900.0f / (5000.0f - fDistance);
                ORVRegLightf(GL_LIGHT0 + l, GL_CONSTANT_ATTENUATION, fAttenuation);
                ORVRegLightfv(GL_LIGHT0 + l, GL_POSITION, lightPositions[l]);
                ORVRegEnable(GL_LIGHT0 + l);
            }
            ORVRegRender(ORVFVF_XYZ, GL_TRIANGLES, g_Triangle, 0u, 3u, -1, -1, 0u, ORV_BLEND_OPAQUE, 100u, 0u, 0u,
                         modelView, 0u);
            orvel.orvPopMatrix();
            orvel.orvPopMatrix();
        }
        // Matches the root's push, leaving the stack as deep as the frame found it.
        orvel.orvPopMatrix();
        orvel.ClearCalls();
    }
    ORVClearRender();
}
BENCHMARK(BM_DirectFrame);

}  // namespace
