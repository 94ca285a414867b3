// The main of a fuzz target built without libFuzzer (kr_add_fuzz under gcc): runs the target's
// LLVMFuzzerInitialize, when it has one, then LLVMFuzzerTestOneInput once over every file of the
// folders and files given, in name order, naming each before it runs (as libFuzzer does), so that
// the last name before a sanitizer's report is the input that failed. It ends with 0 when every
// input ran to its end; an input that aborts, faults, exits or lets an exception escape is named
// once more on the way out. No input at all is a failure too: a seed folder left empty would test
// nothing.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* a_pArgc, char*** a_pArgv);

namespace {

// The input being run, for the handlers; empty between inputs.
char g_szInput[4096];

void WriteError(const char* a_szText)
{
    const ssize_t nWritten = ::write(STDERR_FILENO, a_szText, std::strlen(a_szText));
    (void)nWritten;
}

// Safe in a signal handler: only write().
void NameInput(const char* a_szHow)
{
    if (g_szInput[0] == '\0')
        return;
    WriteError("fuzz replay: input ");
    WriteError(g_szInput);
    WriteError(a_szHow);
}

void OnSignal(int a_nSignal)
{
    NameInput(" stopped the program with a signal\n");
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
}

void OnExit()
{
    NameInput(" exited the program\n");
    if (g_szInput[0] != '\0')
        ::_exit(1);
}

// Where a sanitizer takes a fault it reports it itself; the others end here.
void CatchSignals()
{
    for (int nSignal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction old {};
        if (::sigaction(nSignal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            ::signal(nSignal, &OnSignal);
    }
    std::atexit(&OnExit);
}

// The exception being handled, on standard error.
void ShowException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "(not a std::exception)\n");
    }
}

bool AddInputs(const std::filesystem::path& a_Path, std::vector<std::filesystem::path>& a_rInputs)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(a_Path, error)) {
        a_rInputs.push_back(a_Path);
        return true;
    }
    if (!std::filesystem::is_directory(a_Path, error))
        return false;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(a_Path, error))
        if (entry.is_regular_file())
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    a_rInputs.insert(a_rInputs.end(), found.begin(), found.end());
    return !error;
}

bool ReadInput(const std::filesystem::path& a_Path, std::vector<uint8_t>& a_rBytes)
{
    std::ifstream file(a_Path, std::ios::binary);
    a_rBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!AddInputs(argv[i], inputs)) {
            std::fprintf(stderr, "fuzz replay: %s is no file or folder that can be read\n", argv[i]);
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s <seed folder or file>... (at least one input)\n", argv[0]);
        return 1;
    }
    CatchSignals();
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<uint8_t> bytes;
    for (const std::filesystem::path& input : inputs) {
        if (!ReadInput(input, bytes)) {
            std::fprintf(stderr, "fuzz replay: %s cannot be read\n", input.c_str());
            return 1;
        }
        std::snprintf(g_szInput, sizeof(g_szInput), "%s", input.c_str());
        std::fprintf(stderr, "Running: %s\n", g_szInput);
        try {
            // A buffer of exactly the input's size, never null, as libFuzzer hands it over: a read
            // past its end is seen.
            const std::unique_ptr<uint8_t[]> pData(new uint8_t[bytes.size()]);
            std::copy(bytes.begin(), bytes.end(), pData.get());
            LLVMFuzzerTestOneInput(pData.get(), bytes.size());
        } catch (...) {
            NameInput(" let an exception escape: ");
            ShowException();
            g_szInput[0] = '\0';
            return 1;
        }
        g_szInput[0] = '\0';
    }
    std::printf("%zu inputs ran clean\n", inputs.size());
    return 0;
}
