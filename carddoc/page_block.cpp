/*
 * Converts a PageBlock to and from its fixed-size little-endian byte layout, with every field at
 * its own kPageBlock offset constant. EncodePageBlock and DecodePageBlock read and write the same
 * offsets in the same order, so a block decoded from what was encoded comes back field for field.
 * Both expect a buffer of kPageBlockSize bytes.
 */
#include "carddoc/page_block.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/int_rect_le.h"

// Writes every field of b into out, which must hold kPageBlockSize bytes. Multi-byte values go
// through the LE helpers, so the bytes are the same on any host.
void EncodePageBlock(const PageBlock& b, uint8_t* out)
{
    // Zeroing first makes any bytes between or after the fields come out as 0 rather than whatever
    // the buffer held before.
    std::memset(out, 0, kPageBlockSize);
    PutF64LE(out + kPageBlockCardWidth, b.cardWidth);
    PutF64LE(out + kPageBlockCardHeight, b.cardHeight);
    // The four margins lie side by side, 4 bytes apart, starting at kPageBlockMargins.
    for (int i = 0; i < 4; ++i)
        PutI32LE(out + kPageBlockMargins + 4 * i, b.margins[i]);
    PutI16LE(out + kPageBlockFirstPage, b.firstPage);
    PutI16LE(out + kPageBlockSides, b.sides);
    out[kPageBlockOrientation] = b.orientation;
    out[kPageBlockFacing] = b.facing;
    out[kPageBlockInsertFlag] = b.insertFlag;
    out[kPageBlockByte39] = b.byte39;
    // continuationCount and the two continuation bytes sit at the display-word and display-byte
    // offsets; DecodePageBlock reads them back from the same places.
    PutI16LE(out + kPageBlockDisplayWord1, b.continuationCount);
    PutI16LE(out + kPageBlockDisplayWord2, b.displayWord2);
    out[kPageBlockDisplayByte1] = b.continuationFirst;
    out[kPageBlockDisplayByte2] = b.continuationSecond;
    PutI16LE(out + kPageBlockUnit, b.unit);
    PutI16LE(out + kPageBlockPageWidth, b.pageWidth);
    PutI16LE(out + kPageBlockPageHeight, b.pageHeight);
    PutI32LE(out + kPageBlockPageLeft, b.pageLeft);
    PutI32LE(out + kPageBlockPageTop, b.pageTop);
    PutIntRect(out + kPageBlockSlot0, b.slots[0]);
    PutIntRect(out + kPageBlockSlot1, b.slots[1]);
    std::memcpy(out + kPageBlockFurther, b.further, kPageBlockFurtherSize);
}

// Overwrites every field of *b from in. Unlike encoding, nothing is cleared first, because every
// field is assigned.
void DecodePageBlock(const uint8_t* in, PageBlock* b)
{
    b->cardWidth = GetF64LE(in + kPageBlockCardWidth);
    b->cardHeight = GetF64LE(in + kPageBlockCardHeight);
    for (int i = 0; i < 4; ++i)
        b->margins[i] = GetI32LE(in + kPageBlockMargins + 4 * i);
    b->firstPage = GetI16LE(in + kPageBlockFirstPage);
    b->sides = GetI16LE(in + kPageBlockSides);
    b->orientation = in[kPageBlockOrientation];
    b->facing = in[kPageBlockFacing];
    b->insertFlag = in[kPageBlockInsertFlag];
    b->byte39 = in[kPageBlockByte39];
    b->continuationCount = GetI16LE(in + kPageBlockDisplayWord1);
    b->displayWord2 = GetI16LE(in + kPageBlockDisplayWord2);
    b->continuationFirst = in[kPageBlockDisplayByte1];
    b->continuationSecond = in[kPageBlockDisplayByte2];
    b->unit = GetI16LE(in + kPageBlockUnit);
    b->pageWidth = GetI16LE(in + kPageBlockPageWidth);
    b->pageHeight = GetI16LE(in + kPageBlockPageHeight);
    b->pageLeft = GetI32LE(in + kPageBlockPageLeft);
    b->pageTop = GetI32LE(in + kPageBlockPageTop);
    b->slots[0] = GetIntRect(in + kPageBlockSlot0);
    b->slots[1] = GetIntRect(in + kPageBlockSlot1);
    // The trailing kPageBlockFurtherSize bytes are copied as they are, without being read as
    // fields.
    std::memcpy(b->further, in + kPageBlockFurther, kPageBlockFurtherSize);
}
