/*
 * Stores each seed as a file of its own and throws rather than replace a seed or miss a failed
 * write. The prefixed and text forms end in the first Add, so its checks cover them too.
 */
#include "tests/support/FuzzSeedFolder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

void FuzzSeedFolder::Add(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes)
{
    const std::filesystem::path path = m_Path / a_strName;
    if (a_strName.empty() || a_strName.find('/') != std::string::npos || std::filesystem::exists(path))
        throw std::runtime_error("seed name " + a_strName + " is empty, has a folder or is taken");
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(a_Bytes.data()), static_cast<std::streamsize>(a_Bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void FuzzSeedFolder::Add(const std::string& a_strName, uint8_t a_nFirst, const std::vector<uint8_t>& a_Bytes)
{
    // A first byte of 2 before {5, 6} gives {2, 5, 6}.
    std::vector<uint8_t> bytes(a_Bytes.size() + 1);
    bytes[0] = a_nFirst;
    std::copy(a_Bytes.begin(), a_Bytes.end(), bytes.begin() + 1);
    Add(a_strName, bytes);
}

void FuzzSeedFolder::AddText(const std::string& a_strName, std::string_view a_strText)
{
    Add(a_strName, std::vector<uint8_t>(a_strText.begin(), a_strText.end()));
}
