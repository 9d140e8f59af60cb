// A database as its owner set it up: a private one keeps its index and its
// journal private, and one with a second name keeps it through a pack.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/db_journal.h"
#include "db_test_util.h"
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

}  // namespace
