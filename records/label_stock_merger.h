// Brings the label stocks a newer version ships into the user's own
// label-type file, which the user may have added sheets to or changed.
#pragma once

#include <string>

#include "foundation/program_folder.h"

class LabelStockMerger : public ShippedFileMerger {
public:
    // For the label-type file: each shipped sheet whose name the user's
    // table lacks is added at its end; the user's sheets stay as they are.
    // Any other file is left alone.
    int32_t Merge(const std::string& relative, const std::string& shipped, const std::string& users) override;
};
