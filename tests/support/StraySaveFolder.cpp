/*
 * Sets up a saves' folder in which just three files are fit to be cleaned away, and later checks
 * that those went and nothing else did. The constructor writes the entries, locks one, makes all
 * but one an hour old, and keeps a textual description of each entry that must survive. The
 * cleaning under test has to run while the object lives, since the lock ends with it;
 * ExpectOnlyTheStraysGone then describes the folder anew and compares the texts.
 */
#include "tests/support/StraySaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& a_Path, const std::string& a_strBytes)
{
    std::ofstream(a_Path, std::ios::binary) << a_strBytes;
}

// An hour back: older than any age a cleaner waits for.
void MakeOld(const fs::path& a_Path)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    // Sets access time (element 0) and modification time (element 1) alike. Without
    // AT_SYMLINK_NOFOLLOW the link .QX05.sav.Linked would stay fresh and its target QX01.sav be
    // aged in its place.
    if (::utimensat(AT_FDCWD, a_Path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("utimensat failed: " + a_Path.string());
}

}  // namespace

// Several look-alikes, such as .QX001.sav.ABCDE, are 16 characters long like the strays, so length
// alone does not tell them apart.
StraySaveFolder::StraySaveFolder(fs::path a_Folder) : m_Folder(std::move(a_Folder))
{
    fs::create_directories(m_Folder);
    // The slots' files and the settings' folder stay.
    for (const char* szSlot : {"QX00.sav", "QX01.sav", "QX10.sav"})
        WriteFile(m_Folder / szSlot, std::string("save of ") + szSlot);
    fs::create_directories(m_Folder / "SOFTWARE" / "Plovane" / "KestaRunel");
    WriteFile(m_Folder / "SOFTWARE" / "Plovane" / "KestaRunel" / "QXSetting", std::string(52, 'S'));

    // Left by killed copies, of the first, a middle and the last slot.
    m_Strays = {".QX00.sav.zzzzzz", ".QX01.sav.Ab3dE9", ".QX10.sav.000000"};
    for (const std::string& strName : m_Strays)
        WriteFile(m_Folder / strName, "half a save");

    // Written a moment ago, by a copy that may not have locked it yet.
    WriteFile(m_Folder / ".QX02.sav.Fresh1", "a save being written");
    // Held by a copy that is still writing it, however long that takes.
    WriteFile(m_Folder / ".QX03.sav.Held01", "a save still being written");
    // A flock lock belongs to this opening of the file, so another open of it conflicts even
    // within the same process. O_CLOEXEC keeps a program the test starts from inheriting the lock.
    m_nHeld = ::open((m_Folder / ".QX03.sav.Held01").c_str(), O_RDONLY | O_CLOEXEC);
    if (m_nHeld < 0 || ::flock(m_nHeld, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock the held file");

    // Names that only look like a temporary save.
    for (const char* szName :
         {".QX01.sav.tmp", "QX01.sav.ABCDEF", ".QX11.sav.ABCDEF", ".QX01.sav.ABCDEFG", ".QX01.sav.ABCDE",
          ".QX01.sav.ABC_EF", ".QX01.sav.ABC.EF", ".QX1.sav.ABCDEF", ".QX001.sav.ABCDE", ".qx01.sav.ABCDEF",
          ".QX01.SAV.ABCDEF", ".QX01.sav_ABCDEF", "..QX01.sav.ABCDE", ".QX01.sav.ABCDEF~", ".QXSetting.ABCDEF"})
        WriteFile(m_Folder / szName, std::string("look-alike ") + szName);
    // Named like one, but no regular file.
    fs::create_directory(m_Folder / ".QX04.sav.Folder");
    WriteFile(m_Folder / ".QX04.sav.Folder" / "inside", "in a folder");
    // The target is relative and means the QX01.sav beside the link; a check that follows links
    // would see a regular file here.
    fs::create_symlink("QX01.sav", m_Folder / ".QX05.sav.Linked");
    if (::mkfifo((m_Folder / ".QX06.sav.FifoAa").c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");

    // Aging comes last because writing a file, or adding an entry to a folder, sets its
    // modification time to now. The held file is aged too, so only its lock sets it apart from a
    // stray, while .QX02.sav.Fresh1 is set apart only by its age.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder)) {
        const std::string strName = entry.path().filename().string();
        if (strName != ".QX02.sav.Fresh1")
            MakeOld(entry.path());
        if (std::find(m_Strays.begin(), m_Strays.end(), strName) == m_Strays.end())
            m_Kept[strName] = Describe(entry.path());
    }
}

StraySaveFolder::~StraySaveFolder()
{
    if (m_nHeld >= 0)
        ::close(m_nHeld);
}

std::string StraySaveFolder::Describe(const fs::path& a_Path)
{
    const fs::file_status status = fs::symlink_status(a_Path);
    std::ostringstream text;
    switch (status.type()) {
    case fs::file_type::regular:
        text << "file: " << std::ifstream(a_Path, std::ios::binary).rdbuf();
        break;
    case fs::file_type::directory:
        text << "folder:";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(a_Path))
            text << " " << fs::relative(entry.path(), a_Path).string();
        break;
    case fs::file_type::symlink:
        text << "link to " << fs::read_symlink(a_Path).string();
        break;
    // Told by kind alone: opening a FIFO to read would block until a writer came.
    case fs::file_type::fifo:
        text << "fifo";
        break;
    default:
        text << "other";
        break;
    }
    return text.str();
}

void StraySaveFolder::ExpectOnlyTheStraysGone(const std::vector<std::string>& a_Written) const
{
    std::map<std::string, std::string> now;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
        now[entry.path().filename().string()] = Describe(entry.path());
    for (const std::string& strName : m_Strays)
        EXPECT_EQ(now.count(strName), 0u) << "the stray temporary save " << strName << " is still there";
    for (const auto& [strName, strWas] : m_Kept) {
        if (std::find(a_Written.begin(), a_Written.end(), strName) != a_Written.end())
            continue;
        const auto found = now.find(strName);
        if (found == now.end())
            ADD_FAILURE() << strName << " is gone; it was " << strWas;
        else
            EXPECT_EQ(found->second, strWas) << strName << " changed";
    }
    // A stray that is still there counts as known here, so only the first loop reports it.
    for (const auto& [strName, strIs] : now) {
        const bool bKnown = m_Kept.count(strName) != 0 ||
                            std::find(m_Strays.begin(), m_Strays.end(), strName) != m_Strays.end() ||
                            std::find(a_Written.begin(), a_Written.end(), strName) != a_Written.end();
        if (!bKnown)
            ADD_FAILURE() << strName << " came: " << strIs;
    }
}
