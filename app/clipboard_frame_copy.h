// Copied frames as the system clipboard carries them under the program's
// frame format, so that another run of the program (another process, or
// this one started anew) pastes them from the clipboard alone: the store's
// frame records, the fonts the frames name and the frames' bytes as the
// store's swap file holds them, under the mark of the copy that made them.
//
// Little-endian, at fixed offsets:
//    0  "TSFC"
//    4  u32 the mark of the program run that copied, 8 u32 its copy number
//   12  u16 frames, 14 u16 run fonts, 16 u16 style fonts, 18 u16 0
//   20  u32 the length of the frames' bytes
//   24  the frame records (20 bytes each; their positions counted from the
//       start of the frames' bytes), then the run fonts (i16 number, font),
//       the style fonts (u32 key, font), each font 42 bytes (u32 type, u8
//       character set, u8 pitch and family, u32 size, 32 bytes of face
//       name), then the frames' bytes.
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text_clipboard.h"

// One record of a copied frame (20 bytes, in copy order): u32 0, u16 the
// frame's id, u32 unused, u32 where its data lies in the store's swap file,
// u8 its type.
constexpr uint32_t kClipFrameRecordSize = 20;
constexpr size_t kClipRecordFrameId = 4;
constexpr size_t kClipRecordPosition = 10;
constexpr size_t kClipRecordType = 14;
using ClipFrameRecord = std::array<uint8_t, kClipFrameRecordSize>;

struct ClipFrameCopy {
    uint32_t run = 0;
    uint32_t copy = 0;
    std::vector<ClipFrameRecord> records;
    CopiedFonts fonts;
    QByteArray bytes;
};

QByteArray PackClipFrames(const ClipFrameCopy& copy);
// False for bytes that are not such a copy: another layout, a copy cut
// short or longer than it says, no frames, or a record whose position
// lies outside the frames' bytes.
bool UnpackClipFrames(const QByteArray& packed, ClipFrameCopy* out);
