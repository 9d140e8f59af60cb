// The program folder: where the program keeps its settings files and the
// data it ships ("Tessaline.dat", "QXDefPref", the "Wizard" folder, ...).
//
// It is a per-user folder, "Korrinworks Inc./Tessaline" in the user's data
// home ($XDG_DATA_HOME, else ~/.local/share). On first use in a process it
// is created and brought up to date with the installed data (SeedFolder):
// what the user changed is kept. The installed data is the first existing folder of
// $TESSALINE_DATA_DIR, <program's folder>/../share/tessaline and the
// source tree's data folder.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/path_record.h"

// The folder as a host path with a trailing '/'.
std::string ProgramFolderPath();
// Why the user's program folder can't keep what the program writes there
// (its label stocks, templates, pictures), naming the folder and the
// cause (folder_problem.h); empty when it can.
std::string ProgramFolderProblem();
// Where HOME is unset or empty, makes it the user's home as the password
// database gives it, for this program and those it starts.
void SettleHomeFolder();
// The folder as a record naming its inside. 0 or the code.
int32_t GetProgramFolder(PathRecord* record);

// The data the program ships, which a new program folder is seeded from:
// $TESSALINE_DATA_DIR, or share/tessaline beside the program's folder (an
// installation, or the build's staged copy); empty when there is none.
std::string InstalledDataFolder();

// Brings a newer shipped file into the user's copy of it that the user
// has changed too; the layers that know a file's form answer for it.
class ShippedFileMerger {
public:
    virtual ~ShippedFileMerger() = default;
    // Adds what the shipped file (a host path) has new to the user's file,
    // whole or not at all, keeping what the user made. relative is the
    // file's path in the program folder; base the shipped file as it was
    // last handed out, what "new" is told by (empty where none was kept,
    // as in a folder an older version seeded). 0 (also for a file it does
    // not know, which stays as it is) or the code.
    virtual int32_t Merge(const std::string& relative, const std::string& shipped, const std::string& users,
                          const std::string& base) = 0;
};
// The merger the user's program folder is seeded with; null for none.
void SetShippedFileMerger(ShippedFileMerger* merger);

// Brings the files of source (sub-folders included) into destination: a
// file never handed out before is copied; one the source has changed since
// it was last handed out replaces the user's copy when the user has not
// changed it (or removed it), and is merged into it by the merger when the
// user has. Whatever the user made or removed otherwise stays so. A file
// appears whole or not at all. 0, or the code of the first failure (the
// other files are still brought).
int32_t SeedFolder(const std::string& source, const std::string& destination,
                   ShippedFileMerger* merger = nullptr);

// Makes the program use path as its folder (created if missing, not
// filled); an empty path returns to the user's folder.
void SetProgramFolderForTesting(const std::string& path);
