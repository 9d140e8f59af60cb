// A block of an item or template file, stored packed (the compressor's
// container, level 6) or raw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/handle.h"

// Where the header that opens an item or template file keeps its code and
// version, and the values they must have.
struct WizHeaderLayout {
    size_t size;
    size_t codeAt;
    uint32_t code;
    size_t versionAt;
    uint32_t version;
};
// Copies the file's header into header (what there is of it, the rest zero)
// and checks it: 0, kErrHandleEof, kWizWrongCode or kWizWrongVersion.
int32_t WizReadHeader(const uint8_t* bytes, size_t size, uint8_t* header, const WizHeaderLayout& layout);

// The block at `at` of the file's bytes into body, expanded when packed.
// It must lie within the bytes, and a packed block's trailer must promise
// the unpacked size before anything is expanded, so a damaged file never
// costs more memory than it claims: kWizWrongCode otherwise, or the
// compressor's code.
int32_t WizReadBlock(const uint8_t* bytes, size_t size, size_t at, uint32_t unpacked, uint32_t stored, bool packed,
                     Handle body);
// Packs block into packedOut; false when that fails, and the block is
// then stored raw.
bool WizPackBlock(Handle block, Handle packedOut);
