/*
 * Keeps a Quick Card frame whose content is a separately allocated block handle, along with a
 * fixed header written after the barcode record. In a file, the header's size word carries the
 * block's length and the block's bytes follow it; in memory that word is kept at 0 and the length
 * comes from the handle. Drawing and ink testing share PlaceBlock for the rectangle and scale,
 * then pass the block to the Quick Card routines. MeasureContent measures the block at the zoom
 * and converts the result back to document units. The frame owns block18_ and frees it in its
 * destructor and whenever the block is replaced.
 */
#include "frames/frame_obj_barcode18.h"

#include <cstring>

#include <algorithm>

#include "foundation/byte_order.h"
#include "foundation/win_error.h"
#include "frames/address_block_layout.h"
#include "frames/content_frame_host.h"
#include "frames/frame_font.h"
#include "frames/own_field_texts.h"
#include "graphics/font_state.h"
#include "graphics/quick_card_block.h"
#include "graphics/quick_card_draw.h"
#include "platform/dc.h"

// The header's word at this offset starts at 1.
FrameObjBarcode18::FrameObjBarcode18() { PutI32LE(header_ + kQuickCardFrameWord8Offset, 1); }

FrameObjBarcode18::~FrameObjBarcode18() { HandleFree(block18_); }

uint32_t FrameObjBarcode18::DataSize() const
{
    return FrameObjQuickCardBarcode::DataSize() + kQuickCardFrameHeaderSize + HandleGetSize(block18_);
}

int32_t FrameObjBarcode18::ReadBody(FileHandle file, BlockTarget target)
{
    const int32_t result = FrameObjQuickCardBarcode::ReadBody(file, target);
    // When the base record fails, the header and block are left untouched.
    if (result != 0)
        return result;
    uint8_t bytes[kQuickCardFrameHeaderSize];
    int32_t err = FileRead(file, bytes, sizeof bytes);
    if (err != 0)
        return err;
    // A size of 0 means the frame has no block: block18_ ends up null.
    const uint32_t size = GetU32LE(bytes + kQuickCardFrameBlockSizeOffset);
    Handle block = nullptr;
    if (size != 0) {
        err = ReadHandleFromFile(file, size, &block);
        // A block read in the older layout is converted; a conversion that fails counts as an
        // invalid parameter.
        if (err == 0 && QuickCardBlockConvertOld(block) != 0)
            err = kErrInvalidParameter;
        // After any read or conversion failure, the partial handle is dropped and an empty block
        // takes its place, while the error is still returned.
        if (err != 0) {
            HandleFree(block);
            block = QuickCardBlockNew();
        }
    }
    // The header is taken even when the block failed; its size word is zeroed because in memory
    // the size comes from the handle.
    std::memcpy(header_, bytes, sizeof bytes);
    PutU32LE(header_ + kQuickCardFrameBlockSizeOffset, 0);
    // The old block is freed only once the new one is ready.
    HandleFree(block18_);
    block18_ = block;
    return err;
}

int32_t FrameObjBarcode18::WriteBody(FileHandle file, BlockTarget target)
{
    const int32_t result = FrameObjQuickCardBarcode::WriteBody(file, target);
    if (result != 0)
        return result;
    uint8_t bytes[kQuickCardFrameHeaderSize];
    std::memcpy(bytes, header_, sizeof bytes);
    const uint32_t size = HandleGetSize(block18_);
    // Only the written copy carries the block's size, so header_ keeps its 0.
    PutU32LE(bytes + kQuickCardFrameBlockSizeOffset, size);
    int32_t err = FileWrite(file, bytes, sizeof bytes);
    // The block's bytes follow the header only when there are some; the error is nonzero if either
    // write fails.
    if (size)
        err += FileWrite(file, HandleData(block18_), size);
    return err;
}

int32_t FrameObjBarcode18::CopyTo(FrameObj* destination)
{
    if (destination->GetType() == kFrameBarcode18) {
        auto* d = static_cast<FrameObjBarcode18*>(destination);
        std::memcpy(d->header_, header_, kQuickCardFrameHeaderSize);
        Handle copy = block18_;
        // If duplication fails, the destination gets no block rather than sharing this frame's
        // handle.
        if (copy && HandleDuplicate(&copy) != 0)
            copy = nullptr;
        // The destination's previous block is freed before it takes the copy.
        HandleFree(d->block18_);
        d->block18_ = copy;
    }
    return FrameObjQuickCardBarcode::CopyTo(destination);
}

void FrameObjBarcode18::SetQuickCardBlock(Handle block)
{
    MarkChanged(1, 0);
    Handle copy = block;
    // The frame stores its own duplicate and does not keep the caller's handle.
    if (copy && HandleDuplicate(&copy) != 0)
        copy = nullptr;
    HandleFree(block18_);
    block18_ = copy;
    Recompute(0);
}

FrameObjBarcode18::BlockPlace FrameObjBarcode18::PlaceBlock(Dc* dc, FontState* font)
{
    const ViewBars bars = BarsAtViewZoom(dc);
    SelectViewFont(font);
    // The unturned rectangle: a turned frame draws its block into an image
    // that is turned afterwards.
    const FrameGeometry& v = viewGeometry_;
    const int32_t border = v.lineWidth;
    BlockPlace at;
    // The rectangle lies inside the border line on all four sides.
    at.rect = IntRect{v.x + border, v.y + border, v.x + v.width - border, v.y + v.height - border};
    if (bars.height > 0)
        at.rect.top += bars.height + dc->getTextMetrics().descent;
    // The scale is the bars' zoom fraction, so 3/2 gives 1.5; a zero denominator gives 1.0.
    at.scale = bars.denominator != 0 ? double(bars.numerator) / bars.denominator : 1.0;
    return at;
}

void FrameObjBarcode18::DrawText(Dc* dc)
{
    if (!block18_)
        return;
    FontState font(dc);
    const BlockPlace at = PlaceBlock(dc, &font);
    const OwnFieldTexts own(this);
    QuickCardBlockDraw(dc, at.rect, UsesRecord(), at.scale, at.scale, block18_, outputShift_ != 0);
}

bool FrameObjBarcode18::LinesInkPast(Dc* dc, const QRectF& allowed)
{
    if (!block18_)
        return false;
    FontState font(dc);
    const BlockPlace at = PlaceBlock(dc, &font);
    return QuickCardBlockInkPast(dc, at.rect, UsesRecord(), at.scale, at.scale, block18_, outputShift_ != 0, allowed);
}

void FrameObjBarcode18::MeasureContent(IntRect* out)
{
    Dc* dc = ContentMeasureDc(this);
    const FrameAttributes& a = block_.attr;
    int16_t numerator = 1;
    int16_t denominator = 1;
    GetZoom(&numerator, &denominator);
    int32_t barsWidth = 0;
    const int32_t bars = BarsHeight(dc, 1, 1, &barsWidth);
    FontState font(dc);
    SelectFrameFont(&font, this, FrameFontSize(a.fontSize), kBlack);
    // The descent is taken in the frame's font size, before the height is changed to its view
    // length.
    const int32_t descent = dc->getTextMetrics().descent;
    // The block is measured at view size and scale, then converted back below.
    font.SetHeight(DocToViewLength(FrameFontSize(a.fontSize)));
    int32_t width = 0;
    int32_t height = 0;
    const double scale = denominator != 0 ? double(numerator) / denominator : 1.0;
    const OwnFieldTexts own(this);
    if (block18_)
        QuickCardBlockMeasure(dc, UsesRecord(), scale, scale, block18_, &width, &height, outputShift_ != 0);
    if (numerator > 0 && denominator > 0) {
        // The 64-bit products avoid overflow: a width of 300 at zoom 3/2 becomes 300*2/3 = 200.
        width = int32_t(int64_t(width) * denominator / numerator);
        height = int32_t(int64_t(height) * denominator / numerator);
    }
    // An empty or missing block still measures one descent each way.
    if (width == 0)
        width = descent;
    if (height == 0)
        height = descent;
    // The bars widen the content if needed and add their height plus the same descent gap that
    // PlaceBlock leaves.
    if (bars > 0) {
        width = std::max(width, barsWidth);
        height += bars + descent;
    }
    const int32_t border = a.geometry.lineWidth;
    *out = IntRect{-border, -border, width + border, height + border};
}

void FrameObjBarcode18::SetFontStyle(int16_t style, int32_t arg2, int32_t arg3)
{
    const uint16_t bits = uint16_t(style);
    // The block's items get the style without bit 0x4000, plus a flag telling whether that bit was
    // set.
    if (block18_)
        QuickCardBlockSetItemFlags(block18_, uint16_t(bits & ~0x4000u), (bits & 0x4000u) != 0);
    FrameObjQuickCardBarcode::SetFontStyle(int16_t(bits & ~0x4000u), arg2, arg3);
}

void FrameObjBarcode18::SetAutoSizeAnchor(int16_t anchor)
{
    FrameObjQuickCardBarcode::SetAutoSizeAnchor(anchor);
    if (block18_)
        QuickCardBlockSetAlign(block18_, std::max<int16_t>(anchor, 1));
}

void FrameObjBarcode18::EditBlock() { ContentHostOf(this)->DoQuickCardInfo(); }
