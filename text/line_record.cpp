/*
 * Converts a laid-out line's record between its in-memory TextLineRecord form and a little-endian
 * byte layout, and finds the tab stop that covers a character. ReadLineRecord and WriteLineRecord
 * use the same offsets field for field, so a record written and read back compares equal under
 * operator==. ReadLineEnd reads only a line's paragraph and end without building a whole record.
 */
#include "text/line_record.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/int_rect_le.h"

// Every tab stop starts unused: the block is cleared and each tabChars slot holds 0xFFFF, the mark
// that TabAdvanceAt skips.
TextLineRecord::TextLineRecord()
{
    ClearTabBlock(tabs.data());
    tabChars.fill(0xFFFF);
}

// Scans the slots in order and returns the recorded advance of the first stop whose character is
// p. It returns -1 when none matches, and callers then measure the character instead.
int32_t TextLineRecord::TabAdvanceAt(int32_t p) const
{
    for (int i = 0; i < kTabStops; ++i) {
        if (tabChars[size_t(i)] != 0xFFFF && tabChars[size_t(i)] == p)
            return TabPosition(tabs.data(), i);
    }
    return -1;
}

bool TextLineRecord::operator==(const TextLineRecord& o) const
{
    return paragraph == o.paragraph && rect.left == o.rect.left && rect.top == o.rect.top &&
           rect.right == o.rect.right && rect.bottom == o.rect.bottom && first == o.first && count == o.count &&
           ascent == o.ascent && descent == o.descent && width == o.width && spaces == o.spaces &&
           hyphen == o.hyphen && styled == o.styled && tabs == o.tabs && tabChars == o.tabChars;
}

// Offsets: paragraph at 0, the rect in the bytes from 4, first at 20 as unsigned, count at 22,
// then ascent, descent, width and spaces as signed 16-bit values, and hyphen and styled as single
// bytes at 32 and 33.
TextLineRecord ReadLineRecord(const uint8_t* p)
{
    TextLineRecord r;
    r.paragraph = GetI32LE(p + 0);
    r.rect = GetIntRect(p + 4);
    r.first = GetU16LE(p + 20);
    r.count = GetI16LE(p + 22);
    r.ascent = GetI16LE(p + 24);
    r.descent = GetI16LE(p + 26);
    r.width = GetI16LE(p + 28);
    r.spaces = GetI16LE(p + 30);
    r.hyphen = p[32];
    r.styled = p[33];
    std::memcpy(r.tabs.data(), p + kLineTabBlockOffset, kTabBlockBytes);
    for (int i = 0; i < kTabStops; ++i)
        r.tabChars[size_t(i)] = GetU16LE(p + kLineTabCharsOffset + 2 * size_t(i));
    return r;
}

// The end is first plus count, so first 10 with count 5 ends at 15. first is read unsigned, so
// values above 32767 stay positive.
void ReadLineEnd(const uint8_t* p, int32_t* paragraph, int32_t* end)
{
    *paragraph = GetI32LE(p + 0);
    *end = int32_t(GetU16LE(p + 20)) + GetI16LE(p + 22);
}

// Mirrors ReadLineRecord. p must have room for every byte through the last tab character.
void WriteLineRecord(const TextLineRecord& r, uint8_t* p)
{
    PutI32LE(p + 0, r.paragraph);
    PutIntRect(p + 4, r.rect);
    PutU16LE(p + 20, r.first);
    PutI16LE(p + 22, r.count);
    PutI16LE(p + 24, r.ascent);
    PutI16LE(p + 26, r.descent);
    PutI16LE(p + 28, r.width);
    PutI16LE(p + 30, r.spaces);
    p[32] = r.hyphen;
    p[33] = r.styled;
    std::memcpy(p + kLineTabBlockOffset, r.tabs.data(), kTabBlockBytes);
    for (int i = 0; i < kTabStops; ++i)
        PutU16LE(p + kLineTabCharsOffset + 2 * size_t(i), r.tabChars[size_t(i)]);
}
