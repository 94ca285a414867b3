/*
 * Times three steps of pose arithmetic in separate benchmarks: a matrix product, a quaternion
 * slerp, and the blend of two whole matrices into one. The matrix inputs come from Pose, which
 * turns first and then moves, and are built outside the timed loops.
 */
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVQuater.h"
#include "orvel/Math/ORVQuaterTransform.h"

#include <benchmark/benchmark.h>

namespace {

ORVMatrix Pose(float a_fAngle, float a_fX)
{
    ORVMatrix rotation, translation;
    rotation.SetRotateY(a_fAngle);
    translation.SetTranslate(a_fX, 1.0f, -2.0f);
    return translation * rotation;
}

void BM_MatrixMultiply(benchmark::State& a_rState)
{
    ORVMatrix a = Pose(0.3f, 1.0f);
    const ORVMatrix b = Pose(-0.7f, 2.0f);
    for (auto _ : a_rState) {
        // Makes the compiler treat a as changed, so the product cannot be worked out once and
        // moved out of the loop.
        benchmark::DoNotOptimize(a);
        ORVMatrix c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_MatrixMultiply);

void BM_QuaternionSlerp(benchmark::State& a_rState)
{
    ORVQuater a, b, q;
    a.ORVEulerToQuat(0.3f, -0.2f, 1.0f);
    b.ORVEulerToQuat(-0.5f, 0.9f, 0.1f);
    float t = 0.0f;
    for (auto _ : a_rState) {
        benchmark::DoNotOptimize(a);
        q.ORVQuatSLERP(a, b, t);
        benchmark::DoNotOptimize(q);
        // Steps the blend factor by 0.01 and returns to 0 once it has reached 1.
        t = t < 1.0f ? t + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_QuaternionSlerp);

// What a model does per bone and frame: two key matrices to one interpolated transform.
void BM_MatrixErp1(benchmark::State& a_rState)
{
    const ORVMatrix a = Pose(0.3f, 1.0f), b = Pose(1.4f, 3.0f);
    for (auto _ : a_rState) {
        ORVMatrix c = ORVQuatErp1(a, b, 0.4f);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_MatrixErp1);

}  // namespace
