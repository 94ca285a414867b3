// A 3 MB file through the preloader beside reading it directly: the time from Open until
// IsComplete answers 1, then Cfopen + Cfread + Cfclose from the buffer, and the same Cfopen +
// Cfread + Cfclose on the file itself. The plain runs keep the file in the page cache; the Cold
// runs drop its pages first (only this file's), so the disk read is part of the time. IsComplete
// is polled without sleeping to measure the loader's own latency (the game sleeps 10 ms between
// polls).
#include "orvel/Files/CLoadManager.h"
#include "tools/datagen/lib/Base/PackWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// 3,145,728 bytes. The written file, the read buffers, the short-read check and the byte rates all
// use this one size.
constexpr std::uint32_t FILE_SIZE = 3u << 20;
constexpr const char* FILE_NAME = "Map\\0001.wrd";

class BenchSetUp {
public:
    BenchSetUp()
    {
        // mkdtemp overwrites the six X characters in place, so the path has to sit in a writable
        // string.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krpreloadXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Root = strTemplate;
        std::vector<std::uint8_t> data(FILE_SIZE);
        // The low byte of i * 131 repeats every 256 bytes, and i >> 12 adds one more per 4096
        // bytes, so neighbouring pages differ: byte 0 is 0, byte 4096 is 0 + 1 = 1.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 12));
        datagen::WriteFileBytes(m_Root / "Map/0001.wrd", data);
        m_Path = m_Root / "Map/0001.wrd";
        if (ORVInitFile("", m_Root.c_str()) != 1)
            throw std::runtime_error("ORVInitFile failed");
    }
    ~BenchSetUp()
    {
        ORVOffFile();
        std::error_code error;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(m_Root, error);
    }

    // Drops the file's pages from the page cache.
    void Evict() const
    {
        // fdatasync comes first because POSIX_FADV_DONTNEED leaves dirty pages in the cache.
        // Offset 0 with length 0 covers the whole file.
        const int fd = ::open(m_Path.c_str(), O_RDONLY);
        if (fd < 0 || ::fdatasync(fd) != 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
            throw std::runtime_error("cannot drop the file's pages");
        ::close(fd);
    }

private:
    std::filesystem::path m_Root;
    std::filesystem::path m_Path;
};

const BenchSetUp& SetUp()
{
    // Built on the first call and shared by the later ones, so each benchmark calls SetUp() before
    // it touches g_pLM or the file. It is destroyed at program exit.
    static BenchSetUp setUp;
    return setUp;
}

// Yields between polls but never sleeps, and has no time limit: it returns only once a_pDone
// answers true.
void Spin(bool (*a_pDone)(std::uint32_t), std::uint32_t a_nArg)
{
    while (!a_pDone(a_nArg))
        std::this_thread::yield();
}

bool Complete(std::uint32_t a_nRequest)
{
    return g_pLM->IsComplete(a_nRequest) == 1;
}

// Ignores its argument, which is there to fit Spin's function pointer. It waits for the whole
// request list to empty, not for one request.
bool Removed(std::uint32_t)
{
    return g_pLM->GetReqCount() == 0;
}

// a_Buffer must hold at least FILE_SIZE bytes. Cfread is given one item of FILE_SIZE bytes and its
// result is compared with FILE_SIZE, so it counts bytes, where fread would answer 1.
void ReadWhole(std::vector<std::uint8_t>& a_Buffer)
{
    CFILE* pFile = Cfopen(FILE_NAME, "rb");
    if (Cfread(a_Buffer.data(), FILE_SIZE, 1, pFile) != FILE_SIZE)
        throw std::runtime_error("short read");
    Cfclose(pFile);
    benchmark::DoNotOptimize(a_Buffer.data());
}

void BM_PreloadOpenToComplete(benchmark::State& a_State)
{
    SetUp();
    std::vector<std::uint8_t> buffer(FILE_SIZE);
    for (auto _ : a_State) {
        Spin(Complete, g_pLM->Open(FILE_NAME));
        // The read is not timed but still needed: it uses up the finished request, and the wait
        // for an empty list lets the next Open start a fresh load.
        a_State.PauseTiming();
        ReadWhole(buffer);
        Spin(Removed, 0);
        a_State.ResumeTiming();
    }
    // Widened to 64 bits because a 32-bit product would overflow at 1366 iterations.
    a_State.SetBytesProcessed(static_cast<std::int64_t>(a_State.iterations()) * FILE_SIZE);
}

void BM_PreloadCfopenRead(benchmark::State& a_State)
{
    SetUp();
    std::vector<std::uint8_t> buffer(FILE_SIZE);
    for (auto _ : a_State) {
        a_State.PauseTiming();
        Spin(Complete, g_pLM->Open(FILE_NAME));
        a_State.ResumeTiming();
        ReadWhole(buffer);
        // Waiting for the loader to drop the request is no part of the read, so it stays outside
        // the time.
        a_State.PauseTiming();
        Spin(Removed, 0);
        a_State.ResumeTiming();
    }
    a_State.SetBytesProcessed(static_cast<std::int64_t>(a_State.iterations()) * FILE_SIZE);
}

void BM_PreloadWhole(benchmark::State& a_State)
{
    SetUp();
    std::vector<std::uint8_t> buffer(FILE_SIZE);
    for (auto _ : a_State) {
        Spin(Complete, g_pLM->Open(FILE_NAME));
        ReadWhole(buffer);
        a_State.PauseTiming();
        Spin(Removed, 0);
        a_State.ResumeTiming();
    }
    a_State.SetBytesProcessed(static_cast<std::int64_t>(a_State.iterations()) * FILE_SIZE);
}

void BM_DirectCfopenRead(benchmark::State& a_State)
{
    SetUp();
    std::vector<std::uint8_t> buffer(FILE_SIZE);
    for (auto _ : a_State)
        ReadWhole(buffer);
    a_State.SetBytesProcessed(static_cast<std::int64_t>(a_State.iterations()) * FILE_SIZE);
}

void BM_PreloadOpenToCompleteCold(benchmark::State& a_State)
{
    const BenchSetUp& setUp = SetUp();
    std::vector<std::uint8_t> buffer(FILE_SIZE);
    for (auto _ : a_State) {
        a_State.PauseTiming();
        // Needed in every iteration, since each load brings the file's pages back into the cache.
        setUp.Evict();
        a_State.ResumeTiming();
        Spin(Complete, g_pLM->Open(FILE_NAME));
        a_State.PauseTiming();
        ReadWhole(buffer);
        Spin(Removed, 0);
        a_State.ResumeTiming();
    }
    a_State.SetBytesProcessed(static_cast<std::int64_t>(a_State.iterations()) * FILE_SIZE);
}

void BM_DirectCfopenReadCold(benchmark::State& a_State)
{
    const BenchSetUp& setUp = SetUp();
    std::vector<std::uint8_t> buffer(FILE_SIZE);
    for (auto _ : a_State) {
        a_State.PauseTiming();
        setUp.Evict();
        a_State.ResumeTiming();
        ReadWhole(buffer);
    }
    a_State.SetBytesProcessed(static_cast<std::int64_t>(a_State.iterations()) * FILE_SIZE);
}

}  // namespace

// UseRealTime makes the wall clock set the iteration count and the rates. Processor time would
// miss the time a thread sleeps waiting for the disk.
BENCHMARK(BM_PreloadOpenToComplete)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PreloadCfopenRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PreloadWhole)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DirectCfopenRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PreloadOpenToCompleteCold)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DirectCfopenReadCold)->Unit(benchmark::kMicrosecond)->UseRealTime();
