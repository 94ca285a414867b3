#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

TempDir::TempDir()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "kr-test-XXXXXX").string();
    if (::mkdtemp(strTemplate.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_Path = strTemplate;
}

TempDir::~TempDir()
{
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}
