/*
 * Tests for SeedFolder, which copies a shipped data folder into a user folder, and for settling
 * the home and program folders. Each seeding test calls SeedFolder several times on the same pair
 * of temporary folders, changing shipped or user files between calls and checking what each call
 * copies, leaves alone or hands to a ShippedFileMerger. The user folder carries state from one
 * call to the next: a ".seeded-files" list of handed-out names and copies of shipped versions
 * under ".shipped-base". These decide whether a file counts as removed, unchanged or changed by
 * the user. The folder-location tests set HOME or XDG_DATA_HOME and the data folder, and one of
 * them runs in a child process.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QDir>

#include "foundation/program_folder.h"
#include "host_files.h"
#include "support/temp_dir.h"

namespace {

// An installed data folder with a settings file and a wizard sub-folder.
void MakeData(const TempDir& data)
{
    // Designs is left empty so the seeding test can check that empty sub-folders are made too.
    ASSERT_EQ(::mkdir(data.file("Wizard").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(data.file("Wizard/Designs").c_str(), 0777), 0);
    PutFile(data.file("QXDefPref"), "shipped prefs");
    PutFile(data.file("Tessaline.dat"), "shipped stock");
    PutFile(data.file("Wizard/Wiz_Tree"), "tree");
}

TEST(ProgramFolder, SeedingAddsMissingFilesAndKeepsTheUsersOwn)
{
    TempDir data, user;
    MakeData(data);
    PutFile(user.file("QXDefPref"), "my prefs");

    EXPECT_EQ(SeedFolder(data.path(), user.path()), 0);
    EXPECT_EQ(FileText(user.file("QXDefPref")), "my prefs");
    EXPECT_EQ(FileText(user.file("Tessaline.dat")), "shipped stock");
    EXPECT_EQ(FileText(user.file("Wizard/Wiz_Tree")), "tree");
    EXPECT_TRUE(QDir(QString::fromStdString(user.file("Wizard/Designs"))).exists());
    // Seeding must leave no ".part" file behind in the user folder.
    EXPECT_EQ(FileText(user.file("Tessaline.dat.part")), "<missing>");

    // With no merger given, a second run still must not overwrite a shipped file the user has
    // changed since.
    PutFile(user.file("Wizard/Wiz_Tree"), "my tree");
    EXPECT_EQ(SeedFolder(data.path(), user.path()), 0);
    EXPECT_EQ(FileText(user.file("Wizard/Wiz_Tree")), "my tree");
}

TEST(ProgramFolder, AFileTheUserRemovedIsNotSeededAgainButANewlyShippedOneIs)
{
    TempDir data, user;
    MakeData(data);
    ASSERT_EQ(SeedFolder(data.path(), user.path()), 0);
    // The user's removal must outlast the next run, while New.lst, shipped only after the first
    // run, is still copied.
    ASSERT_EQ(::unlink(user.file("Wizard/Wiz_Tree").c_str()), 0);
    PutFile(data.file("Wizard/New.lst"), "new list");

    EXPECT_EQ(SeedFolder(data.path(), user.path()), 0);
    EXPECT_EQ(FileText(user.file("Wizard/Wiz_Tree")), "<missing>");
    EXPECT_EQ(FileText(user.file("Wizard/New.lst")), "new list");
    EXPECT_EQ(FileText(user.file(".seeded-files.part")), "<missing>");
}

// Asked for the files the user has changed since they were handed out.
struct AskedMerger : ShippedFileMerger {
    int32_t Merge(const std::string& relative, const std::string&, const std::string&,
                  const std::string& base) override
    {
        asked.push_back(relative);
        bases.push_back(base.empty() ? "<none>" : FileText(base));
        return answer;
    }
    std::vector<std::string> asked;
    std::vector<std::string> bases;
    int32_t answer = 0;
};

// After the first seeding the user changes Wiz_Tree and removes QXDefPref, then all three files
// are shipped anew.
TEST(ProgramFolder, ANewerShippedFileReplacesAnUnchangedCopyComesBackWhenRemovedAndIsMergedIntoAChangedOne)
{
    TempDir data, user;
    MakeData(data);
    ASSERT_EQ(SeedFolder(data.path(), user.path()), 0);
    PutFile(user.file("Wizard/Wiz_Tree"), "my tree");
    ASSERT_EQ(::unlink(user.file("QXDefPref").c_str()), 0);
    PutFile(data.file("Tessaline.dat"), "shipped stock 2");
    PutFile(data.file("Wizard/Wiz_Tree"), "tree 2");
    PutFile(data.file("QXDefPref"), "shipped prefs 2");

    AskedMerger merger;
    merger.answer = 5;
    // A nonzero answer, here 5, is a failed merge, and SeedFolder returns it.
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 5);
    EXPECT_EQ(FileText(user.file("Tessaline.dat")), "shipped stock 2");
    EXPECT_EQ(FileText(user.file("QXDefPref")), "shipped prefs 2");
    EXPECT_EQ(FileText(user.file("Wizard/Wiz_Tree")), "my tree");
    EXPECT_EQ(merger.asked, std::vector<std::string>{"Wizard/Wiz_Tree"});
    // The merge is told the version the user had been given.
    EXPECT_EQ(merger.bases, std::vector<std::string>{"tree"});
    // A merge that failed is tried again at the next start; one done is not.
    merger.answer = 0;
    // The first run with answer 0 retries the failed merge and the second asks nothing, so asked
    // grows from 1 to 2.
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(merger.asked.size(), 2u);
    EXPECT_EQ(merger.bases[1], "tree");
    // Shipping again asks again, now with "tree 2", the version shipped when the last merge
    // succeeded, as base.
    PutFile(data.file("Wizard/Wiz_Tree"), "tree 3");
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    ASSERT_EQ(merger.bases.size(), 3u);
    EXPECT_EQ(merger.bases[2], "tree 2");
    // Nothing shipped anew: what the user removes or changes stays so.
    ASSERT_EQ(::unlink(user.file("QXDefPref").c_str()), 0);
    PutFile(user.file("Tessaline.dat"), "my stock");
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(FileText(user.file("QXDefPref")), "<missing>");
    EXPECT_EQ(FileText(user.file("Tessaline.dat")), "my stock");
    EXPECT_EQ(merger.asked.size(), 3u);
}

// Only the names are known here: QXDefPref matches what is shipped and is left alone.
// Tessaline.dat differs, so it is merged with no base. Wiz_Tree is listed but missing, so it
// counts as removed.
TEST(ProgramFolder, AFolderSeededByAnOlderVersionHasItsChangedFilesMergedOnce)
{
    TempDir data, user;
    MakeData(data);
    // An older version kept only the names it handed out.
    PutFile(user.file(".seeded-files"), "QXDefPref\nTessaline.dat\nWizard/Wiz_Tree\n");
    PutFile(user.file("QXDefPref"), "shipped prefs");
    PutFile(user.file("Tessaline.dat"), "older stock");
    AskedMerger merger;
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(merger.asked, std::vector<std::string>{"Tessaline.dat"});
    EXPECT_EQ(merger.bases, std::vector<std::string>{"<none>"});
    EXPECT_EQ(FileText(user.file("Tessaline.dat")), "older stock");
    EXPECT_EQ(FileText(user.file("Wizard/Wiz_Tree")), "<missing>");
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(merger.asked.size(), 1u);
    // From then on the next version's merge knows what this one shipped.
    PutFile(data.file("Tessaline.dat"), "newer stock");
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(merger.bases, (std::vector<std::string>{"<none>", "shipped stock"}));
}

// A removed base is stored again from what is shipped. A base whose text no longer matches what
// was handed out reaches the merger as no base, and is then replaced by the new shipped version.
TEST(ProgramFolder, AFolderSeededBeforeBasesWereKeptGetsTheOneItHasAndAStaleBaseIsNotPassedOn)
{
    TempDir data, user;
    MakeData(data);
    ASSERT_EQ(SeedFolder(data.path(), user.path()), 0);
    PutFile(user.file("Tessaline.dat"), "my stock");
    ASSERT_EQ(std::remove(user.file(".shipped-base/Tessaline.dat").c_str()), 0);
    ASSERT_EQ(SeedFolder(data.path(), user.path()), 0);
    EXPECT_EQ(FileText(user.file(".shipped-base/Tessaline.dat")), "shipped stock");
    PutFile(user.file(".shipped-base/Tessaline.dat"), "someone else's");
    PutFile(data.file("Tessaline.dat"), "shipped stock 2");
    AskedMerger merger;
    EXPECT_EQ(SeedFolder(data.path(), user.path(), &merger), 0);
    EXPECT_EQ(merger.bases, std::vector<std::string>{"<none>"});
    EXPECT_EQ(FileText(user.file(".shipped-base/Tessaline.dat")), "shipped stock 2");
}

TEST(ProgramFolder, AnUnsetHomeIsTheUsersHomeFromThePasswordDatabase)
{
    // HOME is saved and put back at the end so later tests see the original value.
    const QByteArray home = qgetenv("HOME");
    qunsetenv("HOME");
    SettleHomeFolder();
    const struct passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(qgetenv("HOME").toStdString(), user->pw_dir);
    // An already set HOME is left as it is.
    qputenv("HOME", "/somewhere/else");
    SettleHomeFolder();
    EXPECT_EQ(qgetenv("HOME"), "/somewhere/else");
    qputenv("HOME", home);
}

TEST(ProgramFolder, TestOverrideGivesPathAndRecord)
{
    TempDir dir;
    // The path comes back with a trailing slash, and the record has an empty name. The folder is
    // created, and the override is cleared with an empty path at the end.
    SetProgramFolderForTesting(dir.file("prog"));
    EXPECT_EQ(ProgramFolderPath(), dir.file("prog") + "/");
    PathRecord r;
    ASSERT_EQ(GetProgramFolder(&r), 0);
    EXPECT_EQ(PathRecordToPosix(r), dir.file("prog") + "/");
    EXPECT_STREQ(r.name, "");
    EXPECT_TRUE(QDir(QString::fromStdString(dir.file("prog"))).exists());
    SetProgramFolderForTesting("");
}

// Run in a child process: the user's folder is settled once per process.
[[noreturn]] void CheckUserFolderFromDataHome()
{
    TempDir home, data;
    MakeData(data);
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    ::setenv("TESSALINE_DATA_DIR", data.path().c_str(), 1);
    // The folder sits under XDG_DATA_HOME in company and program sub-folders. The first
    // ProgramFolderPath call seeds it from TESSALINE_DATA_DIR.
    std::string folder = home.path() + "/Korrinworks Inc./Tessaline/";
    bool ok = ProgramFolderPath() == folder && FileText(folder + "Wizard/Wiz_Tree") == "tree";
    // _exit skips the TempDir destructors and stdio flushing, so both folders are removed and
    // output flushed by hand first.
    QDir(QString::fromStdString(home.path())).removeRecursively();
    QDir(QString::fromStdString(data.path())).removeRecursively();
    std::fflush(nullptr);
    ::_exit(ok ? 0 : 1);
}

TEST(ProgramFolder, LivesInTheDataHomeAndIsSeededWithoutAnApplication)
{
    // The threadsafe style runs the test binary again for the child, so the child starts with a
    // user folder not yet settled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckUserFolderFromDataHome(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
