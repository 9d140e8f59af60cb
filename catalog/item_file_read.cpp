// Reading item files.
#include <cstring>
#include <vector>

#include "catalog/item_file.h"
#include "catalog/item_file_format.h"
#include "catalog/stored_block.h"
#include "catalog/wizard_file_io.h"
#include "catalog/wizard_results.h"
#include "foundation/byte_order.h"
#include "foundation/win_error.h"

// Checks the header's code and version, then reads the one body block that starts right after the
// header. The sizes and the packed flag used for it come from that header.
int32_t ParseItemFile(const uint8_t* bytes, size_t size, uint8_t* header, Handle body)
{
    constexpr WizHeaderLayout kLayout{kItemHeaderSize, kItemCodeAt, kItemFileCode, kItemVersionAt, kItemFileVersion};
    if (int32_t err = WizReadHeader(bytes, size, header, kLayout))
        return err;
    return WizReadBlock(bytes, size, kItemHeaderSize, GetU32LE(header + kItemSizeAt),
                        GetU32LE(header + kItemStoredSizeAt), GetU32LE(header + kItemPackedAt) != 0, body);
}

int32_t ReadItemFile(const PathRecord* path, uint8_t* header, Handle body)
{
    // The header is zeroed first, so a file that cannot be opened or read leaves no stale header
    // behind for the caller.
    std::memset(header, 0, kItemHeaderSize);
    std::vector<uint8_t> bytes;
    if (int32_t err = WizReadFile(*path, &bytes))
        return err;
    return ParseItemFile(bytes.data(), bytes.size(), header, body);
}
