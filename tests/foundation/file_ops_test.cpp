/*
 * Exercises the file layer that works on PathRecords over host POSIX paths: renames, deletes,
 * moves and replaces, folder creation and checks, folder walks, case-blind lookup, temporary and
 * unique names, the writability check, removal of stale temporary files, and free-space
 * measurement. Each test builds its files in a TempDir with PutFile and reads them back with
 * FileText, which gives "<missing>" for a file that is not there. BeforeRename hooks the layer's
 * rename step, so a test can change the disk between a replace's look at its target and its write.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/file_io.h"
#include "foundation/win_error.h"
#include "host_files.h"
#include "support/alert_capture.h"
#include "support/flushes_skipped.h"
#include "support/temp_dir.h"

namespace {

TEST(FileOps, RenameKeepsTheOldExtensionAndNeverReplaces)
{
    TempDir dir;
    PutFile(dir.file("x.txt"));
    PathRecord r = Rec(dir.file("x.txt"));
    // A new name without an extension keeps the old one, so x.txt becomes y.txt; a name with an
    // extension, y.doc, takes that extension.
    ASSERT_EQ(FileRename(&r, "y"), 0);
    r = Rec(dir.file("y.txt"));
    ASSERT_EQ(FileRename(&r, "y.doc"), 0);
    r = Rec(dir.file("y.doc"));
    PutFile(dir.file("z.doc"), "two");
    // An existing target is refused with kErrAlreadyExists, and both files keep their bytes.
    EXPECT_EQ(FileRename(&r, "z"), kErrAlreadyExists);
    EXPECT_EQ(FileText(dir.file("z.doc")), "two");
    EXPECT_EQ(FileText(dir.file("y.doc")), "x");
}

TEST(FileOps, AFileHeldOpenIsNeitherDeletedNorMoved)
{
    TempDir dir;
    PutFile(dir.file("doc.lqx"), "card");
    PathRecord r = Rec(dir.file("doc.lqx"));
    FileHandle h = kNoFile;
    ASSERT_EQ(FileOpen(&r, kFileReadWrite, &h), 0);
    // While a handle is open, delete and rename both give kErrSharingViolation and the file stays;
    // once it is closed, the first delete works and the second finds nothing.
    EXPECT_EQ(FileDelete(&r), kErrSharingViolation);
    EXPECT_EQ(FileRename(&r, "other"), kErrSharingViolation);
    EXPECT_EQ(FileExists(&r, 1), 1);
    EXPECT_EQ(FileText(dir.file("doc.lqx")), "card");
    FileClose(h);
    EXPECT_EQ(FileDelete(&r), 0);
    EXPECT_EQ(FileDelete(&r), kErrFileNotFound);
}

TEST(FileOps, MoveAcrossFileSystemsCopiesAndRemovesTheSource)
{
    // When this folder cannot be made or sits on the same device (equal st_dev) as the TempDir,
    // there is no cross-file-system move to test, so the test is skipped.
    QTemporaryDir other("/dev/shm/tessaline-test-XXXXXX");
    TempDir dir;
    struct stat a, b;
    if (!other.isValid() || ::stat(dir.path().c_str(), &a) != 0 ||
        ::stat(other.path().toStdString().c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    std::string target = other.path().toStdString() + "/pic.bmp";
    PutFile(dir.file("pic.bmp"), "BM data");
    PathRecord from = Rec(dir.file("pic.bmp"));
    PathRecord to = Rec(target);
    ASSERT_EQ(FileMove(&from, &to), 0);
    EXPECT_EQ(FileText(dir.file("pic.bmp")), "<missing>");
    EXPECT_EQ(FileText(target), "BM data");

    // The source is made again, so the second move fails only because the target exists, and the
    // target keeps its bytes.
    PutFile(dir.file("pic.bmp"), "new");
    EXPECT_EQ(FileMove(&from, &to), kErrAlreadyExists);
    EXPECT_EQ(FileText(target), "BM data");
}

TEST(FileOps, FoldersAreCreatedAndChecked)
{
    TempDir dir;
    PathRecord sub = Rec(dir.file("Wizard"));
    // Before the folder exists, FolderCheck gives kErrFileExists; afterwards, a name ending in a
    // slash checks clean, and a plain file at the name gives kErrAlreadyExists.
    EXPECT_EQ(FolderCheck(&sub), kErrFileExists);
    EXPECT_EQ(CreateFolder(&sub), 0);
    EXPECT_EQ(CreateFolder(&sub), kErrAlreadyExists);
    PathRecord inside = Rec(dir.file("Wizard/"));
    EXPECT_EQ(FolderCheck(&inside), 0);
    PathRecord deep = Rec(dir.file("none/Wizard"));
    // Only one level is made: a missing parent gives kErrPathNotFound.
    EXPECT_EQ(CreateFolder(&deep), kErrPathNotFound);
    PutFile(dir.file("plain"));
    PathRecord plain = Rec(dir.file("plain"));
    EXPECT_EQ(FolderCheck(&plain), kErrAlreadyExists);
}

TEST(FileOps, ExistsAndInfoFindAnyCaseButOnlyTheExactFileIsDeleted)
{
    TempDir dir;
    PutFile(dir.file("Words.DIC"), std::string(1234, 'w'));
    PathRecord lower = Rec(dir.file("words.dic"));
    EXPECT_EQ(FileExists(&lower, 0), 1);
    // Lookup ignores case, and FileHostPath gives the name as it is stored on disk.
    EXPECT_EQ(FileHostPath(&lower), dir.file("Words.DIC"));
    FileInfo info;
    ASSERT_EQ(FileGetInfo(&lower, &info), 0);
    EXPECT_EQ(std::string(info.type, 4), ".dic");
    EXPECT_EQ(info.find.attributes, 0x80u);
    EXPECT_EQ(info.find.sizeLow, 1234u);
    EXPECT_STREQ(info.find.name, "Words.DIC");

    // With 1 as the second argument, a match is also deleted, but only when its case is exact: the
    // lower-case record leaves Words.DIC in place.
    FileExists(&lower, 1);
    EXPECT_NE(FileText(dir.file("Words.DIC")), "<missing>");
    PathRecord exact = Rec(dir.file("Words.DIC"));
    // The exact name is found and removed, so afterwards the case-blind lookup finds nothing and
    // FileGetInfo reports the miss as 1.
    EXPECT_EQ(FileExists(&exact, 1), 1);
    EXPECT_EQ(FileExists(&exact, 0), 0);
    EXPECT_EQ(FileGetInfo(&exact, &info), 1);

    PathRecord folder = Rec(dir.path());
    // A folder passes the same call and is still there for FileGetInfo, which reports it with
    // another attribute value than a plain file.
    EXPECT_EQ(FileExists(&folder, 1), 1);
    EXPECT_EQ(FileGetInfo(&folder, &info), 0);
    EXPECT_EQ(info.find.attributes, 0x10u);
}

// Runs a step of the test's as a rename of the file layer is about to
// happen: after the replace looked at its target, before it writes.
class BeforeRename : public FlushesSkipped {
public:
    explicit BeforeRename(std::function<void()> step) : step_(std::move(step)) {}
    int32_t Renaming(const std::string&, const std::string&) override
    {
        // Runs the test's step inside the layer's rename hook; returning kFileStepGo lets the
        // rename go on afterwards.
        step_();
        return kFileStepGo;
    }

private:
    std::function<void()> step_;
};

TEST(FileOps, AReplaceLandsInTheFolderItLookedAtThoughAnotherTakesThatFoldersName)
{
    TempDir dir;
    const std::string folder = dir.file("cards");
    const std::string moved = dir.file("cards.moved");
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    // The folder's name is taken over in two rounds: first by a new empty folder, then by a
    // symlink to elsewhere.
    for (const bool link : {false, true}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        PutFile(folder + "/card.lqx", "old");
        PutFile(dir.file("card.new"), "new");
        PathRecord from = Rec(dir.file("card.new"));
        PathRecord to = Rec(folder + "/card.lqx");
        {
            BeforeRename swap([&] {
                // The looked-at folder is moved away and its name is given to another, after the
                // replace checked its target and before it writes.
                ASSERT_EQ(::rename(folder.c_str(), moved.c_str()), 0);
                ASSERT_EQ(link ? ::symlink(elsewhere.c_str(), folder.c_str()) : ::mkdir(folder.c_str(), 0755), 0);
            });
            EXPECT_EQ(FileReplace(&from, &to), 0) << link;
        }
        // The new bytes follow the moved folder, and nothing lands under the old name, whether it
        // now holds an empty folder or points elsewhere.
        EXPECT_EQ(FileText(moved + "/card.lqx"), "new") << link;
        EXPECT_EQ(FileText(folder + "/card.lqx"), "<missing>") << link;
        // Removing both leaves the name free for the next round's mkdir.
        ASSERT_TRUE(QDir(QString::fromStdString(moved)).removeRecursively());
        ASSERT_EQ(link ? ::unlink(folder.c_str()) : ::rmdir(folder.c_str()), 0);
    }
}

using Visits = std::vector<std::pair<int, std::string>>;

// Callback for WalkFolder: it records each visit's kind and the record's text, which uses
// backslashes, and returns 0 so the walk goes on.
int32_t Collect(const PathRecord* record, int16_t kind, void* user)
{
    char text[kPathTextSize];
    PathRecordToString(record, text);
    static_cast<Visits*>(user)->emplace_back(kind, text);
    return 0;
}

TEST(FolderWalk, VisitsInCaseInsensitiveOrderWithFolderKinds)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(dir.file("Zed").c_str(), 0777), 0);
    PutFile(dir.file("b.txt"));
    PutFile(dir.file("A.txt"));
    PutFile(dir.file("sub/c.dat"));
    // A link inside sub points back at the root; the expected list shows the walk neither reports
    // it nor enters it.
    ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("sub/loop").c_str()), 0);

    // Only the record's folder is walked; its file name plays no part.
    PathRecord root = Rec(dir.file("ignored.name"));
    Visits visits;
    ASSERT_EQ(WalkFolder(&root, Collect, &visits), 0);
    std::string base = dir.path();
    for (char& c : base)
        c = c == '/' ? '\\' : c;
    base += '\\';
    // Entries come in case-blind order: A, b, sub, Zed. Each folder gives kind 1, then its
    // contents, then kind 2 with a trailing backslash, then kind 3.
    Visits expected = {{0, "A.txt"}, {0, "b.txt"}, {1, "sub"}, {0, "sub\\c.dat"}, {2, "sub\\"},
                       {3, "sub"},   {1, "Zed"},   {2, "Zed\\"}, {3, "Zed"}};
    for (auto& e : expected)
        e.second = base + e.second;
    EXPECT_EQ(visits, expected);

    auto stopAtSecond = [](const PathRecord*, int16_t, void* user) -> int32_t {
        // A non-zero return stops the walk and becomes WalkFolder's result, here 7 on the second
        // visit.
        return ++*static_cast<int*>(user) == 2 ? 7 : 0;
    };
    int calls = 0;
    EXPECT_EQ(WalkFolder(&root, stopAtSecond, &calls), 7);
    EXPECT_EQ(calls, 2);
    PathRecord missing = Rec(dir.file("none/"));
    EXPECT_EQ(WalkFolder(&missing, stopAtSecond, &calls), kErrPathNotFound);
}

TEST(TempFiles, TempRecordsNameAFreeFileWithThePrefix)
{
    TempDir dir;
    PathRecord r = Rec(dir.file("KPXdoc.lqx"));
    // The name takes the first three letters of the record's name and the extension .TMP, and it
    // stays in the same folder without the file being made.
    ASSERT_EQ(MakeTempFileRecord(&r), 0);
    EXPECT_EQ(std::string(r.name, 3), "KPX");
    EXPECT_STREQ(r.extension, ".TMP");
    EXPECT_EQ(PathRecordToPosix(r).substr(0, dir.path().size() + 1), dir.path() + "/");
    EXPECT_EQ(FileText(PathRecordToPosix(r)), "<missing>");

    PathRecord shortName = Rec(dir.file("ab"));
    ASSERT_EQ(MakeTempFileRecord(&shortName), 0);
    // A name shorter than three letters gets _t_ as its prefix instead.
    EXPECT_EQ(std::string(shortName.name, 3), "_t_");

    // A folder that cannot take it sends the name to the system's folder.
    PathRecord nowhere = Rec(dir.file("missing/KPX"));
    ASSERT_EQ(MakeTempFileRecord(&nowhere), 0);
    PathRecord system;
    ASSERT_EQ(GetSystemTempFolder(&system), 0);
    EXPECT_STREQ(nowhere.directory, system.directory);
}

TEST(TempFiles, NamesCannotBeForetoldAndScratchIsPrivate)
{
    TempDir dir;
    // Setting umask 022 makes the 0600 and 0644 checks below independent of the runner's umask;
    // the old umask is put back at the end.
    const mode_t umaskWas = ::umask(022);
    const PathRecord folder = Rec(dir.file(""));
    bool pastSixteenBits = false;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        PathRecord made;
        ASSERT_EQ(CreateTempFileName(&folder, "IDX", &made, TempFileAccess::kPrivate), 0);
        const std::string name = made.name;
        // The prefix is followed by sixteen upper-case hex digits; across eight names, at least
        // one value must exceed 0xFFFF, and all eight must differ.
        ASSERT_EQ(name.size(), 3u + 16u) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 3), std::string::npos) << name;
        pastSixteenBits |= std::stoull(name.substr(3), nullptr, 16) > 0xFFFF;
        names.push_back(name);
        struct stat st;
        ASSERT_EQ(::stat(PathRecordToPosix(made).c_str(), &st), 0);
        // kPrivate files are made readable and writable by the owner only.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_TRUE(pastSixteenBits);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    // One that becomes the user's file is made as any new file is.
    PathRecord shared;
    ASSERT_EQ(CreateTempFileName(&folder, "OUT", &shared), 0);
    struct stat st;
    ASSERT_EQ(::stat(PathRecordToPosix(shared).c_str(), &st), 0);
    // Without kPrivate, the 022 umask leaves 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::umask(umaskWas);
}

TEST(TempFiles, ATmpdirThatCannotBeUsedGivesWayToTmp)
{
    TempDir dir;
    const QByteArray was = qgetenv("TMPDIR");
    PutFile(dir.file("a-file"));
    // A TMPDIR that names a missing path or a plain file is passed over for /tmp, and the
    // environment is rewritten to match.
    for (const std::string& named : {dir.file("missing"), dir.file("a-file")}) {
        qputenv("TMPDIR", QByteArray::fromStdString(named));
        EXPECT_EQ(SystemTempPath(), "/tmp") << named;
        PathRecord temp;
        ASSERT_EQ(GetSystemTempFolder(&temp), 0);
        EXPECT_EQ(PathRecordToPosix(temp), "/tmp/");
        // Programs started from here are told so too.
        SettleSystemTempFolder();
        EXPECT_EQ(qgetenv("TMPDIR"), "/tmp");
    }
    // A usable TMPDIR given with a trailing slash is reported without the slash, but stays
    // unchanged in the environment; the old value is restored afterwards.
    qputenv("TMPDIR", QByteArray::fromStdString(dir.file("") + "/"));
    EXPECT_EQ(SystemTempPath(), dir.path());
    SettleSystemTempFolder();
    EXPECT_EQ(qgetenv("TMPDIR").toStdString(), dir.file("") + "/") << "a usable one stays as it was named";
    qputenv("TMPDIR", was);
}

TEST(TempFiles, UniqueNamesCountFromZeroAndSkipAnyCase)
{
    TempDir dir;
    PathRecord r = Rec(dir.file("Name.lqx"));
    EXPECT_EQ(MakeUniqueFileName(&r), 0);
    // Counting starts at 000, appended to the name without its extension.
    EXPECT_STREQ(r.name, "Name000");
    PutFile(dir.file("NAME000.lqx"));
    PutFile(dir.file("Name001.lqx"));
    r = Rec(dir.file("Name.lqx"));
    // NAME000 matches Name000 when case is ignored, and Name001 is taken, so 002 is next.
    MakeUniqueFileName(&r);
    EXPECT_STREQ(r.name, "Name002");
}

TEST(TempFiles, WritableCheckLeavesNothingAndWarnsOnFailure)
{
    TempDir dir;
    AlertCapture capture;
    PathRecord r = Rec(dir.file("doc.lqx"));
    // With 1, the probe leaves the folder empty.
    EXPECT_EQ(CheckDirectoryWritable(&r, 1), 0);
    EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).isEmpty());

    PathRecord missing = Rec(dir.file("none/doc.lqx"));
    // With 0, a failure is only returned; with 1, an information box also says the disk is write
    // protected.
    EXPECT_EQ(CheckDirectoryWritable(&missing, 0), kErrPathNotFound);
    EXPECT_TRUE(capture.boxes().empty());
    EXPECT_NE(CheckDirectoryWritable(&missing, 1), 0);
    EXPECT_EQ(capture.lastText(), "Disk is Write Protected");
    EXPECT_EQ(capture.boxes().back().style, uint32_t(kMbIconInformation));
}

TEST(TempFiles, LeftoversOfSavesThatNeverFinishedGoUnlessSomeoneHoldsThem)
{
    TempDir dir;
    auto aged = [&](const std::string& name) {
        PutFile(dir.file(name), "half a card");
        const std::string path = dir.file(name);
        // Both the access and modify times are set an hour back, so these count as old; LQX3D.TMP
        // keeps its fresh time.
        struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    aged("LQX1F2E.TMP");
    aged("LQXA.TMP");
    aged("LQXheld.TMP");
    aged("LQX9C.TMP.keep");
    aged("DIC12.TMP");
    aged("LQX77.TMP");
    PutFile(dir.file("LQX3D.TMP"), "a save under way");  // just made
    PathRecord held = Rec(dir.file("LQX77.TMP"));
    FileHandle h = kNoFile;
    ASSERT_EQ(FileOpen(&held, kFileRead, &h), 0);

    const PathRecord folder = Rec(dir.file("card.lqx"));
    // Only LQX1F2E.TMP and LQXA.TMP go. The others stay: another prefix, a name running past .TMP,
    // a fresh time, an open handle, and LQXheld.TMP too.
    EXPECT_EQ(RemoveStaleTempFiles(&folder, "LQX"), 2);
    FileClose(h);
    QStringList left = QDir(QString::fromStdString(dir.path())).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"DIC12.TMP", "LQX3D.TMP", "LQX77.TMP", "LQX9C.TMP.keep", "LQXheld.TMP"}));
}

TEST(DiskFree, MeasuresTheNearestExistingFolderAndBeepsOnNothing)
{
    TempDir dir;
    AlertCapture capture;
    // A path whose folders do not exist yet is measured at the nearest existing one, and no beep
    // is made.
    EXPECT_GT(GetDiskFreeBytes(dir.file("not/yet/there.lqx").c_str()), 0.0);
    EXPECT_TRUE(capture.beeps().empty());
    // A null path gives 0 and beeps once with the information sound.
    EXPECT_EQ(GetDiskFreeBytes(nullptr), 0.0);
    EXPECT_EQ(capture.beeps(), std::vector<uint32_t>{kMbIconInformation});
}

}  // namespace
