// Brings the label stocks a newer version ships into the user's own
// label-type file, which the user may have added sheets to or changed.
#pragma once

#include <string>

#include "foundation/program_folder.h"

class LabelStockMerger : public ShippedFileMerger {
public:
    // For the label-type file: each sheet new in the shipped file (its name
    // not in base) that the user's table lacks is added at its end; the
    // user's sheets stay as they are, and a shipped sheet the user removed
    // or renamed stays so. Without a base every sheet the table lacks is
    // new. Any other file is left alone.
    int32_t Merge(const std::string& relative, const std::string& shipped, const std::string& users,
                  const std::string& base) override;
};
