/*
 * Converts a barcode record to and from its stored byte form. Each field sits at its own fixed
 * offset, numbers are little-endian, and the data and padding bytes are copied verbatim. Reading a
 * record and then writing it reproduces the same bytes. BarcodeTypeName looks the type up in the
 * symbology table.
 */
#include "barcode/barcode_record.h"

#include <cstring>

#include "barcode/barcode_record_format.h"
#include "barcode/symbology_table.h"
#include "foundation/byte_order.h"
#include "foundation/int_rect_le.h"

// b must hold a full record. No field is checked here, so an out-of-range type or an odd flag byte
// is kept as read.
void BarcodeRecordRead(const uint8_t* b, BarcodeRecord* rec)
{
    // Every data byte is copied, including those past the length byte.
    std::memcpy(rec->data, b + kBarcodeDataOffset, kBarcodeDataSize);
    rec->barHeight = GetF64LE(b + kBarcodeBarHeightOffset);
    rec->module = GetF64LE(b + kBarcodeModuleOffset);
    rec->space = GetF64LE(b + kBarcodeSpaceOffset);
    rec->charGap = GetF64LE(b + kBarcodeCharGapOffset);
    rec->angle = GetF64LE(b + kBarcodeAngleOffset);
    rec->type = GetI16LE(b + kBarcodeTypeOffset);
    rec->showText = b[kBarcodeShowTextOffset];
    rec->showSystemDigit = b[kBarcodeShowSystemDigitOffset];
    rec->showCheckDigit = b[kBarcodeShowCheckDigitOffset];
    rec->showStartStop = b[kBarcodeShowStartStopOffset];
    rec->addCheckDigit = b[kBarcodeAddCheckDigitOffset];
    rec->bearers = b[kBarcodeBearersOffset];
    rec->reserved = b[kBarcodeReservedOffset];
    rec->bookPrefix = b[kBarcodeBookPrefixOffset];
    std::memcpy(rec->padding, b + kBarcodePaddingOffset, kBarcodePaddingSize);
    rec->bounds = GetIntRect(b + kBarcodeBoundsOffset);
    rec->originX = GetI32LE(b + kBarcodeOriginXOffset);
    rec->originY = GetI32LE(b + kBarcodeOriginYOffset);
    rec->centreX = GetI32LE(b + kBarcodeCentreXOffset);
    rec->centreY = GetI32LE(b + kBarcodeCentreYOffset);
    rec->captionSize = GetF64LE(b + kBarcodeCaptionSizeOffset);
}

// Writes every field that Read reads, at the same offsets. A field added to one function needs the
// same offset in the other.
void BarcodeRecordWrite(const BarcodeRecord& rec, uint8_t* b)
{
    std::memcpy(b + kBarcodeDataOffset, rec.data, kBarcodeDataSize);
    PutF64LE(b + kBarcodeBarHeightOffset, rec.barHeight);
    PutF64LE(b + kBarcodeModuleOffset, rec.module);
    PutF64LE(b + kBarcodeSpaceOffset, rec.space);
    PutF64LE(b + kBarcodeCharGapOffset, rec.charGap);
    PutF64LE(b + kBarcodeAngleOffset, rec.angle);
    PutI16LE(b + kBarcodeTypeOffset, rec.type);
    b[kBarcodeShowTextOffset] = rec.showText;
    b[kBarcodeShowSystemDigitOffset] = rec.showSystemDigit;
    b[kBarcodeShowCheckDigitOffset] = rec.showCheckDigit;
    b[kBarcodeShowStartStopOffset] = rec.showStartStop;
    b[kBarcodeAddCheckDigitOffset] = rec.addCheckDigit;
    b[kBarcodeBearersOffset] = rec.bearers;
    b[kBarcodeReservedOffset] = rec.reserved;
    b[kBarcodeBookPrefixOffset] = rec.bookPrefix;
    std::memcpy(b + kBarcodePaddingOffset, rec.padding, kBarcodePaddingSize);
    PutIntRect(b + kBarcodeBoundsOffset, rec.bounds);
    PutI32LE(b + kBarcodeOriginXOffset, rec.originX);
    PutI32LE(b + kBarcodeOriginYOffset, rec.originY);
    PutI32LE(b + kBarcodeCentreXOffset, rec.centreX);
    PutI32LE(b + kBarcodeCentreYOffset, rec.centreY);
    PutF64LE(b + kBarcodeCaptionSizeOffset, rec.captionSize);
}

// A number that names no symbology gives an empty name, as do rows whose stored name is empty.
void BarcodeTypeName(int16_t type, uint8_t* out)
{
    const Symbology* symbology = SymbologyOf(type);
    PStrFromCStr(out, symbology ? symbology->recordName : "");
}
