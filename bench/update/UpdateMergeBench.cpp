// The update client's merge of the newer packages into one download list, for lists of 1,000 to
// 80,000 files a package, beside a plain sort of the same names: a merge in n log n stays within a
// small factor of the sort as the list grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Update/QXUpdate.h"
#include "tests/QXAlpha/Kernel/Update/LargeUpdateList.h"

namespace {

void BM_BuildDownloadList(benchmark::State& a_State)
{
    const int nFiles = static_cast<int>(a_State.range(0));
    const std::unique_ptr<QXUpdatePackageList> pList = MakeLargeUpdateList(nFiles);
    for (auto _ : a_State) {
        QXUpdatePackage* pMerged = BuildDownloadList(pList.get());
        benchmark::DoNotOptimize(pMerged);
        FreePackage(pMerged);
    }
    a_State.SetItemsProcessed(a_State.iterations() * 2 * nFiles);
}
BENCHMARK(BM_BuildDownloadList)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The baseline: the names of both newer packages sorted as std::string.
void BM_SortSameNames(benchmark::State& a_State)
{
    const int nFiles = static_cast<int>(a_State.range(0));
    const std::unique_ptr<QXUpdatePackageList> pList = MakeLargeUpdateList(nFiles);
    std::vector<std::string> names;
    for (int p = 1; p < pList->m_nPackage; ++p)
        for (int f = 0; f < pList->m_pPackage[p].m_nCount; ++f)
            names.emplace_back(pList->m_pPackage[p].m_pFile[f].m_pName.get());
    for (auto _ : a_State) {
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
    a_State.SetItemsProcessed(a_State.iterations() * 2 * nFiles);
}
BENCHMARK(BM_SortSameNames)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
