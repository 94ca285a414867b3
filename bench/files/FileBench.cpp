// Reading 64 MB in fixed records through Cfread (a loose file and a pack member) beside plain
// fread of the same loose file. The files are written once into a temporary directory.
#include "orvel/Files/ORVFile.h"
#include "tools/datagen/lib/Base/PackWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

constexpr size_t DATA_SIZE = 64u << 20;
constexpr long MEMBER_OFFSET = 4099;  // the big member follows a small one

class BenchFiles {
public:
    BenchFiles()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krbenchXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Root = strTemplate;
        std::vector<std::uint8_t> data(DATA_SIZE);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 12));
        datagen::WriteFileBytes(m_Root / "Loose/big.dat", data);
        // The member follows another one, so it starts inside the data file.
        datagen::WritePack(m_Root, "Pack", "pack.dat",
                           {{"head.dat", std::vector<std::uint8_t>(MEMBER_OFFSET, 1)}, {"big.dat", data}});
        ORVSetRoots("", m_Root.c_str());
    }
    ~BenchFiles()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    std::string LoosePath() const { return (m_Root / "Loose/big.dat").string(); }
    std::string PackPath() const { return (m_Root / "Pack/pack.dat").string(); }

private:
    std::filesystem::path m_Root;
};

const BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

// Plain fread of a_strPath from byte a_nStart on.
void ReadThroughFread(benchmark::State& a_State, const std::string& a_strPath, long a_nStart)
{
    const size_t nRecord = static_cast<size_t>(a_State.range(0));
    std::vector<char> buffer(nRecord);
    for (auto _ : a_State) {
        std::FILE* pStream = std::fopen(a_strPath.c_str(), "rb");
        std::fseek(pStream, a_nStart, SEEK_SET);
        size_t nTotal = 0;
        for (size_t n; nTotal < DATA_SIZE &&
                       (n = std::fread(buffer.data(), 1, std::min(nRecord, DATA_SIZE - nTotal), pStream)) > 0;)
            nTotal += n;
        std::fclose(pStream);
        if (nTotal != DATA_SIZE)
            a_State.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(DATA_SIZE));
}

void BM_Fread(benchmark::State& a_State)
{
    ReadThroughFread(a_State, Files().LoosePath(), 0);
}

// The baseline of the pack member: the same bytes of the data file, at the same unaligned start.
void BM_FreadPackData(benchmark::State& a_State)
{
    ReadThroughFread(a_State, Files().PackPath(), MEMBER_OFFSET);
}

void ReadThroughCfread(benchmark::State& a_State, const char* a_szName)
{
    Files();
    const std::uint32_t nRecord = static_cast<std::uint32_t>(a_State.range(0));
    std::vector<char> buffer(nRecord);
    for (auto _ : a_State) {
        CFILE* pFile = Cfopen(a_szName, "rb");
        size_t nTotal = 0;
        for (std::uint32_t n; (n = Cfread(buffer.data(), 1, nRecord, pFile)) > 0;)
            nTotal += n;
        Cfclose(pFile);
        if (nTotal != DATA_SIZE)
            a_State.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(DATA_SIZE));
}

void BM_CfreadLoose(benchmark::State& a_State)
{
    ReadThroughCfread(a_State, "Loose\\big.dat");
}

void BM_CfreadPack(benchmark::State& a_State)
{
    ReadThroughCfread(a_State, "Pack\\big.dat");
}

}  // namespace

BENCHMARK(BM_Fread)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadPackData)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CfreadLoose)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CfreadPack)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
