// A saves' folder as copies of the game killed while they saved leave it, beside what running
// copies and the player keep there: the slots' files; temporary saves of the writer's names, an
// hour old, that no copy holds (the strays); one written a moment ago; an hour-old one that a copy
// still holds locked, as a writer holds its own until the rename; and old entries whose names only
// look like a temporary save, or that are no regular file (a folder, a link to a slot's file, a
// FIFO). A test then sees that the strays are gone and everything else is as it was.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class StraySaveFolder {
public:
    explicit StraySaveFolder(std::filesystem::path a_Folder);
    ~StraySaveFolder();
    StraySaveFolder(const StraySaveFolder&) = delete;
    StraySaveFolder& operator=(const StraySaveFolder&) = delete;

    const std::filesystem::path& Folder() const { return m_Folder; }
    const std::vector<std::string>& Strays() const { return m_Strays; }
    // Fails the test (with a message naming the entries) unless exactly the strays are gone and
    // every other entry of the folder is as it was made: its kind, bytes, link target, contents.
    // a_Written: the entries the test's own steps wrote, which are not looked at.
    void ExpectOnlyTheStraysGone(const std::vector<std::string>& a_Written = {}) const;

private:
    // What an entry of the folder is, as far as the test cares.
    static std::string Describe(const std::filesystem::path& a_Path);

    std::filesystem::path m_Folder;
    std::vector<std::string> m_Strays;
    std::map<std::string, std::string> m_Kept;  // name, Describe() when made
    int m_nHeld = -1;                           // the descriptor holding the lock
};
