// The files a test's print stand-in keeps, one a job, each named by its
// job's number after a prefix ("pdf-7-title.pdf", "7-title.pdf"), taken
// in the order of the jobs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The path of the folder's file of the lowest job number that is not in
// `taken` yet, which it is then added to; empty when there is none. A name
// starting with a dot is a file still being written; `kept` says which of
// the others are a job's.
std::string TakeNextJobFile(const std::string& folder, const std::string& prefix,
                            const std::function<bool(const std::filesystem::path&)>& kept,
                            std::vector<std::string>* taken);
