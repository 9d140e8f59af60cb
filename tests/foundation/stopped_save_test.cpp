// A save that writes a file in place (one with a second name) killed, or
// losing its power, at any step: the next open finds the old file or the
// whole new one, and the clearing of what killed saves left never takes
// the only whole copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/win_error.h"
#include "host_files.h"
#include "support/crash_disk.h"
#include "support/killing_disk.h"
#include "support/temp_dir.h"

namespace {

// Bytes that differ from another seed's at every place, so that a file of
// both shows.
std::string Pattern(int seed, size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = char('a' + (i / 7 + size_t(seed)) % 26);
    return bytes;
}

class StoppedSave : public ::testing::Test {
protected:
    void Prepare(const std::string& bytes)
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(entry.path());
        PutFile(target_, bytes);
        ASSERT_EQ(::link(target_.c_str(), other_.c_str()), 0);
    }

    // A save as a card's: the new file under a temporary name beside the
    // target (flushed, unless said), then put in its place.
    void Save(const std::string& bytes, bool flushed = true) const
    {
        PathRecord folder = Rec(dir_.path() + "/");
        PathRecord temp{};
        ASSERT_EQ(CreateTempFileName(&folder, "LQX", &temp), 0);
        FileHandle h = kNoFile;
        ASSERT_EQ(FileOpen(&temp, kFileReadWrite, &h), 0);
        ASSERT_EQ(FileWrite(h, bytes.data(), uint32_t(bytes.size())), 0);
        if (flushed) {
            ASSERT_EQ(FileSync(h), 0);
        }
        ASSERT_EQ(FileClose(h), 0);
        PathRecord to = Rec(target_);
        EXPECT_EQ(FileReplace(&temp, &to), 0);
    }

    // The next open, by the name saved or by the other: first what the
    // next save in the folder clears a minute later, then the open, which
    // finishes a stopped save. The file's bytes.
    std::string NextOpen(bool byOtherName = false) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::last_write_time(entry.path(), std::filesystem::last_write_time(entry.path()) -
                                                               std::chrono::minutes(2));
        PathRecord folder = Rec(dir_.path() + "/");
        RemoveStaleTempFiles(&folder, "LQX");
        RemoveOwnLeftovers(&folder);
        PathRecord named = Rec(byOtherName ? other_ : target_);
        FileHandle h = kNoFile;
        EXPECT_EQ(FileOpen(&named, kFileReadWrite, &h), 0);
        EXPECT_EQ(FileFinishStoppedSave(&named, h), 0);
        FileClose(h);
        EXPECT_EQ(FileText(copy_), "<missing>");
        EXPECT_EQ(FileText(other_), FileText(target_)) << "the second name parted";
        return FileText(target_);
    }

    TempDir dir_;
    const std::string target_ = dir_.file("linked.dat");
    const std::string other_ = dir_.file("second-name.dat");
    const std::string copy_ = dir_.file("linked.dat~saving");
};

TEST_F(StoppedSave, KilledAtEveryStepTheNextOpenFindsTheOldFileOrTheNewWhole)
{
    // A new version longer than the old one, and one shorter.
    for (const auto& versions : {std::pair{Pattern(1, 200000), Pattern(2, 300000)},
                                 std::pair{Pattern(3, 300000), Pattern(4, 140000)}}) {
        const std::string& old = versions.first;
        const std::string& next = versions.second;
        Prepare(old);
        const std::vector<std::string> steps = StepsOf([&] { Save(next); });
        ASSERT_EQ(FileText(target_), next);
        ASSERT_EQ(FileText(other_), next);
        ASSERT_EQ(FileText(copy_), "<missing>");
        ASSERT_GE(steps.size(), 8u);
        std::printf("killed at  step                                   the next open found\n");
        for (size_t k = 1; k <= steps.size(); ++k) {
            const std::string& step = steps[k - 1];
            Prepare(old);
            ASSERT_TRUE(RunKilledAt(int64_t(k), [&] { Save(next); })) << step;
            // A file no longer the old one has the whole new one beside it.
            if (FileText(target_) != old) {
                EXPECT_EQ(FileText(copy_), next) << "killed at step " << k << ": " << step;
            }
            const std::string found = NextOpen(k % 2 == 0);
            EXPECT_TRUE(found == old || found == next) << "killed at step " << k << ": " << step;
            std::printf("%9zu  %-38s %s\n", k, step.c_str(), found == old ? "old" : (found == next ? "new" : "A MIX"));
        }
    }
}

TEST_F(StoppedSave, PowerLostAtEveryStepTheNextOpenFindsTheOldFileOrTheNewWhole)
{
    const std::string old = Pattern(5, 200000);
    const std::string next = Pattern(6, 270000);
    // Something the program writes after the save, for the power to go
    // once the save is done too.
    const auto saveAndGoOn = [&] {
        Save(next, false);
        PutFile(dir_.file("after.txt"));
        PathRecord after = Rec(dir_.file("after.txt"));
        FileHandle h = kNoFile;
        ASSERT_EQ(FileOpen(&after, kFileWrite, &h), 0);
        ASSERT_EQ(FileWrite(h, "after", 5), 0);
        FileClose(h);
    };
    Prepare(old);
    int64_t steps = 0;
    {
        CrashDisk counting(0, 0);
        saveAndGoOn();
        steps = counting.stats().steps;
    }
    ASSERT_GE(steps, 8);
    for (int64_t k = 1; k <= steps; ++k) {
        // Each unflushed write kept, dropped or torn at random; and all lost.
        for (const auto& [seed, harsh] : {std::pair{uint64_t(k), false}, {uint64_t(k) + 1000, false}, {0, true}}) {
            Prepare(old);
            {
                CrashDisk disk(seed, k, harsh);
                saveAndGoOn();
                disk.Restore();
            }
            const std::string found = NextOpen();
            EXPECT_TRUE(found == old || found == next)
                << "power gone at step " << k << " of " << steps << " (seed " << seed << (harsh ? ", harsh" : "") << ")";
        }
    }
}

TEST_F(StoppedSave, AStoppedSaveIsFinishedOnlyIntoItsFileAndGoesWithTheNextWholeSave)
{
    PathRecord named = Rec(target_);
    Prepare("half new, half old");
    PutFile(copy_, "the whole new file");
    // A reader sees it waiting, and is told where the whole new file is.
    EXPECT_TRUE(FileSaveStopped(&named));
    const std::string said = StoppedSaveText(&named, 0);
    EXPECT_NE(said.find("linked.dat: A save of this file was stopped"), std::string::npos) << said;
    EXPECT_NE(said.find("linked.dat~saving"), std::string::npos) << said;
    EXPECT_NE(StoppedSaveText(&named, kErrDiskFull).find("could not be finished"), std::string::npos);
    // Nor through a link: the copy lies beside the file the link names.
    ASSERT_EQ(::symlink(target_.c_str(), dir_.file("link.dat").c_str()), 0);
    PathRecord link = Rec(dir_.file("link.dat"));
    EXPECT_TRUE(FileSaveStopped(&link));

    // Never into another file than the one the copy was left for.
    PutFile(dir_.file("another.dat"), "another");
    FileHandle h = kNoFile;
    PathRecord another = Rec(dir_.file("another.dat"));
    ASSERT_EQ(FileOpen(&another, kFileReadWrite, &h), 0);
    EXPECT_EQ(FileFinishStoppedSave(&named, h), kErrAccessDenied);
    FileClose(h);
    EXPECT_EQ(FileText(dir_.file("another.dat")), "another");
    EXPECT_EQ(FileText(copy_), "the whole new file");

    ASSERT_EQ(FileOpen(&link, kFileReadWrite, &h), 0);
    EXPECT_EQ(FileFinishStoppedSave(&link, h), 0);
    FileClose(h);
    EXPECT_EQ(FileText(other_), "the whole new file");
    EXPECT_EQ(FileText(copy_), "<missing>");
    EXPECT_FALSE(FileSaveStopped(&named));
    // Left under the file's other name, it is found by this one too.
    PutFile(other_ + "~saving", "saved by the other name");
    EXPECT_TRUE(FileSaveStopped(&named));
    EXPECT_NE(StoppedSaveText(&named, 0).find("second-name.dat~saving"), std::string::npos);
    ASSERT_EQ(FileOpen(&named, kFileReadWrite, &h), 0);
    EXPECT_EQ(FileFinishStoppedSave(&named, h), 0);
    FileClose(h);
    EXPECT_EQ(FileText(target_), "saved by the other name");
    EXPECT_EQ(FileText(other_ + "~saving"), "<missing>");
    // Where none waits, nothing is done; something else at the copy's
    // name (a folder) is no copy.
    ASSERT_EQ(::mkdir(copy_.c_str(), 0755), 0);
    EXPECT_FALSE(FileSaveStopped(&named));
    ASSERT_EQ(FileOpen(&named, kFileReadWrite, &h), 0);
    EXPECT_EQ(FileFinishStoppedSave(&named, h), 0);
    FileClose(h);
    EXPECT_EQ(FileText(target_), "saved by the other name");
    ASSERT_EQ(::rmdir(copy_.c_str()), 0);

    // A save that replaces the file whole (its second name gone) makes a
    // copy left from before older than the file: it goes, never to be
    // written over the newer file.
    ASSERT_EQ(::unlink(other_.c_str()), 0);
    PutFile(copy_, "an older stopped save");
    Save("newest");
    EXPECT_EQ(FileText(copy_), "<missing>");
    EXPECT_EQ(FileText(target_), "newest");
    // Written in place again, over a copy left from before, and with
    // another left under the other name.
    ASSERT_EQ(::link(target_.c_str(), other_.c_str()), 0);
    PutFile(copy_, "an older stopped save");
    PutFile(other_ + "~saving", "an older stopped save");
    Save("newer still");
    EXPECT_EQ(FileText(other_), "newer still");
    EXPECT_EQ(FileText(copy_), "<missing>");
    EXPECT_EQ(FileText(other_ + "~saving"), "<missing>");
}

TEST_F(StoppedSave, ANameWithNoRoomForItsCopyIsNotWrittenInPlace)
{
    const std::string longName = dir_.file(std::string(249, 'n'));
    PutFile(longName, "old");
    ASSERT_EQ(::link(longName.c_str(), other_.c_str()), 0);
    PutFile(dir_.file("new"), "new");
    PathRecord from = Rec(dir_.file("new"));
    PathRecord to = Rec(longName);
    EXPECT_EQ(FileReplace(&from, &to), kErrFilenameExceedsRange);
    EXPECT_EQ(FileText(longName), "old");
    EXPECT_EQ(FileText(other_), "old");
    // One character fewer and the copy's name fits.
    const std::string shorter = dir_.file(std::string(248, 'n'));
    ASSERT_EQ(::link(longName.c_str(), shorter.c_str()), 0);
    to = Rec(shorter);
    EXPECT_EQ(FileReplace(&from, &to), 0);
    EXPECT_EQ(FileText(longName), "new");
}

}  // namespace
