// Saves among other users: links planted in shared folders, and what a
// replaced file keeps of what its owner set (group, access list, extended
// attributes, its other names, its owner).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <string>
#include <utility>

#include "foundation/file_host.h"
#include "foundation/file_io.h"
#include "foundation/file_witness.h"
#include "foundation/whole_file_writer.h"
#include "foundation/win_error.h"
#include "host_files.h"
#include "journeys/as_another_user.h"
#include "support/shared_folder.h"

namespace {

constexpr gid_t kUsersGroup = 100;

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

std::string Attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, size_t(n));
}

bool HasCommand(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0; }

std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    return out;
}

// A new file with bytes beside target, as a save makes it.
PathRecord NewVersion(const std::string& target, const std::string& bytes)
{
    PutFile(target + ".new", bytes);
    return Rec(target + ".new");
}

class SharedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a second user needs root to be played";
        ASSERT_TRUE(shared_.ok());
    }
    // Two files of root's in the folder, opened to all: one anybody may
    // write, holding `openText`, and one only root may, holding "root's".
    void PutRootsFiles(const std::string& open, const char* openText, const std::string& closed)
    {
        ASSERT_EQ(::chmod(shared_.path().c_str(), 0777), 0);
        PutFile(open, openText);
        PutFile(closed, "root's");
        ASSERT_EQ(::chmod(open.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(closed.c_str(), 0644), 0);
    }
    SharedFolder shared_;
};

TEST_F(SharedFiles, ALinkAnotherUserPlantedInAStickyFolderIsRefusedAndOthersAreFollowed)
{
    const std::string mine = shared_.file("important.txt");
    PutFile(mine, "private");
    ASSERT_EQ(::chmod(shared_.path().c_str(), 01777), 0);
    // Another user's own sticky drop folder, which that user may link in.
    const std::string theirs = shared_.file("theirs");
    {
        AsAnotherUser other(shared_.path());
        ASSERT_EQ(::symlink(mine.c_str(), shared_.file("report.pdf").c_str()), 0);
        ASSERT_EQ(::mkdir(theirs.c_str(), 01777), 0);
        ASSERT_EQ(::chmod(theirs.c_str(), 01777), 0);
        ASSERT_EQ(::symlink(mine.c_str(), (theirs + "/report.pdf").c_str()), 0);
        PutFile(shared_.file("their-file.pdf"));
    }
    // Only a link is planted: not another's file, nor nothing at all.
    EXPECT_FALSE(HostPlantedLink(shared_.file("their-file.pdf")));
    EXPECT_FALSE(HostPlantedLink(shared_.file("nothing.pdf")));
    EXPECT_TRUE(HostPlantedLink(shared_.file("report.pdf")));
    ASSERT_EQ(::symlink(mine.c_str(), shared_.file("own.pdf").c_str()), 0);

    EXPECT_EQ(WriteWholeFile(shared_.file("report.pdf"), "PDF", 3), kErrAccessDenied);
    PathRecord landing{};
    PathRecord planted = Rec(shared_.file("report.pdf"));
    EXPECT_EQ(FileWriteLanding(&planted, &landing), kErrAccessDenied);
    EXPECT_EQ(FileText(mine), "private");
    EXPECT_TRUE(S_ISLNK(StatOf(shared_.file("report.pdf")).st_mode));

    // The user's own link, and one whose maker owns its folder, lead on.
    EXPECT_EQ(WriteWholeFile(shared_.file("own.pdf"), "one", 3), 0);
    EXPECT_EQ(FileText(mine), "one");
    EXPECT_EQ(WriteWholeFile(theirs + "/report.pdf", "two", 3), 0);
    EXPECT_EQ(FileText(mine), "two");
    // Nor is another user's link refused in a folder not open to all, or
    // one that is not sticky.
    for (const mode_t mode : {mode_t(01775), mode_t(0777)}) {
        ASSERT_EQ(::chmod(shared_.path().c_str(), mode), 0);
        EXPECT_EQ(WriteWholeFile(shared_.file("report.pdf"), "PDF", 3), 0) << std::oct << mode;
        EXPECT_EQ(FileText(mine), "PDF");
        PutFile(mine, "private");
    }
}

TEST_F(SharedFiles, AReplacedFileKeepsItsOwnerGroupAccessListAttributesAndOtherNames)
{
    const std::string target = shared_.file("shared.lqx");
    const std::string second = shared_.file("second-name.lqx");
    PutFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), AsAnotherUser::kNobody, kUsersGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::setxattr(target.c_str(), "user.note", "kept", 4, 0), 0);
    // Seen and kept only by a process with the system's rights, as here.
    ASSERT_EQ(::setxattr(target.c_str(), "trusted.origin", "scan", 4, 0), 0);
    const bool acl = HasCommand("setfacl");
    if (acl) {
        ASSERT_EQ(std::system(("setfacl -m u:daemon:rw '" + target + "'").c_str()), 0);
    }
    const std::string aclBefore = acl ? Output("getfacl -cp '" + target + "'") : "";

    const ino_t old = StatOf(target).st_ino;
    PathRecord from = NewVersion(target, "new");
    PathRecord to = Rec(target);
    ASSERT_EQ(FileReplace(&from, &to), 0);
    struct stat st = StatOf(target);
    // Replaced whole in one step, not rewritten: a reader of the old file
    // keeps all of it.
    EXPECT_NE(st.st_ino, old);
    EXPECT_EQ(FileText(target), "new");
    EXPECT_EQ(st.st_uid, AsAnotherUser::kNobody);
    EXPECT_EQ(st.st_gid, kUsersGroup);
    EXPECT_EQ(st.st_mode & 07777, acl ? 0660u : 0640u);  // an access list shows its mask as the group's bits
    EXPECT_EQ(Attribute(target, "user.note"), "kept");
    EXPECT_EQ(Attribute(target, "trusted.origin"), "scan");
    if (acl) {
        EXPECT_EQ(Output("getfacl -cp '" + target + "'"), aclBefore);
    }
    EXPECT_EQ(FileText(target + ".new"), "<missing>");
    // The owner alone, or the group alone, differing from the saver's is
    // given back too.
    for (const auto& [uid, gid] : {std::pair{AsAnotherUser::kNobody, ::getegid()}, std::pair{::geteuid(), kUsersGroup}}) {
        const std::string one = shared_.file("one-differs.lqx");
        PutFile(one, "old");
        ASSERT_EQ(::chown(one.c_str(), uid, gid), 0);
        PathRecord newer = NewVersion(one, "new");
        PathRecord named = Rec(one);
        ASSERT_EQ(FileReplace(&newer, &named), 0);
        EXPECT_EQ(StatOf(one).st_uid, uid);
        EXPECT_EQ(StatOf(one).st_gid, gid);
    }

    // A file with a second name is written in place: both names show the
    // new bytes, and it keeps its inode.
    ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    const ino_t inode = StatOf(target).st_ino;
    from = NewVersion(target, "newer and longer");
    ASSERT_EQ(FileReplace(&from, &to), 0);
    EXPECT_EQ(FileText(second), "newer and longer");
    EXPECT_EQ(FileText(target), "newer and longer");
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(StatOf(target).st_nlink, 2u);
    EXPECT_EQ(FileText(target + ".new"), "<missing>");
    // Shorter too: nothing of the longer bytes stays behind.
    from = NewVersion(target, "s");
    ASSERT_EQ(FileReplace(&from, &to), 0);
    EXPECT_EQ(FileText(second), "s");
}

// A link put at the name after the writer found where its file lands, and
// before the new file takes that place, leading to a file with a second
// name: reached through the link, that file would be written in place.
TEST_F(SharedFiles, ALinkPlantedBetweenTheLookAndTheWriteIsNeverWrittenThrough)
{
    ASSERT_EQ(::chmod(shared_.path().c_str(), 01777), 0);
    // The user's own link is replaced itself.
    const std::string mine = shared_.file("important.txt");
    PutFile(mine, "private");
    ASSERT_EQ(::link(mine.c_str(), shared_.file("important-too.txt").c_str()), 0);
    const std::string report = shared_.file("report.pdf");
    WholeFileWriter writer(report);
    ASSERT_EQ(writer.Open(), 0);
    ASSERT_EQ(writer.Write("PDF", 3), 0);
    ASSERT_EQ(::symlink(mine.c_str(), report.c_str()), 0);
    EXPECT_EQ(writer.Commit(), 0);
    EXPECT_EQ(FileText(mine), "private");
    EXPECT_TRUE(S_ISREG(StatOf(report).st_mode));
    EXPECT_EQ(FileText(report), "PDF");

    // Another's link in a sticky folder is not the user's to replace: the
    // save is refused and the user's file it leads to is left alone.
    const std::string theirs = shared_.file("notes.txt");
    const std::string shared = shared_.file("shared.pdf");
    std::unique_ptr<WholeFileWriter> saving;
    {
        AsAnotherUser other(shared_.path());
        PutFile(theirs, "notes");
        ASSERT_EQ(::link(theirs.c_str(), (theirs + ".bak").c_str()), 0);
        saving = std::make_unique<WholeFileWriter>(shared);
        ASSERT_EQ(saving->Open(), 0);
        ASSERT_EQ(saving->Write("PDF", 3), 0);
    }
    ASSERT_EQ(::symlink(theirs.c_str(), shared.c_str()), 0);
    {
        AsAnotherUser other(shared_.path());
        EXPECT_EQ(saving->Commit(), kErrAccessDenied);
    }
    EXPECT_EQ(FileText(theirs), "notes");
    EXPECT_TRUE(S_ISLNK(StatOf(shared).st_mode));

    // Another file put at the name after the look: only the file the look
    // found is ever written in place.
    const std::string named = shared_.file("named.txt");
    PutFile(named, "looked at");
    const struct stat looked = StatOf(named);
    PutFile(named + ".other", "other");
    ASSERT_EQ(::rename((named + ".other").c_str(), named.c_str()), 0);
    PutFile(named + ".new", "new");
    const int folder = ::open(shared_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(HostWriteInPlace(named + ".new", folder, "named.txt", looked), kErrAccessDenied);
    ::close(folder);
    EXPECT_EQ(FileText(named), "other");
}

TEST_F(SharedFiles, AnotherUsersFileIsWrittenInPlaceWhereTheUserMayOrRefused)
{
    // root's files in a folder open to all; nobody saves over them.
    const std::string open = shared_.file("open.pdf");
    const std::string closed = shared_.file("closed.pdf");
    ASSERT_NO_FATAL_FAILURE(PutRootsFiles(open, "root's", closed));
    const ino_t inode = StatOf(open).st_ino;
    {
        AsAnotherUser other(shared_.path());
        EXPECT_EQ(WriteWholeFile(open, "nobody's", 8), 0);
        EXPECT_EQ(WriteWholeFile(closed, "nobody's", 8), kErrAccessDenied);
        PathRecord from = NewVersion(closed, "nobody's");
        PathRecord to = Rec(closed);
        EXPECT_EQ(FileReplace(&from, &to), kErrAccessDenied);
    }
    EXPECT_EQ(FileText(open), "nobody's");
    EXPECT_EQ(StatOf(open).st_uid, 0u);
    EXPECT_EQ(StatOf(open).st_ino, inode);
    EXPECT_EQ(StatOf(open).st_mode & 07777, 0666u);
    EXPECT_EQ(FileText(closed), "root's");
    EXPECT_EQ(StatOf(closed).st_uid, 0u);
}

// The whole copy a stopped save left beside a file is written into it only
// where its maker could have written the file: a copy another user put
// beside a file of root's that user may not write changes nothing.
TEST_F(SharedFiles, AStoppedSavesCopyIsTakenOnlyWhereItsMakerMayWriteTheFile)
{
    const std::string open = shared_.file("open.lqx");
    const std::string closed = shared_.file("closed.lqx");
    ASSERT_NO_FATAL_FAILURE(PutRootsFiles(open, "half new, half old", closed));
    {
        AsAnotherUser other(shared_.path());
        PutFile(open + "~saving", "nobody's whole save");
        PutFile(closed + "~saving", "planted");
    }
    for (const auto& [path, result, text] : {std::tuple{open, kErrNone, "nobody's whole save"},
                                             std::tuple{closed, kErrAccessDenied, "root's"}}) {
        PathRecord named = Rec(path);
        FileHandle h = kNoFile;
        ASSERT_EQ(FileOpen(&named, kFileReadWrite, &h), 0);
        EXPECT_EQ(FileFinishStoppedSave(&named, h), result) << path;
        FileClose(h);
        EXPECT_EQ(FileText(path), text);
    }
    EXPECT_EQ(FileText(open + "~saving"), "<missing>");
    EXPECT_EQ(FileText(closed + "~saving"), "planted");
    const PathRecord refused = Rec(closed);
    EXPECT_NE(StoppedSaveText(&refused, kErrAccessDenied).find("another user's"), std::string::npos);
}

TEST_F(SharedFiles, TheNewVersionOfAPrivateFileIsPrivateBeforeItsFirstByte)
{
    const std::string target = shared_.file("private.pdf");
    PutFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const ino_t old = StatOf(target).st_ino;
    WholeFileWriter writer(target);
    ASSERT_EQ(writer.Open(), 0);
    int seen = 0;
    if (DIR* dir = ::opendir(shared_.path().c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TMP") == 0) {
                EXPECT_EQ(StatOf(shared_.file(name)).st_mode & 0777, 0600u) << name;
                ++seen;
            }
        }
        ::closedir(dir);
    }
    EXPECT_EQ(seen, 1);
    ASSERT_EQ(writer.Write("new", 3), 0);
    ASSERT_EQ(writer.Commit(), 0);
    EXPECT_EQ(StatOf(target).st_mode & 0777, 0600u);
    // A file without extended attributes is replaced, not rewritten.
    EXPECT_NE(StatOf(target).st_ino, old);
}

TEST_F(SharedFiles, AFileTheUserMayNoLongerReadCountsAsChangedAndNothingThereAsUnchanged)
{
    const std::string card = shared_.file("card.lqx");
    PutFile(card, "mine");
    PathRecord record = Rec(card);
    FileHandle h = kNoFile;
    ASSERT_EQ(FileOpen(&record, kFileRead, &h), 0);
    FileWitness witness(4);
    witness.Take(h);
    FileClose(h);
    ASSERT_EQ(::chmod(card.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(shared_.path().c_str(), 0777), 0);
    AsAnotherUser other(shared_.path());
    EXPECT_FALSE(witness.Matches(card));
    EXPECT_TRUE(witness.Matches(shared_.file("gone.lqx")));
    EXPECT_TRUE(witness.Matches(card + "/under-a-file"));
}

}  // namespace
