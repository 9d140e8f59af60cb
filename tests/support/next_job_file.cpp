/*
 * Hands out, from one folder, the job file with the lowest number after the prefix that the caller
 * has not yet taken, and adds it to the caller's taken list, so repeated calls give each file
 * once, in job order.
 */
#include "support/next_job_file.h"

#include <algorithm>
#include <cstdlib>

std::string TakeNextJobFile(const std::string& folder, const std::string& prefix,
                            const std::function<bool(const std::filesystem::path&)>& kept,
                            std::vector<std::string>* taken)
{
    std::string next;
    long nextJob = -1;
    std::error_code error;
    // A folder that cannot be read sets error, yields no entries, and so gives an empty result.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // A name that is exactly the prefix carries no number, and a dot name is still being
        // written.
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name[0] == '.' || !kept(entry.path()) ||
            std::find(taken->begin(), taken->end(), name) != taken->end())
            continue;
        // atol reads the leading digits, so "7-title.pdf" gives 7 and a name with no digits gives
        // 0. On equal numbers the first entry met stays.
        const long job = std::atol(name.c_str() + prefix.size());
        if (nextJob < 0 || job < nextJob) {
            nextJob = job;
            next = name;
        }
    }
    if (next.empty())
        return {};
    taken->push_back(next);
    return folder + "/" + next;
}
