// orvpack: builds, lists and verifies the pack archives of a data folder.
//   orvpack build  <root> <folder> <datafile> <file>...   members named after the files
//   orvpack list   <root> <folder>                        one line per member
//   orvpack verify <root> <folder> [<file>...]            reads every member back through Cfopen
// <folder> is relative to <root> and may be nested ("A\B" or "A/B"); its index is
// <root>/<folder>/<folder>.idx and the data file lies beside it.
#include "orvel/Files/ORVFile.h"
#include "orvel/Files/ORVPack.h"
#include "platform/pivrel/Exception.h"
#include "tools/datagen/lib/Base/PackWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Returns 2 so that main can pass it on as the exit code, distinct from 1 for a failed run.
int Usage()
{
    std::fprintf(stderr,
                 "usage: orvpack build <root> <folder> <datafile> <file>...\n"
                 "       orvpack list <root> <folder>\n"
                 "       orvpack verify <root> <folder> [<file>...]\n");
    return 2;
}

// Binary mode keeps line endings and control bytes unchanged on Windows. An empty file gives an
// empty vector; one that cannot be opened throws, which ends the command through main's handlers.
std::vector<std::uint8_t> ReadWholeFile(const std::string& a_strPath)
{
    std::ifstream in(a_strPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + a_strPath);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lower-cases A to Z only, independent of the locale. Names are folded on both sides of a
// comparison, so "Data.PAK" matches "data.pak"; bytes outside that range must match exactly.
std::string Folded(std::string a_strText)
{
    for (char& c : a_strText) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return a_strText;
}

// The folder as the game names it: backslashes, no trailing one.
std::string GameFolder(std::string a_strFolder)
{
    for (char& c : a_strFolder) {
        if (c == '/')
            c = '\\';
    }
    // VerifyMember adds its own separator, so a trailing one here would be doubled. "A/B/" becomes
    // "A\B", and a folder made up of slashes alone becomes empty.
    while (!a_strFolder.empty() && a_strFolder.back() == '\\')
        a_strFolder.pop_back();
    return a_strFolder;
}

// Collects the index entries in the order the reader delivers them. An index that cannot be opened
// throws, while one without entries gives an empty vector.
std::vector<ORVPackEntry> ReadIndex(const std::string& a_strRoot, const std::string& a_strFolder)
{
    const std::string strPath = datagen::PackIndexPath(a_strRoot, a_strFolder).string();
    ORVPackIndexReader reader;
    if (!reader.Open(strPath))
        throw std::runtime_error("cannot open " + strPath);
    std::vector<ORVPackEntry> entries;
    ORVPackEntry entry;
    while (reader.Next(entry))
        entries.push_back(entry);
    return entries;
}

int Build(const std::string& a_strRoot, const std::string& a_strFolder, const std::string& a_strDataFile,
          const std::vector<std::string>& a_Files)
{
    // Sources are all loaded before WritePack is called, so an unreadable one throws before any
    // pack is written.
    std::vector<datagen::PackMember> members;
    for (const std::string& strFile : a_Files) {
        datagen::PackMember member;
        // Only the last path component is kept: "art/stone.bmp" becomes the member "stone.bmp".
        member.strName = std::filesystem::path(strFile).filename().string();
        member.Data = ReadWholeFile(strFile);
        members.push_back(std::move(member));
    }
    const auto entries = datagen::WritePack(a_strRoot, a_strFolder, a_strDataFile, members);
    std::printf("%zu members written to %s\n", entries.size(),
                datagen::PackIndexPath(a_strRoot, a_strFolder).string().c_str());
    return 0;
}

int List(const std::string& a_strRoot, const std::string& a_strFolder)
{
    for (const ORVPackEntry& entry : ReadIndex(a_strRoot, a_strFolder)) {
        // nLast is the position of the member's last byte, so the size is one more: 99 means 100
        // bytes. Widening before the addition keeps the largest 32-bit value from wrapping to 0.
        std::printf("%-8s %-12s %10u %10llu\n", entry.strName.c_str(), entry.strDataFile.c_str(), entry.nOffset,
                    static_cast<unsigned long long>(entry.nLast) + 1);
    }
    return 0;
}

// Reads the whole member through the file layer; false (with a message) when it does not come
// from the pack or differs from what is expected.
bool VerifyMember(const std::string& a_strFolder, const ORVPackEntry& a_Entry,
                  const std::vector<std::uint8_t>* a_pExpected)
{
    const std::string strName = GameFolder(a_strFolder) + "\\" + a_Entry.strName;
    CFILE* pFile = Cfopen(strName.c_str(), "rb");
    // Copied while the file is open, because the path is still needed after Cfclose.
    const std::string strPath = pFile->szPath;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // With an element size of 1, the result is a byte count. A short chunk is appended at its true
    // length, and the loop goes on until a read returns 0.
    for (std::uint32_t nRead; (nRead = Cfread(chunk, 1, sizeof(chunk), pFile)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + nRead);
    // Has to be asked before the close. It is checked together with the size below, so a read that
    // stops without reaching the end fails even when the byte count fits.
    const bool bEof = Cfeof(pFile) != 0;
    Cfclose(pFile);

    // A member served from the pack has the data file as its opened path. Any other file name here
    // means that something else was found under the member's name, and its content would say
    // nothing about the pack.
    const std::string strOpened = Folded(std::filesystem::path(strPath).filename().string());
    if (strOpened != Folded(a_Entry.strDataFile)) {
        std::fprintf(stderr, "%s: shadowed by %s\n", strName.c_str(), strPath.c_str());
        return false;
    }
    if (bytes.size() != static_cast<std::uint64_t>(a_Entry.nLast) + 1 || !bEof) {
        std::fprintf(stderr, "%s: read %zu bytes, the index lists %llu\n", strName.c_str(), bytes.size(),
                     static_cast<unsigned long long>(a_Entry.nLast) + 1);
        return false;
    }
    // A null pointer means no source was given for this member; then the origin and size checks
    // above are all it has to pass.
    if (a_pExpected != nullptr && bytes != *a_pExpected) {
        std::fprintf(stderr, "%s: differs from its source file\n", strName.c_str());
        return false;
    }
    return true;
}

// Checks the pack against its index and, where sources are given, against their bytes. The sources
// map starts with all of them and loses each one as its member turns up, so what is left at the
// end is absent from the pack.
int Verify(const std::string& a_strRoot, const std::string& a_strFolder, const std::vector<std::string>& a_Files)
{
    std::map<std::string, std::vector<std::uint8_t>> sources;
    // Keyed by folded file name without directories, the form in which members are looked up
    // below. If two paths share a file name, the later one replaces the earlier.
    for (const std::string& strFile : a_Files)
        sources[Folded(std::filesystem::path(strFile).filename().string())] = ReadWholeFile(strFile);

    // Must come before the first VerifyMember, which passes Cfopen names that start at the folder
    // and do not contain the root.
    ORVSetRoots("", a_strRoot.c_str());
    const std::vector<ORVPackEntry> entries = ReadIndex(a_strRoot, a_strFolder);
    size_t nFailed = 0;
    for (const ORVPackEntry& entry : entries) {
        const auto it = sources.find(Folded(entry.strName));
        if (!VerifyMember(a_strFolder, entry, it == sources.end() ? nullptr : &it->second))
            ++nFailed;
        // Erased only after the comparison, since VerifyMember was given a pointer into this
        // element.
        if (it != sources.end())
            sources.erase(it);
    }
    for (const auto& source : sources) {
        std::fprintf(stderr, "%s: not in the pack\n", source.first.c_str());
        ++nFailed;
    }
    std::printf("%zu members verified, %zu failed\n", entries.size(), nFailed);
    // nFailed also counts sources without a member, so it can exceed the number of entries. One
    // failure is enough for exit code 1.
    return nFailed == 0 ? 0 : 1;
}

}  // namespace

// Picks the command and turns its outcome into the exit code: 0 for success, 1 for an exception or
// a failed verification, 2 for wrong usage.
int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string strCommand = argv[1];
    const std::string strRoot = argv[2];
    const std::string strFolder = argv[3];
    try {
        // Six arguments are the program, the command, root, folder, data file and at least one
        // source, so a build without sources ends in the usage text.
        if (strCommand == "build" && argc >= 6)
            return Build(strRoot, strFolder, argv[4], std::vector<std::string>(argv + 5, argv + argc));
        if (strCommand == "list" && argc == 4)
            return List(strRoot, strFolder);
        if (strCommand == "verify")
            return Verify(strRoot, strFolder, std::vector<std::string>(argv + 4, argv + argc));
    } catch (const Exception& e) {
        // This type gives its message through GetText, so it has a handler of its own beside the
        // one for standard exceptions.
        std::fprintf(stderr, "orvpack: %s\n", e.GetText().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvpack: %s\n", e.what());
        return 1;
    }
    // Reached by an unknown command, and by build or list with the wrong number of arguments.
    return Usage();
}
