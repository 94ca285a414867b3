#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// The directories made and not removed yet, with the process that made each. A test that ends its
// process by exit (the child of a death test) never destroys its fixture: what that process made
// is removed as it ends. A forked child leaves its parent's alone.
class LiveDirs {
public:
    static LiveDirs& Get()
    {
        static LiveDirs s_Dirs;
        return s_Dirs;
    }
    void Add(const std::filesystem::path& a_rPath)
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Made[a_rPath] = ::getpid();
    }
    void Remove(const std::filesystem::path& a_rPath)
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Made.erase(a_rPath);
    }
    ~LiveDirs()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        for (const auto& [path, pid] : m_Made) {
            std::error_code error;
            if (pid == ::getpid())
                std::filesystem::remove_all(path, error);
        }
    }

private:
    LiveDirs() = default;
    std::mutex m_Mutex;
    std::map<std::filesystem::path, pid_t> m_Made;
};

}  // namespace

TempDir::TempDir()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "kr-test-XXXXXX").string();
    if (::mkdtemp(strTemplate.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_Path = strTemplate;
    LiveDirs::Get().Add(m_Path);
}

TempDir::~TempDir()
{
    LiveDirs::Get().Remove(m_Path);
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}
