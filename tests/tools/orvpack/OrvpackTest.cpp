// The pack tool end to end: build a pack from generated files, list it, verify it, and read every
// member back through Cfopen.
#include "orvel/Files/ORVFile.h"
#include "tests/support/FileLayerTest.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// nExit stays -1 when the program could not be started or was ended by a signal, so such a run
// matches neither the 0 nor the 1 the tests expect.
struct RunResult {
    int nExit = -1;
    std::string strOutput;
};

// Runs orvpack with the arguments (no shell), its standard output captured in a file.
RunResult RunOrvpack(const std::vector<std::string>& a_Args, const std::filesystem::path& a_OutputFile)
{
    // args owns the text and argv only points into it, so args must be complete before the
    // pointers are taken and must outlive the spawn. The program's own path goes first, as
    // argv[0].
    std::vector<std::string> args{ORVPACK_PATH};
    args.insert(args.end(), a_Args.begin(), a_Args.end());
    std::vector<char*> argv;
    for (std::string& strArg : args)
        argv.push_back(strArg.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is redirected in the child only, so the test's own output is untouched. O_TRUNC
    // matters because the tests pass the same file for one run after another, and a shorter
    // listing would otherwise keep the tail of a longer one.
    posix_spawn_file_actions_addopen(&actions, 1, a_OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunResult result;
    pid_t pid = 0;
    const int nError = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0)
        return result;
    int nStatus = 0;
    // Waiting comes before reading, since the output file is complete only once the child has
    // ended.
    if (waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus))
        result.nExit = WEXITSTATUS(nStatus);
    const auto output = ReadFileBytes(a_OutputFile);
    result.strOutput.assign(output.begin(), output.end());
    return result;
}

}  // namespace

TEST_F(FileLayerTest, OrvpackRoundTrip)
{
    const std::filesystem::path source = m_Temp.Path() / "src";
    const std::filesystem::path output = m_Temp.Path() / "out.txt";
    std::vector<std::string> files;
    for (unsigned int i = 1; i <= 5; ++i) {
        char szName[16];
        // "0001.txr" has 8 characters, the longest member name a pack takes.
        std::snprintf(szName, sizeof(szName), "%04u.txr", i);
        datagen::WriteFileBytes(source / szName, TestBytes(i * 3000 + 1, i));
        files.push_back((source / szName).string());
    }

    std::vector<std::string> args{"build", Work().string(), "Txrs", "txrs.dat"};
    args.insert(args.end(), files.begin(), files.end());
    ASSERT_EQ(RunOrvpack(args, output).nExit, 0);

    const RunResult listed = RunOrvpack({"list", Work().string(), "Txrs"}, output);
    ASSERT_EQ(listed.nExit, 0);
    std::istringstream lines(listed.strOutput);
    std::string strName, strData;
    // Members lie end to end, so each offset is the sum of the lengths before it: 0, 3001, 9002,
    // 18003 and 30004.
    unsigned long long nOffset = 0, nLength = 0, nExpectedOffset = 0;
    for (unsigned int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(lines >> strName >> strData >> nOffset >> nLength) << listed.strOutput;
        EXPECT_EQ(strName, std::filesystem::path(files[i - 1]).filename().string());
        EXPECT_EQ(strData, "txrs.dat");
        EXPECT_EQ(nOffset, nExpectedOffset);
        EXPECT_EQ(nLength, i * 3000 + 1);
        nExpectedOffset += nLength;
    }

    args = {"verify", Work().string(), "Txrs"};
    args.insert(args.end(), files.begin(), files.end());
    EXPECT_EQ(RunOrvpack(args, output).nExit, 0);

    for (unsigned int i = 1; i <= 5; ++i) {
        char szName[32];
        // The name is asked for in upper case with a backslash, though the pack was built from
        // lower-case names, so the lookup has to ignore case.
        std::snprintf(szName, sizeof(szName), "TXRS\\%04u.TXR", i);
        CFILE* pFile = Cfopen(szName, "rb");
        EXPECT_EQ(ReadAll(pFile), TestBytes(i * 3000 + 1, i)) << szName;
        Cfclose(pFile);
    }

    // A loose file shadowing a member, or one that differs, fails the verification.
    datagen::WriteFileBytes(Work() / "Txrs/0002.txr", TextBytes("shadow"));
    // No source files are passed here, so the loose file alone has to cause the failure. It is
    // removed afterwards so that the next run can fail only through the changed source.
    EXPECT_EQ(RunOrvpack({"verify", Work().string(), "Txrs"}, output).nExit, 1);
    std::filesystem::remove(Work() / "Txrs/0002.txr");
    datagen::WriteFileBytes(source / "0003.txr", TextBytes("changed"));
    // args still holds the verify command with all five source paths, and 0003.txr no longer
    // equals its packed member.
    EXPECT_EQ(RunOrvpack(args, output).nExit, 1);
}

TEST_F(FileLayerTest, OrvpackRefusesWhatTheFormatCannotHold)
{
    const std::filesystem::path output = m_Temp.Path() / "out.txt";
    datagen::WriteFileBytes(m_Temp.Path() / "src/toolong01.txr", TextBytes("x"));
    datagen::WriteFileBytes(m_Temp.Path() / "src/empty.txr", {});
    datagen::WriteFileBytes(m_Temp.Path() / "src/ok.txr", TextBytes("x"));
    const std::string strSrc = (m_Temp.Path() / "src").string();
    // Among the refusals are a 13-character member name, the same member twice, a 14-character
    // data file name where 12 is the limit, a data file name with a separator, and a folder that
    // climbs out of the root.
    const std::vector<std::vector<std::string>> cases = {
        {"build", Work().string(), "Txrs", "txrs.dat", strSrc + "/toolong01.txr"},
        {"build", Work().string(), "Txrs", "txrs.dat", strSrc + "/empty.txr"},
        {"build", Work().string(), "Txrs", "txrs.dat", strSrc + "/ok.txr", strSrc + "/ok.txr"},
        {"build", Work().string(), "Txrs", "waytoolong.dat", strSrc + "/ok.txr"},
        {"build", Work().string(), "Txrs", "../x.dat", strSrc + "/ok.txr"},
        {"build", Work().string(), "..", "txrs.dat", strSrc + "/ok.txr"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(RunOrvpack(args, output).nExit, 1) << args[3] << " " << args.back();
    // A refused build must leave nothing behind, not even the folder, so the checks have to come
    // before the first write.
    EXPECT_FALSE(std::filesystem::exists(Work() / "Txrs"));
}
