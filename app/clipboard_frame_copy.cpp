/*
 * Turns a ClipFrameCopy into one flat little-endian block and back: a fixed header, the frame
 * records, the run-font and style-font tables, then the frames' raw bytes. PackClipFrames sizes
 * the whole buffer from the counts first and fills each section in order. UnpackClipFrames checks
 * the mark, and checks that the counts and byte length account for the block exactly, before
 * reading it. PutFont and GetFont share one 42-byte font shape.
 */
#include "app/clipboard_frame_copy.h"

#include <cstring>

#include "foundation/byte_order.h"

namespace {

constexpr char kMagic[4] = {'T', 'S', 'F', 'C'};
// Bytes 18 and 19 are never written; the zero-filled buffer leaves them 0.
constexpr size_t kHeaderSize = 24;
constexpr size_t kFontSize = 42;
// A run font carries a 2-byte number before it and a style font a 4-byte key: 44 and 46 bytes.
constexpr size_t kRunFontSize = 2 + kFontSize;
constexpr size_t kStyleFontSize = 4 + kFontSize;

void PutFont(uint8_t* p, const FontSpec& font)
{
    PutU32LE(p, font.type);
    p[4] = font.charSet;
    p[5] = font.pitchAndFamily;
    PutU32LE(p + 6, font.emSize);
    std::memcpy(p + 10, font.faceName, sizeof font.faceName);
}

FontSpec GetFont(const uint8_t* p)
{
    FontSpec font;
    font.type = GetU32LE(p);
    font.charSet = p[4];
    font.pitchAndFamily = p[5];
    font.emSize = GetU32LE(p + 6);
    std::memcpy(font.faceName, p + 10, sizeof font.faceName);
    // Forces the last byte to 0 so the face name always ends inside the field, whatever the block
    // held.
    font.faceName[sizeof font.faceName - 1] = 0;
    return font;
}

}  // namespace

QByteArray PackClipFrames(const ClipFrameCopy& copy)
{
    const size_t size = kHeaderSize + copy.records.size() * kClipFrameRecordSize +
                        copy.fonts.runs.size() * kRunFontSize + copy.fonts.styles.size() * kStyleFontSize +
                        size_t(copy.bytes.size());
    QByteArray packed(qsizetype(size), '\0');
    auto* p = reinterpret_cast<uint8_t*>(packed.data());
    std::memcpy(p, kMagic, sizeof kMagic);
    PutU32LE(p + 4, copy.run);
    PutU32LE(p + 8, copy.copy);
    PutU16LE(p + 12, uint16_t(copy.records.size()));
    PutU16LE(p + 14, uint16_t(copy.fonts.runs.size()));
    PutU16LE(p + 16, uint16_t(copy.fonts.styles.size()));
    PutU32LE(p + 20, uint32_t(copy.bytes.size()));
    size_t at = kHeaderSize;
    for (const ClipFrameRecord& record : copy.records) {
        std::memcpy(p + at, record.data(), record.size());
        at += kClipFrameRecordSize;
    }
    for (const auto& [number, font] : copy.fonts.runs) {
        PutI16LE(p + at, number);
        PutFont(p + at + 2, font);
        at += kRunFontSize;
    }
    for (const auto& [key, font] : copy.fonts.styles) {
        PutU32LE(p + at, key);
        PutFont(p + at + 4, font);
        at += kStyleFontSize;
    }
    if (!copy.bytes.isEmpty())
        std::memcpy(p + at, copy.bytes.constData(), size_t(copy.bytes.size()));
    return packed;
}

bool UnpackClipFrames(const QByteArray& packed, ClipFrameCopy* out)
{
    const size_t size = size_t(packed.size());
    const auto* p = reinterpret_cast<const uint8_t*>(packed.constData());
    if (size < kHeaderSize || std::memcmp(p, kMagic, sizeof kMagic) != 0)
        return false;
    const size_t frames = GetU16LE(p + 12);
    const size_t runFonts = GetU16LE(p + 14);
    const size_t styleFonts = GetU16LE(p + 16);
    const size_t length = GetU32LE(p + 20);
    const size_t tables = frames * kClipFrameRecordSize + runFonts * kRunFontSize + styleFonts * kStyleFontSize;
    // Since size is at least kHeaderSize here, size - kHeaderSize cannot wrap; the rest must be
    // exactly the tables plus length. Example: one frame, no fonts and 100 bytes of data need 24 +
    // 20 + 100 = 144 bytes.
    if (frames == 0 || size - kHeaderSize < tables || size - kHeaderSize - tables != length)
        return false;
    // Filled in a local so *out stays as it was on any false return.
    ClipFrameCopy copy;
    copy.run = GetU32LE(p + 4);
    copy.copy = GetU32LE(p + 8);
    size_t at = kHeaderSize;
    for (size_t i = 0; i < frames; ++i, at += kClipFrameRecordSize) {
        ClipFrameRecord record;
        std::memcpy(record.data(), p + at, record.size());
        if (GetU32LE(record.data() + kClipRecordPosition) >= length)
            return false;
        copy.records.push_back(record);
    }
    for (size_t i = 0; i < runFonts; ++i, at += kRunFontSize)
        copy.fonts.runs[GetI16LE(p + at)] = GetFont(p + at + 2);
    for (size_t i = 0; i < styleFonts; ++i, at += kStyleFontSize)
        copy.fonts.styles[GetU32LE(p + at)] = GetFont(p + at + 4);
    copy.bytes = packed.mid(qsizetype(at));
    *out = std::move(copy);
    return true;
}
