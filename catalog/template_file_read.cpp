// Reading template files.
#include <cstring>
#include <vector>

#include "catalog/stored_block.h"
#include "catalog/template_file.h"
#include "catalog/template_file_format.h"
#include "catalog/wizard_file_io.h"
#include "catalog/wizard_results.h"
#include "foundation/byte_order.h"
#include "foundation/win_error.h"

// The first block starts right after the header, and the preview block follows it at the first
// block's stored size. which picks one of the two blocks, and a null data handle checks the header
// alone.
int32_t ParseTemplateFile(const uint8_t* bytes, size_t size, uint8_t* header, Handle data, int32_t which)
{
    constexpr WizHeaderLayout kLayout{kTemplateHeaderSize, kTemplateCodeAt, kTemplateFileCode, kTemplateVersionAt,
                                      kTemplateFileVersion};
    if (int32_t err = WizReadHeader(bytes, size, header, kLayout))
        return err;
    if (!data)
        return 0;
    const bool packed = GetU32LE(header + kTemplatePackedAt) != 0;
    const uint32_t size1 = GetU32LE(header + kTemplateSize1At);
    // A raw block is stored at its full size, so stored1 is the offset step either way. With a raw
    // size1 of 500, the preview block starts at the header size plus 500.
    const uint32_t stored1 = packed ? GetU32LE(header + kTemplateStored1At) : size1;
    if (which != kTemplatePreviewBlock)
        return WizReadBlock(bytes, size, kTemplateHeaderSize, size1, stored1, packed, data);
    return WizReadBlock(bytes, size, kTemplateHeaderSize + size_t(stored1), GetU32LE(header + kTemplateSize2At),
                        GetU32LE(header + kTemplateStored2At), packed, data);
}

int32_t LoadTemplateFile(const PathRecord* path, uint8_t* header, Handle data, int32_t which)
{
    // Zeroed first, so a failed read leaves an empty header.
    std::memset(header, 0, kTemplateHeaderSize);
    std::vector<uint8_t> bytes;
    if (int32_t err = WizReadFile(*path, &bytes))
        return err;
    return ParseTemplateFile(bytes.data(), bytes.size(), header, data, which);
}
