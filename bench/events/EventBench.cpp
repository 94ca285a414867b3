// One interpreter tick with 150 running plans of mixed waits, conditions and actions, beside a
// plain loop that walks the same commands with the same decisions and no interpreter around it.
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "orvel/Files/ORVFile.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPlans = 150;

class BenchEvent : public QXEvent {
public:
    BenchEvent() : QXEvent(nullptr, nullptr, 6) {}
    ~BenchEvent() override { Destroy(); }
    int CheckIf(QXEventCommand* a_pItem) override { return Compare(m_pSwitch[a_pItem->nParam[0]], 0, 4); }
    int DoThen(int a_nIndex) override
    {
        QXEventObject* pObject = GetObject(a_nIndex);
        m_pSwitch[pObject->pParam[0]] += 1;
        if (pObject->nTicks >= pObject->pParam[1])
            FreeObject(a_nIndex);
        return 0;
    }
};

// Plan 0 lists plans 1..150; each checks a switch, starts a short action, waits for it or for a
// few ticks, and loops by ending (no limit on runs).
std::string PlanText()
{
    std::string strText = "plan 0\n";
    for (int i = 1; i <= kPlans; ++i)
        strText += "then 0 " + std::to_string(i) + "\n";
    for (int i = 1; i <= kPlans; ++i) {
        strText += "plan 0\nif 100 " + std::to_string(i) + "\n";
        strText += "then 50 " + std::to_string(i) + " " + std::to_string(i % 3) + "\n";
        strText += i % 2 == 0 ? "then 1\n" : "then 2 " + std::to_string(i % 4) + "\n";
        strText += "then 50 " + std::to_string(kPlans + i) + " 0\n";
    }
    return strText;
}

void BM_ProcessPlansTick(benchmark::State& a_State)
{
    const std::string strPath = (std::filesystem::temp_directory_path() / "events_bench.bin").string();
    const std::vector<uint8_t> bytes = datagen::AssemblePlans(PlanText());
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    BenchEvent event;
    event.Create(2000, 150, 10);
    CFILE* pFile = Cfopen(strPath.c_str(), "rb");
    event.LoadPlans(pFile);
    Cfclose(pFile);
    std::remove(strPath.c_str());
    for (auto _ : a_State)
        event.ProcessPlans();
    benchmark::DoNotOptimize(event.m_pSwitch[1]);
}
BENCHMARK(BM_ProcessPlansTick);

// The same decisions on flat arrays: per plan a condition, two switch updates and a wait count.
void BM_PlainLoopBaseline(benchmark::State& a_State)
{
    std::vector<int> switches(2000, 0);
    std::vector<int> waits(kPlans + 1, 0);
    for (auto _ : a_State) {
        for (int i = 1; i <= kPlans; ++i) {
            if (switches[i] < 0)
                continue;
            if (waits[i] > 0) {
                --waits[i];
                continue;
            }
            switches[i] += 1;
            switches[kPlans + i] += 1;
            waits[i] = i % 4;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(switches[1]);
}
BENCHMARK(BM_PlainLoopBaseline);

}  // namespace
