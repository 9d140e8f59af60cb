/*
 * Checks an item or template file's header against its expected code and version. It turns one
 * stored block into a handle's contents, either copied raw or expanded by the compressor. Each
 * size read from the file is checked against the file's length and the wizard's size cap before
 * memory is taken.
 */
#include "catalog/stored_block.h"

#include <cstring>

#include "catalog/wizard_file_io.h"
#include "catalog/wizard_results.h"
#include "foundation/byte_order.h"
#include "foundation/pack_data.h"
#include "foundation/pack_format.h"
#include "foundation/win_error.h"

int32_t WizReadHeader(const uint8_t* bytes, size_t size, uint8_t* header, const WizHeaderLayout& layout)
{
    std::memset(header, 0, layout.size);
    if (size < layout.size) {
        std::memcpy(header, bytes, size);
        return kErrHandleEof;
    }
    std::memcpy(header, bytes, layout.size);
    if (GetU32LE(header + layout.codeAt) != layout.code)
        return kWizWrongCode;
    if (GetU32LE(header + layout.versionAt) != layout.version)
        return kWizWrongVersion;
    return 0;
}

int32_t WizReadBlock(const uint8_t* bytes, size_t size, size_t at, uint32_t unpacked, uint32_t stored, bool packed,
                     Handle body)
{
    if (!body)
        return kMemNullHandle;
    if (unpacked > kWizMaxFileSize)
        return kWizWrongCode;
    const uint32_t length = packed ? stored : unpacked;
    // Written as a subtraction so that at plus length cannot overflow. For example, at 40 and
    // length 100 in a 120-byte file gives 100 > 80, so the block is refused.
    if (at > size || length > size - at)
        return kWizWrongCode;
    if (!packed) {
        if (HandleResize(body, int32_t(unpacked)) != 0)
            return MemLastError();
        if (unpacked)
            std::memcpy(HandleData(body), bytes + at, unpacked);
        return 0;
    }
    if (stored < kPackTrailerSize ||
        GetU32LE(bytes + at + stored - kPackTrailerSize + kPackTrailerLengthOffset) != unpacked)
        return kWizWrongCode;
    HandleOwner source(nullptr);
    Handle h = nullptr;
    if (HandleFromBytes(bytes + at, &h, stored) != 0)
        return MemLastError();
    source.reset(h);
    if (int32_t err = PackData(source.get(), body, kPackExpand, kPackDefaultLevel, 0))
        return err;
    // The expanded size is checked again, since the trailer only promised it.
    return HandleGetSize(body) == unpacked ? 0 : kWizWrongCode;
}

bool WizPackBlock(Handle block, Handle packedOut)
{
    return block && packedOut && PackData(block, packedOut, kPackCompress, kPackDefaultLevel, 0) == kPackOk;
}

