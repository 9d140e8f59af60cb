/*
 * Keeps a paragraph's Handle and a layout read from it in step: every accessor reaches the
 * Handle's data through offsets in layout_. Each change of size, flags or run-table size lays
 * those offsets out again with Relayout. Text edits grow capacity with ReserveText before touching
 * any byte, write the new length into the header word, and give capacity back with TrimText.
 * Optional blocks go in or come out as zeroed regions, and SetFlags then relays out so the offsets
 * account for them. Readers and writers check valid_ first, which Relayout sets.
 */
#include "frames/paragraph_text.h"

#include <cstring>

#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "frames/tab_stops.h"

// Lays out at once, so valid_ and layout_ are ready before any other call.
ParagraphText::ParagraphText(Handle handle, uint8_t flags) : handle_(handle), flags_(flags) { Relayout(); }

void ParagraphText::Relayout()
{
    // A null Handle is invalid without being laid out; when this is false, every accessor below
    // becomes a no-op or returns 0 or null.
    valid_ = handle_ != nullptr && LayOutParagraphText(handle_, flags_, &layout_);
}

void ParagraphText::SetStyleId(uint32_t id)
{
    if (!valid_)
        return;
    // The header word and layout_ are both updated, so no relayout is needed.
    PutU32LE(HandleData(handle_) + kParagraphStyleOffset, id);
    layout_.styleId = id;
}

uint8_t ParagraphText::Char(int32_t i) const
{
    if (!valid_ || i < 0 || i >= layout_.textLength)
        return 0;
    return HandleData(handle_)[layout_.textOffset + uint32_t(i)];
}

void ParagraphText::SetChar(uint16_t i, uint8_t ch)
{
    // Writes at or past the length are dropped without notice.
    if (valid_ && i < layout_.textLength)
        HandleData(handle_)[layout_.textOffset + i] = ch;
}

uint8_t* ParagraphText::Chars() { return valid_ ? HandleData(handle_) + layout_.textOffset : nullptr; }
const uint8_t* ParagraphText::Chars() const { return valid_ ? HandleData(handle_) + layout_.textOffset : nullptr; }

// Counts the characters in use as well as the spare room after them.
uint32_t ParagraphText::Capacity() const { return valid_ ? HandleGetSize(handle_) - layout_.textOffset : 0; }

uint8_t* ParagraphText::OverrideBlock()
{
    // An offset of 0 means the block is absent, and null is returned then; the tab block follows
    // the same rule.
    return valid_ && layout_.overrideOffset ? HandleData(handle_) + layout_.overrideOffset : nullptr;
}
const uint8_t* ParagraphText::OverrideBlock() const
{
    return valid_ && layout_.overrideOffset ? HandleData(handle_) + layout_.overrideOffset : nullptr;
}
uint8_t* ParagraphText::TabBlock()
{
    return valid_ && layout_.tabOffset ? HandleData(handle_) + layout_.tabOffset : nullptr;
}
const uint8_t* ParagraphText::TabBlock() const
{
    return valid_ && layout_.tabOffset ? HandleData(handle_) + layout_.tabOffset : nullptr;
}
uint8_t* ParagraphText::RunTable() { return valid_ ? HandleData(handle_) + layout_.runOffset : nullptr; }
const uint8_t* ParagraphText::RunTable() const { return valid_ ? HandleData(handle_) + layout_.runOffset : nullptr; }

bool ParagraphText::ReserveText(uint32_t n)
{
    if (!valid_)
        return false;
    const uint32_t size = HandleGetSize(handle_);
    // The comparison is strict: 100 bytes of capacity with 90 characters take n = 9 but not n =
    // 10, so at least one spare byte stays after the text.
    if (size - layout_.textOffset > n + layout_.textLength)
        return true;
    // One step for up to 256 characters, otherwise one step more than n's whole 256s: n = 300
    // grows by (1 + 1) * 256 = 512 bytes.
    const uint32_t grow = n <= kParagraphCapacityStep ? kParagraphCapacityStep : ((n >> 8) + 1) * kParagraphCapacityStep;
    if (HandleResize(handle_, int32_t(size + grow)) != 0)
        return false;
    // Relaid out so layout_ matches the new size of the Handle.
    Relayout();
    return true;
}

void ParagraphText::TrimText(uint32_t n)
{
    if (!valid_ || n == 0)
        return;
    const uint32_t size = HandleGetSize(handle_);
    const uint32_t capacity = size - layout_.textOffset;
    // Shrinks only when the remaining text plus a full step stays under the capacity: capacity
    // 1000, 900 characters and n = 700 give 200 + 256 < 1000.
    if (layout_.textLength < n || !(layout_.textLength - n + kParagraphCapacityStep < capacity))
        return;
    // n up to 256 frees one step; a larger n frees (n >> 8) - 1 steps, so n = 1000 frees 512
    // bytes.
    const uint32_t k = n <= kParagraphCapacityStep ? 1 : (n >> 8) - 1;
    const uint32_t shrink = k * kParagraphCapacityStep;
    // The Handle is never cut below one step.
    if (shrink == 0 || size < shrink + kParagraphCapacityStep)
        return;
    // The characters still in use always stay inside the Handle: the
    // condition above leaves more than 256 spare bytes.
    if (HandleResize(handle_, int32_t(size - shrink)) == 0)
        Relayout();
}

bool ParagraphText::InsertBytes(uint16_t p, const uint8_t* source, uint32_t n)
{
    // The 65500 limit keeps the length inside its 16-bit header word.
    if (!valid_ || p > layout_.textLength || layout_.textLength + n > kParagraphMaxLength)
        return false;
    if (n == 0)
        return true;
    // Chars is fetched only after reserving, because the resize may move the Handle's data.
    if (!ReserveText(n))
        return false;
    uint8_t* text = Chars();
    // The characters from p on move up first; memmove handles the overlap.
    std::memmove(text + p + n, text + p, layout_.textLength - p);
    std::memcpy(text + p, source, n);
    layout_.textLength = uint16_t(layout_.textLength + n);
    PutU16LE(HandleData(handle_) + kParagraphLengthOffset, layout_.textLength);
    return true;
}

uint32_t ParagraphText::DeleteChars(uint16_t from, uint16_t to, bool forward)
{
    // Length() is 0 for an invalid paragraph, so this test rejects those too.
    const uint32_t length = Length();
    if (length == 0 || from > length - 1 || from > to)
        return 0;
    // With forward, to may be at most length - 2 for a plain deletion, which protects the end mark
    // at length - 1; without it, to may reach the end mark.
    const uint32_t keep = forward ? 2 : 1;
    uint8_t* text = Chars();
    uint32_t removed = 0;
    // For example, length 10 with forward, from 3 and to 8 removes 6 characters and moves the one
    // at 9 down to 3.
    if (length >= keep && to <= length - keep) {
        removed = uint32_t(to) - from + 1;
        std::memmove(text + from, text + to + 1, length - to - 1);
    } else if (from != to) {
        // The range reaches the end mark: everything up to it goes and the
        // mark moves down to from.
        removed = length - 1 - from;
        // For example, length 10 with forward, from 3 and to 9: 6 are removed, text[3] takes the
        // end mark, and the length becomes 4.
        text[from] = text[length - 1];
    }
    if (removed == 0)
        return 0;
    layout_.textLength = uint16_t(length - removed);
    PutU16LE(HandleData(handle_) + kParagraphLengthOffset, layout_.textLength);
    // TrimText reads the length before the deletion.
    layout_.textLength = uint16_t(length);
    TrimText(removed);
    // Relayout reloads the length from the header word; TrimText may have returned without
    // relaying out.
    Relayout();
    return removed;
}

bool ParagraphText::InsertRegion(uint32_t offset, uint32_t n)
{
    // offset may equal the used size, which appends after every used byte.
    if (!valid_ || offset > UsedBytes())
        return false;
    if (n == 0)
        return true;
    const uint32_t size = HandleGetSize(handle_);
    // Read before the resize; layout_ is not refreshed here, since the caller fixes flags and size
    // words.
    const uint32_t used = UsedBytes();
    if (HandleResize(handle_, int32_t(size + n)) != 0)
        return false;
    uint8_t* p = HandleData(handle_);
    // Only the used bytes move up; the spare capacity stays at the end of the grown Handle.
    std::memmove(p + offset + n, p + offset, used - offset);
    std::memset(p + offset, 0, n);
    return true;
}

void ParagraphText::RemoveRegion(uint32_t offset, uint32_t n)
{
    if (!valid_ || n == 0 || offset + n > UsedBytes())
        return;
    const uint32_t size = HandleGetSize(handle_);
    const uint32_t used = UsedBytes();
    uint8_t* p = HandleData(handle_);
    // The gap is closed before the Handle shrinks, so the bytes after the region survive.
    std::memmove(p + offset, p + offset + n, used - offset - n);
    HandleResize(handle_, int32_t(size - n));
}

void ParagraphText::SetRunTableSize(uint16_t size)
{
    // Checks only for a Handle, not valid_, so Relayout can judge the paragraph again after the
    // new size word.
    if (!handle_)
        return;
    PutU16LE(HandleData(handle_) + kParagraphRunSizeOffset, size);
    Relayout();
}

void ParagraphText::SetFlags(uint8_t flags)
{
    flags_ = flags;
    Relayout();
}

bool ParagraphText::AddBlock(uint32_t offset, uint32_t at, uint32_t size, uint8_t flag, void (*init)(uint8_t*))
{
    if (!valid_)
        return false;
    // A block already present (nonzero offset) counts as success, and nothing changes.
    if (offset)
        return true;
    if (!InsertRegion(at, size))
        return false;
    if (init)
        init(HandleData(handle_) + at);
    // Setting the flag relays out, which moves the later offsets past the new block.
    SetFlags(uint8_t(flags_ | flag));
    return true;
}

void ParagraphText::RemoveBlock(uint32_t offset, uint32_t size, uint8_t flag)
{
    if (!valid_ || !offset)
        return;
    RemoveRegion(offset, size);
    SetFlags(uint8_t(flags_ & ~flag));
}

bool ParagraphText::AddOverrideBlock()
{
    // The override block goes in directly after the header.
    return AddBlock(layout_.overrideOffset, kParagraphHeaderSize, kOverrideBlockSize, kParaHasOverride, nullptr);
}

void ParagraphText::RemoveOverrideBlock()
{
    RemoveBlock(layout_.overrideOffset, kOverrideBlockSize, kParaHasOverride);
}

bool ParagraphText::AddTabBlock()
{
    // The tab block goes in just before the run table, and ClearTabBlock empties its stops.
    return AddBlock(layout_.tabOffset, layout_.runOffset, kParagraphTabBlockSize, kParaHasTabs, ClearTabBlock);
}

void ParagraphText::RemoveTabBlock() { RemoveBlock(layout_.tabOffset, kParagraphTabBlockSize, kParaHasTabs); }

bool CheckMemError(int32_t error)
{
    if (error == 0)
        return true;
    AlertStop("Mem error in work.", error);
    return false;
}
