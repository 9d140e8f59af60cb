#include "foundation/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include "foundation/file_host.h"
#include "foundation/folder_problem.h"
#include "foundation/whole_file_writer.h"
#include "foundation/win_error.h"

namespace {

std::string g_testFolder;
// Why the user's program folder can't keep files; empty when it can.
std::string g_problem;
ShippedFileMerger* g_merger = nullptr;

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works with or without an application object, whose names must not
// decide where the user's files are.
std::string UserDataHome()
{
    QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!home.isEmpty())
        return QFile::encodeName(home).toStdString();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    return QFile::encodeName(QDir::homePath()).toStdString() + "/.local/share";
}

std::string ProgramDirectory()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string exe(buffer, size_t(n));
    return exe.substr(0, exe.rfind('/'));
}

int32_t MakePath(const std::string& path)
{
    if (!QDir().mkpath(QFile::decodeName(path.c_str())))
        return IsFolder(path) ? kErrNone : kErrPathNotFound;
    return kErrNone;
}

// Copies beside the target first and links it into place, which fails
// rather than replaces when the target has appeared meanwhile; a copy cut
// short never carries the target's name.
int32_t CopyIfMissing(const std::string& source, const std::string& target)
{
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0)
        return kErrNone;
    std::string part = target + ".part";
    ::unlink(part.c_str());
    int32_t err = HostCopyFile(source, part);
    if (err != kErrNone)
        return err;
    if (::link(part.c_str(), target.c_str()) != 0 && errno != EEXIST)
        err = HostPathError(errno, target);
    ::unlink(part.c_str());
    return err;
}

// Puts a copy of source in target's place, whole or not at all.
int32_t ReplaceWith(const std::string& source, const std::string& target)
{
    QFile in(QFile::decodeName(source.c_str()));
    if (!in.open(QIODevice::ReadOnly))
        return kErrGeneralFailure;
    const QByteArray bytes = in.readAll();
    return WriteWholeFile(target, bytes.constData(), size_t(bytes.size()));
}

// The files seeding has handed out, one relative path a line, so that a
// later run tells a file the user removed from one never shipped before.
constexpr const char* kSeededListName = ".seeded-files";

std::set<std::string> ReadSeededList(const std::string& path)
{
    std::set<std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            names.insert(line);
    return names;
}

int32_t WriteSeededList(const std::string& path, const std::set<std::string>& names)
{
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const std::string& name : names)
            out << name << '\n';
        out.flush();
        if (!out) {
            ::unlink(part.c_str());
            return kErrGeneralFailure;
        }
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        const int32_t err = HostPathError(errno, path);
        ::unlink(part.c_str());
        return err;
    }
    return kErrNone;
}

// What each file was when it was last handed out (its SHA-256, in hex),
// one "checksum<TAB>relative path" a line: a file that still reads so is
// the user's unchanged copy, which a newer shipped one may replace.
constexpr const char* kShippedSumsName = ".shipped-sums";

std::map<std::string, std::string> ReadShippedSums(const std::string& path)
{
    std::map<std::string, std::string> sums;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (const size_t tab = line.find('\t'); tab != std::string::npos && tab + 1 < line.size())
            sums[line.substr(tab + 1)] = line.substr(0, tab);
    return sums;
}

int32_t WriteShippedSums(const std::string& path, const std::map<std::string, std::string>& sums)
{
    std::string text;
    for (const auto& [name, sum] : sums)
        text += sum + '\t' + name + '\n';
    return WriteWholeFile(path, text.data(), text.size());
}

// The file's SHA-256 in hex; empty when it can't be read.
std::string SumOf(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex().toStdString();
}

// A copy of each shipped file as it was last handed out, under this
// folder by its relative path: what a merge of the next shipped version
// tells the new from the old by (a sheet the user removed was shipped
// before; one the next version adds was not).
constexpr const char* kShippedBaseFolder = ".shipped-base/";

// Keeps shipped as the base of relative (a copy that failed leaves none,
// and the next merge goes without).
void KeepBase(const std::string& shipped, const std::string& to, const std::string& relative)
{
    const std::string base = to + kShippedBaseFolder + relative;
    if (MakePath(base.substr(0, base.rfind('/'))) != kErrNone || ReplaceWith(shipped, base) != kErrNone)
        ::unlink(base.c_str());
}

// Gives the user one shipped file: a file never handed out, or one that
// has changed since and that the user has not changed (or removed), is
// copied whole; a changed one the user has changed too is merged where a
// merger knows its form, else left as the user made it.
int32_t BringShippedFile(const std::string& shipped, const std::string& to, const std::string& relative,
                         bool handedOut, std::map<std::string, std::string>* sums, ShippedFileMerger* merger)
{
    const std::string target = to + relative;
    const std::string now = SumOf(shipped);
    if (now.empty())
        return kErrGeneralFailure;
    const auto last = sums->find(relative);
    const bool known = last != sums->end();
    const std::string base = to + kShippedBaseFolder + relative;
    struct stat st;
    if (known && last->second == now) {
        // A folder seeded before bases were kept gets this one's now: it is
        // the version the user already has.
        if (::lstat(base.c_str(), &st) != 0)
            KeepBase(shipped, to, relative);
        return kErrNone;
    }
    int32_t err = kErrNone;
    if (::lstat(target.c_str(), &st) != 0) {
        // One the user removed stays gone until a newer one is shipped.
        if (!handedOut || known)
            err = CopyIfMissing(shipped, target);
    } else if (const std::string users = SumOf(target); users == now) {
        // Already as shipped.
    } else if (known && users == last->second) {
        err = ReplaceWith(shipped, target);
    } else if (merger && handedOut) {
        const bool hasBase = known && SumOf(base) == last->second;
        err = merger->Merge(relative, shipped, target, hasBase ? base : std::string());
    }
    if (err == kErrNone) {
        (*sums)[relative] = now;
        KeepBase(shipped, to, relative);
    }
    return err;
}

}  // namespace

std::string InstalledDataFolder()
{
    if (const char* env = std::getenv("TESSALINE_DATA_DIR"); env && IsFolder(env))
        return env;
    std::string beside = ProgramDirectory();
    if (!beside.empty() && IsFolder(beside + "/../share/tessaline"))
        return beside + "/../share/tessaline";
    return {};
}

int32_t SeedFolder(const std::string& source, const std::string& destination, ShippedFileMerger* merger)
{
    std::string to = WithSlash(destination);
    int32_t first = MakePath(to);
    std::set<std::string> seeded = ReadSeededList(to + kSeededListName);
    std::map<std::string, std::string> sums = ReadShippedSums(to + kShippedSumsName);
    const size_t before = seeded.size();
    const std::map<std::string, std::string> sumsBefore = sums;
    QString root = QFile::decodeName(WithSlash(source).c_str());
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        std::string relative = QFile::encodeName(path.mid(root.size())).toStdString();
        int32_t err = kErrNone;
        if (it.fileInfo().isDir()) {
            err = MakePath(to + relative);
        } else if (relative != kSeededListName && relative != kShippedSumsName) {
            err = BringShippedFile(QFile::encodeName(path).toStdString(), to, relative, seeded.count(relative) > 0,
                                   &sums, merger);
            if (err == kErrNone)
                seeded.insert(relative);
        }
        if (first == kErrNone)
            first = err;
    }
    if (seeded.size() != before) {
        int32_t err = WriteSeededList(to + kSeededListName, seeded);
        if (first == kErrNone)
            first = err;
    }
    if (sums != sumsBefore) {
        int32_t err = WriteShippedSums(to + kShippedSumsName, sums);
        if (first == kErrNone)
            first = err;
    }
    return first;
}

std::string ProgramFolderPath()
{
    if (!g_testFolder.empty())
        return g_testFolder;
    static const std::string folder = [] {
        std::string path = UserDataHome() + "/Korrinworks Inc./Tessaline/";
        g_problem = FolderProblem(path);
        std::string data = InstalledDataFolder();
        if (data.empty()) {
            MakePath(path);
        } else {
            const int32_t err = SeedFolder(data, path, g_merger);
            // A disk that filled while the data was handed out.
            if (g_problem.empty() && err == kErrDiskFull)
                g_problem = FolderProblemWords(ENOSPC, path.substr(0, path.size() - 1));
        }
        return path;
    }();
    return folder;
}

std::string ProgramFolderProblem()
{
    if (!g_testFolder.empty())
        return {};
    ProgramFolderPath();
    return g_problem;
}

void SettleHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return;
    if (const struct passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
        ::setenv("HOME", user->pw_dir, 1);
}

int32_t GetProgramFolder(PathRecord* record) { return PathRecordFromPosix(ProgramFolderPath(), record); }

void SetProgramFolderForTesting(const std::string& path)
{
    g_testFolder = path.empty() ? std::string() : WithSlash(path);
    if (!g_testFolder.empty())
        MakePath(g_testFolder);
}

void SetShippedFileMerger(ShippedFileMerger* merger) { g_merger = merger; }
