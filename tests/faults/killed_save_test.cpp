// tessaline-tool saving over a file with a second name, killed (SIGKILL,
// through strace) at each of its writes into that file in place. Then, as
// a person would meet it: the next save in the folder a minute later, and
// the next open. The file is its old version or its new one, whole, by
// either name.
//
// What was found: killed between two of those writes the file was neither;
// the next open deleted the only whole new file (NAME.dqx~) and offered a
// repair that kept a mix of both versions, and a card was refused once the
// next save in its folder had taken its whole copy (LQX....TMP).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

class KilledSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("strace -V > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "strace is not installed";
        ASSERT_TRUE(dir_.ok());
    }

    // Runs the shell command in the test's folder with the tool as $T; its
    // exit status, its output in out.
    int Run(const std::string& command, std::string* out = nullptr) const
    {
        const std::string file = dir_.file("out.txt");
        const int status =
            std::system(("cd '" + dir_.path() + "' && export T='" + ToolPath() + "' QT_QPA_PLATFORM=offscreen && (" +
                         command + ") > '" + file + "' 2>&1")
                            .c_str());
        if (out)
            *out = ReadFileBytes(file);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The numbers of the pwrite64 calls of the tool's own thread that write
    // into the file name, in a whole run of save.
    std::vector<int> WritesInto(const std::string& save, const std::string& name) const
    {
        std::string trace;
        Run("strace -f -qq -y -e trace=execve,pwrite64 -o trace.txt " + save + " >/dev/null 2>&1; cat trace.txt",
            &trace);
        std::istringstream lines(trace);
        std::string line, main;
        std::vector<int> found;
        int n = 0;
        while (std::getline(lines, line)) {
            const std::string pid = line.substr(0, line.find(' '));
            if (main.empty())
                main = pid;
            if (pid != main || line.find("pwrite64(") == std::string::npos)
                continue;
            ++n;
            if (line.find("/" + name + ">") != std::string::npos)
                found.push_back(n);
        }
        return found;
    }

    // Kills save at each of its writes into target (which has a second
    // name, second) after restore has put the old version back; next must
    // then give, as the next open finds it, what old or new gave.
    void KillAtEachWrite(const std::string& restore, const std::string& save, const std::string& target,
                         const std::string& second, const std::string& next)
    {
        std::string old, saved, found;
        ASSERT_EQ(Run(restore), 0);
        ASSERT_EQ(Run(next + " " + target, &old), 0) << old;
        ASSERT_EQ(Run(restore + " && " + save, &saved), 0) << saved;
        ASSERT_EQ(Run("[ $(stat -c %i " + target + ") = $(stat -c %i " + second + ") ]"), 0) << "written in place";
        ASSERT_EQ(Run(next + " " + target, &saved), 0);
        ASSERT_NE(saved, old);
        ASSERT_EQ(Run(restore), 0);
        const std::vector<int> writes = WritesInto(save, target);
        ASSERT_GE(writes.size(), 2u) << "the save writes " << target << " in place, 64 KiB at a time";
        // What each kill left, one line per write, for the record of a run.
        std::ostringstream table;
        for (size_t i = 0; i < writes.size(); ++i) {
            const std::string n = std::to_string(writes[i]);
            ASSERT_EQ(Run(restore), 0);
            Run("strace -f -qq -o /dev/null -e inject=pwrite64:signal=SIGKILL:when=" + n + " " + save + "; true");
            // A minute later, the next save in the folder.
            Run("find . -exec touch -d '2 minutes ago' {} + && $T card new-sample another.lqx && $T db new another.dqx "
                "&& $T db repair another.dqx");
            const int status = Run(next + " " + (i % 2 ? second : target), &found);
            table << "  write " << i + 1 << " of " << writes.size() << " (pwrite64 call " << n << "), opened as "
                  << (i % 2 ? second : target) << ": "
                  << (status != 0 ? "refused" : found == old ? "old" : found == saved ? "new" : "NEITHER") << "\n";
            EXPECT_TRUE(status == 0 && (found == old || found == saved))
                << "killed at pwrite64 call " << n << " (" << i + 1 << " of " << writes.size()
                << " into the file): " << found.substr(0, 300);
        }
        std::printf("%s killed at each write into it:\n%s", target.c_str(), table.str().c_str());
    }

    TempDir dir_;
};

TEST_F(KilledSave, ACardSavedOverItsSecondNameIsOldOrNewWhole)
{
    // A picture of two pixels, for a card of 449 frames.
    std::string bmp = "BM";
    for (const uint32_t v : {70u, 0u, 54u, 40u, 2u, 2u})
        bmp.append(reinterpret_cast<const char*>(&v), 4);
    bmp += std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') + std::string(16, '\x40');
    WriteFileBytes(dir_.file("dot.bmp"), bmp);
    KillAtEachWrite("rm -f card.lqx* second.lqx && $T card new-sample card.lqx && ln card.lqx second.lqx",
                    "$T card new-crowded card.lqx dot.bmp", "card.lqx", "second.lqx",
                    "f() { $T card dump \"$1\" > dump.txt && grep -v '^file: ' dump.txt; }; f");
}

TEST_F(KilledSave, ADatabaseSplitOverItsSecondNameIsOldOrNewWhole)
{
    ASSERT_EQ(Run("$T db new all.dqx && $T db fill all.dqx 3000 --seed 3"), 0);
    // The next open may write (a repair's open finishes a stopped save);
    // what it finds is dumped.
    KillAtEachWrite("rm -f out.* second.dqx && $T db new out.dqx && $T db fill out.dqx 1200 --seed 7 && "
                    "ln out.dqx second.dqx",
                    "$T dbdoc split all.dqx out.dqx", "out.dqx", "second.dqx",
                    "f() { $T db repair \"$1\" > /dev/null && $T db dump \"$1\"; }; f");
}

}  // namespace
