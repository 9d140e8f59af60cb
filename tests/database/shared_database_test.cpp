// A database as its owner set it up: a private one keeps its index and its
// journal private, and one with a second name keeps it through a pack, and
// through a pack killed at any step.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "database/db_journal.h"
#include "db_test_util.h"
#include "foundation/file_io.h"
#include "support/alert_capture.h"
#include "support/killing_disk.h"
#include "support/temp_dir.h"

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(SharedDatabase, APrivateDatabasesIndexAndJournalArePrivateUnderAnOpenUmask)
{
    TempDir dir;
    const std::string file = dir.file("private.dqx");
    const PathRecord path = DbPath(file);
    ASSERT_TRUE(MakeSampleDatabase(path, 3, 0));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    std::filesystem::remove(dir.file("private.idx"));
    const mode_t umask = ::umask(022);
    DatabaseSession db;
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(ModeOf(dir.file("private.idx")), 0600u);
    {
        DbChange change(db.Data());
        AddSample(db.Data(), 7);
        const std::string journal = PathRecordToPosix(DbJournal::PathFor(path));
        EXPECT_EQ(ModeOf(journal), 0600u) << journal;
    }
    db.Close();
    ::umask(umask);
}

TEST(SharedDatabase, APackedDatabaseKeepsItsSecondNameAndGoesOnInIt)
{
    TempDir dir;
    const std::string file = dir.file("linked.dqx");
    const PathRecord path = DbPath(file);
    ASSERT_TRUE(MakeSampleDatabase(path, 5, 120));
    ASSERT_EQ(::link(file.c_str(), dir.file("other.dqx").c_str()), 0);
    const auto before = std::filesystem::file_size(file);
    {
        DatabaseSession db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_EQ(db.Data().PackDataFile(), 1);
        // Added after the pack, through the handle the pack left.
        DbChange change(db.Data());
        AddSample(db.Data(), 30);
    }
    EXPECT_LT(std::filesystem::file_size(file), before);
    EXPECT_EQ(std::filesystem::hard_link_count(file), 2u);
    EXPECT_TRUE(std::filesystem::equivalent(file, dir.file("other.dqx")));
    DatabaseSession again;
    ASSERT_TRUE(again.Open(DbPath(dir.file("other.dqx"))));
    EXPECT_EQ(again.Data().GetLiveCount(), 6);
    again.CloseUnchanged();
}

// A database with a second name, as a pack of it leaves it at each step.
class LinkedDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeSampleDatabase(path_, 3000, 300));
        old_ = ReadFileBytes(file_);
        ASSERT_TRUE(MakeSampleDatabase(DbPath(dir_.file("another.dqx")), 3, 0));
    }

    // The database as it was, with its second name, and nothing beside it.
    void Restore()
    {
        for (const char* left : {"linked.dqx", "other.dqx", "linked.dqx~", "linked.dqx~saving", "linked.idx",
                                 "linked.dqx-journal"})
            std::filesystem::remove(dir_.file(left));
        WriteFileBytes(file_, old_);
        ASSERT_EQ(::link(file_.c_str(), dir_.file("other.dqx").c_str()), 0);
    }

    static void Pack(const PathRecord& path)
    {
        DatabaseSession db;
        if (db.Open(path)) {
            db.Data().PackDataFile();
            db.CloseUnchanged();
        }
    }

    // The records as the next open by the name packed (or by the other)
    // finds them, once another database's open in the folder has cleared
    // what killed rewrites left; none when the database does not open.
    std::multiset<std::string> NextOpen(bool byOtherName = false)
    {
        capture_.clear();
        DatabaseSession another;
        EXPECT_TRUE(another.Open(DbPath(dir_.file("another.dqx"))));
        another.CloseUnchanged();
        std::multiset<std::string> records;
        DatabaseSession db;
        if (!db.Open(byOtherName ? DbPath(dir_.file("other.dqx")) : path_))
            return records;
        for (int32_t p = 0; p < db.Data().GetLiveCount(); ++p) {
            db.Data().GotoRecord(p, false, true);
            records.insert(RecordText(db.Data().Current()));
        }
        db.CloseUnchanged();
        for (const AlertCapture::Box& box : capture_.boxes())
            ADD_FAILURE() << box.text;
        EXPECT_TRUE(std::filesystem::equivalent(file_, dir_.file("other.dqx")));
        EXPECT_FALSE(std::filesystem::exists(dir_.file("linked.dqx~saving")));
        return records;
    }

    TempDir dir_;
    AlertCapture capture_;
    const std::string file_ = dir_.file("linked.dqx");
    const PathRecord path_ = DbPath(file_);
    std::string old_;
};

// What was found: a pack over a database with a second name writes the new
// file into the old one in place, 64 KiB at a time. Killed between two of
// those writes, the file was neither version, the next open deleted the
// whole new file (linked.dqx~), and its repair kept a mix of both while it
// said nothing was lost.
TEST_F(LinkedDatabase, APackKilledAtAnyStepLeavesTheRecordsWholeByEitherName)
{
    Restore();
    const std::multiset<std::string> before = NextOpen();
    ASSERT_EQ(before.size(), 3000u);
    Restore();
    const std::vector<std::string> steps = StepsOf([this] { Pack(path_); });
    ASSERT_LT(std::filesystem::file_size(file_), old_.size()) << "packed";
    ASSERT_TRUE(std::filesystem::equivalent(file_, dir_.file("other.dqx"))) << "written in place";
    // Every step from the pack's first write into its new file on.
    const size_t first = FirstStepNaming(steps, "linked.dqx~");
    ASSERT_LT(first + 8, steps.size());
    std::printf("killed at  step                                   the next open found\n");
    for (size_t k = first + 1; k <= steps.size(); ++k) {
        Restore();
        ASSERT_TRUE(RunKilledAt(int64_t(k), [this] { Pack(path_); })) << steps[k - 1];
        const std::multiset<std::string> found = NextOpen(k % 2 == 0);
        const bool packed = std::filesystem::file_size(file_) < old_.size();
        EXPECT_EQ(found, before) << "killed at step " << k << ": " << steps[k - 1];
        std::printf("%9zu  %-38s %s\n", k, steps[k - 1].c_str(),
                    found != before ? "NOT THE RECORDS" : (packed ? "new (packed)" : "old"));
    }
}

TEST_F(LinkedDatabase, APackStoppedHalfwayIsFinishedAtTheNextOpenAndReadersRefuseItTillThen)
{
    // The whole new file of a pack, and the old file half written over
    // with it, as a pack killed halfway through its write in place leaves
    // them.
    Restore();
    const std::multiset<std::string> before = NextOpen();
    std::filesystem::copy_file(file_, dir_.file("packed.dqx"));
    Pack(DbPath(dir_.file("packed.dqx")));
    const std::string packed = ReadFileBytes(dir_.file("packed.dqx"));
    ASSERT_LT(packed.size(), old_.size());
    const size_t written = 2 * 65536;
    Restore();
    WriteFileBytes(file_, packed.substr(0, written) + old_.substr(written));
    ::rename(dir_.file("packed.dqx").c_str(), dir_.file("linked.dqx~saving").c_str());
    const std::string mix = ReadFileBytes(file_);

    // A reader writes nothing: it refuses the file, naming the whole copy.
    capture_.clear();
    {
        DatabaseSession reader;
        EXPECT_FALSE(reader.Open(path_, false, true));
    }
    EXPECT_NE(capture_.lastText().find("linked.dqx~saving"), std::string::npos) << capture_.lastText();
    EXPECT_EQ(ReadFileBytes(file_), mix);
    EXPECT_EQ(ReadFileBytes(dir_.file("linked.dqx~saving")), packed);

    // The next open, after another database's in the folder, finds the
    // packed records whole, by either name.
    EXPECT_EQ(NextOpen(true), before);
    EXPECT_EQ(ReadFileBytes(dir_.file("other.dqx")).size(), packed.size());
}

}  // namespace
