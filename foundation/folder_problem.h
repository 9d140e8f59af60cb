// Whether the program can keep files in a folder it writes to (its own
// folder, the settings' folder), told in the user's words.
#pragma once

#include <string>

// Makes the folder (and those above it) when missing and tries a small
// file in it. Empty when files can be kept there; else the cause, naming
// the folder at fault: "... is not a folder", "the disk ... is on is
// read-only", "the disk ... is on is full", "you may not write in ...".
std::string FolderProblem(std::string folder);
// The same cause for a failure already met (an errno) at a path.
std::string FolderProblemWords(int error, const std::string& at);
